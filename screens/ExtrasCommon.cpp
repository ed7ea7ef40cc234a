/*
 * Gives the extras screens their shared tab, flash and music steps without keeping any state here:
 * the timer and progress belong to the calling screen and are passed by reference. For the back
 * tab, ChooseExtrasTab returns false with the mode unchanged, the screen then calls
 * RunExtrasBackFlash once a frame until it returns true, and LeaveExtrasToTitle ends the visit.
 */
#include "screens/ExtrasCommon.h"

#include <strings.h>

#include "app/App.h"
#include "graphics/Blender.h"
#include "graphics/DegreeTables.h"
#include "graphics/Dib.h"
#include "scenario/Scenario.h"

namespace {
constexpr const char* TAB_CLICK_SOUND = "se\\sys_a002.ogg";
constexpr const char* TAB_BACK_SOUND = "se\\sys_010.ogg";

// The back tab's flash: half a sine wave of FLASH_DEGREES over its time,
// rising up to FLASH_RISE_LAST degrees, at FLASH_PEAK at its top.
constexpr int FLASH_DEGREES = 180;
constexpr int FLASH_RISE_LAST = 89;
constexpr int FLASH_PEAK = 180;
}  // namespace

bool ChooseExtrasTab(uint8_t tab)
{
    GameMode next = MODE_CG_GALLERY;
    switch (tab) {
    case EXTRAS_TAB_GALLERY: next = MODE_CG_GALLERY; break;
    case EXTRAS_TAB_SCENE_REPLAY: next = MODE_SCENE_REPLAY; break;
    case EXTRAS_TAB_MUSIC_ROOM: next = MODE_MUSIC_ROOM; break;
    default:
        // Every value other than the three screens lands here, not just the back tab.
        PlayInterfaceSound(TAB_BACK_SOUND);
        return false;
    }
    PlayInterfaceSound(TAB_CLICK_SOUND);
    if (g_app != nullptr) g_app->mode = next;
    return true;
}

bool RunExtrasBackFlash(uint32_t& startTime, uint32_t& elapsed, uint16_t& progress, const CDib* clean,
                        const CDib* sheet, const platform::RECT& back, const SheetCell& lit, const SheetCell& glow)
{
    if (RunTimedStep(startTime, elapsed, progress, EXTRAS_BACK_FLASH_MS, nullptr, nullptr)) return true;
    CDib* screen = cdib[CDIB_SCREEN];
    // The glow is blended, so last frame's must be wiped first or it would build up.
    RestoreItemArea(screen, clean, back, lit);
    // The step has not run its time: elapsed stays below the flash's time.
    const int degrees = static_cast<int>(static_cast<uint64_t>(elapsed) * FLASH_DEGREES / EXTRAS_BACK_FLASH_MS);
    // At 100 ms the angle is 45 degrees and the level 127; at 200 ms it is 90 degrees and 180,
    // already in the falling half.
    const int level = static_cast<int>(FLASH_PEAK * SinDeg(degrees));
    if (degrees <= FLASH_RISE_LAST) {
        DrawItemHighlight(screen, sheet, back, lit);
        if (g_blender != nullptr && screen != nullptr && sheet != nullptr)
            g_blender->AddAlphaRect(screen, back.left, back.top, sheet, glow.x, glow.y, glow.w, glow.h, level);
    } else if (screen != nullptr && sheet != nullptr) {
        CDib::AlphaBlendRect(screen, back.left, back.top, sheet, glow.x, glow.y, glow.w, glow.h, level);
    }
    return false;
}

void LeaveExtrasToTitle(int firstSlot, int lastSlot)
{
    DeleteSlotPictures(firstSlot, lastSlot);
    if (g_app != nullptr) g_app->mode = MODE_TITLE;
}

void StartExtrasMusic(const char* music)
{
    const char* current = g_scenario != nullptr ? g_scenario->currentBgm : nullptr;
    // With no scenario or no current name nothing matches, and the music is started.
    if (current != nullptr && ::strcasecmp(current, music) == 0) return;
    PlayScreenMusic(music);
}
