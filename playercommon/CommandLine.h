// What a player is asked on its command line: --help and --version are answered on standard output
// and end the program; an option it does not know (or more files than it takes) is answered with
// its usage on standard error; otherwise it runs, with the file it was given, if any.
#pragma once

#include <optional>
#include <string>

struct TCommandLine {
    bool run = true; // false: the program ends with exitCode once answered
    int exitCode = 0;
    std::optional<std::string> file; // the one file to play, for a player that takes one
};

// program: the name the usage shows; about: the --help text after the usage line; takesFile:
// whether one FILE argument is allowed.
TCommandLine ReadCommandLine(int argc, char** argv, const char* program, const char* about, bool takesFile);
