/*
 * Condenses one stat() call into a FileSignature that can be compared by value.
 */
#include "mci/cdaudio/FileSignature.h"

#include <sys/stat.h>

namespace mci {

namespace {

std::int64_t nanoseconds(const timespec& time) {
    return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

} // namespace

FileSignature signatureOf(const std::string& path) {
    struct stat info {};
    // Any failure of stat(), not just a missing file, gives the default signature with exists
    // false.
    if (stat(path.c_str(), &info) != 0)
        return {};
    return {true,
            static_cast<std::uint64_t>(info.st_dev),
            static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::int64_t>(info.st_size),
            nanoseconds(info.st_mtim),
            nanoseconds(info.st_ctim)};
}

} // namespace mci
