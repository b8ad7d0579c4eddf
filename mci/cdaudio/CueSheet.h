// What a cue sheet names as its disc's data: the file of its FILE line, resolved against the
// sheet's folder as sheets are written (a name with spaces or brackets in quotes; when that exact
// name is missing, a name that differs only in case, as sheets made on other systems need). A
// sheet with no FILE line names the .bin of its own name. Sheets over 1 MB are not read.
#pragma once

#include <string>

namespace mci {

struct CueData {
    std::string path;    // the data file; empty when the sheet cannot be read
    bool binary = false; // one FILE line, of type BINARY: what the BIN/CUE reader plays
};

CueData cueDataOf(const std::string& sheet);

} // namespace mci
