// The window paint that follows every frame: the 800x600 screen picture
// copied into the window's backing store, and presented only when it
// changed.  "unchanged" is the cost of an idle frame's paint (the content
// check alone), "changed" that of a paint that copies and presents; both
// against one memcpy of the picture (`vs_memcpy`).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/BenchUtil.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "platform/headless/FrameCapture.h"

using namespace platform;

namespace {

LRESULT Proc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeWindow() {
    SelectBackend(Backend::Headless);
    headless::ResetWindowing();
    WNDCLASS wc{};
    wc.proc = Proc;
    wc.className = "PaintBench";
    RegisterClass(wc);
    HWND hwnd = CreateWindow("PaintBench", "", WS_POPUP, 0, 0, CLIENT_WIDTH, CLIENT_HEIGHT, nullptr, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

void Paint(HWND hwnd, HDC source) {
    InvalidateRect(hwnd, nullptr, false);
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    BitBlt(dc, 0, 0, ps.rcPaint.right, ps.rcPaint.bottom, source, 0, 0, SRCCOPY);
    EndPaint(hwnd, &ps);
}

void BM_PaintScreen(benchmark::State& state) {
    const bool changes = state.range(0) != 0;
    HWND hwnd = MakeWindow();
    std::vector<uint32_t> a(size_t{CLIENT_WIDTH} * CLIENT_HEIGHT, 0x00336699u);
    std::vector<uint32_t> b(a.size(), 0x00996633u);
    HDC first = CreatePixelDC(a.data(), CLIENT_WIDTH, CLIENT_HEIGHT, CLIENT_WIDTH * 4);
    HDC second = CreatePixelDC(b.data(), CLIENT_WIDTH, CLIENT_HEIGHT, CLIENT_WIDTH * 4);
    Paint(hwnd, first);
    bool flip = false;
    bench::MeasureVsMemcpy(state, [&] {
        flip = changes && !flip;
        Paint(hwnd, flip ? second : first);
    });
    state.SetLabel(changes ? "changed" : "unchanged");
    DeleteDC(first);
    DeleteDC(second);
    headless::ResetWindowing();
}
BENCHMARK(BM_PaintScreen)->Arg(0)->Arg(1);

}  // namespace
