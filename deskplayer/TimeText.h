// Times as the display writes them: minutes without leading zeros, ":", two digits of seconds.
#pragma once

#include <string>

inline std::string TimeText(int minutes, int seconds) {
    return std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}
