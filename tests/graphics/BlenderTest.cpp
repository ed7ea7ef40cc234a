// The blend library: per-pixel results, levels, clipping, and the smooth
// stretch against a direct, dividing implementation of its stepping.
#include <gtest/gtest.h>

#include <random>

#include "graphics/Blender.h"
#include "graphics/Dib.h"
#include "support/DibTestUtil.h"

namespace {

// Fixture run once per Variant. Pictures made through Make take the variant under test, so one
// test body covers both forms.
class BlenderTest : public testing::TestWithParam<Variant> {
protected:
    std::unique_ptr<CDib> Make(int w, int h, uint32_t fill = 0) { return MakeDib(GetParam(), w, h, fill); }
    CBlender blender;
};

// At level 128 a source channel of 255 adds about half of itself to 200, which passes 255 and is
// held there. Only the one pixel inside the 1 x 1 rectangle loses its source alpha; pixel (1, 1)
// keeps its own.
TEST_P(BlenderTest, AddSaturatesAndClearsBothAlphas)
{
    auto src = Make(2, 2, 0xFFFFFFFF);
    auto dst = Make(2, 2, 0xAAC8C8C8);
    EXPECT_TRUE(blender.AddRect(dst.get(), 0, 0, src.get(), 0, 0, 1, 1, 128));
    EXPECT_EQ(dst->GetPixel(0, 0), 0x00FFFFFFu);
    EXPECT_EQ(src->GetPixel(0, 0), 0x00FFFFFFu);
    EXPECT_EQ(src->GetPixel(1, 1), 0xFFFFFFFFu);
    src->Fill(0x00101010, nullptr);
    dst->Fill(0x00202020, nullptr);
    blender.AddRect(dst.get(), 0, 0, src.get(), 0, 0, 2, 2, 128);
    // Without saturation: 16*128/256 = 8, and 32 + 8 = 40, which is 0x28.
    EXPECT_EQ(dst->GetPixel(1, 1), 0x00282828u);
}

// A level of 0 makes these operations return false and leave the destination alone, and AddRect
// refuses 65536 in the same way. DimRect is not in the list because it accepts 0.
TEST_P(BlenderTest, LevelsOfZeroAndAbove255)
{
    auto src = Make(2, 1, 0x80123456);
    auto dst = Make(2, 1, 0x00654321);
    EXPECT_FALSE(blender.AddRect(dst.get(), 0, 0, src.get(), 0, 0, 2, 1, 0));
    EXPECT_FALSE(blender.AddRect(dst.get(), 0, 0, src.get(), 0, 0, 2, 1, 65536));
    EXPECT_FALSE(blender.MultiplyRect(dst.get(), 0, 0, src.get(), 0, 0, 2, 1, 0));
    EXPECT_FALSE(blender.AddAlphaRect(dst.get(), 0, 0, src.get(), 0, 0, 2, 1, 0));
    EXPECT_FALSE(blender.StretchAddRect(dst.get(), 0, 0, 2, 1, src.get(), 0, 0, 1, 1, 0));
    EXPECT_FALSE(blender.StretchAddAlphaRect(dst.get(), 0, 0, 2, 1, src.get(), 0, 0, 1, 1, 0));
    EXPECT_FALSE(blender.StretchSmoothRect(dst.get(), 0, 0, 2, 1, src.get(), 0, 0, 1, 1, 0));
    EXPECT_FALSE(blender.StretchSmoothBlendRect(dst.get(), 0, 0, 2, 1, src.get(), 0, 0, 1, 1, 0));
    EXPECT_EQ(dst->GetPixel(0, 0), 0x00654321u);
    EXPECT_TRUE(blender.AddRect(dst.get(), 0, 0, src.get(), 0, 0, 2, 1, 300));
    // Over 255 the add turns into a plain copy: the pixel equals the source with its alpha, not a
    // sum. The source keeps its alpha as well, which the multiply below relies on to give the same
    // value.
    EXPECT_EQ(dst->GetPixel(1, 0), 0x80123456u);
    dst->Fill(0x00654321, nullptr);
    EXPECT_TRUE(blender.MultiplyRect(dst.get(), 0, 0, src.get(), 0, 0, 2, 1, 256));
    EXPECT_EQ(dst->GetPixel(1, 0), 0x80123456u);
}

// The product 128*200/256 = 100 is mixed with the old destination by level and 255 - level, each
// part cut to a whole number. At level 255 the old value has no weight left, and the largest
// result is still a little below the product.
TEST_P(BlenderTest, Multiply)
{
    auto src = Make(1, 1, 0x00808080);
    auto dst = Make(1, 1, 0x5AC8C8C8);
    EXPECT_TRUE(blender.MultiplyRect(dst.get(), 0, 0, src.get(), 0, 0, 1, 1, 255));
    EXPECT_EQ(dst->GetPixel(0, 0), 0x5A636363u);  // 255*100/256 = 99, alpha kept
    dst->Fill(0x00C8C8C8, nullptr);
    blender.MultiplyRect(dst.get(), 0, 0, src.get(), 0, 0, 1, 1, 128);
    // 128*100/256 + 127*200/256 = 50 + 99.
    EXPECT_EQ(dst->GetPixel(0, 0), 0x00959595u);
}

// A source pixel with alpha 0 leaves the destination wholly untouched, its alpha 0x44 included,
// while a drawn pixel ends with alpha 0. A level above 255 is a real factor here, not a switch to
// copying as in AddRect.
TEST_P(BlenderTest, AddAlphaSkipsTransparentPixels)
{
    auto src = Make(2, 1, 0x00FFFFFF);
    src->SetPixel(1, 0, 0x80FFFFFF);
    auto dst = Make(2, 1, 0x44101010);
    EXPECT_TRUE(blender.AddAlphaRect(dst.get(), 0, 0, src.get(), 0, 0, 2, 1, 1000));
    EXPECT_EQ(dst->GetPixel(0, 0), 0x44101010u);
    // 255*128/256 = 127, then 1000*127/256 = 496: saturates.
    EXPECT_EQ(dst->GetPixel(1, 0), 0x00FFFFFFu);
    dst->Fill(0x44101010, nullptr);
    blender.AddAlphaRect(dst.get(), 0, 0, src.get(), 0, 0, 2, 1, 128);
    EXPECT_EQ(dst->GetPixel(1, 0), 0x004F4F4Fu);  // 16 + 63
}

// Alpha is scaled like the colours and fractions are dropped: at 128 the bytes 255, 127, 3 and 1
// become 127, 63, 1 and 0. Level 256 is the identity, and level 0 succeeds and writes zeros.
TEST_P(BlenderTest, DimScalesAllFourBytes)
{
    auto src = Make(4, 1, 0xFF7F0301);
    auto dst = Make(4, 1);
    EXPECT_TRUE(blender.DimRect(dst.get(), 0, 0, src.get(), 0, 0, 4, 1, 128));
    EXPECT_EQ(dst->GetPixel(0, 0), 0x7F3F0100u);
    blender.DimRect(dst.get(), 0, 0, src.get(), 0, 0, 4, 1, 256);
    EXPECT_EQ(dst->GetPixel(0, 0), 0xFF7F0301u);
    EXPECT_TRUE(blender.DimRect(dst.get(), 0, 0, src.get(), 0, 0, 4, 1, 0));
    EXPECT_EQ(dst->GetPixel(0, 0), 0u);
}

TEST_P(BlenderTest, DimCutsNegativeColumnsAndTheScreenEdge)
{
    auto src = Make(40, 1);
    for (int x = 0; x < 40; ++x) {
        src->SetPixel(x, 0, static_cast<uint32_t>(x));
    }
    auto dst = Make(40, 1, 0xEE);
    // Ten columns fall left of the picture, so the source start moves on by the same ten, from 5
    // to 15. Destination columns 0 to 9 then get 15 to 24, and column 10 is past the end of the
    // rectangle.
    blender.DimRect(dst.get(), -10, 0, src.get(), 5, 0, 20, 1, 256);
    EXPECT_EQ(dst->GetPixel(0, 0), 15u);
    EXPECT_EQ(dst->GetPixel(9, 0), 24u);
    EXPECT_EQ(dst->GetPixel(10, 0), 0xEEu);
    auto wide = Make(900, 1, 0xEE);
    auto wideSrc = Make(900, 1, 0x40);
    // The pictures are 900 wide, so the rectangle from 790 to 889 would fit; drawing still stops
    // at column 800, the screen width, and not at the picture's own edge.
    blender.DimRect(wide.get(), 790, 0, wideSrc.get(), 0, 0, 100, 1, 256);
    EXPECT_EQ(wide->GetPixel(799, 0), 0x40u);
    EXPECT_EQ(wide->GetPixel(800, 0), 0xEEu);
}

// The rectangle covers columns 700 to 899 and rows 0 and 1, so it is cut at column 800. The
// expected 0x11 is 16 + 1: the source value is added whole at level 1, where scaling by 1/256
// would have left 0x10.
TEST_P(BlenderTest, StretchAddDrawsUpToTheScreenEdge)
{
    auto src = Make(4, 4, 0x80010101);
    auto dst = Make(800, 600, 0x00101010);
    EXPECT_TRUE(blender.StretchAddRect(dst.get(), 700, 0, 200, 2, src.get(), 0, 0, 4, 4, 1));
    EXPECT_EQ(dst->GetPixel(700, 0), 0x00111111u);
    EXPECT_EQ(dst->GetPixel(799, 1), 0x00111111u);
    EXPECT_EQ(dst->GetPixel(699, 0), 0x00101010u);
    EXPECT_EQ(dst->GetPixel(700, 2), 0x00101010u);
    EXPECT_EQ(src->GetPixel(0, 0), 0x00010101u);  // sampled source pixels lose their alpha
}

// Source column 0 has alpha 0x80 and draws 16 + 63 = 0x4F; column 1 is transparent. Destination
// column 2 still samples source column 0 and only column 3 reaches column 1, so this stepping
// switches later than an even split of 0, 0, 1, 1.
TEST_P(BlenderTest, StretchAddAlphaIsTheStretchedAddAlpha)
{
    auto src = Make(2, 1, 0x80FFFFFF);
    src->SetPixel(1, 0, 0x00FFFFFF);
    auto dst = Make(4, 1, 0x44101010);
    EXPECT_TRUE(blender.StretchAddAlphaRect(dst.get(), 0, 0, 4, 1, src.get(), 0, 0, 2, 1, 128));
    EXPECT_EQ(dst->GetPixel(0, 0), 0x004F4F4Fu);
    EXPECT_EQ(dst->GetPixel(2, 0), 0x004F4F4Fu);
    EXPECT_EQ(dst->GetPixel(3, 0), 0x44101010u);
}

// Columns 0 and 2 take source pixels 0 and 1 unmixed. Column 1 is (1*0x40 + 3*0)/4 = 0x10 and
// column 3 is (1*0x80 + 3*0x40)/4 = 0x50. The last one reads source column 2, which is outside the
// two-column rectangle but inside the picture. The level of 7 scales nothing, and the destination
// keeps its alpha 0x99.
TEST_P(BlenderTest, SmoothStretchOfTwoColumnsOntoFour)
{
    auto src = Make(3, 1);
    src->SetPixel(0, 0, 0x11000000 | 0x000000);
    src->SetPixel(1, 0, 0x22000000 | 0x404040);
    src->SetPixel(2, 0, 0x33000000 | 0x808080);
    auto dst = Make(4, 1, 0x99000000);
    EXPECT_TRUE(blender.StretchSmoothRect(dst.get(), 0, 0, 4, 1, src.get(), 0, 0, 2, 1, 7));
    EXPECT_EQ(Snapshot(*dst), (std::vector<uint32_t>{0x99000000, 0x99101010, 0x99404040, 0x99505050}));
}

// Destination pixel (3, 3) needs a neighbour at column 2 and row 2, which the picture does not
// have, so the last pixel stands in and its value comes out unmixed. Pixel (3, 0) lies on source
// row 0 alone and must not pick up anything from row 1.
TEST_P(BlenderTest, SmoothStretchReplicatesTheLastPixelOfThePicture)
{
    auto src = Make(2, 2, 0x00404040);
    src->SetPixel(1, 1, 0x00808080);
    auto dst = Make(4, 4, 0);
    EXPECT_TRUE(blender.StretchSmoothRect(dst.get(), 0, 0, 4, 4, src.get(), 0, 0, 2, 2, 1));
    EXPECT_EQ(dst->GetPixel(3, 3), 0x00808080u);
    EXPECT_EQ(dst->GetPixel(3, 0), 0x00404040u);
}

TEST_P(BlenderTest, SmoothBlend)
{
    auto src = Make(2, 2, 0x00FFFFFF);
    auto dst = Make(4, 4, 0x77000000);
    EXPECT_TRUE(blender.StretchSmoothBlendRect(dst.get(), 0, 0, 4, 4, src.get(), 0, 0, 2, 2, 128));
    // 128*255/256 gives 127 over a black destination. Unlike the unblended smooth stretch, the
    // blend clears the destination's alpha, here 0x77.
    EXPECT_EQ(dst->GetPixel(2, 2), 0x007F7F7Fu);
    // Levels over 255 blend as 255.
    dst->Fill(0, nullptr);
    blender.StretchSmoothBlendRect(dst.get(), 0, 0, 4, 4, src.get(), 0, 0, 2, 2, 400);
    // Even the top level does not reach the source exactly: 255*255/256 is cut to 254.
    EXPECT_EQ(dst->GetPixel(1, 1), 0x00FEFEFEu);
}

// Rectangles partly and wholly outside the pictures, for every operation.
TEST_P(BlenderTest, EveryOperationStaysInsideThePictures)
{
    // The destination rectangle, then the source rectangle. The operations that do not stretch use
    // only dx and dy of the destination and take their size from sw and sh.
    struct Case {
        int dx, dy, dw, dh, sx, sy, sw, sh;
    };
    const Case cases[] = {
        {-5, -5, 20, 20, 0, 0, 6, 5},   {3, 3, 20, 20, 0, 0, 6, 5},   {0, 0, 8, 8, -3, -3, 6, 5},
        {0, 0, 8, 8, 4, 3, 6, 5},       {100, 100, 8, 8, 0, 0, 2, 2}, {-100, -100, 50, 50, 0, 0, 2, 2},
        {0, 0, 32767, 32767, 0, 0, 6, 5}, {-32768, -32768, 32767, 32767, 0, 0, 6, 5},
        {0, 0, 8, 8, 0, 0, 40000, 40000}, {70000, 70000, 8, 8, 0, 0, 6, 5}, {0, 0, -8, 8, 0, 0, 6, 5},
    };
    // Fresh pictures for each case, since the operations change the destination and some of them
    // the source too. They are small and differ in size (6 x 5 and 7 x 4), so most of the
    // rectangles overrun at least one of them.
    for (const Case& c : cases) {
        auto src = Make(6, 5, 0x80FFFFFF);
        auto dst = Make(7, 4, 0x00101010);
        blender.AddRect(dst.get(), c.dx, c.dy, src.get(), c.sx, c.sy, c.sw, c.sh, 100);
        blender.MultiplyRect(dst.get(), c.dx, c.dy, src.get(), c.sx, c.sy, c.sw, c.sh, 100);
        blender.AddAlphaRect(dst.get(), c.dx, c.dy, src.get(), c.sx, c.sy, c.sw, c.sh, 100);
        blender.DimRect(dst.get(), c.dx, c.dy, src.get(), c.sx, c.sy, c.sw, c.sh, 100);
        blender.StretchAddRect(dst.get(), c.dx, c.dy, c.dw, c.dh, src.get(), c.sx, c.sy, c.sw, c.sh, 100);
        blender.StretchAddAlphaRect(dst.get(), c.dx, c.dy, c.dw, c.dh, src.get(), c.sx, c.sy, c.sw, c.sh, 100);
        blender.StretchSmoothRect(dst.get(), c.dx, c.dy, c.dw, c.dh, src.get(), c.sx, c.sy, c.sw, c.sh, 100);
        blender.StretchSmoothBlendRect(dst.get(), c.dx, c.dy, c.dw, c.dh, src.get(), c.sx, c.sy, c.sw, c.sh, 100);
    }
    // A picture of no size, once as the source and once as the destination. Neither call may alter
    // the other picture, which keeps its fill of 3.
    auto empty = Make(0, 0);
    auto pic = Make(4, 4, 3);
    blender.AddRect(pic.get(), 0, 0, empty.get(), 0, 0, 4, 4, 100);
    blender.StretchSmoothRect(empty.get(), 0, 0, 4, 4, pic.get(), 0, 0, 4, 4, 100);
    EXPECT_EQ(pic->GetPixel(0, 0), 3u);
}

// The smooth stretch straight from its stepping rules, dividing per pixel.
std::vector<std::pair<int, int>> SmoothWeights(int d, int ds, int ss, int& start, int count, std::vector<int>& pos)
{
    int64_t e0 = -ds;
    // Jumps straight to the state after -d hidden positions instead of stepping through them. With
    // d -3, ds 4 and ss 2, e is 2, so start moves on by 1 and e0 becomes -2; that gives the pair
    // (1, 3), the same as position 3 of the unclipped run.
    if (d < 0) {
        const int64_t k = -d;
        const int64_t e = k * ss - ds;
        if (e > 0) {
            start += static_cast<int>(e / ds + 1);
            e0 = e - ds * (e / ds + 1);
        } else {
            e0 = e;
        }
    }
    // The source advance per position, split into whole pixels and a remainder counted in units of
    // 1/ds. Shrinking 800 onto 300 gives q 2 and r 200.
    const int q = ss / ds;
    const int r = ss % ds;
    // u weighs the next source pixel and w the current one. x is the error term whose sign decides
    // when the position takes one extra source pixel.
    int64_t u = ds + e0 - 1, w = 1 - e0, x = e0 + r - 1;
    int p = start;
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < count; ++i) {
        pos.push_back(p);
        out.push_back({static_cast<int>(u), static_cast<int>(w)});
        x += r;
        if (x < 0) {
            p += q;
            u += r;
            w -= r;
        } else {
            // The error has run over, so one more source pixel is taken. Both weights move by ds -
            // r in opposite directions, which keeps their sum at ds.
            p += q + 1;
            u += r - ds;
            w += ds - r;
            x -= ds;
        }
    }
    return out;
}

// The pixels StretchSmoothRect must give in a destination of dstW x dstH
// (16 x 10 unless given; at most the screen's 800 x 600).
std::vector<uint32_t> ReferenceSmooth(const CDib& src, const std::vector<uint32_t>& before, int dx, int dy, int dw,
                                      int dh, int sx, int sy, int sw, int sh, int dstW = 16, int dstH = 10)
{
    const int srcW = src.GetWidth(), srcH = src.GetHeight();
    const int x0 = std::max(dx, 0), y0 = std::max(dy, 0);
    // Visible columns after cutting both sides; the outer max keeps a rectangle wholly outside at
    // 0, so nothing is drawn. For dx -37, dw 1000 and a width of 800 this gives min(963, 800) =
    // 800.
    const int cols = std::max(0, std::min(dx + dw, dstW) - x0);
    const int rows = std::max(0, std::min(dy + dh, dstH) - y0);
    // Copies, because SmoothWeights moves its start argument on past the clipped part.
    int startX = sx, startY = sy;
    std::vector<int> px, py;
    const auto wx = SmoothWeights(dx, dw, sw, startX, cols, px);
    const auto wy = SmoothWeights(dy, dh, sh, startY, rows, py);
    // Reads past the right or bottom repeat the last column or row. The limit is the picture and
    // not the source rectangle, so a neighbour just outside the rectangle still takes part.
    auto at = [&](int x, int y) { return src.GetPixel(std::min(x, srcW - 1), std::min(y, srcH - 1)); };
    auto horizontal = [&](int i, int y, int c) -> int64_t {
        const int p = px[i];
        const auto [u, w] = wx[i];
        const int64_t cur = (at(p, y) >> (8 * c)) & 0xFF;
        // With no weight on the next pixel the current value is returned as it is. Going on to the
        // formula would be wrong, since u may be negative here.
        if (u <= 0) return cur;
        const int64_t nxt = (at(p + 1, y) >> (8 * c)) & 0xFF;
        return (u * nxt + w * cur) / dw;
    };
    std::vector<uint32_t> want = before;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            const auto [n, o] = wy[j];
            uint32_t v = 0;
            for (int c = 0; c < 3; ++c) {
                const int64_t h0 = horizontal(i, py[j], c);
                // Rows are mixed from values already cut to whole numbers by the horizontal step.
                // Dividing once by dw * dh at the end would round differently and no longer match.
                const int64_t value = n > 0 ? (o * h0 + n * horizontal(i, py[j] + 1, c)) / dh : h0;
                v |= static_cast<uint32_t>(value) << (8 * c);
            }
            uint32_t& out = want[static_cast<size_t>(y0 + j) * dstW + x0 + i];
            // Only the three colour channels are replaced; the destination's alpha stays.
            out = (out & 0xFF000000) | v;
        }
    }
    return want;
}

TEST_P(BlenderTest, SmoothStretchMatchesTheDividingReference)
{
    std::mt19937 rng(5);
    for (int trial = 0; trial < 600; ++trial) {
        const int srcW = 2 + static_cast<int>(rng() % 12);
        const int srcH = 2 + static_cast<int>(rng() % 8);
        auto src = Make(srcW, srcH);
        FillRandom(*src, rng);
        // The source rectangle always lies inside the picture but is at least one column and one
        // row smaller. It can end at the last column, where the neighbour is repeated, or short of
        // it, where a real pixel follows.
        const int sw = 1 + static_cast<int>(rng() % (srcW - 1));
        const int sh = 1 + static_cast<int>(rng() % (srcH - 1));
        const int sx = static_cast<int>(rng() % (srcW - sw + 1));
        const int sy = static_cast<int>(rng() % (srcH - sh + 1));
        // Every fourth trial stretches onto a large size, seen through a
        // window at a random place of it.
        static constexpr int LARGE[] = {255, 599, 600, 800, 4095, 16383, 16384, 20000, 32767};
        const bool large = trial % 4 == 3;
        const int dw = large ? LARGE[rng() % 9] : 1 + static_cast<int>(rng() % 30);
        const int dh = large ? LARGE[rng() % 9] : 1 + static_cast<int>(rng() % 20);
        // A large stretch starts between -(dw - 1) and 0, so at least one column stays visible.
        // The small ones run from -10 to 9 and may miss the picture altogether, in which case it
        // must come out unchanged.
        const int dx = large ? -static_cast<int>(rng() % static_cast<unsigned>(dw)) : static_cast<int>(rng() % 20) - 10;
        const int dy = large ? -static_cast<int>(rng() % static_cast<unsigned>(dh)) : static_cast<int>(rng() % 12) - 6;
        auto dst = Make(16, 10);
        FillRandom(*dst, rng);
        const std::vector<uint32_t> before = Snapshot(*dst);
        blender.StretchSmoothRect(dst.get(), dx, dy, dw, dh, src.get(), sx, sy, sw, sh, 1);
        ASSERT_EQ(Snapshot(*dst), ReferenceSmooth(*src, before, dx, dy, dw, dh, sx, sy, sw, sh))
            << "trial " << trial << " " << sw << "x" << sh << " onto " << dw << "x" << dh << " at " << dx << "," << dy;
    }
}

// Full-screen stretches as the zooms draw them: enlargements that read
// eight source pixels at once, a reduction, and stretches cut by the
// screen's edges, with the source's last column and row in reach.
TEST_P(BlenderTest, SmoothStretchFullScreenMatchesTheDividingReference)
{
    struct Case { int dx, dy, dw, dh, sx, sy, sw, sh; };
    const Case cases[] = {
        {0, 0, 800, 600, 0, 0, 400, 300}, {0, 0, 800, 600, 20, 15, 760, 570}, {0, 0, 800, 600, 0, 0, 800, 600},
        {-37, -11, 1000, 700, 390, 290, 410, 310}, {5, 3, 790, 590, 0, 0, 700, 600}, {0, 0, 800, 600, 3, 1, 797, 599},
        {100, 50, 300, 200, 0, 0, 800, 600},
    };
    std::mt19937 rng(8);
    auto src = Make(800, 600);
    FillRandom(*src, rng);
    for (const Case& c : cases) {
        auto dst = Make(800, 600);
        FillRandom(*dst, rng);
        const std::vector<uint32_t> before = Snapshot(*dst);
        blender.StretchSmoothRect(dst.get(), c.dx, c.dy, c.dw, c.dh, src.get(), c.sx, c.sy, c.sw, c.sh, 1);
        const std::vector<uint32_t> smooth =
            ReferenceSmooth(*src, before, c.dx, c.dy, c.dw, c.dh, c.sx, c.sy, c.sw, c.sh, 800, 600);
        ASSERT_EQ(Snapshot(*dst), smooth)
            << c.sw << "x" << c.sh << " onto " << c.dw << "x" << c.dh << " at " << c.dx << "," << c.dy;
        // The blended form mixes the same values into the destination.
        const uint32_t level = 1 + rng() % 255;
        // The smooth stretch above has overwritten the destination, so the blend has to start
        // again from the same pixels.
        Restore(*dst, before);
        blender.StretchSmoothBlendRect(dst.get(), c.dx, c.dy, c.dw, c.dh, src.get(), c.sx, c.sy, c.sw, c.sh,
                                       static_cast<int>(level));
        std::vector<uint32_t> mixed = before;
        for (size_t i = 0; i < mixed.size(); ++i) {
            // A pixel the stretch left unchanged can't be told apart from one outside the
            // rectangle, and the blend treats the two differently, so such pixels are left out of
            // the expected values here and of the comparison below.
            if (smooth[i] == before[i]) continue;  // outside the stretch (or equal by chance: checked below)
            uint32_t v = 0;
            for (int ch = 0; ch < 3; ++ch) {
                const uint32_t d = (before[i] >> (8 * ch)) & 0xFF, s = (smooth[i] >> (8 * ch)) & 0xFF;
                // Both products are added before the shift, so there is one cut and not two: for
                // 100 and 200 at level 128, (100*127 + 128*200) >> 8 = 149. v starts at 0, so the
                // expected alpha is 0.
                v |= ((d * (255 - level) + level * s) >> 8) << (8 * ch);
            }
            mixed[i] = v;
        }
        const std::vector<uint32_t> got = Snapshot(*dst);
        for (size_t i = 0; i < got.size(); ++i) {
            if (smooth[i] == before[i]) continue;
            ASSERT_EQ(Hex(got[i]), Hex(mixed[i])) << "blend at level " << level << ", pixel " << i;
        }
    }
}

// Interpolations whose quotient is a whole number or just below one, for
// every channel value and sizes on both sides of every change of method.
TEST_P(BlenderTest, SmoothStretchDividesExactly)
{
    std::vector<int> sizes;
    for (int i = 1; i <= 40; ++i) sizes.push_back(i);
    for (int i : {255, 256, 599, 600, 800, 1023, 1024, 4095, 8191, 8192, 16383, 16384, 16385, 25000, 32767}) {
        sizes.push_back(i);
    }
    std::mt19937 rng(11);
    for (int size : sizes) {
        for (int v = 0; v < 256; v += 3) {
            // Two columns and rows of v and v + 1 (or v - 1): the weights of
            // the positions come within one step of the next whole value.
            auto src = Make(2, 2);
            const uint32_t a = static_cast<uint32_t>(v) * 0x010101u;
            // The neighbour is one above v, except at 255, where it is 254 so that the value stays
            // within a byte.
            const uint32_t b = static_cast<uint32_t>(v < 255 ? v + 1 : v - 1) * 0x010101u;
            src->SetPixel(0, 0, a);
            src->SetPixel(1, 0, b);
            src->SetPixel(0, 1, b);
            src->SetPixel(1, 1, a);
            // The stretch is far larger than the 16 x 10 window for most sizes, so a random offset
            // shows a different part of it each time. At least one pixel is always covered.
            const int dx = -static_cast<int>(rng() % static_cast<unsigned>(size));
            const int dy = -static_cast<int>(rng() % static_cast<unsigned>(size));
            auto dst = Make(16, 10, 0);
            const std::vector<uint32_t> before = Snapshot(*dst);
            blender.StretchSmoothRect(dst.get(), dx, dy, size, size, src.get(), 0, 0, 2, 2, 1);
            ASSERT_EQ(Snapshot(*dst), ReferenceSmooth(*src, before, dx, dy, size, size, 0, 0, 2, 2))
                << "size " << size << " value " << v;
            // Equal neighbours: every quotient is exact.
            auto flat = Make(2, 2, static_cast<uint32_t>(v) | (static_cast<uint32_t>(255 - v) << 8) |
                                       (static_cast<uint32_t>(v ^ 0x55) << 16));
            auto flatDst = Make(16, 10, 0);
            blender.StretchSmoothRect(flatDst.get(), dx, dy, size, size, flat.get(), 0, 0, 2, 2, 1);
            // The visible part of the stretch: at size 20 with dx -10 and dy -15 it is 10 * 5 = 50
            // pixels. Counting matches is enough because the flat colour is never 0, the
            // background: v and 255 - v can't both be zero.
            const int covered = std::min(16, size + dx) * std::min(10, size + dy);
            int same = 0;
            for (uint32_t p : Snapshot(*flatDst)) {
                same += p == flat->GetPixel(0, 0) ? 1 : 0;
            }
            ASSERT_EQ(same, covered) << "size " << size << " value " << v;
        }
    }
}

// The hardest quotients: 254 + (size - 1) / size (just below a whole value)
// and exact whole values, at every even size, in both directions.
TEST_P(BlenderTest, SmoothStretchQuotientsNearWholeValues)
{
    for (int size = 2; size <= 32766; size += 2) {
        // Two source pixels stepped by 2 give the next-pixel weights -1, 1,
        // 3, ...: size - 1 at position size / 2, size / 2 at (size + 2) / 4.
        const int hardAt = size / 2;
        const int exactAt = (size + 2) / 4;
        for (int pick = 0; pick < 2; ++pick) {
            const int at = pick == 0 ? hardAt : exactAt;
            // 253 and 255 in equal parts give a whole number. At position 3 of size 10 both
            // weights are 5, so (5*253 + 5*255)/10 is exactly 254, and a quotient even slightly
            // low would show as 253.
            const uint32_t c = pick == 0 ? 254 : 253;
            auto src = Make(2, 2);
            src->SetPixel(0, 0, c * 0x010101u);
            src->SetPixel(1, 0, 255 * 0x010101u);
            src->SetPixel(0, 1, 255 * 0x010101u);
            src->SetPixel(1, 1, c * 0x010101u);
            // Scrolls the wanted position to column 3 of the window, or leaves the stretch at 0
            // when the position is 3 or less. At size 32766 the first pick is position 16383 and
            // the offset -16380. The source is symmetric about its diagonal, so the same offset
            // serves for rows and columns.
            const int offset = -std::max(0, at - 3);
            auto dst = Make(16, 10, 0);
            const std::vector<uint32_t> before = Snapshot(*dst);
            blender.StretchSmoothRect(dst.get(), offset, offset, size, size, src.get(), 0, 0, 2, 2, 1);
            ASSERT_EQ(Snapshot(*dst), ReferenceSmooth(*src, before, offset, offset, size, size, 0, 0, 2, 2))
                << "size " << size << (pick == 0 ? " below a whole value" : " whole value");
        }
    }
}

// Runs each TEST_P above once for Plain and once for Vector. The lambda puts the variant's name
// into the test name, so it must differ between variants and use only characters that gtest
// accepts there.
INSTANTIATE_TEST_SUITE_P(Variants, BlenderTest, testing::Values(Variant::Plain, Variant::Vector),
                         [](const testing::TestParamInfo<Variant>& info) { return VariantName(info.param); });

}  // namespace
