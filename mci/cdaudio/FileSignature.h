// What stat() says of a file that changes when a person touches, rewrites or replaces it: its
// device and inode, size, and modification and status-change times. A missing file has a
// signature too (it only says so), so that a file appearing or vanishing is a change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mci {

struct FileSignature {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0; // nanoseconds
    std::int64_t changed = 0;  // nanoseconds
    bool operator==(const FileSignature&) const = default;
};

FileSignature signatureOf(const std::string& path);

// A disc image: its sheet (the .cue or .toc) and, for a cue sheet, every file it names.
struct ImageSignature {
    FileSignature sheet;
    std::vector<FileSignature> files;
    bool operator==(const ImageSignature&) const = default;
};

} // namespace mci
