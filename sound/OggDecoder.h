// Ogg Vorbis decoding (vorbisfile) of one sound: a loose file or an archive
// entry, read in place through its own file handle.  Only seekable streams
// are taken.  The loop count is held here and applied by the streaming
// buffer.
#pragma once

#include <memory>
#include <string_view>

#include "sound/Decoder.h"
#include "sound/OggSource.h"

struct OggVorbis_File;

class COggDecoder : public CDecoder {
public:
    COggDecoder();
    ~COggDecoder() override;
    COggDecoder(const COggDecoder&) = delete;
    COggDecoder& operator=(const COggDecoder&) = delete;

    // Opens the named stream (completed against the resource directory
    // unless absolute).  False when the decoder is open already, or the
    // stream is missing, no Ogg Vorbis or not seekable, or its headers
    // are damaged or unsafe to decode (sound/VorbisHeaderCheck.h).  An
    // archive entry stored with packing stages is unpacked into memory and
    // decoded there.
    bool Open(std::string_view name);

    void Close() override;
    bool IsOpen() override;
    bool Read(void* dst, uint32_t bytes, uint32_t* bytesRead) override;
    bool Seek(uint32_t sample) override;
    uint32_t Tell() override;
    bool IsEnd() override;
    platform::WaveFormat GetFormat(platform::WaveFormat* format) override;
    uint32_t GetTotalSamples() override;
    uint32_t GetLoopStart() override;
    uint32_t GetLoopEnd() override;
    int GetLoopCount() override;
    bool IsLong() override;

    // False for a count below -1 (the count is then unchanged).
    bool SetLoopCount(int count);
    // Seconds; 0 when closed.
    double GetTotalTime();
    double GetTimePosition();

private:
    bool OpenSource(std::string_view name);
    bool CheckSource();

    COggSource source;
    std::unique_ptr<OggVorbis_File> vorbis;
    bool open = false;
    platform::WaveFormat format{};
    uint32_t totalSamples = 0;
    int loopCount = 0;
    bool endReached = false;
    // A failed seek leaves vorbisfile at no known place: nothing more is
    // decoded (the stream has ended) until a seek succeeds.
    bool lost = false;
};
