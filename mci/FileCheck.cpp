#include "mci/FileCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace mci {

namespace {

// What a decoder reads to recognise a file: its header and first chunks.
constexpr std::size_t startBytes = 64 * 1024;

} // namespace

// A name that is not there (or runs through something that is no folder) is not found; any other
// failure to look at it (a folder on the way without permission, an I/O error) is the system's.
MCIERROR checkReadableFile(const char* path) {
    if (path == nullptr || *path == '\0')
        return MCIERR_MISSING_PARAMETER;
    struct stat info {};
    if (stat(path, &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? MCIERR_FILE_NOT_FOUND : MCIERR_SYSTEM(errno);
    if (!S_ISREG(info.st_mode) || access(path, R_OK) != 0)
        return MCIERR_FILE_NOT_READABLE;
    return 0;
}

int startReadError(const char* path) {
    const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return errno;
    std::vector<char> buffer(startBytes);
    std::size_t got = 0;
    const int error = readAvailable(descriptor, buffer.data(), buffer.size(), got);
    ::close(descriptor);
    return error;
}

int readAvailable(int descriptor, char* into, std::size_t size, std::size_t& got) {
    got = 0;
    while (got < size) {
        const ssize_t n = ::read(descriptor, into + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

MCIERROR refusalOrSystemError(const char* path, MCIERROR refusal) {
    const int error = startReadError(path);
    return error != 0 && error != EAGAIN ? MCIERR_SYSTEM(error) : refusal;
}

} // namespace mci
