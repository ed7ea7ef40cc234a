// MODE_ANN_CARD: the announcement card.  Out of white comes the first card
// and goes back to white; the second card comes, takes on its overlay, and
// fades to white while the card's text fades in over it; the text stays,
// and fades away to white at last.  Every timed step ends at once under
// Ctrl or the skip-effects setting.  The card leaves the script's mark at 2.
//
// Working pictures: 0 white, 1 "ann_base" (later the screen with the
// text), 2 "ann_base02" (which takes on the overlay), 3 "ann_base03", 4
// "ann_moji"; 1 to 4 are deleted when the card ends.
#include <algorithm>
#include <cstdint>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/ScreenKit.h"
#include "graphics/Dib.h"
#include "graphics/effects/Effects.h"
#include "platform/Time.h"
#include "scenario/Scenario.h"
#include "scenario/TimedModes.h"

namespace {

enum AnnCardPhase : uint8_t {
    ANN_LOAD = 0,
    ANN_FIRST_IN = 1,
    ANN_FIRST_OUT = 2,
    ANN_SECOND_IN = 3,
    ANN_OVERLAY = 4,
    ANN_TEXT = 5,
    ANN_HOLD = 6,
    ANN_FADE_OUT = 7,
    ANN_END = 8,
};

enum AnnCardSlot : int { ANN_WHITE = 0, ANN_BASE = 1, ANN_BASE02 = 2, ANN_BASE03 = 3, ANN_MOJI = 4 };

constexpr uint32_t ANN_STEP_MS[] = {0, 4500, 4500, 4500, 2000, 3000, 4500, 4500, 0};

constexpr int FULL_LEVEL = 255;
constexpr uint32_t WHITE = 0x00FFFFFF;
constexpr int OVERLAY_LEVEL = 254;   // the overlay's and the text's last level
constexpr int TEXT_FADE_SCALE = 512;  // the card is white half-way through the text step
constexpr int TEXT_LEVEL_SCALE = 127;
constexpr int MOJI_X = 140;
constexpr int MOJI_Y = 56;
constexpr int MOJI_W = 510;
constexpr int MOJI_H = 484;
constexpr uint8_t SCRIPT_MARK_AFTER_CARD = 2;

CDib* Slot(int slot) { return cdib[slot]; }

// Milliseconds into the running step.
uint32_t Elapsed(const CScenario& s) { return platform::NowMs() - static_cast<uint32_t>(s.effectParam2); }

int Scaled(uint32_t e, int64_t scale, int64_t duration, int64_t limit)
{
    if (duration <= 0) return static_cast<int>(limit);
    return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(e) * scale / duration, limit));
}

// The level of the running step (elapsed * 255 / D); true when it is over.
bool StepOver(CScenario& s)
{
    const uint16_t level = StepProgress(Elapsed(s), ANN_STEP_MS[s.phase]);
    s.fadeLevel = static_cast<int16_t>(level);
    return level >= FULL_LEVEL || timed::CtrlHeld() || s.skipEffects != 0;
}

void Next(CScenario& s)
{
    s.effectParam2 = static_cast<int32_t>(platform::NowMs());
    ++s.phase;
}

void CrossFade(CDib* newPic, CDib* oldPic, int level)
{
    RunEffect(EFFECT_CROSSFADE, Screen(), newPic, oldPic, 0, 0, 0, 0, timed::SCREEN_W, timed::SCREEN_H, level, 0);
}

// A plain blend of a source rectangle over the destination at the level.
void BlendOver(CDib* dst, int x, int y, const CDib* src, int w, int h, int level)
{
    if (dst != nullptr && src != nullptr) dst->CrossFadeRect(nullptr, x, y, src, 0, 0, w, h, level);
}

void Load(CScenario& s)
{
    timed::DirtyWholeScreen();
    FillSlotPicture(ANN_WHITE, WHITE);
    LoadSlotPicture(ANN_BASE, "patch2\\ann_base.bmp");
    LoadSlotPicture(ANN_BASE02, "patch2\\ann_base02.bmp");
    LoadSlotPicture(ANN_BASE03, "patch2\\ann_base03.bmp");
    LoadSlotPicture(ANN_MOJI, "patch2\\ann_moji.bmp");
    s.fadeLevel = 0;
    Next(s);
}

// A cross-fade of the whole screen; at its end the new picture is shown.
void Fade(CScenario& s, int to, int from)
{
    if (!StepOver(s)) {
        CrossFade(Slot(to), Slot(from), s.fadeLevel);
        return;
    }
    ShowWhole(Slot(to));
    Next(s);
}

void FirstIn(CScenario& s) { Fade(s, ANN_BASE, ANN_WHITE); }
void FirstOut(CScenario& s) { Fade(s, ANN_WHITE, ANN_BASE); }
void SecondIn(CScenario& s) { Fade(s, ANN_BASE02, ANN_WHITE); }

// ann_base03 blended over ann_base02 up to 254; at the end it stays in
// ann_base02.
void Overlay(CScenario& s)
{
    const bool over = StepOver(s);
    const int level = over ? OVERLAY_LEVEL : Scaled(Elapsed(s), OVERLAY_LEVEL, ANN_STEP_MS[ANN_OVERLAY], OVERLAY_LEVEL);
    CDib* card = Slot(ANN_BASE02);
    CDib* overlay = Slot(ANN_BASE03);
    if (!over) {
        ShowWhole(card);
        BlendOver(Screen(), 0, 0, overlay, timed::SCREEN_W, timed::SCREEN_H, level);
        return;
    }
    BlendOver(card, 0, 0, overlay, timed::SCREEN_W, timed::SCREEN_H, level);
    ShowWhole(card);
    Next(s);
}

// The card fades to white at double speed while the text fades in.
void Text(CScenario& s)
{
    const bool over = StepOver(s);
    if (!over) {
        const uint32_t e = Elapsed(s);
        const int duration = static_cast<int>(ANN_STEP_MS[ANN_TEXT]);
        // From 256 on the cross-fade draws its finishing copy: plain white.
        const int fade = Scaled(e, TEXT_FADE_SCALE, duration, EFFECT_PROGRESS_END);
        const int text = 2 * Scaled(e, TEXT_LEVEL_SCALE, duration, TEXT_LEVEL_SCALE);
        CrossFade(Slot(ANN_WHITE), Slot(ANN_BASE02), fade);
        BlendOver(Screen(), MOJI_X, MOJI_Y, Slot(ANN_MOJI), MOJI_W, MOJI_H, text);
        return;
    }
    ShowWhole(Slot(ANN_WHITE));
    BlendOver(Screen(), MOJI_X, MOJI_Y, Slot(ANN_MOJI), MOJI_W, MOJI_H, OVERLAY_LEVEL);
    Next(s);
}

// The screen stays; at the end it becomes the picture the last fade starts
// from.
void Hold(CScenario& s)
{
    if (!StepOver(s)) return;
    CopyScreenToSlot(ANN_BASE);
    Next(s);
}

void FadeOut(CScenario& s) { Fade(s, ANN_WHITE, ANN_BASE); }

void End(CScenario& s)
{
    DeleteSlotPictures(ANN_BASE, ANN_MOJI);
    s.phase = 0;
    g_config.scriptMark = SCRIPT_MARK_AFTER_CARD;
    timed::SetMode(MODE_SCRIPT);
}

}  // namespace

bool CScenario::FrameAnnCard()
{
    switch (phase) {
    case ANN_LOAD: Load(*this); break;
    case ANN_FIRST_IN: FirstIn(*this); break;
    case ANN_FIRST_OUT: FirstOut(*this); break;
    case ANN_SECOND_IN: SecondIn(*this); break;
    case ANN_OVERLAY: Overlay(*this); break;
    case ANN_TEXT: Text(*this); break;
    case ANN_HOLD: Hold(*this); break;
    case ANN_FADE_OUT: FadeOut(*this); break;
    default: End(*this); break;
    }
    return true;
}
