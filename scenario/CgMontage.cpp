// MODE_CG_MONTAGE: a montage of event pictures to its own piece of music.
// After a pause on the current screen the screen turns black; whole
// pictures fade in from black and out again, and between them panels of
// wide pictures pan inside their frames while a line is drawn beside them
// and two captions grow out of it.  At the end the montage's pictures are
// unlocked and its text blocks marked as read.  Ctrl or a right click ends
// the montage at once (the screen keeps its last picture); the skip-effects
// setting ends every timed step at once.
//
// Working pictures: 0 the picture on screen, 1 the next picture (a whole
// picture, a panel's wide picture, or black before a fade to black), 2 a
// panel's frame, 3 its line, 4 and 5 its captions.  Every slot below 64 is
// emptied when the montage starts and every one from 1 on when it ends.
//
// CScenario.phase is the position in the timeline below; the running
// step's start time is CScenario.effectParam2.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Mouse.h"
#include "app/ScreenKit.h"
#include "graphics/Dib.h"
#include "graphics/effects/Effects.h"
#include "platform/Time.h"
#include "scenario/Scenario.h"
#include "scenario/SoundSlots.h"
#include "scenario/TimedModes.h"

namespace {

constexpr int FULL_LEVEL = 255;
constexpr uint32_t BLACK = 0;
constexpr char MONTAGE_MUSIC[] = "bgm046b.ogg";
// The name left as the music playing after the montage: a script that then
// asks for it starts nothing.
constexpr char MUSIC_AFTER_MONTAGE[] = "bgm046.ogg";
constexpr uint32_t MUSIC_FADE_MS = 3000;
constexpr int READ_BLOCKS[] = {870, 880, 890, 900, 910, 920, 930, 940};

enum MontageSlot : int {
    SLOT_SHOWN = 0,
    SLOT_NEXT = 1,
    SLOT_FRAME = 2,
    SLOT_LINE = 3,
    SLOT_CAPTION_ABOVE = 4,
    SLOT_CAPTION_BELOW = 5,
};

// A panel segment: the window of the wide picture that pans inside the
// panel, the line beside it and the two captions, which rise above the
// line and descend below it.
struct PanelLayout {
    int x, y, w, h;            // the panel on screen
    int fromX, fromY;          // the window's first and last position in
    int toX, toY;              // the wide picture
    const char* linePicture;   // null: the segment's own line
    int lineX, lineY, lineW, lineH;
    int captionW, captionH;
    int aboveX, aboveY;        // the captions' last places
    int belowX, belowY;
};

struct Segment {
    const char* picture;
    bool panel;
    uint16_t fromBlackMs;  // whole pictures only
    uint16_t holdMs;
    uint16_t toBlackMs;
    bool fadeMusicAfterHold;
    PanelLayout layout;
};

constexpr uint16_t PANEL_HOLD_MS = 4500;
constexpr uint16_t PANEL_TO_BLACK_MS = 1000;
constexpr int PAN_MS = 6000;
constexpr int PAN_FADE_MS = 2000;
constexpr int LINE_MS = 300;
constexpr int LINE_FADE_MS = 150;
constexpr int CAPTION_MS = 550;
constexpr int CAPTION_FADE_MS = 300;

constexpr Segment Whole(const char* picture, uint16_t fromBlack, uint16_t hold, uint16_t toBlack, bool music = false)
{
    return {picture, false, fromBlack, hold, toBlack, music, {}};
}
constexpr Segment Panel(const char* picture, PanelLayout layout)
{
    return {picture, true, 0, PANEL_HOLD_MS, PANEL_TO_BLACK_MS, false, layout};
}

constexpr Segment SEGMENTS[] = {
    Whole("e001a", 1000, 4200, 1000),
    Whole("f002n", 1500, 4500, 1500),
    Panel("f002a", {40, 50, 720, 250, 0, 615, 348, 50, nullptr, 140, 430, 520, 6, 128, 44, 336, 386, 336, 436}),
    Panel("f002b", {90, 10, 300, 580, 340, 0, 0, 0, nullptr, 380, 313, 420, 6, 138, 45, 530, 268, 530, 319}),
    Whole("f002j", 1000, 5000, 1000),
    Panel("f002c", {410, 10, 300, 580, 434, 0, 0, 0, "f002b_2", 0, 313, 420, 6, 110, 43, 146, 270, 146, 319}),
    Panel("f002d", {90, 10, 300, 580, 0, 10, 394, 10, nullptr, 380, 313, 420, 6, 126, 45, 534, 268, 534, 319}),
    Whole("f002k", 1000, 5000, 1000),
    Panel("f002e", {40, 260, 720, 250, 0, 280, 0, 0, nullptr, 140, 159, 520, 6, 120, 43, 340, 116, 340, 165}),
    Panel("f002f", {420, 10, 300, 580, 314, 0, 0, 0, nullptr, 0, 313, 420, 6, 108, 43, 146, 270, 146, 319}),
    Whole("f002l", 1000, 5000, 1000),
    Panel("f002g", {90, 10, 300, 580, 0, 0, 262, 0, nullptr, 380, 313, 420, 6, 128, 43, 532, 270, 532, 319}),
    Panel("f002h", {420, 10, 300, 580, 0, 0, 264, 0, nullptr, 0, 313, 420, 6, 120, 43, 140, 270, 140, 319}),
    Whole("f002m", 1000, 4500, 3000, true),
};
constexpr int SEGMENT_COUNT = static_cast<int>(std::size(SEGMENTS));

enum StepKind : uint8_t {
    STEP_START,        // slots emptied, the music started
    STEP_PAUSE,        // the screen as it was
    STEP_BLACK,        // the screen turns black
    STEP_LOAD_WHOLE,   // a whole picture over black
    STEP_FROM_BLACK,
    STEP_LOAD_PANEL,   // a panel's pictures
    STEP_PAN,
    STEP_LINE,
    STEP_CAPTIONS,
    STEP_HOLD,
    STEP_TO_BLACK,
    STEP_END,
};

struct Step {
    StepKind kind;
    uint16_t ms;
    uint8_t segment;
};

constexpr uint16_t INTRO_PAUSE_MS = 2000;
// The pause, the turn to black, four steps a whole picture, six a panel,
// and the end.
constexpr int CountSteps()
{
    int n = 3;
    for (const Segment& s : SEGMENTS) n += s.panel ? 6 : 4;
    return n + 1;
}
constexpr int STEP_COUNT = CountSteps();

constexpr std::array<Step, STEP_COUNT> BuildTimeline()
{
    std::array<Step, STEP_COUNT> t{};
    int n = 0;
    t[n++] = {STEP_START, 0, 0};
    t[n++] = {STEP_PAUSE, INTRO_PAUSE_MS, 0};
    t[n++] = {STEP_BLACK, 0, 0};
    for (int i = 0; i < SEGMENT_COUNT; ++i) {
        const Segment& s = SEGMENTS[i];
        const uint8_t seg = static_cast<uint8_t>(i);
        if (s.panel) {
            t[n++] = {STEP_LOAD_PANEL, 0, seg};
            t[n++] = {STEP_PAN, PAN_MS, seg};
            t[n++] = {STEP_LINE, LINE_MS, seg};
            t[n++] = {STEP_CAPTIONS, CAPTION_MS, seg};
        } else {
            t[n++] = {STEP_LOAD_WHOLE, 0, seg};
            t[n++] = {STEP_FROM_BLACK, s.fromBlackMs, seg};
        }
        t[n++] = {STEP_HOLD, s.holdMs, seg};
        t[n++] = {STEP_TO_BLACK, s.toBlackMs, seg};
    }
    t[n++] = {STEP_END, 0, 0};
    return t;
}
constexpr std::array<Step, STEP_COUNT> TIMELINE = BuildTimeline();
static_assert(TIMELINE[STEP_COUNT - 1].kind == STEP_END, "the timeline fills its table exactly");

CDib* Slot(int slot) { return cdib[slot]; }
const Step& Current(const CScenario& s) { return TIMELINE[std::min<int>(s.phase, STEP_COUNT - 1)]; }
const Segment& SegmentOf(const CScenario& s) { return SEGMENTS[Current(s).segment]; }
const PanelLayout& LayoutOf(const CScenario& s) { return SegmentOf(s).layout; }

uint32_t Elapsed(const CScenario& s) { return platform::NowMs() - static_cast<uint32_t>(s.effectParam2); }

// e * scale / duration in 64 bits, at most `limit`.
int Scaled(uint32_t e, int64_t scale, int64_t duration, int64_t limit)
{
    if (duration <= 0) return static_cast<int>(limit);
    return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(e) * scale / duration, limit));
}

// Whether the running timed step is over: its time has run out, or the
// skip-effects setting is on.  The step's level is kept in fadeLevel.
bool StepOver(CScenario& s)
{
    const uint32_t e = Elapsed(s);
    const uint16_t ms = Current(s).ms;
    s.fadeLevel = static_cast<int16_t>(StepProgress(e, ms));
    return e >= ms || s.skipEffects != 0;
}

// The next step; true when it is to run in the same frame (the step just
// done took no time).
bool Next(CScenario& s, bool sameFrame = false)
{
    s.effectParam2 = static_cast<int32_t>(platform::NowMs());
    ++s.phase;
    return sameFrame;
}

void PicturePath(char* out, size_t size, const char* name, const char* suffix)
{
    std::snprintf(out, size, "bmp\\%s%s.bmp", name, suffix);
}

void LoadPicture(int slot, const char* name, const char* suffix = "")
{
    char path[64];
    PicturePath(path, sizeof path, name, suffix);
    LoadSlotPicture(slot, path);
}

void CrossFade(CDib* newPic, CDib* oldPic, int level)
{
    RunEffect(EFFECT_CROSSFADE, Screen(), newPic, oldPic, 0, 0, 0, 0, timed::SCREEN_W, timed::SCREEN_H, level, 0);
}

// A plain blend of src's rectangle over dst at the level (256 and more: a
// copy).
void BlendOver(CDib* dst, int x, int y, const CDib* src, int sx, int sy, int w, int h, int level)
{
    if (dst != nullptr && src != nullptr && w > 0 && h > 0) dst->CrossFadeRect(nullptr, x, y, src, sx, sy, w, h, level);
}

// The screen's area back from the picture on screen.
void Restore(int x, int y, int w, int h)
{
    if (Slot(SLOT_SHOWN) != nullptr) CDib::CopyRect(Screen(), x, y, Slot(SLOT_SHOWN), x, y, w, h);
}

// ---- steps ----

bool Start(CScenario& s)
{
    DeleteSlotPictures(0, CDIB_GENERAL_COUNT - 1);
    timed::DirtyWholeScreen();
    sound_slots::DeleteBgm();
    if (g_config.bgmOff != 1) {
        sound_slots::ReplaceBgm(MONTAGE_MUSIC);
        sound_slots::SetBgmVolume(g_config.bgmVolume);
        sound_slots::PlayBgm(false);
    }
    CScenario::FreeCopy(s.currentBgm);
    s.currentBgm = CScenario::HeapCopy(MONTAGE_MUSIC, std::strlen(MONTAGE_MUSIC));
    s.fadeLevel = 0;
    return Next(s);
}

bool Pause(CScenario& s) { return StepOver(s) && Next(s); }

bool Black(CScenario& s)
{
    ShowWhole(FillSlotPicture(SLOT_SHOWN, BLACK));
    g_config.SetCgUnlock(0, 1);
    return Next(s, true);
}

bool LoadWhole(CScenario& s)
{
    LoadPicture(SLOT_NEXT, SegmentOf(s).picture);
    return Next(s, true);
}

// Cross-fades from what slot 0 shows to the next picture (from black to a
// picture, or to the black of the montage's end); at the end the next
// picture is the one on screen.
bool FadeToNext(CScenario& s)
{
    if (!StepOver(s)) {
        CrossFade(Slot(SLOT_NEXT), Slot(SLOT_SHOWN), s.fadeLevel);
        return false;
    }
    timed::CopyScreenArea(Slot(SLOT_SHOWN), Slot(SLOT_NEXT));
    ShowWhole(Slot(SLOT_SHOWN));
    return Next(s);
}

bool LoadPanel(CScenario& s)
{
    const Segment& seg = SegmentOf(s);
    LoadPicture(SLOT_NEXT, seg.picture);
    LoadPicture(SLOT_FRAME, seg.picture, "_1");
    if (seg.layout.linePicture != nullptr)
        LoadPicture(SLOT_LINE, seg.layout.linePicture);
    else
        LoadPicture(SLOT_LINE, seg.picture, "_2");
    LoadPicture(SLOT_CAPTION_ABOVE, seg.picture, "_3");
    LoadPicture(SLOT_CAPTION_BELOW, seg.picture, "_4");
    return Next(s, true);
}

// The window of the wide picture moves from the first position to the
// last over 6000 ms while it fades in over 2000 ms, inside its frame.
bool Pan(CScenario& s)
{
    const PanelLayout& p = LayoutOf(s);
    if (!StepOver(s)) {
        const uint32_t e = Elapsed(s);
        const int sx = p.fromX + Scaled(e, p.toX - p.fromX, PAN_MS, INT32_MAX);
        const int sy = p.fromY + Scaled(e, p.toY - p.fromY, PAN_MS, INT32_MAX);
        Restore(p.x, p.y, p.w, p.h);
        const int level = Scaled(e, FULL_LEVEL, PAN_FADE_MS, FULL_LEVEL);
        BlendOver(Screen(), p.x, p.y, Slot(SLOT_NEXT), sx, sy, p.w, p.h, level);
        CDib::AlphaRect(Screen(), p.x, p.y, Slot(SLOT_FRAME), 0, 0, p.w, p.h);
        return false;
    }
    if (Slot(SLOT_NEXT) != nullptr) CDib::CopyRect(Slot(SLOT_SHOWN), p.x, p.y, Slot(SLOT_NEXT), p.toX, p.toY, p.w, p.h);
    CDib::AlphaRect(Slot(SLOT_SHOWN), p.x, p.y, Slot(SLOT_FRAME), 0, 0, p.w, p.h);
    Restore(p.x, p.y, p.w, p.h);
    return Next(s);
}

// The line is drawn from its left end over 300 ms, fading in over 150 ms.
bool Line(CScenario& s)
{
    const PanelLayout& p = LayoutOf(s);
    if (!StepOver(s)) {
        const uint32_t e = Elapsed(s);
        Restore(p.lineX, p.lineY, p.lineW, p.lineH);
        BlendOver(Screen(), p.lineX, p.lineY, Slot(SLOT_LINE), 0, 0, Scaled(e, p.lineW, LINE_MS, p.lineW), p.lineH,
                  Scaled(e, FULL_LEVEL, LINE_FADE_MS, FULL_LEVEL));
        return false;
    }
    if (Slot(SLOT_LINE) != nullptr)
        CDib::CopyRect(Slot(SLOT_SHOWN), p.lineX, p.lineY, Slot(SLOT_LINE), 0, 0, p.lineW, p.lineH);
    Restore(p.lineX, p.lineY, p.lineW, p.lineH);
    return Next(s);
}

// The captions grow out of the line over 550 ms, fading in over 300 ms:
// the first shows its top rows above the line, the second its bottom rows
// below it.
bool Captions(CScenario& s)
{
    const PanelLayout& p = LayoutOf(s);
    const int w = p.captionW;
    const int h = p.captionH;
    if (!StepOver(s)) {
        const uint32_t e = Elapsed(s);
        const int shown = Scaled(e, h, CAPTION_MS, h);
        const int level = Scaled(e, FULL_LEVEL, CAPTION_FADE_MS, FULL_LEVEL);
        Restore(p.aboveX, p.aboveY, w, h);
        Restore(p.belowX, p.belowY, w, h);
        BlendOver(Screen(), p.aboveX, p.aboveY + h - shown, Slot(SLOT_CAPTION_ABOVE), 0, 0, w, shown, level);
        BlendOver(Screen(), p.belowX, p.belowY, Slot(SLOT_CAPTION_BELOW), 0, h - shown, w, shown, level);
        return false;
    }
    for (const auto& [slot, x, y] : {std::array<int, 3>{SLOT_CAPTION_ABOVE, p.aboveX, p.aboveY},
                                     std::array<int, 3>{SLOT_CAPTION_BELOW, p.belowX, p.belowY}}) {
        if (Slot(slot) != nullptr) CDib::CopyRect(Slot(SLOT_SHOWN), x, y, Slot(slot), 0, 0, w, h);
        Restore(x, y, w, h);
    }
    return Next(s);
}

// Slot 0 stays on screen; then a black slot 1 for the fade to black (and,
// after the last picture, the music fades out).
bool Hold(CScenario& s)
{
    if (!StepOver(s)) return false;
    FillSlotPicture(SLOT_NEXT, BLACK);
    if (SegmentOf(s).fadeMusicAfterHold) sound_slots::FadeOutBgm(MUSIC_FADE_MS);
    return Next(s);
}

// Also the end of a montage cut short: the screen keeps what it shows.
bool End(CScenario& s)
{
    DeleteSlotPictures(1, CDIB_GENERAL_COUNT - 1);
    g_config.SetCgUnlock(0, 1);
    for (int block : READ_BLOCKS) g_config.SetReadFlag(block, 1);
    FillSlotPicture(SLOT_SHOWN, BLACK);
    sound_slots::DeleteBgm();
    CScenario::FreeCopy(s.currentBgm);
    s.currentBgm = CScenario::HeapCopy(MUSIC_AFTER_MONTAGE, std::strlen(MUSIC_AFTER_MONTAGE));
    s.phase = 0;
    timed::SetMode(MODE_SCRIPT);
    return false;
}

// One step of the timeline; true when the next one runs in the same frame.
bool RunStep(CScenario& s)
{
    switch (Current(s).kind) {
    case STEP_START: return Start(s);
    case STEP_PAUSE: return Pause(s);
    case STEP_BLACK: return Black(s);
    case STEP_LOAD_WHOLE: return LoadWhole(s);
    case STEP_FROM_BLACK: return FadeToNext(s);
    case STEP_LOAD_PANEL: return LoadPanel(s);
    case STEP_PAN: return Pan(s);
    case STEP_LINE: return Line(s);
    case STEP_CAPTIONS: return Captions(s);
    case STEP_HOLD: return Hold(s);
    case STEP_TO_BLACK: return FadeToNext(s);
    default: return End(s);
    }
}

}  // namespace

bool CScenario::FrameCgMontage()
{
    if (g_mouse != nullptr && (g_mouse->ctrl != 0 || g_mouse->right != 0)) {
        g_mouse->SpendCtrl();
        g_mouse->right = 0;
        phase = STEP_COUNT - 1;
    }
    // Steps that take no time (loading, the turn to black) hand on to the
    // next one at once, so each frame ends in a step that shows something.
    for (int guard = 0; guard < STEP_COUNT && RunStep(*this); ++guard) {
    }
    return true;
}
