// Process entry: the single-instance guard, the window class and the main
// window, the "sav2" folder, and the message loop that runs one frame
// whenever the queue is empty.  The pieces are separate so that the
// headless harness can start the game and turn the loop by hand.
#pragma once

#include <string>

#include "platform/Window.h"

constexpr const char* WINDOW_CLASS_NAME = "Quelmar";
constexpr const char* INSTANCE_MUTEX_NAME = "Quelmar";
constexpr int APP_ICON_ID = 101;

// Steps of the entry before the loop: guard, class, window, show, "sav2".
// Returns the main window, or null with *exitCode set when the program
// ends here (a second copy, or a window that could not be made).
platform::HWND StartInstance(platform::HINSTANCE instance, int showCommand, int* exitCode);

enum class LoopStep {
    Message,  // a message was dispatched
    Frame,    // the queue was empty and a frame ran
    Idle,     // the queue was empty and there is no application object
    Quit,     // WM_QUIT arrived; *exitCode holds its code
};

// One turn of the message loop.  Never waits.
LoopStep RunLoopOnce(int* exitCode);

// The whole entry: StartInstance, then the loop until WM_QUIT.
int WinMain(platform::HINSTANCE instance, platform::HINSTANCE previous, const char* commandLine, int showCommand);

// 1 when every directory along the path (an engine path with backslashes)
// exists as a directory or could be made, else 0.
int MakeDirectories(const std::string& path);
