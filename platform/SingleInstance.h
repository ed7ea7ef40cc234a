// The single-instance guard, in place of a named mutex.
//
// The real backend holds an abstract Unix socket named after the mutex name
// and the user id: binding it is the atomic "create if nobody has it", and
// the kernel lets it go when the process ends, however it ends.  A second
// copy finds it taken and sends the holder a raise request, which the
// holder serves from its message loop by bringing the named window to the
// front.  The headless backend keeps the guard inside the process, so that
// tests and tools never meet a game that runs on the same machine.
#pragma once

namespace platform {

struct CInstanceMutex;

// Takes the guard.  Returns null with *alreadyRunning set when another
// copy holds it (and null with it clear when the guard cannot be made at
// all, in which case the caller may run unguarded).
CInstanceMutex* AcquireInstanceMutex(const char* name, bool* alreadyRunning);
void ReleaseInstanceMutex(CInstanceMutex* mutex);

// Asks the copy that holds the guard to bring its window of this class and
// caption to the front.  True when the request was delivered.
bool RequestRaise(const char* name, const char* className, const char* caption);

// Serves the raise requests that have arrived (the message loop calls it
// from PeekMessage).  Returns how many were served.
int ServeInstanceRequests();

}  // namespace platform
