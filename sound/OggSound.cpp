/*
 * Ties one decoder to one streaming buffer and forwards playback calls to the pair. OggOpen opens
 * the decoder first, because the buffer is built from the decoder's format, and Play needs both.
 * Once the buffer is created its refill thread also uses the decoder, so setting the loop count
 * and asking for times go through the buffer's lock.
 */
#include "sound/OggSound.h"

#include <algorithm>
#include <cmath>

#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "sound/DSound.h"

int32_t PercentToVolume(int percent) {
    percent = std::clamp(percent, 0, 100);
    // Zero is taken out first because log10(0) is minus infinity, which has no int32_t value.
    if (percent == 0) return platform::DSBVOLUME_MIN;
    // log10 of the percentage itself keeps 1, 10 and 100 exact.
    return static_cast<int32_t>(2000.0 * (std::log10(static_cast<double>(percent)) - 2.0));
}

COggSound::COggSound() : decoder(std::make_unique<COggDecoder>()) {}

COggSound::~COggSound() {
    if (buffer && buffer->IsCreated() && buffer->IsPlaying()) buffer->Stop();
    buffer.reset();  // ends the refill thread before the decoder goes
    decoder.reset();
}

bool COggSound::Stop() {
    if (buffer && buffer->IsCreated() && buffer->IsPlaying()) return buffer->Stop();
    return true;
}

bool COggSound::Play(int loopCount) {
    if (!buffer || !buffer->IsCreated() || !decoder->IsOpen()) return false;
    {
        // CSoundBuffer::Play copies the loop count when it starts, so the count must be set before
        // that call.
        platform::CriticalSectionLock hold(buffer->GetLock());
        decoder->SetLoopCount(loopCount);
    }
    return buffer->Play();
}

bool COggSound::SetVolume(int percent) {
    if (buffer) buffer->SetVolume(PercentToVolume(percent));
    return true;
}

bool COggSound::AfterOpen() { return true; }

bool COggSound::OggOpen(const std::string& path) {
    if (!decoder->Open(path)) return false;
    // Fails without a message box and leaves the decoder open.
    if (!g_dsound.GetDevice()) return false;
    if (!buffer) buffer = std::make_unique<CSoundBuffer>();
    if (buffer->Create(g_dsound, decoder.get())) return true;
    const std::string text = "\"" + platform::GbkToUtf8(path) + "\"のSoundBufferを作れなかった";
    platform::ShowMessageBox(text, "Error:OggOpen", platform::MB_OK);
    return false;
}

int COggSound::Unsupported() { return 0; }

double COggSound::GetTotalTime() {
    // Without a buffer there is no refill thread, so the decoder needs no lock.
    if (!buffer) return decoder->GetTotalTime();
    platform::CriticalSectionLock hold(buffer->GetLock());
    return decoder->GetTotalTime();
}

double COggSound::GetTimePosition() {
    if (!buffer) return decoder->GetTimePosition();
    platform::CriticalSectionLock hold(buffer->GetLock());
    return decoder->GetTimePosition();
}

bool COggSound::IsBufferStopped() { return !buffer || !buffer->IsCreated() || !buffer->IsPlaying(); }
