/*
 * Scales a decoded frame into packed BGRA pixels with swscale, and writes those rows into a
 * window's backing. ShowIn has nothing to show until one Convert has succeeded; afterwards it can
 * repeat the kept pixels for as many windows or calls as needed.
 */
#include "platform/ffmpeg/MoviePicture.h"

#if VN_HAVE_FFMPEG

#include <algorithm>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include "platform/WindowCore.h"

namespace platform::ffmpeg {

CMoviePicture::~CMoviePicture() { sws_freeContext(scaler); }

bool CMoviePicture::Convert(const AVFrame* frame) {
    if (frame == nullptr || frame->width <= 0 || frame->height <= 0) return false;
    const int w = frame->width;
    const int h = frame->height;
    // The context is reused while size and format stay the same; otherwise the old one is freed,
    // so scaler must take the returned pointer.
    scaler = sws_getCachedContext(scaler, w, h, static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_BGRA,
                                  SWS_POINT, nullptr, nullptr, nullptr);
    if (scaler == nullptr) return false;
    std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(out.data()), nullptr, nullptr, nullptr};
    const int strides[4] = {w * 4, 0, 0, 0};
    if (sws_scale(scaler, frame->data, frame->linesize, 0, h, planes, strides) != h) return false;
    // Swapped in only after all h rows were scaled, so a failure leaves the old pixels, width and
    // height matching.
    pixels.swap(out);
    width = w;
    height = h;
    return true;
}

bool CMoviePicture::ShowIn(HWND window) const {
    if (pixels.empty() || !IsLiveWindow(window) || window->parent != nullptr) return false;
    const size_t expected = static_cast<size_t>(CLIENT_WIDTH) * CLIENT_HEIGHT;
    if (window->backing.size() != expected) return false;
    const int rows = std::min(height, CLIENT_HEIGHT);
    const int columns = std::min(width, CLIENT_WIDTH);
    for (int y = 0; y < rows; ++y) {
        // Source rows step by the picture's full width, even when fewer columns are copied.
        WriteBackingRow(window, 0, y, pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width), columns);
    }
    PresentChanges(window);
    return true;
}

}  // namespace platform::ffmpeg

#endif  // VN_HAVE_FFMPEG
