// Display modes, shaped like the display-settings calls of the window
// system the engine was written against.
//
// No monitor mode is ever changed.  "Full screen" is the desktop's
// full-screen mode: the top-level window covers the whole screen and the
// 800x600 picture is scaled to it and letterboxed; mouse positions are
// mapped back to picture (client) coordinates.  The mode list offers an
// 800x600 mode at the desktop's depth, so a caller that looks for one finds
// it.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct DEVMODE {
    uint32_t bitsPerPel;
    uint32_t pelsWidth;
    uint32_t pelsHeight;
    uint32_t displayFrequency;
};

// ChangeDisplaySettings flags and results.
constexpr uint32_t CDS_FULLSCREEN = 0x00000004;
constexpr int32_t DISP_CHANGE_SUCCESSFUL = 0;
constexpr int32_t DISP_CHANGE_BADMODE = -2;

// The index of EnumDisplaySettings that asks for the mode in effect.
constexpr uint32_t ENUM_CURRENT_SETTINGS = 0xFFFFFFFFu;

// Mode number index of the default display; false past the last one.
// ENUM_CURRENT_SETTINGS gives the mode in effect: the desktop's own until
// a mode is set with CDS_FULLSCREEN, then that one.
bool EnumDisplaySettings(uint32_t index, DEVMODE* mode);

// A mode with CDS_FULLSCREEN puts the top-level windows into full screen;
// null (or flags 0) goes back to the desktop as it was, and does nothing
// when the desktop is as it was.
int32_t ChangeDisplaySettings(const DEVMODE* mode, uint32_t flags);

// True while the display is in the full-screen mode.
bool IsDisplayFullScreen();

// Tests: the modes EnumDisplaySettings lists, in order, instead of the
// display's own (an empty list gives the display's own back).  Kept until
// the display mode is reset with the window system.
void SetDisplayModeList(const std::vector<DEVMODE>& modes);

}  // namespace platform
