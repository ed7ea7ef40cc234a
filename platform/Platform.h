// The platform layer: the one seam between the engine and the machine.
//
// The engine includes only headers of this folder.  Each service (time,
// sync, files, window and messages, message boxes, audio, glyphs, movie,
// cpu) has one header here and two implementations: platform/sdl/ for the
// real game and platform/headless/ for tests and tools, where the clock is
// virtual, input is scripted and frames, sound and message boxes are
// captured.  The backend is chosen once, before any service is used.
#pragma once

namespace platform {

enum class Backend { Sdl, Headless };

// Chooses the backend.  Call once at start-up, before any other service.
// It also makes writes past the file-size limit fail instead of ending
// the process.
void SelectBackend(Backend backend);
Backend GetBackend();
inline bool IsHeadless() { return GetBackend() == Backend::Headless; }

}  // namespace platform
