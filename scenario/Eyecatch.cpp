// The two eye-catches.
//
// MODE_EYECATCH: the screen fades to white, then to the eye-catch page; a
// card slides in from the left over it, stays a second, and the page fades
// back to white.  Every timed step ends at once under Ctrl, the skip
// settings or a pending left click; the click is kept until the hold has
// ended, so one click runs the card through to its fade-out.
//
// MODE_EYECATCH2: a numbered card built on a white base from the parts of
// its sheet "patch2\EYE_Pnn.bmp": two vertical and two horizontal lines
// grow in, three panels come in, a caption fades in, while a strip of one
// of the story's backgrounds scrolls at the right; then white is added
// over everything.  Ctrl or a left click ends the card at once on white.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "app/App.h"
#include "app/Mouse.h"
#include "app/ScreenKit.h"
#include "graphics/Blender.h"
#include "graphics/Dib.h"
#include "graphics/effects/Effects.h"
#include "platform/Time.h"
#include "scenario/Scenario.h"
#include "scenario/TimedModes.h"

namespace {

constexpr int FULL_LEVEL = 255;
constexpr uint32_t WHITE = 0x00FFFFFF;

CDib* Slot(int slot) { return cdib[slot]; }

void CrossFade(CDib* newPic, CDib* oldPic, int level)
{
    RunEffect(EFFECT_CROSSFADE, Screen(), newPic, oldPic, 0, 0, 0, 0, timed::SCREEN_W, timed::SCREEN_H, level, 0);
}

// A copy of a whole 800x600 picture into another.
void CopyWhole(CDib* dst, const CDib* src) { timed::CopyScreenArea(dst, src); }

// value * scale / duration in 64 bits, at most `limit`.
int Scaled(uint32_t value, int64_t scale, int64_t duration, int64_t limit)
{
    if (duration <= 0) return static_cast<int>(limit);
    return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(value) * scale / duration, limit));
}

// ======================= the eye-catch =======================

enum EyecatchPhase : uint8_t {
    EYE_LOAD = 0,
    EYE_TO_WHITE = 1,
    EYE_TO_PAGE = 2,
    EYE_CARD = 3,
    EYE_HOLD = 4,
    EYE_FADE_OUT = 5,
    EYE_END = 6,
};

enum EyecatchSlot : int { EYE_SLOT_SHOWN = 0, EYE_SLOT_WHITE = 1, EYE_SLOT_PAGE = 2, EYE_SLOT_CARD = 3 };

constexpr uint32_t EYE_STEP_MS[] = {0, 500, 500, 500, 1000, 500, 0};

// The band the card slides through, restored from slot 0 every frame.
constexpr int BAND_Y = 372;
constexpr int BAND_W = 390;
constexpr int BAND_H = 216;
constexpr int CARD_W = 370;
constexpr int CARD_H = 216;
constexpr int CARD_SLIDE = 64;       // pixels
constexpr int CARD_SLIDE_MS = 480;
constexpr int CARD_START_X = -44;    // the card ends at x 20

// The level of the running step; true when the step is over: its level
// reached 255, or Ctrl, the skip settings or a pending left click.
bool EyeStepOver(CScenario& s, uint32_t duration)
{
    s.sequenceElapsed = platform::NowMs() - s.sequenceStart;
    const uint16_t level = StepProgress(s.sequenceElapsed, duration);
    s.fadeLevel = static_cast<int16_t>(level);
    const bool clicked = g_mouse != nullptr && g_mouse->left != 0;
    return level >= FULL_LEVEL || timed::CtrlHeld() || s.skipEffects != 0 || s.skipMode != 0 || clicked;
}

void EyeNext(CScenario& s)
{
    s.sequenceStart = platform::NowMs();
    ++s.phase;
}

void EyeLoad(CScenario& s)
{
    timed::DirtyWholeScreen();
    FillSlotPicture(EYE_SLOT_WHITE, WHITE);
    CopyScreenToSlot(EYE_SLOT_SHOWN);
    LoadSlotPicture(EYE_SLOT_PAGE, "patch2\\eye_base.bmp");
    LoadSlotPicture(EYE_SLOT_CARD, "patch2\\eye_p.bmp");
    s.fadeLevel = 0;
    EyeNext(s);
}

// A cross-fade from slot 0 to `to`; at its end slot 0 becomes `to`.
void EyeFade(CScenario& s, int to)
{
    if (!EyeStepOver(s, EYE_STEP_MS[s.phase])) {
        CrossFade(Slot(to), Slot(EYE_SLOT_SHOWN), s.fadeLevel);
        return;
    }
    CopyWhole(Slot(EYE_SLOT_SHOWN), Slot(to));
    ShowWhole(Slot(EYE_SLOT_SHOWN));
    EyeNext(s);
}

void EyeCard(CScenario& s)
{
    if (!EyeStepOver(s, EYE_STEP_MS[EYE_CARD])) {
        const int x = Scaled(s.sequenceElapsed, CARD_SLIDE, CARD_SLIDE_MS, CARD_SLIDE);
        if (Slot(EYE_SLOT_SHOWN) != nullptr)
            CDib::CopyRect(Screen(), 0, BAND_Y, Slot(EYE_SLOT_SHOWN), 0, BAND_Y, BAND_W, BAND_H);
        CDib::AlphaBlendRect(Screen(), CARD_START_X + x, BAND_Y, Slot(EYE_SLOT_CARD), 0, 0, CARD_W, CARD_H,
                             s.fadeLevel);
        return;
    }
    CDib::AlphaBlendRect(Slot(EYE_SLOT_SHOWN), CARD_START_X + CARD_SLIDE, BAND_Y, Slot(EYE_SLOT_CARD), 0, 0, CARD_W,
                         CARD_H, FULL_LEVEL);
    ShowWhole(Slot(EYE_SLOT_SHOWN));
    EyeNext(s);
}

// The card stays; the click and Ctrl that cut the card short are spent here
// (a Ctrl still held goes on skipping the text after the card).
void EyeHold(CScenario& s)
{
    if (!EyeStepOver(s, EYE_STEP_MS[EYE_HOLD])) return;
    if (g_mouse != nullptr) {
        g_mouse->SpendCtrl();
        g_mouse->left = 0;
    }
    EyeNext(s);
}

void EyeEnd(CScenario& s)
{
    CopyScreenToSlot(EYE_SLOT_SHOWN);
    DeleteSlotPictures(EYE_SLOT_WHITE, EYE_SLOT_CARD);
    s.phase = 0;
    timed::SetMode(MODE_SCRIPT);
}

// ======================= the numbered eye-catch =======================

enum Eyecatch2Phase : uint8_t {
    EC2_LOAD = 0,
    EC2_VERTICAL_LINES = 1,
    EC2_HORIZONTAL_LINES = 2,
    EC2_PAUSE = 3,
    EC2_PANELS = 4,
    EC2_SHORT_PAUSE = 5,
    EC2_LONG_PAUSE = 6,
    EC2_CAPTION = 7,
    EC2_WHITE_OUT = 8,
    EC2_END = 9,
};

enum Eyecatch2Slot : int { EC2_SLOT_BASE = 1, EC2_SLOT_SHEET = 2, EC2_SLOT_STRIP = 3, EC2_SLOT_WHITE = 4 };

constexpr uint32_t EC2_STEP_MS[] = {0, 500, 500, 100, 500, 3, 1200, 3000, 2000, 0};

// A part of the sheet: its rectangle there.
struct SheetPart {
    int x, y, w, h;
};

constexpr SheetPart LINE_UP = {0, 4, 6, 315};     // grows upward at x 46, ending at y 315
constexpr int LINE_UP_X = 46;
constexpr int LINE_UP_BOTTOM = 315;
constexpr SheetPart LINE_DOWN = {6, 4, 6, 290};   // grows downward from (776, 310)
constexpr int LINE_DOWN_X = 776;
constexpr int LINE_DOWN_Y = 310;
constexpr SheetPart LINE_FROM_LEFT = {0, 2, 562, 2};  // slides in from the left at y 265
constexpr int LINE_FROM_LEFT_Y = 265;
constexpr SheetPart LINE_FROM_RIGHT = {0, 0, 800, 2};   // slides in from the right at y 550
constexpr int LINE_FROM_RIGHT_Y = 550;
constexpr int LINE_MS = 500;

constexpr SheetPart PANEL = {17, 4, 232, 230};    // (62, 30) to (68, 24), a pixel every 50 ms
constexpr int PANEL_X = 62;
constexpr int PANEL_Y = 30;
constexpr int PANEL_MOVE = 6;
constexpr int PANEL_MOVE_MS = 50;
constexpr int PANEL_FADE_SCALE = 256;
constexpr int PANEL_FADE_MS = 300;
constexpr SheetPart TITLE_BAR = {249, 4, 420, 32};  // (52, 266) down to (52, 278)
constexpr int TITLE_BAR_X = 52;
constexpr int TITLE_BAR_Y = 266;
constexpr SheetPart SUB_BAR = {249, 36, 260, 30};   // (304, 243) up to (304, 231)
constexpr int SUB_BAR_X = 304;
constexpr int SUB_BAR_Y = 243;
constexpr int BAR_SLIDE = 12;
constexpr int BAR_SLIDE_MS = 500;
constexpr int BAR_FADE_ROOT = 16;  // the bars fade in at the square of e * 16 / 500

constexpr SheetPart CAPTION = {249, 66, 222, 172};
constexpr int CAPTION_X = 68;
constexpr int CAPTION_Y = 362;
constexpr int CAPTION_FADE_MS = 1000;

// The background strip at the right: a 174 x 536 window scrolling 80
// pixels in 3000 ms, fading in over 1200 ms, with the sheet's border.
constexpr int STRIP_X = 586;
constexpr int STRIP_W = 174;
constexpr int STRIP_H = 536;
constexpr int STRIP_SCROLL = 80;
constexpr int STRIP_SCROLL_MS = 3000;
constexpr int STRIP_FADE_MS = 1200;
constexpr SheetPart STRIP_BORDER = {12, 4, 5, 536};
constexpr int STRIP_BORDER_X = 742;

// The numbered eye-catch's backgrounds, by number; numbers past the table
// load none.
constexpr const char* EC2_BACKGROUNDS[] = {
    "bg07a", "bg01d", "bg05a", "bg12b", "bg13c", "bg33c", "bg16a", "bg17b", "bg18a", "bg22c", "bg23e", "bg04a", "bg32c",
    "bg20c", "bg07a", "bg26a", "bg31a", "bg33b", "bg33a", "bg05a", "bg20a", "bg29a", "bg23d", "bg33c", "bg13b", "bg27a",
};
constexpr int EC2_BACKGROUND_COUNT = static_cast<int>(std::size(EC2_BACKGROUNDS));

// The card's working values of the running frame, and the strip's start.
struct Eyecatch2Scratch {
    int16_t panelX, panelY, panelLevel;
    int16_t titleBarY, subBarY, barLevel;
    int16_t stripX, stripLevel;
    uint32_t stripStart;
};
Eyecatch2Scratch g_eyecatch2;

void DrawPart(CDib* dst, int x, int y, const SheetPart& part, int level)
{
    CDib::AlphaBlendRect(dst, x, y, Slot(EC2_SLOT_SHEET), part.x, part.y, part.w, part.h, level);
}

// The level of steps 1 and 2: e * 255 / 500.
int LineLevel(uint32_t e) { return Scaled(e, FULL_LEVEL, LINE_MS, FULL_LEVEL); }

void VerticalLinesAt(CDib* dst, uint32_t e, int level)
{
    const int up = Scaled(e, LINE_UP.h, LINE_MS, LINE_UP.h);
    const int down = Scaled(e, LINE_DOWN.h, LINE_MS, LINE_DOWN.h);
    DrawPart(dst, LINE_UP_X, LINE_UP_BOTTOM - up, {LINE_UP.x, LINE_UP.y + LINE_UP.h - up, LINE_UP.w, up}, level);
    DrawPart(dst, LINE_DOWN_X, LINE_DOWN_Y, {LINE_DOWN.x, LINE_DOWN.y, LINE_DOWN.w, down}, level);
}

void HorizontalLinesAt(CDib* dst, uint32_t e, int level)
{
    const SheetPart& a = LINE_FROM_LEFT;
    const SheetPart& b = LINE_FROM_RIGHT;
    const int fromLeft = Scaled(e, a.w, LINE_MS, a.w);  // its rightmost columns, from x 0
    const int fromRight = Scaled(e, b.w, LINE_MS, b.w);  // its leftmost columns, ending at x 800
    DrawPart(dst, 0, LINE_FROM_LEFT_Y, {a.x + a.w - fromLeft, a.y, fromLeft, a.h}, level);
    DrawPart(dst, timed::SCREEN_W - fromRight, LINE_FROM_RIGHT_Y, {b.x, b.y, fromRight, b.h}, level);
}

void PanelsAt(CDib* dst, uint32_t e)
{
    Eyecatch2Scratch& w = g_eyecatch2;
    const int move = std::min<int64_t>(e / PANEL_MOVE_MS, PANEL_MOVE);
    w.panelX = static_cast<int16_t>(PANEL_X + move);
    w.panelY = static_cast<int16_t>(PANEL_Y - move);
    w.panelLevel = static_cast<int16_t>(Scaled(e, PANEL_FADE_SCALE, PANEL_FADE_MS, FULL_LEVEL));
    const int slide = Scaled(e, BAR_SLIDE, BAR_SLIDE_MS, BAR_SLIDE);
    w.titleBarY = static_cast<int16_t>(TITLE_BAR_Y + slide);
    w.subBarY = static_cast<int16_t>(SUB_BAR_Y - slide);
    const int root = Scaled(e, BAR_FADE_ROOT, BAR_SLIDE_MS, BAR_FADE_ROOT);
    w.barLevel = static_cast<int16_t>(std::min(root * root, FULL_LEVEL));
    DrawPart(dst, w.panelX, w.panelY, PANEL, w.panelLevel);
    DrawPart(dst, TITLE_BAR_X, w.titleBarY, TITLE_BAR, w.barLevel);
    DrawPart(dst, SUB_BAR_X, w.subBarY, SUB_BAR, w.barLevel);
}

void CaptionAt(CDib* dst, uint32_t e)
{
    DrawPart(dst, CAPTION_X, CAPTION_Y, CAPTION, Scaled(e, FULL_LEVEL, CAPTION_FADE_MS, FULL_LEVEL));
}

// The background strip with its border, in steps 4 to 8.  The strip is a
// plain picture, blended as a whole; the border is a part of the sheet.
void DrawStrip()
{
    Eyecatch2Scratch& w = g_eyecatch2;
    const uint32_t t = platform::NowMs() - w.stripStart;
    w.stripX = static_cast<int16_t>(Scaled(t, STRIP_SCROLL, STRIP_SCROLL_MS, INT16_MAX));
    w.stripLevel = static_cast<int16_t>(Scaled(t, FULL_LEVEL, STRIP_FADE_MS, FULL_LEVEL));
    CDib::StretchBlendRect(Screen(), STRIP_X, 0, STRIP_W, STRIP_H, Slot(EC2_SLOT_STRIP), nullptr, w.stripX, 0, STRIP_W,
                           STRIP_H, w.stripLevel);
    DrawPart(Screen(), STRIP_BORDER_X, 0, STRIP_BORDER, FULL_LEVEL);
}

void Ec2Load(CScenario& s)
{
    timed::DirtyWholeScreen();
    ShowWhole(FillSlotPicture(EC2_SLOT_BASE, WHITE));
    char sheet[64];
    std::snprintf(sheet, sizeof sheet, "patch2\\EYE_P%02d.bmp", s.eyeCatchNumber);
    LoadSlotPicture(EC2_SLOT_SHEET, sheet);
    if (s.eyeCatchNumber < EC2_BACKGROUND_COUNT) {
        char background[64];
        std::snprintf(background, sizeof background, "bmp\\%s.bmp", EC2_BACKGROUNDS[s.eyeCatchNumber]);
        LoadSlotPicture(EC2_SLOT_STRIP, background);
    } else {
        DeleteSlotPictures(EC2_SLOT_STRIP, EC2_SLOT_STRIP);
        cdib[EC2_SLOT_STRIP] = new CDib();  // an empty strip
    }
    FillSlotPicture(EC2_SLOT_WHITE, WHITE);
    g_eyecatch2 = {};
    s.fadeLevel = 0;
    s.sequenceStart = platform::NowMs();
    s.phase = EC2_VERTICAL_LINES;
}

// What a step of the card draws: its parts at time e onto the screen
// while it runs, or whole into the base when it is over.
using Ec2Parts = void (*)(CScenario& s, CDib* dst, uint32_t e, bool whole);

void NoParts(CScenario&, CDib*, uint32_t, bool) {}

void VerticalLines(CScenario&, CDib* dst, uint32_t e, bool whole)
{
    VerticalLinesAt(dst, e, whole ? FULL_LEVEL : LineLevel(e));
}

void HorizontalLines(CScenario&, CDib* dst, uint32_t e, bool whole)
{
    HorizontalLinesAt(dst, e, whole ? FULL_LEVEL : LineLevel(e));
}

void Panels(CScenario&, CDib* dst, uint32_t e, bool) { PanelsAt(dst, e); }

void Caption(CScenario&, CDib* dst, uint32_t e, bool whole)
{
    if (whole)
        DrawPart(dst, CAPTION_X, CAPTION_Y, CAPTION, FULL_LEVEL);
    else
        CaptionAt(dst, e);
}

// White added over the screen; at the end the screen is white.
void WhiteOut(CScenario& s, CDib* dst, uint32_t e, bool whole)
{
    if (whole) return;
    const int level = Scaled(e, FULL_LEVEL, EC2_STEP_MS[EC2_WHITE_OUT], FULL_LEVEL);
    s.fadeLevel = static_cast<int16_t>(level);
    if (g_blender != nullptr)
        g_blender->AddRect(dst, 0, 0, Slot(EC2_SLOT_WHITE), 0, 0, timed::SCREEN_W, timed::SCREEN_H, level);
}

// One frame of a timed step.  A step ends in the first frame in which its
// time is past its duration (the white-out: reaches it), or at once under
// the skip-effects setting; its parts then go whole into the base.  Every
// frame shows the base first, then (from the panels on) the strip, then the
// running step's parts.
void Ec2Run(CScenario& s, Ec2Parts parts, bool endsOnReaching = false)
{
    const uint32_t now = platform::NowMs();
    const uint32_t e = now - s.sequenceStart;
    s.sequenceElapsed = e;
    const uint32_t duration = EC2_STEP_MS[s.phase];
    const bool over = (endsOnReaching ? e >= duration : e > duration) || s.skipEffects != 0;
    if (over) parts(s, Slot(EC2_SLOT_BASE), duration, true);
    ShowWhole(Slot(EC2_SLOT_BASE));
    if (s.phase >= EC2_PANELS) DrawStrip();
    if (!over) {
        parts(s, Screen(), e, false);
        return;
    }
    s.sequenceStart = now;
    if (s.phase == EC2_PAUSE) g_eyecatch2.stripStart = now;  // the strip starts with the panels
    ++s.phase;
}

void Ec2VerticalLines(CScenario& s) { Ec2Run(s, VerticalLines); }
void Ec2HorizontalLines(CScenario& s) { Ec2Run(s, HorizontalLines); }
void Ec2Pause(CScenario& s) { Ec2Run(s, NoParts); }
void Ec2Panels(CScenario& s) { Ec2Run(s, Panels); }
void Ec2Caption(CScenario& s) { Ec2Run(s, Caption); }
void Ec2WhiteOut(CScenario& s)
{
    Ec2Run(s, WhiteOut, true);
    if (s.phase == EC2_END) ShowWhole(Slot(EC2_SLOT_WHITE));
}

void Ec2End(CScenario& s)
{
    if (Screen() != nullptr) Screen()->FillRect(0, 0, timed::SCREEN_W, timed::SCREEN_H, WHITE);
    DeleteSlotPictures(EC2_SLOT_BASE, EC2_SLOT_WHITE);
    s.phase = 0;
    timed::SetMode(MODE_SCRIPT);
}

}  // namespace

bool CScenario::FrameEyecatch()
{
    // Only the card of kind 0 exists; any other kind is an empty sequence
    // and hands back to the script at once.
    if (effectKind != 0) {
        phase = 0;
        timed::SetMode(MODE_SCRIPT);
        return true;
    }
    switch (phase) {
    case EYE_LOAD: EyeLoad(*this); break;
    case EYE_TO_WHITE: EyeFade(*this, EYE_SLOT_WHITE); break;
    case EYE_TO_PAGE: EyeFade(*this, EYE_SLOT_PAGE); break;
    case EYE_CARD: EyeCard(*this); break;
    case EYE_HOLD: EyeHold(*this); break;
    case EYE_FADE_OUT: EyeFade(*this, EYE_SLOT_WHITE); break;
    default: EyeEnd(*this); break;
    }
    return true;
}

bool CScenario::FrameEyecatch2()
{
    // From the first timed step on, Ctrl or a left click ends the card.
    if (phase > EC2_LOAD && phase < EC2_END && g_mouse != nullptr && (g_mouse->ctrl != 0 || g_mouse->left != 0)) {
        g_mouse->SpendCtrl();
        g_mouse->left = 0;
        phase = EC2_END;
        return true;
    }
    switch (phase) {
    case EC2_LOAD: Ec2Load(*this); break;
    case EC2_VERTICAL_LINES: Ec2VerticalLines(*this); break;
    case EC2_HORIZONTAL_LINES: Ec2HorizontalLines(*this); break;
    case EC2_PAUSE:
    case EC2_SHORT_PAUSE:
    case EC2_LONG_PAUSE: Ec2Pause(*this); break;
    case EC2_PANELS: Ec2Panels(*this); break;
    case EC2_CAPTION: Ec2Caption(*this); break;
    case EC2_WHITE_OUT: Ec2WhiteOut(*this); break;
    default: Ec2End(*this); break;
    }
    return true;
}
