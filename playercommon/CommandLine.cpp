#include "CommandLine.h"

#include <cstdio>
#include <cstring>

#ifndef PLAYER_VERSION
#define PLAYER_VERSION "unknown"
#endif

namespace {

std::string Usage(const char* program, bool takesFile) {
    return std::string("usage: ") + program + " [--help] [--version]" + (takesFile ? " [FILE]" : "");
}

TCommandLine Answered(int exitCode) {
    return {false, exitCode, std::nullopt};
}

} // namespace

TCommandLine ReadCommandLine(int argc, char** argv, const char* program, const char* about, bool takesFile) {
    TCommandLine line;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!optionsEnded && std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
        } else if (!optionsEnded && std::strcmp(argument, "--help") == 0) {
            std::printf("%s\n%s", Usage(program, takesFile).c_str(), about);
            return Answered(0);
        } else if (!optionsEnded && std::strcmp(argument, "--version") == 0) {
            std::printf("%s %s\n", program, PLAYER_VERSION);
            return Answered(0);
        } else if ((!optionsEnded && argument[0] == '-' && argument[1] != '\0') || !takesFile || line.file) {
            std::fprintf(stderr, "%s\n", Usage(program, takesFile).c_str());
            return Answered(2);
        } else {
            line.file = argument;
        }
    }
    return line;
}
