// The picture object and its pixel buffer: storage, sizes, pixels, fill,
// colour key and the processor level.
#include <gtest/gtest.h>

#include "graphics/Dib.h"
#include "support/DibTestUtil.h"

namespace {

// Runs each test below once per buffer variant, so the plain and the vector code must behave
// alike.
class DibTest : public testing::TestWithParam<Variant> {
protected:
    std::unique_ptr<CDib> Make(int w, int h, uint32_t fill = 0) { return MakeDib(GetParam(), w, h, fill); }
};

TEST_P(DibTest, CreateSetsSizePitchAndKey)
{
    auto dib = MakeDib(GetParam(), 1, 1);
    // A key other than the default, so the reset done by Create can be seen.
    dib->SetColorKey(0x123456);
    EXPECT_TRUE(dib->Create(nullptr, 800, 600, 32));
    EXPECT_EQ(dib->GetWidth(), 800);
    EXPECT_EQ(dib->GetHeight(), 600);
    // Four bytes per pixel: 800 * 4.
    EXPECT_EQ(dib->GetPitch(), 3200);
    EXPECT_EQ(dib->GetColorKey(), COLOR_KEY_DEFAULT);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(dib->GetBits()) % 8, 0u);
    EXPECT_EQ(dib->GetPixelAddress(0, 1), dib->GetBits() + 3200);
    EXPECT_EQ(dib->state, DIB_STATE_NEW);
    EXPECT_EQ(dib->rowParity, 0);
}

TEST_P(DibTest, EmptyAndOversizedPicturesHaveNoPixels)
{
    struct Size {
        int w, h;
    };
    // Create still returns true for these; the refusal shows as a size of 0 by 0. 0x10000 has zero
    // in its low 16 bits, and 32767 by 32767 is too large as a whole.
    for (Size s : {Size{0, 10}, Size{10, 0}, Size{0x10000, 5}, Size{40000, 2}, Size{32767, 32767}}) {
        auto dib = Make(4, 4);
        EXPECT_TRUE(dib->Create(nullptr, s.w, s.h, 32));
        EXPECT_EQ(dib->GetWidth(), 0) << s.w << "x" << s.h;
        EXPECT_EQ(dib->GetHeight(), 0);
        EXPECT_EQ(dib->Fill(0, nullptr), 1);
        EXPECT_FALSE(dib->FillRect(0, 0, 1, 1, 0));
        EXPECT_EQ(dib->GetPixelAddress(0, 0), nullptr);
        EXPECT_EQ(dib->GetPixel(0, 0), 0u);
        // There is no storage behind the picture now, so this write must be ignored.
        dib->SetPixel(0, 0, 1);
    }
    // Sizes are taken as unsigned 16-bit values: 65536 + 3 is 3.
    auto dib = Make(1, 1);
    dib->Create(nullptr, 0x10003, 2, 32);
    EXPECT_EQ(dib->GetWidth(), 3);
}

TEST_P(DibTest, FillWithTheFillColour)
{
    auto dib = Make(3, 2, 0);
    dib->SetFillColor(0x81424324);
    // The constant is a request for the colour set before, not a colour itself.
    EXPECT_EQ(dib->Fill(FILL_WITH_FILL_COLOR, nullptr), 0);
    EXPECT_EQ(Snapshot(*dib), std::vector<uint32_t>(6, 0x81424324));
}

TEST_P(DibTest, FillRectChangesExactlyItsPixels)
{
    auto dib = Make(30, 30, 0);
    EXPECT_TRUE(dib->FillRect(10, 20, 5, 2, 0x00ABCDEF));
    int changed = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            if (dib->GetPixel(x, y) != 0) {
                ++changed;
                // The right and bottom edges are exclusive: 10 + 5 ends at column 14 and 20 + 2 at
                // row 21, which makes the 10 pixels counted.
                EXPECT_TRUE(x >= 10 && x <= 14 && y >= 20 && y <= 21);
            }
        }
    }
    EXPECT_EQ(changed, 10);
    // Rectangles reaching out of the picture are cut to it.
    EXPECT_TRUE(dib->FillRect(-5, 28, 100, 100, 7));
    // The cut rectangle spans columns 0 to 29 and rows 28 and 29.
    EXPECT_EQ(dib->GetPixel(0, 29), 7u);
    EXPECT_EQ(dib->GetPixel(29, 28), 7u);
    // Here x + width does not fit in 32 bits, so the cut must not rely on that sum. A rectangle
    // wholly outside still counts as success.
    EXPECT_TRUE(dib->FillRect(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 9));
    EXPECT_TRUE(dib->FillRect(INT32_MIN, INT32_MIN, INT32_MAX, 5, 9));
}

TEST_P(DibTest, PixelAddressesOutsideAreNull)
{
    auto dib = Make(8, 4);
    EXPECT_EQ(dib->GetPixelAddress(8, 0), nullptr);
    EXPECT_EQ(dib->GetPixelAddress(-1, 0), nullptr);
    EXPECT_EQ(dib->GetPixelAddress(0, 4), nullptr);
    // The last valid pixel, against the first ones outside on each axis above.
    EXPECT_NE(dib->GetPixelAddress(7, 3), nullptr);
    dib->SetPixel(-1, 2, 5);
    EXPECT_EQ(dib->GetPixel(-1, 2), 0u);
}

TEST_P(DibTest, ColourKeys)
{
    auto dib = Make(2, 2, 0xAB112233);
    CPixelBuffer* b = dib->GetBuffer();
    b->SetColorKey(0xFF445566);
    // A key is 24 bits wide; the top byte is dropped whether the key comes from a value or from a
    // pixel.
    EXPECT_EQ(b->GetColorKey(), 0x445566u);
    b->SetColorKeyRGB(1, 2, 3);
    EXPECT_EQ(b->GetColorKey(), 0x010203u);
    // Column 2 is outside a picture two pixels wide, so the call gives 1 and the former key stays.
    EXPECT_EQ(b->SetColorKeyFromPixel(2, 0), 1);
    EXPECT_EQ(b->GetColorKey(), 0x010203u);
    EXPECT_EQ(b->SetColorKeyFromPixel(1, 1), 0);
    EXPECT_EQ(b->GetColorKey(), 0x112233u);
}

TEST_P(DibTest, ResizeKeepsTheSameSize)
{
    auto dib = Make(5, 5, 0x42);
    CPixelBuffer* b = dib->GetBuffer();
    const uint8_t* bits = b->GetBits();
    // 0 means that nothing was done and pointers from GetBits remain valid; 1 means a new size,
    // after which they must be fetched again.
    EXPECT_EQ(b->Resize(5, 5), 0);
    EXPECT_EQ(b->GetBits(), bits);
    EXPECT_EQ(dib->GetPixel(4, 4), 0x42u);
    EXPECT_EQ(b->Resize(6, 5), 1);
    int w = 0, h = 0;
    b->GetSize(&w, &h);
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 5);
}

TEST_P(DibTest, FlagsAndScreenStorage)
{
    auto dib = Make(1, 1);
    // The flag is set before Create, and clearing it at the end leaves no flags at all. Even with
    // it set there is no device context or bitmap, and the pixels are ordinary memory.
    dib->SetFlags(PB_DIB_SECTION);
    EXPECT_TRUE(dib->GetBuffer()->TestFlags(PB_DIB_SECTION));
    dib->Create(nullptr, 800, 600, 32);
    dib->Fill(0, nullptr);
    EXPECT_EQ(dib->GetPixel(799, 599), 0u);
    EXPECT_EQ(dib->GetDC(), nullptr);
    EXPECT_EQ(dib->GetBitmap(), nullptr);
    dib->GetBuffer()->ClearFlags(PB_DIB_SECTION);
    EXPECT_EQ(dib->GetFlags(), 0u);
}

TEST_P(DibTest, ClipRectAndRelease)
{
    auto dib = Make(10, 8);
    RECT out;
    RECT in{-3, 2, 20, 5};
    // Each edge is cut to the 10 by 8 picture: left -3 becomes 0 and right 20 becomes 10, while
    // top and bottom already fit.
    dib->GetBuffer()->ClipRect(&out, &in);
    EXPECT_EQ((std::vector<int>{out.left, out.top, out.right, out.bottom}), (std::vector<int>{0, 2, 10, 5}));
    dib->GetBuffer()->Release();
    EXPECT_EQ(dib->GetBits(), nullptr);
    EXPECT_EQ(dib->GetWidth(), 0);
    // A second release must do nothing.
    dib->GetBuffer()->Release();
}

INSTANTIATE_TEST_SUITE_P(Variants, DibTest, testing::Values(Variant::Plain, Variant::Vector),
                         [](const testing::TestParamInfo<Variant>& info) { return VariantName(info.param); });

TEST(CpuLevel, StableAndPicksTheBufferClass)
{
    // The level is a global that other tests depend on, so it is put back at the end.
    const int saved = g_cpuLevel;
    // Zero makes GetCpuLevel detect the level afresh; the second call must return the stored one.
    g_cpuLevel = 0;
    const int level = GetCpuLevel();
    EXPECT_GE(level, CPU_NO_CPUID);
    EXPECT_LE(level, CPU_MMX_CMOV);
    EXPECT_EQ(GetCpuLevel(), level);
    EXPECT_EQ(g_cpuLevel, level);
#if defined(__x86_64__)
    // Every 64-bit x86 processor has MMX.
    EXPECT_GE(level, CPU_MMX);
#endif
    for (int l : {CPU_NO_CPUID, CPU_NO_MMX, CPU_MMX, CPU_MMX_CMOV}) {
        g_cpuLevel = l;
        // The buffer class is picked when the picture is constructed, so the level must be set
        // before this line.
        CDib dib;
        const bool vector = dynamic_cast<CPixelBufferMMX*>(dib.GetBuffer()) != nullptr;
        EXPECT_EQ(vector, l >= CPU_MMX) << l;
    }
    g_cpuLevel = saved;
}

TEST(PictureTable, SixtySevenEmptySlots)
{
    EXPECT_EQ(sizeof(cdib) / sizeof(cdib[0]), 67u);
    // This holds as long as no other test in the program leaves a picture in the table.
    for (CDib* slot : cdib) {
        EXPECT_EQ(slot, nullptr);
    }
    EXPECT_EQ(CDIB_SCREEN, 64);
    // 66 is the last valid index of the 67 slots.
    EXPECT_EQ(CDIB_PAGE_SCENE, 66);
}

}  // namespace
