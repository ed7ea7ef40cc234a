// Movie playback: an MPEG file decoded on a thread of its own, its picture
// shown in a window at (0, 0) in the movie's natural size, its sound played
// through the audio device.
//
// Positions and the length are milliseconds counted from the start time of
// the file (an MPEG program stream does not start at 0).  While playing,
// the position follows the clock of platform/Time.h from the time Play was
// called; it stops at the length.  The headless backend's clock is virtual,
// and there the movie waits for its decoder wherever the picture or the
// sound of a moment is asked for, so every run shows and mixes the same.
//
// One movie is used by one thread (the game's main thread); its decoder
// and sound refill threads are its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/Window.h"

namespace platform {

class AudioDevice;

class CMovie {
public:
    virtual ~CMovie() = default;  // stops the movie and closes the file

    // Plays from a position (clamped to the length); a movie already
    // playing starts again there.
    virtual bool Play(uint32_t fromMs) = 0;
    // Stops; the position stays where it was.
    virtual void Stop() = 0;

    virtual uint32_t LengthMs() const = 0;
    virtual uint32_t PositionMs() const = 0;
    // True once the position has reached the length.
    virtual bool Ended() const = 0;

    // The natural size of the picture.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Shows the picture of the current position in the window's client at
    // (0, 0) in its natural size (clipped to the client) and presents it
    // when the window did not already show exactly that.  False when there
    // is no picture or no such window.
    virtual bool Repaint(HWND window) = 0;
};

// Opens a movie file: an engine path (see platform/File.h) or a host path.
// The sound goes to the device when one is given and open; without one the
// movie plays silently.  Null when the file is missing, holds no video
// stream, or its first picture cannot be decoded.
std::unique_ptr<CMovie> OpenMovie(std::string_view path, AudioDevice* audio);

// False when the program was built without a movie decoder (every movie
// then fails to open).
bool MoviesSupported();

}  // namespace platform
