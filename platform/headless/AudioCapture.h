// The headless backend's sound card: everything its mixer produced, as
// interleaved stereo 16-bit samples at 44,100 Hz, from the moment the first
// audio device was initialised or the capture was last cleared.
//
// The mixer runs as a periodic timer of the virtual clock (every
// HEADLESS_MIX_PERIOD_MS), mixing exactly the frames that the virtual time
// since the capture's start calls for.  After each slice it waits until
// the refill threads that the slice's position notifications woke have
// done their work, so a run is the same every time.
//
// ResetClock drops every timer, the mixer's too: call ClearCapturedAudio
// after it, which starts the capture and the mixer afresh at the current
// virtual time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::headless {

constexpr uint32_t HEADLESS_MIX_PERIOD_MS = 10;

// A copy of the captured samples (left, right, left, right, ...).
std::vector<int16_t> CapturedAudio();
// The number of captured stereo frames.
size_t CapturedFrames();
// Empties the capture and restarts the mixer's timer from now.
void ClearCapturedAudio();

// While false, initialising an audio device fails as it does on a machine
// without a sound device (true at start).
void SetAudioDeviceAvailable(bool available);

}  // namespace platform::headless
