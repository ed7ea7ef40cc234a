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

// Mode number index of the default display; false past the last one.
bool EnumDisplaySettings(uint32_t index, DEVMODE* mode);

// A mode with CDS_FULLSCREEN puts the top-level window into full screen;
// null (or flags 0) goes back to the desktop as it was.
int32_t ChangeDisplaySettings(const DEVMODE* mode, uint32_t flags);

// True while the display is in the full-screen mode.
bool IsDisplayFullScreen();

}  // namespace platform
