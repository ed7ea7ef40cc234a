// The movie of platform/Movie.h on FFmpeg: a decoder thread ahead of the
// clock, a sound ring fed from it, and the picture of the clock's moment.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Movie.h"
#include "platform/ffmpeg/MovieDecoder.h"
#include "platform/ffmpeg/MoviePicture.h"
#include "platform/ffmpeg/MovieSound.h"

namespace platform::ffmpeg {

class CFfmpegMovie : public CMovie {
public:
    CFfmpegMovie() = default;
    ~CFfmpegMovie() override;

    // Opens a host path; see OpenMovie.
    bool Open(const std::string& hostPath, AudioDevice* audio);

    bool Play(uint32_t fromMs) override;
    void Stop() override;
    uint32_t LengthMs() const override { return decoder.LengthMs(); }
    uint32_t PositionMs() const override;
    bool Ended() const override { return PositionMs() >= LengthMs(); }
    int Width() const override { return decoder.Width(); }
    int Height() const override { return decoder.Height(); }
    bool Repaint(HWND window) override;

private:
    CMovieDecoder decoder;
    std::unique_ptr<CMovieSound> sound;
    CMoviePicture picture;
    uint64_t pictureSerial = 0;
    bool hasPicture = false;
    bool playing = false;
    bool started = false;        // played once: a later play seeks
    uint32_t playFromMs = 0;
    uint32_t playStartedAt = 0;  // NowMs when playing began
    uint32_t stoppedAtMs = 0;
};

// Null when the file does not open as a movie.
std::unique_ptr<CMovie> OpenFfmpegMovie(const std::string& hostPath, AudioDevice* audio);

}  // namespace platform::ffmpeg
