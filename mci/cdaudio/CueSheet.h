// A cue sheet read for what it says: its FILE lines, each resolved against the sheet's folder as
// sheets are written (a name with spaces or brackets in quotes; when that exact name is missing, a
// name in that folder that differs only in case, as sheets made on other systems need), the tracks
// of each file with their INDEX 00 and INDEX 01, PREGAP and POSTGAP, and the disc's and tracks'
// TITLE and PERFORMER. REM, CATALOG, ISRC, FLAGS, SONGWRITER and other lines are skipped. Text in
// UTF-8 is kept as it is; bytes that are not UTF-8 are read as Windows-1252.
//
// Times in a sheet are MSF (minutes, seconds, frames of 1/75 s): one CD sector each frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mci/mci.h"

namespace mci {

// BINARY: raw 16-bit little-endian samples; MOTOROLA: big-endian; WAVE: any audio file libsndfile
// opens (WAV, FLAC, AIFF, Ogg), which must hold 44.1 kHz 16-bit stereo.
enum class CueFileType { Binary, Motorola, Wave };

struct CueTrack {
    std::uint32_t number = 0;
    bool audio = true;
    std::uint32_t sectorBytes = 2352;      // what one sector takes in a BINARY or MOTOROLA file
    std::optional<std::uint32_t> index00;  // in sectors from the start of its file
    std::uint32_t index01 = 0;             // in sectors from the start of its file
    std::uint32_t pregap = 0, postgap = 0; // sectors of silence not held in the file
    std::string title, performer;
    // The pregap of the next file's first track, held at the end of this file (gaps appended: the
    // track's INDEX 00 is in this file's block, its INDEX 01 in the next). Only index00 and
    // sectorBytes count; the track itself is the one of that number in the next file.
    bool gapOnly = false;
};

struct CueFile {
    std::string name; // as the sheet gives it
    std::string path; // resolved; may name a file that does not exist
    CueFileType type = CueFileType::Binary;
    std::vector<CueTrack> tracks;
};

struct CueSheet {
    std::vector<CueFile> files;
    std::string title, performer;
};

// Sheets larger than this are refused before they are read.
constexpr std::uintmax_t largestCueSheet = 1u << 20;

// 0, or MCIERR_CD_SHEET_INVALID for a sheet that is too large, names no track, has more than 99,
// tracks out of order, an INDEX 01 missing, indexes that decrease, or a file type or track mode
// that is not a CD's; MCIERR_SYSTEM when the system cannot read it. `reason`, when given, gets
// what is wrong in words (the line at fault).
//
// A sheet that names one file, which is not there, plays the file of the sheet's own name beside
// it (a rip renamed after it was made: album.cue naming "BOING.BIN" next to album.bin), when there
// is one with an extension of a disc's file (.bin, .img, .raw, .wav, .flac, in any case).
MCIERROR readCueSheet(const std::string& path, CueSheet& sheet, std::string* reason = nullptr);

// Whether a file a sheet names can be opened for reading without waiting: 0 for a regular file,
// MCIERR_CD_SHEET_FILE_MISSING, MCIERR_CD_SHEET_NOT_A_FILE for a folder, a device, a pipe or a socket
// (opening a pipe waits for a writer, a device for its medium), MCIERR_SYSTEM when it cannot be
// looked at. Asked before any such file is opened.
MCIERROR sheetFileCheck(const std::string& path);

// The files a sheet names, resolved as readCueSheet resolves them (nothing when it cannot be read):
// what a virtual drive watches besides the sheet.
std::vector<std::string> cueFilesOf(const std::string& path);

} // namespace mci
