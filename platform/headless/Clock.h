// Control of the headless backend's virtual clock (tests and tools).
#pragma once

#include <cstdint>

namespace platform::headless {

// The virtual time in milliseconds (NowMs is its low 32 bits).
uint64_t VirtualNow();

// Moves the clock forward by ms, firing every due timer in time order on
// the calling thread.
void AdvanceClock(uint32_t ms);

// Sets the clock back to start and removes every timer (between tests).
void ResetClock(uint64_t start = 0);

}  // namespace platform::headless
