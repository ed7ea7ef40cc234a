// The character select screen: two portraits, one per heroine, and a back
// button.  Choosing a portrait blinks it, plays the heroine's line and
// starts her route's first script; the back button goes to the title.
// CScenario::FrameCharaSelect is its per-frame handler; the screen's state
// is CScenario.phase, its selection CScenario.choiceSel and the previous
// selection (the blink counter while a portrait blinks)
// CScenario.choicePrevSel.
#pragma once

#include <cstdint>

#include "platform/Window.h"

class CScenario;

class CCharaSelect {
public:
    static constexpr uint8_t STATE_BUILD = 0;
    static constexpr uint8_t STATE_FADE_IN = 1;
    static constexpr uint8_t STATE_INPUT = 2;
    static constexpr uint8_t STATE_BLINK = 3;
    static constexpr uint8_t STATE_FADE_OUT = 4;
    static constexpr uint8_t STATE_START_ROUTE = 5;
    static constexpr uint8_t STATE_BACK_FADE = 10;
    static constexpr uint8_t STATE_TO_TITLE = 11;

    // Selections (CScenario.choiceSel): 0 none.
    static constexpr uint8_t ITEM_CHARA_1 = 1;
    static constexpr uint8_t ITEM_CHARA_2 = 2;
    static constexpr uint8_t ITEM_BACK = 3;
    static constexpr int ITEM_COUNT = 3;

    static constexpr int SLOT_SHEET = 2;  // "patch2\charsel_p.bmp"
    static constexpr const char* BASE_PICTURE = "patch2\\charsel_base.bmp";
    static constexpr const char* SHEET_PICTURE = "patch2\\charsel_p.bmp";
    static constexpr const char* BACK_SOUND = "se\\sys_a002.ogg";
    static constexpr const char* CHOOSE_SOUND = "se\\sys_001.ogg";
    // The line each heroine says when chosen (voice folder), portrait n in
    // entry n - 1.
    static constexpr const char* CHARA_VOICES[2] = {"charsel_a.ogg", "charsel_b.ogg"};
    // The first script of each route (script folder).
    static constexpr const char* ROUTE_SCRIPTS[2] = {"a01_00.s", "b01_00.s"};

    static constexpr uint32_t FADE_IN_MS = 1000;
    static constexpr uint32_t BLINK_STEP_MS = 200;
    static constexpr uint8_t BLINK_LAST = 6;  // the blink ends when the counter passes this
    static constexpr uint32_t CHOSEN_BGM_FADE_MS = 800;
    static constexpr uint32_t CHOSEN_FADE_MS = 1000;
    static constexpr uint32_t BACK_BGM_FADE_MS = 1000;
    static constexpr uint32_t BACK_FADE_MS = 750;

    // The hit rectangles (left, top, right, bottom), item n in entry n - 1.
    static constexpr platform::RECT ITEM_RECTS[ITEM_COUNT] = {
        {20, 68, 390, 552}, {410, 68, 780, 552}, {718, 562, 778, 593}};

    // One frame of state CScenario.phase.
    static void Frame(CScenario& s);

private:
    static void Build(CScenario& s);
    static void FadeIn(CScenario& s);
    static void Input(CScenario& s);
    static void Blink(CScenario& s);
    static void FadeOut(CScenario& s);
    static void StartRoute(CScenario& s);
    static void BackFade(CScenario& s);
    static void ToTitle(CScenario& s);

    static void StepByKey(CScenario& s);
    static void Choose(CScenario& s);
    // One frame of a timed fade: CScenario.phaseStart, CScenario.fadeLevel.
    static bool Fade(CScenario& s, uint32_t duration, int newSlot, int oldSlot);
};
