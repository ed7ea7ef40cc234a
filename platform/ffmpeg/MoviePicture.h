// A movie picture as the window shows it: converted from the decoder's
// format to 32-bit BGRA in its natural size, and copied into a window's
// client at (0, 0).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Window.h"

struct AVFrame;
struct SwsContext;

namespace platform::ffmpeg {

class CMoviePicture {
public:
    CMoviePicture() = default;
    ~CMoviePicture();
    CMoviePicture(const CMoviePicture&) = delete;
    CMoviePicture& operator=(const CMoviePicture&) = delete;

    // False when the picture cannot be converted (the last one stays).
    bool Convert(const AVFrame* frame);
    bool Empty() const { return pixels.empty(); }

    // Copies the picture into the window's client at (0, 0), clipped to the
    // client, and presents the window when that changed what it showed.
    // False without a picture or a live top-level window.
    bool ShowIn(HWND window) const;

private:
    SwsContext* scaler = nullptr;
    std::vector<uint32_t> pixels;
    int width = 0;
    int height = 0;
};

}  // namespace platform::ffmpeg
