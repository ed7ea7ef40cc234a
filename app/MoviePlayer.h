// The movie player: the screen object of the two movie modes, the opening
// movie "pp_op.mpg" and the staff movie "staffroll.mpg".
//
// It opens the movie from the current directory (never from an archive),
// lets it play and paint itself into the main window while the game's own
// repainting rests (the dirty rectangle is empty), and when the movie ends
// or the player skips it (right button, Escape, keypad 0 or Ctrl) leaves a
// black screen and goes back to the script.  A movie that cannot be opened
// shows "MOVIE" / "Error" once and counts as ended at once.
//
// The movie draws straight into the main window, so the window's own input
// messages reach the input records as in every other mode.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Movie.h"
#include "platform/Window.h"

// Size of the path buffer for the current directory, "\", the file name and
// a zero, the game folder counted as the drive's root (LengthBelowHost):
// the buffer itself grows with the folder the game is installed in.
constexpr int MOVIE_PATH_SIZE = 261;

class CMoviePlayer {
public:
    static constexpr uint8_t STATE_OPEN = 0;
    static constexpr uint8_t STATE_START = 1;
    static constexpr uint8_t STATE_PLAYING = 2;
    static constexpr uint8_t STATE_CLOSE = 3;
    static constexpr uint8_t STATE_FINISH = 4;

    // Builds the path from the current directory and the file name; a path
    // that does not fit is left empty (and the movie then fails to open).
    CMoviePlayer(platform::HWND parentWindow, platform::HINSTANCE moduleInstance, const char* fileName,
                 int32_t start);
    // Stops and closes a movie still open, then frees the path.
    ~CMoviePlayer();
    CMoviePlayer(const CMoviePlayer&) = delete;
    CMoviePlayer& operator=(const CMoviePlayer&) = delete;

    // One frame of the movie mode.
    void Frame(platform::HWND window);
    // Opens the movie and stops the game's repainting; state 1.
    void OpenWindow(platform::HWND window);
    // Repaints the movie, or ends it when its position has reached the end.
    void PollPlayback(platform::HWND window);

    uint8_t state = STATE_OPEN;
    char* path = nullptr;  // the zero-terminated path, null once freed
    platform::HWND parent = nullptr;
    platform::HINSTANCE instance = nullptr;
    std::unique_ptr<platform::CMovie> movie;  // null when none is open
    int32_t length = 0;                       // milliseconds
    int32_t startPosition = 0;

private:
    void StartPlaying();
    bool SkipRequested() const;
    void EndMovie(platform::HWND window);
    void CloseMovieWindow();
    void FreePath();
};

extern CMoviePlayer* g_openingMovie;
extern CMoviePlayer* g_staffMovie;
