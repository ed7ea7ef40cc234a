// CHostFile: a read-only host file with its own position (reads use
// pread, so the descriptor's offset is never shared state).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/File.h"

namespace platform {

CHostFile::~CHostFile() { Close(); }

bool CHostFile::OpenRead(std::string_view path) {
    // Closing first means that a failed open leaves the object closed, not still on the previous
    // file.
    Close();
    std::string host = ToHostPath(path);
    if (host.empty()) return false;
    int handle = open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) return false;
    struct stat st;
    // The check is made on the open descriptor, not the path, so it describes the very file that
    // will be read.
    if (fstat(handle, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(handle);
        return false;
    }
    posix_fadvise(handle, 0, 0, POSIX_FADV_RANDOM);
    fd = handle;
    position = 0;
    hostPath = host;
    return true;
}

bool CHostFile::Close() {
    if (fd < 0) return true;
    int result = close(fd);
    // Cleared even when close reports a failure, so the destructor cannot close a number the
    // system may have reused.
    fd = -1;
    position = 0;
    hostPath.clear();
    return result == 0;
}

bool CHostFile::Read(void* dst, size_t length, size_t* got) {
    if (got) *got = 0;
    if (fd < 0 || (length > 0 && !dst)) return false;
    size_t done = 0;
    // One pread may return less than asked, so only 0 counts as the end: with 60 bytes left, a
    // request for 100 gets 60, then 0, and succeeds with a count of 60.
    while (done < length) {
        ssize_t n = pread(fd, static_cast<char*>(dst) + done, length - done, position);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        done += static_cast<size_t>(n);
        position += n;
    }
    if (got) *got = done;
    return true;
}

bool CHostFile::ReadExact(void* dst, size_t length) {
    size_t got = 0;
    return Read(dst, length, &got) && got == length;
}

bool CHostFile::Seek(int64_t offset, int origin) {
    if (fd < 0) return false;
    int64_t base = 0;
    if (origin == FILE_CURRENT) {
        base = position;
    } else if (origin == FILE_END) {
        base = Size();
        if (base < 0) return false;
    } else if (origin != FILE_BEGIN) {
        return false;
    }
    // The base is never negative, so only a positive offset can overflow, and that is tested
    // before the addition. From position 10, an offset of -10 is accepted and -11 refused.
    if ((offset < 0 && base + offset < 0) || (offset > 0 && base > INT64_MAX - offset)) return false;
    position = base + offset;
    return true;
}

int64_t CHostFile::Tell() const { return fd < 0 ? -1 : position; }

int64_t CHostFile::Size() const {
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) return -1;
    return st.st_size;
}

}  // namespace platform
