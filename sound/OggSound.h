// One sound of a channel: an Ogg Vorbis decoder and the streaming buffer
// that plays it.  A sound object plays one file for its whole life; to
// play another, the caller deletes it and makes a new one.
#pragma once

#include <memory>
#include <string>

#include "sound/OggDecoder.h"
#include "sound/SoundBuffer.h"

// The buffer volume, in hundredths of a decibel, of a percentage (clamped
// to 0..100): silence at 0, else 2000 * log10(percent / 100) truncated
// toward zero (50 gives -602, 1 gives -4000, 100 gives 0).
int32_t PercentToVolume(int percent);

class COggSound {
public:
    COggSound();
    virtual ~COggSound();
    COggSound(const COggSound&) = delete;
    COggSound& operator=(const COggSound&) = delete;

    // Stops the sound if it plays; true.
    virtual bool Stop();
    // Starts from the beginning: -1 loops without end, 0 plays once, n
    // plays n further passes.  False when nothing was loaded.
    virtual bool Play(int loopCount);
    // Sets the buffer's volume from a percentage; true.
    virtual bool SetVolume(int percent);
    // Called after loading; nothing to do.
    virtual bool AfterOpen();
    // Opens the file and creates the streaming buffer.  A file that cannot
    // be opened fails silently; a buffer that cannot be made shows a box.
    virtual bool OggOpen(const std::string& path);
    virtual int Unsupported();
    virtual double GetTotalTime();
    virtual double GetTimePosition();

    // The channels' stopped test: no created buffer, or it does not play.
    bool IsBufferStopped();

protected:
    std::unique_ptr<COggDecoder> decoder;
    std::unique_ptr<CSoundBuffer> buffer;
};
