// Internal: the headless implementation of platform/Audio.h.
#pragma once

#include <memory>

#include "platform/Audio.h"

namespace platform::headless {
std::unique_ptr<AudioDevice> CreateAudioDevice();
}
