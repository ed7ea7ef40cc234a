// The window layer's rules on the headless backend: creation, the order of
// messages, painting into the backing store, key state, focus, cursor
// warps, wheel messages, blits and the display mode.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Display.h"
#include "platform/InputQueue.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "platform/headless/Clock.h"
#include "platform/headless/FrameCapture.h"
#include "platform/headless/Input.h"

using namespace platform;
using namespace platform::headless;

namespace {

// One row of the log that RecordingProc writes and the tests read back. The key state is sampled
// on the spot because later messages change it.
struct Seen {
    uint32_t message;
    WPARAM wParam;
    LPARAM lParam;
    int16_t ctrlState;  // GetKeyState(VK_CONTROL) while handling it
};

// Global because the window procedure is a plain function and cannot reach the fixture. SetUp
// empties it before the window is made and again after its first paint, so a test sees only what
// it caused itself.
std::vector<Seen> g_seen;
// When false, RecordingProc returns from WM_PAINT without validating, and the paint stays due.
// SetUp puts it back to true.
bool g_validatePaint = true;

// Logs first and handles afterwards. The BeginPaint and EndPaint pair draws nothing but clears the
// update region; without it WM_PAINT would come back on each turn. What is not a paint goes to
// DefWindowProc, which also turns WM_CLOSE into the end of the window.
LRESULT RecordingProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
    g_seen.push_back(Seen{message, wParam, lParam, GetKeyState(VK_CONTROL)});
    if (message == WM_PAINT && !g_validatePaint) return 0;
    if (message == WM_PAINT) {
        PAINTSTRUCT ps{};
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
protected:
    // The order matters: the backend is chosen before its clock and windows are reset, and the
    // class is registered before a window of it is made. Each test then starts with a shown and
    // painted window, an empty queue and an empty log.
    void SetUp() override {
        SelectBackend(Backend::Headless);
        ResetClock(0);
        ResetWindowing();
        g_seen.clear();
        g_validatePaint = true;
        WNDCLASS wc{};
        wc.proc = RecordingProc;
        wc.className = "TestClass";
        ASSERT_TRUE(RegisterClass(wc));
        hwnd = CreateWindow("TestClass", "Caption", WS_CAPTION | WS_SYSMENU, 10, 20, 800, 623, nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
        ShowWindow(hwnd, SW_SHOW);
        // Takes the paint that showing the window made due.
        // OnlyAPaintThatChangesThePicturePresents relies on exactly this one present having
        // happened.
        DrainPaint();
        g_seen.clear();
    }
    void TearDown() override { ResetWindowing(); }

    // Takes and dispatches every queued message, the paint included, as
    // the message loop does: a turn that finds nothing stands for a frame,
    // and two such turns in a row mean the queue is empty.
    int Drain() {
        MSG msg{};
        int n = 0;
        // One empty turn is not enough, because a release can be held back for a frame. A tap of
        // Ctrl runs as down, empty, up, empty, empty and returns 2.
        int emptyTurns = 0;
        // The cap of 1000 ends the loop when a paint is never validated and so never stops coming.
        while (n < 1000 && emptyTurns < 2) {
            if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ++emptyTurns;
                continue;
            }
            emptyTurns = 0;
            // Stops without dispatching or counting the quit; what is still due behind it stays
            // for a later call.
            if (msg.message == WM_QUIT) break;
            DispatchMessage(&msg);
            ++n;
        }
        return n;
    }
    void DrainPaint() { Drain(); }

    std::vector<uint32_t> Messages() const {
        std::vector<uint32_t> out;
        for (const Seen& s : g_seen) out.push_back(s.message);
        return out;
    }

    HWND hwnd = nullptr;
};

TEST_F(WindowTest, CreationDispatchesCreateBeforeReturning) {
    g_seen.clear();
    HWND second = CreateWindow("TestClass", "Other", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr);
    ASSERT_NE(second, nullptr);
    // Nothing has been drained since the creation, so an entry here means that WM_CREATE went
    // straight to the procedure and not through the queue.
    ASSERT_FALSE(g_seen.empty());
    EXPECT_EQ(g_seen.front().message, WM_CREATE);
    EXPECT_TRUE(IsWindow(second));
}

// Answers WM_CREATE with -1, on which CreateWindow must return null. It needs a class of its own,
// as the procedure is set per class.
LRESULT RefusingProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) return -1;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(WindowTest, CaptionIsSetAndReadBack) {
    EXPECT_EQ(GetWindowText(hwnd), "Caption");
    EXPECT_TRUE(SetWindowText(hwnd, "12:34"));
    EXPECT_EQ(GetWindowText(hwnd), "12:34");
    // A null caption counts as an empty one and still succeeds.
    EXPECT_TRUE(SetWindowText(hwnd, nullptr));
    EXPECT_EQ(GetWindowText(hwnd), "");
    DestroyWindow(hwnd);
    EXPECT_FALSE(SetWindowText(hwnd, "gone"));
    // The same answer as for a live window with an empty caption, so the text alone does not tell
    // whether the window exists.
    EXPECT_EQ(GetWindowText(hwnd), "");
    hwnd = nullptr;
}

TEST_F(WindowTest, CreateAnsweringMinusOneFailsTheCreation) {
    WNDCLASS wc{};
    wc.proc = RefusingProc;
    wc.className = "Refusing";
    ASSERT_TRUE(RegisterClass(wc));
    EXPECT_EQ(CreateWindow("Refusing", "x", 0, 0, 0, 800, 600, nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateWindow("NoSuchClass", "x", 0, 0, 0, 800, 600, nullptr, nullptr), nullptr);
}

TEST_F(WindowTest, PeekNeverWaitsAndPaintComesLast) {
    MSG msg{};
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));  // empty: returns at once
    // Invalidated before either post, yet painted last: WM_PAINT is given out only when no posted
    // message is left, while posted ones keep their order.
    InvalidateRect(hwnd, nullptr, false);
    PostMessage(hwnd, WM_USER, 1, 0);
    PostMessage(hwnd, WM_USER, 2, 0);
    Drain();
    ASSERT_EQ(Messages(), (std::vector<uint32_t>{WM_USER, WM_USER, WM_PAINT}));
    EXPECT_EQ(g_seen[0].wParam, 1u);
    EXPECT_EQ(g_seen[1].wParam, 2u);
}

TEST_F(WindowTest, QuitComesAfterPostedMessagesAndBeforePaint) {
    InvalidateRect(hwnd, nullptr, false);
    PostMessage(hwnd, WM_USER, 0, 0);
    PostQuitMessage(7);
    // Peeks by hand because Drain stops at WM_QUIT and would not reach the paint behind it.
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
}

TEST_F(WindowTest, UnvalidatedPaintStaysDue) {
    g_validatePaint = false;
    InvalidateRect(hwnd, nullptr, false);
    MSG msg{};
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    DispatchMessage(&msg);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    // Clears the update region without painting, which is the other way to end the repeated
    // WM_PAINT.
    ValidateRect(hwnd, nullptr);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, InvalidatingAnEmptyRectangleAddsNothing) {
    // In turn: no size at all, zero width, left beyond right, and a proper rectangle that lies
    // wholly outside the client area.
    const RECT cases[] = {{0, 0, 0, 0}, {10, 10, 10, 50}, {30, 30, 20, 40}, {900, 700, 1000, 800}};
    for (const RECT& r : cases) {
        InvalidateRect(hwnd, &r, false);
        RECT update{};
        EXPECT_FALSE(GetUpdateRect(hwnd, &update, false)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
    const RECT a{10, 10, 20, 20};
    const RECT b{100, 50, 110, 60};
    // Two separate rectangles are reported as the one box around both: (10, 10) to (20, 20) and
    // (100, 50) to (110, 60) give (10, 10) to (110, 60), which covers pixels that neither asked
    // for.
    InvalidateRect(hwnd, &a, false);
    InvalidateRect(hwnd, &b, false);
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(hwnd, &update, false));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.top, 10);
    EXPECT_EQ(update.right, 110);
    EXPECT_EQ(update.bottom, 60);
}

// A picture whose every pixel tells its position.
std::vector<uint32_t> Pattern(int w, int h, uint32_t tag) {
    std::vector<uint32_t> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // x fills the low 12 bits and y the next 12, so positions stay distinct for sides up to
        // 4096. With the tag 0x01000000, x = 150 and y = 200 give 0x010C8096.
        for (int x = 0; x < w; ++x) p[static_cast<size_t>(y) * w + x] = tag | (static_cast<uint32_t>(y) << 12) | x;
    }
    return p;
}

TEST_F(WindowTest, PaintIsClippedToTheUpdateRectangleAndPresentedAtTheEnd) {
    // The tag keeps even pixel (0, 0) different from the 0 of a pixel that was never painted.
    std::vector<uint32_t> pixels = Pattern(CLIENT_WIDTH, CLIENT_HEIGHT, 0x01000000u);
    HDC source = CreatePixelDC(pixels.data(), CLIENT_WIDTH, CLIENT_HEIGHT, CLIENT_WIDTH * 4);
    ASSERT_NE(source, nullptr);
    // Counted from here, since the paint in SetUp has already been presented.
    const uint64_t presents = PresentCount();
    const RECT part{100, 200, 300, 250};
    InvalidateRect(hwnd, &part, false);
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    EXPECT_EQ(ps.rcPaint.left, 100);
    EXPECT_EQ(ps.rcPaint.bottom, 250);
    // Offers the whole picture on purpose: the clip that BeginPaint set must cut it down to the
    // update rectangle. The drawing goes to the backing store, and the present waits for EndPaint.
    BitBlt(dc, 0, 0, CLIENT_WIDTH, CLIENT_HEIGHT, source, 0, 0, SRCCOPY);
    EXPECT_EQ(PresentCount(), presents);
    EndPaint(hwnd, &ps);
    EXPECT_EQ(PresentCount(), presents + 1);
    const std::vector<uint32_t>& frame = PresentedFrame();
    ASSERT_EQ(frame.size(), pixels.size());
    // A step of five still lands on the edges: x = 100 is the first column inside and x = 300 the
    // first one outside, and likewise y = 200 and y = 250.
    for (int y = 0; y < CLIENT_HEIGHT; y += 5) {
        for (int x = 0; x < CLIENT_WIDTH; x += 5) {
            const bool inside = x >= 100 && x < 300 && y >= 200 && y < 250;
            const size_t i = static_cast<size_t>(y) * CLIENT_WIDTH + x;
            ASSERT_EQ(frame[i], inside ? pixels[i] : 0u) << x << "," << y;
        }
    }
    // The backing store keeps what was painted: a later paint of another
    // part leaves the first part in place.
    const RECT other{0, 0, 10, 10};
    InvalidateRect(hwnd, &other, false);
    dc = BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    EXPECT_EQ(PresentedFrame()[200 * CLIENT_WIDTH + 150], pixels[200 * CLIENT_WIDTH + 150]);
    DeleteDC(source);
}

// The game repaints after every frame whether or not anything moved: only
// a paint that changed the picture is presented (the first one always is,
// as the new window shows nothing yet).
TEST_F(WindowTest, OnlyAPaintThatChangesThePicturePresents) {
    EXPECT_EQ(PresentCount(), 1u);  // the first paint, of the black picture
    std::vector<uint32_t> pixels = Pattern(CLIENT_WIDTH, CLIENT_HEIGHT, 0x01000000u);
    HDC source = CreatePixelDC(pixels.data(), CLIENT_WIDTH, CLIENT_HEIGHT, CLIENT_WIDTH * 4);
    // Repaints the whole client area from pixels. The source context refers to that buffer and
    // does not copy it, so a change made in the vector shows in the next paint.
    auto paint = [&] {
        InvalidateRect(hwnd, nullptr, false);
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        BitBlt(dc, 0, 0, CLIENT_WIDTH, CLIENT_HEIGHT, source, 0, 0, SRCCOPY);
        EndPaint(hwnd, &ps);
        return PresentCount();
    };
    EXPECT_EQ(paint(), 2u);
    EXPECT_EQ(paint(), 2u);  // the same picture again
    EXPECT_EQ(paint(), 2u);
    // A comparison that ended early would miss this one: in an 800 by 600 picture it has index 599
    // * 800 + 799 = 479999.
    pixels[599 * CLIENT_WIDTH + 799] = 0x00FFFFFFu;  // one pixel, the last
    EXPECT_EQ(paint(), 3u);
    EXPECT_EQ(PresentedFrame()[599 * CLIENT_WIDTH + 799], 0x00FFFFFFu);
    EXPECT_EQ(paint(), 3u);
    DeleteDC(source);
}

struct BlitCase {
    const char* name;
    int x, y, w, h, sx, sy;
    RECT expect;  // destination pixels written
};

TEST_F(WindowTest, BlitsClipToDestinationAndSource) {
    // The source is 64 by 64 and the destination 100 by 100. At x = -5 a width of 20 leaves
    // columns 0 to 14; from source column 40 only 24 remain; a source start of -5 has nothing for
    // the first five columns, so writing begins at 10 + 5 = 15. The right and bottom of expect are
    // exclusive.
    const BlitCase cases[] = {
        {"inside", 10, 10, 20, 20, 0, 0, {10, 10, 30, 30}},
        {"off the left", -5, 0, 20, 10, 0, 0, {0, 0, 15, 10}},
        {"past the source", 0, 0, 64, 64, 40, 40, {0, 0, 24, 24}},
        {"negative source", 10, 10, 20, 20, -5, -5, {15, 15, 30, 30}},
        {"empty", 10, 10, 0, 20, 0, 0, {0, 0, 0, 0}},
    };
    std::vector<uint32_t> src = Pattern(64, 64, 0x02000000u);
    HDC source = CreatePixelDC(src.data(), 64, 64, 64 * 4);
    for (const BlitCase& c : cases) {
        // A new bitmap for each case, as the check takes 0 to mean a pixel that was not written.
        uint32_t* bits = nullptr;
        HBITMAP bitmap = CreateDibSection(100, 100, &bits);
        ASSERT_NE(bitmap, nullptr);
        HDC dest = CreateCompatibleDC(nullptr);
        SelectObject(dest, bitmap);
        BitBlt(dest, c.x, c.y, c.w, c.h, source, c.sx, c.sy, SRCCOPY);
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                const bool written = x >= c.expect.left && x < c.expect.right && y >= c.expect.top && y < c.expect.bottom;
                // Maps a destination pixel back to its source. Clipping must not shift the
                // picture: in "off the left", x = 0 reads source column 0 + 5 + 0 = 5, not column
                // 0.
                const uint32_t want = written ? src[static_cast<size_t>(y - c.y + c.sy) * 64 + (x - c.x + c.sx)] : 0u;
                ASSERT_EQ(bits[y * 100 + x], want) << c.name << " at " << x << "," << y;
            }
        }
        // The context goes first because the bitmap is still selected into it.
        DeleteDC(dest);
        DeleteObject(bitmap);
    }
    DeleteDC(source);
}

TEST_F(WindowTest, OverlappingBlitWithinOnePictureCopiesTheOriginal) {
    std::vector<uint32_t> pixels = Pattern(50, 50, 0);
    const std::vector<uint32_t> original = pixels;
    HDC dc = CreatePixelDC(pixels.data(), 50, 50, 200);
    // Source and destination are the same memory. A plain copy from the top would overwrite row 3
    // before it is read for row 6 and repeat rows 0 to 2 down the picture, hence the comparison
    // with an untouched copy.
    BitBlt(dc, 0, 3, 50, 47, dc, 0, 0, SRCCOPY);  // down by three rows
    for (int y = 3; y < 50; ++y) ASSERT_EQ(pixels[y * 50 + 7], original[(y - 3) * 50 + 7]) << y;
    DeleteDC(dc);
}

TEST_F(WindowTest, KeyStateIsThatOfTheMessageBeingHandled) {
    // Both events are queued before either is taken. GetKeyState must follow the messages as they
    // are taken, not the input as it arrives; 0x8000 is the bit for a key that is down.
    input::Key(hwnd, VK_CONTROL, true, 0, false);
    input::Key(hwnd, VK_CONTROL, false, 0, false);
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);  // nothing taken yet
    Drain();
    ASSERT_EQ(Messages(), (std::vector<uint32_t>{WM_KEYDOWN, WM_KEYUP}));
    EXPECT_NE(g_seen[0].ctrlState & 0x8000, 0);
    EXPECT_EQ(g_seen[1].ctrlState & 0x8000, 0);
}

// Takes one message and dispatches it; false when the turn found nothing
// (the message loop would run a frame now).
bool TakeOne(uint32_t* message) {
    MSG msg{};
    // An empty turn has an effect of its own: it counts as a frame and lets a held release
    // through. *message then keeps its old value.
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    DispatchMessage(&msg);
    *message = msg.message;
    return true;
}

// A press and its release that arrive between two frames: the press reads
// as down for the frame that follows, and the release and what came after
// it wait for that frame.
TEST_F(WindowTest, ATapBetweenTwoFramesIsDownForOneFrame) {
    // Buttons and keys share one test: press feeds the input, key is what GetKeyState is asked
    // for, and down and up are the messages expected. The lambdas capture nothing, so they convert
    // to a plain function pointer.
    struct Case {
        const char* name;
        int key;
        void (*press)(HWND, bool);
        uint32_t down, up;
    };
    const Case cases[] = {
        {"left button", VK_LBUTTON,
         [](HWND w, bool d) { input::MouseButton(w, input::Button::Left, d, 5, 5, false); }, WM_LBUTTONDOWN,
         WM_LBUTTONUP},
        {"right button", VK_RBUTTON,
         [](HWND w, bool d) { input::MouseButton(w, input::Button::Right, d, 5, 5, false); }, WM_RBUTTONDOWN,
         WM_RBUTTONUP},
        {"enter", VK_RETURN, [](HWND w, bool d) { input::Key(w, VK_RETURN, d, 0, false); }, WM_KEYDOWN, WM_KEYUP},
        {"ctrl", VK_CONTROL, [](HWND w, bool d) { input::Key(w, VK_CONTROL, d, 0, false); }, WM_KEYDOWN, WM_KEYUP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.press(hwnd, true);
        c.press(hwnd, false);
        // Queued behind the release, it must not overtake it while the release is held back.
        PostMessage(hwnd, WM_USER, 0, 0);
        uint32_t message = 0;
        ASSERT_TRUE(TakeOne(&message));
        EXPECT_EQ(message, c.down);
        MSG peeked{};
        EXPECT_FALSE(PeekMessage(&peeked, nullptr, 0, 0, PM_NOREMOVE));  // a look is no frame
        EXPECT_FALSE(TakeOne(&message));                                // the frame
        EXPECT_NE(GetKeyState(c.key) & 0x8000, 0);                       // ... sees the key down
        ASSERT_TRUE(TakeOne(&message));
        EXPECT_EQ(message, c.up);
        EXPECT_EQ(GetKeyState(c.key) & 0x8000, 0);
        ASSERT_TRUE(TakeOne(&message));
        EXPECT_EQ(message, WM_USER);
        EXPECT_FALSE(TakeOne(&message));
    }
}

// A key held over a frame is let go at once, and so is a release whose
// press a frame has seen.
TEST_F(WindowTest, AReleaseAfterAFrameIsNotHeldBack) {
    input::Key(hwnd, VK_SPACE, true, 0, false);
    uint32_t message = 0;
    ASSERT_TRUE(TakeOne(&message));
    EXPECT_FALSE(TakeOne(&message));  // the frame
    input::Key(hwnd, VK_SPACE, false, 0, false);
    input::Key(hwnd, VK_RETURN, false, 0, false);  // a release never pressed here
    // Both releases come in consecutive turns. Were either held back, one of these calls would
    // find nothing and return false.
    ASSERT_TRUE(TakeOne(&message));
    EXPECT_EQ(message, WM_KEYUP);
    ASSERT_TRUE(TakeOne(&message));
    EXPECT_EQ(message, WM_KEYUP);
    EXPECT_EQ(GetKeyState(VK_SPACE) & 0x8000, 0);
}

TEST_F(WindowTest, KeysWithAltAreSystemKeys) {
    // The first four events come as system keys, the press and release of Alt itself included. The
    // last Return comes after Alt is up and is a plain WM_KEYDOWN again.
    input::Key(hwnd, VK_MENU, true, 0, false);
    input::Key(hwnd, VK_RETURN, true, 0, false);
    input::Key(hwnd, VK_RETURN, false, 0, false);
    input::Key(hwnd, VK_MENU, false, 0, false);
    input::Key(hwnd, VK_RETURN, true, 0, false);
    Drain();
    EXPECT_EQ(Messages(),
              (std::vector<uint32_t>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSKEYUP, WM_KEYDOWN}));
    EXPECT_EQ(g_seen[1].wParam, static_cast<WPARAM>(VK_RETURN));
    EXPECT_NE(static_cast<uint32_t>(g_seen[1].lParam) & (1u << 29), 0u);  // Alt held
}

TEST_F(WindowTest, LosingTheFocusReleasesEveryKeyAndButton) {
    input::Key(hwnd, VK_CONTROL, true, 0, false);
    input::MouseButton(hwnd, input::Button::Left, true, 5, 5, false);
    // Takes both presses first, as the key state changes only when a message is taken; otherwise
    // there would be nothing to release.
    Drain();
    ASSERT_NE(GetKeyState(VK_CONTROL) & 0x8000, 0);
    ASSERT_NE(GetKeyState(VK_LBUTTON) & 0x8000, 0);
    input::Focus(hwnd, false);
    Drain();
    // No release message follows WM_KILLFOCUS, and the state recorded with it already reads as up,
    // so a handler of this message sees the keys released.
    EXPECT_EQ(Messages().back(), WM_KILLFOCUS);
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
    EXPECT_EQ(GetKeyState(VK_LBUTTON) & 0x8000, 0);
    // Compares the whole value and not just 0x8000, so no other bit may be left set either.
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
    EXPECT_EQ(g_seen.back().ctrlState & 0x8000, 0);
}

TEST_F(WindowTest, ButtonMessagesCarryPositionAndFlags) {
    input::MouseButton(hwnd, input::Button::Right, true, -4, 700, false);
    input::MouseButton(hwnd, input::Button::Right, true, 1, 1, true);  // class has no double clicks
    Drain();
    ASSERT_EQ(Messages(), (std::vector<uint32_t>{WM_RBUTTONDOWN, WM_RBUTTONDOWN}));
    // A point left of the client area has a negative x, packed into 16 bits: -4 becomes 0xFFFC and
    // would read as 65532 without the signed cast.
    EXPECT_EQ(static_cast<int16_t>(LoWord(static_cast<uintptr_t>(g_seen[0].lParam))), -4);
    EXPECT_EQ(static_cast<int16_t>(HiWord(static_cast<uintptr_t>(g_seen[0].lParam))), 700);
    EXPECT_NE(g_seen[0].wParam & MK_RBUTTON, 0u);
}

TEST_F(WindowTest, CursorWarpMovesTheMouseInClientCoordinates) {
    RECT r{};
    ASSERT_TRUE(GetWindowRect(hwnd, &r));
    // SetCursorPos takes screen coordinates, and the window rectangle includes the caption. Adding
    // the caption height to y reaches the client area; x needs nothing, as the client starts at
    // the window's left edge.
    SetCursorPos(r.left + 120, r.top + GetSystemMetrics(SM_CYCAPTION) + 80);
    Drain();
    ASSERT_EQ(Messages(), (std::vector<uint32_t>{WM_MOUSEMOVE}));
    EXPECT_EQ(g_seen[0].lParam, MakeLParam(120, 80));
    // The record of warps is in client coordinates too, and one call leaves one entry.
    ASSERT_EQ(CursorWarps().size(), 1u);
    EXPECT_EQ(CursorWarps()[0].x, 120);
    EXPECT_EQ(CursorWarps()[0].y, 80);
}

TEST_F(WindowTest, HorizontalScrollIsNotAWheelTurn) {
    input::Wheel(hwnd, WHEEL_DELTA, true);
    // A turn of 0 makes no message, so three calls give two entries and g_seen[1] belongs to the
    // third. The sideways turn has a message of its own and cannot be taken for a wheel turn.
    input::Wheel(hwnd, 0, false);
    input::Wheel(hwnd, -WHEEL_DELTA, false);
    Drain();
    ASSERT_EQ(Messages(), (std::vector<uint32_t>{WM_MOUSEHWHEEL, WM_MOUSEWHEEL}));
    EXPECT_EQ(GetWheelDelta(g_seen[1].wParam), -WHEEL_DELTA);
}

TEST_F(WindowTest, ScheduledInputArrivesWhenTheClockReachesIt) {
    // Scheduled out of time order. At 0 neither is due; at 20 the close arrives and the key set
    // for 50 does not.
    ScheduleKey(50, VK_SPACE, true);
    ScheduleClose(20);
    Drain();
    EXPECT_TRUE(g_seen.empty());
    AdvanceClock(20);
    Drain();
    ASSERT_EQ(Messages(), (std::vector<uint32_t>{WM_CLOSE, WM_DESTROY}));  // DefWindowProc destroys
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowTest, DestroyedHandlesStaySafe) {
    g_seen.clear();
    ASSERT_TRUE(DestroyWindow(hwnd));
    // Nothing is drained here, so DestroyWindow itself delivers WM_DESTROY before it returns.
    EXPECT_EQ(Messages(), (std::vector<uint32_t>{WM_DESTROY}));
    // From here on the old handle must give each call's failure value, and a search by class and
    // caption must no longer find the window.
    EXPECT_FALSE(DestroyWindow(hwnd));
    EXPECT_FALSE(InvalidateRect(hwnd, nullptr, false));
    EXPECT_EQ(GetDC(hwnd), nullptr);
    EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
    EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 0);
    EXPECT_EQ(FindWindow("TestClass", "Caption"), nullptr);
}

TEST_F(WindowTest, FullScreenIsTheWholePictureAtTheOrigin) {
    DEVMODE mode{};
    bool found = false;
    for (uint32_t i = 0; EnumDisplaySettings(i, &mode); ++i) {
        found = found || (mode.pelsWidth == 800 && mode.pelsHeight == 600);
    }
    ASSERT_TRUE(found);
    // The enumeration has left its own values in mode, so the wanted one is written afresh.
    mode = DEVMODE{32, 800, 600, 60};
    EXPECT_EQ(ChangeDisplaySettings(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    EXPECT_TRUE(IsDisplayFullScreen());
    EXPECT_TRUE(IsWindowFullScreen());
    // A null mode goes back to the desktop. The recorded changes must then be exactly one switch
    // on and one off.
    ChangeDisplaySettings(nullptr, 0);
    EXPECT_FALSE(IsDisplayFullScreen());
    EXPECT_EQ(FullScreenChanges(), (std::vector<bool>{true, false}));
}

TEST_F(WindowTest, StyleChangeKeepsTheClientInPlace) {
    RECT before{};
    GetWindowRect(hwnd, &before);
    SetWindowLong(hwnd, GWL_STYLE, static_cast<intptr_t>(WS_POPUP));
    RECT after{};
    GetWindowRect(hwnd, &after);
    // Without a caption the frame is just the client area. For the picture to stay where it is on
    // the screen, the top edge has to move down by the caption height.
    EXPECT_EQ(after.top, before.top + HEADLESS_CAPTION_HEIGHT);
    RECT client{0, 0, 800, 600};
    AdjustWindowRect(&client, WS_CAPTION, false);
    // AdjustWindowRect goes the other way, from client to frame, so the caption lies above zero as
    // a negative top.
    EXPECT_EQ(client.top, -HEADLESS_CAPTION_HEIGHT);
}

TEST_F(WindowTest, RegisteredMessagesAreStablePerName) {
    const uint32_t a = RegisterWindowMessage("MSWHEEL_ROLLMSG");
    // Registered numbers start at 0xC000, apart from those counted up from WM_USER. Asking again
    // for a name must give the same number, or a procedure that stored it would miss the message.
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage("MSWHEEL_ROLLMSG"), a);
    EXPECT_NE(RegisterWindowMessage("Other"), a);
}

}  // namespace
