// Every button of the demo's screens takes the click where its label is
// drawn: on each screen, with the cursor away from every button, the
// label's ink (the bright pixels about the button's hit rectangle, which
// the screen object itself holds) lies inside that rectangle, and a click
// on the middle of the ink does what the button does.  The rectangles come
// from the live screens, so the demo's pictures cannot drift away from the
// engine's tables unseen.  A picture of each screen is written to the
// build folder (demo-label-*.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "scenario/Scenario.h"
#include "screens/ExitDialog.h"
#include "screens/SystemMenu.h"
#include "screens/TitleMenu.h"
#include "tests/tools/support/DemoGame.h"
#include "tools/fixtures/PngWriter.h"
#include "tools/harness/GameDriver.h"

namespace {

constexpr int INK_LEVEL = 170;    // the labels' pale ink against dark panels
constexpr int INK_MARGIN = 8;     // how far about the rectangle ink is looked for
constexpr int AWAY_X = 20;        // a point no button covers
constexpr int AWAY_Y = 20;
constexpr uint8_t PHASE_COMPLETE = 3;
constexpr int BLOCK_FIRST_BOTTOM = 2;  // the first text of the bottom window

struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int count = 0;
    int CentreX() const { return (left + right) / 2; }
    int CentreY() const { return (top + bottom) / 2; }
};

bool Inside(int x, int y, const platform::RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

int Level(uint32_t pixel)
{
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return (r * 299 + g * 587 + b * 114) / 1000;
}

// The bright pixels about rects[index] that lie in no other button's
// rectangle.
Ink InkAbout(const std::vector<uint32_t>& frame, const std::vector<platform::RECT>& rects, size_t index)
{
    Ink ink;
    const platform::RECT& r = rects[index];
    for (int y = std::max(0, int(r.top) - INK_MARGIN); y < std::min(600, int(r.bottom) + INK_MARGIN); ++y)
        for (int x = std::max(0, int(r.left) - INK_MARGIN); x < std::min(800, int(r.right) + INK_MARGIN); ++x) {
            bool other = false;
            for (size_t j = 0; j < rects.size(); ++j) other = other || (j != index && Inside(x, y, rects[j]));
            if (other || Level(frame[size_t(y) * 800 + x]) < INK_LEVEL) continue;
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x);
            ink.bottom = std::max(ink.bottom, y);
            ++ink.count;
        }
    return ink;
}

int Mode() { return g_app != nullptr ? g_app->mode : -1; }

// A screen's buttons as the screen holds them, how to bring the screen to
// its input, and what a click on button i must have done.
struct Screen {
    std::string name;
    std::function<void()> open;                       // from the story's first bottom text
    std::function<bool()> ready;                      // taking input
    std::function<std::vector<platform::RECT>()> rects;
    std::function<bool(size_t)> did;                  // frames after the click on button i
    std::function<void()> close;                      // back to the story's text
};

class DemoLabelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = new std::filesystem::path(WriteDemoGame("vn-demo-label"));
        ASSERT_FALSE(dir->empty()) << "vndemo is not built or failed";
    }
    static void TearDownTestSuite()
    {
        std::filesystem::remove_all(*dir);
        delete dir;
    }
    void TearDown() override
    {
        for (const auto& box : driver.MessageBoxes()) ADD_FAILURE() << box.caption << ": " << box.text;
        driver.Shutdown();
    }

    bool Until(const std::function<bool()>& done, uint64_t maxMs = 20000)
    {
        const uint64_t end = driver.Now() + maxMs;
        while (!done()) {
            if (!driver.Running() || driver.Now() > end) return false;
            driver.RunFrames(1);
        }
        return true;
    }

    static bool TextWaiting(int block)
    {
        return (Mode() == MODE_MESSAGE || Mode() == MODE_PAGE_WAIT) && g_scenario->phase == PHASE_COMPLETE &&
               g_scenario->blockId == block;
    }

    // The title, then the story up to its first bottom-window text.
    void StartStory()
    {
        ASSERT_TRUE(driver.Start(dir->string()));
        driver.HoldCtrl(true);
        ASSERT_TRUE(Until([] { return Mode() == MODE_TITLE; }));
        driver.HoldCtrl(false);
        ASSERT_TRUE(Until([] { return g_titleMenu && g_titleMenu->state == CTitleMenu::STATE_INPUT; }));
        driver.ClickRect(g_titleMenu->itemRects[0]);
        ASSERT_TRUE(Until([&] {
            if (TextWaiting(BLOCK_FIRST_BOTTOM)) return true;
            if ((Mode() == MODE_MESSAGE || Mode() == MODE_PAGE_WAIT) && g_scenario->phase == PHASE_COMPLETE)
                driver.Click(400, 300);
            return false;
        }));
        driver.RunFor(200);
    }

    // Each button of the screen: its label inside its rectangle, and the
    // click on the label's middle doing the button's work.
    void CheckScreen(const Screen& screen)
    {
        SCOPED_TRACE(screen.name);
        const size_t count = Opened(screen).size();
        if (HasFatalFailure() || count == 0) return;
        WritePng(std::string(VN_BINARY_DIR) + "/demo-label-" + screen.name + ".png", driver.PresentedFrame().data(),
                 800, 600, 800);
        for (size_t i = 0; i < count; ++i) {
            SCOPED_TRACE("button " + std::to_string(i + 1));
            if (i > 0) {
                ASSERT_TRUE(Until([] { return TextWaiting(BLOCK_FIRST_BOTTOM); })) << "not back in the story";
                driver.RunFor(200);
                if (Opened(screen).empty()) return;
            }
            const std::vector<platform::RECT> rects = screen.rects();
            const platform::RECT& r = rects[i];
            const Ink ink = InkAbout(driver.PresentedFrame(), rects, i);
            ASSERT_GT(ink.count, 0) << "no label about " << r.left << "," << r.top << "-" << r.right << ","
                                    << r.bottom;
            EXPECT_TRUE(Inside(ink.left, ink.top, r) && Inside(ink.right, ink.bottom, r))
                << "label ink " << ink.left << "," << ink.top << "-" << ink.right << "," << ink.bottom
                << " outside the hit rectangle " << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
            driver.MoveMouse(ink.CentreX(), ink.CentreY());
            driver.RunFrames(2);
            driver.Click(ink.CentreX(), ink.CentreY());
            EXPECT_TRUE(Until([&] { return screen.did(i); }, 3000)) << "the click on the label did nothing";
            screen.close();
        }
    }

    // Opens the screen and waits for its input with the cursor away; the
    // screen's rectangles, or none when it did not open.
    std::vector<platform::RECT> Opened(const Screen& screen)
    {
        driver.MoveMouse(AWAY_X, AWAY_Y);
        screen.open();
        EXPECT_TRUE(Until(screen.ready)) << "the screen did not open";
        if (!screen.ready()) return {};
        driver.RunFor(300);
        return screen.rects();
    }

    static std::filesystem::path* dir;
    CGameDriver driver;
};

std::filesystem::path* DemoLabelTest::dir = nullptr;

// Back to the story from wherever a click left the screen: right clicks
// until the story's text waits again.
std::function<void()> RightClicksBack(CGameDriver& driver)
{
    return [&driver] {
        for (int i = 0; i < 20 && Mode() != MODE_MESSAGE; ++i) {
            driver.RightClick(AWAY_X, AWAY_Y);
            driver.RunFor(700);
        }
    };
}

void OpenExitDialog()
{
    g_app->returnMode = static_cast<GameMode>(g_app->mode);
    g_app->mode = MODE_EXIT_DIALOG;
}

void OpenSystemMenu()
{
    g_app->returnMode = static_cast<GameMode>(g_app->mode);
    g_app->mode = MODE_SYSTEM_MENU;
}

std::vector<platform::RECT> Rects(const platform::RECT* rects, int count) { return {rects, rects + count}; }

TEST_F(DemoLabelTest, ExitDialogAndItsQuestions)
{
    StartStory();
    if (HasFatalFailure()) return;
    auto back = RightClicksBack(driver);
    CheckScreen({"exit-dialog", OpenExitDialog,
                 [] { return g_exitDialog && g_exitDialog->state == CExitDialog::STATE_MAIN_INPUT; },
                 [] { return Rects(g_exitDialog->itemRects, CExitDialog::ITEM_COUNT); },
                 [](size_t i) { return g_exitDialog && g_exitDialog->item == i + 1 && g_exitDialog->state != 3; },
                 back});
    for (uint8_t item : {CExitDialog::ITEM_LEAVE, CExitDialog::ITEM_QUIT}) {
        auto open = [this, item] {
            OpenExitDialog();
            Until([] { return g_exitDialog && g_exitDialog->state == CExitDialog::STATE_MAIN_INPUT; });
            driver.ClickRect(g_exitDialog->itemRects[item - 1]);
            driver.RunFrames(1);
            driver.MoveMouse(AWAY_X, AWAY_Y);
        };
        CheckScreen({item == 1 ? "exit-question-leave" : "exit-question-quit", open,
                     [] { return g_exitDialog && g_exitDialog->state == CExitDialog::STATE_QUESTION_INPUT; },
                     [] { return Rects(g_exitDialog->answerRects, CExitDialog::ANSWER_COUNT); },
                     [](size_t i) {
                         return g_exitDialog && g_exitDialog->answer == i + 1 &&
                                g_exitDialog->state == CExitDialog::STATE_FLASH_ANSWER;
                     },
                     [back] {
                         // Yes was taken: the flash is turned into No's, so
                         // the story stays.
                         g_exitDialog->answer = CExitDialog::ANSWER_NO;
                         back();
                     }});
    }
}

TEST_F(DemoLabelTest, SystemMenuItsEndPanelAndQuestions)
{
    StartStory();
    if (HasFatalFailure()) return;
    auto back = RightClicksBack(driver);
    CheckScreen({"system-menu", OpenSystemMenu,
                 [] { return g_systemMenu && g_systemMenu->state == CSystemMenu::STATE_INPUT; },
                 [] { return Rects(g_systemMenu->itemRects, CSystemMenu::ITEM_COUNT); },
                 [](size_t i) {
                     return Mode() != MODE_SYSTEM_MENU || (g_systemMenu && g_systemMenu->hoverItem == i + 1 &&
                                                           g_systemMenu->state >= CSystemMenu::STATE_ACT);
                 },
                 back});
    auto openEnd = [this] {
        OpenSystemMenu();
        Until([] { return g_systemMenu && g_systemMenu->state == CSystemMenu::STATE_INPUT; });
        driver.ClickRect(g_systemMenu->itemRects[CSystemMenu::ITEM_END - 1]);
        driver.RunFrames(1);
        driver.MoveMouse(AWAY_X, AWAY_Y);
    };
    CheckScreen({"system-menu-end", openEnd,
                 [] { return g_systemMenu && g_systemMenu->state == CSystemMenu::STATE_END_INPUT; },
                 [] { return Rects(g_systemMenu->endItemRects, CSystemMenu::END_ITEM_COUNT); },
                 [](size_t i) {
                     return g_systemMenu && g_systemMenu->endItem == i + 1 &&
                            g_systemMenu->state == CSystemMenu::STATE_END_FLASH;
                 },
                 back});
    for (uint8_t item : {CSystemMenu::END_ITEM_TITLE, CSystemMenu::END_ITEM_QUIT}) {
        auto open = [this, openEnd, item] {
            openEnd();
            Until([] { return g_systemMenu && g_systemMenu->state == CSystemMenu::STATE_END_INPUT; });
            driver.ClickRect(g_systemMenu->endItemRects[item - 1]);
            driver.RunFrames(1);
            driver.MoveMouse(AWAY_X, AWAY_Y);
        };
        CheckScreen({item == 1 ? "system-menu-question-leave" : "system-menu-question-quit", open,
                     [] { return g_systemMenu && g_systemMenu->state == CSystemMenu::STATE_ANSWER_INPUT; },
                     [] { return Rects(g_systemMenu->answerRects, CSystemMenu::ANSWER_COUNT); },
                     [](size_t i) {
                         return g_systemMenu && g_systemMenu->answer == i + 1 &&
                                g_systemMenu->state == CSystemMenu::STATE_ANSWER_FLASH;
                     },
                     [back] {
                         g_systemMenu->answer = CSystemMenu::ANSWER_NO;
                         back();
                     }});
    }
}

}  // namespace
