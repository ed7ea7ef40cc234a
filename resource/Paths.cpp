// The resource directory and the file-name helpers over byte-text paths.
#include <vector>

#include "platform/File.h"
#include "resource/Folders.h"

std::string g_resourceDir;

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The engine path of the current directory holds the host's text after the
// drive "C:".
constexpr size_t HOST_TEXT_BEGIN = 2;

// True when the byte at i of path starts a two-byte character: only past
// the host's text, which ends at hostEnd.
bool StartsCharacter(std::string_view path, size_t i, size_t hostEnd) {
    return i >= hostEnd && IsPathLeadByte(static_cast<uint8_t>(path[i]));
}

// Positions of the single-byte separators of path from index start on.
std::vector<size_t> SeparatorPositions(const std::string& path, size_t start) {
    const size_t hostEnd = HostPrefixEnd(path);
    std::vector<size_t> found;
    for (size_t i = start; i < path.size(); ++i) {
        if (StartsCharacter(path, i, hostEnd)) {
            ++i;
        } else if (IsSeparator(path[i])) {
            found.push_back(i);
        }
    }
    return found;
}

// Where the search for separators begins: after the server name of a path
// beginning with two backslashes, at 0 otherwise.
size_t SeparatorSearchStart(const std::string& path) {
    if (path.size() < 2 || path[0] != '\\' || path[1] != '\\') return 0;
    std::vector<size_t> rest = SeparatorPositions(path, 2);
    return rest.empty() ? path.size() : rest.front();
}

// The index after the last single-byte occurrence of any of the given
// characters, or npos.
size_t AfterLast(std::string_view path, std::string_view chars) {
    const size_t hostEnd = HostPrefixEnd(path);
    size_t after = std::string_view::npos;
    for (size_t i = 0; i < path.size(); ++i) {
        if (StartsCharacter(path, i, hostEnd)) {
            ++i;
        } else if (chars.find(path[i]) != std::string_view::npos) {
            after = i + 1;
        }
    }
    return after;
}

}  // namespace

size_t HostPrefixEnd(std::string_view path) {
    // Engine names that are not drive paths (relative names, archive
    // entries) hold no host text; they are told apart before the current
    // directory is asked for.
    if (path.size() <= HOST_TEXT_BEGIN || path[1] != ':' || LowerAscii(path[0]) != 'c') return 0;
    const std::string current = platform::GetCurrentDir();
    size_t end = 0;
    for (size_t i = HOST_TEXT_BEGIN; i < current.size() && i < path.size(); ++i) {
        const bool separator = IsSeparator(current[i]);
        if (separator != IsSeparator(path[i])) break;
        if (separator) continue;
        if (LowerAscii(current[i]) != LowerAscii(path[i])) break;
        const size_t next = i + 1;
        const bool folderEnds = next == current.size() || IsSeparator(current[next]);
        if (folderEnds && (next == path.size() || IsSeparator(path[next]))) end = next;
    }
    return end;
}

size_t GameFolderEnd(std::string_view path) {
    const std::string current = platform::GetCurrentDir();
    if (current.size() <= HOST_TEXT_BEGIN + 1) {
        // The game sits in the root: every path on the drive lies below it.
        bool onDrive = path.size() > HOST_TEXT_BEGIN && path[1] == ':' && LowerAscii(path[0]) == 'c' &&
                       IsSeparator(path[HOST_TEXT_BEGIN]);
        return onDrive ? HOST_TEXT_BEGIN : std::string_view::npos;
    }
    const size_t end = HostPrefixEnd(path);
    if (end != current.size() || end >= path.size()) return std::string_view::npos;
    return end;
}

size_t LengthBelowHost(std::string_view path) {
    const size_t hostEnd = HostPrefixEnd(path);
    return hostEnd == 0 ? path.size() : path.size() - (hostEnd - HOST_TEXT_BEGIN);
}

void SetResourceDir(std::string_view path) {
    if (path.empty()) {
        ResetResourceDir();
        return;
    }
    g_resourceDir.assign(path);
    if (!IsSeparator(g_resourceDir.back())) g_resourceDir += '\\';
}

std::string GetResourceDir() {
    if (g_resourceDir.empty()) ResetResourceDir();
    return g_resourceDir;
}

void ResetResourceDir() { SetResourceDir(platform::GetCurrentDir()); }

int RemoveLastPathComponent(std::string& path) {
    if (path.empty()) return 1;
    std::vector<size_t> seps = SeparatorPositions(path, SeparatorSearchStart(path));
    if (!seps.empty() && seps.back() == path.size() - 1) {
        if (seps.size() < 2) return 1;  // a drive root or a server name
        path.resize(seps[seps.size() - 2] + 1);
        return 0;
    }
    if (seps.empty()) {
        path += '\\';
        return 0;
    }
    path.resize(seps.back() + 1);
    return 0;
}

std::string LowerPath(std::string_view path) {
    std::string out(path);
    const size_t hostEnd = HostPrefixEnd(out);
    for (size_t i = hostEnd; i < out.size(); ++i) {
        if (StartsCharacter(out, i, hostEnd)) {
            ++i;
        } else {
            out[i] = LowerAscii(out[i]);
        }
    }
    if (hostEnd != 0) out[0] = LowerAscii(out[0]);  // the drive letter
    return out;
}

namespace {

// Forward slashes to backslashes and A-Z to a-z, in single bytes only.
std::string NormalisePath(std::string_view path) {
    std::string out = LowerPath(path);
    const size_t hostEnd = HostPrefixEnd(out);
    for (size_t i = 0; i < out.size(); ++i) {
        if (StartsCharacter(out, i, hostEnd)) {
            ++i;
        } else if (out[i] == '/') {
            out[i] = '\\';
        }
    }
    return out;
}

bool StartsWith(std::string_view s, std::string_view a, std::string_view b) {
    return s.substr(0, a.size()) == a || s.substr(0, b.size()) == b;
}

}  // namespace

std::string MakeAbsolutePath(std::string_view name) {
    bool isServer = name.size() >= 2 && name[0] == '\\' && name[1] == '\\';
    if (isServer || name.find(':') != std::string_view::npos) return NormalisePath(name);
    std::string dir = GetResourceDir();
    std::string_view rest = name;
    while (!rest.empty()) {
        if (StartsWith(rest, "..\\", "../")) {
            RemoveLastPathComponent(dir);
            rest.remove_prefix(3);
        } else if (StartsWith(rest, ".\\", "./")) {
            rest.remove_prefix(2);
        } else if (IsPathLeadByte(static_cast<uint8_t>(rest[0]))) {
            break;
        } else if (IsSeparator(rest[0])) {
            rest.remove_prefix(1);
        } else {
            break;
        }
    }
    dir += rest;
    return NormalisePath(dir);
}

std::string StripDirectory(std::string_view path) {
    size_t after = AfterLast(path, "\\/");
    return std::string(after == std::string_view::npos ? path : path.substr(after));
}

std::string StripDirectoryAndExtension(std::string_view path) {
    std::string base = StripDirectory(path);
    size_t after = AfterLast(base, ".");
    if (after != std::string_view::npos) base.resize(after - 1);
    return base;
}

std::string FindExtension(std::string_view path) {
    std::string base = StripDirectory(path);
    size_t after = AfterLast(base, ".");
    return after == std::string_view::npos ? std::string() : base.substr(after);
}
