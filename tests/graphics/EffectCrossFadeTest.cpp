// Cross-fades and dissolves (effects 0, 4, 15, 37, 68 and 73) on small coded
// pictures: every step is compared pixel by pixel with the effect's formula
// evaluated here directly, over a table of rectangles (inside, offset and
// reaching past the pictures) and progress values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "graphics/Dib.h"
#include "graphics/effects/Effects.h"
#include "support/CodedPicture.h"

namespace {

using namespace coded_picture;

// ---- small coded pictures --------------------------------------------------

// The destination's pixels, from VALUES in a third order.
uint32_t DstPixel(int x, int y) {
    // The fourth byte changes with the position, so an effect that overwrites the destination's
    // alpha or moves it to another pixel is noticed.
    return Pack(VALUES[(7 * x + 3 * y + 4) % VALUE_COUNT], VALUES[(2 * x + 7 * y + 8) % VALUE_COUNT], 0x5A,
                0x80 + x + 8 * y);
}

// ---- the formulas ------------------------------------------------------------

struct Call {
    // (x, y) is the corner in the destination and (sx, sy) the one in the source. Several effects
    // ignore some of these, as the models below show.
    int x, y, sx, sy, w, h;
    int progress;
};

// Plain copies of the three pictures. The models draw into dst here and leave the real pictures
// alone.
struct Pictures {
    Image dst, newPic, oldPic;
};

// The rectangle operations cut the destination rectangle to the
// destination picture and the source rectangle by the same amounts; a
// source rectangle that then reaches outside its picture draws nothing.
struct Cut {
    int left, top, right, bottom;  // in the destination
    int sl, st;                    // the source's top-left
    bool Empty() const { return left >= right || top >= bottom; }
};

// For {-2, -1, 3, 2, 9, 7} on a 6 by 5 picture, the left edge moves from -2 to 0 and the source
// from 3 to 5, the top from -1 to 0 and the source from 2 to 3. Right is cut from 7 to 6 and
// bottom from 6 to 5.
Cut CutRect(const Image& dst, int dx, int dy, int sx, int sy, int w, int h) {
    Cut c{dx, dy, dx + w, dy + h, sx, sy};
    // The right edge was worked out from the uncut left, so moving left narrows the rectangle
    // instead of shifting it.
    if (c.left < 0) { c.sl -= c.left; c.left = 0; }
    if (c.top < 0) { c.st -= c.top; c.top = 0; }
    c.right = std::min(c.right, dst.w);
    c.bottom = std::min(c.bottom, dst.h);
    return c;
}

// Expects a cut that is not empty. The test covers the whole remaining rectangle, so one column
// too many rejects all of it.
bool SourceInside(const Cut& c, const Image& src) {
    return c.sl >= 0 && c.st >= 0 && c.sl + (c.right - c.left) <= src.w && c.st + (c.bottom - c.top) <= src.h;
}

int ModelCopyRect(Image& dst, int dx, int dy, const Image& src, int sx, int sy, int w, int h) {
    const Cut c = CutRect(dst, dx, dy, sx, sy, w, h);
    // Returns 1 even when nothing is drawn, so the result does not tell whether pixels changed.
    if (c.Empty() || !SourceInside(c, src)) return 1;
    for (int y = c.top; y < c.bottom; ++y)
        for (int x = c.left; x < c.right; ++x) dst.At(x, y) = src.At(c.sl + x - c.left, c.st + y - c.top);
    return 1;
}

// One colour byte of the cross-fade blend: new*p/256 + old*(255 - p)/256, capped.
int CrossFadeChannel(int n, int o, int p) { return std::min(255, n * p / 256 + o * (255 - p) / 256); }

// Effect 0: the old rectangle at (sx, sy) copied to (x, y), then the new
// one blended over it with alpha 0; each of the two follows the cut.
int ModelCrossFade(Pictures& s, const Call& c) {
    // Neither a negative progress nor 0 draws, but they return different values, 1 and 0.
    if (c.progress < 0) return 1;
    if (c.progress == 0) return 0;
    if (c.progress >= 256) return ModelCopyRect(s.dst, c.x, c.y, s.newPic, c.sx, c.sy, c.w, c.h);
    // The blend below reads the old colours back from the destination. If this copy is rejected
    // because the old picture is too small, the blend works on what the destination held before.
    ModelCopyRect(s.dst, c.x, c.y, s.oldPic, c.sx, c.sy, c.w, c.h);
    const Cut cut = CutRect(s.dst, c.x, c.y, c.sx, c.sy, c.w, c.h);
    // If the new picture is too small, the copied old one remains and the step still returns 0.
    if (cut.Empty() || !SourceInside(cut, s.newPic)) return 0;
    for (int y = cut.top; y < cut.bottom; ++y)
        for (int x = cut.left; x < cut.right; ++x) {
            const uint32_t n = s.newPic.At(cut.sl + x - cut.left, cut.st + y - cut.top);
            const uint32_t d = s.dst.At(x, y);
            s.dst.At(x, y) = Pack(CrossFadeChannel(Channel(n, 0), Channel(d, 0), c.progress),
                                  CrossFadeChannel(Channel(n, 1), Channel(d, 1), c.progress),
                                  CrossFadeChannel(Channel(n, 2), Channel(d, 2), c.progress), 0);
        }
    return 0;
}

// Effect 68: ((n*p) >> 8) + ((o*(256 - p)) >> 8) as a byte, new at (sx, sy).
int ModelCrossFadeOffset(Pictures& s, const Call& c, bool withOld) {
    // There is no finishing branch here: at 256 the old weight is 0 and the formula itself gives
    // the new picture exactly.
    if (c.progress <= 0) return 0;
    // Without an old picture the destination takes its place, so repeated steps build on each
    // other.
    const Image old = withOld ? s.oldPic : s.dst;
    for (int j = 0; j < c.h; ++j)
        for (int i = 0; i < c.w; ++i) {
            const int X = c.x + i, Y = c.y + j;
            // Tested pixel by pixel, unlike the cut rectangles of effect 0: a rectangle reaching
            // outside still draws the part that fits. The old picture is read at the destination's
            // position, not at (sx, sy).
            if (!s.dst.Inside(X, Y) || !old.Inside(X, Y) || !s.newPic.Inside(c.sx + i, c.sy + j)) continue;
            const uint32_t n = s.newPic.At(c.sx + i, c.sy + j);
            const uint32_t o = old.At(X, Y);
            int ch[3];
            for (int k = 0; k < 3; ++k)
                ch[k] = ((Channel(n, k) * c.progress) >> 8) + ((Channel(o, k) * (256 - c.progress)) >> 8);
            s.dst.At(X, Y) = WithAlpha(Pack(ch[0], ch[1], ch[2], 0), s.dst.At(X, Y));
        }
    return 0;
}

// Effects 4 and 37: the rows parity, parity + 2, ... ((h + 1)/2 of them).
template <typename Pixel>
void ForInterlacedRows(Pictures& s, const Call& c, int parity, bool readsOld, Pixel pixel) {
    // Rows count from the top of the picture, so c.y plays no part. A height of 5 gives three
    // rows: 0, 2, 4 or 1, 3, 5, where a row outside the picture is skipped.
    for (int k = 0; k < (c.h + 1) / 2; ++k) {
        const int row = parity + 2 * k;
        for (int i = 0; i < c.w; ++i) {
            const int X = c.x + i;
            if (!s.dst.Inside(X, row) || !s.newPic.Inside(c.sx + i, row)) continue;
            // The old picture limits the area only for the effect that reads it.
            if (readsOld && !s.oldPic.Inside(X, row)) continue;
            s.dst.At(X, row) = pixel(s.dst.At(X, row), s.newPic.At(c.sx + i, row),
                                     readsOld ? s.oldPic.At(X, row) : 0u);
        }
    }
}

// The finishing copy reads the new picture at (x, y), not at (sx, sy), and covers the rows of both
// parities.
int InterlaceFinish(Pictures& s, const Call& c) { return ModelCopyRect(s.dst, c.x, c.y, s.newPic, c.x, c.y, c.w, c.h); }

// Effect 4: d + T[n] - T[d] in 8 bits, T[i] = (i*p) >> 8.
int ModelInterlaceFade(Pictures& s, const Call& c, int parity) {
    if (c.progress <= 0) return 0;
    if (c.progress >= 256) return InterlaceFinish(s, c);
    const int p = c.progress;
    // The destination is input as well as output, so repeated steps add up, and the old picture
    // has no influence.
    ForInterlacedRows(s, c, parity, false, [p](uint32_t d, uint32_t n, uint32_t) {
        int ch[3];
        for (int k = 0; k < 3; ++k)
            ch[k] = (Channel(d, k) + ((Channel(n, k) * p) >> 8) - ((Channel(d, k) * p) >> 8)) & 255;
        return WithAlpha(Pack(ch[0], ch[1], ch[2], 0), d);
    });
    return 0;
}

// Effect 37: ((255 - n)*p) >> 8 + (o*(256 - p)) >> 8.
int ModelInterlaceInvert(Pictures& s, const Call& c, int parity) {
    if (c.progress <= 0) return 0;
    if (c.progress >= 256) return InterlaceFinish(s, c);
    const int p = c.progress;
    // The new picture enters inverted: at 255 a row is close to its negative, and the finishing
    // copy at 256 then puts the plain picture there.
    ForInterlacedRows(s, c, parity, true, [p](uint32_t d, uint32_t n, uint32_t o) {
        int ch[3];
        for (int k = 0; k < 3; ++k) ch[k] = (((255 - Channel(n, k)) * p) >> 8) + ((Channel(o, k) * (256 - p)) >> 8);
        return WithAlpha(Pack(ch[0], ch[1], ch[2], 0), d);
    });
    return 0;
}

// The dissolve's patterns by level (progress / 32).
constexpr uint16_t PATTERNS[] = {0x2080, 0xA0A0, 0xA1A4, 0xA5A5, 0xADA7, 0xAFAF, 0xEFBF, 0xFFFF};

// Looks up one bit of a 4 by 4 cell. The column mask picks a group of four bits and the row mask
// one bit in each group, so together they leave a single bit. 0x2080 has 0x2000, column 0 row 2,
// and 0x0080, column 2 row 0.
bool InPattern(int level, int column, int row) {
    const uint16_t rowMasks[] = {0x8888, 0x4444, 0x2222, 0x1111};
    const uint16_t columnMasks[] = {0xF000, 0x0F00, 0x00F0, 0x000F};
    return (PATTERNS[level] & rowMasks[row & 3] & columnMasks[column & 3]) != 0;
}

// Effect 15: rows 0 to 599 of 800 pixels, row 0 from column x.
int ModelDither(Pictures& s, const Call& c) {
    // Progress below 32 uses level 0, including negative values, and 224 or more uses level 7.
    // There is no early return, so even progress 0 draws.
    const int level = std::clamp(c.progress / 32, 0, 7);
    for (int row = 0; row < 600; ++row)
        for (int i = 0; i < 800; ++i) {
            // The offset applies to the first row alone. The pattern column is i rather than X, so
            // with x = 2 the pixel in column 2 of row 0 gets the bit for column 0.
            const int X = row == 0 ? c.x + i : i;
            if (!s.dst.Inside(X, row) || !s.newPic.Inside(X, row) || !InPattern(level, i, row)) continue;
            s.dst.At(X, row) = WithAlpha(s.newPic.At(X, row), s.dst.At(X, row));
        }
    return 0;
}

// Effect 73: toward the grey of the new picture, then from it.
int ModelFadeViaGrey(Pictures& s, const Call& c) {
    // The ramp runs twice: 127 gives 254, 128 starts again at 0, and 255 gives 254. At 256 it is
    // back at 0, so the result is pure grey and not the new picture.
    const int r = (2 * c.progress) & 255;
    for (int j = 0; j < c.h; ++j)
        for (int i = 0; i < c.w; ++i) {
            const int X = c.x + i, Y = c.y + j;
            if (!s.dst.Inside(X, Y) || !s.newPic.Inside(X, Y) || !s.oldPic.Inside(X, Y)) continue;
            const uint32_t n = s.newPic.At(X, Y), o = s.oldPic.At(X, Y);
            // The plain mean of the three channels, rounded down, without weights.
            const int g = (Channel(n, 0) + Channel(n, 1) + Channel(n, 2)) / 3;
            int ch[3];
            // The differences may be negative, and the shift then rounds down: from 255 toward 0
            // with r = 1, -255 >> 8 is -1 and the channel becomes 254.
            for (int k = 0; k < 3; ++k)
                ch[k] = c.progress < 128 ? Channel(o, k) + (((g - Channel(o, k)) * r) >> 8)
                                         : g + (((Channel(n, k) - g) * r) >> 8);
            s.dst.At(X, Y) = WithAlpha(Pack(ch[0], ch[1], ch[2], 0), s.dst.At(X, Y));
        }
    return 0;
}

// ---- the table ---------------------------------------------------------------

struct Case {
    const char* name;
    int effect;
    int dstW, dstH, newW, newH;
    // The progress in the table is a placeholder; the test replaces it with each value of
    // PROGRESSES.
    Call call;
    // When false the effect gets a null old picture, and the offset cross-fade blends with the
    // destination instead.
    bool withOld;
    int oldW = 0, oldH = 0;  // 0: the destination's size
};

// GoogleTest finds this by argument type and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Values on both sides of each change in the formulas: 0 and 1 where drawing starts, 31 and 32 for
// a dissolve level, 127 and 128 for the turn at grey, 255 and 256 for the finishing copy, plus
// values outside the range.
const int PROGRESSES[] = {-40, -1, 0, 1, 2, 31, 32, 127, 128, 224, 254, 255, 256, 300};

int RunModel(const Case& k, Pictures& s, const Call& c, int parity) {
    switch (k.effect) {
    case EFFECT_CROSSFADE: return ModelCrossFade(s, c);
    case EFFECT_CROSSFADE_OFFSET: return ModelCrossFadeOffset(s, c, k.withOld);
    case EFFECT_INTERLACE_FADE: return ModelInterlaceFade(s, c, parity);
    case EFFECT_INTERLACE_INVERT: return ModelInterlaceInvert(s, c, parity);
    case EFFECT_DITHER_DISSOLVE: return ModelDither(s, c);
    case EFFECT_FADE_VIA_GREY: return ModelFadeViaGrey(s, c);
    }
    // An effect without a model gives -1. A new effect in the table needs its own case above.
    return -1;
}

class EffectCrossFadeTable : public ::testing::TestWithParam<Case> {};

// Runs 28 steps per table row, two parities by fourteen progress values, each on fresh pictures so
// that no step sees the result of another.
TEST_P(EffectCrossFadeTable, MatchesTheFormula) {
    const Case& k = GetParam();
    for (int parity = 0; parity < 2; ++parity) {
        for (int progress : PROGRESSES) {
            auto dst = MakePicture(k.dstW, k.dstH, DstPixel);
            auto newPic = MakePicture(k.newW, k.newH, NewPixel);
            auto oldPic = MakePicture(k.oldW ? k.oldW : k.dstW, k.oldH ? k.oldH : k.dstH, OldPixel);
            // The interlaced effects keep their row parity in the new picture, so it is set there
            // before the run.
            newPic->rowParity = parity;
            Call c = k.call;
            c.progress = progress;
            // Captured before the effect runs, so model and effect start from the same pixels.
            Pictures expected{Capture(*dst), Capture(*newPic), Capture(*oldPic)};
            const int expectedResult = RunModel(k, expected, c, parity);
            const int result = RunEffect(k.effect, dst.get(), newPic.get(), k.withOld ? oldPic.get() : nullptr, c.x,
                                         c.y, c.sx, c.sy, c.w, c.h, c.progress, 0);
            EXPECT_EQ(result, expectedResult) << "progress " << progress;
            const Image got = Capture(*dst);
            // The whole destination is compared, which also catches pixels drawn outside the
            // rectangle.
            for (int y = 0; y < got.h; ++y)
                for (int x = 0; x < got.w; ++x)
                    ASSERT_EQ(got.At(x, y), expected.dst.At(x, y))
                        << std::hex << "pixel (" << std::dec << x << ", " << y << ") progress " << progress
                        << " parity " << parity;
            // The models do not write to these copies, so they still hold the pictures as they
            // were before the effect.
            EXPECT_EQ(Capture(*newPic).px, expected.newPic.px) << "the new picture is only read";
            EXPECT_EQ(Capture(*oldPic).px, expected.oldPic.px) << "the old picture is only read";
        }
    }
}

// Rectangles: inside, at offsets, and reaching past the pictures (which
// the pixel-walking effects clip to).
const Case CASES[] = {
    {"CrossFadeInside", EFFECT_CROSSFADE, 8, 6, 8, 6, {1, 2, 2, 1, 4, 3, 0}, true},
    {"CrossFadeWhole", EFFECT_CROSSFADE, 8, 6, 8, 6, {0, 0, 0, 0, 8, 6, 0}, true},
    {"CrossFadeCutByDestination", EFFECT_CROSSFADE, 6, 5, 12, 10, {-2, -1, 3, 2, 9, 7, 0}, true, 12, 10},
    {"CrossFadeOldTooSmall", EFFECT_CROSSFADE, 8, 6, 8, 6, {0, 0, 0, 0, 8, 6, 0}, true, 4, 4},
    {"CrossFadeNewTooSmall", EFFECT_CROSSFADE, 8, 6, 4, 4, {1, 0, 0, 0, 7, 6, 0}, true},
    {"CrossFadeOffsetInside", EFFECT_CROSSFADE_OFFSET, 8, 6, 10, 9, {1, 2, 3, 4, 5, 3, 0}, true},
    {"CrossFadeOffsetNoOld", EFFECT_CROSSFADE_OFFSET, 8, 6, 10, 9, {0, 1, 2, 0, 7, 5, 0}, false},
    {"CrossFadeOffsetPastEdges", EFFECT_CROSSFADE_OFFSET, 8, 6, 5, 4, {-2, -1, -3, 1, 20, 20, 0}, true},
    {"InterlaceFadeInside", EFFECT_INTERLACE_FADE, 8, 6, 8, 6, {1, 3, 2, 0, 5, 4, 0}, true},
    {"InterlaceFadeOddHeight", EFFECT_INTERLACE_FADE, 8, 5, 8, 5, {1, 0, 2, 0, 5, 5, 0}, true},
    {"InterlaceFadePastEdges", EFFECT_INTERLACE_FADE, 8, 6, 6, 3, {-2, 0, 1, 0, 12, 9, 0}, true},
    {"InterlaceInvertInside", EFFECT_INTERLACE_INVERT, 8, 6, 8, 6, {2, 1, 0, 3, 6, 6, 0}, true},
    {"InterlaceInvertPastEdges", EFFECT_INTERLACE_INVERT, 8, 5, 7, 7, {3, 0, -1, 0, 9, 7, 0}, true},
    {"DitherFromColumn0", EFFECT_DITHER_DISSOLVE, 9, 6, 9, 6, {0, 3, 5, 5, 1, 1, 0}, true},
    {"DitherFirstRowFromColumn2", EFFECT_DITHER_DISSOLVE, 9, 6, 11, 7, {2, 0, 0, 0, 0, 0, 0}, true},
    {"DitherFirstRowFromColumnMinus3", EFFECT_DITHER_DISSOLVE, 9, 6, 6, 4, {-3, 0, 0, 0, 0, 0, 0}, true},
    {"FadeViaGreyInside", EFFECT_FADE_VIA_GREY, 8, 6, 8, 6, {1, 1, 4, 4, 5, 4, 0}, true},
    {"FadeViaGreyPastEdges", EFFECT_FADE_VIA_GREY, 8, 6, 6, 8, {-1, 2, 0, 0, 10, 10, 0}, true},
};

INSTANTIATE_TEST_SUITE_P(Effects, EffectCrossFadeTable, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// ---- edge cases by name ----------------------------------------------------

TEST(EffectCrossFade, AtProgress255BlackToWhiteStopsOneShort) {
    auto dst = Solid(4, 2, 0x12345678), white = Solid(4, 2, 0x00FFFFFF), black = Solid(4, 2, 0);
    EXPECT_EQ(RunEffect(EFFECT_CROSSFADE, dst.get(), white.get(), black.get(), 0, 0, 0, 0, 4, 2, 255, 0), 0);
    // 255 * 255 / 256 is 254, or 0xFE, and black adds nothing. The destination's 0x12 alpha is
    // replaced by 0.
    EXPECT_EQ(dst->GetPixel(3, 1), 0x00FEFEFEu);
}

TEST(EffectCrossFade, AtZeroAndBelowDrawsNothing) {
    auto dst = Solid(4, 2, 0x12345678), white = Solid(4, 2, 0x00FFFFFF), black = Solid(4, 2, 0);
    EXPECT_EQ(RunEffect(EFFECT_CROSSFADE, dst.get(), white.get(), black.get(), 0, 0, 0, 0, 4, 2, 0, 0), 0);
    EXPECT_EQ(dst->GetPixel(0, 0), 0x12345678u) << "progress 0 does not even copy the old picture";
    // A negative progress returns 1, the same as the finishing copy below, yet draws nothing.
    EXPECT_EQ(RunEffect(EFFECT_CROSSFADE, dst.get(), white.get(), black.get(), 0, 0, 0, 0, 4, 2, -1, 0), 1);
    EXPECT_EQ(dst->GetPixel(0, 0), 0x12345678u);
    EXPECT_EQ(RunEffect(EFFECT_CROSSFADE, dst.get(), white.get(), black.get(), 0, 0, 0, 0, 4, 2, 256, 0), 1);
    EXPECT_EQ(dst->GetPixel(0, 0), 0x00FFFFFFu) << "256 is the finishing copy";
}

TEST(EffectInterlaceFade, TwoStepsMoveBothRowSetsOnce) {
    auto dst = Solid(3, 4, 0), white = Solid(3, 4, 0x00FFFFFF), old = Solid(3, 4, 0);
    // The parity starts at 0 in a new picture, so this step draws rows 0 and 2.
    RunEffect(EFFECT_INTERLACE_FADE, dst.get(), white.get(), old.get(), 0, 0, 0, 0, 3, 4, 128, 0);
    EXPECT_EQ(dst->GetPixel(0, 0), 0x007F7F7Fu);  // 0 + (255*128 >> 8) - 0
    EXPECT_EQ(dst->GetPixel(0, 1), 0u) << "the odd rows wait for the next step";
    EXPECT_EQ(white->rowParity, 1);
    // The same progress again, now for rows 1 and 3. Row 0 must not move twice: from 127 it would
    // go to 127 + 127 - 63 = 191.
    RunEffect(EFFECT_INTERLACE_FADE, dst.get(), white.get(), old.get(), 0, 0, 0, 0, 3, 4, 128, 0);
    EXPECT_EQ(dst->GetPixel(0, 0), 0x007F7F7Fu);
    EXPECT_EQ(dst->GetPixel(2, 3), 0x007F7F7Fu);
    EXPECT_EQ(white->rowParity, 0);
    // Both row sets are filled at once, so one finishing call is enough whatever the parity.
    RunEffect(EFFECT_INTERLACE_FADE, dst.get(), white.get(), old.get(), 0, 0, 0, 0, 3, 4, 256, 0);
    EXPECT_EQ(white->rowParity, 0) << "the finishing copy leaves the parity";
    EXPECT_EQ(dst->GetPixel(0, 1), 0x00FFFFFFu);
}

TEST(EffectInterlace, AnyNonZeroParityStartsAtRow1AndBecomes0) {
    auto dst = Solid(2, 4, 0), white = Solid(2, 4, 0x00FFFFFF), old = Solid(2, 4, 0x00FFFFFF);
    // The parity is tested for being non-zero, not used as a row number: 7 starts at row 1 and not
    // at row 7.
    white->rowParity = 7;
    RunEffect(EFFECT_INTERLACE_INVERT, dst.get(), white.get(), old.get(), 0, 0, 0, 0, 2, 4, 128, 0);
    EXPECT_EQ(white->rowParity, 0);
    EXPECT_EQ(dst->GetPixel(0, 0), 0u);
    EXPECT_EQ(dst->GetPixel(0, 1), 0x007F7F7Fu);  // ((255 - 255)*128 >> 8) + (255*128 >> 8)
    EXPECT_EQ(dst->GetPixel(1, 3), 0x007F7F7Fu);
    EXPECT_EQ(dst->GetPixel(1, 2), 0u);
}

TEST(EffectDitherDissolve, CopiesTwoOfEachCellAtZeroAndAllFrom224) {
    // 0 and 31 share the first level, 224 and 255 the last.
    for (int progress : {0, 31, 224, 255}) {
        auto dst = Solid(8, 8, 0), white = Solid(8, 8, 0x00FFFFFF), old = Solid(8, 8, 0);
        // The rectangle is far larger than the 8 by 8 pictures, and the walk must skip what lies
        // outside.
        RunEffect(EFFECT_DITHER_DISSOLVE, dst.get(), white.get(), old.get(), 0, 0, 0, 0, 800, 600, progress, 0);
        int copied = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) copied += dst->GetPixel(x, y) == 0x00FFFFFFu;
        // One cell has 16 pixels, and the number copied equals the bits set in the level's
        // pattern.
        EXPECT_EQ(copied, progress < 32 ? 2 : 16) << "progress " << progress;
        EXPECT_EQ(dst->GetPixel(4, 4) == 0x00FFFFFFu, dst->GetPixel(0, 0) == 0x00FFFFFFu) << "cells repeat";
    }
}

TEST(EffectDitherDissolve, LevelsGrowByTwoAndNest) {
    for (int level = 0; level < 8; ++level) {
        // Checks the table in this file: from 2 bits at level 0 to 16 at level 7.
        EXPECT_EQ(__builtin_popcount(PATTERNS[level]), 2 * (level + 1));
        if (level > 0) {
            // A pixel shown at one level belongs to the next ones as well, so a dissolve with
            // rising progress does not leave out a pixel it has already copied.
            EXPECT_EQ(PATTERNS[level] & PATTERNS[level - 1], PATTERNS[level - 1]);
        }
    }
}

TEST(EffectFadeViaGrey, Half255IsNearlyGreyAnd128ExactlyGrey) {
    auto dst = Solid(1, 1, 0), pic = Solid(1, 1, 0x00306090), black = Solid(1, 1, 0);
    const int grey = (0x30 + 0x60 + 0x90) / 3;  // 96
    // At 128 the ramp is back at 0, which leaves the grey without any share of the new picture.
    RunEffect(EFFECT_FADE_VIA_GREY, dst.get(), pic.get(), black.get(), 0, 0, 0, 0, 1, 1, 128, 0);
    EXPECT_EQ(dst->GetPixel(0, 0), Pack(grey, grey, grey, 0));
    // The destination is already grey from the step before. That does not matter, because this
    // effect takes its colours from the new and old pictures.
    RunEffect(EFFECT_FADE_VIA_GREY, dst.get(), pic.get(), black.get(), 0, 0, 0, 0, 1, 1, 127, 0);
    const int nearly = (grey * 254) >> 8;  // 95
    EXPECT_EQ(dst->GetPixel(0, 0), Pack(nearly, nearly, nearly, 0));
}

TEST(EffectCrossFadeOffset, WithoutOldConvergesWithOldIsIndependent) {
    auto dst = Solid(2, 2, 0), white = Solid(2, 2, 0x00FFFFFF), old = Solid(2, 2, 0);
    // Each step blends into the previous one: d := (255*64 >> 8) + (d*192 >> 8),
    // which climbs from 0 and settles at 249.
    int expected = 0;
    for (int step = 0; step < 40; ++step) {
        RunEffect(EFFECT_CROSSFADE_OFFSET, dst.get(), white.get(), nullptr, 0, 0, 0, 0, 2, 2, 64, 0);
        // The first values are 63, then 63 + 47 = 110, then 63 + 82 = 145. At 249 the old share is
        // 186, and 63 + 186 is 249 again, so rounding down keeps it from reaching white.
        expected = ((255 * 64) >> 8) + ((expected * 192) >> 8);
        ASSERT_EQ(Channel(dst->GetPixel(1, 1), 0), expected) << "step " << step;
    }
    EXPECT_EQ(expected, 249);
    // With an old picture the destination's colours are not read, so repeating the step gives the
    // same result.
    for (int step = 0; step < 3; ++step) {
        RunEffect(EFFECT_CROSSFADE_OFFSET, dst.get(), white.get(), old.get(), 0, 0, 0, 0, 2, 2, 64, 0);
        EXPECT_EQ(dst->GetPixel(1, 1), 0x003F3F3Fu);  // (255*64) >> 8
    }
}

}  // namespace
