// Path mapping and whole-file operations on the host (POSIX).
#include "platform/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

bool PathExists(const std::string& host) {
    struct stat st;
    return lstat(host.c_str(), &st) == 0;
}

// The entry of directory dir whose name equals component up to ASCII case;
// the exact name when it exists, the smallest such name otherwise, or the
// component itself when there is none.
std::string MatchComponent(const std::string& dir, const std::string& component) {
    std::string joined = dir.empty() ? component : (dir == "/" ? "/" + component : dir + "/" + component);
    if (component == "." || component == ".." || PathExists(joined)) return component;
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return component;
    std::string best;
    bool found = false;
    while (struct dirent* e = readdir(d)) {
        std::string_view n(e->d_name);
        if (EqualsIgnoreCase(n, component) && (!found || n < best)) {
            best = std::string(n);
            found = true;
        }
    }
    closedir(d);
    return found ? best : component;
}

// Splits the engine path into its root ("/" or "" for relative) and
// components.  False for a name that maps to nothing.
bool SplitPath(std::string_view path, std::string* root, std::vector<std::string>* parts) {
    if (path.empty()) return false;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return false;  // server name
    if (path.size() >= 2 && path[1] == ':') {
        if (LowerAscii(path[0]) != 'c') return false;  // only the virtual drive C: exists
        path.remove_prefix(2);
        *root = "/";  // "C:x" is taken as "C:\x": the drive has one directory, the root
    } else if (IsSeparator(path[0])) {
        *root = "/";
    } else {
        root->clear();
    }
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        if (end > start) parts->emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

std::string DirectoryOf(const std::string& host) {
    size_t slash = host.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return host.substr(0, slash);
}

bool FsyncPath(const std::string& host, int flags) {
    int fd = open(host.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = fsync(fd) == 0;
    close(fd);
    return ok;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The ".tmp<pid>_<n>" ending of CreateTempBeside's names.
constexpr char TEMP_MARK[] = ".tmp";

// The writer's process id when the name ends like a temporary file's.
bool TempFileWriter(const std::string& name, long* pid) {
    const size_t mark = name.rfind(TEMP_MARK);
    if (mark == std::string::npos || mark == 0) return false;
    const size_t digits = mark + sizeof TEMP_MARK - 1;
    const size_t underscore = name.find('_', digits);
    const auto allDigits = [&](size_t from, size_t to) {
        return to > from && std::all_of(name.begin() + static_cast<std::ptrdiff_t>(from),
                                        name.begin() + static_cast<std::ptrdiff_t>(to),
                                        [](char c) { return c >= '0' && c <= '9'; });
    };
    if (underscore == std::string::npos || !allDigits(digits, underscore) || !allDigits(underscore + 1, name.size()) ||
        underscore - digits > 9)
        return false;
    *pid = std::stol(name.substr(digits, underscore - digits));
    return true;
}

// Creates a new file next to host with a unique name (the usual
// permissions, as the final file gets them); returns its descriptor.
int CreateTempBeside(const std::string& host, std::string* temp) {
    static std::atomic<uint32_t> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temp = host + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(counter++);
        int fd = open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

std::string HostCurrentDir() {
    std::vector<char> buffer(PATH_MAX + 1);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return "/";
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

// An absolute name below the current directory (in any case) starts from
// the directory's own spelling, so that only the components below it are
// searched.  Returns how many components that covers (host set to it).
size_t StartFromCurrentDir(const std::vector<std::string>& parts, std::string* host) {
    std::string cwd = HostCurrentDir();
    std::string root;
    std::vector<std::string> cwdParts;
    if (cwd == "/" || !SplitPath(cwd, &root, &cwdParts) || cwdParts.size() > parts.size()) return 0;
    for (size_t i = 0; i < cwdParts.size(); ++i) {
        if (!EqualsIgnoreCase(parts[i], cwdParts[i])) return 0;
    }
    *host = cwd;
    return cwdParts.size();
}

}  // namespace

std::string GetCurrentDir() {
    std::string host = HostCurrentDir();
    std::string result = "C:";
    if (host == "/") return "C:\\";
    for (char c : host) result += (c == '/') ? '\\' : c;
    return result;
}

bool SetCurrentDir(std::string_view path) {
    std::string host = ToHostPath(path);
    return !host.empty() && chdir(host.c_str()) == 0;
}

std::string ToHostPath(std::string_view path) {
    std::string root;
    std::vector<std::string> parts;
    if (!SplitPath(path, &root, &parts)) return {};
    std::string host = root;
    size_t first = 0;
    if (root == "/") first = StartFromCurrentDir(parts, &host);
    for (size_t i = first; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string name = MatchComponent(host, part);
        if (!host.empty() && host.back() != '/') host += '/';
        host += name;
    }
    if (host.empty()) host = ".";
    return host;
}

int RemoveStaleTempFiles(std::string_view folder) {
    const std::string host = ToHostPath(folder);
    DIR* dir = host.empty() ? nullptr : opendir(host.c_str());
    if (dir == nullptr) return 0;
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        long pid = 0;
        if (!TempFileWriter(name, &pid)) continue;
        // A process that still runs may be writing it.
        if (pid != getpid() && pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
        stale.push_back(host + "/" + name);
    }
    closedir(dir);
    int removed = 0;
    for (const std::string& path : stale) {
        struct stat st;
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

bool FileExists(std::string_view path) {
    std::string host = ToHostPath(path);
    struct stat st;
    return !host.empty() && stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(std::string_view path) {
    std::string host = ToHostPath(path);
    struct stat st;
    return !host.empty() && stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool MakeDirectory(std::string_view path) {
    std::string host = ToHostPath(path);
    if (host.empty()) return false;
    if (mkdir(host.c_str(), 0777) == 0) return true;
    return errno == EEXIST && DirectoryExists(path);
}

bool RemoveFile(std::string_view path) {
    std::string host = ToHostPath(path);
    if (host.empty()) return false;
    return unlink(host.c_str()) == 0 || errno == ENOENT;
}

bool ReadWholeFile(std::string_view path, std::vector<uint8_t>* out) {
    out->clear();
    CHostFile file;
    if (!file.OpenRead(path)) return false;
    int64_t size = file.Size();
    if (size < 0 || static_cast<uint64_t>(size) > SIZE_MAX / 2) return false;
    out->resize(static_cast<size_t>(size));
    if (!file.ReadExact(out->data(), out->size())) {
        out->clear();
        return false;
    }
    return file.Close();
}

bool WriteWholeFile(std::string_view path, const void* data, size_t size) {
    std::string host = ToHostPath(path);
    if (host.empty() || (size > 0 && !data)) return false;
    std::string temp;
    int fd = CreateTempBeside(host, &temp);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, static_cast<const uint8_t*>(data), size) && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    ok = ok && rename(temp.c_str(), host.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    FsyncPath(DirectoryOf(host), O_RDONLY | O_DIRECTORY);  // the rename is durable once the folder is
    return true;
}

}  // namespace platform
