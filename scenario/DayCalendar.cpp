// MODE_CALENDAR: the card between story days.  The screen fades through a
// first page to the calendar page; the day's number fades in from its first
// look, then the date line and the logo; after a pause the whole card fades
// to black and the script goes on.
//
// Working pictures (all deleted but slot 0 when the card ends):
//   0 the screen before the card      5 the date line
//   1 the first page, later black     6 the date line's first look
//   2 the calendar page               7 the logo
//   3 the day number                  8 the logo's first look
//   4 the day number's first look
// The number, date and logo are drawn into the calendar page as they
// settle, so that every drawing step can restore the middle of the screen
// from it first.
#include <cstdio>

#include "app/App.h"
#include "app/ScreenKit.h"
#include "graphics/Dib.h"
#include "graphics/effects/Effects.h"
#include "platform/Time.h"
#include "scenario/Scenario.h"
#include "scenario/TimedModes.h"

namespace {

enum CalendarPhase : uint8_t {
    CAL_LOAD = 0,
    CAL_FIRST_PAGE = 1,
    CAL_PAGE = 2,
    CAL_NUMBER_LOOK = 3,
    CAL_NUMBER = 4,
    CAL_DATE_LOOK = 5,
    CAL_DATE = 6,
    CAL_PAUSE = 7,
    CAL_TO_BLACK = 8,
    CAL_END = 9,
};

enum CalendarSlot : int {
    SLOT_BEFORE = 0,
    SLOT_FIRST_PAGE = 1,  // later the black end plane
    SLOT_PAGE = 2,
    SLOT_NUMBER = 3,
    SLOT_NUMBER_LOOK = 4,
    SLOT_DATE = 5,
    SLOT_DATE_LOOK = 6,
    SLOT_LOGO = 7,
    SLOT_LOGO_LOOK = 8,
};

constexpr int FULL_LEVEL = 255;
constexpr int CENTRE_X = 400;
constexpr int NUMBER_Y = 240;
constexpr int DATE_Y = 282;
constexpr int LOGO_Y = 320;
// The middle of the screen that every drawing step restores from the page.
constexpr int AREA_X = 200;
constexpr int AREA_Y = 200;
constexpr int AREA_W = 400;
constexpr int AREA_H = 200;

constexpr uint32_t PHASE_MS[] = {0, 500, 500, 500, 1000, 500, 1000, 1000, 1000, 0};

CDib* Slot(int slot) { return cdib[slot]; }

// The level of the running phase: elapsed * 255 / D, at most 255.  The
// phase is over at 255, or at once under Ctrl or the skip-effects setting.
bool PhaseOver(CScenario& s, uint32_t duration)
{
    const uint16_t level = StepProgress(platform::NowMs() - s.phaseStart, duration);
    s.fadeLevel = static_cast<int16_t>(level);
    return level >= FULL_LEVEL || timed::CtrlHeld() || s.skipEffects != 0;
}

void NextPhase(CScenario& s)
{
    s.phaseStart = platform::NowMs();
    ++s.phase;
}

void RestoreArea()
{
    if (Slot(SLOT_PAGE) != nullptr)
        CDib::CopyRect(Screen(), AREA_X, AREA_Y, Slot(SLOT_PAGE), AREA_X, AREA_Y, AREA_W, AREA_H);
}

// A small picture centred on x 400 and on the given line, blended by its
// alpha at the level (255 and more: drawn by its alpha).
void DrawAt(CDib* dst, int slot, int centreY, int level)
{
    const CDib* pic = Slot(slot);
    if (dst == nullptr || pic == nullptr || level <= 0) return;
    const int w = pic->GetWidth();
    const int h = pic->GetHeight();
    const int a = level > FULL_LEVEL ? FULL_LEVEL : level;
    CDib::AlphaBlendRect(dst, CENTRE_X - w / 2, centreY - h / 2, pic, 0, 0, w, h, a);
}

// A picture fading in at double speed: 2 * level, its own alpha from 255 on.
int DoubleSpeed(int level) { return 2 * level; }

void CrossFade(CDib* newPic, CDib* oldPic, int level)
{
    RunEffect(EFFECT_CROSSFADE, Screen(), newPic, oldPic, 0, 0, 0, 0, timed::SCREEN_W, timed::SCREEN_H, level, 0);
}

void PictureName(char* out, size_t size, const char* format, int day) { std::snprintf(out, size, format, day); }

void Load(CScenario& s)
{
    s.windowDrawn = 0;
    timed::DirtyWholeScreen();
    CopyScreenToSlot(SLOT_BEFORE);
    char number[64];
    char numberLook[64];
    char date[64];
    char dateLook[64];
    PictureName(number, sizeof number, "patch2\\02%02d.bmp", s.day);
    PictureName(numberLook, sizeof numberLook, "patch2\\02%02db.bmp", s.day);
    PictureName(date, sizeof date, "patch2\\february%02d.bmp", s.day);
    PictureName(dateLook, sizeof dateLook, "patch2\\february%02db.bmp", s.day);
    LoadSlotPicture(SLOT_FIRST_PAGE, "patch2\\day_base_b.bmp");
    LoadSlotPicture(SLOT_PAGE, "patch2\\day_base.bmp");
    LoadSlotPicture(SLOT_NUMBER, number);
    LoadSlotPicture(SLOT_NUMBER_LOOK, numberLook);
    LoadSlotPicture(SLOT_DATE, date);
    LoadSlotPicture(SLOT_DATE_LOOK, dateLook);
    LoadSlotPicture(SLOT_LOGO, "patch2\\day_logo.bmp");
    LoadSlotPicture(SLOT_LOGO_LOOK, "patch2\\day_logo_b.bmp");
    s.fadeLevel = 0;
    NextPhase(s);
}

void FirstPage(CScenario& s)
{
    if (!PhaseOver(s, PHASE_MS[CAL_FIRST_PAGE])) {
        CrossFade(Slot(SLOT_FIRST_PAGE), Slot(SLOT_BEFORE), s.fadeLevel);
        return;
    }
    ShowWhole(Slot(SLOT_FIRST_PAGE));
    NextPhase(s);
}

void Page(CScenario& s)
{
    if (!PhaseOver(s, PHASE_MS[CAL_PAGE])) {
        CrossFade(Slot(SLOT_PAGE), Slot(SLOT_FIRST_PAGE), s.fadeLevel);
        return;
    }
    ShowWhole(Slot(SLOT_PAGE));
    NextPhase(s);
}

void NumberLook(CScenario& s)
{
    const bool over = PhaseOver(s, PHASE_MS[CAL_NUMBER_LOOK]);
    RestoreArea();
    DrawAt(Screen(), SLOT_NUMBER_LOOK, NUMBER_Y, over ? FULL_LEVEL : s.fadeLevel);
    if (over) NextPhase(s);
}

void Number(CScenario& s)
{
    const bool over = PhaseOver(s, PHASE_MS[CAL_NUMBER]);
    RestoreArea();
    if (!over) {
        DrawAt(Screen(), SLOT_NUMBER_LOOK, NUMBER_Y, FULL_LEVEL - s.fadeLevel);
        DrawAt(Screen(), SLOT_NUMBER, NUMBER_Y, DoubleSpeed(s.fadeLevel));
        return;
    }
    DrawAt(Screen(), SLOT_NUMBER, NUMBER_Y, FULL_LEVEL);
    DrawAt(Slot(SLOT_PAGE), SLOT_NUMBER, NUMBER_Y, FULL_LEVEL);
    NextPhase(s);
}

void DateLook(CScenario& s)
{
    const bool over = PhaseOver(s, PHASE_MS[CAL_DATE_LOOK]);
    const int level = over ? FULL_LEVEL : s.fadeLevel;
    RestoreArea();
    DrawAt(Screen(), SLOT_DATE_LOOK, DATE_Y, level);
    DrawAt(Screen(), SLOT_LOGO_LOOK, LOGO_Y, level);
    if (over) NextPhase(s);
}

void Date(CScenario& s)
{
    const bool over = PhaseOver(s, PHASE_MS[CAL_DATE]);
    RestoreArea();
    if (!over) {
        DrawAt(Screen(), SLOT_DATE_LOOK, DATE_Y, FULL_LEVEL - s.fadeLevel);
        DrawAt(Screen(), SLOT_LOGO_LOOK, LOGO_Y, FULL_LEVEL - s.fadeLevel);
        DrawAt(Screen(), SLOT_DATE, DATE_Y, DoubleSpeed(s.fadeLevel));
        DrawAt(Screen(), SLOT_LOGO, LOGO_Y, DoubleSpeed(s.fadeLevel));
        return;
    }
    DrawAt(Screen(), SLOT_DATE, DATE_Y, FULL_LEVEL);
    DrawAt(Screen(), SLOT_LOGO, LOGO_Y, FULL_LEVEL);
    NextPhase(s);
}

// The card stays; at the end the whole card goes into the page, which the
// fade to black starts from.
void Pause(CScenario& s)
{
    if (!PhaseOver(s, PHASE_MS[CAL_PAUSE])) return;
    DrawAt(Slot(SLOT_PAGE), SLOT_NUMBER, NUMBER_Y, FULL_LEVEL);
    DrawAt(Slot(SLOT_PAGE), SLOT_DATE, DATE_Y, FULL_LEVEL);
    DrawAt(Slot(SLOT_PAGE), SLOT_LOGO, LOGO_Y, FULL_LEVEL);
    FillSlotPicture(SLOT_FIRST_PAGE, 0);
    NextPhase(s);
}

void ToBlack(CScenario& s)
{
    if (!PhaseOver(s, PHASE_MS[CAL_TO_BLACK])) {
        CrossFade(Slot(SLOT_FIRST_PAGE), Slot(SLOT_PAGE), s.fadeLevel);
        return;
    }
    ShowWhole(Slot(SLOT_FIRST_PAGE));
    NextPhase(s);
}

void End(CScenario& s)
{
    DeleteSlotPictures(SLOT_FIRST_PAGE, SLOT_LOGO_LOOK);
    s.phase = 0;
    timed::SetMode(MODE_SCRIPT);
}

}  // namespace

bool CScenario::FrameCalendar()
{
    switch (phase) {
    case CAL_LOAD: Load(*this); break;
    case CAL_FIRST_PAGE: FirstPage(*this); break;
    case CAL_PAGE: Page(*this); break;
    case CAL_NUMBER_LOOK: NumberLook(*this); break;
    case CAL_NUMBER: Number(*this); break;
    case CAL_DATE_LOOK: DateLook(*this); break;
    case CAL_DATE: Date(*this); break;
    case CAL_PAUSE: Pause(*this); break;
    case CAL_TO_BLACK: ToBlack(*this); break;
    default: End(*this); break;
    }
    return true;
}
