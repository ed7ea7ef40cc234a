/*
 * Swaps the message window's three shared pictures for freshly loaded start pictures and,
 * independently of that, clears a scenario's speaker name and text counters.
 */
#include "screens/StoryStart.h"

#include "graphics/Dib.h"
#include "scenario/BottomWindow.h"
#include "scenario/Scenario.h"

namespace {

// By reference, since the old picture is deleted and the caller's global must end up pointing at
// its replacement.
void ReloadIfPresent(CDib*& picture, const char* path)
{
    if (picture == nullptr) return;
    delete picture;
    picture = new CDib();
    picture->LoadFile(nullptr, path);
}

}  // namespace

void ReloadWindowPictures()
{
    ReloadIfPresent(g_windowImage, bottom::START_PICTURES.image);
    ReloadIfPresent(g_windowButtons, bottom::START_PICTURES.buttons);
    ReloadIfPresent(g_windowFrame, bottom::START_PICTURES.frame);
}

void ResetTextPen(CScenario& s)
{
    CScenario::FreeCopy(s.speakerName);
    // The plate's name is reset through its own call, apart from speakerName.
    bottom::KeepPlateName(s, nullptr);
    s.nameLength = 0;
    s.textIndex = 0;
    s.lineUnits = 0;
    s.lineCount = 0;
    s.textX = 0;
    s.textY = 0;
}
