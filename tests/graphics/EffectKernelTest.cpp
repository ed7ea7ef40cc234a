// The SSE2 and AVX2 effect kernels held to their plain models byte for byte: random
// pictures, every width from 1 to 33, odd starting offsets, in-place old
// planes, the progress values at the edges of each kernel's range and, for
// the column kernels, per-column tables made from the level.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "graphics/effects/EffectKernels.h"

namespace {

constexpr int MAX_WIDTH = 33;  // several whole AVX2 groups and every tail
constexpr int ROWS = 3;
constexpr int MARGIN = 3;  // pixels before the area in each row (odd offsets)
constexpr int PITCH_PIXELS = MAX_WIDTH + 2 * MARGIN;

// Rows of random pixels; the area starts `offset` pixels into each row.
struct Picture {
    std::vector<uint8_t> bytes;
    explicit Picture(std::mt19937& rng) : bytes(PITCH_PIXELS * 4 * ROWS) {
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
    }
    EffectPlane Plane(int offset) { return {bytes.data() + offset * 4, PITCH_PIXELS * 4}; }
};

// Random bytes, but with the extremes 0 and 255 frequent.
void Sprinkle(Picture& pic, std::mt19937& rng) {
    for (uint8_t& b : pic.bytes) {
        const unsigned r = rng() % 8;
        if (r == 0) b = 0;
        if (r == 1) b = 255;
    }
}

const int LEVELS[] = {-65536, -1, 0, 1, 2, 3, 31, 32, 64, 103, 104, 127, 128, 129, 153, 154, 200, 224,
                      254,    255, 256, 257, 258, 300, 511, 65535, 65536};

// The kinds of kernel with their common call shape: dst, new, old, mask.
enum class Kind {
    CrossFade,
    CrossFadeOffset,
    InterlaceFade,
    InterlaceInvert,
    Dither,
    FadeViaGrey,
    MaskWipe,
    MaskFade,
    RampBlend,
    ColumnSpanCopy,
};

struct KernelCase {
    const char* name;
    Kind kind;
    int lowLevel;  // the kernel's defined range of levels
    int highLevel;
};

void PrintTo(const KernelCase& kc, std::ostream* os) { *os << kc.name; }

enum class Variant { Model, Sse2, Avx2 };

#define VN_PICK(name) (v == Variant::Model ? name##C : v == Variant::Sse2 ? name##Sse2 : name##Avx2)

// Per-column tables of the column kernels, from the level: ramp weights
// 0 to 255 with frequent zeros, and row spans around the area's rows 5 to
// 7 (empty ones among them).
struct ColumnTables {
    int32_t weights[MAX_WIDTH];
    int32_t top[MAX_WIDTH];
    int32_t bottom[MAX_WIDTH];
    static constexpr int FIRST_ROW = 5;
    explicit ColumnTables(int level) {
        for (int i = 0; i < MAX_WIDTH; ++i) {
            const unsigned mix = static_cast<unsigned>(i) * 2654435761u ^ static_cast<unsigned>(level) * 40503u;
            weights[i] = mix % 5 == 0 ? 0 : static_cast<int32_t>((mix >> 8) & 0xFF);
            top[i] = FIRST_ROW - 1 + static_cast<int32_t>((mix >> 3) % 5);
            bottom[i] = top[i] + static_cast<int32_t>((mix >> 11) % 4);
        }
    }
};

void RunKernel(Kind kind, Variant v, EffectPlane d, EffectPlane n, EffectPlane o, EffectPlane m, int w, int h,
         int level, int firstColumn) {
    const ColumnTables tables(level);
    switch (kind) {
    case Kind::CrossFade:
        VN_PICK(CrossFadeArea)(d, n, o, w, h, level);
        break;
    case Kind::CrossFadeOffset:
        VN_PICK(CrossFadeOffsetArea)(d, n, o, w, h, level);
        break;
    case Kind::InterlaceFade:
        VN_PICK(InterlaceFadeArea)(d, n, w, h, level);
        break;
    case Kind::InterlaceInvert:
        VN_PICK(InterlaceInvertArea)(d, n, o, w, h, level);
        break;
    case Kind::Dither:
        VN_PICK(DitherArea)(d, n, w, h, level & 3, firstColumn,
                                                static_cast<uint16_t>(level * 2654435761u >> 7));
        break;
    case Kind::FadeViaGrey:
        VN_PICK(FadeViaGreyArea)(d, n, o, w, h, level);
        break;
    case Kind::MaskWipe:
        VN_PICK(MaskWipeArea)(d, n, o, m, w, h, level * 320 / 256);
        break;
    case Kind::MaskFade:
        VN_PICK(MaskFadeArea)(d, n, o, m, w, h, level);
        break;
    case Kind::RampBlend:
        VN_PICK(RampBlendArea)(d, n, w, h, tables.weights);
        break;
    case Kind::ColumnSpanCopy:
        VN_PICK(ColumnSpanCopyArea)(d, n, w, h, ColumnTables::FIRST_ROW, tables.top, tables.bottom);
        break;
    }
}

// One vector variant against the model over every level, width and
// placement of the old plane.
void CompareWithModel(const KernelCase& kc, Variant variant) {
    const char* variantName = variant == Variant::Sse2 ? "SSE2" : "AVX2";
    std::mt19937 rng(12345);
    for (int level : LEVELS) {
        if (level < kc.lowLevel || level > kc.highLevel) continue;
        for (int w = 1; w <= MAX_WIDTH; ++w) {
            for (int inPlace = 0; inPlace < 2; ++inPlace) {
                const int offset = 1 + (w % MARGIN);
                Picture newPic(rng), oldPic(rng), mask(rng), start(rng);
                Sprinkle(newPic, rng);
                Sprinkle(oldPic, rng);
                Sprinkle(mask, rng);
                Picture model = start;
                Picture vector = start;
                // In place: the old picture is the destination itself.
                auto oldOf = [&](Picture& dst) { return inPlace ? dst.Plane(offset) : oldPic.Plane(offset); };
                RunKernel(kc.kind, Variant::Model, model.Plane(offset), newPic.Plane(offset), oldOf(model),
                          mask.Plane(offset), w, ROWS, level, offset);
                RunKernel(kc.kind, variant, vector.Plane(offset), newPic.Plane(offset), oldOf(vector),
                          mask.Plane(offset), w, ROWS, level, offset);
                for (size_t b = 0; b < model.bytes.size(); ++b) {
                    ASSERT_EQ(model.bytes[b], vector.bytes[b])
                        << variantName << " " << kc.name << " level " << level << " width " << w << " in place "
                        << inPlace << " byte " << b << " (row " << b / (PITCH_PIXELS * 4) << ", pixel "
                        << (b % (PITCH_PIXELS * 4)) / 4 << ", channel " << b % 4 << ")";
                }
            }
        }
    }
}

class EffectKernelTest : public ::testing::TestWithParam<KernelCase> {};

TEST_P(EffectKernelTest, Sse2MatchesModel) { CompareWithModel(GetParam(), Variant::Sse2); }

TEST_P(EffectKernelTest, Avx2MatchesModel) {
    if (!EffectKernelsUseAvx2()) GTEST_SKIP() << "the processor has no AVX2";
    CompareWithModel(GetParam(), Variant::Avx2);
}

INSTANTIATE_TEST_SUITE_P(Kernels, EffectKernelTest,
                         ::testing::Values(KernelCase{"CrossFade", Kind::CrossFade, 1, 255},
                                           KernelCase{"CrossFadeOffset", Kind::CrossFadeOffset, -65536, 65536},
                                           KernelCase{"InterlaceFade", Kind::InterlaceFade, 1, 255},
                                           KernelCase{"InterlaceInvert", Kind::InterlaceInvert, 1, 255},
                                           KernelCase{"Dither", Kind::Dither, -65536, 65536},
                                           KernelCase{"FadeViaGrey", Kind::FadeViaGrey, -65536, 65536},
                                           KernelCase{"MaskWipe", Kind::MaskWipe, -1, 65536},
                                           KernelCase{"MaskFade", Kind::MaskFade, -1, 65536},
                                           KernelCase{"RampBlend", Kind::RampBlend, -65536, 65536},
                                           KernelCase{"ColumnSpanCopy", Kind::ColumnSpanCopy, -65536, 65536}),
                         [](const ::testing::TestParamInfo<KernelCase>& info) { return std::string(info.param.name); });

// The models themselves against the formulas on single pixels.
TEST(EffectKernelModel, MaskWipeWeightsFollowTheThreshold) {
    // Mask value k, threshold t: old 0, new 255 in every channel gives
    // (255*W[k]) >> 8.
    struct Row { int k; int t; int expected; };
    const Row rows[] = {
        {255, 0, 0}, {255, 1, 0},  {255, 2, (255 * 4) >> 8}, {255, 64, (255 * 252) >> 8},
        {255, 65, 254}, {0, 256, 0}, {0, 257, (255 * 4) >> 8}, {0, 318, (255 * 248) >> 8},
        {128, 130, (255 * 8) >> 8}, {128, 192, 254},
    };
    for (const Row& r : rows) {
        uint8_t d[4] = {9, 9, 9, 0x77};
        uint8_t n[4] = {255, 255, 255, 0};
        uint8_t o[4] = {0, 0, 0, 0};
        uint8_t m[4] = {static_cast<uint8_t>(r.k), 0, 0, 0};
        MaskWipeAreaC({d, 4}, {n, 4}, {o, 4}, {m, 4}, 1, 1, r.t);
        EXPECT_EQ(d[0], r.expected) << "k " << r.k << " t " << r.t;
        EXPECT_EQ(d[3], 0x77) << "the alpha byte is left";
    }
}

}  // namespace
