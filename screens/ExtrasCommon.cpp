/*
 * Maps a chosen tab to the next game mode and keeps shared music running between screens, working
 * through g_app and g_scenario, either of which may be null.
 */
#include "screens/ExtrasCommon.h"

#include <strings.h>

#include "app/App.h"
#include "scenario/Scenario.h"
#include "screens/ScreenCommon.h"

namespace {
constexpr const char* TAB_CLICK_SOUND = "se\\sys_a002.ogg";
constexpr const char* TAB_BACK_SOUND = "se\\sys_010.ogg";
}  // namespace

bool ChooseExtrasTab(uint8_t tab)
{
    GameMode next = MODE_CG_GALLERY;
    switch (tab) {
    case EXTRAS_TAB_GALLERY: next = MODE_CG_GALLERY; break;
    case EXTRAS_TAB_SCENE_REPLAY: next = MODE_SCENE_REPLAY; break;
    case EXTRAS_TAB_MUSIC_ROOM: next = MODE_MUSIC_ROOM; break;
    // Any number outside 1 to 3 lands here, 0 included, and the mode stays unchanged.
    default:
        PlayInterfaceSound(TAB_BACK_SOUND);
        return false;
    }
    PlayInterfaceSound(TAB_CLICK_SOUND);
    if (g_app != nullptr) g_app->mode = next;
    return true;
}

void StartExtrasMusic(const char* music)
{
    const char* current = g_scenario != nullptr ? g_scenario->currentBgm : nullptr;
    // With no recorded name the music starts; on a match, returning early keeps it from
    // restarting.
    if (current != nullptr && ::strcasecmp(current, music) == 0) return;
    PlayScreenMusic(music);
}
