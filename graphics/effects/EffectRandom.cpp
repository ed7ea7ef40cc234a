/*
 * Keeps one 32-bit state shared by all callers, so each draw or reseed shifts what the others get
 * next.
 */
#include "graphics/effects/EffectRandom.h"

namespace {

constexpr uint32_t RAND_MULTIPLIER = 214013u;
constexpr uint32_t RAND_INCREMENT = 2531011u;
constexpr uint32_t RAND_INITIAL_STATE = 1u;

uint32_t g_effectRandState = RAND_INITIAL_STATE;

}  // namespace

void EffectSrand(uint32_t seed) { g_effectRandState = seed; }

int EffectRand() {
    // From state 0 this gives 2531011, which returns 38.
    g_effectRandState = g_effectRandState * RAND_MULTIPLIER + RAND_INCREMENT;
    return static_cast<int>((g_effectRandState >> 16) & EFFECT_RAND_MAX);
}
