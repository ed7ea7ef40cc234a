// The headless backend of the window layer: no native windows; a present
// copies the backing store into the captured frame; input comes from the
// schedule of platform/headless/Input.h as the virtual clock reaches it.
#include <algorithm>
#include <deque>
#include <vector>

#include "platform/InputQueue.h"
#include "platform/WindowCore.h"
#include "platform/headless/Clock.h"
#include "platform/headless/FrameCapture.h"
#include "platform/headless/Input.h"

namespace platform::headless {

namespace {

// All that this backend remembers between calls, kept in one record so that ResetWindowing can
// forget it with a single assignment.
struct Capture {
    std::vector<uint32_t> frame;
    uint64_t presents = 0;
    void (*observer)(const uint32_t*, int, int) = nullptr;
    std::vector<POINT> warps;
    std::vector<bool> fullScreenChanges;
    bool fullScreen = false;
    int raises = 0;
    std::deque<InputEvent> schedule;  // sorted by time, stable
};

Capture& State() {
    static Capture capture;
    return capture;
}

// Picks the first live window without a parent, in AllWindows order, or null when there is none.
HWND TargetWindow() {
    for (CWindowImpl* w : AllWindows()) {
        if (w->alive && w->parent == nullptr) return w;
    }
    return nullptr;
}

void Deliver(const InputEvent& e, HWND hwnd) {
    using input::Button;
    // Any button number other than 1 or 2 counts as the left one.
    const Button button = e.button == 1 ? Button::Right : e.button == 2 ? Button::Middle : Button::Left;
    switch (e.kind) {
    case InputKind::KeyDown:
    case InputKind::KeyUp:
        input::Key(hwnd, e.key, e.kind == InputKind::KeyDown, 0, e.extended);
        break;
    case InputKind::MouseMove:
        input::MouseMove(hwnd, e.x, e.y);
        break;
    case InputKind::ButtonDown:
    case InputKind::ButtonUp:
    case InputKind::DoubleClick:
        // A double click passes both down and the double-click flag as true; only ButtonUp passes
        // down as false.
        input::MouseButton(hwnd, button, e.kind != InputKind::ButtonUp, e.x, e.y, e.kind == InputKind::DoubleClick);
        break;
    case InputKind::Wheel:
    case InputKind::HorizontalWheel:
        input::Wheel(hwnd, e.delta, e.kind == InputKind::HorizontalWheel);
        break;
    case InputKind::Close:
        input::Close(hwnd);
        break;
    case InputKind::FocusLost:
    case InputKind::FocusGained:
        input::Focus(hwnd, e.kind == InputKind::FocusGained);
        break;
    }
}

// With no native window to make, creation always reports success and the next three operations
// have nothing to do.
bool CreateNative(CWindowImpl*) { return true; }
void DestroyNative(CWindowImpl*) {}
void ShowNative(CWindowImpl*, bool) {}
void ApplyStyle(CWindowImpl*) {}

// The rectangle is ignored: the whole backing store is copied each time. Child windows report
// success but are neither captured nor counted.
bool Present(CWindowImpl* window, const RECT&) {
    if (window->parent != nullptr) return true;
    Capture& c = State();
    c.frame = window->backing;
    ++c.presents;
    // The observer gets the captured copy, not the backing store; the next present overwrites it,
    // so an observer that needs the pixels later must copy them.
    if (c.observer != nullptr) c.observer(c.frame.data(), CLIENT_WIDTH, CLIENT_HEIGHT);
    return true;
}

void PumpEvents() {
    Capture& c = State();
    // Read once, so one pump delivers what was due when it began: at 100, events for 90 and 100 go
    // out and one for 110 stays.
    const uint64_t now = VirtualNow();
    while (!c.schedule.empty() && c.schedule.front().atMs <= now) {
        // Copied and removed before delivery, so that whatever the delivery sets off may change
        // the schedule without invalidating this event.
        const InputEvent e = c.schedule.front();
        c.schedule.pop_front();
        // Looked up again for each event, because an earlier one may have ended the window. An
        // event that finds no window is dropped, not kept for later.
        HWND hwnd = TargetWindow();
        if (hwnd != nullptr) Deliver(e, hwnd);
    }
}

void WarpCursor(CWindowImpl*, int x, int y) { State().warps.push_back(POINT{x, y}); }
void Raise(CWindowImpl*) { ++State().raises; }

// Each call is logged, even one that repeats the current state.
void SetFullScreen(CWindowImpl*, bool on) {
    Capture& c = State();
    c.fullScreen = on;
    c.fullScreenChanges.push_back(on);
}

void ScreenSize(int* width, int* height) {
    *width = HEADLESS_SCREEN_WIDTH;
    *height = HEADLESS_SCREEN_HEIGHT;
}

int CaptionHeight() { return HEADLESS_CAPTION_HEIGHT; }

// The caption lives in the window record, where GetWindowText reads it.
void SetCaption(CWindowImpl*) {}

// Filled by position, so the order must match the members of WindowBackendOps. Several functions
// share a signature, such as Raise and SetCaption, and swapping those would still compile.
const WindowBackendOps OPS = {CreateNative, DestroyNative, ShowNative, ApplyStyle, Present, PumpEvents,
                              WarpCursor,   Raise,         SetFullScreen, ScreenSize, CaptionHeight,
                              SetCaption};

}  // namespace

const WindowBackendOps& WindowOps() { return OPS; }

// ---- platform/headless/Input.h ---------------------------------------------

void ScheduleInput(const InputEvent& event) {
    auto& schedule = State().schedule;
    // Finds the first event later than the new one, which therefore lands behind those of the same
    // time: with 10, 20, 20, 30 queued, another 20 goes just before the 30.
    auto at = std::upper_bound(schedule.begin(), schedule.end(), event.atMs,
                               [](uint64_t t, const InputEvent& e) { return t < e.atMs; });
    schedule.insert(at, event);
}

// The extended flag stays false here; a right-hand Ctrl, Alt or Shift has to go through
// ScheduleInput.
void ScheduleKey(uint64_t atMs, int virtualKey, bool down) {
    InputEvent e;
    e.atMs = atMs;
    e.kind = down ? InputKind::KeyDown : InputKind::KeyUp;
    e.key = virtualKey;
    ScheduleInput(e);
}

void ScheduleMove(uint64_t atMs, int x, int y) {
    InputEvent e;
    e.atMs = atMs;
    e.kind = InputKind::MouseMove;
    e.x = x;
    e.y = y;
    ScheduleInput(e);
}

void ScheduleButton(uint64_t atMs, int button, bool down, int x, int y) {
    InputEvent e;
    e.atMs = atMs;
    e.kind = down ? InputKind::ButtonDown : InputKind::ButtonUp;
    e.button = button;
    e.x = x;
    e.y = y;
    ScheduleInput(e);
}

void ScheduleClick(uint64_t atMs, int button, int x, int y, uint32_t holdMs) {
    // The move comes first at the same time as the press and relies on ScheduleInput keeping that
    // order. Even with holdMs 0 the three events run as move, down, up.
    ScheduleMove(atMs, x, y);
    ScheduleButton(atMs, button, true, x, y);
    ScheduleButton(atMs + holdMs, button, false, x, y);
}

// Vertical only; horizontal wheel events and double clicks have no helper and are built for
// ScheduleInput directly.
void ScheduleWheel(uint64_t atMs, int delta) {
    InputEvent e;
    e.atMs = atMs;
    e.kind = InputKind::Wheel;
    e.delta = delta;
    ScheduleInput(e);
}

void ScheduleClose(uint64_t atMs) {
    InputEvent e;
    e.atMs = atMs;
    e.kind = InputKind::Close;
    ScheduleInput(e);
}

void ScheduleFocus(uint64_t atMs, bool gained) {
    InputEvent e;
    e.atMs = atMs;
    e.kind = gained ? InputKind::FocusGained : InputKind::FocusLost;
    ScheduleInput(e);
}

// Includes events whose time has come but which no pump has taken yet.
size_t PendingInputCount() { return State().schedule.size(); }
void ClearScheduledInput() { State().schedule.clear(); }

// ---- platform/headless/FrameCapture.h --------------------------------------

const std::vector<uint32_t>& PresentedFrame() { return State().frame; }
uint64_t PresentCount() { return State().presents; }
void SetPresentObserver(void (*observer)(const uint32_t*, int, int)) { State().observer = observer; }
std::vector<POINT> CursorWarps() { return State().warps; }
std::vector<bool> FullScreenChanges() { return State().fullScreenChanges; }
bool IsWindowFullScreen() { return State().fullScreen; }
int RaiseCount() { return State().raises; }

void ResetWindowing() {
    ResetWindowSystem();
    ResetDisplayMode();
    // Comes last, so anything the two resets above record through the window operations is wiped
    // as well. The present observer goes too and must be set again.
    State() = Capture{};
}

}  // namespace platform::headless
