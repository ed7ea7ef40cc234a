/*
 * Opens movies through FFmpeg when the build includes it, and only once the path resolves to an
 * existing host file; without FFmpeg, opening yields null.
 */
#include "platform/Movie.h"

#include "platform/File.h"
#include "platform/ffmpeg/FfmpegMovie.h"

namespace platform {

#if VN_HAVE_FFMPEG

std::unique_ptr<CMovie> OpenMovie(std::string_view path, AudioDevice* audio) {
    const std::string host = ToHostPath(path);
    if (host.empty() || !FileExists(host)) return nullptr;
    return ffmpeg::OpenFfmpegMovie(host, audio);
}

bool MoviesSupported() { return true; }

#else

std::unique_ptr<CMovie> OpenMovie(std::string_view, AudioDevice*) { return nullptr; }

bool MoviesSupported() { return false; }

#endif

}  // namespace platform
