// The save screen: 24 slots on each of five pages over the frame that was
// on screen when it opened, the time and text line of the slot under the
// cursor, and a confirmation panel; confirming writes the slot's file with
// the packed state of the story and shows its new thumbnail at once.
#pragma once

#include <cstdint>

#include "platform/Window.h"
#include "screens/SaveSlots.h"

// The comment a save may carry in place of its text line (empty: the
// line stays the text being shown).  At most 41 bytes and a terminator.
constexpr int SAVE_COMMENT_SIZE = 42;
extern char g_saveComment[SAVE_COMMENT_SIZE];

class CSaveScreen {
public:
    CSaveScreen();
    ~CSaveScreen();
    CSaveScreen(const CSaveScreen&) = delete;
    CSaveScreen& operator=(const CSaveScreen&) = delete;

    bool Frame(platform::HWND window);

    CSaveSlots slots;

private:
    void Build();
    void FadeIn();
    void Input();
    void FadeOut();
    void Leave();
    void BackGlow();
    void CursorGlide(platform::HWND window);

    void InputSlots();
    void InputPanel();
    void ChooseSlot(int slot);
    void Confirm();
    void Decline();
    void Cancel();
    // Local time into the scenario's save time, the state packed, the
    // comment put in, the file written; false when it could not be.
    bool WriteSlot(int slot);
};

extern CSaveScreen* g_saveScreen;
