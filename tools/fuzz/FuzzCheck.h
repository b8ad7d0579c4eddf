// What the fuzz targets share: a check that stops the run, and a temporary folder for the files a
// target writes its input into.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// A property the reader promises; a run that breaks it stops as a crash, with the input kept.
inline void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// A folder made on first use, for the life of the run.
inline const std::string& fuzzFolder() {
    static const std::string made = [] {
        char pattern[] = "/tmp/fuzz-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    return made;
}
