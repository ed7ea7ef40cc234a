// The message queue, the window records, painting and the key state: the
// part of the window layer that both backends share.  A backend only makes
// native windows, presents backing stores and turns its input into calls of
// platform/InputQueue.h.
#include "platform/Window.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/InputQueue.h"
#include "platform/Platform.h"
#include "platform/SingleInstance.h"
#include "platform/Time.h"
#include "platform/WindowCore.h"

namespace platform {

namespace {

// At this limit a bitmap has 16384 * 16384 = 268435456 pixels, which take 1 GiB at 4 bytes each.
constexpr int MAX_BITMAP_SIDE = 16384;
constexpr uint32_t FIRST_REGISTERED_MESSAGE = 0xC000;
constexpr uint8_t KEY_DOWN_BIT = 0x80;
constexpr uint8_t KEY_TOGGLE_BIT = 0x01;
// The version word of a current system: major 6, minor 2, not the old
// consumer line.
constexpr uint32_t SYSTEM_VERSION = 0x0206;

// CreateWindow copies both fields into the window, so unregistering a class leaves its existing
// windows working.
struct ClassInfo {
    uint32_t style;
    WNDPROC proc;
};

// The change travels with its message, so keyState moves in step with the messages the loop has
// taken and not with the raw input. WaitsForFrame holds back only Up.
enum class KeyChange : uint8_t { None, Down, Up, ReleaseAll };

// A queued message and the key-state change that taking it applies.
struct QueuedMessage {
    MSG msg;
    int key;
    int sideKey;  // the left or right twin of Shift, Ctrl and Alt, or 0
    KeyChange change;
};

// All the state of the window layer in one object. It has no lock, so the functions that use it
// must run on one thread.
struct WindowSystem {
    // The records go with the process; no handle is used after this.
    ~WindowSystem() {
        for (CWindowImpl* w : windows) delete w;
    }

    std::map<std::string, ClassInfo> classes;
    std::vector<CWindowImpl*> windows;  // never shrinks: handles stay valid
    std::deque<QueuedMessage> queue;
    // Quit is a flag and not a queue entry, which lets PeekMessage deliver it after the queued
    // messages whatever the order of posting.
    bool quitPosted = false;
    int quitCode = 0;
    uint8_t keyState[VK_KEY_COUNT] = {};    // as of the message being handled
    uint8_t asyncState[VK_KEY_COUNT] = {};  // as the input arrived
    std::map<std::string, uint32_t> registeredMessages;
    POINT cursor{};        // screen coordinates
    POINT clientCursor{};  // client coordinates in the window that has it
    // Keys and buttons pressed since the loop last found the queue empty
    // (and so ran a frame): their release waits for that frame.
    bool pressedSinceFrame[VK_KEY_COUNT] = {};
};

WindowSystem& System() {
    // Built on first use, so it does not depend on the order in which static objects of other
    // source files are initialised.
    static WindowSystem system;
    return system;
}

const WindowBackendOps& Ops() { return IsHeadless() ? headless::WindowOps() : real::WindowOps(); }

CWindowImpl* LiveOrNull(HWND hwnd) { return IsLiveWindow(hwnd) ? hwnd : nullptr; }

// The window that receives input without a window of its own (cursor warps).
CWindowImpl* InputWindow() {
    // The first live window without a parent, in order of creation.
    for (CWindowImpl* w : System().windows) {
        if (w->alive && w->parent == nullptr) return w;
    }
    return nullptr;
}

// A null hwnd accepts every window and the range 0 to 0 accepts every message. Otherwise both ends
// of the range are included, so equal ends select a single message.
bool MatchesFilter(const MSG& msg, HWND hwnd, uint32_t filterMin, uint32_t filterMax) {
    if (hwnd != nullptr && msg.hwnd != hwnd) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

void SetKeyBit(uint8_t* state, int key, bool down) {
    // Key 0 is ignored, so callers can pass a side key of 0 without testing it first. The toggle
    // bit is left alone in either case.
    if (key <= 0 || key >= VK_KEY_COUNT) return;
    if (down) {
        state[key] |= KEY_DOWN_BIT;
    } else {
        state[key] &= static_cast<uint8_t>(~KEY_DOWN_BIT);
    }
}

// A key press flips the toggle bit, as Caps Lock and Num Lock do.
void PressKey(uint8_t* state, int key) {
    if (key <= 0 || key >= VK_KEY_COUNT) return;
    // Only the change from up to down flips the toggle, so auto-repeat does not. From 0x00, a
    // press gives 0x81, the release 0x01, the next press 0x80, and a repeat leaves it at 0x80.
    if ((state[key] & KEY_DOWN_BIT) == 0) state[key] ^= KEY_TOGGLE_BIT;
    state[key] |= KEY_DOWN_BIT;
}

void ReleaseAllKeys(uint8_t* state) {
    // Only the down bits go; Caps Lock and the other toggles keep their state.
    for (int i = 0; i < VK_KEY_COUNT; ++i) state[i] &= static_cast<uint8_t>(~KEY_DOWN_BIT);
}

void NotePressed(int key) {
    if (key > 0 && key < VK_KEY_COUNT) System().pressedSinceFrame[key] = true;
}

// Brings keyState up to date with a message that is being removed from the queue. asyncState is
// not touched here, because the input functions changed it when the event arrived.
void ApplyChange(const QueuedMessage& q) {
    WindowSystem& s = System();
    switch (q.change) {
    case KeyChange::None:
        break;
    case KeyChange::Down:
        PressKey(s.keyState, q.key);
        PressKey(s.keyState, q.sideKey);
        NotePressed(q.key);
        NotePressed(q.sideKey);
        break;
    case KeyChange::Up:
        SetKeyBit(s.keyState, q.key, false);
        SetKeyBit(s.keyState, q.sideKey, false);
        break;
    case KeyChange::ReleaseAll:
        ReleaseAllKeys(s.keyState);
        break;
    }
}

void Enqueue(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam, int key = 0,
             KeyChange change = KeyChange::None, int sideKey = 0) {
    QueuedMessage q{};
    q.msg.hwnd = hwnd;
    q.msg.message = message;
    q.msg.wParam = wParam;
    q.msg.lParam = lParam;
    // Time and cursor are those of the moment of queueing, not of delivery, so input functions
    // must update the cursor before they call this.
    q.msg.time = NowMs();
    q.msg.pt = System().cursor;
    q.key = key;
    q.sideKey = sideKey;
    q.change = change;
    System().queue.push_back(q);
}

void DropMessagesOf(HWND hwnd) {
    auto& queue = System().queue;
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [hwnd](const QueuedMessage& q) { return q.msg.hwnd == hwnd; }),
                queue.end());
}

// The game samples keys and buttons once a frame, so a press and its
// release taken in one turn of the loop would never be seen.  The release of
// a key pressed since the last frame, and everything queued after it, waits
// until the loop has found the queue empty once: the key then reads as down
// for exactly that frame.
bool WaitsForFrame(const QueuedMessage& q) {
    return q.change == KeyChange::Up && q.key > 0 && q.key < VK_KEY_COUNT && System().pressedSinceFrame[q.key];
}

bool TakeQueued(MSG* msg, HWND hwnd, uint32_t filterMin, uint32_t filterMax, bool remove) {
    auto& queue = System().queue;
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        // This stops the search instead of skipping the entry, so nothing queued behind a held
        // release can overtake it, even under a filter that the release does not match.
        // PeekMessage still goes on to offer a quit or a paint.
        if (WaitsForFrame(*it)) return false;
        if (!MatchesFilter(it->msg, hwnd, filterMin, filterMax)) continue;
        *msg = it->msg;
        if (remove) {
            // A peek that does not remove leaves the key state unchanged, otherwise the same press
            // would be applied again when it is taken. The change must also come before the erase,
            // which invalidates the iterator.
            ApplyChange(*it);
            queue.erase(it);
        }
        return true;
    }
    return false;
}

bool TakeQuit(MSG* msg, HWND hwnd, uint32_t filterMin, uint32_t filterMax, bool remove) {
    WindowSystem& s = System();
    if (!s.quitPosted) return false;
    MSG quit{};
    quit.message = WM_QUIT;
    quit.wParam = static_cast<WPARAM>(s.quitCode);
    quit.time = NowMs();
    // WM_QUIT belongs to no window, so a peek limited to one window never receives it and the flag
    // stays set.
    if (!MatchesFilter(quit, nullptr, filterMin, filterMax) || hwnd != nullptr) return false;
    *msg = quit;
    if (remove) s.quitPosted = false;
    return true;
}

// Makes up a WM_PAINT for the first visible window that has something to repaint. Nothing is
// queued, so several invalidations lead to one paint. A procedure that never validates gets the
// message again on each matching peek, and the loop then never finds the queue empty.
bool TakePaint(MSG* msg, HWND hwnd, uint32_t filterMin, uint32_t filterMax) {
    for (CWindowImpl* w : System().windows) {
        if (!w->alive || !w->visible || RectIsEmpty(w->update)) continue;
        MSG paint{};
        paint.hwnd = w;
        paint.message = WM_PAINT;
        paint.time = NowMs();
        if (!MatchesFilter(paint, hwnd, filterMin, filterMax)) continue;
        *msg = paint;  // stays due until the update rectangle is validated
        return true;
    }
    return false;
}

// Every window has the same fixed client size, whatever its outer rectangle says.
RECT ClientRectOf() { return RECT{0, 0, CLIENT_WIDTH, CLIENT_HEIGHT}; }

// A blit surface: pixels, size, and the rectangle that may be written.
struct Surface {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // in pixels
    RECT clip{};
};

// A row copy into a window's backing store goes through WriteBackingRow,
// which keeps track of what the window has not shown yet.
CWindowImpl* WindowOf(HDC dc) {
    return dc != nullptr && dc->kind == CDeviceContext::Kind::Window ? dc->window : nullptr;
}

// Resolves a device context to the pixels behind it. The fields of out may be used only when this
// returns true; a screen context has no pixels and fails.
bool SurfaceOf(HDC dc, Surface* out) {
    if (dc == nullptr) return false;
    switch (dc->kind) {
    case CDeviceContext::Kind::Window:
        // DestroyWindow empties the backing store, so a context that outlives its window must not
        // reach for its pixels.
        if (!IsLiveWindow(dc->window)) return false;
        out->pixels = dc->window->backing.data();
        out->width = CLIENT_WIDTH;
        out->height = CLIENT_HEIGHT;
        out->pitch = CLIENT_WIDTH;
        out->clip = IntersectRects(dc->clip, ClientRectOf());
        return true;
    case CDeviceContext::Kind::Memory:
        // A selected bitmap takes precedence over pixels lent through CreatePixelDC.
        if (dc->bitmap != nullptr) {
            out->pixels = dc->bitmap->pixels.data();
            out->width = dc->bitmap->width;
            out->height = dc->bitmap->height;
            out->pitch = dc->bitmap->width;
        } else if (dc->pixels != nullptr) {
            out->pixels = dc->pixels;
            out->width = dc->width;
            out->height = dc->height;
            out->pitch = dc->pitch;
        } else {
            return false;
        }
        out->clip = RECT{0, 0, out->width, out->height};
        return true;
    case CDeviceContext::Kind::Screen:
        return false;
    }
    return false;
}

void FreeBitmap(CBitmapImpl* bitmap) { delete bitmap; }

// Undoes one selection. The last one to go also frees the bitmap if DeleteObject was called while
// it was selected.
void ReleaseSelection(CBitmapImpl* bitmap) {
    if (bitmap == nullptr) return;
    --bitmap->selectedCount;
    if (bitmap->selectedCount <= 0 && bitmap->deletePending) FreeBitmap(bitmap);
}

uint32_t MouseKeyFlags() {
    // Reads the state as the input arrived, so the flags describe the moment of the event and not
    // the message that the loop is handling.
    const uint8_t* a = System().asyncState;
    uint32_t flags = 0;
    if (a[VK_LBUTTON] & KEY_DOWN_BIT) flags |= MK_LBUTTON;
    if (a[VK_RBUTTON] & KEY_DOWN_BIT) flags |= MK_RBUTTON;
    if (a[VK_MBUTTON] & KEY_DOWN_BIT) flags |= MK_MBUTTON;
    if (a[VK_SHIFT] & KEY_DOWN_BIT) flags |= MK_SHIFT;
    if (a[VK_CONTROL] & KEY_DOWN_BIT) flags |= MK_CONTROL;
    return flags;
}

void NoteCursor(HWND hwnd, int clientX, int clientY) {
    WindowSystem& s = System();
    s.clientCursor = POINT{clientX, clientY};
    if (IsLiveWindow(hwnd)) {
        // With the outer corner at (100, 50) and a caption of 20, client point (5, 7) becomes
        // screen point (105, 77).
        const POINT origin = ClientOrigin(*hwnd);
        s.cursor = POINT{origin.x + clientX, origin.y + clientY};
    }
}

}  // namespace

// ---- Shared helpers ---------------------------------------------------------

RECT IntersectRects(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet would give a right edge left of the left edge; they are all
    // returned as the zero rectangle instead.
    if (RectIsEmpty(r)) return RECT{};
    return r;
}

RECT UnionRects(const RECT& a, const RECT& b) {
    // An empty rectangle has to be skipped: taking {0, 0, 0, 0} into the minimum would stretch the
    // result to the origin. Otherwise the result is the bounding box, so (10, 10, 20, 20) and (30,
    // 30, 40, 40) give (10, 10, 40, 40).
    if (RectIsEmpty(a)) return b;
    if (RectIsEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

int CaptionHeightOf(uint32_t style) {
    // The test needs every bit of WS_CAPTION, so a style with only some of them counts as having
    // no caption.
    return (style & WS_CAPTION) == WS_CAPTION ? Ops().captionHeight() : 0;
}

POINT ClientOrigin(const CWindowImpl& window) {
    // The caption is the only frame part that is counted; the client starts at the left edge of
    // the outer rectangle.
    return POINT{window.outer.left, window.outer.top + CaptionHeightOf(window.style)};
}

// The caller must have clipped the row to the client, because nothing is checked here. Row 2,
// column 5 starts at pixel 2 * CLIENT_WIDTH + 5.
void WriteBackingRow(CWindowImpl* window, int x, int y, const uint32_t* pixels, int count) {
    uint32_t* to = window->backing.data() + static_cast<size_t>(y) * CLIENT_WIDTH + x;
    const size_t bytes = static_cast<size_t>(count) * sizeof(uint32_t);
    // A row that is already there does not enlarge the unpresented area, which is how repainting
    // an unchanged picture costs no present.
    if (std::memcmp(to, pixels, bytes) == 0) return;
    // The source may lie in the same backing store and overlap the target, which memcpy does not
    // allow.
    std::memmove(to, pixels, bytes);
    window->unpresented = UnionRects(window->unpresented, RECT{x, y, x + count, y + 1});
}

void PresentChanges(CWindowImpl* window) {
    if (!IsLiveWindow(window) || RectIsEmpty(window->unpresented)) return;
    // If the backend cannot present, the area stays marked and the next call tries again.
    if (Ops().present(window, window->unpresented)) window->unpresented = RECT{};
}

void MarkAllUnpresented(CWindowImpl* window) { window->unpresented = ClientRectOf(); }

const std::vector<CWindowImpl*>& AllWindows() { return System().windows; }

bool IsLiveWindow(HWND hwnd) {
    if (hwnd == nullptr) return false;
    const auto& all = System().windows;
    // The pointer is looked up in the list before it is dereferenced, so a handle that was never a
    // window is rejected without being read.
    return std::find(all.begin(), all.end(), hwnd) != all.end() && hwnd->alive;
}

// Ends every window and forgets every class, message and key (between
// tests).  The records themselves are kept so old handles stay harmless.
void ResetWindowSystem() {
    WindowSystem& s = System();
    for (CWindowImpl* w : s.windows) {
        // Ends the native window directly; no WM_DESTROY is sent, so window procedures do not run
        // during a reset.
        if (w->alive) Ops().destroyNative(w);
        w->alive = false;
        w->backing.clear();
        w->backing.shrink_to_fit();
    }
    s.classes.clear();
    s.queue.clear();
    s.quitPosted = false;
    s.quitCode = 0;
    std::memset(s.keyState, 0, sizeof s.keyState);
    std::memset(s.asyncState, 0, sizeof s.asyncState);
    s.registeredMessages.clear();
    s.cursor = POINT{};
    s.clientCursor = POINT{};
    std::memset(s.pressedSinceFrame, 0, sizeof s.pressedSinceFrame);
}

// ---- Classes and windows ----------------------------------------------------

bool RegisterClass(const WNDCLASS& wc) {
    if (wc.className == nullptr || wc.className[0] == '\0' || wc.proc == nullptr) return false;
    // A class name that is already registered keeps its first entry, and the call returns false.
    return System().classes.emplace(wc.className, ClassInfo{wc.style, wc.proc}).second;
}

bool UnregisterClass(const char* className) {
    return className != nullptr && System().classes.erase(className) > 0;
}

// Builds the record, makes the native window, enters the record in the list, sends WM_CREATE and
// only then shows the window. Null comes back for an unknown class, a native failure, or a
// procedure that refuses the window or destroys it.
HWND CreateWindow(const char* className, const char* caption, uint32_t style, int x, int y, int width,
                  int height, HWND parent, HINSTANCE /*instance*/) {
    if (className == nullptr) return nullptr;
    auto found = System().classes.find(className);
    if (found == System().classes.end()) return nullptr;
    auto window = std::make_unique<CWindowImpl>();
    window->className = className;
    window->caption = caption != nullptr ? caption : "";
    window->proc = found->second.proc;
    window->classStyle = found->second.style;
    // Visibility is kept in the visible field, and ShowWindow at the end of this function sets it
    // if the style asked for it.
    window->style = style & ~WS_VISIBLE;
    window->parent = LiveOrNull(parent);
    window->outer = RECT{x, y, x + width, y + height};
    window->backing.assign(static_cast<size_t>(CLIENT_WIDTH) * CLIENT_HEIGHT, 0);
    MarkAllUnpresented(window.get());  // the native window shows nothing yet
    // On failure the unique_ptr still owns the record and frees it; nothing else refers to it yet.
    if (!Ops().createNative(window.get())) return nullptr;
    CWindowImpl* hwnd = window.release();
    // The record must be in the list before WM_CREATE is sent, because the calls a procedure makes
    // on its own handle start with IsLiveWindow.
    System().windows.push_back(hwnd);
    if (hwnd->proc(hwnd, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // Reading the record is still valid here, since DestroyWindow keeps it in the list.
    if (!hwnd->alive) return nullptr;  // destroyed itself while being created
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

bool DestroyWindow(HWND hwnd) {
    if (!IsLiveWindow(hwnd) || hwnd->destroying) return false;
    // Set before WM_DESTROY is sent, so that a handler calling DestroyWindow again gets false
    // instead of recursing.
    hwnd->destroying = true;
    // The procedure runs while the window is still live, so it can use its handle one last time.
    hwnd->proc(hwnd, WM_DESTROY, 0, 0);
    Ops().destroyNative(hwnd);
    hwnd->alive = false;
    hwnd->visible = false;
    hwnd->update = RECT{};
    hwnd->backing.clear();
    hwnd->backing.shrink_to_fit();
    // Comes after WM_DESTROY, so that messages posted by that handler are dropped too.
    DropMessagesOf(hwnd);
    return true;
}

bool IsWindow(HWND hwnd) { return IsLiveWindow(hwnd); }

// Searches live top-level windows in order of creation. A null argument matches anything, while an
// empty string matches only an empty name or caption.
HWND FindWindow(const char* className, const char* caption) {
    for (CWindowImpl* w : System().windows) {
        if (!w->alive || w->parent != nullptr) continue;
        if (className != nullptr && w->className != className) continue;
        if (caption != nullptr && w->caption != caption) continue;
        return w;
    }
    return nullptr;
}

bool SetWindowText(HWND hwnd, const char* text) {
    if (!IsLiveWindow(hwnd)) return false;
    hwnd->caption = text != nullptr ? text : "";
    Ops().setCaption(hwnd);
    return true;
}

std::string GetWindowText(HWND hwnd) { return IsLiveWindow(hwnd) ? hwnd->caption : std::string(); }

bool SetForegroundWindow(HWND hwnd) {
    if (!IsLiveWindow(hwnd)) return false;
    Ops().raise(hwnd);
    return true;
}

// Returns whether the window was visible before, not whether the call worked, so the first
// successful show returns false. Every command other than SW_HIDE simply shows the window.
bool ShowWindow(HWND hwnd, int command) {
    if (!IsLiveWindow(hwnd)) return false;
    const bool wasVisible = hwnd->visible;
    const bool show = command != SW_HIDE;
    if (show == wasVisible) return wasVisible;
    hwnd->visible = show;
    Ops().showNative(hwnd, show);
    // A window that has just appeared is marked for painting as a whole, which makes the next
    // matching peek produce a WM_PAINT.
    if (show) InvalidateRect(hwnd, nullptr, false);
    return wasVisible;
}

bool UpdateWindow(HWND hwnd) {
    if (!IsLiveWindow(hwnd)) return false;
    // The paint goes straight to the procedure, ahead of anything still in the queue.
    if (hwnd->visible && !RectIsEmpty(hwnd->update)) SendMessage(hwnd, WM_PAINT, 0, 0);
    return true;
}

bool AdjustWindowRect(RECT* rect, uint32_t style, bool /*hasMenu*/) {
    if (rect == nullptr) return false;
    // Only the top edge moves, as ClientOrigin counts no side or bottom borders: a top of 0 with a
    // caption of 20 becomes -20.
    rect->top -= CaptionHeightOf(style);
    return true;
}

int GetSystemMetrics(int index) {
    int width = 0;
    int height = 0;
    switch (index) {
    case SM_CXSCREEN:
        Ops().screenSize(&width, &height);
        return width;
    case SM_CYSCREEN:
        Ops().screenSize(&width, &height);
        return height;
    case SM_CYCAPTION:
        return Ops().captionHeight();
    default:
        return 0;
    }
}

bool GetWindowRect(HWND hwnd, RECT* rect) {
    if (!IsLiveWindow(hwnd) || rect == nullptr) return false;
    *rect = hwnd->outer;
    return true;
}

bool GetClientRect(HWND hwnd, RECT* rect) {
    if (!IsLiveWindow(hwnd) || rect == nullptr) return false;
    *rect = ClientRectOf();
    return true;
}

intptr_t GetWindowLong(HWND hwnd, int index) {
    if (!IsLiveWindow(hwnd)) return 0;
    if (index == GWL_STYLE) return static_cast<intptr_t>(hwnd->style);
    if (index == GWL_EXSTYLE) return static_cast<intptr_t>(hwnd->exStyle);
    return 0;
}

intptr_t SetWindowLong(HWND hwnd, int index, intptr_t value) {
    if (!IsLiveWindow(hwnd)) return 0;
    uint32_t* field = index == GWL_STYLE ? &hwnd->style : index == GWL_EXSTYLE ? &hwnd->exStyle : nullptr;
    // Only the two style fields can be set; other indexes change nothing and return 0.
    if (field == nullptr) return 0;
    const uint32_t previous = *field;
    // The caption height belongs to the style: keep the client where it is
    // until the caller moves the window.
    const POINT origin = ClientOrigin(*hwnd);
    *field = static_cast<uint32_t>(value) & ~WS_VISIBLE;
    if (index == GWL_STYLE) {
        // With the outer top at 100 and an old caption of 20, the client starts at 120. If the new
        // style has no caption, the outer top becomes 120 and the picture stays in place. The
        // outer size is rebuilt from the client size.
        const int caption = CaptionHeightOf(hwnd->style);
        hwnd->outer = RECT{origin.x, origin.y - caption, origin.x + CLIENT_WIDTH, origin.y + CLIENT_HEIGHT};
    }
    Ops().applyStyle(hwnd);
    return static_cast<intptr_t>(previous);
}

bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, uint32_t flags) {
    if (!IsLiveWindow(hwnd)) return false;
    RECT r = hwnd->outer;
    if (!(flags & SWP_NOMOVE)) {
        // Moving carries the far edges along, so the size is kept: (10, 10, 110, 60) moved to (30,
        // 40) becomes (30, 40, 130, 90). The right and bottom must be changed first, while r still
        // holds the old corner.
        r.right += x - r.left;
        r.bottom += y - r.top;
        r.left = x;
        r.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        // Measured from the corner after any move, so this block has to follow the one above.
        r.right = r.left + cx;
        r.bottom = r.top + cy;
    }
    hwnd->outer = r;
    if (!(flags & SWP_NOZORDER)) {
        // Only the topmost flag is kept; an order among ordinary windows is not recorded.
        if (insertAfter == HWND_TOPMOST) hwnd->exStyle |= WS_EX_TOPMOST;
        if (insertAfter == HWND_NOTOPMOST) hwnd->exStyle &= ~WS_EX_TOPMOST;
    }
    Ops().applyStyle(hwnd);
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOW);
    return true;
}

// ---- Messages ---------------------------------------------------------------

bool PeekMessage(MSG* msg, HWND hwnd, uint32_t filterMin, uint32_t filterMax, uint32_t removeFlags) {
    if (msg == nullptr) return false;
    Ops().pumpEvents();
    ServeInstanceRequests();
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    if (TakeQueued(msg, hwnd, filterMin, filterMax, remove)) return true;
    if (TakeQuit(msg, hwnd, filterMin, filterMax, remove)) return true;
    if (TakePaint(msg, hwnd, filterMin, filterMax)) return true;
    // The message loop runs a frame when it finds nothing: every press so
    // far has been seen by one, and the releases waiting for it may come.
    if (remove && hwnd == nullptr && filterMin == 0 && filterMax == 0) {
        // Clears the marks only for an unfiltered, removing peek, as a narrower one may have
        // missed messages that are still waiting. Press and release in one batch run like this:
        // the press is taken, the release is held, this call returns false, the frame sees the key
        // down, and the next peek delivers the release.
        std::memset(System().pressedSinceFrame, 0, sizeof System().pressedSinceFrame);
    }
    return false;
}

// Character messages are not made: nothing in the game reads them.
bool TranslateMessage(const MSG* /*msg*/) { return false; }

LRESULT DispatchMessage(const MSG* msg) {
    // Covers messages without a window as well as those whose window ended after they were taken
    // from the queue.
    if (msg == nullptr || !IsLiveWindow(msg->hwnd)) return 0;
    return msg->hwnd->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Calls the procedure directly and returns its result. The queue is bypassed, so no key state
// changes.
LRESULT SendMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (!IsLiveWindow(hwnd)) return 0;
    return hwnd->proc(hwnd, message, wParam, lParam);
}

bool PostMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
    // A null window is allowed: such a message is found only by a peek without a window filter,
    // and DispatchMessage ignores it.
    if (hwnd != nullptr && !IsLiveWindow(hwnd)) return false;
    Enqueue(hwnd, message, wParam, lParam);
    return true;
}

void PostQuitMessage(int exitCode) {
    System().quitPosted = true;
    // A later call before the quit is taken replaces the exit code.
    System().quitCode = exitCode;
}

LRESULT DefWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_PAINT: {
        // The pair clears the update rectangle even though nothing is drawn; without it TakePaint
        // would offer the same paint again and again.
        PAINTSTRUCT ps{};
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SYSKEYDOWN:
        // Alt+F4 is sent as WM_CLOSE rather than destroying the window here, so the window's own
        // procedure can decide about closing.
        if (static_cast<int>(wParam) == VK_F4) SendMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    default:
        (void)lParam;
        return 0;
    }
}

uint32_t RegisterWindowMessage(const char* name) {
    if (name == nullptr || name[0] == '\0') return 0;
    auto& ids = System().registeredMessages;
    auto found = ids.find(name);
    if (found != ids.end()) return found->second;
    // The number of names serves as the next id, so the first name gets 0xC000 and the second
    // 0xC001. This stays unique because single entries are never removed; ResetWindowSystem clears
    // them all at once.
    const uint32_t id = FIRST_REGISTERED_MESSAGE + static_cast<uint32_t>(ids.size());
    ids.emplace(name, id);
    return id;
}

// ---- Painting ---------------------------------------------------------------

bool InvalidateRect(HWND hwnd, const RECT* rect, bool /*erase*/) {
    if (!IsLiveWindow(hwnd)) return false;
    const RECT added = rect != nullptr ? IntersectRects(*rect, ClientRectOf()) : ClientRectOf();
    // A rectangle wholly outside the client adds nothing, yet the call still counts as a success.
    if (RectIsEmpty(added)) return true;
    hwnd->update = UnionRects(hwnd->update, added);
    return true;
}

bool ValidateRect(HWND hwnd, const RECT* rect) {
    if (!IsLiveWindow(hwnd)) return false;
    // A rectangle update region cannot have holes: validating part of it
    // keeps the whole, validating a covering rectangle clears it.
    if (rect == nullptr) {
        hwnd->update = RECT{};
        return true;
    }
    const RECT& u = hwnd->update;
    // With (10, 10, 50, 50) due, validating (0, 0, 50, 40) leaves all of it due, while (0, 0, 60,
    // 60) clears it.
    if (rect->left <= u.left && rect->top <= u.top && rect->right >= u.right && rect->bottom >= u.bottom) {
        hwnd->update = RECT{};
    }
    return true;
}

bool GetUpdateRect(HWND hwnd, RECT* rect, bool /*erase*/) {
    if (!IsLiveWindow(hwnd)) return false;
    if (rect != nullptr) *rect = hwnd->update;
    return !RectIsEmpty(hwnd->update);
}

// Hands out a context that can draw only inside the rectangle due for repainting. The context
// belongs to the paint and is deleted by EndPaint.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    if (!IsLiveWindow(hwnd) || paint == nullptr) return nullptr;
    auto* dc = new CDeviceContext{};
    dc->kind = CDeviceContext::Kind::Window;
    dc->window = hwnd;
    dc->clip = hwnd->update;
    paint->hdc = dc;
    paint->erase = false;
    paint->rcPaint = hwnd->update;
    // Cleared at the start and not in EndPaint, so an invalidation made during the painting
    // survives and brings another WM_PAINT. The clip and rcPaint have to be copied before this.
    hwnd->update = RECT{};
    return dc;
}

// Only a paint that changed the picture is presented: the game repaints
// after every frame whether or not anything moved.
bool EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (paint == nullptr) return false;
    // Freed before the window is tested, so the context does not leak when the window was
    // destroyed while painting.
    delete paint->hdc;
    if (!IsLiveWindow(hwnd)) return false;
    PresentChanges(hwnd);
    return true;
}

HDC GetDC(HWND hwnd) {
    auto* dc = new CDeviceContext{};
    if (hwnd == nullptr) {
        dc->kind = CDeviceContext::Kind::Screen;
        return dc;
    }
    if (!IsLiveWindow(hwnd)) {
        delete dc;
        return nullptr;
    }
    dc->kind = CDeviceContext::Kind::Window;
    dc->window = hwnd;
    // The clip is the whole client, not just the part due for repainting. What is drawn is noted
    // as unpresented, but ReleaseDC does not present it; that happens at the next PresentChanges,
    // for example in EndPaint.
    dc->clip = ClientRectOf();
    return dc;
}

int ReleaseDC(HWND /*hwnd*/, HDC dc) {
    // Memory contexts are refused because DeleteDC must also let go of their bitmap.
    if (dc == nullptr || dc->kind == CDeviceContext::Kind::Memory) return 0;
    delete dc;
    return 1;
}

HBITMAP CreateDibSection(int width, int height, uint32_t** bits) {
    // Cleared first, so a rejected size leaves the caller with null and not an old pointer.
    if (bits != nullptr) *bits = nullptr;
    if (width <= 0 || height <= 0 || width > MAX_BITMAP_SIDE || height > MAX_BITMAP_SIDE) return nullptr;
    auto* bitmap = new CBitmapImpl{};
    bitmap->width = width;
    bitmap->height = height;
    bitmap->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // Points into the bitmap's own storage, so it is valid only until the bitmap is freed.
    if (bits != nullptr) *bits = bitmap->pixels.data();
    return bitmap;
}

HDC CreateCompatibleDC(HDC /*reference*/) {
    auto* dc = new CDeviceContext{};
    dc->kind = CDeviceContext::Kind::Memory;
    return dc;
}

HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
    if (dc == nullptr || dc->kind != CDeviceContext::Kind::Memory) return nullptr;
    HBITMAP previous = dc->bitmap;
    // Counted up before the previous one is counted down. Selecting the same bitmap again then
    // goes from 1 to 2 and back to 1, and a pending delete does not free it while it is still in
    // use.
    if (bitmap != nullptr) ++bitmap->selectedCount;
    dc->bitmap = bitmap;
    if (previous != nullptr) {
        --previous->selectedCount;
        // Handing the previous bitmap back to the caller: it is theirs now,
        // unless they already asked for it to go.
        if (previous->selectedCount <= 0 && previous->deletePending) {
            FreeBitmap(previous);
            return nullptr;
        }
    }
    return previous;
}

// Wraps pixels that the caller owns; they are not copied or freed here, so they must outlive the
// context. The pitch must be whole 32-bit pixels and at least one row: a width of 640 needs 2560
// bytes or more.
HDC CreatePixelDC(void* bits, int width, int height, int pitchBytes) {
    if (bits == nullptr || width <= 0 || height <= 0 || pitchBytes < width * 4 || pitchBytes % 4 != 0) {
        return nullptr;
    }
    auto* dc = new CDeviceContext{};
    dc->kind = CDeviceContext::Kind::Memory;
    dc->pixels = static_cast<uint32_t*>(bits);
    dc->width = width;
    dc->height = height;
    dc->pitch = pitchBytes / 4;
    return dc;
}

bool DeleteDC(HDC dc) {
    if (dc == nullptr) return false;
    // Must come before the delete, as the bitmap pointer is read from the context.
    if (dc->kind == CDeviceContext::Kind::Memory) ReleaseSelection(dc->bitmap);
    delete dc;
    return true;
}

// A bitmap still selected into a memory context goes when that context
// lets it go, so the two may be deleted in either order.
bool DeleteObject(HBITMAP bitmap) {
    if (bitmap == nullptr) return false;
    if (bitmap->selectedCount > 0) {
        bitmap->deletePending = true;
        return true;
    }
    FreeBitmap(bitmap);
    return true;
}

int GetDeviceCaps(HDC /*dc*/, int index) {
    int width = 0;
    int height = 0;
    switch (index) {
    case BITSPIXEL:
        return 32;
    case HORZRES:
        Ops().screenSize(&width, &height);
        return width;
    case VERTRES:
        Ops().screenSize(&width, &height);
        return height;
    default:
        return 0;
    }
}

// Copies a block of pixels without scaling. The block is cut to what both sides can hold, then
// copied row by row, through WriteBackingRow when the target is a window. Only SRCCOPY is
// supported.
bool BitBlt(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, uint32_t rop) {
    if (rop != SRCCOPY || w <= 0 || h <= 0) return false;
    Surface d;
    Surface s;
    if (!SurfaceOf(dest, &d) || !SurfaceOf(source, &s)) return false;
    // Clip the destination block to the destination's clip and to where the
    // source has pixels; what falls outside the source stays as it was.
    RECT block{x, y, x + w, y + h};
    block = IntersectRects(block, d.clip);
    const int dx = sx - x;
    const int dy = sy - y;
    // The source's bounds expressed in destination coordinates. With x = 10, sx = 0 and a source 8
    // wide, dx is -10 and the source covers columns 10 to 18, so a block 20 wide is cut to 8.
    block = IntersectRects(block, RECT{-dx, -dy, s.width - dx, s.height - dy});
    if (RectIsEmpty(block)) return true;
    const int width = block.right - block.left;
    const size_t rowBytes = static_cast<size_t>(width) * sizeof(uint32_t);
    const bool sameBuffer = d.pixels == s.pixels;
    // When the source rows lie above their targets in the same buffer, copying from the top would
    // overwrite rows before they are read. Moving a block down by one row would then repeat its
    // first row all the way, so the copy starts at the bottom.
    const bool downward = sameBuffer && dy < 0;  // source above destination
    CWindowImpl* window = WindowOf(dest);
    for (int i = 0; i < block.bottom - block.top; ++i) {
        const int row = downward ? block.bottom - 1 - i : block.top + i;
        const uint32_t* from = s.pixels + static_cast<size_t>(row + dy) * s.pitch + (block.left + dx);
        if (window != nullptr) {
            WriteBackingRow(window, block.left, row, from, width);
        } else {
            // Within one row the two ranges may overlap when a block moves sideways, which memmove
            // handles.
            std::memmove(d.pixels + static_cast<size_t>(row) * d.pitch + block.left, from, rowBytes);
        }
    }
    return true;
}

// ---- Keys and cursor --------------------------------------------------------

int16_t GetKeyState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey >= VK_KEY_COUNT) return 0;
    const uint8_t v = System().keyState[virtualKey];
    // Bit 15 makes the 16-bit result negative while the key is down, so callers may test the sign;
    // bit 0 carries the toggle.
    return static_cast<int16_t>(((v & KEY_DOWN_BIT) ? 0x8000 : 0) | (v & KEY_TOGGLE_BIT));
}

int16_t GetAsyncKeyState(int virtualKey) {
    if (virtualKey <= 0 || virtualKey >= VK_KEY_COUNT) return 0;
    const uint8_t v = System().asyncState[virtualKey];
    // Unlike GetKeyState this leaves out the toggle bit, and it follows the input as it arrives,
    // ahead of the messages still queued.
    return static_cast<int16_t>((v & KEY_DOWN_BIT) ? 0x8000 : 0);
}

bool SetCursorPos(int x, int y) {
    // The position is stored even when there is no window to warp in, so GetCursorPos returns it
    // in any case.
    System().cursor = POINT{x, y};
    CWindowImpl* w = InputWindow();
    if (w == nullptr) return true;
    const POINT origin = ClientOrigin(*w);
    const int cx = x - origin.x;
    const int cy = y - origin.y;
    Ops().warpCursor(w, cx, cy);
    // A position outside the client makes no move message, and LastCursor then keeps its earlier
    // value.
    if (cx >= 0 && cy >= 0 && cx < CLIENT_WIDTH && cy < CLIENT_HEIGHT) input::MouseMove(w, cx, cy);
    return true;
}

bool GetCursorPos(POINT* point) {
    if (point == nullptr) return false;
    *point = System().cursor;
    return true;
}

uint32_t GetVersion() { return SYSTEM_VERSION; }

// ---- Input from the backends ------------------------------------------------

namespace input {

namespace {

// The generic key also stands for its left or right twin.
int SideKey(int virtualKey, bool extended) {
    switch (virtualKey) {
    case VK_SHIFT:
        return extended ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL:
        return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
        return extended ? VK_RMENU : VK_LMENU;
    default:
        return 0;
    }
}

LPARAM KeyLParam(uint32_t scanCode, bool extended, bool alt, bool wasDown, bool up) {
    // The low word is a repeat count of 1 and the scan code sits in bits 16 to 23. Scan code 0x1E
    // gives 0x001E0001 for a first press and 0xC01E0001 for its release, where bits 30 and 31 are
    // set.
    uint32_t v = 1u | ((scanCode & 0xFFu) << 16);
    if (extended) v |= 1u << 24;
    if (alt) v |= 1u << 29;
    if (wasDown) v |= 1u << 30;
    if (up) v |= 1u << 31;
    return static_cast<LPARAM>(v);
}

}  // namespace

void Key(HWND hwnd, int virtualKey, bool down, uint32_t scanCode, bool extended) {
    if (!IsLiveWindow(hwnd) || virtualKey <= 0 || virtualKey >= VK_KEY_COUNT) return;
    WindowSystem& s = System();
    // Has to be read before the bit is changed below, or it would only repeat the value of down.
    const bool wasDown = (s.asyncState[virtualKey] & KEY_DOWN_BIT) != 0;
    SetKeyBit(s.asyncState, virtualKey, down);
    const int side = SideKey(virtualKey, extended);
    SetKeyBit(s.asyncState, side, down);
    // Read after the update, so pressing Alt already counts as a system key. Releasing it has just
    // cleared the bit, which is why the release is named separately below.
    const bool alt = (s.asyncState[VK_MENU] & KEY_DOWN_BIT) != 0;
    // Keys pressed while Alt is held (and F10) are system keys; so is the
    // release of Alt itself.
    const bool system = alt || virtualKey == VK_F10 || (virtualKey == VK_MENU && !down);
    const uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    const LPARAM lParam = KeyLParam(scanCode, extended, alt, wasDown, !down);
    // The press or release travels with the message and reaches keyState when the message is
    // taken; asyncState has changed already.
    Enqueue(hwnd, message, static_cast<WPARAM>(virtualKey), lParam, virtualKey,
            down ? KeyChange::Down : KeyChange::Up, side);
}

void MouseMove(HWND hwnd, int clientX, int clientY) {
    if (!IsLiveWindow(hwnd)) return;
    NoteCursor(hwnd, clientX, clientY);
    auto& queue = System().queue;
    const LPARAM lParam = MakeLParam(clientX, clientY);
    // Moves coalesce, as the window system's do: only the latest position
    // of a run of moves is delivered.
    if (!queue.empty() && queue.back().msg.message == WM_MOUSEMOVE && queue.back().msg.hwnd == hwnd) {
        // Only the last entry is ever rewritten, so a move never jumps over a click or key queued
        // after an earlier move.
        queue.back().msg.lParam = lParam;
        queue.back().msg.wParam = MouseKeyFlags();
        return;
    }
    Enqueue(hwnd, WM_MOUSEMOVE, MouseKeyFlags(), lParam);
}

void MouseButton(HWND hwnd, Button button, bool down, int clientX, int clientY, bool doubleClick) {
    if (!IsLiveWindow(hwnd)) return;
    static constexpr int KEYS[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    static constexpr uint32_t DOWNS[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    // The button's value indexes both tables, so their order has to follow that of the Button
    // enumeration.
    const int index = static_cast<int>(button);
    NoteCursor(hwnd, clientX, clientY);
    // Comes before MouseKeyFlags is read, so a press includes its own button in the flags and a
    // release does not.
    SetKeyBit(System().asyncState, KEYS[index], down);
    // Relies on the numbering of the button messages: up is down plus 1 and double-click is down
    // plus 2, as with 0x0201, 0x0202 and 0x0203 for the left button.
    uint32_t message = DOWNS[index] + (down ? 0 : 1);
    // The double-click message takes the place of the second press, and only for classes that
    // asked for it. It is still queued as a key press, so the button state stays right.
    if (down && doubleClick && (hwnd->classStyle & CS_DBLCLKS)) message = DOWNS[index] + 2;
    Enqueue(hwnd, message, MouseKeyFlags(), MakeLParam(clientX, clientY), KEYS[index],
            down ? KeyChange::Down : KeyChange::Up);
}

void Wheel(HWND hwnd, int delta, bool horizontal) {
    if (!IsLiveWindow(hwnd) || delta == 0) return;
    // The delta has to fit a signed 16-bit word; 40000 would otherwise wrap to a negative number
    // and reverse the direction.
    const int clamped = std::clamp(delta, -32768, 32767);
    // Wheel messages carry screen coordinates, while moves and buttons carry client ones.
    const POINT at = System().cursor;
    Enqueue(hwnd, horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL,
            MakeWParam(static_cast<int>(MouseKeyFlags()), clamped), MakeLParam(at.x, at.y));
}

void Close(HWND hwnd) {
    if (!IsLiveWindow(hwnd)) return;
    // Only asks: the window's procedure decides what to do when the message reaches it.
    Enqueue(hwnd, WM_CLOSE, 0, 0);
}

void Focus(HWND hwnd, bool gained) {
    if (!IsLiveWindow(hwnd)) return;
    if (gained) {
        Enqueue(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
        Enqueue(hwnd, WM_SETFOCUS, 0, 0);
        return;
    }
    // Keys and buttons released while another window has the focus never
    // reach us: count them all as up from here on.
    ReleaseAllKeys(System().asyncState);
    Enqueue(hwnd, WM_ACTIVATE, WA_INACTIVE, 0, 0, KeyChange::ReleaseAll);
    Enqueue(hwnd, WM_KILLFOCUS, 0, 0);
}

void SetToggled(int virtualKey, bool on) {
    if (virtualKey <= 0 || virtualKey >= VK_KEY_COUNT) return;
    WindowSystem& s = System();
    // Sets both states at once without a message, so the toggle takes effect even for messages
    // already queued. The down bits are not touched.
    for (uint8_t* state : {s.keyState, s.asyncState}) {
        if (on) {
            state[virtualKey] |= KEY_TOGGLE_BIT;
        } else {
            state[virtualKey] &= static_cast<uint8_t>(~KEY_TOGGLE_BIT);
        }
    }
}

POINT LastCursor() { return System().clientCursor; }

}  // namespace input

}  // namespace platform
