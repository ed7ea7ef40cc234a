// The application object: the game mode and the mode to return to, the
// names of what the story shows and plays, the back-log store, the
// character-slot and animation-slot records, the dirty rectangle that is
// repainted after every frame, and the main window's handles.
//
// Once per frame (the message loop calls RunFrame whenever the queue is
// empty) it creates the screen object of the current mode if needed, calls
// that mode's per-frame handler, deletes the screen objects of every other
// mode, and does the mode's after-frame work and pause.  The per-mode
// handlers and the screen objects are listed in AppModes.cpp.
#pragma once

#include <cstdint>

#include "app/GameMode.h"
#include "platform/Window.h"

constexpr int APP_NAME_SIZE = 128;
constexpr int APP_LAYERS = 10;
constexpr int APP_CHARA_SLOTS = 15;
constexpr int APP_CHARA_FACE_ENTRIES = 16;  // one spare entry after the 15 slots
constexpr int APP_ANIM_SLOTS = 10;
constexpr int APP_ANIM_CHANNELS = 8;        // destination x, y, w, h, source x, y, w, h
constexpr int APP_BACKLOG_ENTRIES = 256;
constexpr int APP_BACKLOG_USED = 250;
constexpr int APP_BACKLOG_ENTRY_SIZE = 256;

class CApp {
public:
    // Keeps the window and instance, sets the dirty rectangle to the whole
    // client, clears the back-log, the names and the slot records, and asks
    // for a 1 ms timer period.  mode and returnMode are left to the caller.
    CApp(platform::HWND window, platform::HINSTANCE instance);
    // Deletes the scenario object, ends the timer period, deletes every
    // screen object.
    ~CApp();
    CApp(const CApp&) = delete;
    CApp& operator=(const CApp&) = delete;

    // One frame: CreateScreen, the current mode's handler, then (unless the
    // handler destroyed the window) DeleteOtherScreens and FinishFrame.
    void RunFrame();
    // Creates the current mode's screen object when it has one and it does
    // not exist yet.
    void CreateScreen();
    // Deletes the screen objects of every mode but the current one.
    void DeleteOtherScreens();
    // Deletes every screen object, whatever the mode.
    void DeleteAllScreens();
    // The mode's after-frame work, its pause, and the repaint request of
    // dirtyRect.
    void FinishFrame();

    // True while a per-frame handler runs.  The window procedure then
    // defers the teardown of WM_DESTROY until the handler has returned
    // (see MainWndProc.cpp), so that a screen that closes the game is not
    // deleted under its own running method.
    bool InHandler() const { return handlerDepth > 0; }
    void RequestTeardown() { teardownPending = true; }

    GameMode mode = MODE_OPENING;
    GameMode returnMode = MODE_OPENING;
    char layerNames[APP_LAYERS][APP_NAME_SIZE];
    char charaNames[APP_CHARA_SLOTS][APP_NAME_SIZE];
    char animImageNames[APP_ANIM_SLOTS][APP_NAME_SIZE];
    char bgmName[APP_NAME_SIZE];
    char scriptName[APP_NAME_SIZE];
    char loopSeName[APP_NAME_SIZE];
    int32_t backlogCount;
    char backlogText[APP_BACKLOG_ENTRIES][APP_BACKLOG_ENTRY_SIZE];
    char backlogSpeaker[APP_BACKLOG_ENTRIES][APP_BACKLOG_ENTRY_SIZE];
    char backlogVoice[APP_BACKLOG_ENTRIES][APP_BACKLOG_ENTRY_SIZE];
    uint8_t charaFace[APP_CHARA_FACE_ENTRIES];
    int16_t charaX[APP_CHARA_SLOTS];
    int16_t charaY[APP_CHARA_SLOTS];
    uint8_t charaVisible[APP_CHARA_SLOTS];
    int16_t animEndRect[APP_ANIM_CHANNELS][APP_ANIM_SLOTS];  // one row of ten per channel
    int16_t animEndAlpha[APP_ANIM_SLOTS];
    int32_t animSaved[2][APP_ANIM_SLOTS];
    int32_t animEndAlphaValue[APP_ANIM_SLOTS];
    platform::RECT dirtyRect;
    platform::HWND hwnd;
    platform::HINSTANCE hInstance;

private:
    void CallHandler(GameMode current);
    void RunAfterFrameWork(GameMode current);
    void Pause(GameMode current);
    bool MessagePauseSkipped() const;

    int handlerDepth = 0;
    bool teardownPending = false;
};

extern CApp* g_app;
