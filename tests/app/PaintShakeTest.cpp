// The window procedure's paint against the window's backing store: the
// plain copy and every shake type and phase.  The offsets come from a
// stand-in source, so each case knows exactly how far the picture moves.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/App.h"
#include "app/MainWndProc.h"
#include "graphics/Dib.h"
#include "scenario/Scenario.h"
#include "tests/app/ShellTestSupport.h"

using namespace platform;

namespace {

// PatternAt cannot give this colour inside the window: it would take row 2803. A pixel that reads
// as background was therefore not copied from the pattern.
constexpr uint32_t BACKGROUND = 0x00ABCDEF;
constexpr int W = CLIENT_WIDTH;
constexpr int H = CLIENT_HEIGHT;

// The column fills the low ten bits and the row the bits above, so each point has its own colour
// while x stays below 1024. For example (400, 150) gives 0x825990.
uint32_t PatternAt(int x, int y) { return 0x00800000u | (static_cast<uint32_t>(y) << 10) | static_cast<uint32_t>(x); }

int16_t ConstantOffset(int) { return 5; }
// Runs from -4 to 4 and differs between neighbouring rows, so using the wrong row's offset shows.
// Row 0 gives -4, row 150 gives 150 % 9 - 4 = 2.
int16_t RowOffset(int row) { return static_cast<int16_t>(row % 9 - 4); }

// Where the window's pixel (x, y) comes from: a source point, or none
// (the window keeps its background there).
using SourceOf = std::function<bool(int x, int y, int* sx, int* sy)>;

struct ShakeCase {
    const char* name;
    uint8_t active;
    uint8_t type;
    int32_t phase;
    int16_t (*offsets)(int row);
    SourceOf source;
};

// Works backwards from the window: a picture moved right by 5 puts source column 0 at window
// column 5. Columns 0 to 4 then ask for -5 to -1, and the test's range check turns those into
// background.
SourceOf Shifted(int dx, int dy) {
    return [dx, dy](int x, int y, int* sx, int* sy) {
        *sx = x - dx;
        *sy = y - dy;
        return true;
    };
}

SourceOf Nothing() {
    return [](int, int, int*, int*) { return false; };
}

// The inactive row uses a type and phase that would shift if active, so it proves the flag counts.
// For types 2 to 5 the phase picks the sideways direction, with 4 and 5 opposite to 2 and 3, while
// the downward move stays +5.
const ShakeCase CASES[] = {
    {"inactive", 0, 3, 1, ConstantOffset, Shifted(0, 0)},
    {"type 10 plain", 1, 10, 1, ConstantOffset, Shifted(0, 0)},
    {"type 0 across", 1, 0, 0, ConstantOffset, Shifted(5, 0)},
    {"type 1 down", 1, 1, 7, ConstantOffset, Shifted(0, 5)},
    {"type 2 phase 1", 1, 2, 1, ConstantOffset, Shifted(5, 5)},
    {"type 2 phase 2", 1, 2, 2, ConstantOffset, Shifted(-5, 5)},
    {"type 3 phase 1", 1, 3, 1, ConstantOffset, Shifted(5, 5)},
    {"type 3 phase 2", 1, 3, 2, ConstantOffset, Shifted(-5, 5)},
    {"type 4 phase 1", 1, 4, 1, ConstantOffset, Shifted(-5, 5)},
    {"type 4 phase 2", 1, 4, 2, ConstantOffset, Shifted(5, 5)},
    {"type 5 phase 1", 1, 5, 1, ConstantOffset, Shifted(-5, 5)},
    {"type 5 phase 2", 1, 5, 2, ConstantOffset, Shifted(5, 5)},
    {"type 2 phase 0", 1, 2, 0, ConstantOffset, Nothing()},
    {"type 5 phase 3", 1, 5, 3, ConstantOffset, Nothing()},
    {"type 8", 1, 8, 1, ConstantOffset, Nothing()},
    {"type 9", 1, 9, 1, ConstantOffset, Nothing()},
    {"type 11", 1, 11, 1, ConstantOffset, Nothing()},
    {"type 6 rows across", 1, 6, 0, RowOffset,
     [](int x, int y, int* sx, int* sy) {
         *sx = x - RowOffset(y);
         *sy = y;
         // Row 0 has offset -4, so it reads from x + 4 and its last four columns keep the
         // background.
         return true;
     }},
    {"type 7 rows from shifted rows", 1, 7, 0, RowOffset,
     [](int x, int y, int* sx, int* sy) {
         *sx = x;
         *sy = y + RowOffset(y);
         // The offset is added here, as it picks the source row instead of moving the target. Row
         // 8 shows row 12, and row 0 would need row -4 and stays background.
         return true;
     }},
};

class PaintShakeTest : public ShellTest, public ::testing::WithParamInterface<ShakeCase> {
protected:
    // The offset source is set outside the fixture and would otherwise stay in force for later
    // tests.
    void TearDown() override {
        SetShakeOffsetSource(nullptr);
        ShellTest::TearDown();
    }

    void Paint(const RECT* rect) {
        // Invalidating only marks the area, null meaning the whole window; draining the messages
        // does the painting. Passing false asks for no erase, so uncopied pixels keep what the
        // window showed before.
        InvalidateRect(driver.Window(), rect, false);
        driver.DrainMessages();
    }

    void FillScreenPicture(bool pattern) {
        CDib* screen = cdib[CDIB_SCREEN];
        for (int y = 0; y < H; ++y) {
            // The address is asked for row by row, so the test does not depend on the order in
            // which the bitmap stores its rows.
            auto* row = reinterpret_cast<uint32_t*>(screen->GetPixelAddress(0, y));
            for (int x = 0; x < W; ++x) row[x] = pattern ? PatternAt(x, y) : BACKGROUND;
        }
    }

    // First a plain paint of the background, so that what the shake does
    // not cover shows as background.
    void PaintBackground() {
        g_scenario->shakeActive = 0;
        FillScreenPicture(false);
        Paint(nullptr);
        // Only the bitmap changes here. The window shows the background until the next Paint.
        FillScreenPicture(true);
    }
};

TEST_P(PaintShakeTest, ShiftsThePictureAsTheShakeAsks) {
    const ShakeCase& c = GetParam();
    PaintBackground();
    SetShakeOffsetSource(c.offsets);
    g_scenario->shakeActive = c.active;
    g_scenario->shakeType = c.type;
    g_scenario->shakePhase = c.phase;
    Paint(nullptr);
    const std::vector<uint32_t>& frame = driver.PresentedFrame();
    ASSERT_EQ(frame.size(), static_cast<size_t>(W) * H);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            int sx = 0;
            int sy = 0;
            // The range check comes after the call because source fills sx and sy, and leaves them
            // alone when it returns false.
            const bool copied = c.source(x, y, &sx, &sy) && sx >= 0 && sx < W && sy >= 0 && sy < H;
            const uint32_t want = copied ? PatternAt(sx, sy) : BACKGROUND;
            // The top byte is masked off because only the colour is compared. ASSERT stops at the
            // first wrong pixel instead of reporting each one.
            ASSERT_EQ(frame[static_cast<size_t>(y) * W + x] & 0xFFFFFFu, want) << c.name << " at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Types, PaintShakeTest, ::testing::ValuesIn(CASES));

using PaintClipTest = PaintShakeTest;

// The row shake issues one copy per row of the whole picture, but the
// paint only ever reaches the update rectangle.
TEST_F(PaintClipTest, RowShakeStaysInsideTheUpdateRectangle) {
    PaintBackground();
    SetShakeOffsetSource(RowOffset);
    g_scenario->shakeActive = 1;
    g_scenario->shakeType = 6;
    const RECT band{0, 100, 800, 200};
    Paint(&band);
    const std::vector<uint32_t>& frame = driver.PresentedFrame();
    EXPECT_EQ(frame[50 * W + 400] & 0xFFFFFFu, BACKGROUND);
    EXPECT_EQ(frame[250 * W + 400] & 0xFFFFFFu, BACKGROUND);
    // Row 150 has offset 2, so column 400 shows source column 398. Rows 50 and 250 lie above and
    // below the band.
    EXPECT_EQ(frame[150 * W + 400] & 0xFFFFFFu, PatternAt(400 - RowOffset(150), 150));
}

TEST_F(PaintClipTest, PlainPaintCopiesOnlyTheUpdateRectangle) {
    PaintBackground();
    // Covers columns 100 to 299 and rows 100 to 199. The three samples are inside it, to its right
    // and below it.
    const RECT part{100, 100, 300, 200};
    Paint(&part);
    const std::vector<uint32_t>& frame = driver.PresentedFrame();
    EXPECT_EQ(frame[150 * W + 150] & 0xFFFFFFu, PatternAt(150, 150));
    EXPECT_EQ(frame[150 * W + 350] & 0xFFFFFFu, BACKGROUND);
    EXPECT_EQ(frame[250 * W + 150] & 0xFFFFFFu, BACKGROUND);
}

}  // namespace
