// The main window's procedure and the process-wide objects it owns.
//
// WM_CREATE creates, in order: the display-mode object, the screen picture
// (cdib slot 64) and the scene picture (slot 0), the folder manager, the
// mouse and keyboard records, the glyph renderer, the sound device, the
// empty sound channels, the application object and the scenario object;
// then it sets the opening mode, reads the settings and enters full screen
// when they ask for it.  WM_DESTROY undoes all of it (TearDownMainWindow).
#pragma once

#include <cstdint>

#include "platform/SingleInstance.h"
#include "platform/Window.h"

extern platform::CInstanceMutex* g_instanceMutex;
extern platform::HINSTANCE g_hInstance;
// The registered wheel message of the old systems that have no
// WM_MOUSEWHEEL, or 0.
extern uint32_t g_wheelMessage;

// The registered wheel message for a system of this version word (see
// platform::GetVersion): only the first consumer release (major 4, minor 0,
// bit 31 set) and the first NT release (3.0, bit 31 clear) need one.
uint32_t RegisterWheelMessage(uint32_t versionWord);

platform::LRESULT MainWndProc(platform::HWND hwnd, uint32_t message, platform::WPARAM wParam,
                              platform::LPARAM lParam);

// The work of WM_DESTROY: restores the display, writes the settings,
// deletes every object of WM_CREATE, releases the single-instance guard and
// posts the quit message.  Runs inside WM_DESTROY, or (when the window was
// destroyed from inside a frame handler) as soon as that handler returns.
void TearDownMainWindow();

// Tests: the painting takes its shake offsets from this function instead of
// CScenario::GetShakeOffset; null gives the real ones back.
using ShakeOffsetSource = int16_t (*)(int row);
void SetShakeOffsetSource(ShakeOffsetSource source);

// The close question of WM_CLOSE.
constexpr const char* CLOSE_QUESTION = "确定要退出游戏吗？";
constexpr const char* WINDOW_CAPTION = "Tovaline";
