/*
 * Picks the audio backend: the headless device when IsHeadless() is true, the real one otherwise.
 */
#include "platform/Audio.h"

#include "platform/Platform.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/sdl/SdlAudio.h"

namespace platform {

std::unique_ptr<AudioDevice> CreateAudioDevice() {
    return IsHeadless() ? headless::CreateAudioDevice() : real::CreateAudioDevice();
}

}  // namespace platform
