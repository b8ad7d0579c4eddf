// The checks every device that plays a file makes before handing the name to its decoder, so that
// a missing file, a folder and an unreadable file each give their own error, and an error of the
// system is never told as a fault of the file's contents.
#pragma once

#include <cstddef>

#include "mci/mci.h"

namespace mci {

MCIERROR checkReadableFile(const char* path);

// The system's error (errno) opening the file or reading its start, 0 when they succeed. Asked when
// a decoder refuses a file: a decoder reports a read that failed as a file it does not recognise.
int startReadError(const char* path);

// Reads from an open descriptor into `into` until it is full or the file ends, going on after a
// signal; `got` says how much was read. The system's errno when a read fails, else 0.
int readAvailable(int descriptor, char* into, std::size_t size, std::size_t& got);

// MCIERR_SYSTEM for startReadError's error when there is one, else `refusal`.
MCIERROR refusalOrSystemError(const char* path, MCIERROR refusal);

} // namespace mci
