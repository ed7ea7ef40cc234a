// Internal: the SDL implementation of platform/Audio.h.
#pragma once

#include <memory>

#include "platform/Audio.h"

namespace platform::real {
std::unique_ptr<AudioDevice> CreateAudioDevice();
}
