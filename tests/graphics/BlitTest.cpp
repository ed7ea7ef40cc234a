// Blit set-up, the rectangle operations and the per-pixel results of the
// five blits, over both pixel-buffer variants.
#include <gtest/gtest.h>

#include "graphics/Dib.h"
#include "support/DibTestUtil.h"

namespace {

// Runs each TEST_P once per pixel-buffer variant. Make builds pictures of the variant under test,
// and Plain picks the expected value in the tests where the two variants give different pixels.
class BlitTest : public testing::TestWithParam<Variant> {
protected:
    std::unique_ptr<CDib> Make(int w, int h, uint32_t fill = 0) { return MakeDib(GetParam(), w, h, fill); }
    bool Plain() const { return GetParam() == Variant::Plain; }
};

// A picture whose pixel (x, y) is x + 1000 y (alpha 0).
std::unique_ptr<CDib> Numbered(Variant v, int w, int h)
{
    auto dib = MakeDib(v, w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // With fewer than 1000 columns each value tells its column and row apart: 3003 is
            // column 3 of row 3.
            dib->SetPixel(x, y, static_cast<uint32_t>(x + 1000 * y));
        }
    }
    return dib;
}

// Clipping ten columns off the left of the destination must move the source start by ten as well,
// so column 0 shows source column 10. Of the 100 columns 90 remain, and column 90 keeps its fill.
TEST_P(BlitTest, CopyCutsTheSourceWithTheDestination)
{
    auto src = Numbered(GetParam(), 800, 600);
    auto dst = Make(800, 600, 0xFFFFFFFF);
    EXPECT_TRUE(CDib::CopyRect(dst.get(), -10, 0, src.get(), 0, 0, 100, 1));
    for (int x = 0; x < 90; ++x) {
        ASSERT_EQ(dst->GetPixel(x, 0), static_cast<uint32_t>(x + 10));
    }
    EXPECT_EQ(dst->GetPixel(90, 0), 0xFFFFFFFFu);
}

// A source rectangle that still sticks out after the destination has been clipped drops the whole
// blit; the ten valid columns 790 to 799 are not drawn either. CopyRect reports success all the
// same, and the reason can be seen only in the result of SetupBlt.
TEST_P(BlitTest, SourceOutsideTheSourceDrawsNothing)
{
    auto src = Numbered(GetParam(), 800, 20);
    // Wider than the source, so the destination cuts nothing off and the source check has to catch
    // the rectangle.
    auto dst = Make(1000, 20, 7);
    EXPECT_TRUE(CDib::CopyRect(dst.get(), 0, 0, src.get(), 790, 0, 20, 10));
    EXPECT_EQ(dst->GetPixel(0, 0), 7u);
    RECT r{790, 0, 810, 10};
    EXPECT_EQ(dst->GetBuffer()->SetupBlt(src.get(), 0, 0, &r, nullptr, nullptr), BLT_SOURCE_OUTSIDE);
}

// The source bounds are judged after the destination has been clipped. Both rectangles start at
// -10, the cut takes ten columns from each, and the source then starts at 0 and is valid.
TEST_P(BlitTest, NegativeSourceIsCutBackByTheDestination)
{
    auto src = Numbered(GetParam(), 200, 2);
    auto dst = Make(200, 2, 7);
    EXPECT_TRUE(CDib::CopyRect(dst.get(), -10, 0, src.get(), -10, 0, 100, 1));
    for (int x = 0; x < 90; ++x) {
        ASSERT_EQ(dst->GetPixel(x, 0), static_cast<uint32_t>(x));
    }
    EXPECT_EQ(dst->GetPixel(90, 0), 7u);
}

// A picture of size zero is accepted as source and as destination: the calls return true and leave
// the other picture alone.
TEST_P(BlitTest, PicturesWithoutPixelsDrawNothing)
{
    auto empty = Make(0, 0);
    auto pic = Make(4, 4, 9);
    EXPECT_TRUE(CDib::CopyRect(pic.get(), 0, 0, empty.get(), 0, 0, 4, 4));
    EXPECT_TRUE(CDib::CopyRect(empty.get(), 0, 0, pic.get(), 0, 0, 4, 4));
    EXPECT_TRUE(CDib::StretchRect(pic.get(), 0, 0, 8, 8, empty.get(), 0, 0, 2, 2));
    EXPECT_TRUE(CDib::AlphaBlendRect(empty.get(), 0, 0, pic.get(), 0, 0, 4, 4, 100));
    EXPECT_EQ(pic->GetPixel(3, 3), 9u);
}

// SetupBlt writes the clamped clip back into the caller's RECT and leaves the final rectangles in
// bltDst and bltSrc of the destination's buffer.
TEST_P(BlitTest, GivenClipIsClampedInPlace)
{
    auto src = Make(10, 10);
    auto dst = Make(20, 20);
    RECT clip{-5, -5, 50, 12};
    dst->GetBuffer()->SetupBlt(src.get(), 0, 0, nullptr, nullptr, &clip);
    EXPECT_EQ(clip.left, 0);
    EXPECT_EQ(clip.top, 0);
    EXPECT_EQ(clip.right, 20);
    // The clip is clamped to the 20 by 20 destination, not to the 10 by 10 area of the blit, so 12
    // stays as given.
    EXPECT_EQ(clip.bottom, 12);
    RECT narrow{3, 2, 6, 4};
    ASSERT_EQ(dst->GetBuffer()->SetupBlt(src.get(), 0, 0, nullptr, nullptr, &narrow), BLT_DRAW);
    const RECT d = dst->GetBuffer()->bltDst;
    const RECT s = dst->GetBuffer()->bltSrc;
    EXPECT_EQ((std::vector<int>{d.left, d.top, d.right, d.bottom}), (std::vector<int>{3, 2, 6, 4}));
    // The blit starts at (0, 0) in both pictures, so the clipped source rectangle has the same
    // coordinates as the destination's.
    EXPECT_EQ((std::vector<int>{s.left, s.top, s.right, s.bottom}), (std::vector<int>{3, 2, 6, 4}));
}

// Level 0 leaves dst as it was and does not copy the base: the black base would otherwise show.
// Level 65536 has the same effect, 255 still mixes, and 256 copies the source.
TEST_P(BlitTest, CrossFadeLevels)
{
    auto src = Make(4, 1, 0x00FFFFFF);
    auto base = Make(4, 1, 0);
    auto dst = Make(4, 1, 0x00123456);
    EXPECT_TRUE(dst->CrossFadeRect(base.get(), 0, 0, src.get(), 0, 0, 4, 1, 0));
    EXPECT_EQ(dst->GetPixel(0, 0), 0x00123456u);
    EXPECT_TRUE(dst->CrossFadeRect(base.get(), 0, 0, src.get(), 0, 0, 4, 1, 65536));
    EXPECT_EQ(dst->GetPixel(0, 0), 0x00123456u);
    EXPECT_TRUE(dst->CrossFadeRect(base.get(), 0, 0, src.get(), 0, 0, 4, 1, 255));
    // 255 * 255 / 256 = 254 from the source and nothing from the black base.
    EXPECT_EQ(dst->GetPixel(0, 0), 0x00FEFEFEu);
    // The alpha of 0xAB shows that the copy at level 256 takes all four bytes.
    src->SetPixel(1, 0, 0xAB010203);
    EXPECT_TRUE(dst->CrossFadeRect(base.get(), 0, 0, src.get(), 0, 0, 4, 1, 256));
    EXPECT_EQ(dst->GetPixel(1, 0), 0xAB010203u);
}

TEST_P(BlitTest, BlendRectWithABaseAndWithItself)
{
    auto src = Make(2, 1, 0x00FFFFFF);
    auto base = Make(2, 1, 0x00808080);
    auto dst = Make(4, 1, 0x00FFFFFF);
    EXPECT_TRUE(CDib::BlendRect(dst.get(), 0, 0, src.get(), base.get(), 0, 0, 2, 1, 128));
    // 255*128/256 + 128*127/256 = 127 + 63.
    EXPECT_EQ(dst->GetPixel(0, 0), 0x00BEBEBEu);
    // Without a base, dst's own rectangle (sx, sy) is the base.
    dst->SetPixel(2, 0, 0);
    // Pixel 2 was set to 0 first, so a base read from the place being drawn would give 127 instead
    // of 221. The 190 in the sum below is pixel 0, written by the first blend.
    EXPECT_TRUE(CDib::BlendRect(dst.get(), 2, 0, src.get(), nullptr, 0, 0, 1, 1, 128));
    // 255*128/256 + 190*127/256 = 127 + 94.
    EXPECT_EQ(dst->GetPixel(2, 0), 0x00DDDDDDu);
}

// Level 255 must equal the plain alpha copy, level 0 must change nothing, and the levels between
// scale the source's alpha.
TEST_P(BlitTest, AlphaBlendRectLevels)
{
    auto src = Make(1, 1, 0x80FFFFFF);
    auto dst = Make(1, 1, 0x00FFFFFF);
    auto ref = Make(1, 1, 0x00FFFFFF);
    CDib::AlphaBlendRect(dst.get(), 0, 0, src.get(), 0, 0, 1, 1, 255);
    // The expected value comes from AlphaRect and not from a constant, because the two variants
    // round this very pixel differently (see AlphaCopyPixels).
    CDib::AlphaRect(ref.get(), 0, 0, src.get(), 0, 0, 1, 1);
    EXPECT_EQ(dst->GetPixel(0, 0), ref->GetPixel(0, 0));
    // 254: ws = 128*254/256 = 127, wd = 128; 255*127/256 + 255*128/256 = 126 + 127.
    dst->Fill(0x00FFFFFF, nullptr);
    CDib::AlphaBlendRect(dst.get(), 0, 0, src.get(), 0, 0, 1, 1, 254);
    EXPECT_EQ(dst->GetPixel(0, 0), 0x00FDFDFDu);
    dst->Fill(0x00ABCDEF, nullptr);
    CDib::AlphaBlendRect(dst.get(), 0, 0, src.get(), 0, 0, 1, 1, 0);
    EXPECT_EQ(dst->GetPixel(0, 0), 0x00ABCDEFu);
}

// Level 300 lies above the blending range, and the source is then copied at its own 4 by 4 size,
// not stretched to 12 by 12. It covers (1, 1) to (4, 4), so (5, 5) keeps its fill although a
// stretched picture would reach it.
TEST_P(BlitTest, StretchBlendAtFullLevelCopiesUnstretched)
{
    auto src = Numbered(GetParam(), 4, 4);
    auto dst = Make(16, 16, 0xEE);
    EXPECT_TRUE(CDib::StretchBlendRect(dst.get(), 1, 1, 12, 12, src.get(), nullptr, 0, 0, 4, 4, 300));
    EXPECT_EQ(dst->GetPixel(1, 1), 0u);
    EXPECT_EQ(dst->GetPixel(4, 4), 3003u);
    EXPECT_EQ(dst->GetPixel(5, 5), 0xEEu);
}

// InvertRect writes to the source as well: the alpha of the pixels it reads is cleared there.
// Pixels outside the 2 by 2 rectangle keep their values in both pictures.
TEST_P(BlitTest, InvertClearsBothAlphas)
{
    auto src = Make(3, 3, 0xFFFFFFFF);
    auto dst = Make(3, 3, 0x12345678);
    EXPECT_TRUE(CDib::InvertRect(dst.get(), 0, 0, src.get(), 0, 0, 2, 2));
    EXPECT_EQ(dst->GetPixel(1, 1), 0u);
    EXPECT_EQ(src->GetPixel(1, 1), 0x00FFFFFFu);
    EXPECT_EQ(dst->GetPixel(2, 2), 0x12345678u);
    EXPECT_EQ(src->GetPixel(2, 2), 0xFFFFFFFFu);
}

// The given alpha, 200 or 0xC8, is set where the source alpha is not zero, however small; a source
// alpha of zero is carried over as zero. The destination's old alpha plays no part.
TEST_P(BlitTest, CopySetAlphaFollowsTheSourceAlpha)
{
    auto src = Make(2, 1);
    src->SetPixel(0, 0, 0x00102030);
    src->SetPixel(1, 0, 0x01102030);
    auto dst = Make(2, 1, 0xFFFFFFFF);
    EXPECT_TRUE(CDib::CopyRectSetAlpha(dst.get(), 0, 0, src.get(), 0, 0, 2, 1, 200));
    EXPECT_EQ(dst->GetPixel(0, 0), 0x00102030u);
    EXPECT_EQ(dst->GetPixel(1, 0), 0xC8102030u);
}

// The call reports success without drawing, even though both rectangles are valid.
TEST_P(BlitTest, NullFilterChangesNothing)
{
    auto src = Make(2, 2, 1);
    auto dst = Make(2, 2, 2);
    EXPECT_TRUE(CDib::NullFilterRect(dst.get(), 0, 0, src.get(), 0, 0, 2, 2));
    EXPECT_EQ(dst->GetPixel(0, 0), 2u);
}

// The direct operations clip to both pictures: every rectangle partly and
// wholly outside either picture.
TEST_P(BlitTest, DirectOperationsClipToBothPictures)
{
    struct Case {
        int dx, dy, sx, sy, w, h;
    };
    // The last two cases use sizes and positions near the largest int, where adding a position and
    // a width in 32 bits could overflow: 0x7FFFFFFF + 0x7FFFFFFF does not fit.
    const Case cases[] = {
        {-3, -3, 0, 0, 8, 8},     {2, 2, 0, 0, 100, 100},   {0, 0, -5, -5, 8, 8},     {0, 0, 4, 4, 10, 10},
        {100, 0, 0, 0, 5, 5},     {0, 100, 0, 0, 5, 5},     {-100, -100, 0, 0, 5, 5}, {0, 0, 0, 0, -5, 5},
        {0, 0, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF}, {-0x7FFFFFFF, 0, 0x7FFFFFFF, 0, 0x7FFFFFFF, 3},
    };
    // This loop checks that each call returns true and gets through the extreme rectangles; the
    // pixels are checked after it.
    for (const Case& c : cases) {
        auto src = Make(6, 5, 0xFFFFFFFF);
        auto dst = Make(5, 6, 0x01020304);
        EXPECT_TRUE(CDib::InvertRect(dst.get(), c.dx, c.dy, src.get(), c.sx, c.sy, c.w, c.h));
        EXPECT_TRUE(CDib::CopyRectSetAlpha(dst.get(), c.dx, c.dy, src.get(), c.sx, c.sy, c.w, c.h, 9));
        EXPECT_TRUE(dst->FillRect(c.dx, c.dy, c.w, c.h, 5));
    }
    auto src = Make(6, 5, 0xFFFFFFFF);
    auto dst = Make(5, 6, 7);
    // Two of the four columns are cut off on the left, so source columns 2 and 3 land in columns 0
    // and 1 of rows 1 and 2. The source alpha is cleared only for the columns really used: column
    // 2 changes, column 1 does not.
    CDib::InvertRect(dst.get(), -2, 1, src.get(), 0, 0, 4, 2);
    EXPECT_EQ(dst->GetPixel(0, 1), 0u);
    EXPECT_EQ(dst->GetPixel(1, 2), 0u);
    EXPECT_EQ(dst->GetPixel(2, 1), 7u);
    EXPECT_EQ(src->GetPixel(2, 0), 0x00FFFFFFu);
    EXPECT_EQ(src->GetPixel(1, 0), 0xFFFFFFFFu);
}

// Pins the exact sampling of a stretch, which is not an even split: two pixels over four give 0 0
// 0 1. The error term starts at -5 and grows by 2 per pixel, so it reaches zero or more only after
// the third.
TEST_P(BlitTest, StretchSamplesByTheStepping)
{
    auto src = Numbered(GetParam(), 3, 1);
    auto dst = Make(5, 1);
    CDib::StretchRect(dst.get(), 0, 0, 4, 1, src.get(), 0, 0, 2, 1);
    EXPECT_EQ((std::vector<uint32_t>{dst->GetPixel(0, 0), dst->GetPixel(1, 0), dst->GetPixel(2, 0),
                                     dst->GetPixel(3, 0)}),
              (std::vector<uint32_t>{0, 0, 0, 1}));
    CDib::StretchRect(dst.get(), 0, 0, 5, 1, src.get(), 0, 0, 3, 1);
    EXPECT_EQ(Snapshot(*dst), (std::vector<uint32_t>{0, 0, 1, 1, 2}));
}

// Sample positions of one stretched axis, straight from the stepping rules:
// k destination positions before the clip skipped, the rest drawn.
std::vector<int> ReferenceSamples(int srcStart, int sw, int dw, int k, int drawn)
{
    int e0 = -dw;
    int start = srcStart;
    if (k > 0) {
        const int e = k * sw - dw;
        if (e > 0) {
            start += e / dw + 1;
            e0 = e - dw * (e / dw + 1);
        } else {
            e0 = e;
        }
    }
    // The extra one delays each carry until the sum has gone past a multiple of dw, not just
    // reached it.
    int err = e0 - 1;
    // The whole part q is added at every step and the remainder r goes into the error term. When
    // shrinking 7 to 3, q is 2 and r is 1, which samples 0, 2, 4.
    const int q = sw / dw;
    const int r = sw % dw;
    std::vector<int> out;
    int p = start;
    for (int i = 0; i < drawn; ++i) {
        out.push_back(p);
        err += r;
        if (err >= 0) {
            err -= dw;
            p += q + 1;
        } else {
            p += q;
        }
    }
    return out;
}

// Tries growing and shrinking stretches at positions that cut each side of the 8 by 6 destination,
// and compares every pixel, including those that must keep the fill.
TEST_P(BlitTest, StretchClippedOnEverySide)
{
    auto src = Numbered(GetParam(), 9, 7);
    for (int sw : {1, 2, 3, 7}) {
        for (int dw : {1, 3, 5, 8, 13}) {
            for (int dx : {-6, -1, 0, 2, 6}) {
                const int dy = dx / 2;
                auto dst = Make(8, 6, 0xEEEEEEEE);
                // Keeps the source rectangle inside the picture: starting at row 1 with at most 5
                // rows it ends by row 6 of 7. One that stuck out would be dropped whole, as
                // SourceOutsideTheSourceDrawsNothing shows.
                const int sh = sw > 5 ? 5 : sw + 1;
                const int dh = dw;
                CDib::StretchRect(dst.get(), dx, dy, dw, dh, src.get(), 1, 1, sw, sh);
                // Columns hidden left of the destination; they are skipped but still move the
                // sampling on.
                const int kx = dx < 0 ? -dx : 0;
                const int ky = dy < 0 ? -dy : 0;
                // The max with 0 covers a stretch wholly outside, such as dx -6 with width 1,
                // where the difference is negative.
                const int drawnX = std::max(0, std::min(dx + dw, 8) - std::max(dx, 0));
                const int drawnY = std::max(0, std::min(dy + dh, 6) - std::max(dy, 0));
                std::vector<int> cols = ReferenceSamples(1, sw, dw, kx, drawnX);
                std::vector<int> rows = ReferenceSamples(1, sh, dh, ky, drawnY);
                const bool same = sw == dw && sh == dh;
                if (same) {
                    cols.clear();
                    rows.clear();
                    for (int i = 0; i < drawnX; ++i) cols.push_back(1 + kx + i);
                    for (int i = 0; i < drawnY; ++i) rows.push_back(1 + ky + i);
                }
                for (int y = 0; y < 6; ++y) {
                    for (int x = 0; x < 8; ++x) {
                        // Counted from the first visible pixel, as the sample lists begin there
                        // and not at dx.
                        const int ix = x - std::max(dx, 0);
                        const int iy = y - std::max(dy, 0);
                        uint32_t want = 0xEEEEEEEE;
                        if (ix >= 0 && ix < drawnX && iy >= 0 && iy < drawnY) {
                            want = static_cast<uint32_t>(cols[ix] + 1000 * rows[iy]);
                        }
                        ASSERT_EQ(dst->GetPixel(x, y), want)
                            << "sw " << sw << " dw " << dw << " dx " << dx << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

// Zero and negative target sizes must be turned away before any division by them, and all three
// stretching calls must leave the 16 pixels alone.
TEST_P(BlitTest, StretchWithZeroOrNegativeSizesDrawsNothing)
{
    auto src = Make(4, 4, 1);
    auto dst = Make(4, 4, 2);
    for (auto [dw, dh] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{-3, 4}, std::pair{4, -1}}) {
        CDib::StretchRect(dst.get(), 0, 0, dw, dh, src.get(), 0, 0, 2, 2);
        CDib::StretchBlendRect(dst.get(), 0, 0, dw, dh, src.get(), nullptr, 0, 0, 2, 2, 100);
        CDib::StretchAlphaBlendRect(dst.get(), 0, 0, dw, dh, src.get(), 0, 0, 2, 2, 100);
    }
    EXPECT_EQ(Snapshot(*dst), std::vector<uint32_t>(16, 2));
}

// Per-pixel results of the blits.
uint32_t AlphaCopy(Variant v, uint32_t s, uint32_t d)
{
    auto src = MakeDib(v, 1, 1, s);
    auto dst = MakeDib(v, 1, 1, d);
    CDib::AlphaRect(dst.get(), 0, 0, src.get(), 0, 0, 1, 1);
    return dst->GetPixel(0, 0);
}

TEST_P(BlitTest, AlphaCopyPixels)
{
    const Variant v = GetParam();
    EXPECT_EQ(AlphaCopy(v, 0x80FFFFFF, 0), 0x007F7F7Fu);
    // The plain value is 255 * 128 / 256 = 127 from the source plus 255 * 127 / 256 = 126 from the
    // destination. The vector variant comes out one higher per channel.
    EXPECT_EQ(AlphaCopy(v, 0x80FFFFFF, 0x00FFFFFF), Plain() ? 0x00FDFDFDu : 0x00FEFEFEu);
    // At the two ends of the alpha range the plain variant clears the top byte, while the vector
    // variant keeps the source's for an opaque pixel and the destination's for a transparent one.
    EXPECT_EQ(AlphaCopy(v, 0xFF123456, 0x00FFFFFF), Plain() ? 0x00123456u : 0xFF123456u);
    EXPECT_EQ(AlphaCopy(v, 0x00123456, 0x44ABCDEF), Plain() ? 0x00ABCDEFu : 0x44ABCDEFu);
}

TEST_P(BlitTest, BlendPixels)
{
    auto src = Make(1, 1, 0x00FFFFFF);
    auto dst = Make(1, 1, 0x00FFFFFF);
    dst->BltBlend(src.get(), 0, 0, 0x808080, 0x808080, nullptr, nullptr, nullptr);
    // Each side gives 255 * 128 / 256 = 127, so the sum is 254. With full factors, below, the sum
    // would pass 255 and is held there.
    EXPECT_EQ(dst->GetPixel(0, 0), 0x00FEFEFEu);
    dst->BltBlend(src.get(), 0, 0, 0xFFFFFF, 0xFFFFFF, nullptr, nullptr, nullptr);
    EXPECT_EQ(dst->GetPixel(0, 0), 0x00FFFFFFu);
    // Factors weigh each channel on its own; their top bytes are not used.
    src->Fill(0xFF804020, nullptr);
    dst->Fill(0xFF000000, nullptr);
    // The destination is black, so the source factor alone decides: red 0x80 * 0 = 0, green 0x40 *
    // 0xFF / 256 = 0x3F, blue 0x20 * 0x80 / 256 = 0x10.
    dst->BltBlend(src.get(), 0, 0, 0xFF000000, 0xFF00FF80, nullptr, nullptr, nullptr);
    EXPECT_EQ(dst->GetPixel(0, 0), 0x00003F10u);
}

// No key is set here, so the test relies on new pictures having the key 0x0000FF00. The second
// pixel has the same colour but another top byte, and is therefore copied.
TEST_P(BlitTest, KeyedCopyComparesAllFourBytes)
{
    auto src = Make(2, 1);
    src->SetPixel(0, 0, 0x0000FF00);
    src->SetPixel(1, 0, 0xFF00FF00);
    auto dst = Make(2, 1, 0x77);
    dst->BltKeyed(src.get(), 0, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(dst->GetPixel(0, 0), 0x77u);
    EXPECT_EQ(dst->GetPixel(1, 0), 0xFF00FF00u);
}

// For an opaque source the level itself is the source weight and 255 minus it the destination
// weight. At level 128 the lowest channel is 200 * 128 / 256 = 100 plus 100 * 127 / 256 = 49, so
// 149. Levels 0 and 255 are left out because AlphaBlendRectLevels covers their special results.
TEST_P(BlitTest, AlphaBlendWithOpaqueSourceWeighsByTheLevel)
{
    for (int a : {1, 17, 128, 200, 254}) {
        auto src = Make(1, 1, 0xFF6496C8);
        auto dst = Make(1, 1, 0x00C89664);
        CDib::AlphaBlendRect(dst.get(), 0, 0, src.get(), 0, 0, 1, 1, a);
        uint32_t want = 0;
        // Lowest byte first, to match the shift by 8 * c below.
        const uint32_t s[3] = {0xC8, 0x96, 0x64};
        const uint32_t d[3] = {0x64, 0x96, 0xC8};
        for (int c = 0; c < 3; ++c) {
            want |= std::min(255u, (s[c] * a >> 8) + (d[c] * (255 - a) >> 8)) << (8 * c);
        }
        EXPECT_EQ(Hex(dst->GetPixel(0, 0)), Hex(want)) << a;
    }
}

// A source pixel of alpha 0 is not a no-op in the plain variant: the destination is still weighed,
// 255 * 255 / 256 = 254, and loses its alpha. The vector variant skips the pixel when not
// stretching.
TEST_P(BlitTest, AlphaBlendOfTransparentSource)
{
    auto src = Make(1, 1, 0x00FFFFFF);
    auto dst = Make(1, 1, 0x44FFFFFF);
    CDib::AlphaBlendRect(dst.get(), 0, 0, src.get(), 0, 0, 1, 1, 100);
    EXPECT_EQ(dst->GetPixel(0, 0), Plain() ? 0x00FEFEFEu : 0x44FFFFFFu);
    // Stretched, both variants treat the pixel.
    dst->Fill(0x44FFFFFF, nullptr);
    // Sizes are equal, so this call gives the unstretched results; the two variants agree only
    // when the size really changes, as in the 1 to 2 stretch below.
    CDib::StretchAlphaBlendRect(dst.get(), 0, 0, 1, 1, src.get(), 0, 0, 1, 1, 100);
    EXPECT_EQ(dst->GetPixel(0, 0), Plain() ? 0x00FEFEFEu : 0x44FFFFFFu);
    auto wide = Make(2, 1, 0x44FFFFFF);
    CDib::StretchAlphaBlendRect(wide.get(), 0, 0, 2, 1, src.get(), 0, 0, 1, 1, 100);
    EXPECT_EQ(wide->GetPixel(1, 0), 0x00FEFEFEu);
}

TEST_P(BlitTest, OverlappingCopyFollowsPixelOrder)
{
    // Copying a row one pixel to the right repeats its first pixel.
    auto pic = Numbered(GetParam(), 12, 2);
    // Each pixel is read after its left neighbour has overwritten it, so the 0 travels through
    // columns 1 to 10. Column 11 lies outside the copy.
    CDib::CopyRect(pic.get(), 1, 0, pic.get(), 0, 0, 10, 1);
    for (int x = 0; x <= 10; ++x) {
        ASSERT_EQ(pic->GetPixel(x, 0), 0u) << x;
    }
    EXPECT_EQ(pic->GetPixel(11, 0), 11u);
    // To the left the row moves as a whole.
    auto left = Numbered(GetParam(), 12, 1);
    // The reads run three pixels ahead of the writes, so no source pixel is overwritten before it
    // has been used.
    CDib::CopyRect(left.get(), 0, 0, left.get(), 3, 0, 9, 1);
    for (int x = 0; x < 9; ++x) {
        ASSERT_EQ(left->GetPixel(x, 0), static_cast<uint32_t>(x + 3));
    }
    // Down by one row: rows run top to bottom, so every row repeats the
    // first.
    auto down = Numbered(GetParam(), 3, 4);
    CDib::CopyRect(down.get(), 0, 1, down.get(), 0, 0, 3, 3);
    // The value 2 comes from row 0; a copy that saved its source first would have left 2002 here.
    EXPECT_EQ(down->GetPixel(2, 3), 2u);
}

// The picture the method is called on is the source, the reverse of the Blt calls. The destination
// position comes first and the source position second, so source (2, 2) lands on (1, 1).
TEST_P(BlitTest, CopyRectToCopiesFromThisPicture)
{
    auto src = Numbered(GetParam(), 4, 4);
    auto dst = Make(4, 4, 5);
    EXPECT_TRUE(src->CopyRectTo(dst.get(), 1, 1, 2, 2, 2, 2));
    EXPECT_EQ(dst->GetPixel(1, 1), 2002u);
    EXPECT_EQ(dst->GetPixel(2, 2), 3003u);
    EXPECT_EQ(dst->GetPixel(0, 0), 5u);
}

// Without this the TEST_P bodies would not run. The names become part of the test names, so
// VariantName must give each variant its own name made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Variants, BlitTest, testing::Values(Variant::Plain, Variant::Vector),
                         [](const testing::TestParamInfo<Variant>& info) { return VariantName(info.param); });

}  // namespace
