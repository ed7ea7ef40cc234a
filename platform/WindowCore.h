// Internal to the platform layer: the window records and device contexts
// behind the handles of platform/Window.h, shared by the message queue
// (Window.cpp) and the two backends (sdl/SdlWindow.cpp,
// headless/HeadlessWindow.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Window.h"

namespace platform {

struct CBitmapImpl {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    int selectedCount = 0;  // memory contexts it is selected into
    bool deletePending = false;
};

struct CWindowImpl {
    std::string className;
    std::string caption;
    WNDPROC proc = nullptr;
    uint32_t classStyle = 0;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    HWND parent = nullptr;
    RECT outer{};         // outer rectangle in screen coordinates
    RECT update{};        // pending update rectangle, empty when none
    bool visible = false;
    bool alive = true;
    bool destroying = false;
    bool fullScreen = false;  // the display is in full-screen mode for it
    std::vector<uint32_t> backing;  // CLIENT_WIDTH x CLIENT_HEIGHT, 0xAARRGGBB
    RECT unpresented{};             // the part of the backing store not yet shown
    void* native = nullptr;         // backend data
};

struct CDeviceContext {
    enum class Kind { Screen, Window, Memory };
    Kind kind = Kind::Screen;
    CWindowImpl* window = nullptr;  // Window kind
    CBitmapImpl* bitmap = nullptr;  // Memory kind: the selected bitmap
    // Memory kind over caller-owned pixels (CreatePixelDC), when no bitmap
    // is selected.
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // in pixels
    RECT clip{};                    // Window kind: drawing is clipped to it
};

inline bool RectIsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
RECT IntersectRects(const RECT& a, const RECT& b);
RECT UnionRects(const RECT& a, const RECT& b);

// The caption height a window of this style has (0 for a popup or a window
// without a caption).
int CaptionHeightOf(uint32_t style);
// The client rectangle's top-left corner in screen coordinates.
POINT ClientOrigin(const CWindowImpl& window);

// Writes one row of pixels into the backing store, only where they differ
// from what it holds, and notes a change as not yet presented.
void WriteBackingRow(CWindowImpl* window, int x, int y, const uint32_t* pixels, int count);
// Shows what changed in the backing store since the last present, if
// anything did and the backend can show it now.
void PresentChanges(CWindowImpl* window);
// Marks the whole backing store as not yet shown (the native window lost
// its picture: exposed, restored, resized).
void MarkAllUnpresented(CWindowImpl* window);

// Every window ever created, alive or ended (handles stay valid).
const std::vector<CWindowImpl*>& AllWindows();
// True when the handle is one of ours and alive.
bool IsLiveWindow(HWND hwnd);

// Ends every window and forgets classes, messages, key state and the
// display mode (between tests).
void ResetWindowSystem();
void ResetDisplayMode();

// What a backend does for the windows; the message queue calls these.
struct WindowBackendOps {
    bool (*createNative)(CWindowImpl* window);   // before WM_CREATE
    void (*destroyNative)(CWindowImpl* window);  // after WM_DESTROY
    void (*showNative)(CWindowImpl* window, bool show);
    void (*applyStyle)(CWindowImpl* window);     // style or position changed
    // Shows the backing store, of which only `changed` differs from what
    // was shown last.  False when the window cannot show it now (hidden or
    // minimized): the change stays due.  Never waits for the display.
    bool (*present)(CWindowImpl* window, const RECT& changed);
    void (*pumpEvents)();                        // turn pending input into messages
    void (*warpCursor)(CWindowImpl* window, int clientX, int clientY);
    void (*raise)(CWindowImpl* window);
    void (*setFullScreen)(CWindowImpl* window, bool on);
    void (*screenSize)(int* width, int* height);
    int (*captionHeight)();                      // of a captioned window
    void (*setCaption)(CWindowImpl* window);     // window->caption changed
};

namespace headless {
const WindowBackendOps& WindowOps();
}
namespace real {
const WindowBackendOps& WindowOps();
}

}  // namespace platform
