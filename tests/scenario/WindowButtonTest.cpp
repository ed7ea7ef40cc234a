// The nine window buttons: hit rectangles and their conditions, hover
// highlight, press and action of each, skip and auto modes, the choice
// variants.
#include "tests/scenario/MessageFixture.h"

#include <cstring>

#include "scenario/WindowButtons.h"
#include "sound/Channels.h"

namespace msgtest {
namespace {

// Runs a short story in the message window and checks which button lies under the mouse, what a
// press does and what the window then shows. StartWaiting brings the story to the end of its first
// text; HitAt then asks the hit test directly, while PressButton sends a click through the driver
// so that the frames handle it. The tests share the global scenario, mouse, config and sound
// slots, and change them by hand to open or close a button's conditions. AllowAll writes into the
// last backlog entry, so a text must have been shown before it is called.
class WindowButtonTest : public MessageFixture {
protected:
    // A story of two texts in block 5, waiting at the end of the first.
    void StartWaiting()
    {
        StartStory("set_block 5\n" + TextOp(Chars(4)) + TextOp(Chars(2, 30)) + "end\n");
        g_config.textSpeed = 100;
        // The mouse is parked at a point that hits no button, so no hover or press comes from
        // where it was before.
        driver.MoveMouse(400, 200);
        ASSERT_TRUE(RunUntilWaiting());
        driver.RunFrames(1);
    }
    int HitAt(int x, int y)
    {
        // Written straight into the mouse state with no frame run, so the answer depends only on
        // this point and the scenario's current state.
        g_mouse->x = x;
        g_mouse->y = y;
        return g_scenario->HitWindowButton();
    }
    // Every button can be hit: a read block, a voice in the last entry,
    // the text complete.
    void AllowAll()
    {
        // Block 5 is the one the story sets with set_block, so the flag applies to the text on
        // screen.
        g_config.SetReadFlag(5, 1);
        std::strcpy(g_app->backlogVoice[g_app->backlogCount - 1], "hro001.ogg");
    }
    void PressButton(int button)
    {
        // Button numbers start at 1 and the table at 0. The bottom table is used whatever the
        // window type is, so this helper fits the bottom window only.
        const platform::RECT& r = g_buttonHitBottom[button - 1];
        ClickAt((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        // The click is handled inside frames; callers look at the result only after these two.
        driver.RunFrames(2);
    }
};

TEST_F(WindowButtonTest, HitRectanglesKeepTheirEdges)
{
    StartWaiting();
    AllowAll();
    for (const uint8_t type : {WINDOW_BOTTOM, WINDOW_VERTICAL}) {
        g_scenario->windowType = type;
        const auto& table = type == WINDOW_VERTICAL ? g_buttonHitVertical : g_buttonHitBottom;
        for (int b = 1; b <= WINDOW_BUTTON_COUNT; ++b) {
            const platform::RECT& r = table[b - 1];
            EXPECT_EQ(HitAt(r.left, r.top), b) << int(type) << " " << b;
            EXPECT_EQ(HitAt(r.right - 1, r.bottom - 1), b) << int(type) << " " << b;
            // The right and bottom edges are exclusive: right - 1 hits and right does not. The
            // check is "not this button" rather than 0, so a neighbour may answer there.
            EXPECT_NE(HitAt(r.right, r.top), b) << int(type) << " " << b;
            EXPECT_NE(HitAt(r.left, r.bottom), b) << int(type) << " " << b;
            EXPECT_NE(HitAt(r.left - 1, r.top), b) << int(type) << " " << b;
            EXPECT_NE(HitAt(r.left, r.top - 1), b) << int(type) << " " << b;
        }
    }
    EXPECT_EQ(HitAt(400, 200), 0);
}

TEST_F(WindowButtonTest, ButtonsWaitForTheirConditions)
{
    // The order matters: the unread and voiceless checks must come before AllowAll, which ends
    // both states.
    StartWaiting();
    auto centre = [](int b) {
        const platform::RECT& r = g_buttonHitBottom[b - 1];
        return std::pair<int, int>((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    auto hit = [&](int b) { return HitAt(centre(b).first, centre(b).second); };
    // Unread block: no skip; no voice in the last entry: no voice button.
    EXPECT_EQ(hit(BUTTON_SKIP), 0);
    EXPECT_EQ(hit(BUTTON_VOICE), 0);
    // The option alone opens skip while the block is still unread. It is cleared again so that the
    // later hit can only come from the read flag.
    g_config.skipUnread = 1;
    EXPECT_EQ(hit(BUTTON_SKIP), BUTTON_SKIP);
    g_config.skipUnread = 0;
    AllowAll();
    EXPECT_EQ(hit(BUTTON_SKIP), BUTTON_SKIP);
    EXPECT_EQ(hit(BUTTON_VOICE), BUTTON_VOICE);
    // Hide only once the text is complete.
    EXPECT_EQ(hit(BUTTON_HIDE), BUTTON_HIDE);
    // Phase 3 is the finished text, so stepping back to 2 closes the hide button. The phase is
    // restored for the checks that follow.
    g_scenario->phase = 2;
    EXPECT_EQ(hit(BUTTON_HIDE), 0);
    g_scenario->phase = 3;
    // Replay mode: no save or load.
    g_scenario->replayMode = 1;
    EXPECT_EQ(hit(BUTTON_SAVE), 0);
    EXPECT_EQ(hit(BUTTON_LOAD), 0);
    EXPECT_EQ(hit(BUTTON_CONFIG), BUTTON_CONFIG);
    g_scenario->replayMode = 0;
    // Skip or auto mode: nothing reacts.
    g_scenario->autoMode = 1;
    for (int b = 1; b <= WINDOW_BUTTON_COUNT; ++b) EXPECT_EQ(hit(b), 0);
    g_scenario->autoMode = 0;
}

TEST_F(WindowButtonTest, HoverDrawsTheHighlightCell)
{
    StartWaiting();
    const ButtonPos pos = g_buttonPosBottom[BUTTON_CONFIG - 1];
    // Three pixels inside the cell, first in the strip's colour and later in the highlight's. The
    // mask drops the top byte, leaving the 24 colour bits to compare.
    EXPECT_EQ(ScreenPixel(pos.x + 3, pos.y + 3), STRIP_COLOUR & 0xFFFFFF);
    driver.MoveMouse(560, 580);
    driver.RunFrames(2);
    EXPECT_EQ(g_scenario->hoverButton, BUTTON_CONFIG);
    EXPECT_EQ(ScreenPixel(pos.x + 3, pos.y + 3), HOVER_COLOUR & 0xFFFFFF);
    Shot("bottom-hover");
}

TEST_F(WindowButtonTest, SkipAndAutoStayOnUntilAClick)
{
    StartWaiting();
    AllowAll();
    PressButton(BUTTON_AUTO);
    EXPECT_EQ(g_scenario->autoMode, 1);
    EXPECT_NE(g_se[0], nullptr);  // the click sound
    const ButtonPos pos = g_buttonPosBottom[BUTTON_AUTO - 1];
    EXPECT_EQ(ScreenPixel(pos.x + 3, pos.y + 3), LIT_COLOUR & 0xFFFFFF);
    // A click on the strip only ends auto mode.
    driver.RunFor(50);
    // The same press opens the config screen when auto mode is off; here it is used up by ending
    // the mode, so nothing is pending and the message mode stays.
    PressButton(BUTTON_CONFIG);
    EXPECT_EQ(g_scenario->autoMode, 0);
    EXPECT_EQ(g_scenario->buttonPending, 0);
    EXPECT_EQ(driver.Mode(), MODE_MESSAGE);

    driver.RunFor(50);
    PressButton(BUTTON_SKIP);
    EXPECT_EQ(g_scenario->skipMode, 1);
    // The read block is passed at once: the next text comes and is shown.
    driver.RunFrames(6);
    // StartWaiting stops in the first text, so a count of 2 shows that the second one was reached
    // without another click.
    EXPECT_EQ(g_app->backlogCount, 2);
}

TEST_F(WindowButtonTest, RightClickEndsThePendingMode)
{
    StartWaiting();
    PressButton(BUTTON_AUTO);
    ASSERT_EQ(g_scenario->autoMode, 1);
    g_scenario->buttonPending = 1;
    g_mouse->right = 1;
    // Button 0 stands for no button: the right click alone ends the mode, drops the pending press
    // and is consumed.
    g_scenario->PressWindowButton(0);
    EXPECT_EQ(g_scenario->autoMode, 0);
    EXPECT_EQ(g_scenario->buttonPending, 0);
    EXPECT_EQ(g_mouse->right, 0);
}

TEST_F(WindowButtonTest, SystemScreensKeepTheSceneBehindThem)
{
    struct Case {
        uint8_t button;
        GameMode mode;
    };
    for (const Case c : {Case{BUTTON_SAVE, MODE_SAVE}, Case{BUTTON_LOAD, MODE_LOAD}, Case{BUTTON_CONFIG, MODE_CONFIG},
                         Case{BUTTON_BACKLOG, MODE_BACKLOG}}) {
        StartWaiting();
        PressButton(c.button);
        EXPECT_EQ(driver.Mode(), c.mode) << int(c.button);
        EXPECT_EQ(g_app->returnMode, MODE_MESSAGE);
        EXPECT_EQ(g_scenario->openedFromGame, 1);
        ASSERT_NE(g_screenCopy, nullptr);
        // This point lies under the message window. The copy shows the bare scene there, while the
        // save thumbnail below matches the screen with its window.
        EXPECT_EQ(g_screenCopy->GetPixel(400, 500) & 0xFFFFFF, SCENE_COLOUR & 0xFFFFFF);
        if (c.button == BUTTON_SAVE) {
            ASSERT_NE(g_thumbnail, nullptr);
            EXPECT_EQ(g_thumbnail->GetPixel(400, 500), cdib[CDIB_SCREEN]->GetPixel(400, 500));
            EXPECT_NE(g_thumbnail->GetPixel(400, 500) & 0xFFFFFF, SCENE_COLOUR & 0xFFFFFF);
        }
        driver.Shutdown();
        // Each round starts a new story, so the pointer to the game just shut down is cleared
        // first.
        g_scenario = nullptr;
    }
}

TEST_F(WindowButtonTest, BacklogButtonWaitsForTheTextsEnd)
{
    StartStory("set_block 5\n" + TextOp(Chars(40)) + "end\n");
    // At speed 0 the 40 characters are still being drawn after three frames, which the phase check
    // confirms before the press.
    g_config.textSpeed = 0;
    ASSERT_TRUE(RunUntilMode(MODE_MESSAGE));
    driver.RunFrames(3);
    ASSERT_NE(g_scenario->phase, 3);
    const size_t before = DrawsIn(0xFFFFFF).size();
    PressButton(BUTTON_BACKLOG);
    EXPECT_EQ(driver.Mode(), MODE_MESSAGE);
    // The early press is dropped, not queued, so the backlog needs a second press once the text is
    // complete.
    EXPECT_EQ(g_scenario->buttonPending, 0);
    EXPECT_LT(DrawsIn(0xFFFFFF).size(), 40u);  // the click did not complete the text
    EXPECT_GE(DrawsIn(0xFFFFFF).size(), before);
    ASSERT_TRUE(RunUntilWaiting());
    driver.RunFor(50);
    PressButton(BUTTON_BACKLOG);
    EXPECT_EQ(driver.Mode(), MODE_BACKLOG);
}

TEST_F(WindowButtonTest, ExitKeepsTheOpenedFromGameFlag)
{
    StartWaiting();
    // Cleared first, because the save, load, config and backlog buttons leave this flag at 1; a 0
    // afterwards shows that exit does not set it.
    g_scenario->openedFromGame = 0;
    PressButton(BUTTON_EXIT);
    EXPECT_EQ(driver.Mode(), MODE_EXIT_DIALOG);
    EXPECT_EQ(g_app->returnMode, MODE_MESSAGE);
    EXPECT_EQ(g_scenario->openedFromGame, 0);
}

TEST_F(WindowButtonTest, VoiceReplayPlaysTheLastVoiceWithoutAClick)
{
    StartWaiting();
    AllowAll();
    PressButton(BUTTON_VOICE);
    // Sound slot 0 holds the click after an auto press; here it stays empty and only voice channel
    // 0 is filled.
    EXPECT_EQ(g_se[0], nullptr);
    EXPECT_NE(g_voice[0], nullptr);
    EXPECT_EQ(driver.Mode(), MODE_MESSAGE);
}

TEST_F(WindowButtonTest, HideButtonHidesUntilAClick)
{
    StartWaiting();
    PressButton(BUTTON_HIDE);
    EXPECT_EQ(g_scenario->windowHidden, 1);
    // The window covers this point while it is shown, so the scene's colour here means it is gone
    // from the screen.
    EXPECT_EQ(ScreenPixel(400, 500), SCENE_COLOUR & 0xFFFFFF);
    driver.RunFor(50);
    ClickScene();
    driver.RunFrames(2);
    EXPECT_EQ(g_scenario->windowHidden, 0);
    EXPECT_EQ(driver.Mode(), MODE_MESSAGE);
}

TEST_F(WindowButtonTest, ReplayModeButtonsPlayNoClick)
{
    StartWaiting();
    g_scenario->replayMode = 1;
    PressButton(BUTTON_CONFIG);
    EXPECT_EQ(driver.Mode(), MODE_CONFIG);
    EXPECT_EQ(g_se[0], nullptr);
}

TEST_F(WindowButtonTest, ChoiceVariantsUseTheWindowsOwnButtonsAndToggle)
{
    StartWaiting();
    AllowAll();
    g_scenario->skipMode = 1;  // not looked at
    g_mouse->x = 360;
    g_mouse->y = 580;
    // HitWindowButton answers 0 for every button in auto mode, but the choice variant still finds
    // the skip button with skip mode on.
    EXPECT_EQ(g_scenario->HitWindowButtonInChoice(), BUTTON_SKIP);
    g_mouse->x = 730;
    EXPECT_EQ(g_scenario->HitWindowButtonInChoice(), 0);  // voice never in a choice
    // The vertical page's column, not the bottom strip, over its menu.
    g_scenario->windowType = WINDOW_VERTICAL;
    g_mouse->x = 360;
    // The point that hit skip in the bottom window hits nothing once the type is vertical.
    EXPECT_EQ(g_scenario->HitWindowButtonInChoice(), 0);
    g_mouse->x = 460;
    g_mouse->y = 582;
    EXPECT_EQ(g_scenario->HitWindowButtonInChoice(), 0);
    g_mouse->x = 778;
    g_mouse->y = 280;
    EXPECT_EQ(g_scenario->HitWindowButtonInChoice(), BUTTON_SAVE);
    g_scenario->skipMode = 0;
    g_mouse->left = 1;
    // In a choice the press itself switches the mode, 0 to 1 and then back to 0, and leaves
    // nothing pending.
    g_scenario->PressWindowButtonInChoice(BUTTON_SKIP);
    EXPECT_EQ(g_scenario->skipMode, 1);
    g_mouse->left = 1;
    g_scenario->PressWindowButtonInChoice(BUTTON_SKIP);
    EXPECT_EQ(g_scenario->skipMode, 0);
    EXPECT_EQ(g_scenario->buttonPending, 0);
    g_scenario->windowType = WINDOW_BOTTOM;
    g_mouse->left = 1;
    g_scenario->PressWindowButtonInChoice(BUTTON_HIDE);
    // Hiding takes two calls, unlike the skip toggle: the press first, then this call, after which
    // the window is hidden.
    g_scenario->DoWindowButtonInChoice();
    EXPECT_EQ(g_scenario->windowHidden, 1);
    EXPECT_EQ(g_scenario->openedFromGame, 1);
}

}  // namespace
}  // namespace msgtest
