// The abstract PCM decoder a streaming sound buffer reads from.  Positions
// and lengths are in samples per channel; Read hands out bytes of 16-bit
// signed little-endian PCM in whole frames.
#pragma once

#include <cstdint>

#include "platform/Audio.h"

class CDecoder {
public:
    virtual ~CDecoder() = default;

    virtual void Close() = 0;
    virtual bool IsOpen() = 0;
    // Decodes up to `bytes` bytes (whole frames) into dst; *bytesRead (when
    // given) gets the count.  Running into the stream's end sets the end
    // flag.  False when closed.
    virtual bool Read(void* dst, uint32_t bytes, uint32_t* bytesRead) = 0;
    virtual bool Seek(uint32_t sample) = 0;
    virtual uint32_t Tell() = 0;
    virtual bool IsEnd() = 0;
    virtual platform::WaveFormat GetFormat(platform::WaveFormat* format) = 0;
    virtual uint32_t GetTotalSamples() = 0;
    virtual uint32_t GetLoopStart() = 0;
    virtual uint32_t GetLoopEnd() = 0;
    // -1 loops without end, 0 plays once, n > 0 plays n further passes.
    virtual int GetLoopCount() = 0;
    virtual bool IsLong() = 0;
};
