// Quad mappings, rotations and offset maps.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "graphics/Dib.h"
#include "graphics/WarpMap.h"
#include "support/DibTestUtil.h"

namespace {

// Each test runs once per picture variant, and the pictures come from Make, so source and
// destination share the variant under test.
class WarpTest : public testing::TestWithParam<Variant> {
protected:
    std::unique_ptr<CDib> Make(int w, int h, uint32_t fill = 0) { return MakeDib(GetParam(), w, h, fill); }
    // Pixel (x, y) = x + 1000 y + 0x01000000 (alpha 1).
    std::unique_ptr<CDib> Numbered(int w, int h)
    {
        auto dib = Make(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // While widths stay below 1000 every pixel value names its own position, so a
                // result shows which source pixel was taken.
                dib->SetPixel(x, y, 0x01000000u + static_cast<uint32_t>(x + 1000 * y));
            }
        }
        return dib;
    }
};

// Fill for destinations; its top byte 0xEE differs from the 1 of the numbered pixels, so a drawn
// pixel cannot be mistaken for an untouched one.
constexpr uint32_t UNTOUCHED = 0xEEEEEEEE;

TEST_P(WarpTest, SquareOntoALargerSquare)
{
    auto src = Numbered(10, 10);
    auto dst = Make(12, 12, UNTOUCHED);
    // Corners are listed top-left, top-right, bottom-left, bottom-right, not around the outline.
    const POINT srcQuad[4] = {{0, 0}, {9, 0}, {0, 9}, {9, 9}};
    const POINT dstQuad[4] = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
    EXPECT_EQ(dst->Warp(src.get(), srcQuad, dstQuad, nullptr, 0), 0);
    // Source row for each destination row: the last row repeats row 8, while across the quad
    // column x reads column x. Column and row 10, the quad's far edges, are not drawn.
    const int rows[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 8};
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const uint32_t want =
                x < 10 && y < 10 ? 0x01000000u + static_cast<uint32_t>(x + 1000 * rows[y]) : UNTOUCHED;
            ASSERT_EQ(Hex(dst->GetPixel(x, y)), Hex(want)) << x << "," << y;
        }
    }
}

TEST_P(WarpTest, FoldedQuadIsRejected)
{
    auto src = Numbered(10, 10);
    auto dst = Make(12, 12, UNTOUCHED);
    const POINT srcQuad[4] = {{0, 0}, {9, 0}, {0, 9}, {9, 9}};
    // The corner opposite the top one comes second from the top.
    const POINT folded[4] = {{0, 0}, {10, 8}, {0, 10}, {10, 2}};
    // A rejected quad returns 1 from both the copy and the blend, and neither may have written a
    // pixel by then.
    EXPECT_EQ(dst->Warp(src.get(), srcQuad, folded, nullptr, 0), 1);
    EXPECT_EQ(dst->WarpBlend(src.get(), srcQuad, folded, 0, 0xFFFFFF, nullptr, 0), 1);
    EXPECT_EQ(Snapshot(*dst), std::vector<uint32_t>(144, UNTOUCHED));
}

TEST_P(WarpTest, ClipAndSourceLimits)
{
    auto src = Numbered(4, 4);
    auto dst = Make(12, 12, UNTOUCHED);
    // The source quad reaches past the source: those pixels stay.
    const POINT srcQuad[4] = {{0, 0}, {7, 0}, {0, 7}, {7, 7}};
    const POINT dstQuad[4] = {{-2, -2}, {8, -2}, {-2, 8}, {8, 8}};
    // Right and bottom are exclusive: columns 1 to 5 and rows 1 to 4 may be drawn.
    RECT clip{1, 1, 6, 5};
    EXPECT_EQ(dst->Warp(src.get(), srcQuad, dstQuad, &clip, 0), 0);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const uint32_t p = dst->GetPixel(x, y);
            const bool inClip = x >= 1 && x < 6 && y >= 1 && y < 5;
            // Inside the clip a pixel may be drawn or left, depending on whether it maps into the
            // 4 x 4 source; the two checks below pin one of each.
            if (!inClip) {
                ASSERT_EQ(p, UNTOUCHED) << x << "," << y;
            }
        }
    }
    EXPECT_NE(dst->GetPixel(1, 1), UNTOUCHED);  // inside both
    // Column 5 lies 7 of 10 steps into the quad, which maps beyond the source's last column, 3.
    EXPECT_EQ(dst->GetPixel(5, 4), UNTOUCHED);  // maps past the source
}

TEST_P(WarpTest, BlendAndKeyedRules)
{
    auto src = Make(4, 4, 0xFFFFFFFF);
    // The key is matched on the whole pixel, top byte included; other tests set that byte to 1 to
    // keep their random pixels clear of it.
    src->SetPixel(0, 0, 0x0000FF00);  // the colour key
    auto dst = Make(4, 4, 0x00101010);
    const POINT quad[4] = {{0, 0}, {3, 0}, {0, 3}, {3, 3}};
    const POINT dquad[4] = {{0, 0}, {4, 0}, {0, 4}, {4, 4}};
    // The destination factor comes first, then the source factor. Full strength is 255, not 256,
    // so white becomes (255 * 255) >> 8 = 254 per channel.
    dst->WarpBlend(src.get(), quad, dquad, 0, 0xFFFFFF, nullptr, 0);
    EXPECT_EQ(dst->GetPixel(2, 2), 0x00FEFEFEu);
    // The earlier call has changed the picture, so each rule starts from a fresh fill.
    dst->Fill(0x00101010, nullptr);
    dst->WarpKeyed(src.get(), quad, dquad, nullptr, 0);
    // The key pixel is skipped, and the destination keeps its value there.
    EXPECT_EQ(dst->GetPixel(0, 0), 0x00101010u);
    EXPECT_EQ(dst->GetPixel(1, 1), 0xFFFFFFFFu);
    dst->Fill(0x00101010, nullptr);
    dst->GetBuffer()->WarpBlendKeyed(src.get(), quad, dquad, 0x808080, 0x808080, nullptr, 0);
    EXPECT_EQ(dst->GetPixel(0, 0), 0x00101010u);
    EXPECT_EQ(dst->GetPixel(1, 1), 0x00878787u);  // 255*128/256 + 16*128/256
}

TEST_P(WarpTest, RectangleWrappers)
{
    auto src = Numbered(5, 5);
    auto a = Make(8, 8, UNTOUCHED);
    auto b = Make(8, 8, UNTOUCHED);
    const POINT dquad[4] = {{1, 1}, {6, 1}, {1, 6}, {6, 6}};
    const POINT squad[4] = {{0, 0}, {4, 0}, {0, 4}, {4, 4}};
    // A null source rectangle stands for the whole 5 x 5 source, whose corner pixels are the quad
    // (0, 0) to (4, 4) used for the reference.
    a->WarpRectToQuad(src.get(), nullptr, dquad, nullptr);
    b->Warp(src.get(), squad, dquad, nullptr, 0);
    EXPECT_EQ(Snapshot(*a), Snapshot(*b));
    // Quad to rectangle: the destination rectangle's corner pixels, with
    // the span divided by its full width.
    auto c = Make(8, 8, UNTOUCHED);
    auto d = Make(8, 8, UNTOUCHED);
    RECT r{1, 1, 7, 7};
    const POINT rq[4] = {{1, 1}, {6, 1}, {1, 6}, {6, 6}};
    // The rectangle's right and bottom are exclusive, so 1..7 becomes corner pixels 1..6 in the
    // reference quad.
    c->WarpQuadToRect(src.get(), squad, &r, nullptr);
    // The last argument is 1 here, unlike in the quad-to-quad reference above; that flag selects
    // the rectangle's way of dividing the span.
    d->Warp(src.get(), squad, rq, nullptr, 1);
    EXPECT_EQ(Snapshot(*c), Snapshot(*d));
}

TEST_P(WarpTest, RotationQuads)
{
    auto src = Make(20, 10);
    POINT q[4];
    // A missing picture gives -1, while sizes that come to nothing give 1, so callers can tell the
    // two apart.
    EXPECT_EQ(CalcRotatedQuad(nullptr, nullptr, 0, 0, 0, ROTATE_SCALE_ONE, PIVOT_CENTRE, q), -1);
    EXPECT_EQ(CalcRotatedQuad(src.get(), nullptr, 0, 0, 0, 0, PIVOT_CENTRE, q), 1);
    EXPECT_EQ(CalcRotatedQuad(src.get(), nullptr, 0, 0, 0, 1000, PIVOT_CENTRE, q), 1);  // 20 * 1000 / 65536 = 0
    RECT empty{3, 3, 3, 8};
    // The rectangle has a height of 5 but a width of 0, which is enough for it to be refused.
    EXPECT_EQ(CalcRotatedQuad(src.get(), &empty, 0, 0, 0, ROTATE_SCALE_ONE, PIVOT_CENTRE, q), 1);
    // Twice the scale turns 20 x 10 into 40 x 20. The corners are offset by the full width and
    // height, so the quad ends at (140, 70) and not one pixel before.
    ASSERT_EQ(CalcRotatedQuad(src.get(), nullptr, 100, 50, 0, ROTATE_SCALE_ONE * 2, PIVOT_TOP_LEFT, q), 0);
    EXPECT_EQ((std::vector<int>{q[0].x, q[0].y, q[1].x, q[1].y, q[2].x, q[2].y, q[3].x, q[3].y}),
              (std::vector<int>{100, 50, 140, 50, 100, 70, 140, 70}));
    ASSERT_EQ(CalcRotatedQuad(src.get(), nullptr, 100, 50, 90, ROTATE_SCALE_ONE, PIVOT_TOP_LEFT, q), 0);
    // 90 degrees about the top-left corner: x' = px + dy, y' = py - dx.
    EXPECT_EQ(q[1].x, 100);
    // The top-right corner, 20 to the right of the pivot, ends 20 above it: positive angles turn
    // anticlockwise on the screen. The tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(q[1].y, 30, 1);
    EXPECT_NEAR(q[2].x, 110, 1);
    EXPECT_EQ(q[2].y, 50);
}

TEST_P(WarpTest, RotateWithoutTurningMatchesTheWarp)
{
    auto src = Numbered(6, 4);
    auto a = Make(10, 10, UNTOUCHED);
    auto b = Make(10, 10, UNTOUCHED);
    a->Rotate(src.get(), nullptr, 2, 3, 0, ROTATE_SCALE_ONE, PIVOT_TOP_LEFT, nullptr);
    // The quad a 6 x 4 picture gets at (2, 3) without turning: its far corners are 2 + 6 and 3 +
    // 4.
    const POINT dquad[4] = {{2, 3}, {8, 3}, {2, 7}, {8, 7}};
    b->WarpRectToQuad(src.get(), nullptr, dquad, nullptr);
    EXPECT_EQ(Snapshot(*a), Snapshot(*b));
    auto c = Make(10, 10, UNTOUCHED);
    auto d = Make(10, 10, UNTOUCHED);
    // The two factors differ on purpose: if the rotation passed them on in swapped order, the
    // pictures would not match.
    c->RotateBlend(src.get(), nullptr, 2, 3, 0, 0x404040, 0xC0C0C0, ROTATE_SCALE_ONE, PIVOT_TOP_LEFT, nullptr);
    d->GetBuffer()->WarpRectToQuadBlend(src.get(), nullptr, dquad, 0x404040, 0xC0C0C0, nullptr);
    EXPECT_EQ(Snapshot(*c), Snapshot(*d));
}

TEST_P(WarpTest, TurnedQuadsDrawInsideTheirBounds)
{
    auto src = Numbered(16, 16);
    for (int angle = 0; angle < 360; angle += 15) {
        auto dst = Make(40, 40, UNTOUCHED);
        // With the centre as pivot, (12, 12) is where the unturned top-left corner would lie, so
        // the 16 x 16 picture turns around (20, 20).
        dst->Rotate(src.get(), nullptr, 12, 12, angle, ROTATE_SCALE_ONE, PIVOT_CENTRE, nullptr);
        int drawn = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                if (dst->GetPixel(x, y) != UNTOUCHED) {
                    ++drawn;
                    // Every drawn pixel lies within the circle around the pivot.
                    const int dx = x - 20, dy = y - 20;
                    // The picture's half diagonal is sqrt(8 * 8 + 8 * 8), about 11.3; a radius of
                    // 13 leaves room for rounding at the edges.
                    ASSERT_LE(dx * dx + dy * dy, 13 * 13) << angle;
                }
            }
        }
        // The picture has 256 pixels. The low bound allows for losses at turned edges but catches
        // angles that draw little or nothing.
        EXPECT_GT(drawn, 150) << angle;
    }
}

TEST_P(WarpTest, HugeAndEmptyQuadsAreSafe)
{
    auto src = Numbered(8, 8);
    auto dst = Make(16, 16, UNTOUCHED);
    const POINT squad[4] = {{0, 0}, {7, 0}, {0, 7}, {7, 7}};
    const POINT huge[4] = {{-1000000000, -1000000000}, {1000000000, -1000000000}, {-1000000000, 1000000000},
                           {1000000000, 1000000000}};
    // The clock covers all the oversized quads together. Stepping through two thousand million
    // rows or columns would exceed the limit, so the work has to follow the picture's size and not
    // the quad's.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(dst->Warp(src.get(), squad, huge, nullptr, 0), 0);
    // Spans between these corners do not fit in 32 bits. The return value is left open; the call
    // only has to come back.
    const POINT far[4] = {{0x7FFFFFF0, 5}, {0x7FFFFFFF, 5}, {-0x7FFFFFFF, 9}, {0x7FFFFFFF, 0x7FFFFFFF}};
    dst->Warp(src.get(), squad, far, nullptr, 0);
    const POINT extreme[4] = {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX},
                              {INT32_MAX, INT32_MAX}};
    // Here the source corners are extreme and out of order as well, so the source steps are
    // strained together with the destination's.
    const POINT wild[4] = {{INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}, {0, 0}, {INT32_MAX, INT32_MAX}};
    dst->Warp(src.get(), wild, extreme, nullptr, 0);
    dst->WarpBlend(src.get(), wild, extreme, 0x808080, 0x808080, nullptr, 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    auto empty = Make(16, 16, UNTOUCHED);
    const POINT point[4] = {{3, 3}, {3, 3}, {3, 3}, {3, 3}};
    const POINT line[4] = {{3, 3}, {9, 3}, {3, 3}, {9, 3}};
    empty->Warp(src.get(), squad, point, nullptr, 0);
    empty->Warp(src.get(), squad, line, nullptr, 0);
    empty->Rotate(src.get(), nullptr, 5, 5, 33, 0, PIVOT_CENTRE, nullptr);
    // A quad shrunk to a point or to a line, and a rotation at scale 0, draw nothing.
    EXPECT_EQ(Snapshot(*empty), std::vector<uint32_t>(256, UNTOUCHED));
    auto none = Make(0, 0);
    // A picture without pixels, whether target or source, is no error: the call returns 0.
    EXPECT_EQ(none->Warp(src.get(), squad, squad, nullptr, 0), 0);
    EXPECT_EQ(dst->Warp(none.get(), squad, squad, nullptr, 0), 0);
}

TEST_P(WarpTest, OffsetMaps)
{
    auto src = Numbered(8, 8);
    auto dst = Make(8, 8, UNTOUCHED);
    CWarpMap map;
    map.Resize(8, 8);
    RECT whole{0, 0, 8, 8};
    // A freshly resized map holds zero displacements, so the result is a plain copy.
    EXPECT_EQ(dst->BltWarpMap(src.get(), &map, 0, 0, &whole, nullptr), 0);
    EXPECT_EQ(Snapshot(*dst), Snapshot(*src));
    // Cells displace their own position; displacements out of the source
    // leave the pixel.
    map.GetRows()[2][3] = POINT{1, 2};
    // Cells are addressed row first. This one sends the top-left pixel to column -1, outside the
    // source.
    map.GetRows()[0][0] = POINT{-1, 0};
    dst->Fill(UNTOUCHED, nullptr);
    dst->BltWarpMap(src.get(), &map, 0, 0, nullptr, nullptr);
    // Pixel (3, 2) with displacement (1, 2) reads (4, 4).
    EXPECT_EQ(dst->GetPixel(3, 2), src->GetPixel(4, 4));
    EXPECT_EQ(dst->GetPixel(0, 0), UNTOUCHED);
    // Clipped by the destination: the cell follows the source position.
    dst->Fill(UNTOUCHED, nullptr);
    dst->BltWarpMap(src.get(), &map, -1, 0, nullptr, nullptr);
    // Shifted one column to the left, source column 3 lands on destination column 2 and still uses
    // the cell in row 2, column 3. Looking the cell up by destination column would miss it.
    EXPECT_EQ(dst->GetPixel(2, 2), src->GetPixel(4, 4));
    // A map smaller than the rectangle leaves the pixels it has no cell for.
    CWarpMap small;
    small.Resize(2, 2);
    dst->Fill(UNTOUCHED, nullptr);
    dst->BltWarpMap(src.get(), &small, 0, 0, nullptr, nullptr);
    EXPECT_EQ(dst->GetPixel(1, 1), src->GetPixel(1, 1));
    // Only cells (0, 0) to (1, 1) exist, so (2, 2) is the first diagonal pixel without one.
    EXPECT_EQ(dst->GetPixel(2, 2), UNTOUCHED);
}

// The blend warp gives, wherever the copying warp writes, the blend of that
// source pixel over the destination, and elsewhere leaves the destination.
TEST_P(WarpTest, BlendWarpIsTheBlendOfTheCopyingWarp)
{
    // The fixed seed repeats the same trials on every run, so the trial number in a failure
    // message is enough to find the case again.
    std::mt19937 rng(17);
    for (int trial = 0; trial < 300; ++trial) {
        auto src = Make(9, 7);
        FillRandom(*src, rng);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 9; ++x) {
                src->SetPixel(x, y, (src->GetPixel(x, y) & 0x00FFFFFF) | 0x01000000);  // alpha 1: never the marker
            }
        }
        auto dst = Make(20, 16);
        FillRandom(*dst, rng);
        // The copying warp runs over a marker colour. Its top byte is 2 where source pixels have
        // 1, so any pixel that lost the marker was written.
        auto marked = Make(20, 16, 0x02000000);
        // Both limits are inclusive: r(-3, 4) picks one of eight values.
        auto r = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
        // The left corners stay left of the right ones and the top corners above the bottom ones,
        // yet all may fall outside the 9 x 7 source.
        const POINT squad[4] = {{r(-3, 4), r(-3, 3)}, {r(5, 12), r(-3, 3)}, {r(-3, 4), r(4, 10)}, {r(5, 12), r(4, 10)}};
        const POINT dquad[4] = {{r(-4, 8), r(-4, 6)}, {r(10, 24), r(-4, 6)}, {r(-4, 8), r(8, 19)}, {r(10, 24), r(8, 19)}};
        const uint32_t fd = static_cast<uint32_t>(rng()) & 0xFFFFFF;
        const uint32_t fs = static_cast<uint32_t>(rng()) & 0xFFFFFF;
        const int isRect = static_cast<int>(rng() % 2);
        // Taken before the blend, because the expected value needs the destination as it was.
        const std::vector<uint32_t> before = Snapshot(*dst);
        // Both warps get the same quads and the same flag, so they have to visit the same pixels
        // and accept or reject alike.
        const int a = marked->Warp(src.get(), squad, dquad, nullptr, isRect);
        const int b = dst->WarpBlend(src.get(), squad, dquad, fd, fs, nullptr, isRect);
        ASSERT_EQ(a, b);
        const std::vector<uint32_t> copies = Snapshot(*marked);
        const std::vector<uint32_t> got = Snapshot(*dst);
        for (size_t i = 0; i < got.size(); ++i) {
            uint32_t want = before[i];
            if (copies[i] != 0x02000000u) {
                // Blended pixels end with a top byte of 0, whatever the source and destination
                // held there.
                want = 0;
                for (int ch = 0; ch < 3; ++ch) {
                    const uint32_t sc = (copies[i] >> (8 * ch)) & 0xFF, dc = (before[i] >> (8 * ch)) & 0xFF;
                    // Each product is cut to 8 bits before the sum, and the sum is capped: two
                    // white pixels at factors of 255 give 254 + 254, held at 255.
                    want |= std::min(255u, (sc * ((fs >> (8 * ch)) & 0xFF) >> 8) + (dc * ((fd >> (8 * ch)) & 0xFF) >> 8))
                            << (8 * ch);
                }
            }
            ASSERT_EQ(Hex(got[i]), Hex(want)) << "trial " << trial << " pixel " << i;
        }
    }
}

// Copies and blends between two full-screen pictures take their pixels in
// runs; the keyed forms, whose key no source pixel matches, take them one
// by one and must give the same pictures.  Quads reach outside both
// pictures, turn, mirror and shrink.
TEST_P(WarpTest, FullScreenRunsMatchThePixelByPixelWarp)
{
    std::mt19937 rng(606);
    auto src = Make(800, 600);
    FillRandom(*src, rng);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            src->SetPixel(x, y, src->GetPixel(x, y) | 0x01000000);  // alpha 1: never the colour key
        }
    }
    // One shared starting picture; each comparison restores both targets from it, so earlier
    // trials cannot leak into later ones.
    auto start = Make(800, 600);
    FillRandom(*start, rng);
    auto r = [&](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)); };
    for (int trial = 0; trial < 24; ++trial) {
        const POINT squad[4] = {{r(-100, 300), r(-100, 200)}, {r(400, 900), r(-100, 200)},
                                {r(-100, 300), r(300, 700)}, {r(400, 900), r(300, 700)}};
        POINT dquad[4] = {{r(-150, 350), r(-150, 250)}, {r(450, 950), r(-150, 250)},
                          {r(-150, 350), r(350, 750)}, {r(450, 950), r(350, 750)}};
        // Swapping left and right corners mirrors the quad. These trials have odd numbers, so
        // mirroring is tried only together with isRect = 1.
        if (trial % 4 == 1) {
            std::swap(dquad[0], dquad[1]);  // mirrored
            std::swap(dquad[2], dquad[3]);
        }
        const uint32_t fd = static_cast<uint32_t>(rng()) & 0xFFFFFF;
        const uint32_t fs = static_cast<uint32_t>(rng()) & 0xFFFFFF;
        const int isRect = trial % 2;
        // Both modes use the same quads, so a mismatch in just one of them points at its pixel
        // step and not at the edge walking.
        for (int blend = 0; blend < 2; ++blend) {
            auto runs = Make(800, 600);
            auto pixels = Make(800, 600);
            Restore(*runs, Snapshot(*start));
            Restore(*pixels, Snapshot(*start));
            if (blend == 0) {
                ASSERT_EQ(runs->Warp(src.get(), squad, dquad, nullptr, isRect),
                          pixels->WarpKeyed(src.get(), squad, dquad, nullptr, isRect));
            } else {
                ASSERT_EQ(runs->WarpBlend(src.get(), squad, dquad, fd, fs, nullptr, isRect),
                          pixels->GetBuffer()->WarpBlendKeyed(src.get(), squad, dquad, fd, fs, nullptr, isRect));
            }
            // The whole pictures are compared, so a run that starts or ends one pixel off is
            // caught even if its colours are right.
            ASSERT_TRUE(Snapshot(*runs) == Snapshot(*pixels)) << "trial " << trial << (blend ? " blend" : " copy");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, WarpTest, testing::Values(Variant::Plain, Variant::Vector),
                         [](const testing::TestParamInfo<Variant>& info) { return VariantName(info.param); });

TEST(WarpMap, ResizeClearAndSizes)
{
    CWarpMap map;
    map.Resize(5, 3);
    int w = 0, h = 0;
    map.GetSize(&w, &h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    // The row pointers lead into one continuous array: row 2 of a map 5 wide starts at cell 10.
    EXPECT_EQ(map.GetRows()[2], map.GetOffsets() + 10);
    map.Resize(0, 7);
    map.GetSize(&w, &h);
    // A side of 0 leaves an empty map, and the 5 x 3 cells from before are no longer reported.
    EXPECT_EQ(w, 0);
    map.Resize(40000, 2);
    // A width of 40000 is refused, which leaves the map empty instead of keeping an earlier size.
    EXPECT_EQ(map.GetWidth(), 0);
    map.Resize(2, 2);
    map.Clear();
    EXPECT_EQ(map.GetHeight(), 0);
}

TEST(WarpMap, Builders)
{
    CWarpMap lens;
    BuildLensWarp(&lens, 20, 20, 2.0);
    // For a 20 x 20 map the centre is cell (10, 10), and a point there has no direction to move
    // in.
    EXPECT_EQ(lens.GetRows()[10][10].x, 0);
    EXPECT_EQ(lens.GetRows()[10][14].x, -2);  // dx 4 / 2, inward
    EXPECT_EQ(lens.GetRows()[0][0].x, 0);     // outside the circle
    CWarpMap twirl;
    BuildTwirlWarp(&twirl, 20, 20, 1000.0);
    // The large strength makes the check strict: the centre has to stay at 0 whatever the factor.
    EXPECT_EQ(twirl.GetRows()[10][10].x, 0);
    CWarpMap vortex;
    BuildVortexWarp(&vortex, 20, 20, 3.14159265358979);
    // At the centre the angle is largest but the point does not move.
    EXPECT_EQ(vortex.GetRows()[10][10].x, 0);
    // Two cells from the centre the turn must show, so a map left at zero would fail here.
    EXPECT_NE(vortex.GetRows()[10][12].x, 0);
    CWarpMap zero;
    // A strength of 0 must still return and leave a displacement of 0 in the cell checked.
    BuildLensWarp(&zero, 4, 4, 0.0);
    EXPECT_EQ(zero.GetRows()[3][3].x, 0);
}

}  // namespace
