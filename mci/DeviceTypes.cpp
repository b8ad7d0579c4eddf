#include "mci/DeviceTypes.h"

#include <strings.h>

#include "mci/Modules.h"

namespace mci {

namespace {

const DeviceType deviceTypes[] = {
    // Beyond WAV, every format the installed libsndfile reads, so that a file chosen under
    // "All Files" in the WAV dialog plays as a WAV does.
    {"waveaudio", {".wav", ".flac", ".ogg", ".oga", ".opus", ".mp3", ".aif", ".aiff", ".au"}, "waveaudio"},
    {"sequencer", {".mid", ".rmi"}, "sequencer"},
    {"CDAudio", {}, "cdaudio"},
};

// The other types of the media control interface: known by name, with no driver here.
constexpr const char* typesWithoutDriver[] = {"AVIVideo", "DAT",     "DigitalVideo", "MMMovie",  "Other",
                                              "Overlay",  "Scanner", "VCR",          "Videodisc"};

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view extensionOf(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return path.substr(dot);
}

bool playsExtension(const DeviceType& type, std::string_view extension) {
    for (const char* known : type.extensions)
        if (sameText(known, extension))
            return true;
    return false;
}

} // namespace

const DeviceType* deviceTypeNamed(std::string_view name) {
    for (const DeviceType& type : deviceTypes)
        if (sameText(type.name, name))
            return &type;
    return nullptr;
}

bool typeWithoutDriver(std::string_view name) {
    for (const char* known : typesWithoutDriver)
        if (sameText(known, name))
            return true;
    return false;
}

const DeviceType* deviceTypeForFile(std::string_view path) {
    const std::string_view extension = extensionOf(path);
    for (const DeviceType& type : deviceTypes)
        if (!extension.empty() && playsExtension(type, extension))
            return &type;
    return nullptr;
}

DeviceOpener openerOf(const DeviceType& type) {
    return moduleConstant<DeviceOpener>(type.module, "open");
}

} // namespace mci
