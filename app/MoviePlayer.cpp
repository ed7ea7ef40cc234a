#include "app/MoviePlayer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "app/App.h"
#include "app/Mouse.h"
#include "graphics/Dib.h"
#include "platform/File.h"
#include "platform/MessageBox.h"
#include "platform/Time.h"
#include "resource/Folders.h"
#include "sound/DSound.h"

using namespace platform;

CMoviePlayer* g_openingMovie = nullptr;
CMoviePlayer* g_staffMovie = nullptr;

namespace {

// Pauses that give the player time to start and to let go of the file.
constexpr uint32_t MOVIE_PAUSE_MS = 100;
// The movie counts as ended this close to its length.
constexpr int64_t END_MARGIN_MS = 16;

constexpr const char* OPEN_ERROR_TEXT = "MOVIE";
constexpr const char* OPEN_ERROR_CAPTION = "Error";

void ClearClicks() {
    if (g_mouse == nullptr) return;
    g_mouse->right = 0;
    g_mouse->left = 0;
    g_mouse->ctrl = 0;
}

void ReturnToScript() {
    ClearClicks();
    if (g_app != nullptr) g_app->mode = MODE_SCRIPT;
}

// The whole window is repainted black until the script draws.
void BlackScreen(HWND window) {
    if (cdib[CDIB_SCREEN] != nullptr) cdib[CDIB_SCREEN]->Fill(0, nullptr);
    if (g_app == nullptr) return;
    g_app->dirtyRect = RECT{0, 0, CLIENT_WIDTH, CLIENT_HEIGHT};
    InvalidateRect(window, &g_app->dirtyRect, false);
}

}  // namespace

CMoviePlayer::CMoviePlayer(HWND parentWindow, HINSTANCE moduleInstance, const char* fileName, int32_t start)
    : parent(parentWindow), instance(moduleInstance), startPosition(start) {
    const std::string full = GetCurrentDir() + "\\" + (fileName != nullptr ? fileName : "");
    // The buffer's limit binds the file name, not the folder the game is in.
    const bool fits = LengthBelowHost(full) < static_cast<size_t>(MOVIE_PATH_SIZE);
    path = new (std::nothrow) char[fits ? full.size() + 1 : 1];
    if (path == nullptr) return;
    if (fits) {
        std::memcpy(path, full.c_str(), full.size() + 1);
    } else {
        path[0] = '\0';
    }
}

CMoviePlayer::~CMoviePlayer() {
    if (movie) {
        movie->Stop();
        movie.reset();
        SleepMs(MOVIE_PAUSE_MS);
    }
    FreePath();
}

void CMoviePlayer::FreePath() {
    delete[] path;
    path = nullptr;
}

bool CMoviePlayer::SkipRequested() const { return g_mouse != nullptr && (g_mouse->right != 0 || g_mouse->ctrl != 0); }

// States 3 and 4 are the player's own way out; the end of the movie and a
// skip go back to the script directly.
void CMoviePlayer::Frame(HWND window) {
    if (SkipRequested()) {
        EndMovie(window);
        return;
    }
    switch (state) {
    case STATE_OPEN:
        OpenWindow(window);
        [[fallthrough]];
    case STATE_START:
        StartPlaying();
        [[fallthrough]];
    case STATE_PLAYING:
        PollPlayback(window);
        break;
    case STATE_CLOSE:
        if (movie) CloseMovieWindow();
        FreePath();
        state = STATE_FINISH;
        break;
    case STATE_FINISH:
        state = STATE_OPEN;
        ReturnToScript();
        break;
    default:
        break;
    }
}

void CMoviePlayer::OpenWindow(HWND window) {
    if (movie) {
        movie->Stop();
        movie.reset();
    }
    if (path != nullptr && path[0] != '\0') movie = OpenMovie(path, g_dsound.GetDevice());
    if (!movie) ShowMessageBox(OPEN_ERROR_TEXT, OPEN_ERROR_CAPTION, MB_OK);
    UpdateWindow(parent);
    ShowWindow(parent, SW_RESTORE);
    // An empty dirty rectangle: the game's frames leave the window to the
    // movie while it plays.
    if (g_app != nullptr) {
        g_app->dirtyRect = RECT{0, 0, 0, 0};
        InvalidateRect(window, &g_app->dirtyRect, false);
    }
    length = movie ? static_cast<int32_t>(movie->LengthMs()) : 0;
    state = STATE_START;
}

void CMoviePlayer::StartPlaying() {
    if (movie) movie->Play(static_cast<uint32_t>(std::max(startPosition, 0)));
    SleepMs(MOVIE_PAUSE_MS);
    state = STATE_PLAYING;
}

// Without a movie the position and the length both read 0, so the movie
// counts as ended.
void CMoviePlayer::PollPlayback(HWND window) {
    const int64_t position = movie ? movie->PositionMs() : 0;
    if (movie && position < static_cast<int64_t>(length) - END_MARGIN_MS) {
        movie->Repaint(parent);
        return;
    }
    EndMovie(window);
}

void CMoviePlayer::EndMovie(HWND window) {
    BlackScreen(window);
    CloseMovieWindow();
    FreePath();
    state = STATE_OPEN;
    ReturnToScript();
}

void CMoviePlayer::CloseMovieWindow() {
    if (movie) movie->Stop();
    SleepMs(MOVIE_PAUSE_MS);
    movie.reset();
    SleepMs(MOVIE_PAUSE_MS);
}
