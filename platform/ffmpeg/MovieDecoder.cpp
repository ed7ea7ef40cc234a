#include "platform/ffmpeg/MovieDecoder.h"

#if VN_HAVE_FFMPEG

#include <algorithm>
#include <chrono>
#include <limits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

namespace platform::ffmpeg {

namespace {

// Pictures decoded ahead of the one shown; the thread rests when it has
// this many and enough sound.
constexpr size_t PICTURES_AHEAD = 8;
// Beyond this many waiting pictures (a game thread that stopped asking
// while the sound went on) the oldest are dropped.
constexpr size_t PICTURES_MAX = 96;
// Sound decoded ahead of the refill thread, in sample frames.
constexpr size_t SOUND_AHEAD_FRAMES = MOVIE_SOUND_RATE / 2;
// Where the pictures run out before the sound does, the thread goes on
// for pictures only until this much sound waits.
constexpr size_t SOUND_MAX_FRAMES = MOVIE_SOUND_RATE * 10;
// A later sound that leaves a gap of this many sample frames after the
// earlier one gets silence in between.
constexpr uint64_t SOUND_GAP_MIN_FRAMES = MOVIE_SOUND_RATE / 10;
constexpr uint64_t SOUND_GAP_MAX_FRAMES = MOVIE_SOUND_RATE * 5;
// Packets read while looking for the first picture before the file is
// taken as one without pictures.
constexpr int FIRST_PICTURE_PACKETS = 4096;
// How far before the position a seek goes first.
constexpr int64_t FIRST_SEEK_MARGIN_MS = 1000;
// How long a reader that does not wait for the decoder waits all the same
// before it takes silence for missing sound.
constexpr auto SOUND_GRACE = std::chrono::milliseconds(40);

void QuietLibraries() {
    static const bool done = [] {
        av_log_set_level(AV_LOG_FATAL);
        return true;
    }();
    (void)done;
}

AVCodecContext* OpenCodec(const AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (codec == nullptr) return nullptr;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (context == nullptr) return nullptr;
    // One thread: the pictures come out in the same order and at the same
    // moments of the stream every run.
    context->thread_count = 1;
    if (avcodec_parameters_to_context(context, stream->codecpar) < 0 || avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    return context;
}

}  // namespace

CMovieDecoder::~CMovieDecoder() { Close(); }

bool CMovieDecoder::Open(const std::string& hostPath, bool withSound) {
    QuietLibraries();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const std::string url = "file:" + hostPath;
    const int opened = avformat_open_input(&format, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0) {
        format = nullptr;
        return false;
    }
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    if (packet == nullptr || frame == nullptr || avformat_find_stream_info(format, nullptr) < 0) return false;
    if (!OpenStreams(withSound)) return false;
    ReadTimes();
    return DecodeFirstPicture();
}

bool CMovieDecoder::OpenStreams(bool withSound) {
    videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex < 0) return false;
    videoCodec = OpenCodec(format->streams[videoIndex]);
    if (videoCodec == nullptr) return false;
    if (withSound) {
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, videoIndex, nullptr, 0);
        if (index >= 0 && !OpenSound(index)) {
            avcodec_free_context(&soundCodec);
            swr_free(&resampler);
        }
    }
    // Packets of other streams are never looked at.
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (static_cast<int>(i) != videoIndex && static_cast<int>(i) != soundIndex) {
            format->streams[i]->discard = AVDISCARD_ALL;
        }
    }
    return true;
}

// A sound stream that cannot be decoded or converted leaves the movie
// silent; it does not stop it.
bool CMovieDecoder::OpenSound(int index) {
    soundCodec = OpenCodec(format->streams[index]);
    if (soundCodec == nullptr || soundCodec->sample_rate <= 0) return false;
    AVChannelLayout in{};
    if (av_channel_layout_check(&soundCodec->ch_layout) && soundCodec->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC) {
        if (av_channel_layout_copy(&in, &soundCodec->ch_layout) < 0) return false;
    } else {
        av_channel_layout_default(&in, std::max(1, soundCodec->ch_layout.nb_channels));
    }
    AVChannelLayout out{};
    av_channel_layout_default(&out, MOVIE_SOUND_CHANNELS);
    const int made = swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_S16, MOVIE_SOUND_RATE, &in,
                                         soundCodec->sample_fmt, soundCodec->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    if (made < 0 || swr_init(resampler) < 0) return false;
    soundIndex = index;
    return true;
}

// Positions count from the file's start time; the length is the file's
// duration, or the video stream's when the file does not know its own.
void CMovieDecoder::ReadTimes() {
    startUs = format->start_time != AV_NOPTS_VALUE ? format->start_time : 0;
    int64_t ms = 0;
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
        ms = format->duration / 1000;
    } else {
        const AVStream* video = format->streams[videoIndex];
        if (video->duration != AV_NOPTS_VALUE && video->duration > 0) {
            ms = av_rescale_q(video->duration, video->time_base, AVRational{1, 1000});
        }
    }
    lengthMs = static_cast<uint32_t>(std::clamp<int64_t>(ms, 0, std::numeric_limits<int32_t>::max()));
}

bool CMovieDecoder::DecodeFirstPicture() {
    for (int i = 0; i < FIRST_PICTURE_PACKETS; ++i) {
        {
            std::lock_guard<std::mutex> hold(mutex);
            if (!pictures.empty()) break;
        }
        if (!DecodeStep()) break;
    }
    std::lock_guard<std::mutex> hold(mutex);
    if (pictures.empty()) return false;
    width = pictures.front().frame->width;
    height = pictures.front().frame->height;
    return width > 0 && height > 0;
}

void CMovieDecoder::Start() {
    if (thread.joinable() || format == nullptr) return;
    thread = std::thread([this] { Run(); });
}

void CMovieDecoder::Abort() {
    {
        std::lock_guard<std::mutex> hold(mutex);
        quit = true;
    }
    decoderWake.notify_all();
    readerWake.notify_all();
    if (thread.joinable()) thread.join();
}

void CMovieDecoder::Close() {
    Abort();
    {
        std::lock_guard<std::mutex> hold(mutex);
        ClearLocked();
        av_frame_free(&current);
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&resampler);
    avcodec_free_context(&soundCodec);
    avcodec_free_context(&videoCodec);
    if (format != nullptr) avformat_close_input(&format);
}

void CMovieDecoder::ClearLocked() {
    for (Picture& p : pictures) av_frame_free(&p.frame);
    pictures.clear();
    sound.clear();
    soundFirst = 0;
    soundStarted = false;
}

// The thread rests while it has enough in store; a seek or the end of
// the movie's life wakes it.
void CMovieDecoder::Run() {
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(mutex);
            decoderWake.wait(hold, [this] { return quit || seekPending || (!atEnd && WantsMoreLocked()); });
            if (quit) return;
            if (seekPending) {
                SeekLocked();
                continue;
            }
        }
        DecodeStep();
    }
}

bool CMovieDecoder::WantsMoreLocked() const {
    const size_t buffered = sound.size() / MOVIE_SOUND_CHANNELS;
    if (soundCodec != nullptr && buffered < SOUND_AHEAD_FRAMES) return true;
    return pictures.size() < PICTURES_AHEAD && buffered < SOUND_MAX_FRAMES;
}

bool CMovieDecoder::DecodeStep() {
    if (av_read_frame(format, packet) < 0) {
        Drain();
        std::lock_guard<std::mutex> hold(mutex);
        if (!seekPending) {
            atEnd = true;
            settling = false;
        }
        readerWake.notify_all();
        return false;
    }
    if (packet->stream_index == videoIndex) {
        DecodeVideo(packet);
    } else if (packet->stream_index == soundIndex) {
        DecodeSound(packet);
    }
    av_packet_unref(packet);
    return true;
}

// The end of the file: what the decoders still hold comes out.
void CMovieDecoder::Drain() {
    DecodeVideo(nullptr);
    if (soundCodec == nullptr) return;
    DecodeSound(nullptr);
    ConvertSound(nullptr);  // what the resampler holds back
}

// A damaged packet is skipped; the decoder picks up at the next one.
void CMovieDecoder::DecodeVideo(const AVPacket* p) {
    if (avcodec_send_packet(videoCodec, p) < 0 && p != nullptr) return;
    while (avcodec_receive_frame(videoCodec, frame) == 0) {
        PushPicture(frame);
        av_frame_unref(frame);
    }
}

void CMovieDecoder::DecodeSound(const AVPacket* p) {
    if (avcodec_send_packet(soundCodec, p) < 0 && p != nullptr) return;
    while (avcodec_receive_frame(soundCodec, frame) == 0) {
        ConvertSound(frame);
        av_frame_unref(frame);
    }
}

int64_t CMovieDecoder::MsOf(int64_t timestamp, int streamIndex) const {
    const AVStream* stream = format->streams[streamIndex];
    const int64_t start = av_rescale_q(startUs, AVRational{1, AV_TIME_BASE}, stream->time_base);
    return av_rescale_q(timestamp - start, stream->time_base, AVRational{1, 1000});
}

// A picture without a time follows the previous one by a frame period.
void CMovieDecoder::PushPicture(const AVFrame* decoded) {
    int64_t ms = 0;
    if (decoded->best_effort_timestamp != AV_NOPTS_VALUE) {
        ms = MsOf(decoded->best_effort_timestamp, videoIndex);
    } else {
        const AVRational rate = av_guess_frame_rate(format, format->streams[videoIndex], nullptr);
        const int64_t period = rate.num > 0 ? av_rescale(1000, rate.den, rate.num) : 40;
        ms = lastPictureMs < 0 ? 0 : lastPictureMs + period;
    }
    ms = std::clamp<int64_t>(ms, 0, std::numeric_limits<int32_t>::max());
    lastPictureMs = ms;
    AVFrame* copy = av_frame_clone(decoded);
    if (copy == nullptr) return;
    std::lock_guard<std::mutex> hold(mutex);
    if (seekPending || !SettleLocked(static_cast<uint32_t>(ms))) {
        av_frame_free(&copy);
        return;
    }
    pictures.push_back(Picture{static_cast<uint32_t>(ms), copy});
    while (pictures.size() > PICTURES_MAX) {
        av_frame_free(&pictures.front().frame);
        pictures.pop_front();
    }
    readerWake.notify_all();
}

void CMovieDecoder::ConvertSound(const AVFrame* decoded) {
    const bool flushing = decoded == nullptr;
    const int inFrames = flushing ? 0 : decoded->nb_samples;
    const int room = swr_get_out_samples(resampler, inFrames);
    if (room <= 0) return;
    converted.resize(static_cast<size_t>(room) * MOVIE_SOUND_CHANNELS);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(converted.data())};
    const uint8_t** in = flushing ? nullptr : const_cast<const uint8_t**>(decoded->extended_data);
    const int got = swr_convert(resampler, out, room, in, inFrames);
    if (got <= 0) return;
    int64_t ptsFrame = -1;
    if (!flushing && decoded->best_effort_timestamp != AV_NOPTS_VALUE) {
        const AVStream* stream = format->streams[soundIndex];
        const int64_t start = av_rescale_q(startUs, AVRational{1, AV_TIME_BASE}, stream->time_base);
        ptsFrame = av_rescale_q(decoded->best_effort_timestamp - start, stream->time_base,
                                AVRational{1, static_cast<int>(MOVIE_SOUND_RATE)});
    }
    AppendSound(converted.data(), static_cast<uint32_t>(got), ptsFrame);
}

// The first sound after the start or a seek is placed by its time; the
// rest follows on without gaps, except where the stream itself leaves one.
void CMovieDecoder::AppendSound(const int16_t* samples, uint32_t frames, int64_t ptsFrame) {
    std::lock_guard<std::mutex> hold(mutex);
    if (seekPending) return;
    if (!soundStarted) {
        soundFirst = static_cast<uint64_t>(std::max<int64_t>(ptsFrame, 0));
        soundStarted = true;
    } else if (ptsFrame >= 0) {
        const uint64_t end = soundFirst + sound.size() / MOVIE_SOUND_CHANNELS;
        const uint64_t at = static_cast<uint64_t>(ptsFrame);
        // A jump of more than a few seconds is a damaged time, not a pause.
        if (at > end + SOUND_GAP_MIN_FRAMES && at <= end + SOUND_GAP_MAX_FRAMES) {
            sound.insert(sound.end(), static_cast<size_t>(at - end) * MOVIE_SOUND_CHANNELS, 0);
        }
    }
    sound.insert(sound.end(), samples, samples + static_cast<size_t>(frames) * MOVIE_SOUND_CHANNELS);
    readerWake.notify_all();
}

void CMovieDecoder::Seek(uint32_t ms) {
    std::unique_lock<std::mutex> hold(mutex);
    if (quit) return;
    seekMs = ms;
    seekMarginMs = FIRST_SEEK_MARGIN_MS;
    seekPending = true;
    ClearLocked();
    av_frame_free(&current);
    ++currentSerial;
    atEnd = false;
    if (!thread.joinable()) {
        SeekLocked();
        return;
    }
    decoderWake.notify_all();
    readerWake.wait(hold, [this] { return !seekPending || quit; });
}

// Seeks to a point some way before the position and decodes from there.
// Where the file has no index, a seek by time may land after the key
// picture the position needs; the first picture then comes too late, and
// the seek is made again from twice as far back, at last from the first
// byte.  Pictures and sound before the position are dropped as they are
// read.
void CMovieDecoder::SeekLocked() {
    soughtMs = std::max<int64_t>(0, static_cast<int64_t>(seekMs) - seekMarginMs);
    bool moved = false;
    if (soughtMs == 0) moved = av_seek_frame(format, -1, 0, AVSEEK_FLAG_BYTE | AVSEEK_FLAG_BACKWARD) >= 0;
    if (!moved) {
        const int64_t target = startUs + soughtMs * 1000;
        if (av_seek_frame(format, -1, target, AVSEEK_FLAG_BACKWARD) < 0) {
            av_seek_frame(format, -1, 0, AVSEEK_FLAG_BYTE | AVSEEK_FLAG_BACKWARD);
            soughtMs = 0;
        }
    }
    avcodec_flush_buffers(videoCodec);
    if (soundCodec != nullptr) {
        avcodec_flush_buffers(soundCodec);
        swr_close(resampler);
        swr_init(resampler);
    }
    lastPictureMs = -1;
    seekPending = false;
    settling = true;
    readerWake.notify_all();
}

// The first picture after a seek tells whether the seek went far enough
// back.  False when it did not and the seek is to be made again.
bool CMovieDecoder::SettleLocked(uint32_t ms) {
    if (!settling) return true;
    if (ms > seekMs && soughtMs > 0) {
        seekMarginMs = std::max<int64_t>(seekMarginMs * 2, FIRST_SEEK_MARGIN_MS);
        seekPending = true;
        ClearLocked();
        decoderWake.notify_all();
        return false;
    }
    settling = false;
    return true;
}

const AVFrame* CMovieDecoder::PictureAt(uint32_t ms, bool wait, uint64_t* serial) {
    std::unique_lock<std::mutex> hold(mutex);
    for (;;) {
        bool took = false;
        while (!settling && !pictures.empty() && (current == nullptr || pictures.front().ms <= ms)) {
            av_frame_free(&current);
            current = pictures.front().frame;
            pictures.pop_front();
            ++currentSerial;
            took = true;
        }
        if (took) decoderWake.notify_all();
        // A waiting picture is later than the position, so the current one
        // is the one for it.  A decoder that rests (or never ran) brings
        // no other.
        if (!wait || quit || atEnd || (!settling && !pictures.empty())) break;
        if (!thread.joinable() || !WantsMoreLocked()) break;
        readerWake.wait(hold);
    }
    if (serial != nullptr) *serial = currentSerial;
    return current;
}

void CMovieDecoder::DropSoundBeforeLocked(uint64_t first) {
    if (!soundStarted || first <= soundFirst) return;
    const uint64_t have = sound.size() / MOVIE_SOUND_CHANNELS;
    const uint64_t drop = std::min(have, first - soundFirst);
    sound.erase(sound.begin(), sound.begin() + static_cast<ptrdiff_t>(drop * MOVIE_SOUND_CHANNELS));
    soundFirst += drop;
    if (sound.empty()) soundFirst = std::max(soundFirst, first);
}

void CMovieDecoder::ReadSound(int16_t* out, uint32_t frames, uint64_t first, bool wait) {
    std::fill(out, out + static_cast<size_t>(frames) * MOVIE_SOUND_CHANNELS, int16_t{0});
    const uint64_t last = first + frames;
    const auto giveUp = std::chrono::steady_clock::now() + SOUND_GRACE;
    std::unique_lock<std::mutex> hold(mutex);
    for (;;) {
        DropSoundBeforeLocked(first);
        decoderWake.notify_all();
        const bool complete = !settling && soundStarted && soundFirst + sound.size() / MOVIE_SOUND_CHANNELS >= last;
        if (complete || quit || atEnd || soundCodec == nullptr) break;
        if (wait) {
            readerWake.wait(hold);
        } else if (readerWake.wait_until(hold, giveUp) == std::cv_status::timeout) {
            break;
        }
    }
    if (!soundStarted || settling) return;
    const uint64_t have = sound.size() / MOVIE_SOUND_CHANNELS;
    const uint64_t from = std::max(first, soundFirst);
    const uint64_t to = std::min(last, soundFirst + have);
    for (uint64_t t = from; t < to; ++t) {
        const size_t src = static_cast<size_t>(t - soundFirst) * MOVIE_SOUND_CHANNELS;
        const size_t dst = static_cast<size_t>(t - first) * MOVIE_SOUND_CHANNELS;
        out[dst] = sound[src];
        out[dst + 1] = sound[src + 1];
    }
    DropSoundBeforeLocked(last);
}

}  // namespace platform::ffmpeg

#endif  // VN_HAVE_FFMPEG
