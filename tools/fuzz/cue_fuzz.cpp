// libFuzzer target of the cue sheet reader and the disc image it describes. The input is written as
// a sheet into a folder that also holds two small files it may name (a.bin and b.bin, raw); the
// WAVE files' module is not linked, so a sheet over audio files fails as a missing module would.
// Besides the sanitizers' checks, a sheet that reads must describe a disc that holds together:
// tracks numbered up from 1 to 99 at most, each file's indexes in order, and a table of contents
// whose tracks start in order inside the disc; every sector of it reads without a fault. Built and
// run by run-cue-fuzz.sh.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzCheck.h"
#include "mci/Modules.h"
#include "mci/cdaudio/CueImage.h"
#include "mci/cdaudio/CueSheet.h"
#include "mci/cdaudio/CueText.h"

// The module loader, as it answers when no module is there.
mci::ModuleEntry mci::moduleEntry(const char* name, const char*) {
    return {nullptr, std::string("libmci") + name + ".so: not in the fuzzing build"};
}

namespace {

// The fuzzing folder, with the two raw files a sheet may name.
const std::string& folder() {
    static const std::string made = [] {
        const std::string& path = fuzzFolder();
        std::string bytes(2352 * 300, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 7);
        std::ofstream(path + "/a.bin", std::ios::binary) << bytes;
        std::ofstream(path + "/b.bin", std::ios::binary) << bytes.substr(0, 2352 * 40 + 100);
        return path;
    }();
    return made;
}

void checkSheet(const mci::CueSheet& sheet) {
    std::uint32_t number = 0, tracks = 0;
    for (const mci::CueFile& file : sheet.files) {
        require(!file.tracks.empty(), "a file without tracks");
        for (const mci::CueTrack& track : file.tracks) {
            require(track.number > number && track.number <= 99, "track numbers");
            require(!track.index00 || *track.index00 <= track.index01, "INDEX 00 after INDEX 01");
            number = track.number;
            ++tracks;
        }
    }
    require(tracks >= 1 && tracks <= 99, "track count");
}

void checkImage(mci::CueImage& image) {
    const mci::TableOfContents& toc = image.toc();
    std::uint32_t previous = 0;
    for (const mci::CdTrack& track : toc.tracks()) {
        require(track.start >= previous && track.start <= toc.leadOut(), "track starts");
        require(track.readableEnd <= toc.leadOut(), "readable end past the lead-out");
        previous = track.start;
    }
    std::byte sector[2352];
    const std::uint32_t leadOut = toc.leadOut();
    const std::uint32_t step = leadOut / 64 + 1;
    for (std::uint32_t at = 0; at <= leadOut + 1; at += step)
        image.read(at, sector);
    if (leadOut > 0)
        image.read(leadOut - 1, sector);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string sheetPath = folder() + "/disc.cue";
    std::ofstream(sheetPath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    mci::cueFilesOf(sheetPath);
    mci::textAsUtf8(std::string(reinterpret_cast<const char*>(data), size));
    mci::CueSheet sheet;
    if (mci::readCueSheet(sheetPath, sheet) != 0)
        return 0;
    checkSheet(sheet);
    std::unique_ptr<mci::CueImage> image;
    if (mci::CueImage::open(sheet, image) == 0)
        checkImage(*image);
    return 0;
}
