/*
 * Lets one process hold a named guard and lets later copies ask it to raise a window. In the real
 * backend the guard is a listening socket: AcquireInstanceMutex binds it, RequestRaise connects
 * and writes a class name and caption, and ServeInstanceRequests accepts, reads and raises. The
 * headless backend does the same through lists inside the process. Those lists have no lock, so
 * the calls belong on one thread.
 */
#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/Window.h"

namespace platform {

struct CInstanceMutex {
    std::string name;
    int socket = -1;  // listening socket (real backend), -1 headless
};

namespace {

constexpr size_t MAX_REQUEST = 512;
constexpr char REQUEST_SEPARATOR = '\n';

// Guards held by this process, by name; also the ones the headless backend
// keeps instead of sockets.
std::vector<CInstanceMutex*>& Held() {
    static std::vector<CInstanceMutex*> held;
    return held;
}

CInstanceMutex* FindHeld(const std::string& name) {
    for (CInstanceMutex* m : Held()) {
        if (m->name == name) return m;
    }
    return nullptr;
}

// The abstract address: a leading NUL, then "<name>-<uid>".
socklen_t MakeAddress(const std::string& name, sockaddr_un* address) {
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    const std::string id = name + "-" + std::to_string(static_cast<unsigned long>(getuid()));
    // One byte of sun_path goes to the leading NUL, so an id longer than the rest is cut to fit.
    const size_t length = std::min(id.size(), sizeof address->sun_path - 1);
    std::memcpy(address->sun_path + 1, id.data(), length);
    // Trailing zero bytes would count as part of an abstract name, so the length covers only the
    // bytes in use: "abc-1000" gives the path offset plus 9.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
}

bool RaiseWindow(const std::string& request) {
    // "Main\nTitle" splits into class "Main" and caption "Title"; without a separator the whole
    // text is the class and the caption is empty.
    const size_t cut = request.find(REQUEST_SEPARATOR);
    const std::string className = request.substr(0, cut);
    const std::string caption = cut == std::string::npos ? std::string() : request.substr(cut + 1);
    HWND hwnd = FindWindow(className.c_str(), caption.c_str());
    if (hwnd == nullptr) return false;
    ShowWindow(hwnd, SW_RESTORE);
    SetForegroundWindow(hwnd);
    return true;
}

CInstanceMutex* AcquireSocket(const char* name, bool* alreadyRunning) {
    // Non-blocking, so that the accept loop in ServeSocket ends at once when nobody is waiting.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    sockaddr_un address;
    const socklen_t length = MakeAddress(name, &address);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        // Only this error means that another copy holds the name; other failures leave the flag
        // clear.
        if (errno == EADDRINUSE) *alreadyRunning = true;
        close(fd);
        return nullptr;
    }
    if (listen(fd, 4) != 0) {
        close(fd);
        return nullptr;
    }
    auto* mutex = new CInstanceMutex{name, fd};
    Held().push_back(mutex);
    return mutex;
}

// Reads one short request from a connection that the other copy has
// already written and closed; a slow or silent peer is dropped.
std::string ReadRequest(int connection) {
    std::string request;
    char buffer[128];
    // Fifty rounds with 1 ms sleeps limit how long a silent peer can hold up the message loop. The
    // size is tested before each read, so the text may end up to 127 bytes past MAX_REQUEST.
    for (int tries = 0; tries < 50 && request.size() < MAX_REQUEST; ++tries) {
        const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        if (n > 0) {
            request.append(buffer, static_cast<size_t>(n));
            continue;
        }
        // Zero means that the peer has closed its end, so the request is complete.
        if (n == 0) break;
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) break;
        usleep(1000);
    }
    return request;
}

int ServeSocket(CInstanceMutex* mutex) {
    int served = 0;
    for (;;) {
        const int connection = accept4(mutex->socket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection < 0) break;
        RaiseWindow(ReadRequest(connection));
        close(connection);
        ++served;
    }
    return served;
}

bool SendRequest(const char* name, const std::string& request) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address;
    const socklen_t length = MakeAddress(name, &address);
    bool sent = connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    // MSG_NOSIGNAL turns a peer that has gone away into an error return; otherwise SIGPIPE could
    // end the process.
    if (sent) sent = send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size());
    close(fd);
    return sent;
}

// Raise requests made inside the process (headless), served by the loop.
std::vector<std::string>& LocalRequests() {
    static std::vector<std::string> requests;
    return requests;
}

}  // namespace

CInstanceMutex* AcquireInstanceMutex(const char* name, bool* alreadyRunning) {
    bool running = false;
    CInstanceMutex* mutex = nullptr;
    if (name != nullptr && name[0] != '\0') {
        // A second acquire in the same process also counts as already running, in both backends.
        if (FindHeld(name) != nullptr) {
            running = true;
        } else if (IsHeadless()) {
            mutex = new CInstanceMutex{name, -1};
            Held().push_back(mutex);
        } else {
            mutex = AcquireSocket(name, &running);
        }
    }
    if (alreadyRunning != nullptr) *alreadyRunning = running;
    return mutex;
}

void ReleaseInstanceMutex(CInstanceMutex* mutex) {
    if (mutex == nullptr) return;
    auto& held = Held();
    for (auto it = held.begin(); it != held.end(); ++it) {
        // The pointer is looked up before it is dereferenced, so one that is not in the list is
        // ignored.
        if (*it != mutex) continue;
        held.erase(it);
        if (mutex->socket >= 0) close(mutex->socket);
        delete mutex;
        return;
    }
}

bool RequestRaise(const char* name, const char* className, const char* caption) {
    if (name == nullptr) return false;
    const std::string request =
        std::string(className != nullptr ? className : "") + REQUEST_SEPARATOR + (caption != nullptr ? caption : "");
    CInstanceMutex* local = FindHeld(name);
    if (local != nullptr && local->socket < 0) {
        LocalRequests().push_back(request);
        return true;
    }
    // Tests and tools never reach a game that runs beside them.
    if (IsHeadless()) return false;
    return SendRequest(name, request);
}

int ServeInstanceRequests() {
    int served = 0;
    std::vector<std::string> local;
    // Swapping the list out first means that a request added while windows are being raised waits
    // for the next call.
    local.swap(LocalRequests());
    for (const std::string& request : local) {
        RaiseWindow(request);
        ++served;
    }
    for (CInstanceMutex* mutex : Held()) {
        if (mutex->socket >= 0) served += ServeSocket(mutex);
    }
    return served;
}

}  // namespace platform
