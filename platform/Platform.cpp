#include "platform/Platform.h"

#include <atomic>
#include <csignal>

namespace platform {

namespace {
std::atomic<Backend> g_backend{Backend::Headless};
}

void SelectBackend(Backend backend) {
    g_backend.store(backend);
    // A write past the file-size limit fails (EFBIG) instead of ending the
    // process, so a save or settings file that does not fit is reported
    // and the old file stays.
    std::signal(SIGXFSZ, SIG_IGN);
}

Backend GetBackend() { return g_backend.load(); }

}  // namespace platform
