// The process-wide pseudo-random sequence of the effects (and of the other
// drawing code that wants the same sequence, such as the choice sparkles).
// It is the classic linear congruential generator of the C library:
//   state := state * 214013 + 2531011   (32-bit, wrapping)
//   value := (state >> 16) & 0x7FFF
// Seeding with 0 makes the state 0; before any seeding the state is 1, so
// the sequence is the same on every run.  Main thread only.
#pragma once

#include <cstdint>

constexpr int EFFECT_RAND_MAX = 0x7FFF;

// Sets the generator's state to `seed`.
void EffectSrand(uint32_t seed);

// Advances the generator and returns the next value, 0 to EFFECT_RAND_MAX.
int EffectRand();
