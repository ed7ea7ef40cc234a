// The title menu: the hub of the game.  Entering it resets the game state
// so that every story starts clean, plays the title music from its start,
// fades the title background in and plays the title call; then five items
// (New game, Load, Settings, Extra once a route is cleared, Exit) answer the
// mouse and the Up and Down keys, and a chosen item fades out to black and
// acts.
#pragma once

#include <cstdint>

#include "platform/Window.h"
#include "screens/ScreenCommon.h"

class CTitleMenu {
public:
    static constexpr int ITEM_COUNT = 5;
    static constexpr uint8_t ITEM_NEW_GAME = 1;
    static constexpr uint8_t ITEM_LOAD = 2;
    static constexpr uint8_t ITEM_SETTINGS = 3;
    static constexpr uint8_t ITEM_EXTRA = 4;
    static constexpr uint8_t ITEM_EXIT = 5;

    static constexpr uint32_t FADE_IN_MS = 500;
    static constexpr uint32_t FADE_OUT_LONG_MS = 3000;  // New game and Exit
    static constexpr uint32_t FADE_OUT_MS = 1000;
    static constexpr uint32_t MUSIC_FADE_MS = 2500;     // New game and Exit
    static constexpr const char* MUSIC_FILE = "bgm04.ogg";
    static constexpr const char* CLICK_SOUND = "se\\sys_t001.ogg";
    // The title call, a file of the voice folder.
    static constexpr const char* TITLE_CALL_FILE = "sys_title.ogg";
    static constexpr const char* FIRST_SCRIPT = "start.s";

    static constexpr uint8_t STATE_RESET = 0;
    static constexpr uint8_t STATE_FADE_IN = 1;
    static constexpr uint8_t STATE_INPUT = 2;
    static constexpr uint8_t STATE_FADE_OUT = 4;
    static constexpr uint8_t STATE_ACT = 5;
    static constexpr uint8_t STATE_CLOSING = 10;  // the window is being destroyed

    CTitleMenu();
    ~CTitleMenu();
    CTitleMenu(const CTitleMenu&) = delete;
    CTitleMenu& operator=(const CTitleMenu&) = delete;

    bool Frame(platform::HWND window);

    uint8_t extrasUnlocked;
    uint8_t state;
    uint32_t startTime;
    uint32_t elapsed;
    uint16_t progress;
    uint8_t hoverItem;
    uint8_t lastHover;
    platform::RECT itemRects[ITEM_COUNT];
    SheetCell itemCells[ITEM_COUNT];

private:
    void ResetGame();
    void FadeIn();
    void Input(platform::HWND window);
    void FadeOut();
    void Act(platform::HWND window);

    void ResetScenario();
    void ReloadWindowPictures();
    void StepUp();
    void StepDown();
    void MoveCursorToItem(platform::HWND window);
    void Choose();
    // New game: false (after an "Error" box) when the first script is
    // missing or empty.
    bool StartStory();
};

extern CTitleMenu* g_titleMenu;
