// The staff roll, entered from a story by the script.  It plays the
// staff-roll music once, holds the last story picture for a second, fades
// to the roll's background, scrolls the tall credits picture up under the
// top overlay for 158.5 seconds, fades to the end picture, waits on it,
// fades to white and hands back to the script.
//
// Only a player who has cleared one of the first three routes may cut it
// short (a click or Ctrl at any moment jumps to white).  Otherwise nothing
// shortens the roll but a click in the final wait, and Ctrl or the
// skip-effects setting only shorten the last fade to white.
#pragma once

#include <cstdint>

#include "platform/Window.h"

class CStaffRoll {
public:
    static constexpr uint32_t HOLD_MS = 1000;
    static constexpr uint32_t FADE_IN_MS = 2000;
    static constexpr uint32_t SCROLL_MS = 158500;
    static constexpr uint32_t SCROLL_END = 3890;  // credits rows passed when the scroll ends
    static constexpr uint32_t END_FADE_MS = 1500;
    static constexpr uint32_t MUSIC_FADE_MS = 3800;
    static constexpr uint32_t END_WAIT_MS = 3500;
    static constexpr uint32_t WHITE_FADE_MS = 1500;

    static constexpr int CREDITS_X = 100;
    static constexpr int CREDITS_WIDTH = 600;
    static constexpr int CREDITS_HEIGHT = 3500;

    static constexpr const char* MUSIC_FILE = "bgm08.ogg";

    static constexpr uint8_t STATE_BUILD = 0;
    static constexpr uint8_t STATE_FADE_IN = 1;
    static constexpr uint8_t STATE_SCROLL = 2;
    static constexpr uint8_t STATE_END_WAIT = 3;
    static constexpr uint8_t STATE_WHITE_FADE = 4;
    static constexpr uint8_t STATE_SKIP = 5;
    static constexpr uint8_t STATE_HOLD = 6;
    static constexpr uint8_t STATE_END_FADE = 10;

    CStaffRoll();
    ~CStaffRoll();
    CStaffRoll(const CStaffRoll&) = delete;
    CStaffRoll& operator=(const CStaffRoll&) = delete;

    bool Frame(platform::HWND window);

    // The credits row at the top of the scroll elapsed ms into it (0 to
    // SCROLL_END), computed in 64 bits so that a long stall ends the
    // scroll instead of wrapping back to its start.
    static uint32_t ScrollPosition(uint32_t elapsed);

    uint8_t state;
    uint32_t startTime;
    uint32_t elapsed;   // during the scroll and the final wait
    uint16_t progress;  // of the fade being drawn

private:
    void Build();
    void Hold();
    void FadeIn();
    void Scroll();
    void FadeToEndPicture();
    void WaitAtEnd();
    void FadeToWhite();
    void Skip();

    void CheckSkip();
    void StartMusic();
    // One frame of a cross-fade that nothing cuts short; true when it has
    // finished (the new picture is then on the screen).
    bool FullCrossFade(uint32_t duration, int newSlot, int oldSlot);
    void DrawCredits(uint32_t position);
};

extern CStaffRoll* g_staffRoll;
