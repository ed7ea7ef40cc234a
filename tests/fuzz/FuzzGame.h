// The game, started headless in a fuzz target's private folder for the
// life of the target; at exit the game is shut down and the folder removed.
#pragma once

#include <cstdlib>

#include "tests/fuzz/FuzzFolder.h"
#include "tools/harness/GameDriver.h"

namespace fuzz {

inline CGameFolder* g_gameFolder = nullptr;
inline CGameDriver* g_gameDriver = nullptr;

inline void StopGame()
{
    if (g_gameDriver != nullptr) {
        g_gameDriver->Shutdown();
        delete g_gameDriver;
        g_gameDriver = nullptr;
    }
    if (g_gameFolder != nullptr) g_gameFolder->Remove();
}

// Starts the game in the folder; the current directory stays as it was.
inline CGameDriver& StartGame(CGameFolder& folder)
{
    g_gameFolder = &folder;
    folder.Run([&] {
        g_gameDriver = new CGameDriver();
        if (!g_gameDriver->Start(folder.Path())) std::abort();
    });
    // Registered after the game started, so that it runs before the
    // platform layer's own teardown.
    std::atexit(StopGame);
    return *g_gameDriver;
}

}  // namespace fuzz

// The leak check that runs after an input reports blocks that fontconfig
// sets up for the fonts it matches, though they are the library's own and
// FcFini releases them at exit.  (Each fuzz target is one translation unit,
// so this definition is made once per program.)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
