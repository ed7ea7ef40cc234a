/*
 * Runs the game frame by frame around one shared value, the mode. A handler may change it, so the
 * steps before the handler serve the old mode and those after it the new one. Since a handler may
 * also end in this object's deletion, the later steps test the global g_app before they touch a
 * member. After-frame work and pauses are looked up in the mode table and act on the scenario
 * object.
 */
#include "app/App.h"

#include <cstring>

#include "app/ConfigData.h"
#include "app/MainWndProc.h"
#include "app/ModeTable.h"
#include "app/Mouse.h"
#include "platform/Time.h"
#include "scenario/Scenario.h"

CApp* g_app = nullptr;

namespace {
constexpr uint32_t TIMER_PERIOD_MS = 1;
}

CApp::CApp(platform::HWND window, platform::HINSTANCE instance)
    : dirtyRect{0, 0, platform::CLIENT_WIDTH, platform::CLIENT_HEIGHT}, hwnd(window), hInstance(instance) {
    // These arrays have no initialisers in the class, so one left out here would start with
    // indeterminate bytes.
    std::memset(layerNames, 0, sizeof layerNames);
    std::memset(charaNames, 0, sizeof charaNames);
    std::memset(animImageNames, 0, sizeof animImageNames);
    std::memset(bgmName, 0, sizeof bgmName);
    std::memset(scriptName, 0, sizeof scriptName);
    std::memset(loopSeName, 0, sizeof loopSeName);
    backlogCount = 0;
    std::memset(backlogText, 0, sizeof backlogText);
    std::memset(backlogSpeaker, 0, sizeof backlogSpeaker);
    std::memset(backlogVoice, 0, sizeof backlogVoice);
    std::memset(charaFace, 0, sizeof charaFace);
    std::memset(charaX, 0, sizeof charaX);
    std::memset(charaY, 0, sizeof charaY);
    std::memset(charaVisible, 0, sizeof charaVisible);
    std::memset(animEndRect, 0, sizeof animEndRect);
    std::memset(animEndAlpha, 0, sizeof animEndAlpha);
    std::memset(animSaved, 0, sizeof animSaved);
    std::memset(animEndAlphaValue, 0, sizeof animEndAlphaValue);
    platform::BeginTimerPeriod(TIMER_PERIOD_MS);
}

CApp::~CApp() {
    // The scenario goes first and its pointer is nulled, so destructors run by DeleteAllScreens
    // find no scenario object.
    if (g_scenario != nullptr) {
        delete g_scenario;
        g_scenario = nullptr;
    }
    platform::EndTimerPeriod(TIMER_PERIOD_MS);
    DeleteAllScreens();
}

// A handler may destroy the main window.  Its WM_DESTROY then only marks
// the teardown, which runs here once the handler has returned; it deletes
// this object, so nothing after it may touch a member.
void CApp::RunFrame() {
    CreateScreen();
    // If the handler switches from title to save, DeleteOtherScreens drops the title in this frame
    // and the next frame's CreateScreen makes the save screen.
    const GameMode current = mode;
    if (current <= MODE_LAST) {
        // A depth rather than a flag: if a handler ran a nested frame, the count would fall from 2
        // to 1 there and teardown would wait for the outer handler.
        ++handlerDepth;
        CallHandler(current);
        --handlerDepth;
    }
    if (teardownPending && handlerDepth == 0) {
        TearDownMainWindow();
        return;
    }
    if (g_app == nullptr) return;
    DeleteOtherScreens();
    if (g_app == nullptr) return;
    FinishFrame();
}

void CApp::FinishFrame() {
    // Without a scenario object the frame ends here, with neither pause nor repaint request.
    if (g_app == nullptr || g_scenario == nullptr) return;
    RunAfterFrameWork(mode);
    Pause(mode);
    platform::InvalidateRect(hwnd, &dirtyRect, false);
}

void CApp::RunAfterFrameWork(GameMode current) {
    const uint8_t work = ModeInfoOf(current).afterWork;
    if (work & AFTER_WINDOW_BUTTONS) g_scenario->PressWindowButton(g_scenario->hoverButton);
    if (work & AFTER_OVERLAY) g_scenario->DrawMessageOverlay();
    if (work & AFTER_SLOT_REDRAW) g_scenario->RedrawAnimSlots();
}

// Text pages run without pause while Ctrl is held, while the text shows at
// once, and in skip mode over text already read.
bool CApp::MessagePauseSkipped() const {
    if (g_mouse != nullptr && g_mouse->ctrl != 0) return true;
    if (g_scenario->textAtOnce != 0) return true;
    // A block id outside the read marks yields 0, so the pause stays.
    return g_scenario->skipMode != 0 && g_config.ReadFlag(g_scenario->blockId) != 0;
}

void CApp::Pause(GameMode current) {
    switch (ModeInfoOf(current).pause) {
    case PauseKind::Frame:
        platform::SleepMs(PAUSE_FRAME_MS);
        break;
    case PauseKind::None:
        break;
    case PauseKind::Movie:
        platform::SleepMs(PAUSE_MOVIE_MS);
        break;
    case PauseKind::Text:
        if (!MessagePauseSkipped()) platform::SleepMs(PAUSE_FRAME_MS);
        break;
    }
}
