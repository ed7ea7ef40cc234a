// The opening: the logo page with the opening voice, then the warning page,
// each faded in from and out to white, then the title background faded in
// before the title menu takes over.  Clicks do not shorten it; Ctrl held or
// the skip-effects setting ends each phase in the frame in which it begins.
#pragma once

#include <cstdint>

#include "platform/Window.h"

class COpening {
public:
    // Each phase of the logo and the warning, and the title's fade-in.
    static constexpr uint32_t PHASE_MS = 2000;
    static constexpr uint32_t TITLE_FADE_MS = 1500;
    // The opening voice, a file of the voice folder.
    static constexpr const char* VOICE_FILE = "sys_logo.ogg";

    // States of the sequence.
    static constexpr uint8_t STATE_MAKE_PICTURES = 0;
    static constexpr uint8_t STATE_LOGO = 1;
    static constexpr uint8_t STATE_WARNING = 2;
    static constexpr uint8_t STATE_TITLE_FADE = 3;
    static constexpr uint8_t STATE_SETTLE = 4;
    static constexpr uint8_t STATE_LEAVE = 6;
    // Phases of the logo and warning states.
    static constexpr uint8_t PHASE_FADE_IN = 0;
    static constexpr uint8_t PHASE_HOLD = 1;
    static constexpr uint8_t PHASE_FADE_OUT = 2;

    COpening();
    ~COpening();
    COpening(const COpening&) = delete;
    COpening& operator=(const COpening&) = delete;

    bool Frame(platform::HWND window);

    uint8_t extrasUnlocked;
    uint8_t state;
    uint8_t phase;
    uint32_t startTime;
    uint32_t elapsed;

private:
    void MakePictures();
    void ShowLogo();
    void ShowWarning();
    void FadeInTitle();
    void Settle();
    void Leave();
    // One phase of a page shown between white fades: fade in, hold, fade out
    // to white.  True when the page's last phase has ended.
    bool ShowPage(int pageSlot, bool withVoice);

    uint16_t progress;
};

extern COpening* g_opening;
