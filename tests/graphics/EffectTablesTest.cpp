// The effects' generator and lookup block: the generator's first values for
// both seeds, the three tables' contents, and building the block once.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/effects/EffectRandom.h"
#include "graphics/effects/EffectTables.h"

namespace {

// Runs first in a fresh process: an unseeded generator starts from state 1.
TEST(EffectRandom, UnseededStartsAsSeed1) {
    // Holds only while nothing in the process has seeded or used the generator, so this test has
    // to stay the first. The values are the same as after EffectSrand(1) below.
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected) EXPECT_EQ(EffectRand(), value);
}

TEST(EffectRandom, FirstValuesOfBothSeeds) {
    EffectSrand(1);
    for (int value : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(EffectRand(), value);
    // Seeding again restarts the sequence whatever was drawn before. Seed 0 is the one
    // BuildEffectTables uses for its random bytes.
    EffectSrand(0);
    for (int value : {38, 7719, 21238, 2437, 8855, 11797, 8365, 32285}) EXPECT_EQ(EffectRand(), value);
}

TEST(EffectRandom, ValuesStayBelow32768) {
    EffectSrand(0xDEADBEEF);
    for (int i = 0; i < 100000; ++i) {
        const int v = EffectRand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, EFFECT_RAND_MAX);
    }
}

TEST(EffectTables, BlockKeepsItsLayout) {
    // 256 random bytes, 512 cosines of 4 bytes and 450 * 600 distances of 4 bytes: 256 + 2048 +
    // 1080000.
    EXPECT_EQ(sizeof(EffectTables), 1082304u);
    EXPECT_EQ(offsetof(EffectTables, cosine), 256u);
    EXPECT_EQ(offsetof(EffectTables, distance), 256u + 512u * 4u);
}

TEST(EffectTables, BuildFillsTheThreeTablesAndLeavesTheGeneratorAfter256Values) {
    auto block = std::make_unique<EffectTables>();
    EXPECT_EQ(BuildEffectTables(block.get()), block.get());
    // Low bytes of 38, 7719, 21238, 2437, 8855, 11797, 8365, 32285, ...
    const uint8_t random[] = {38, 39, 246, 133, 151, 21, 173, 29, 210, 148, 221, 196, 118, 25, 57, 49};
    // Each entry keeps the low byte of one generator value: 7719 is 0x1E27, so entry 1 is 0x27 =
    // 39.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(block->random[i], random[i]) << "random " << i;
    // Building seeds the generator and draws 256 values, and callers see the sequence go on from
    // there.
    EXPECT_EQ(EffectRand(), 9334) << "the 257th value after seeding with 0";

    struct Cos { int i; int32_t value; };
    // 512 steps make a full turn and 65536 stands for 1.0. Step 64 is 45 degrees: 46340.95, stored
    // without its fraction.
    const Cos cosines[] = {{0, 65536}, {1, 65531},   {64, 46340},   {100, 22078}, {128, 0},
                           {200, -50660}, {256, -65536}, {300, -56212}, {384, 0},  {511, 65531}};
    for (const Cos& c : cosines) EXPECT_EQ(block->cosine[c.i], c.value) << "cosine " << c.i;

    struct Dist { int dy; int dx; int32_t value; };
    // The length of (dx, dy) times 65536, cut to an integer: for (1, 1) 92681.9 becomes 92681. The
    // row is dy and the column dx; 449 and 599 are the last ones.
    const Dist distances[] = {{0, 0, 0}, {3, 4, 5 * 65536}, {4, 3, 5 * 65536}, {1, 1, 92681},
                              {1, 100, 6553927}, {0, 599, 599 * 65536}, {449, 599, 49060251}};
    for (const Dist& d : distances)
        EXPECT_EQ(block->distance[d.dy][d.dx], d.value) << "distance [" << d.dy << "][" << d.dx << "]";
    EXPECT_EQ(block->distance[449][599] >> 16, 748);
}

TEST(EffectTables, EnsureBuildsOnceAndFreeReleasesOnlyItsOwnBlock) {
    // Starts from a known state, as an earlier test in the same process may have built the block.
    FreeEffectTables();
    EXPECT_EQ(g_effectTables, nullptr);
    EnsureEffectTables();
    EffectTables* first = g_effectTables;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(g_effectTablesOwned, 1);
    // A rebuild would seed the generator with 0 again, so an unchanged sequence after seed 5 shows
    // that the second call did not build.
    EffectSrand(5);
    EnsureEffectTables();
    EXPECT_EQ(g_effectTables, first) << "a second call builds nothing";
    EffectSrand(5);
    const int afterSeed5 = EffectRand();
    EffectSrand(5);
    EnsureEffectTables();
    EXPECT_EQ(EffectRand(), afterSeed5) << "and leaves the generator alone";

    FreeEffectTables();
    EXPECT_EQ(g_effectTables, nullptr);
    EXPECT_EQ(g_effectTablesOwned, 0);

    // A block that the effects did not allocate is not freed.
    auto foreign = std::make_unique<EffectTables>();
    g_effectTables = foreign.get();
    FreeEffectTables();
    EXPECT_EQ(g_effectTables, foreign.get());
    // The block belongs to the unique_ptr and dies with this test, so the global must not keep
    // pointing at it.
    g_effectTables = nullptr;
}

TEST(EffectTables, AngleIndexesWrapAndSineIsAQuarterBehind) {
    EnsureEffectTables();
    ASSERT_NE(g_effectTables, nullptr);
    EXPECT_EQ(EffectCos(0), 65536);
    EXPECT_EQ(EffectCos(512), 65536);
    // Index -1 wraps to 511, one step before a full turn.
    EXPECT_EQ(EffectCos(-1), 65531);
    EXPECT_EQ(EffectSin(128), 65536);
    EXPECT_EQ(EffectSin(0), 0);
    // The sine of a is the cosine of a - 128: here -256 wraps to 256, half a turn, which is
    // -65536.
    EXPECT_EQ(EffectSin(-128), -65536);
    EXPECT_EQ(EffectSin(64), 46340);
}

}  // namespace
