/*
 * Keeps the backend choice in one atomic, which reads as Headless until set.
 */
#include "platform/Platform.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<Backend> g_backend{Backend::Headless};
}

void SelectBackend(Backend backend) { g_backend.store(backend); }

Backend GetBackend() { return g_backend.load(); }

}  // namespace platform
