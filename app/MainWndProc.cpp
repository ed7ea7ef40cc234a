#include "app/MainWndProc.h"

#include <algorithm>
#include <new>

#include "app/App.h"
#include "app/ConfigData.h"
#include "app/Display.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "graphics/Dib.h"
#include "graphics/GlyphFont.h"
#include "platform/Display.h"
#include "platform/MessageBox.h"
#include "resource/Folders.h"
#include "scenario/BacklogScreen.h"
#include "scenario/Scenario.h"
#include "scenario/ShakeTypes.h"
#include "sound/Channels.h"
#include "sound/DSound.h"

using namespace platform;

CInstanceMutex* g_instanceMutex = nullptr;
HINSTANCE g_hInstance = nullptr;
uint32_t g_wheelMessage = RegisterWheelMessage(GetVersion());

namespace {

constexpr int FONT_HEIGHT = 24;
constexpr int BACKLOG_MIN_ENTRIES = 2;

ShakeOffsetSource g_shakeOffsetSource = nullptr;

int ShakeOffset(int row)
{
    return g_shakeOffsetSource != nullptr ? g_shakeOffsetSource(row) : g_scenario->GetShakeOffset(row);
}

CDib* NewPicture(HWND hwnd, bool dibSection)
{
    auto* picture = new (std::nothrow) CDib;
    if (picture == nullptr) return nullptr;
    if (dibSection) picture->SetFlags(PB_DIB_SECTION);
    picture->Create(hwnd, CLIENT_WIDTH, CLIENT_HEIGHT);
    picture->Fill(0, nullptr);
    return picture;
}

LRESULT OnCreate(HWND hwnd)
{
    // COM has no counterpart here: the sound device needs no initialisation
    // of the thread.
    g_display = new (std::nothrow) CDisplay;
    std::fill(cdib, cdib + CDIB_GENERAL_COUNT, nullptr);
    cdib[CDIB_SCREEN] = NewPicture(hwnd, true);
    cdib[CDIB_SCENE] = NewPicture(hwnd, false);
    g_folders = new (std::nothrow) CFolders;
    if (g_folders != nullptr) g_folders->InitPaths();
    g_mouse = new (std::nothrow) CMouse;
    g_keyboard = new (std::nothrow) CKeyboard;
    g_font = new (std::nothrow) CGlyphFont(hwnd);
    if (g_font != nullptr) g_font->CreateFont(FONT_HEIGHT, 0);
    InitDirectSound(hwnd);
    ClearSoundChannels();
    g_app = new (std::nothrow) CApp(hwnd, g_hInstance);
    g_scenario = new (std::nothrow) CScenario(hwnd);
    if (g_app != nullptr) g_app->mode = MODE_OPENING;
    LoadConfig();
    if (g_config.fullScreen != 0 && g_display != nullptr) g_display->ToggleFullScreen(hwnd);
    return 0;
}

// One copy of the screen picture; the width and height are the update
// rectangle's right and bottom, as the copies have always been made.
void Copy(HDC dc, const RECT& r, int x, int y, HDC source)
{
    BitBlt(dc, x, y, r.right, r.bottom, source, r.left, r.top, SRCCOPY);
}

void PaintRows(HDC dc, const RECT& r, HDC source, bool shiftSource)
{
    for (int row = 0; row < CLIENT_HEIGHT; ++row) {
        const int d = ShakeOffset(row);
        if (shiftSource) {
            BitBlt(dc, r.left, row, r.right, 1, source, r.left, row + d, SRCCOPY);
        } else {
            BitBlt(dc, r.left + d, row, r.right, 1, source, r.left, row, SRCCOPY);
        }
    }
}

// Copies the screen picture into the window, shifted as the scenario
// engine's screen shake asks.  Diagonal shakes swing one way in phase 1 and
// the other in phase 2; in any other phase, and for the unknown types, the
// window keeps what it showed.  The turned picture is drawn by the slots
// and copied unshifted.
void PaintScreen(HDC dc, const RECT& r, HDC source)
{
    if (g_scenario == nullptr || g_scenario->shakeActive == 0 || g_scenario->shakeType == SHAKE_TURN) {
        Copy(dc, r, r.left, r.top, source);
        return;
    }
    switch (g_scenario->shakeType) {
    case SHAKE_X: Copy(dc, r, r.left + ShakeOffset(0), r.top, source); break;
    case SHAKE_Y: Copy(dc, r, r.left, r.top + ShakeOffset(0), source); break;
    case SHAKE_DIAGONAL_RIGHT_FIRST_PHASE1:
    case SHAKE_DIAGONAL_RIGHT_FIRST_PHASE2:
    case SHAKE_DIAGONAL_LEFT_FIRST_PHASE1:
    case SHAKE_DIAGONAL_LEFT_FIRST_PHASE2: {
        // Asking for the offset may step the phase: read it afterwards.
        const int d = ShakeOffset(0);
        const int phase = g_scenario->shakePhase;
        if (phase != 1 && phase != 2) break;
        const bool rightFirst = IsRightFirstShake(g_scenario->shakeType);
        const int dx = (phase == 1) == rightFirst ? d : -d;
        Copy(dc, r, r.left + dx, r.top + d, source);
        break;
    }
    case SHAKE_ROW_WAVE_X: PaintRows(dc, r, source, false); break;
    case SHAKE_ROW_WAVE_Y: PaintRows(dc, r, source, true); break;
    default: break;
    }
}

LRESULT OnPaint(HWND hwnd)
{
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    CDib* screen = cdib[CDIB_SCREEN];
    if (dc != nullptr && screen != nullptr) {
        // A screen picture without a device context of its own is copied
        // from its pixels.
        HDC source = screen->GetDC();
        HDC own = nullptr;
        if (source == nullptr && screen->GetBits() != nullptr) {
            own = CreatePixelDC(screen->GetBits(), screen->GetWidth(), screen->GetHeight(), screen->GetPitch());
            source = own;
        }
        if (source != nullptr) PaintScreen(dc, ps.rcPaint, source);
        if (own != nullptr) DeleteDC(own);
    }
    EndPaint(hwnd, &ps);
    return 0;
}

LRESULT OnClose(HWND hwnd)
{
    if (ShowMessageBox(CLOSE_QUESTION, WINDOW_CAPTION, MB_OKCANCEL | MB_ICONQUESTION) == IDOK) DestroyWindow(hwnd);
    return 0;
}

// A screen that destroys the window from inside its own per-frame method
// is still running: the teardown waits until the handler has returned.
LRESULT OnDestroy()
{
    if (g_app != nullptr && g_app->InHandler()) {
        g_app->RequestTeardown();
        return 0;
    }
    TearDownMainWindow();
    return 0;
}

LRESULT OnKey(WPARAM wParam)
{
    switch (static_cast<int>(wParam)) {
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_SPACE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_NUMPAD0:
        if (g_keyboard != nullptr && g_mouse != nullptr) g_keyboard->Poll();
        break;
    case VK_CONTROL:
        if (g_mouse != nullptr) g_mouse->PollButtons();
        break;
    default: break;
    }
    return 0;
}

LRESULT OnSysKeyDown(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    switch (static_cast<int>(wParam)) {
    case VK_RETURN:
        // Not while the opening movie plays.
        if (g_app != nullptr && g_app->mode == MODE_OPENING_MOVIE) break;
        if (g_display == nullptr) break;
        g_display->ToggleFullScreen(hwnd);
        g_config.fullScreen = g_config.fullScreen == 0 ? 1 : 0;
        break;
    case VK_F4: SendMessage(hwnd, WM_CLOSE, wParam, lParam); break;
    default: break;
    }
    return 0;
}

// Turning the wheel up during text opens the back-log over a copy of the
// frame on screen.
void OpenBacklog(HWND hwnd)
{
    delete g_screenCopy;
    g_screenCopy = new (std::nothrow) CDib;
    if (g_screenCopy != nullptr) {
        g_screenCopy->Create(hwnd, CLIENT_WIDTH, CLIENT_HEIGHT);
        CDib::CopyRect(g_screenCopy, 0, 0, cdib[CDIB_SCREEN], 0, 0, CLIENT_WIDTH, CLIENT_HEIGHT);
    }
    g_app->returnMode = g_app->mode;
    g_app->mode = MODE_BACKLOG;
}

void WheelMessage(HWND hwnd, bool up)
{
    if (g_scenario == nullptr || g_scenario->phase < 2) return;
    if (!up) {
        if (g_scenario->hoverButton == 0 && g_mouse != nullptr) g_mouse->left = 1;
        return;
    }
    if (g_scenario->windowHidden == 0 && g_app->backlogCount >= BACKLOG_MIN_ENTRIES) OpenBacklog(hwnd);
}

// A turn away from the user is up, toward the user down.  A message
// without a vertical delta is no turn at all.
LRESULT OnWheel(HWND hwnd, WPARAM wParam)
{
    const int delta = GetWheelDelta(wParam);
    if (g_app == nullptr || delta == 0) return 0;
    const bool up = delta > 0;
    switch (g_app->mode) {
    case MODE_BACKLOG:
        if (g_backlogScreen != nullptr) g_backlogScreen->Wheel(up);
        break;
    case MODE_MESSAGE: WheelMessage(hwnd, up); break;
    case MODE_PAGE_WAIT:
        if (!up && g_mouse != nullptr) g_mouse->left = 1;
        break;
    default: break;
    }
    return 0;
}

template <class T>
void DeleteAndClear(T*& pointer)
{
    delete pointer;
    pointer = nullptr;
}

}  // namespace

void SetShakeOffsetSource(ShakeOffsetSource source) { g_shakeOffsetSource = source; }

uint32_t RegisterWheelMessage(uint32_t versionWord)
{
    const bool consumerLine = (versionWord & 0x80000000u) != 0;
    const uint32_t version = versionWord & 0xFFFFu;
    const bool needsMessage = consumerLine ? version == 4 : version == 3;
    return needsMessage ? RegisterWindowMessage("MSWHEEL_ROLLMSG") : 0;
}

void TearDownMainWindow()
{
    if (g_config.fullScreen != 0) ChangeDisplaySettings(nullptr, 0);
    SaveConfig();
    DeleteAndClear(g_app);  // also deletes the scenario object and the screens
    DeleteSoundChannels();  // music, voices, sound effects, each stopped first
    DeleteAndClear(g_font);
    DeleteAndClear(g_mouse);
    DeleteAndClear(g_keyboard);
    DeleteAndClear(g_folders);
    DeleteAndClear(g_display);
    DeleteAndClear(cdib[CDIB_SCREEN]);
    for (int i = 0; i < CDIB_GENERAL_COUNT; ++i) DeleteAndClear(cdib[i]);
    ReleaseInstanceMutex(g_instanceMutex);
    g_instanceMutex = nullptr;
    PostQuitMessage(0);
}

LRESULT MainWndProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSEWHEEL || (g_wheelMessage != 0 && message == g_wheelMessage)) return OnWheel(hwnd, wParam);
    switch (message) {
    case WM_CREATE: return OnCreate(hwnd);
    case WM_PAINT: return OnPaint(hwnd);
    case WM_CLOSE: return OnClose(hwnd);
    case WM_DESTROY: return OnDestroy();
    case WM_KEYDOWN:
    case WM_KEYUP: return OnKey(wParam);
    case WM_SYSKEYDOWN: return OnSysKeyDown(hwnd, wParam, lParam);
    case WM_MOUSEMOVE:
        if (g_mouse != nullptr) g_mouse->SetPosition(lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        if (g_mouse != nullptr) g_mouse->PollButtons();
        return 0;
    case WM_KILLFOCUS:
        // Keys and buttons let go in another window never reach us; the
        // window layer now reads them all as up, and so must the records,
        // or Ctrl would go on skipping.
        if (g_mouse != nullptr) g_mouse->PollButtons();
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_ACTIVATE: return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}
