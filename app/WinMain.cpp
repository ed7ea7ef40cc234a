#include "app/WinMain.h"

#include "app/App.h"
#include "app/Display.h"
#include "app/MainWndProc.h"
#include "platform/File.h"
#include "platform/MessageBox.h"
#include "platform/SingleInstance.h"

using namespace platform;

namespace {

// A second copy brings the first copy's window to the front and ends.
// Taking the guard is one atomic step, so of two copies that start together
// exactly one runs.
bool TakeInstanceGuard() {
    bool alreadyRunning = false;
    CInstanceMutex* guard = AcquireInstanceMutex(INSTANCE_MUTEX_NAME, &alreadyRunning);
    if (alreadyRunning) {
        RequestRaise(INSTANCE_MUTEX_NAME, WINDOW_CLASS_NAME, WINDOW_CAPTION);
        return false;
    }
    g_instanceMutex = guard;
    return true;
}

bool RegisterMainClass(HINSTANCE instance) {
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.proc = MainWndProc;
    wc.instance = instance;
    wc.iconId = APP_ICON_ID;
    wc.className = WINDOW_CLASS_NAME;
    return RegisterClass(wc);
}

}  // namespace

int MakeDirectories(const std::string& path) {
    if (path.empty()) return 1;
    size_t pos = 0;
    while (pos <= path.size()) {
        // The next component ends at a backslash that does not follow a
        // colon, so a drive root stays part of the first one.
        size_t end = path.find('\\', pos);
        while (end != std::string::npos && end > 0 && path[end - 1] == ':') end = path.find('\\', end + 1);
        if (end == std::string::npos) end = path.size();
        const std::string prefix = path.substr(0, end);
        if (prefix.empty()) return 0;
        if (!FileExists(prefix) && !DirectoryExists(prefix)) {
            if (!MakeDirectory(prefix)) return 0;
        } else if (!DirectoryExists(prefix)) {
            return 0;
        }
        if (end >= path.size()) break;
        pos = end + 1;
    }
    return 1;
}

HWND StartInstance(HINSTANCE instance, int showCommand, int* exitCode) {
    *exitCode = 0;
    if (!TakeInstanceGuard()) return nullptr;
    RegisterMainClass(instance);
    g_hInstance = instance;
    const RECT r = CentredMainWindowRect();
    HWND hwnd = CreateWindow(WINDOW_CLASS_NAME, WINDOW_CAPTION, MAIN_WINDOW_STYLE, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, nullptr, instance);
    if (hwnd == nullptr) {
        ShowMessageBox("Not InitInstance", "Error", MB_OK);
        return nullptr;
    }
    ShowWindow(hwnd, showCommand);
    UpdateWindow(hwnd);
    // The path is built at whatever length the current directory has.
    MakeDirectories(GetCurrentDir() + "\\sav2");
    // What a write cut short by the end of an earlier run left behind.
    RemoveStaleTempFiles(GetCurrentDir() + "\\sav2");
    return hwnd;
}

LoopStep RunLoopOnce(int* exitCode) {
    MSG msg{};
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            *exitCode = static_cast<int>(msg.wParam);
            return LoopStep::Quit;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        return LoopStep::Message;
    }
    if (g_app == nullptr) return LoopStep::Idle;
    g_app->RunFrame();
    return LoopStep::Frame;
}

int WinMain(HINSTANCE instance, HINSTANCE /*previous*/, const char* /*commandLine*/, int showCommand) {
    int exitCode = 0;
    if (StartInstance(instance, showCommand, &exitCode) == nullptr) return exitCode;
    while (RunLoopOnce(&exitCode) != LoopStep::Quit) {
    }
    return exitCode;
}
