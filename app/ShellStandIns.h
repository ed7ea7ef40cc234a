// STAND-INS, to be replaced when the real classes land.
//
// The window procedure creates, drives and deletes objects of other rooms.
// Until a room's header exists, the smallest shape the window procedure
// needs stands in for it here, in its own namespace so that nothing clashes
// with the real definitions when they arrive.  Each block names the header
// that replaces it.
#pragma once

#include <cstdint>

#include "platform/Window.h"

class CDib;

namespace standin {

// Replaced by the back-log screen (scenario/Backlog.h): the fields and
// drawing calls the mouse wheel uses.
class CBacklog {
public:
    bool Frame(platform::HWND) { return true; }
    void DrawBase(CDib*, int) {}
    void DrawEntries(CDib*, int) {}
    void DrawVoiceIcons(platform::HWND, CDib*, int) {}

    int32_t topEntry = 0;
    int32_t maxTop = 0;
    int32_t lastEntryWheel = 0;
    uint8_t state = 0;
    uint8_t hoverItem = 0;
    uint8_t lastHover = 0;
};
inline CBacklog* g_backlogScreen = nullptr;

}  // namespace standin
