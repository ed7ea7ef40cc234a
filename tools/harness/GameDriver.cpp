/*
 * Drives the game from a test by turning its message loop one step at a time on a virtual clock.
 * Every run method ends up in Step, which counts frames, notes the quit and moves the clock when
 * the game did not. Input methods only schedule events, so the game sees nothing until the loop is
 * turned again. Start changes the working directory of the whole process, and Shutdown, which the
 * destructor and the next Start also call, changes it back.
 */
#include "tools/harness/GameDriver.h"

#include <filesystem>

#include "app/App.h"
#include "platform/File.h"
#include "platform/Platform.h"
#include "platform/headless/AudioCapture.h"
#include "platform/headless/Clock.h"
#include "platform/headless/FrameCapture.h"
#include "platform/headless/Input.h"

using namespace platform;
using namespace platform::headless;

namespace {
// A stand-in for the module instance of the game binary.
char g_driverInstance;
constexpr int BUTTON_LEFT = 0;
constexpr int BUTTON_RIGHT = 1;
}  // namespace

CGameDriver::~CGameDriver() { Shutdown(); }

bool CGameDriver::Start(const std::string& gameDir) {
    Shutdown();
    SelectBackend(Backend::Headless);
    ResetClock(0);
    ResetWindowing();
    ClearMessageBoxes();
    ClearCapturedAudio();
    std::error_code error;
    std::filesystem::create_directories(gameDir, error);
    // Must be read before the change below, since Shutdown returns to it.
    previousDir = GetCurrentDir();
    SetCurrentDir(gameDir);
    // Set before the entry runs, so that a start that fails is still undone by Shutdown, which
    // returns early when nothing was started.
    started = true;
    ended = false;
    frames = 0;
    exitCode = 0;
    window = StartInstance(&g_driverInstance, SW_SHOWNORMAL, &exitCode);
    if (window == nullptr) {
        ended = true;
        return false;
    }
    return true;
}

uint64_t CGameDriver::Now() const { return VirtualNow(); }

int CGameDriver::Mode() const { return g_app != nullptr ? g_app->mode : -1; }

LoopStep CGameDriver::Step() {
    if (!Running()) return LoopStep::Quit;
    const uint64_t before = VirtualNow();
    const LoopStep step = RunLoopOnce(&exitCode);
    if (step == LoopStep::Quit) ended = true;
    if (step == LoopStep::Frame) {
        ++frames;
        // Only a frame that left the clock alone is charged: with the default of 1, a frame that
        // waited 16 ms adds nothing, and one without a pause adds 1 ms.
        if (VirtualNow() == before && minimumFrameMs > 0) AdvanceClock(minimumFrameMs);
    }
    // Between the teardown and the quit message nothing moves the clock.
    if (step == LoopStep::Idle && minimumFrameMs > 0) AdvanceClock(minimumFrameMs);
    return step;
}

// Counts frames, not steps: turns that only handle messages leave run as it is. The result is
// below n when the game ended or the step bound was reached.
int CGameDriver::RunFrames(int n) {
    int run = 0;
    for (uint64_t steps = 0; run < n && Running() && steps < MAX_STEPS; ++steps) {
        if (Step() == LoopStep::Frame) ++run;
    }
    return run;
}

bool CGameDriver::RunUntilMode(GameMode mode, int maxFrames) {
    for (int i = 0; i < maxFrames && Running(); ++i) {
        // The mode is compared only after a frame, so at least one runs even when the mode is
        // already current.
        if (RunFrames(1) == 1 && Mode() == mode) return true;
    }
    return false;
}

void CGameDriver::RunUntil(uint64_t ms) {
    // The time is checked between steps, so the clock may end beyond ms when a single step moves
    // it further.
    for (uint64_t steps = 0; Running() && VirtualNow() < ms && steps < MAX_STEPS; ++steps) Step();
}

void CGameDriver::RunFor(uint32_t ms) { RunUntil(VirtualNow() + ms); }

void CGameDriver::DrainMessages() {
    MSG msg{};
    for (uint64_t steps = 0; Running() && steps < MAX_STEPS; ++steps) {
        // The message is only looked at and stays queued, so that Step delivers it through the
        // game's own loop.
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) return;
        Step();
    }
}

void CGameDriver::Click(int x, int y) { ScheduleClick(VirtualNow(), BUTTON_LEFT, x, y, PRESS_HOLD_MS); }

void CGameDriver::RightClick(int x, int y) { ScheduleClick(VirtualNow(), BUTTON_RIGHT, x, y, PRESS_HOLD_MS); }

void CGameDriver::ClickRect(const RECT& rect) { Click((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2); }

// The release comes PRESS_HOLD_MS after the press, so it is still pending on return when the two
// last frames move the clock by less than 30 ms.
void CGameDriver::PointAndClick(int x, int y)
{
    MoveMouse(x, y);
    RunFrames(1);
    Click(x, y);
    RunFrames(2);
}

void CGameDriver::PointAndClickRect(const RECT& rect)
{
    PointAndClick((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

void CGameDriver::MoveMouse(int x, int y) { ScheduleMove(VirtualNow(), x, y); }

void CGameDriver::PressKey(int virtualKey) {
    ScheduleKey(VirtualNow(), virtualKey, true);
    ScheduleKey(VirtualNow() + PRESS_HOLD_MS, virtualKey, false);
}

void CGameDriver::KeyDown(int virtualKey) { ScheduleKey(VirtualNow(), virtualKey, true); }

void CGameDriver::KeyUp(int virtualKey) { ScheduleKey(VirtualNow(), virtualKey, false); }

void CGameDriver::HoldCtrl(bool held) { ScheduleKey(VirtualNow(), VK_CONTROL, held); }

void CGameDriver::Wheel(int notches) { ScheduleWheel(VirtualNow(), notches * WHEEL_DELTA); }

void CGameDriver::Close() { ScheduleClose(VirtualNow()); }

void CGameDriver::LoseFocus() { ScheduleFocus(VirtualNow(), false); }

void CGameDriver::AnswerNextMessageBox(int answer) { QueueMessageBoxAnswer(answer); }

std::vector<MessageBoxRecord> CGameDriver::MessageBoxes() const { return MessageBoxLog(); }

const std::vector<uint32_t>& CGameDriver::PresentedFrame() const { return headless::PresentedFrame(); }

void CGameDriver::Shutdown() {
    if (!started) return;
    // A game that already ended skips both this and the loop below, as Running is false by then.
    if (Running() && IsWindow(window)) DestroyWindow(window);
    for (uint64_t steps = 0; Running() && steps < MAX_STEPS; ++steps) Step();
    // Drops input set for a later time, which would otherwise be left for the next game in this
    // process.
    ClearScheduledInput();
    if (!previousDir.empty()) SetCurrentDir(previousDir);
    // The frame count and exit code are left alone and can be read until the next Start.
    started = false;
    ended = false;
    window = nullptr;
}
