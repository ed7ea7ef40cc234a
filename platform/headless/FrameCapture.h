// What the headless backend's windows show and ask for (tests and tools):
// the presented picture, cursor warps, full-screen changes and raise
// requests.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Window.h"

namespace platform::headless {

// The headless screen and frame metrics.
constexpr int HEADLESS_SCREEN_WIDTH = 1024;
constexpr int HEADLESS_SCREEN_HEIGHT = 768;
constexpr int HEADLESS_CAPTION_HEIGHT = 23;

// The picture the game's top-level window presented last (at the end of a
// paint): CLIENT_WIDTH x CLIENT_HEIGHT pixels 0xAARRGGBB, rows top-down.
// Empty before the first present.
const std::vector<uint32_t>& PresentedFrame();
uint64_t PresentCount();
// Called after every present with the presented picture; may be null.
void SetPresentObserver(void (*observer)(const uint32_t* pixels, int width, int height));

// Cursor warps in client coordinates, in order.
std::vector<POINT> CursorWarps();
// Every full-screen change: true on entering, false on leaving.
std::vector<bool> FullScreenChanges();
bool IsWindowFullScreen();
// How many times a window was brought to the front.
int RaiseCount();

// Ends every window and forgets classes, queued and scheduled input, key
// state, the display mode, captures and logs.  For the start of a test.
void ResetWindowing();

}  // namespace platform::headless
