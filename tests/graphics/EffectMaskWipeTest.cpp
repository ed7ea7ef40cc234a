// Mask wipes (effects 40 to 59, 69 and 70) and the mask fade (effect 32) on
// small coded pictures and masks, compared pixel by pixel with the
// threshold and weight formulas evaluated here; the mask picture's file
// names, loading, and the behaviour without a usable mask.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "graphics/Dib.h"
#include "graphics/effects/EffectMask.h"
#include "graphics/effects/Effects.h"
#include "platform/File.h"
#include "tools/fixtures/BmpWriter.h"
#include "support/CodedPicture.h"

namespace {

using namespace coded_picture;

// Mask greys around the edges of the wipe's ramp.
constexpr int GREYS[] = {0, 1, 2, 3, 64, 127, 128, 129, 200, 254, 255};
// Must equal the number of entries in GREYS, since MaskPixel takes its index modulo this count.
constexpr int GREY_COUNT = 11;

// Alpha varies with the position, so a destination alpha that is lost or taken from another pixel
// shows up in the comparison.
uint32_t DstPixel(int x, int y) { return Pack(0x11 * (x % 4), 0x5A, 0xA5 - y, 0x80 + x + 8 * y); }
// A grey mask as the loader makes it from an 8-bit file: B = G = R.
uint32_t MaskPixel(int x, int y) {
    // A step in x moves three entries along the eleven greys and a step in y moves five, so
    // neighbouring pixels differ and a shifted or transposed mask read is noticed.
    const int k = GREYS[(3 * x + 5 * y) % GREY_COUNT];
    return Pack(k, k, k, 0);
}

// old + ((new - old)*weight >> 8) per colour byte, the destination's alpha kept.
uint32_t Blend(uint32_t n, uint32_t o, int weight, uint32_t keep) {
    int ch[3];
    // The shift rounds down for negative differences too: from old 255 to new 0 at weight 128,
    // -32640 >> 8 is -128, which gives 127. Weight 255 does not quite reach the new colour: from 0
    // to 255 it gives 254.
    for (int c = 0; c < 3; ++c) ch[c] = Channel(o, c) + (((Channel(n, c) - Channel(o, c)) * weight) >> 8);
    return WithAlpha(Pack(ch[0], ch[1], ch[2], 0), keep);
}

// The wipe's weight of mask value k at progress p.
int WipeWeight(int k, int p) {
    // The threshold runs past 256 so that the darkest mask value can finish its ramp: at p = 256,
    // t is 320, which is 256 + 64. The division truncates, so p = 103 gives 128 and p = 104 gives
    // 130.
    const int t = p * 320 / 256;
    // Lies in 1 to 256, so bright mask pixels pass the threshold first and black ones last.
    const int v = 256 - k;
    if (v >= t) return 0;
    // The ramp below is 63 steps long and ends at 4 * 63 = 252; from a distance of 64 on the
    // weight is held at 255, as 4 * 64 would be 256.
    if (v + 64 <= t) return 255;
    return 4 * (t - v);
}

// The fade's table (i*p) >> 8 with an arithmetic shift.
int FadeScale(int i, int p) { return (i * p) >> 8; }

struct Call {
    int x, y, w, h;
    // The entries in CASES leave this at 0; MatchesTheFormula overwrites it with each value of
    // PROGRESSES.
    int progress;
};

// Copies of the pixels taken before the effect runs. The models write their result into dst and
// only read the other three.
struct Scene {
    Image dst, newPic, oldPic, mask;
};

// The mask is read at the destination's coordinates, clamped to its edge.
int MaskAt(const Image& mask, int x, int y) {
    // Reading one channel is enough because the masks here are grey. With a mask 4 wide, x = 8
    // reads column 3.
    return Channel(mask.At(std::clamp(x, 0, mask.w - 1), std::clamp(y, 0, mask.h - 1)), 0);
}

// Calls pixel(destination, new, old, mask value) for each position of the area that can be drawn
// and stores what it returns. To leave a pixel alone, the callback returns its first argument.
template <typename Pixel>
void ForArea(Scene& s, const Call& c, Pixel pixel) {
    for (int j = 0; j < c.h; ++j)
        for (int i = 0; i < c.w; ++i) {
            const int X = c.x + i, Y = c.y + j;
            // A position outside any of the three pictures keeps its old content. The mask is not
            // part of this test, because MaskAt clamps instead of clipping.
            if (!s.dst.Inside(X, Y) || !s.newPic.Inside(X, Y) || !s.oldPic.Inside(X, Y)) continue;
            s.dst.At(X, Y) = pixel(s.dst.At(X, Y), s.newPic.At(X, Y), s.oldPic.At(X, Y), MaskAt(s.mask, X, Y));
        }
}

void ModelMaskWipe(Scene& s, const Call& c) {
    // Weight 0 still writes: the pixel becomes the old picture's colour with the destination's
    // alpha, unlike the fade, which leaves the destination alone at m <= 0.
    ForArea(s, c, [&](uint32_t d, uint32_t n, uint32_t o, int k) { return Blend(n, o, WipeWeight(k, c.progress), d); });
}

void ModelMaskFade(Scene& s, const Call& c) {
    const int p = c.progress;
    ForArea(s, c, [&](uint32_t d, uint32_t n, uint32_t o, int k) {
        // The mask's share plus a share that is the same for the whole area. At p = 128 and mask
        // 128 that is 64 + 64 = 128. For negative p the second term is 0 and the first is at most
        // 0, so nothing is drawn.
        const int m = FadeScale(k, p) + FadeScale(std::clamp(p, 0, 255), p);
        // Takes the whole new pixel including its alpha, while the blend below keeps the
        // destination's. At p = 256 a mask value of 0 gives exactly 255 and still blends; a value
        // of 1 gives 256 and ends here.
        if (m > 255) return n;
        if (m > 0) return Blend(n, o, m, d);
        return d;
    });
}

struct Case {
    const char* name;
    int effect;
    int dstW, dstH, newW, newH, maskW, maskH;
    Call call;
};

// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Values on both sides of the ramp's turning points: grey 128 starts between 103 and 104 and is
// done between 153 and 154, black starts between 205 and 206. The outer values cover progress
// below 0 and above 256.
const int PROGRESSES[] = {-300, -1, 0, 1, 2, 52, 103, 104, 128, 153, 154, 205, 206, 254, 255, 256, 257, 258, 300};

class EffectMaskTable : public ::testing::TestWithParam<Case> {
protected:
    // The mask is a global that outlives a test, so it is released here to keep it from reaching
    // the next one.
    void TearDown() override { DeleteEffectMask(); }
};

TEST_P(EffectMaskTable, MatchesTheFormula) {
    const Case& k = GetParam();
    for (int progress : PROGRESSES) {
        auto dst = MakePicture(k.dstW, k.dstH, DstPixel);
        auto newPic = MakePicture(k.newW, k.newH, NewPixel);
        auto oldPic = MakePicture(k.dstW, k.dstH, OldPixel);
        auto mask = MakePicture(k.maskW, k.maskH, MaskPixel);
        // Must be captured before RunEffect, which overwrites dst; the captured mask also serves
        // to check afterwards that the effect left it unchanged.
        Scene expected{Capture(*dst), Capture(*newPic), Capture(*oldPic), Capture(*mask)};
        Call c = k.call;
        c.progress = progress;
        if (k.effect == EFFECT_MASK_FADE)
            ModelMaskFade(expected, c);
        else
            ModelMaskWipe(expected, c);
        delete g_effectMask;
        // Ownership passes to the global. The mask of the previous round was deleted just above,
        // and TearDown deletes the last one.
        g_effectMask = mask.release();
        // sx and sy are not read: pass values that would show if they were.
        EXPECT_EQ(RunEffect(k.effect, dst.get(), newPic.get(), oldPic.get(), c.x, c.y, 3, 2, c.w, c.h, progress, 0),
                  0);
        const Image got = Capture(*dst);
        for (int y = 0; y < got.h; ++y)
            for (int x = 0; x < got.w; ++x)
                ASSERT_EQ(got.At(x, y), expected.dst.At(x, y))
                    << "pixel (" << x << ", " << y << ") progress " << progress;
        EXPECT_EQ(Capture(*g_effectMask).px, expected.mask.px) << "the mask is only read";
    }
}

// The cases past the edges also use a new picture of another size. In WipePastEdges it is 6 wide
// against a destination of 8, so columns 6 and 7 must stay untouched; in FadePastEdges it has 4
// rows against 6.
const Case CASES[] = {
    {"WipeWhole", EFFECT_MASK_WIPE, 8, 6, 8, 6, 8, 6, {0, 0, 8, 6, 0}},
    {"WipeOffsetArea", EFFECT_MASK_WIPE + 7, 9, 7, 9, 7, 9, 7, {2, 1, 5, 4, 0}},
    {"WipePastEdges", EFFECT_MASK_WIPE_31, 8, 6, 6, 7, 8, 6, {-2, -3, 20, 20, 0}},
    {"WipeMaskSmallerThanArea", EFFECT_MASK_WIPE_30, 9, 7, 9, 7, 4, 3, {1, 1, 8, 6, 0}},
    {"FadeWhole", EFFECT_MASK_FADE, 8, 6, 8, 6, 8, 6, {0, 0, 8, 6, 0}},
    {"FadeOffsetArea", EFFECT_MASK_FADE, 9, 7, 9, 7, 9, 7, {3, 2, 4, 5, 0}},
    {"FadePastEdges", EFFECT_MASK_FADE, 8, 6, 9, 4, 8, 6, {-1, -1, 12, 12, 0}},
    {"FadeMaskSmallerThanArea", EFFECT_MASK_FADE, 9, 7, 9, 7, 5, 2, {0, 0, 9, 7, 0}},
};

INSTANTIATE_TEST_SUITE_P(Effects, EffectMaskTable, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// ---- named edge cases ------------------------------------------------------

class EffectMask : public ::testing::Test {
protected:
    void TearDown() override { DeleteEffectMask(); }
    // Replaces the pointer without deleting the mask it held, so a test that changes masks calls
    // DeleteEffectMask first.
    void UseMask(uint32_t grey) { g_effectMask = Solid(2, 2, grey).release(); }
    // One step of `effect` from black to white over 2x2 pictures; the blue
    // byte of the result.
    int Step(int effect, int progress) {
        auto dst = Solid(2, 2, 0x00000000), white = Solid(2, 2, 0x00FFFFFF), black = Solid(2, 2, 0);
        RunEffect(effect, dst.get(), white.get(), black.get(), 0, 0, 0, 0, 2, 2, progress, 0);
        return Channel(dst->GetPixel(1, 1), 0);
    }
};

TEST_F(EffectMask, UniformGrey128TurnsAtOnce) {
    UseMask(0x00808080);
    // Grey 128 gives v = 128. At 103 the threshold is 128, not yet past it; at 104 it is 130, so
    // the weight is 4 * 2 = 8. From 154 on t is at least 192 = 128 + 64 and the weight is 255.
    for (int p = 0; p <= 103; ++p) EXPECT_EQ(Step(EFFECT_MASK_WIPE, p), 0) << "progress " << p;
    EXPECT_EQ(Step(EFFECT_MASK_WIPE, 104), (255 * 8) >> 8);
    for (int p = 154; p <= 255; ++p) EXPECT_EQ(Step(EFFECT_MASK_WIPE, p), 254) << "progress " << p;
}

TEST_F(EffectMask, BlackMaskIs248WayAt255AndWhiteDoneAt52) {
    UseMask(0);
    EXPECT_EQ(Step(EFFECT_MASK_WIPE, 205), 0);
    EXPECT_EQ(Step(EFFECT_MASK_WIPE, 206), (255 * 4) >> 8);
    // t is 318 here and v is 256, so the weight is 4 * 62 = 248: a black mask pixel has not
    // finished at progress 255.
    EXPECT_EQ(Step(EFFECT_MASK_WIPE, 255), (255 * 248) >> 8);
    DeleteEffectMask();
    UseMask(0x00FFFFFF);
    EXPECT_EQ(Step(EFFECT_MASK_WIPE, 1), 0);
    EXPECT_EQ(Step(EFFECT_MASK_WIPE, 2), (255 * 4) >> 8);
    EXPECT_EQ(Step(EFFECT_MASK_WIPE, 51), (255 * 248) >> 8);  // t = 63
    EXPECT_EQ(Step(EFFECT_MASK_WIPE, 52), 254);
}

TEST_F(EffectMask, WipeAtZeroWritesTheOldPicture) {
    UseMask(0x00FFFFFF);
    auto dst = Solid(2, 2, 0x44123456), white = Solid(2, 2, 0x00FFFFFF), old = Solid(2, 2, 0x00203040);
    RunEffect(EFFECT_MASK_WIPE, dst.get(), white.get(), old.get(), 0, 0, 0, 0, 2, 2, 0, 0);
    EXPECT_EQ(dst->GetPixel(0, 0), 0x44203040u) << "the old colours with the destination's alpha";
}

TEST_F(EffectMask, FadeAtZeroLeavesAndFrom255Mask3IsNew) {
    g_effectMask = MakePicture(4, 1, [](int x, int) { const int k = x + 1; return Pack(k, k, k, 0); }).release();
    auto dst = Solid(4, 1, 0x44123456), white = Solid(4, 1, 0x99FFFFFF), old = Solid(4, 1, 0);
    RunEffect(EFFECT_MASK_FADE, dst.get(), white.get(), old.get(), 0, 0, 0, 0, 4, 1, 0, 0);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst->GetPixel(x, 0), 0x44123456u);
    // Draws into the same dst, which the call at progress 0 has just been shown to leave
    // unchanged.
    RunEffect(EFFECT_MASK_FADE, dst.get(), white.get(), old.get(), 0, 0, 0, 0, 4, 1, 255, 0);
    // Mask 1 and 2: m = 0 + 254 and 1 + 254, a blend; 3 and 4: over 255, the whole new pixel.
    EXPECT_EQ(dst->GetPixel(0, 0), 0x44FDFDFDu);  // (255*254) >> 8
    EXPECT_EQ(dst->GetPixel(1, 0), 0x44FEFEFEu);  // (255*255) >> 8
    EXPECT_EQ(dst->GetPixel(2, 0), 0x99FFFFFFu);
    EXPECT_EQ(dst->GetPixel(3, 0), 0x99FFFFFFu);
}

// Without a usable mask both effects draw the cross-fade of their area.
TEST_F(EffectMask, NoMaskOrEmptyMaskDrawsTheCrossFade) {
    for (int variant = 0; variant < 2; ++variant) {
        DeleteEffectMask();
        if (variant == 1) g_effectMask = new CDib;  // a mask picture without pixels
        for (int effect : {EFFECT_MASK_WIPE, EFFECT_MASK_WIPE_31, EFFECT_MASK_FADE}) {
            for (int p : {0, 128, 255, 256}) {
                auto dst = Solid(3, 3, 0x44123456), white = Solid(3, 3, 0x00FFFFFF), black = Solid(3, 3, 0);
                RunEffect(effect, dst.get(), white.get(), black.get(), 0, 0, 0, 0, 3, 3, p, 0);
                // Between the ends the result has alpha 0, from the two pictures and not the
                // destination's 0x44, which tells the cross-fade from a mask blend. At 128 the
                // colour is 255 * 128 / 256 = 127.
                const uint32_t expected = p == 0 ? 0x44123456u
                                                 : p >= 256 ? 0x00FFFFFFu
                                                            : Pack(255 * p / 256, 255 * p / 256, 255 * p / 256, 0);
                EXPECT_EQ(dst->GetPixel(2, 2), expected) << "effect " << effect << " progress " << p;
            }
        }
    }
}

TEST_F(EffectMask, EveryMaskNumberReachesTheWipe) {
    UseMask(0x00FFFFFF);
    for (int effect = 0; effect < EFFECT_COUNT; ++effect) {
        const bool wipe = (effect >= EFFECT_MASK_WIPE && effect < EFFECT_MASK_WIPE + 20) ||
                          effect == EFFECT_MASK_WIPE_30 || effect == EFFECT_MASK_WIPE_31;
        // Checked in both directions: the mask numbers must lead to DrawMaskWipe and the remaining
        // effects must not.
        EXPECT_EQ(g_effectTable[effect].routine == DrawMaskWipe, wipe) << "effect " << effect;
        // t = 26*320/256 = 32, v = 1: weight 4*31.
        if (wipe) {
            EXPECT_EQ(Step(effect, 26), (255 * 124) >> 8) << "effect " << effect;
        }
    }
}

TEST(EffectMaskFiles, NumberMinus39NamesTheFile) {
    EXPECT_STREQ(EffectMaskFileName(40), "bmp\\mask01.bmp");
    EXPECT_STREQ(EffectMaskFileName(49), "bmp\\mask10.bmp");
    EXPECT_STREQ(EffectMaskFileName(59), "bmp\\mask20.bmp");
    EXPECT_STREQ(EffectMaskFileName(EFFECT_MASK_WIPE_30), "bmp\\mask30.bmp");
    EXPECT_STREQ(EffectMaskFileName(EFFECT_MASK_WIPE_31), "bmp\\mask31.bmp");
    // The numbers just outside the two ranges, 39, 60, 68 and 71, have no mask file, and neither
    // do the ends of the effect numbers.
    for (int effect : {-1, 0, 32, 39, 60, 68, 71, 79, 80})
        EXPECT_EQ(EffectMaskFileName(effect), nullptr) << "effect " << effect;
}

// A mask loads from an 8-bit grey file under the current directory; one
// that cannot be loaded leaves a mask without pixels.
TEST(EffectMaskFiles, ReplaceLoadsTheFileAndAMissingFileLeavesAnEmptyMask) {
    // The current directory belongs to the whole process, so it is saved here and restored at the
    // end for the tests that follow.
    const std::string before = platform::GetCurrentDir();
    // The process id keeps test runs that go on at the same time out of each other's directories.
    const auto dir = std::filesystem::temp_directory_path() / ("effect-mask-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "bmp");
    std::vector<uint32_t> greys;
    BmpWriterOptions options;
    options.bitCount = 8;
    // Entry i is the grey i, so a pixel's palette index and its loaded grey value are the same
    // number.
    for (int i = 0; i < 256; ++i) options.palette.push_back(static_cast<uint32_t>(i * 0x010101));
    for (int i = 0; i < 6; ++i) greys.push_back(static_cast<uint32_t>(i * 50));
    ASSERT_TRUE(WriteBmpFile((dir / "bmp" / "mask05.bmp").string(), 3, 2, greys, options));
    ASSERT_TRUE(platform::SetCurrentDir(dir.string()));

    ReplaceEffectMask(EffectMaskFileName(44));
    ASSERT_NE(g_effectMask, nullptr);
    EXPECT_EQ(g_effectMask->GetWidth(), 3);
    EXPECT_EQ(g_effectMask->GetHeight(), 2);
    // The last of the six pixels, 5 * 50 = 250, proves both the row order and the palette lookup.
    EXPECT_EQ(Channel(g_effectMask->GetPixel(2, 1), 0), 250);

    // 45 - 39 names mask06, which was not written. The mask loaded before must not survive the
    // failed load.
    ReplaceEffectMask(EffectMaskFileName(45));  // no such file
    ASSERT_NE(g_effectMask, nullptr);
    EXPECT_EQ(g_effectMask->GetWidth(), 0);
    DeleteEffectMask();
    EXPECT_EQ(g_effectMask, nullptr);

    platform::SetCurrentDir(before);
    std::filesystem::remove_all(dir);
}

}  // namespace
