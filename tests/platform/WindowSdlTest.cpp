// The SDL backend of the window layer on SDL's dummy video driver: a window
// is made, painted, shown in full screen and back, and ended; the rules of
// the shared message queue hold as they do headless.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <vector>

#include "platform/Display.h"
#include "platform/Platform.h"
#include "platform/Window.h"

using namespace platform;

namespace {

int g_creates = 0;
int g_paints = 0;
int g_destroys = 0;

LRESULT Proc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) ++g_creates;
    if (message == WM_DESTROY) ++g_destroys;
    if (message == WM_PAINT) {
        ++g_paints;
        PAINTSTRUCT ps{};
        HDC dc = BeginPaint(hwnd, &ps);
        std::vector<uint32_t> pixels(800 * 600, 0x00FF8000u);
        HDC source = CreatePixelDC(pixels.data(), 800, 600, 800 * 4);
        BitBlt(dc, 0, 0, ps.rcPaint.right, ps.rcPaint.bottom, source, 0, 0, SRCCOPY);
        DeleteDC(source);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class WindowSdlTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SelectBackend(Backend::Sdl);
    }
    void TearDown() override { SelectBackend(Backend::Headless); }
};

TEST_F(WindowSdlTest, AWindowIsMadePaintedToggledAndEnded) {
    WNDCLASS wc{};
    wc.proc = Proc;
    wc.className = "SdlTestClass";
    ASSERT_TRUE(RegisterClass(wc));
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    RECT r{0, 0, 800, 600};
    AdjustWindowRect(&r, WS_CAPTION | WS_SYSMENU, false);
    HWND hwnd = CreateWindow("SdlTestClass", "Tovaline", WS_CAPTION | WS_SYSMENU, 10, 10, r.right - r.left,
                             r.bottom - r.top, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr) << "no SDL window on the dummy driver";
    EXPECT_EQ(g_creates, 1);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    EXPECT_EQ(g_paints, 1);
    MSG msg{};
    for (int i = 0; i < 20; ++i) {
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
    DEVMODE mode{32, 800, 600, 60};
    EXPECT_EQ(ChangeDisplaySettings(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    InvalidateRect(hwnd, nullptr, false);
    UpdateWindow(hwnd);
    EXPECT_EQ(ChangeDisplaySettings(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    SetCursorPos(100, 100);
    EXPECT_TRUE(DestroyWindow(hwnd));
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(UnregisterClass("SdlTestClass"));
}

// SIGTERM (a kill, a desktop session that ends) ends the game through the
// window's own teardown and asks no question: no one may be there to
// answer it, and a question that cannot be shown is answered Cancel.
TEST_F(WindowSdlTest, ATerminateSignalEndsTheWindowWithoutAQuestion) {
    if (std::getenv("SDL_NO_SIGNAL_HANDLERS") != nullptr) GTEST_SKIP() << "SDL's signal handlers are off";
    WNDCLASS wc{};
    wc.proc = Proc;
    wc.className = "SdlSignalClass";
    ASSERT_TRUE(RegisterClass(wc));
    HWND hwnd = CreateWindow("SdlSignalClass", "Tovaline", WS_CAPTION | WS_SYSMENU, 10, 10, 800, 600, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr) << "no SDL window on the dummy driver";
    const int destroys = g_destroys;
    std::raise(SIGTERM);
    MSG msg{};
    bool closeAsked = false;
    for (int i = 0; i < 20 && IsWindow(hwnd); ++i) {
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_CLOSE) closeAsked = true;
            DispatchMessage(&msg);
        }
    }
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(g_destroys, destroys + 1);
    EXPECT_FALSE(closeAsked);
    EXPECT_TRUE(UnregisterClass("SdlSignalClass"));
}

}  // namespace
