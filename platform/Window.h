// Windows and messages, shaped like the window system the engine was
// written against, so that the window procedure reads as it would there.
//
// The rules both backends keep:
//   - CreateWindow dispatches WM_CREATE to the window procedure before it
//     returns; a procedure that answers -1 makes the creation fail.
//   - PeekMessage never waits.  It hands out posted and input messages in
//     order, then WM_QUIT once PostQuitMessage was called, and WM_PAINT only
//     when nothing else is queued and a window has a non-empty update
//     rectangle.
//   - InvalidateRect with an empty rectangle adds nothing.
//   - BeginPaint gives a device context clipped to the update rectangle that
//     draws into the window's persistent 800x600 backing store; EndPaint
//     presents the backing store (SDL: one streaming texture scaled to the
//     window; headless: the captured frame) when it changed since the last
//     present, and not while the window is hidden or minimized.  A present
//     never waits for the display's vertical blank.
//   - GetKeyState answers as of the message being handled: the key and
//     button state changes when an input message is taken from the queue.
//     When the window loses the focus every key and button reads as up.
//   - No press goes unseen: the message loop runs a frame whenever
//     PeekMessage (removing, unfiltered) finds nothing, and the release of a
//     key or button pressed since then is held back, with everything queued
//     after it, until that has happened once.  A tap that falls between two
//     frames thus reads as down for one frame and up after it.
//   - SetCursorPos moves the cursor and queues a WM_MOUSEMOVE for the
//     client point it lands on.
//
// Coordinates: the client area is 800x600.  "Screen" coordinates put the
// client's top-left corner at GetWindowRect's left and top plus the caption
// height (GetSystemMetrics(SM_CYCAPTION)); the frame has no border.  In
// full screen the window rectangle is (0, 0, 800, 600) and screen points are
// picture points, whatever the monitor's size.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct CWindowImpl;
struct CDeviceContext;
struct CBitmapImpl;

using HWND = CWindowImpl*;
using HDC = CDeviceContext*;
using HBITMAP = CBitmapImpl*;
using HINSTANCE = void*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using WNDPROC = LRESULT (*)(HWND, uint32_t, WPARAM, LPARAM);

struct RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct POINT {
    int32_t x;
    int32_t y;
};

struct MSG {
    HWND hwnd;
    uint32_t message;
    WPARAM wParam;
    LPARAM lParam;
    uint32_t time;
    POINT pt;
};

struct PAINTSTRUCT {
    HDC hdc;
    bool erase;
    RECT rcPaint;
};

struct WNDCLASS {
    uint32_t style;
    WNDPROC proc;
    HINSTANCE instance;
    int iconId;          // resource id of the application icon (unused here)
    const char* className;
};

// The picture size of every window of this program.
constexpr int CLIENT_WIDTH = 800;
constexpr int CLIENT_HEIGHT = 600;

// Messages.
constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_ERASEBKGND = 0x0014;
constexpr uint32_t WM_SHOWWINDOW = 0x0018;
constexpr uint32_t WM_KEYFIRST = 0x0100;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_SYSCHAR = 0x0106;
constexpr uint32_t WM_KEYLAST = 0x0108;
constexpr uint32_t WM_MOUSEFIRST = 0x0200;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
constexpr uint32_t WM_MOUSEHWHEEL = 0x020E;
constexpr uint32_t WM_USER = 0x0400;

// WM_ACTIVATE states (low word of wParam).
constexpr uint32_t WA_INACTIVE = 0;
constexpr uint32_t WA_ACTIVE = 1;

// Mouse-message key flags (wParam).
constexpr uint32_t MK_LBUTTON = 0x0001;
constexpr uint32_t MK_RBUTTON = 0x0002;
constexpr uint32_t MK_SHIFT = 0x0004;
constexpr uint32_t MK_CONTROL = 0x0008;
constexpr uint32_t MK_MBUTTON = 0x0010;

// One notch of the wheel.
constexpr int WHEEL_DELTA = 120;

// Virtual keys.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;  // Alt
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;  // Page Up
constexpr int VK_NEXT = 0x22;   // Page Down
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_NUMPAD1 = 0x61;
constexpr int VK_NUMPAD2 = 0x62;
constexpr int VK_NUMPAD3 = 0x63;
constexpr int VK_NUMPAD4 = 0x64;
constexpr int VK_NUMPAD5 = 0x65;
constexpr int VK_NUMPAD6 = 0x66;
constexpr int VK_NUMPAD7 = 0x67;
constexpr int VK_NUMPAD8 = 0x68;
constexpr int VK_NUMPAD9 = 0x69;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_F2 = 0x71;
constexpr int VK_F3 = 0x72;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;
constexpr int VK_F7 = 0x76;
constexpr int VK_F8 = 0x77;
constexpr int VK_F9 = 0x78;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;
constexpr int VK_KEY_COUNT = 256;

// Class styles.
constexpr uint32_t CS_VREDRAW = 0x0001;
constexpr uint32_t CS_HREDRAW = 0x0002;
constexpr uint32_t CS_DBLCLKS = 0x0008;

// Window styles.
constexpr uint32_t WS_OVERLAPPED = 0x00000000;
constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_CHILD = 0x40000000;
constexpr uint32_t WS_VISIBLE = 0x10000000;
constexpr uint32_t WS_CAPTION = 0x00C00000;
constexpr uint32_t WS_SYSMENU = 0x00080000;
constexpr uint32_t WS_THICKFRAME = 0x00040000;
constexpr uint32_t WS_MINIMIZEBOX = 0x00020000;
constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000;
constexpr uint32_t WS_EX_TOPMOST = 0x00000008;

// GetWindowLong / SetWindowLong indices.
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_STYLE = -16;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

// SetWindowPos.
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<intptr_t>(-2));
constexpr uint32_t SWP_NOSIZE = 0x0001;
constexpr uint32_t SWP_NOMOVE = 0x0002;
constexpr uint32_t SWP_NOZORDER = 0x0004;
constexpr uint32_t SWP_FRAMECHANGED = 0x0020;
constexpr uint32_t SWP_SHOWWINDOW = 0x0040;

// PeekMessage.
constexpr uint32_t PM_NOREMOVE = 0x0000;
constexpr uint32_t PM_REMOVE = 0x0001;

// GetSystemMetrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;

// GetDeviceCaps.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;

// The one raster operation there is: a plain copy.
constexpr uint32_t SRCCOPY = 0x00CC0020;

// Packing of message parameters.
constexpr uint16_t LoWord(uintptr_t v) { return static_cast<uint16_t>(v & 0xFFFFu); }
constexpr uint16_t HiWord(uintptr_t v) { return static_cast<uint16_t>((v >> 16) & 0xFFFFu); }
constexpr LPARAM MakeLParam(int lo, int hi) {
    return static_cast<LPARAM>(static_cast<uint32_t>(static_cast<uint16_t>(lo)) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(hi)) << 16));
}
constexpr WPARAM MakeWParam(int lo, int hi) {
    return static_cast<WPARAM>(static_cast<uint32_t>(MakeLParam(lo, hi)));
}
// The signed wheel delta in the high word of a wheel message's wParam.
constexpr int16_t GetWheelDelta(WPARAM wParam) { return static_cast<int16_t>(HiWord(wParam)); }

// ---- Classes and windows --------------------------------------------------

// Registers a window class; false when the name is taken or empty.
bool RegisterClass(const WNDCLASS& wc);
bool UnregisterClass(const char* className);

// Creates a window of a registered class.  x, y, width, height are the outer
// rectangle in screen coordinates (AdjustWindowRect turns a client size into
// it).  WM_CREATE runs before this returns; null on failure.  The window
// starts hidden unless the style has WS_VISIBLE.
HWND CreateWindow(const char* className, const char* caption, uint32_t style, int x, int y, int width,
                  int height, HWND parent, HINSTANCE instance);

// Sends WM_DESTROY, then ends the window.  The handle stays safe to pass
// to every call here (which then fails) for the rest of the process.
bool DestroyWindow(HWND hwnd);
bool IsWindow(HWND hwnd);

// The window of this class and caption, or null (either may be null to
// match any).
HWND FindWindow(const char* className, const char* caption);
// The caption (GBK bytes, as the game keeps its strings).
bool SetWindowText(HWND hwnd, const char* text);
std::string GetWindowText(HWND hwnd);
bool SetForegroundWindow(HWND hwnd);
bool ShowWindow(HWND hwnd, int command);
// Sends WM_PAINT at once when the update rectangle is not empty.
bool UpdateWindow(HWND hwnd);

// Grows a client rectangle into the outer rectangle of a window of this
// style: a caption style adds the caption height above the client.
bool AdjustWindowRect(RECT* rect, uint32_t style, bool hasMenu);
int GetSystemMetrics(int index);
bool GetWindowRect(HWND hwnd, RECT* rect);
bool GetClientRect(HWND hwnd, RECT* rect);
// Returns the previous value.  Styles are kept; WS_POPUP drops the caption.
intptr_t GetWindowLong(HWND hwnd, int index);
intptr_t SetWindowLong(HWND hwnd, int index, intptr_t value);
bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, uint32_t flags);

// ---- Messages -------------------------------------------------------------

bool PeekMessage(MSG* msg, HWND hwnd, uint32_t filterMin, uint32_t filterMax, uint32_t removeFlags);
bool TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LRESULT SendMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam);
bool PostMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// The default handling: WM_CLOSE destroys the window, WM_PAINT validates
// the update rectangle, Alt+F4 (WM_SYSKEYDOWN of VK_F4) sends WM_CLOSE;
// everything else answers 0.
LRESULT DefWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam);
// A message id (0xC000 and up) unique to the name within the process.
uint32_t RegisterWindowMessage(const char* name);

// ---- Painting -------------------------------------------------------------

// rect null: the whole client.  The update rectangle becomes the union of
// what it was and the rectangle clipped to the client.
bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase);
bool ValidateRect(HWND hwnd, const RECT* rect);
bool GetUpdateRect(HWND hwnd, RECT* rect, bool erase);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
bool EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// A device context on the window's backing store, clipped to the client;
// drawing through it shows at the next EndPaint.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

// A 32-bit top-down picture (bytes B, G, R, A) whose pixels the caller may
// write through *bits; rows are width pixels apart.  Null on failure.
HBITMAP CreateDibSection(int width, int height, uint32_t** bits);
// A memory device context; blits from it read the bitmap selected into it.
HDC CreateCompatibleDC(HDC reference);
// Selects a bitmap into a memory context; returns the one selected before.
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);
bool DeleteDC(HDC dc);
// A memory device context over pixels the caller owns (32-bit, top-down,
// rows pitchBytes apart), for pictures that have no bitmap of ours.  The
// pixels must outlive the context; DeleteDC leaves them alone.
HDC CreatePixelDC(void* bits, int width, int height, int pitchBytes);
bool DeleteObject(HBITMAP bitmap);
// BITSPIXEL (32), HORZRES and VERTRES (the screen size).
int GetDeviceCaps(HDC dc, int index);
// Copies a w x h block; the destination clips it to its clip rectangle and
// the source to its bitmap.  Only SRCCOPY is known.
bool BitBlt(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, uint32_t rop);

// ---- Keys and cursor ------------------------------------------------------

// Bit 15 (0x8000) set while the key is down, bit 0 toggled (Caps, Num Lock).
int16_t GetKeyState(int virtualKey);
int16_t GetAsyncKeyState(int virtualKey);
bool SetCursorPos(int x, int y);
bool GetCursorPos(POINT* point);

// The version word of the system: major version in the low byte, minor in
// the next, bit 31 set on the old consumer line.  Never an old system here.
uint32_t GetVersion();

}  // namespace platform
