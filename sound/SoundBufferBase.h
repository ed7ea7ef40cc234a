// The abstract sound buffer a sound channel plays through.
#pragma once

#include <cstdint>

class CSoundBufferBase {
public:
    virtual ~CSoundBufferBase() = default;

    virtual bool Play() = 0;
    virtual bool Stop() = 0;
    virtual bool IsPlaying() = 0;
    // Hundredths of a decibel, -10,000 (silence) to 0.
    virtual bool SetVolume(int32_t hundredthsDb) = 0;
    virtual bool GetVolume(int32_t* hundredthsDb) = 0;
};
