// The effect lookup block: random bytes, fixed-point cosines and fixed-point
// distances that the geometric and wave effects read instead of calling the
// generator, trigonometry or square roots per pixel.  It is built the first
// time an effect asks for it and lives until the process exits.
#pragma once

#include <cstdint>

constexpr int EFFECT_RANDOM_COUNT = 256;
constexpr int EFFECT_COSINE_COUNT = 512;   // one full period: a*pi/256 for a = 0..511
constexpr int EFFECT_DISTANCE_ROWS = 450;  // |dy| 0..449
constexpr int EFFECT_DISTANCE_COLUMNS = 600;  // |dx| 0..599
constexpr int EFFECT_FIXED_ONE = 65536;  // 16.16 fixed point

struct EffectTables {
    // Low byte of the i-th value of the effect generator after seeding with 0.
    uint8_t random[EFFECT_RANDOM_COUNT];
    // cos(i*pi/256) * 65536, truncated toward zero.
    int32_t cosine[EFFECT_COSINE_COUNT];
    // sqrt(dy*dy + dx*dx) * 65536, truncated toward zero, as [dy][dx].
    int32_t distance[EFFECT_DISTANCE_ROWS][EFFECT_DISTANCE_COLUMNS];
};
static_assert(sizeof(EffectTables) == 1082304, "the lookup block keeps its size and layout");

// The block, or null while it has not been built (or could not be allocated).
extern EffectTables* g_effectTables;
// 1 while g_effectTables was allocated by EnsureEffectTables and must be freed.
extern uint8_t g_effectTablesOwned;

// Allocates and builds the block when there is none yet; otherwise does
// nothing.  When the allocation fails g_effectTables stays null.
void EnsureEffectTables();

// Fills the three tables of `block` in order (seeding the effect generator
// with 0 and drawing 256 values, then the cosines, then the distances row by
// row) and returns it.
EffectTables* BuildEffectTables(EffectTables* block);

// Frees the block when EnsureEffectTables allocated it.  Runs at exit.
void FreeEffectTables();

// cos(a*pi/256) and sin(a*pi/256) in 16.16 fixed point for any angle index a.
// The block must exist.
inline int32_t EffectCos(int a) {
    return g_effectTables->cosine[static_cast<unsigned>(a) & (EFFECT_COSINE_COUNT - 1)];
}
inline int32_t EffectSin(int a) {
    return g_effectTables->cosine[(static_cast<unsigned>(a) - 128u) & (EFFECT_COSINE_COUNT - 1)];
}
