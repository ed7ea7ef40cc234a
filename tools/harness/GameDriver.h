// The headless game driver for tests and tools.
//
// Start runs the game's entry on the headless backend in a game folder,
// with the virtual clock at 0; the test then turns the message loop by
// hand: a number of frames, until a mode, until a time.  Input is given at
// the current virtual time (or scheduled through platform/headless/Input.h)
// and reaches the game as the messages of a real window would.  Message
// boxes are answered from the queue of platform/headless/Dialogs.h (OK
// when nothing is queued); the presented picture and the recorded warps,
// full-screen changes and raises are in platform/headless/FrameCapture.h.
//
// One driver runs at a time in a process: the game's objects are globals.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/GameMode.h"
#include "app/WinMain.h"
#include "platform/Window.h"
#include "platform/headless/Dialogs.h"

class CGameDriver {
public:
    // How long a scripted click or key press is held.
    static constexpr uint32_t PRESS_HOLD_MS = 30;
    // Bound of every run loop, so that a game that stops advancing ends the
    // run instead of hanging the test.
    static constexpr uint64_t MAX_STEPS = 20'000'000;

    CGameDriver() = default;
    ~CGameDriver();
    CGameDriver(const CGameDriver&) = delete;
    CGameDriver& operator=(const CGameDriver&) = delete;

    // Selects the headless backend, resets the clock, the window system,
    // scripted input, message boxes and the sound capture, makes gameDir
    // when missing and changes into it, and runs the entry up to the
    // message loop.  False when the entry ended (second copy, no window).
    bool Start(const std::string& gameDir);

    // A frame that leaves the virtual clock where it was (a mode without a
    // pause) moves it by this many milliseconds, as real frames take time.
    // 0 keeps the clock exactly as the game moves it.
    void SetMinimumFrameMs(uint32_t ms) { minimumFrameMs = ms; }

    // One turn of the message loop.
    LoopStep Step();
    // Turns the loop until n frames have run or the game has ended; returns
    // the frames run.
    int RunFrames(int n);
    // Until the mode is current at the end of a frame; false when maxFrames
    // ran first or the game ended.
    bool RunUntilMode(GameMode mode, int maxFrames);
    // Until the virtual clock reaches ms (or the game ends).
    void RunUntil(uint64_t ms);
    void RunFor(uint32_t ms);
    // Turns the loop until no message is waiting (no frame runs).  The
    // release of a key or button pressed since the last frame waits for a
    // frame (platform/Window.h), and so does what was queued after it.
    void DrainMessages();

    bool Running() const { return started && !ended; }
    bool Ended() const { return ended; }
    int ExitCode() const { return exitCode; }
    platform::HWND Window() const { return window; }
    uint64_t Now() const;
    int FramesRun() const { return frames; }
    // The current game mode; -1 without an application object.
    int Mode() const;

    // Input at the current virtual time.
    void Click(int x, int y);
    void RightClick(int x, int y);
    void ClickRect(const platform::RECT& rect);  // its centre
    // As a player clicks: the cursor moved there and a frame run, so the
    // screen sees the hover first, then the click and two frames after it.
    void PointAndClick(int x, int y);
    void PointAndClickRect(const platform::RECT& rect);  // its centre
    void MoveMouse(int x, int y);
    void PressKey(int virtualKey);  // down now, up PRESS_HOLD_MS later
    void KeyDown(int virtualKey);
    void KeyUp(int virtualKey);
    void HoldCtrl(bool held);
    void Wheel(int notches);  // positive away from the user (up)
    void Close();             // the close box
    void LoseFocus();

    void AnswerNextMessageBox(int answer);
    std::vector<platform::headless::MessageBoxRecord> MessageBoxes() const;

    // The presented picture, CLIENT_WIDTH x CLIENT_HEIGHT 0xAARRGGBB;
    // empty before the first paint.
    const std::vector<uint32_t>& PresentedFrame() const;

    // Destroys the window when it still exists (the WM_DESTROY teardown)
    // and turns the loop until the quit message.  Changes back to the
    // folder the driver started in.
    void Shutdown();

private:
    bool started = false;
    bool ended = false;
    int exitCode = 0;
    int frames = 0;
    uint32_t minimumFrameMs = 1;
    platform::HWND window = nullptr;
    std::string previousDir;
};
