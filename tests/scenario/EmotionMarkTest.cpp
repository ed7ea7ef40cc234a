// Emotion marks: the frames of each of the seventeen kinds at chosen times
// on a coded sheet, the start and stop instructions, the five entries, the
// swing's working picture, durations of 0 and less, stale frame numbers,
// the modes in which the overlay draws them, extreme operands, and a look
// at marks over a character in the running game.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <random>
#include <type_traits>
#include <string>
#include <vector>

#include "graphics/DegreeTables.h"
#include "scenario/EmotionMarks.h"
#include "tests/scenario/MessageFixture.h"
#include "tests/scenario/StageFixture.h"
#include "tools/fixtures/PngWriter.h"

namespace {

using namespace stagetest;
namespace hl = platform::headless;

constexpr int SHEET_W = 348;
constexpr int SHEET_H = 522;
constexpr uint32_t BLACK = 0;
constexpr int NO_SWING = 1000;

// The coded sheet: every pixel opaque and telling its position apart.
CDib* CodedSheet()
{
    CDib* dib = Plane(SHEET_W, SHEET_H, 0);
    for (int y = 0; y < SHEET_H; ++y)
        for (int x = 0; x < SHEET_W; ++x) dib->SetPixel(x, y, 0xFF000000u | Code(x, y));
    return dib;
}

struct Cell {
    int x, y, w, h;
};

constexpr Cell SYMBOL{0, 0, 58, 58};
constexpr Cell DROP{58, 58, 58, 58};
constexpr Cell BALLOON_L{0, 116, 116, 116};
constexpr Cell BALLOON_R{116, 116, 116, 116};
constexpr Cell SWING_CELL{232, 116, 116, 116};
constexpr Cell DRIFT{224, 430, 50, 26};
constexpr Cell Wide(int f) { return {0, 232 + 80 * f, 224, 80}; }
constexpr Cell Narrow(int f) { return {284, 232 + 56 * f, 50, 56}; }
constexpr Cell Tall(int f) { return {224, 232 + 66 * f, 60, 66}; }
constexpr Cell Row(int f) { return {60 * f, 472, 60, 50}; }
constexpr Cell Small(int x, int y) { return {x, y, 58, 58}; }

// One expected drawing: a cell stretched onto a rectangle at a level, or
// (swing != NO_SWING) the swing symbol turned by that many degrees about
// the centre of the balloon at (x, y).
struct Draw {
    Cell cell;
    int x, y, w, h;
    int level;
    int swing = NO_SWING;
};

Draw Swing(int x, int y, int theta) { return {SWING_CELL, x, y, 0, 0, 255, theta}; }

// The swing as it must come out: the cell's corners turned about its
// centre and placed about the balloon's centre, warped into a cleared
// working picture that is blended over the screen.
void DrawSwing(CDib* screen, const CDib* sheet, const Draw& d)
{
    const double r = d.swing * 3.14159265358979323846 / 180.0;
    const Cell& c = d.cell;
    const POINT src[4] = {{c.x, c.y}, {c.x + c.w, c.y}, {c.x, c.y + c.h}, {c.x + c.w, c.y + c.h}};
    POINT dst[4];
    for (int i = 0; i < 4; ++i) {
        const int rx = src[i].x - (c.x + 58), ry = src[i].y - (c.y + 58);
        dst[i].x = static_cast<int>(rx * std::cos(r) - ry * std::sin(r)) + d.x + 58;
        dst[i].y = static_cast<int>(rx * std::sin(r) + ry * std::cos(r)) + d.y + 58;
    }
    CDib work;
    work.Create(nullptr, W, H, 32);
    work.Fill(0, nullptr);
    work.Warp(sheet, src, dst, nullptr, 0);
    screen->BltAlphaBlend(&work, 0, 0, 0x010101u * (256 - d.level), 0x010101u * d.level, nullptr, nullptr, nullptr);
}

// A black screen with the drawings made in order.
CDib* Reference(const std::vector<Draw>& draws, const CDib* sheet)
{
    CDib* screen = Plane(W, H, BLACK);
    for (const Draw& d : draws) {
        if (d.swing != NO_SWING) {
            DrawSwing(screen, sheet, d);
        } else {
            CDib::StretchAlphaBlendRect(screen, d.x, d.y, d.w, d.h, sheet, d.cell.x, d.cell.y, d.cell.w, d.cell.h,
                                        d.level);
        }
    }
    return screen;
}

std::string Describe(const std::vector<Draw>& draws)
{
    std::string out;
    for (const Draw& d : draws) {
        out += "(" + std::to_string(d.cell.x) + "," + std::to_string(d.cell.y) + ") at " + std::to_string(d.x) + "," +
               std::to_string(d.y) + " " + std::to_string(d.w) + "x" + std::to_string(d.h) + " level " +
               std::to_string(d.level) + (d.swing != NO_SWING ? " swing " + std::to_string(d.swing) : "") + "; ";
    }
    return out.empty() ? "nothing" : out;
}

class MarkTest : public StageFixture {
protected:
    void SetUp() override
    {
        StageFixture::SetUp();
        Put(CDIB_SCREEN, Plane(W, H, BLACK));
        delete g_markSheet;
        g_markSheet = CodedSheet();
    }

    // Runs the instructions (one a line, one a frame) at the current time.
    void Run(const std::string& lines)
    {
        StartSource(lines);
        for (char ch : lines)
            if (ch == '\n') Step();
    }
    static std::string StartLine(int m, int kind, int x, int y, int w, int h, int64_t d)
    {
        return "mark_start " + std::to_string(m) + " " + std::to_string(kind) + " " + std::to_string(x) + " " +
               std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(d) +
               "\n";
    }
    // The clock to ms, a black screen, one update.
    void UpdateAt(uint64_t ms)
    {
        ASSERT_GE(ms, hl::VirtualNow());
        hl::AdvanceClock(static_cast<uint32_t>(ms - hl::VirtualNow()));
        Put(CDIB_SCREEN, Plane(W, H, BLACK));
        EXPECT_TRUE(g_scenario->UpdateMarks());
    }
    void ExpectScreen(const std::vector<Draw>& draws, const std::string& what)
    {
        CDib* expected = Reference(draws, g_markSheet);
        EXPECT_TRUE(SamePixels(cdib[CDIB_SCREEN], expected)) << what << ": expected " << Describe(draws);
        delete expected;
    }
};

// ---- each kind at chosen times ----

struct Moment {
    uint32_t at;
    std::vector<Draw> draws;
};

struct KindCase {
    const char* name;
    int kind;
    int x, y;
    std::vector<Moment> moments;
    int phaseAfter;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class MarkKindTest : public MarkTest, public ::testing::WithParamInterface<KindCase> {};

// Every case starts at time 0 with the rectangle (x, y, 80, 70) and a
// fade-in of 400 ms: opacity 255 e / 400 (63 at 100 ms, 191 at 300 ms).
TEST_P(MarkKindTest, FramesAtChosenTimes)
{
    const KindCase& c = GetParam();
    Run(StartLine(0, c.kind, c.x, c.y, 80, 70, 400));
    for (const Moment& moment : c.moments) {
        UpdateAt(moment.at);
        ExpectScreen(moment.draws, std::string(c.name) + " at " + std::to_string(moment.at) + " ms");
        EXPECT_EQ(g_scenario->markState[0], marks::MARK_RUNNING);
    }
    EXPECT_EQ(g_scenario->markPhase[0], c.phaseAfter);
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCENE], OLD_COLOUR)) << "marks never draw into the scene";
}

const std::vector<Draw> NOTHING;

std::vector<Draw> Balloon(const Cell& big, const Cell& small)
{
    return {{big, 100, 50, 116, 116, 255}, {small, 129, 79, 58, 58, 255}};
}
std::vector<Draw> Swinging(int theta) { return {{BALLOON_L, 100, 50, 116, 116, 255}, Swing(100, 50, theta)}; }

const KindCase KIND_CASES[] = {
    // Grows out of its centre: s = 58 e / D, at (x - s/2 + 29, y - s/2 + 29), (w + s - 58, h + s - 58).
    {"grow", 0, 100, 50,
     {{100, {{SYMBOL, 122, 72, 36, 26, 63}}},
      {300, {{SYMBOL, 108, 58, 65, 55, 191}}},
      {400, NOTHING},
      {500, {{SYMBOL, 100, 50, 80, 70, 255}}}},
     1},
    // Pulses from the start of the mark: t = 180 e / D, v = 12 sin t.
    {"pulse", 1, 100, 50,
     {{100, {{SYMBOL, 122, 72, 36, 26, 63}}},
      {400, NOTHING},
      {500, {{SYMBOL, 102, 52, 76, 66, 255}}},   // t 225 restarts the pulse, v = 12 sin 45 = 8
      {700, {{SYMBOL, 100, 50, 80, 70, 255}}},   // t 90: full size
      {900, {{SYMBOL, 106, 56, 68, 58, 255}}}},  // t 180: 12 smaller, restarted
     1},
    // Slides 16 down; the frame that ends the fade-in draws the slide at 255.
    {"slide", 5, 100, 50,
     {{100, {{DROP, 100, 54, 80, 58, 63}}}, {500, {{DROP, 100, 70, 80, 58, 255}}}, {600, {{DROP, 100, 66, 80, 58, 255}}}},
     1},
    // Slides and stays three durations, then draws nothing.
    {"long slide", 6, 100, 50,
     {{100, {{DROP, 100, 54, 80, 58, 63}}},
      {600, {{DROP, 100, 66, 80, 58, 255}}},
      {1199, {{DROP, 100, 66, 80, 58, 255}}},
      {1200, {{DROP, 100, 66, 80, 58, 255}}},
      {1300, NOTHING}},
     1},
    // Balloons grow from a bottom corner, s = 116 e / D.
    {"balloon 10", 10, 100, 50,
     {{100, {{BALLOON_L, 100, 137, 29, 29, 63}}}, {400, NOTHING}, {450, Balloon(BALLOON_L, Small(116, 0))}},
     1},
    {"balloon 11", 11, 100, 50,
     {{100, {{BALLOON_R, 187, 137, 29, 29, 63}}}, {400, NOTHING}, {450, Balloon(BALLOON_R, Small(116, 58))}},
     1},
    {"balloon 15", 15, 100, 50,
     {{300, {{BALLOON_L, 100, 79, 87, 87, 191}}},
      {400, Balloon(BALLOON_L, Small(174, 0))},
      {450, Balloon(BALLOON_L, Small(174, 0))}},
     1},
    {"balloon 16", 16, 100, 50,
     {{300, {{BALLOON_R, 129, 79, 87, 87, 191}}},
      {400, Balloon(BALLOON_R, Small(174, 58))},
      {450, Balloon(BALLOON_R, Small(174, 58))}},
     1},
    {"balloon 20", 20, 100, 50, {{400, NOTHING}, {450, Balloon(BALLOON_L, Small(290, 0))}}, 1},
    {"balloon 25", 25, 100, 50, {{400, NOTHING}, {450, Balloon(BALLOON_L, Small(232, 0))}}, 1},
    // The swing restarts its 1400 ms clock when the fade-in ends at 400:
    // t = 180 e / 1400, angle 24 sin 2t.
    {"swing", 30, 100, 50,
     {{100, {{BALLOON_L, 100, 137, 29, 29, 63}}},
      {400, NOTHING},
      {400, Swinging(0)},
      {750, Swinging(24)},    // t 45
      {1450, Swinging(-24)},  // t 135
      {1900, Swinging(9)},    // t 192: restarted, 24 sin 384
      {2075, Swinging(16)}},  // t 22: 24 sin 44
     1},
    // Frames every 200 ms (more than 200), from frame 1 after the fade-in.
    {"strip 35", 35, 100, 50,
     {{100, {{Wide(0), 100, 50, 224, 80, 63}}},
      {400, NOTHING},
      {500, {{Wide(1), 100, 50, 224, 80, 255}}},
      {600, {{Wide(1), 100, 50, 224, 80, 255}}},
      {601, {{Wide(2), 100, 50, 224, 80, 255}}},
      {802, {{Wide(0), 100, 50, 224, 80, 255}}}},
     1},
    // No fade-in, 400 to the left, from frame 0.
    {"strip 36", 36, 500, 50,
     {{0, {{Wide(0), 100, 50, 224, 80, 255}}},
      {200, {{Wide(0), 100, 50, 224, 80, 255}}},
      {201, {{Wide(1), 100, 50, 224, 80, 255}}},
      {402, {{Wide(2), 100, 50, 224, 80, 255}}},
      {603, {{Wide(0), 100, 50, 224, 80, 255}}}},
     0},
    {"strip 40", 40, 100, 50,
     {{100, {{Narrow(0), 100, 50, 50, 56, 63}}},
      {400, NOTHING},
      {500, {{Narrow(1), 100, 50, 50, 56, 255}}},
      {601, {{Narrow(2), 100, 50, 50, 56, 255}}},
      {802, {{Narrow(0), 100, 50, 50, 56, 255}}}},
     1},
    {"strip 45", 45, 100, 50,
     {{100, {{Tall(0), 100, 50, 60, 66, 63}}},
      {400, NOTHING},
      {500, {{Tall(1), 100, 50, 60, 66, 255}}},
      {601, {{Tall(2), 100, 50, 60, 66, 255}}},
      {802, {{Tall(0), 100, 50, 60, 66, 255}}}},
     1},
    // Every 150 ms, each frame 60 less opaque: 255, 195, 135.
    {"strip 50", 50, 100, 50,
     {{100, {{Row(0), 100, 50, 60, 50, 63}}},
      {400, NOTHING},
      {500, {{Row(1), 100, 50, 60, 50, 195}}},
      {550, {{Row(1), 100, 50, 60, 50, 195}}},
      {551, {{Row(2), 100, 50, 60, 50, 135}}},
      {702, {{Row(0), 100, 50, 60, 50, 255}}}},
     1},
    // Drifts 14 down-left, d = 14 e / D, then draws nothing.
    {"drift", 55, 100, 50,
     {{100, {{DRIFT, 97, 53, 50, 26, 63}}}, {300, {{DRIFT, 90, 60, 50, 26, 191}}}, {400, NOTHING}, {500, NOTHING}},
     1},
    // Other kinds draw nothing and keep running.
    {"kind 2", 2, 100, 50, {{100, NOTHING}, {500, NOTHING}}, 0},
    {"kind 56", 56, 100, 50, {{100, NOTHING}, {500, NOTHING}}, 0},
    {"kind 255", 255, 100, 50, {{100, NOTHING}, {500, NOTHING}}, 0},
};

INSTANTIATE_TEST_SUITE_P(Kinds, MarkKindTest, ::testing::ValuesIn(KIND_CASES), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (ch == ' ') ch = '_';
    return name;
});

TEST(MarkKinds, SeventeenKindsDraw)
{
    int count = 0;
    for (int kind = 0; kind < 256; ++kind) count += marks::IsMarkKind(kind) ? 1 : 0;
    EXPECT_EQ(count, 17);
    for (int kind : {0, 1, 5, 6, 10, 11, 15, 16, 20, 25, 30, 35, 36, 40, 45, 50, 55}) EXPECT_TRUE(marks::IsMarkKind(kind));
}

// At full opacity and the cell's own size the sheet's pixels land one to
// one on the screen.
TEST_F(MarkTest, FullSymbolCopiesItsCellPixelForPixel)
{
    Run(StartLine(0, 0, 300, 200, 58, 58, 10));
    UpdateAt(10);
    UpdateAt(20);
    for (int y = 0; y < 58; ++y)
        for (int x = 0; x < 58; ++x) ASSERT_EQ(Px(CDIB_SCREEN, 300 + x, 200 + y), Code(x, y)) << x << "," << y;
    EXPECT_EQ(Px(CDIB_SCREEN, 299, 200), BLACK);
    EXPECT_EQ(Px(CDIB_SCREEN, 358, 257), BLACK);
}

// ---- the instructions ----

TEST_F(MarkTest, StartFillsTheRecordAndKeepsOpacityAndElapsed)
{
    hl::AdvanceClock(1234);
    g_scenario->markAlpha[2] = 77;
    g_scenario->markElapsed[2] = 5;
    g_scenario->markPhase[2] = 1;
    Run(StartLine(2, 10, -5, 600, 3, -4, 500));
    const CScenario& s = *g_scenario;
    EXPECT_EQ(s.markState[2], marks::MARK_RUNNING);
    EXPECT_EQ(s.markKind[2], 10);
    EXPECT_EQ(s.markX[2], -5);
    EXPECT_EQ(s.markY[2], 600);
    EXPECT_EQ(s.markW[2], 3);
    EXPECT_EQ(s.markH[2], -4);
    EXPECT_EQ(s.markDuration[2], 500);
    EXPECT_EQ(s.markStart[2], 1234);
    EXPECT_EQ(s.markPhase[2], marks::MARK_FADE_IN);
    EXPECT_EQ(s.markAlpha[2], 77);
    EXPECT_EQ(s.markElapsed[2], 5);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    EXPECT_EQ(Offset(), 16);
}

TEST_F(MarkTest, StopFreesTheMarkAtTheNextUpdateWithoutDrawingIt)
{
    Run(StartLine(1, 0, 100, 100, 58, 58, 10));
    UpdateAt(10);
    UpdateAt(20);
    ASSERT_FALSE(AllPixels(cdib[CDIB_SCREEN], BLACK));
    Put(marks::MARK_WORK_SLOT, Plane(4, 4, 0));
    Run("mark_stop 1\n");
    EXPECT_EQ(g_scenario->markState[1], marks::MARK_ENDING);
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    UpdateAt(30);
    EXPECT_EQ(g_scenario->markState[1], marks::MARK_FREE);
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCREEN], BLACK));
    EXPECT_EQ(cdib[marks::MARK_WORK_SLOT], nullptr) << "ending a mark deletes the working picture";
    UpdateAt(40);
    EXPECT_TRUE(AllPixels(cdib[CDIB_SCREEN], BLACK));
}

TEST_F(MarkTest, StartingARunningEntryRestartsItWithTheNewKind)
{
    Run(StartLine(0, 0, 100, 100, 58, 58, 10));
    UpdateAt(10);
    UpdateAt(20);
    ASSERT_EQ(g_scenario->markPhase[0], 1);
    Run(StartLine(0, 10, 300, 50, 0, 0, 400));
    EXPECT_EQ(g_scenario->markPhase[0], 0);
    UpdateAt(120);  // 100 ms into the new fade-in
    ExpectScreen({{BALLOON_L, 300, 137, 29, 29, 63}}, "restarted as a balloon");
}

TEST_F(MarkTest, FiveMarksRunAtOnceAndNumbersBeyondDoNothing)
{
    std::string lines;
    for (int m = 0; m < 5; ++m) lines += StartLine(m, 0, 10 + 100 * m, 20 + 60 * m, 58, 58, 5);
    Run(lines);
    UpdateAt(10);
    const std::vector<uint8_t> before(reinterpret_cast<const uint8_t*>(g_scenario->markState),
                                      reinterpret_cast<const uint8_t*>(g_scenario->motionPhase));
    Run(StartLine(5, 0, 0, 0, 58, 58, 5) + StartLine(255, 0, 0, 0, 58, 58, 5) + "mark_stop 5\nmark_stop 200\n");
    EXPECT_EQ(g_app->mode, MODE_SCRIPT);
    const std::vector<uint8_t> after(reinterpret_cast<const uint8_t*>(g_scenario->markState),
                                     reinterpret_cast<const uint8_t*>(g_scenario->motionPhase));
    EXPECT_EQ(before, after) << "the mark records are unchanged";
    UpdateAt(20);
    std::vector<Draw> five;
    for (int m = 0; m < 5; ++m) five.push_back({SYMBOL, 10 + 100 * m, 20 + 60 * m, 58, 58, 255});
    ExpectScreen(five, "five marks");
}

// Ending any mark deletes the working picture; a swinging mark makes a
// new one and goes on drawing.
TEST_F(MarkTest, SwingOutlivesTheEndOfAnotherMark)
{
    Run(StartLine(0, 30, 100, 50, 0, 0, 100) + StartLine(1, 0, 500, 300, 58, 58, 100));
    UpdateAt(100);
    ASSERT_NE(cdib[marks::MARK_WORK_SLOT], nullptr);
    Run("mark_stop 1\n");
    UpdateAt(200);
    EXPECT_EQ(cdib[marks::MARK_WORK_SLOT], nullptr);
    UpdateAt(450);  // 350 ms into the swing: 24 degrees
    ExpectScreen(Swinging(24), "swing after the other mark ended");
    ASSERT_NE(cdib[marks::MARK_WORK_SLOT], nullptr);
    EXPECT_EQ(cdib[marks::MARK_WORK_SLOT]->GetWidth(), 800);
    EXPECT_EQ(cdib[marks::MARK_WORK_SLOT]->GetHeight(), 600);
}

// ---- timing faults: durations of 0 and less, a fade-in long past ----

struct DurationCase {
    const char* name;
    int kind;
    int32_t duration;
    std::vector<Draw> first, second;
};

void PrintTo(const DurationCase& c, std::ostream* os) { *os << c.name; }

class MarkDurationTest : public MarkTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(MarkDurationTest, EndsTheFadeInAtOnce)
{
    const DurationCase& c = GetParam();
    Run(StartLine(0, c.kind, 100, 50, 80, 70, c.duration));
    UpdateAt(0);
    ExpectScreen(c.first, std::string(c.name) + " first update");
    EXPECT_EQ(g_scenario->markPhase[0], 1);
    EXPECT_EQ(g_scenario->markAlpha[0], 255);
    UpdateAt(7);
    ExpectScreen(c.second, std::string(c.name) + " second update");
}

INSTANTIATE_TEST_SUITE_P(
    Durations, MarkDurationTest,
    ::testing::Values(DurationCase{"zero", 0, 0, NOTHING, {{SYMBOL, 100, 50, 80, 70, 255}}},
                      DurationCase{"negative", 0, -5, NOTHING, {{SYMBOL, 100, 50, 80, 70, 255}}},
                      DurationCase{"lowest", 10, INT32_MIN, NOTHING, Balloon(BALLOON_L, Small(116, 0))},
                      // The pulse of no period stays at its smallest size.
                      DurationCase{"pulse", 1, 0, NOTHING, {{SYMBOL, 106, 56, 68, 58, 255}}},
                      DurationCase{"slide", 5, 0, {{DROP, 100, 66, 80, 58, 255}}, {{DROP, 100, 66, 80, 58, 255}}},
                      DurationCase{"long slide", 6, -1, {{DROP, 100, 66, 80, 58, 255}}, NOTHING},
                      DurationCase{"drift", 55, 0, NOTHING, NOTHING},
                      DurationCase{"strip", 35, 0, NOTHING, {{Wide(1), 100, 50, 224, 80, 255}}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

// 255 e / D kept in 16 bits would come back below 255 at e = 258 with
// D = 1 and start the fade-in again; the level is held to 0-255 instead.
TEST_F(MarkTest, FadeInLongPastEndsInsteadOfWrapping)
{
    Run(StartLine(0, 0, 100, 50, 80, 70, 1));
    UpdateAt(258);
    ExpectScreen(NOTHING, "the frame that ends the fade-in");
    EXPECT_EQ(g_scenario->markPhase[0], 1);
    EXPECT_EQ(g_scenario->markAlpha[0], 255);
    UpdateAt(259);
    ExpectScreen({{SYMBOL, 100, 50, 80, 70, 255}}, "main phase");
}

// ---- frame numbers ----

TEST_F(MarkTest, StaleFrameNumberDrawsNothingUntilTheFirstAdvance)
{
    g_scenario->markElapsed[0] = 7;
    Run(StartLine(0, 36, 500, 50, 0, 0, 100));
    UpdateAt(0);
    ExpectScreen(NOTHING, "frame 7");
    UpdateAt(200);
    ExpectScreen(NOTHING, "still frame 7");
    UpdateAt(201);
    ExpectScreen({{Wide(0), 100, 50, 224, 80, 255}}, "first advance");
}

TEST_F(MarkTest, NegativeFrameNumberDrawsNothingAndAdvancesToFrameZero)
{
    Run(StartLine(0, 40, 100, 50, 0, 0, 100));
    UpdateAt(100);  // fade-in over, frame 1
    g_scenario->markElapsed[0] = -3;
    UpdateAt(150);
    ExpectScreen(NOTHING, "frame -3");
    UpdateAt(301);
    ExpectScreen({{Narrow(0), 100, 50, 50, 56, 255}}, "advanced");
}

// A restored game puts every running mark in phase 1; kind 36, which has
// no other phase, keeps cycling.
TEST_F(MarkTest, StripWithoutFadeInCyclesInPhaseOneToo)
{
    Run(StartLine(0, 36, 500, 50, 0, 0, 100));
    g_scenario->markPhase[0] = 1;
    UpdateAt(201);
    ExpectScreen({{Wide(1), 100, 50, 224, 80, 255}}, "restored strip");
}

// ---- the modes in which the overlay draws marks ----

struct OverlayCase {
    const char* name;
    GameMode mode;
    uint8_t windowDrawn;
    uint8_t windowHidden;
    bool motionRunning;
    bool drawn;
};

void PrintTo(const OverlayCase& c, std::ostream* os) { *os << c.name; }

class MarkOverlayTest : public MarkTest, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(MarkOverlayTest, AdvancedAndDrawnOnlyWhileTheOverlayComposesMessages)
{
    const OverlayCase& c = GetParam();
    Put(CDIB_SCENE, Plane(W, H, BLACK));
    Run(StartLine(0, 0, 300, 200, 58, 58, 100));
    if (c.motionRunning) {
        // A motion of an unknown kind: active, draws nothing.
        g_scenario->motionActive[4] = 1;
        g_scenario->motionPhase[4] = 1;
        g_scenario->motionKind[4] = 200;
        g_scenario->motionDuration[4] = 1000;
    }
    g_app->mode = c.mode;
    g_scenario->windowDrawn = c.windowDrawn;
    g_scenario->windowHidden = c.windowHidden;
    g_scenario->windowType = WINDOW_BOTTOM;
    hl::AdvanceClock(150);
    Put(CDIB_SCREEN, Plane(W, H, BLACK));
    g_scenario->DrawMessageOverlay();
    hl::AdvanceClock(10);
    g_scenario->DrawMessageOverlay();
    if (c.drawn) {
        EXPECT_EQ(g_scenario->markPhase[0], 1);
        EXPECT_EQ(Px(CDIB_SCREEN, 300, 200), Code(0, 0));
        EXPECT_EQ(Px(CDIB_SCREEN, 357, 257), Code(57, 57));
    } else {
        EXPECT_EQ(g_scenario->markPhase[0], 0) << "not advanced";
        EXPECT_TRUE(AllPixels(cdib[CDIB_SCREEN], BLACK));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, MarkOverlayTest,
                         ::testing::Values(OverlayCase{"message", MODE_MESSAGE, 1, 0, false, true},
                                           OverlayCase{"hiddenWindow", MODE_MESSAGE, 0, 1, false, true},
                                           OverlayCase{"windowFadeWithMotion", MODE_WINDOW_FADE, 0, 0, true, true},
                                           OverlayCase{"windowFadeAlone", MODE_WINDOW_FADE, 0, 0, false, false},
                                           OverlayCase{"script", MODE_SCRIPT, 1, 0, false, false},
                                           OverlayCase{"choice", MODE_CHOICE, 1, 0, false, false},
                                           OverlayCase{"timedWait", MODE_TIMED_WAIT, 1, 0, true, false},
                                           OverlayCase{"transition", MODE_TRANSITION, 1, 0, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- extreme operands and missing pictures ----

class MarkFaultTest : public MarkTest, public ::testing::WithParamInterface<int> {};

TEST_P(MarkFaultTest, ExtremeRectanglesAndDurationsDrawSafely)
{
    const int kind = GetParam();
    struct Operands {
        int x, y, w, h;
        int64_t d;
    };
    const Operands operands[] = {
        {-32768, -32768, -32768, -32768, 1},
        {32767, 32767, 32767, 32767, INT32_MAX},
        {-32768, 32767, 32767, -32768, INT32_MIN},
        {799, 599, 1, 1, 3},
        {-100, -100, 0, 0, 7},
    };
    uint64_t at = 0;
    for (const Operands& o : operands) {
        Run(StartLine(0, kind, o.x, o.y, o.w, o.h, o.d) + StartLine(4, kind, -o.x - 1, -o.y - 1, o.h, o.w, 2));
        for (uint32_t step : {0u, 1u, 150u, 201u, 700u, 1400u, 100000u}) {
            at += step;
            UpdateAt(at);
        }
    }
    // And without a sheet, a screen or the working picture.
    delete g_markSheet;
    g_markSheet = nullptr;
    UpdateAt(at + 500);
    Put(CDIB_SCREEN, nullptr);
    delete cdib[marks::MARK_WORK_SLOT];
    cdib[marks::MARK_WORK_SLOT] = nullptr;
    hl::AdvanceClock(500);
    EXPECT_TRUE(g_scenario->UpdateMarks());
    EXPECT_EQ(g_scenario->markState[0], marks::MARK_RUNNING);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MarkFaultTest,
                         ::testing::Values(0, 1, 5, 6, 10, 11, 15, 16, 20, 25, 30, 35, 36, 40, 45, 50, 55, 2));

// Records as a restored save may hold them: any state, kind, phase,
// opacity, frame number, start time and duration.
TEST_F(MarkTest, ArbitraryRecordsUpdateWithoutAStrayAccess)
{
    std::mt19937 random(20261218);
    auto any = [&](auto& field) {
        using T = std::remove_reference_t<decltype(field)>;
        field = static_cast<T>(random());
    };
    CScenario& s = *g_scenario;
    for (int round = 0; round < 300; ++round) {
        for (int m = 0; m < 5; ++m) {
            s.markState[m] = static_cast<uint8_t>(random() % 3);
            s.markKind[m] = random() % 2 ? marks::MARK_KINDS[random() % marks::MARK_KIND_COUNT]
                                         : static_cast<uint8_t>(random());
            any(s.markX[m]);
            any(s.markY[m]);
            any(s.markW[m]);
            any(s.markH[m]);
            any(s.markStart[m]);
            any(s.markElapsed[m]);
            s.markPhase[m] = static_cast<uint8_t>(random() % 3);
            any(s.markAlpha[m]);
            any(s.markDuration[m]);
            if (random() % 4 == 0) s.markX[m] = static_cast<int16_t>(random() % 800);
            if (random() % 4 == 0) s.markY[m] = static_cast<int16_t>(random() % 600);
        }
        for (int frame = 0; frame < 3; ++frame) {
            hl::AdvanceClock(static_cast<uint32_t>(random() % 2000));
            EXPECT_TRUE(s.UpdateMarks());
        }
    }
}

// ---- a look at marks over a character in the running game ----

// A sheet drawn like the real one: opaque round symbols in their cells on
// a transparent ground.
std::vector<uint32_t> SymbolSheet()
{
    std::vector<uint32_t> px(size_t(SHEET_W) * SHEET_H, 0);
    auto disc = [&](const Cell& c, uint32_t colour, double scale) {
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const double dx = (x + 0.5 - c.w / 2.0) / (c.w / 2.0 * scale);
                const double dy = (y + 0.5 - c.h / 2.0) / (c.h / 2.0 * scale);
                if (dx * dx + dy * dy < 1) px[size_t(c.y + y) * SHEET_W + c.x + x] = 0xFF000000u | colour;
            }
    };
    disc(SYMBOL, 0xFF3030, 0.9);
    disc(BALLOON_L, 0xFFFFFF, 0.95);
    disc(Small(116, 0), 0x2060FF, 0.6);
    // The swinging symbol: an exclamation mark, so that its turn shows.
    for (int y = 18; y < 98; ++y)
        for (int x = 50; x < 66; ++x)
            if (y < 76 || y >= 84) px[size_t(SWING_CELL.y + y) * SHEET_W + SWING_CELL.x + x] = 0xFFFFA000u;
    for (int f = 0; f < 3; ++f) disc(Wide(f), 0x40E040 + 0x300000 * f, 0.9 - 0.2 * f);
    return px;
}

// A character: a pink body and a round head on a transparent ground.
std::vector<uint32_t> Character(int w, int h)
{
    std::vector<uint32_t> px(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double hx = (x - w / 2.0) / 50.0, hy = (y - 70.0) / 55.0;
            const double bx = (x - w / 2.0) / (w / 2.0), by = (y - h * 0.65) / (h * 0.36);
            if (hx * hx + hy * hy < 1) px[size_t(y) * w + x] = 0xFFFAD2B4u;
            else if (bx * bx + by * by < 1) px[size_t(y) * w + x] = 0xFFC8285Au;
        }
    return px;
}

class MarkLookTest : public msgtest::MessageFixture {
protected:
    void SetUp() override
    {
        MessageFixture::SetUp();
        WriteBmp32("T_ICON.bmp", SHEET_W, SHEET_H, SymbolSheet());
        std::filesystem::create_directories(dir / "chara");
        BmpWriterOptions alpha;
        alpha.bitCount = 32;
        ASSERT_TRUE(WriteBmpFile((dir / "chara" / "girl.bmp").string(), 240, 420, Character(240, 420), alpha));
    }
};

TEST_F(MarkLookTest, BalloonSwingAndPulseOverACharacterWhileTheLineIsShown)
{
    StartStory("chara_load 0 \"girl.bmp\"\n"
               "mark_start 0 30 440 40 0 0 300\n"
               "mark_start 1 1 300 60 58 58 300\n"
               "mark_start 2 35 20 100 0 0 300\n"
               "text \"嗯？\"\n"
               "end\n");
    // The scene: a sky-blue room with the character standing in it.
    cdib[CDIB_SCENE]->FillRect(0, 0, 800, 600, 0x6090C0);
    ASSERT_TRUE(RunUntilMode(MODE_MESSAGE));
    ASSERT_NE(g_charaBody[0], nullptr);
    CDib::AlphaRect(cdib[CDIB_SCENE], 280, 180, g_charaBody[0], 0, 0, 240, 420);
    const uint64_t start = driver.Now();
    driver.RunUntil(start + 650);
    ASSERT_EQ(driver.Mode(), MODE_MESSAGE);
    EXPECT_EQ(g_scenario->markPhase[0], 1);
    const std::filesystem::path out = std::filesystem::path(VN_BINARY_DIR) / "look-marks";
    std::filesystem::create_directories(out);
    const CDib* screen = cdib[CDIB_SCREEN];
    ASSERT_TRUE(WritePng((out / "marks-over-character.png").string(),
                         reinterpret_cast<const uint32_t*>(screen->GetBits()), 800, 600, screen->GetPitch() / 4));
    // The balloon's white and its centre, the pulse's red, the character
    // beside them, and the scene left without marks.
    // (The swing's blend of its working picture may take one level off
    // what lies under its transparent pixels.)
    EXPECT_NEAR(ScreenPixel(440 + 20, 40 + 58) & 0xFF, 0xFF, 1);
    EXPECT_EQ(ScreenPixel(300 + 29, 60 + 29), 0xFF3030u);
    EXPECT_NEAR((ScreenPixel(400, 420) >> 16) & 0xFF, 0xC8, 1);
    EXPECT_EQ(cdib[CDIB_SCENE]->GetPixel(440 + 20, 40 + 58) & 0xFFFFFF, 0x6090C0u);
}

}  // namespace
