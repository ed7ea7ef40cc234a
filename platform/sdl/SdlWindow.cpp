// The SDL backend of the window layer: one SDL window per top-level window
// with a renderer and one streaming 800x600 ARGB8888 texture that the
// changed part of the backing store is copied into at each present.  The
// renderer's logical size is 800x600, so a full-screen window shows the
// picture scaled and letterboxed and mouse positions arrive in client
// coordinates.  Presents never wait for vertical blank: the game paces its
// frames itself, and a present that waited would slow the script and the
// Ctrl skip down to the display's rate.
#include <SDL.h>

#include <vector>

#include "platform/InputQueue.h"
#include "platform/Text.h"
#include "platform/WindowCore.h"
#include "platform/sdl/SdlKeys.h"

namespace platform::real {

namespace {

constexpr const char* IMPL_KEY = "vn.window";

struct Native {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
};

int g_captionHeight = 0;

bool EnsureVideo() {
    static bool ready = false;
    if (!ready) ready = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    return ready;
}

Native* NativeOf(CWindowImpl* window) { return static_cast<Native*>(window->native); }

CWindowImpl* WindowOfId(uint32_t id) {
    SDL_Window* sdl = SDL_GetWindowFromID(id);
    if (sdl == nullptr) return nullptr;
    auto* window = static_cast<CWindowImpl*>(SDL_GetWindowData(sdl, IMPL_KEY));
    return IsLiveWindow(window) ? window : nullptr;
}

// True when the renderer's OpenGL is carried out by the CPU (Mesa's
// llvmpipe or softpipe: an X server without a graphics driver, such as Xvfb
// or many remote desktops).  Each of its presents costs milliseconds of
// several threads; SDL's own software renderer, drawing into the X server's
// shared-memory picture, does the same in a tenth of a millisecond.
bool OpenGlOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
    if (SDL_strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned GL_RENDERER_NAME = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString != nullptr ? reinterpret_cast<const char*>(getString(GL_RENDERER_NAME)) : nullptr;
    if (name == nullptr) return false;
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (SDL_strstr(name, cpu) != nullptr) return true;
    }
    return false;
}

SDL_Renderer* MakeSoftwareRenderer(SDL_Window* window) {
    // Straight into the X server's picture, not through an OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// A driver named in SDL_RENDER_DRIVER is taken as it is.
SDL_Renderer* MakeRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (r != nullptr && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr && OpenGlOnTheCpu(r)) {
        SDL_DestroyRenderer(r);  // a window has one renderer at a time
        r = MakeSoftwareRenderer(window);
    }
    if (r == nullptr) r = SDL_CreateRenderer(window, -1, 0);
    if (r == nullptr) r = MakeSoftwareRenderer(window);
    return r;
}

void DestroyParts(Native* n) {
    if (n->texture != nullptr) SDL_DestroyTexture(n->texture);
    if (n->renderer != nullptr) SDL_DestroyRenderer(n->renderer);
    if (n->window != nullptr) SDL_DestroyWindow(n->window);
    delete n;
}

// Once the window manager has framed the window its caption height is
// known; the outer rectangle follows so that the client stays where it is.
void NoteFrame(CWindowImpl* window, Native* n) {
    int top = 0;
    if (SDL_GetWindowBordersSize(n->window, &top, nullptr, nullptr, nullptr) != 0 || top <= 0) return;
    g_captionHeight = top;
    if (window->fullScreen) return;
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(n->window, &x, &y);
    window->outer = RECT{x, y - CaptionHeightOf(window->style), x + CLIENT_WIDTH, y + CLIENT_HEIGHT};
}

bool CreateNative(CWindowImpl* window) {
    if (!EnsureVideo()) return false;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // The close box reaches us as the window's close event alone; a quit
    // event then only comes from a signal (see PumpEvents).
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    const POINT origin = ClientOrigin(*window);
    uint32_t flags = SDL_WINDOW_HIDDEN;
    if ((window->style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
    auto* n = new Native{};
    n->window = SDL_CreateWindow(window->caption.c_str(), origin.x, origin.y, CLIENT_WIDTH, CLIENT_HEIGHT, flags);
    if (n->window != nullptr) n->renderer = MakeRenderer(n->window);
    if (n->renderer != nullptr) {
        SDL_RenderSetLogicalSize(n->renderer, CLIENT_WIDTH, CLIENT_HEIGHT);
        n->texture = SDL_CreateTexture(n->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                       CLIENT_WIDTH, CLIENT_HEIGHT);
    }
    if (n->texture == nullptr) {
        DestroyParts(n);
        return false;
    }
    SDL_SetWindowData(n->window, IMPL_KEY, window);
    SDL_StopTextInput();
    window->native = n;
    return true;
}

void DestroyNative(CWindowImpl* window) {
    if (window->native == nullptr) return;
    DestroyParts(NativeOf(window));
    window->native = nullptr;
}

void ShowNative(CWindowImpl* window, bool show) {
    Native* n = NativeOf(window);
    if (n == nullptr) return;
    if (show) {
        SDL_ShowWindow(n->window);
        NoteFrame(window, n);
    } else {
        SDL_HideWindow(n->window);
    }
}

void ApplyStyle(CWindowImpl* window) {
    Native* n = NativeOf(window);
    if (n == nullptr || window->fullScreen) return;
    SDL_SetWindowBordered(n->window, (window->style & WS_CAPTION) == WS_CAPTION ? SDL_TRUE : SDL_FALSE);
    const POINT origin = ClientOrigin(*window);
    SDL_SetWindowPosition(n->window, origin.x, origin.y);
}

// A hidden or minimized window shows nothing: its present waits until the
// window is back (which marks the whole picture as due again).
bool Present(CWindowImpl* window, const RECT& changed) {
    Native* n = NativeOf(window);
    if (n == nullptr) return true;
    if ((SDL_GetWindowFlags(n->window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0) return false;
    const SDL_Rect part{changed.left, changed.top, changed.right - changed.left, changed.bottom - changed.top};
    const uint32_t* first = window->backing.data() + static_cast<size_t>(changed.top) * CLIENT_WIDTH + changed.left;
    SDL_UpdateTexture(n->texture, &part, first, CLIENT_WIDTH * 4);
    SDL_SetRenderDrawColor(n->renderer, 0, 0, 0, 255);
    SDL_RenderClear(n->renderer);
    SDL_RenderCopy(n->renderer, n->texture, nullptr, nullptr);
    SDL_RenderPresent(n->renderer);
    return true;
}

// The native window lost what it showed: present the whole picture at the
// next paint.
void ShowAllAgain(CWindowImpl* window) {
    MarkAllUnpresented(window);
    InvalidateRect(window, nullptr, false);
}

void OnWindowEvent(const SDL_WindowEvent& e) {
    CWindowImpl* hwnd = WindowOfId(e.windowID);
    if (hwnd == nullptr) return;
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
        input::Close(hwnd);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        input::Focus(hwnd, true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        input::Focus(hwnd, false);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        ShowAllAgain(hwnd);
        break;
    case SDL_WINDOWEVENT_MOVED:
        if (!hwnd->fullScreen) {
            const int caption = CaptionHeightOf(hwnd->style);
            hwnd->outer = RECT{e.data1, e.data2 - caption, e.data1 + CLIENT_WIDTH, e.data2 + CLIENT_HEIGHT};
        }
        break;
    default:
        break;
    }
}

void OnKey(const SDL_KeyboardEvent& e) {
    CWindowImpl* hwnd = WindowOfId(e.windowID);
    if (hwnd == nullptr) return;
    const SDL_Keymod mods = SDL_GetModState();
    input::SetToggled(VK_NUMLOCK, (mods & KMOD_NUM) != 0);
    input::SetToggled(VK_CAPITAL, (mods & KMOD_CAPS) != 0);
    const KeyCode key = MapSdlKey(e.keysym.scancode, e.keysym.sym, (mods & KMOD_NUM) != 0);
    if (key.virtualKey == 0) return;
    input::Key(hwnd, key.virtualKey, e.type == SDL_KEYDOWN, static_cast<uint32_t>(e.keysym.scancode),
               key.extended);
}

input::Button ButtonOf(uint8_t sdlButton, bool* known) {
    *known = true;
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return input::Button::Left;
    case SDL_BUTTON_RIGHT:
        return input::Button::Right;
    case SDL_BUTTON_MIDDLE:
        return input::Button::Middle;
    default:
        *known = false;
        return input::Button::Left;
    }
}

void OnButton(const SDL_MouseButtonEvent& e) {
    CWindowImpl* hwnd = WindowOfId(e.windowID);
    bool known = false;
    const input::Button button = ButtonOf(e.button, &known);
    if (hwnd == nullptr || !known) return;
    input::MouseButton(hwnd, button, e.type == SDL_MOUSEBUTTONDOWN, e.x, e.y, e.clicks == 2);
}

// A vertical turn and a horizontal scroll are separate messages, so a
// sideways scroll never reads as a turn of the wheel.
void OnWheel(const SDL_MouseWheelEvent& e) {
    CWindowImpl* hwnd = WindowOfId(e.windowID);
    if (hwnd == nullptr) return;
    const int sign = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    if (e.y != 0) input::Wheel(hwnd, sign * e.y * WHEEL_DELTA, false);
    if (e.x != 0) input::Wheel(hwnd, sign * e.x * WHEEL_DELTA, true);
}

// Asked to end from outside (SIGTERM or SIGINT, a desktop session that
// ends): the game ends as when its close question is answered OK, through
// the window's own teardown, which writes the settings.  No question is
// asked, since no one may be there to answer it.
void EndFromOutside() {
    std::vector<CWindowImpl*> tops;
    for (CWindowImpl* w : AllWindows()) {
        if (w->alive && w->parent == nullptr) tops.push_back(w);
    }
    for (CWindowImpl* w : tops) DestroyWindow(w);
}

void PumpEvents() {
    if (!EnsureVideo()) return;
    SDL_Event e;
    bool endAsked = false;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            endAsked = true;
            break;
        case SDL_WINDOWEVENT:
            OnWindowEvent(e.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            OnKey(e.key);
            break;
        case SDL_MOUSEMOTION:
            if (CWindowImpl* hwnd = WindowOfId(e.motion.windowID)) input::MouseMove(hwnd, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            OnButton(e.button);
            break;
        case SDL_MOUSEWHEEL:
            OnWheel(e.wheel);
            break;
        default:
            break;
        }
    }
    if (endAsked) EndFromOutside();
}

void WarpCursor(CWindowImpl* window, int x, int y) {
    Native* n = NativeOf(window);
    if (n == nullptr) return;
    int wx = x;
    int wy = y;
    SDL_RenderLogicalToWindow(n->renderer, x, y, &wx, &wy);
    SDL_WarpMouseInWindow(n->window, wx, wy);
}

void Raise(CWindowImpl* window) {
    Native* n = NativeOf(window);
    if (n == nullptr) return;
    SDL_ShowWindow(n->window);
    SDL_RestoreWindow(n->window);
    SDL_RaiseWindow(n->window);
}

// The desktop's full-screen mode.  The window is also laid over the whole
// display by hand first, so that a display without a window manager (which
// is what carries out the full-screen request) shows it the same way.
void SetFullScreen(CWindowImpl* window, bool on) {
    Native* n = NativeOf(window);
    if (n == nullptr) return;
    if (on) {
        SDL_Rect bounds{0, 0, CLIENT_WIDTH, CLIENT_HEIGHT};
        SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(n->window), &bounds);
        SDL_SetWindowBordered(n->window, SDL_FALSE);
        SDL_SetWindowPosition(n->window, bounds.x, bounds.y);
        SDL_SetWindowSize(n->window, bounds.w, bounds.h);
        SDL_SetWindowFullscreen(n->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(n->window, 0);
        SDL_SetWindowSize(n->window, CLIENT_WIDTH, CLIENT_HEIGHT);
        ApplyStyle(window);
    }
    ShowAllAgain(window);
}

void ScreenSize(int* width, int* height) {
    SDL_DisplayMode mode{};
    if (EnsureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        *width = mode.w;
        *height = mode.h;
        return;
    }
    *width = CLIENT_WIDTH;
    *height = CLIENT_HEIGHT;
}

int CaptionHeight() { return g_captionHeight; }

// Captions are the game's GBK strings; the window manager takes UTF-8.
void SetCaption(CWindowImpl* window) {
    auto* n = static_cast<Native*>(window->native);
    if (n != nullptr && n->window != nullptr) SDL_SetWindowTitle(n->window, GbkToUtf8(window->caption).c_str());
}

const WindowBackendOps OPS = {CreateNative, DestroyNative, ShowNative, ApplyStyle, Present, PumpEvents,
                              WarpCursor,   Raise,         SetFullScreen, ScreenSize, CaptionHeight,
                              SetCaption};

}  // namespace

const WindowBackendOps& WindowOps() { return OPS; }

}  // namespace platform::real
