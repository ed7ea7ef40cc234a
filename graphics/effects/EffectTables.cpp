/*
 * Builds the lookup block on first request and frees it at exit; the owned flag ties the two
 * together.
 */
#include "graphics/effects/EffectTables.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>

#include "graphics/effects/EffectRandom.h"

EffectTables* g_effectTables = nullptr;
uint8_t g_effectTablesOwned = 0;

namespace {

// Registers the release of the block once, when the program starts.
struct CEffectTablesExit {
    // Registered even if no block is ever built; FreeEffectTables then returns at once.
    CEffectTablesExit() { std::atexit(FreeEffectTables); }
};
const CEffectTablesExit g_effectTablesExit;

void BuildRandom(EffectTables* block) {
    // Restarts the shared generator, so a seed set earlier by other code is lost.
    EffectSrand(0);
    for (uint8_t& r : block->random) r = static_cast<uint8_t>(EffectRand() & 0xFF);
}

void BuildCosine(EffectTables* block) {
    for (int i = 0; i < EFFECT_COSINE_COUNT; ++i) {
        double c = std::cos(i * std::numbers::pi / 256.0) * EFFECT_FIXED_ONE;
        block->cosine[i] = static_cast<int32_t>(c);  // truncates toward zero
    }
}

void BuildDistance(EffectTables* block) {
    for (int dy = 0; dy < EFFECT_DISTANCE_ROWS; ++dy) {
        int32_t* row = block->distance[dy];
        for (int dx = 0; dx < EFFECT_DISTANCE_COLUMNS; ++dx) {
            // For dy = 3, dx = 4 this is 5 * 65536 = 327680; the far corner, about 748.6, still
            // fits 32 bits.
            double d = std::sqrt(static_cast<double>(dy * dy + dx * dx)) * EFFECT_FIXED_ONE;
            row[dx] = static_cast<int32_t>(d);
        }
    }
}

}  // namespace

EffectTables* BuildEffectTables(EffectTables* block) {
    BuildRandom(block);
    BuildCosine(block);
    BuildDistance(block);
    return block;
}

void EnsureEffectTables() {
    if (g_effectTables) return;
    EffectTables* block = new (std::nothrow) EffectTables;
    if (!block) return;
    // The pointer is published only once the tables are filled.
    g_effectTables = BuildEffectTables(block);
    g_effectTablesOwned = 1;
}

void FreeEffectTables() {
    // A block not allocated by EnsureEffectTables is left alone.
    if (!g_effectTablesOwned) return;
    delete g_effectTables;
    g_effectTables = nullptr;
    g_effectTablesOwned = 0;
}
