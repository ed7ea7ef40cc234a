// The game's process entry: the real backend, then the entry routine.  The
// command line is not read.
#include "app/WinMain.h"
#include "platform/Platform.h"

namespace {
// Stands for the module instance: an address unique to the program.
char g_moduleTag;
}  // namespace

int main() {
    platform::SelectBackend(platform::Backend::Sdl);
    return WinMain(&g_moduleTag, nullptr, "", platform::SW_SHOWDEFAULT);
}
