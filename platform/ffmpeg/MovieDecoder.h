// The decoding half of a movie: the file, its video and sound decoders and
// the thread that runs them ahead of playback.
//
// The thread keeps a few pictures and half a second of sound in store and
// sleeps while that is enough.  Pictures are kept as the decoder made them
// (converted to BGRA only when shown); sound is converted to the mixer's
// 44,100 Hz 16-bit stereo and laid on the movie's timeline: sample frame
// n of the timeline is n / 44,100 seconds after the file's start time.
//
// Readers (the game thread for pictures, the sound refill thread for
// sound) either wait for the decoder until what they ask for is decoded
// (the headless backend: every run the same) or take what is there.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

namespace platform::ffmpeg {

constexpr uint32_t MOVIE_SOUND_RATE = 44100;
constexpr uint32_t MOVIE_SOUND_CHANNELS = 2;

class CMovieDecoder {
public:
    CMovieDecoder() = default;
    ~CMovieDecoder();
    CMovieDecoder(const CMovieDecoder&) = delete;
    CMovieDecoder& operator=(const CMovieDecoder&) = delete;

    // Opens the file (a host path) and decodes up to its first picture.
    // withSound: decode the sound stream too, when there is one.  False
    // when the file cannot be read, has no video stream or gives no
    // picture.
    bool Open(const std::string& hostPath, bool withSound);
    // Starts the decoding thread.
    void Start();
    // Wakes every waiting reader for good and stops the thread.
    void Abort();

    uint32_t LengthMs() const { return lengthMs; }
    int Width() const { return width; }
    int Height() const { return height; }
    bool HasSound() const { return soundCodec != nullptr; }

    // Goes on decoding from a position (milliseconds from the start time);
    // what was decoded before is dropped.
    void Seek(uint32_t ms);

    // The picture for a position: the latest one not later than it (before
    // the first picture's time, the first picture).  With wait, first waits
    // until the decoder is past the position or at the end.  The picture
    // stays valid until the next call, Seek or Abort; null when none.
    // *serial changes whenever the picture does.
    const AVFrame* PictureAt(uint32_t ms, bool wait, uint64_t* serial);

    // Sample frames [first, first + frames) of the timeline, interleaved
    // stereo, into out; silence where the stream has none.  With wait,
    // waits until the decoder has them or the sound ended; without, waits
    // a little and gives silence for what is still missing.
    void ReadSound(int16_t* out, uint32_t frames, uint64_t first, bool wait);

private:
    struct Picture {
        uint32_t ms;
        AVFrame* frame;
    };

    bool OpenStreams(bool withSound);
    bool OpenSound(int index);
    bool DecodeFirstPicture();
    void ReadTimes();
    void Run();
    // One packet read and decoded; false at the end of the file.
    bool DecodeStep();
    void Drain();
    void DecodeVideo(const AVPacket* packet);
    void DecodeSound(const AVPacket* packet);
    void ConvertSound(const AVFrame* frame);
    void SeekLocked();
    bool SettleLocked(uint32_t ms);
    bool WantsMoreLocked() const;
    void PushPicture(const AVFrame* frame);
    void AppendSound(const int16_t* samples, uint32_t frames, int64_t ptsFrame);
    void DropSoundBeforeLocked(uint64_t first);
    void ClearLocked();
    int64_t MsOf(int64_t timestamp, int streamIndex) const;
    void Close();

    // Owned by the decoding thread once it runs (by Open before).
    AVFormatContext* format = nullptr;
    AVCodecContext* videoCodec = nullptr;
    AVCodecContext* soundCodec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int videoIndex = -1;
    int soundIndex = -1;
    int64_t startUs = 0;  // the file's start time, in microseconds
    int64_t lastPictureMs = -1;
    std::vector<int16_t> converted;

    uint32_t lengthMs = 0;
    int width = 0;
    int height = 0;

    // Shared, under mutex.
    mutable std::mutex mutex;
    std::condition_variable decoderWake;
    std::condition_variable readerWake;
    std::deque<Picture> pictures;  // decoded, not yet due
    AVFrame* current = nullptr;    // the picture last handed out
    uint64_t currentSerial = 0;
    std::deque<int16_t> sound;     // interleaved, from soundFirst on
    uint64_t soundFirst = 0;       // timeline frame of sound's front
    bool soundStarted = false;     // soundFirst is known
    bool atEnd = false;
    bool seekPending = false;
    uint32_t seekMs = 0;           // the position asked for
    int64_t seekMarginMs = 0;      // how far before it the seek goes
    int64_t soughtMs = 0;          // where the seek went
    bool settling = false;         // no picture since the seek yet
    bool quit = false;
    std::thread thread;
};

}  // namespace platform::ffmpeg
