// The mode registry, walked over every mode number: which values have a
// handler, and what a frame in a value without one does after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "app/GameMode.h"
#include "app/ModeTable.h"

namespace {

// Every named mode has a handler; no other value has one.
constexpr GameMode HANDLED[] = {
    MODE_OPENING,       MODE_TITLE,       MODE_SCRIPT,         MODE_MESSAGE,        MODE_TRANSITION, MODE_SCREEN_EFFECT,
    MODE_BACKLOG,       MODE_EXIT_DIALOG, MODE_CONFIG,         MODE_SAVE,           MODE_LOAD,       MODE_SCENE_REPLAY,
    MODE_CG_GALLERY,    MODE_MUSIC_ROOM,  MODE_CHOICE,         MODE_WINDOW_FADE,    MODE_EYECATCH,   MODE_VOICE_WAIT,
    MODE_OPENING_MOVIE, MODE_MOVE_IMAGE,  MODE_CG_MONTAGE,     MODE_STAFF_ROLL,     MODE_COLOR_FADE, MODE_SILENT_TEXT,
    MODE_WINDOW_SHOW,   MODE_TIMED_WAIT,  MODE_FACE_CROSSFADE, MODE_SLOT_ANIMATION, MODE_PAGE_FADE,  MODE_CALENDAR,
    MODE_EYECATCH2,     MODE_ANN_CARD,    MODE_STAFF_MOVIE,    MODE_WAIT_CLICK,     MODE_WAIT_VOICE, MODE_STOP_VOICE,
    MODE_SYSTEM_MENU,   MODE_PAGE_WAIT,   MODE_ZOOM,           MODE_FLASH,          MODE_WAIT_SE,
};

bool Named(unsigned mode) { return std::find(std::begin(HANDLED), std::end(HANDLED), mode) != std::end(HANDLED); }

TEST(ModeRegistryTest, ExactlyTheNamedModesHaveAHandler)
{
    for (unsigned mode = 0; mode <= 255; ++mode) EXPECT_EQ(ModeHasHandler(mode), Named(mode)) << "mode " << mode;
    EXPECT_FALSE(ModeHasHandler(256));
    EXPECT_FALSE(ModeHasHandler(~0u));
    EXPECT_TRUE(ModeHasHandler(MODE_LAST));
}

TEST(ModeRegistryTest, AModeWithoutAHandlerHasNoAfterFrameWorkAndPausesAFrame)
{
    for (unsigned mode = 0; mode <= 255; ++mode) {
        if (ModeHasHandler(mode)) continue;
        const ModeInfo info = ModeInfoOf(static_cast<GameMode>(mode));
        EXPECT_EQ(info.afterWork, AFTER_NONE) << "mode " << mode;
        EXPECT_EQ(info.pause, PauseKind::Frame) << "mode " << mode;
    }
}

}  // namespace
