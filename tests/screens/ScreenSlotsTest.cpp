// The slot map of the screens: the screens opened over the story keep clear
// of the story's own pictures (the scene, the composite, the layers and the
// slots from 64 on), which they must hand back untouched.
#include <gtest/gtest.h>

#include <string>

#include "app/ScreenSlots.h"
#include "graphics/Dib.h"
#include "scenario/BacklogScreen.h"
#include "scenario/StageLayers.h"
#include "screens/SaveSlots.h"

namespace {

struct SlotRange {
    const char* screen;
    int first, last;  // the lowest slot it writes and the highest it frees
};

constexpr SlotRange OVER_THE_STORY[] = {
    {"back-log", CBacklog::SLOT_COMPOSED, CBacklog::SLOT_LAST_FREED},
    {"settings", settings_slots::SLOT_CLEAN, settings_slots::SLOT_LAST_FREED},
    {"save-and-load", CSaveSlots::PIC_WORK, CSaveSlots::PIC_LAST},
    {"system-menu", system_menu_slots::SLOT_MENU, system_menu_slots::SLOT_CELLS},
    {"end-panel", system_menu_slots::SLOT_END_STORY, system_menu_slots::SLOT_LAST_END_LEAVE},
    {"exit-dialog", exit_dialog_slots::SLOT_STORY, exit_dialog_slots::SLOT_LAST_FREED_ON_LEAVE},
};

class OverTheStoryTest : public ::testing::TestWithParam<SlotRange> {};

TEST_P(OverTheStoryTest, KeepsClearOfTheStorysPictures)
{
    const SlotRange& r = GetParam();
    EXPECT_GT(r.first, CDIB_STORY_LAYER_LAST);
    EXPECT_GT(r.first, CDIB_COMPOSITE);
    EXPECT_LE(r.first, r.last);
    EXPECT_LT(r.last, CDIB_GENERAL_COUNT);
}

INSTANTIATE_TEST_SUITE_P(Map, OverTheStoryTest, ::testing::ValuesIn(OVER_THE_STORY),
                         [](const auto& info) {
                             std::string name = info.param.screen;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

TEST(ScreenSlotsTest, TheStorysLayersAreTheStagesLayers)
{
    EXPECT_EQ(CDIB_STORY_LAYER_FIRST, CDIB_COMPOSITE + 1);
    EXPECT_EQ(CDIB_STORY_LAYER_LAST, STAGE_LAYERS - 1);
}

}  // namespace
