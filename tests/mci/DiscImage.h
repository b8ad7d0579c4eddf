// Small BIN/CUE disc images for the CD tests and the end-to-end checks: audio tracks of given
// lengths whose samples follow DiscPattern.h, an INDEX 00 pregap where asked, and data tracks.
// One .bin holds every track, named after the cue sheet (NAME.cue, NAME.bin), as libcdio's BIN/CUE
// reader expects.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "DiscPattern.h"

namespace discimage {

constexpr std::uint32_t sectorsPerSecond = 75;
constexpr std::uint32_t sectorFrames = 588;
constexpr std::size_t sectorBytes = 2352;
// What fills a data sector's user data: a byte that decodes as no disc frame if it were played.
constexpr std::byte dataFiller{0x01};

struct ImageTrack {
    std::uint32_t sectors = 0;       // from INDEX 01 to the next track's pregap, or the end
    std::uint32_t pregapSectors = 0; // INDEX 00 before INDEX 01, held in the image
    bool data = false;               // a MODE1/2352 data track
};

inline std::string msfText(std::uint32_t sectors) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", sectors / sectorsPerSecond / 60,
                  sectors / sectorsPerSecond % 60, sectors % sectorsPerSecond);
    return text;
}

inline void appendAudio(std::vector<std::byte>& bin, std::uint32_t track, bool pregap,
                        std::uint32_t sectors) {
    const std::vector<std::byte> audio =
        discpattern::trackBytes(track, 0, std::uint64_t{sectors} * sectorFrames, pregap);
    bin.insert(bin.end(), audio.begin(), audio.end());
}

// Mode 1 sectors: the sync pattern, the header (the sector's address in BCD, mode 1) and filler.
inline void appendData(std::vector<std::byte>& bin, std::uint32_t sectors) {
    const auto bcd = [](std::uint32_t value) { return std::byte(value / 10 << 4 | value % 10); };
    for (std::uint32_t i = 0; i < sectors; ++i) {
        const std::uint32_t address = static_cast<std::uint32_t>(bin.size() / sectorBytes) + 150;
        std::vector<std::byte> sector(sectorBytes, dataFiller);
        std::fill(sector.begin(), sector.begin() + 12, std::byte{0xFF});
        sector[0] = sector[11] = std::byte{0};
        sector[12] = bcd(address / sectorsPerSecond / 60);
        sector[13] = bcd(address / sectorsPerSecond % 60);
        sector[14] = bcd(address % sectorsPerSecond);
        sector[15] = std::byte{1};
        bin.insert(bin.end(), sector.begin(), sector.end());
    }
}

inline std::string cueSheet(const std::string& binName, const std::vector<ImageTrack>& tracks) {
    std::string cue = "FILE \"" + binName + "\" BINARY\n";
    std::uint32_t at = 0;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        char header[48];
        std::snprintf(header, sizeof header, "  TRACK %02zu %s\n", i + 1,
                      tracks[i].data ? "MODE1/2352" : "AUDIO");
        cue += header;
        if (tracks[i].pregapSectors != 0)
            cue += "    INDEX 00 " + msfText(at) + "\n";
        at += tracks[i].pregapSectors;
        cue += "    INDEX 01 " + msfText(at) + "\n";
        at += tracks[i].sectors;
    }
    return cue;
}

// Written under a temporary name and renamed into place, so that whoever watches the path sees
// the whole file or none.
inline void writeWhole(const std::filesystem::path& path, const void* bytes, std::size_t size) {
    const std::filesystem::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
        if (!out)
            throw std::runtime_error("cannot write " + temporary.string());
    }
    std::filesystem::rename(temporary, path);
}

// The bytes of a whole image's .bin: each track's pregap and sectors in turn.
inline std::vector<std::byte> discBytes(const std::vector<ImageTrack>& tracks) {
    std::vector<std::byte> bin;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const auto track = static_cast<std::uint32_t>(i + 1);
        if (tracks[i].data) {
            appendData(bin, tracks[i].pregapSectors + tracks[i].sectors);
            continue;
        }
        appendAudio(bin, track, true, tracks[i].pregapSectors);
        appendAudio(bin, track, false, tracks[i].sectors);
    }
    return bin;
}

// Writes NAME.bin, then NAME.cue: the image is complete once the cue sheet is there.
inline void writeDiscImage(const std::string& cuePath, const std::vector<ImageTrack>& tracks) {
    const std::vector<std::byte> bin = discBytes(tracks);
    const std::filesystem::path cue = cuePath;
    const std::filesystem::path binPath = std::filesystem::path(cuePath).replace_extension(".bin");
    writeWhole(binPath, bin.data(), bin.size());
    const std::string sheet = cueSheet(binPath.filename().string(), tracks);
    writeWhole(cue, sheet.data(), sheet.size());
}

// A cdrdao TOC sheet over the .bin of an image written by writeDiscImage (audio tracks only). The
// .bin is named by its whole path: libcdio resolves a TOC's FILE paths from the current folder.
inline void writeTocSheet(const std::string& tocPath, const std::vector<ImageTrack>& tracks) {
    const std::string bin =
        std::filesystem::absolute(std::filesystem::path(tocPath).replace_extension(".bin"));
    std::string toc = "CD_DA\n";
    std::uint32_t at = 0;
    for (const ImageTrack& track : tracks) {
        if (track.data)
            throw std::invalid_argument("a TOC sheet of audio tracks only");
        toc += "TRACK AUDIO\nFILE \"" + bin + "\" " + msfText(at) + " " +
               msfText(track.pregapSectors + track.sectors) + "\n";
        if (track.pregapSectors != 0)
            toc += "START " + msfText(track.pregapSectors) + "\n";
        at += track.pregapSectors + track.sectors;
    }
    writeWhole(tocPath, toc.data(), toc.size());
}

} // namespace discimage
