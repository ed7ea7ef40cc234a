#include "platform/ffmpeg/FfmpegMovie.h"

#if VN_HAVE_FFMPEG

#include <algorithm>

#include "platform/Platform.h"
#include "platform/Time.h"

namespace platform::ffmpeg {

CFfmpegMovie::~CFfmpegMovie() {
    // The readers let go of the decoder before it closes.
    if (sound) sound->Stop();
    decoder.Abort();
    sound.reset();
}

bool CFfmpegMovie::Open(const std::string& hostPath, AudioDevice* audio) {
    auto ring = std::make_unique<CMovieSound>();
    const bool withSound = ring->Create(audio);
    if (!decoder.Open(hostPath, withSound)) return false;
    if (withSound && decoder.HasSound() && ring->Start(&decoder, IsHeadless())) sound = std::move(ring);
    decoder.Start();
    return true;
}

bool CFfmpegMovie::Play(uint32_t fromMs) {
    const uint32_t from = std::min(fromMs, LengthMs());
    if (sound) sound->Stop();
    // The first play from the start uses what Open already decoded.
    if (started || from != 0) decoder.Seek(from);
    started = true;
    if (sound) sound->Play(static_cast<uint64_t>(from) * MOVIE_SOUND_RATE / 1000);
    playFromMs = from;
    playStartedAt = NowMs();
    playing = true;
    return true;
}

void CFfmpegMovie::Stop() {
    if (!playing) return;
    stoppedAtMs = PositionMs();
    playing = false;
    if (sound) sound->Stop();
}

uint32_t CFfmpegMovie::PositionMs() const {
    if (!playing) return stoppedAtMs;
    const uint64_t at = static_cast<uint64_t>(playFromMs) + static_cast<uint32_t>(NowMs() - playStartedAt);
    return static_cast<uint32_t>(std::min<uint64_t>(at, LengthMs()));
}

// On the headless backend the picture of a moment is always the one the
// stream has for it, however far the decoder was behind.
bool CFfmpegMovie::Repaint(HWND window) {
    uint64_t serial = 0;
    const AVFrame* frame = decoder.PictureAt(PositionMs(), IsHeadless(), &serial);
    if (frame == nullptr) return false;
    if (!hasPicture || serial != pictureSerial) {
        if (picture.Convert(frame)) hasPicture = true;
        pictureSerial = serial;
    }
    return hasPicture && picture.ShowIn(window);
}

std::unique_ptr<CMovie> OpenFfmpegMovie(const std::string& hostPath, AudioDevice* audio) {
    auto movie = std::make_unique<CFfmpegMovie>();
    if (!movie->Open(hostPath, audio)) return nullptr;
    return movie;
}

}  // namespace platform::ffmpeg

#endif  // VN_HAVE_FFMPEG
