#include "mci/cdaudio/CueSheet.h"

#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "mci/cdaudio/CueText.h"

namespace mci {

namespace {

// An INDEX 01 not given yet.
constexpr std::uint32_t unset = UINT32_MAX;

bool named(const std::string& word, const char* keyword) {
    return strcasecmp(word.c_str(), keyword) == 0;
}

// The words of a line: a word in quotes may hold spaces.
std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    words.reserve(4);
    std::size_t at = 0;
    while (at < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[at]))) {
            ++at;
            continue;
        }
        if (line[at] == '"') {
            const std::size_t end = line.find('"', at + 1);
            words.push_back(line.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
            at = end == std::string::npos ? line.size() : end + 1;
            continue;
        }
        std::size_t end = at;
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])))
            ++end;
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// mm:ss:ff as sectors (minutes of up to three digits); none when it is not a time.
std::optional<std::uint32_t> sectorsOf(const std::string& text) {
    std::uint32_t parts[3] = {0, 0, 0};
    std::size_t part = 0, digits = 0;
    for (const char c : text) {
        if (c == ':' && digits > 0 && part < 2) {
            ++part;
            digits = 0;
        } else if (c >= '0' && c <= '9' && digits < (part == 0 ? 3u : 2u)) {
            parts[part] = parts[part] * 10 + static_cast<std::uint32_t>(c - '0');
            ++digits;
        } else {
            return std::nullopt;
        }
    }
    if (part != 2 || digits == 0 || parts[1] >= 60 || parts[2] >= 75)
        return std::nullopt;
    return (parts[0] * 60 + parts[1]) * 75 + parts[2];
}

std::optional<CueFileType> fileTypeOf(const std::string& type) {
    if (named(type, "BINARY"))
        return CueFileType::Binary;
    if (named(type, "MOTOROLA"))
        return CueFileType::Motorola;
    // The audio files a sheet may name: WAVE by the standard, and what tools write besides.
    for (const char* audio : {"WAVE", "AIFF", "MP3", "FLAC"})
        if (named(type, audio))
            return CueFileType::Wave;
    return std::nullopt;
}

// A track's mode: whether it holds audio, and how many bytes a sector takes in a raw file.
bool readMode(const std::string& mode, CueTrack& track) {
    static const struct {
        const char* name;
        bool audio;
        std::uint32_t bytes;
    } modes[] = {{"AUDIO", true, 2352},       {"CDG", true, 2448},         {"MODE1/2048", false, 2048},
                 {"MODE1/2352", false, 2352}, {"MODE2/2336", false, 2336}, {"MODE2/2352", false, 2352},
                 {"CDI/2336", false, 2336},   {"CDI/2352", false, 2352}};
    for (const auto& known : modes)
        if (named(mode, known.name)) {
            track.audio = known.audio;
            track.sectorBytes = known.bytes;
            return true;
        }
    return false;
}

// The name in the sheet's folder, or the one name there that differs from it only in case.
std::string resolved(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path exact =
        std::filesystem::path(name).is_absolute() ? std::filesystem::path(name) : folder / name;
    std::error_code error;
    if (std::filesystem::exists(exact, error))
        return exact.string();
    const std::filesystem::path parent = exact.parent_path();
    const std::string leaf = exact.filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(parent, error))
        if (strcasecmp(entry.path().filename().c_str(), leaf.c_str()) == 0)
            return entry.path().string();
    return exact.string();
}

// Reads the sheet line by line; `folder` resolves its file names.
class SheetReader {
  public:
    SheetReader(CueSheet& sheet, std::filesystem::path folder) : sheet_(sheet), folder_(std::move(folder)) {}

    bool line(const std::vector<std::string>& words) {
        if (words.empty())
            return true;
        const std::string& keyword = words[0];
        if (named(keyword, "FILE"))
            return file(words);
        if (named(keyword, "TRACK"))
            return track(words);
        if (named(keyword, "INDEX"))
            return index(words);
        if (named(keyword, "PREGAP") || named(keyword, "POSTGAP"))
            return gap(words, named(keyword, "PREGAP"));
        if (named(keyword, "TITLE") || named(keyword, "PERFORMER")) {
            text(words, named(keyword, "TITLE"));
            return true;
        }
        return true; // REM, CATALOG, ISRC, FLAGS, SONGWRITER, CDTEXTFILE, ...
    }

    // Every track has its INDEX 01, and the indexes of each file never go back.
    bool complete() const {
        std::size_t tracks = 0;
        for (const CueFile& file : sheet_.files) {
            std::optional<std::uint32_t> last; // the INDEX 01 of the file's track before
            for (const CueTrack& track : file.tracks) {
                const std::uint32_t first = track.index00.value_or(track.index01);
                if (track.index01 == unset || first > track.index01 || (last && first <= *last))
                    return false;
                last = track.index01;
                ++tracks;
            }
            if (file.tracks.empty())
                return false;
        }
        return tracks > 0 && tracks <= 99;
    }

  private:
    bool file(const std::vector<std::string>& words) {
        if (words.size() < 3)
            return false;
        const std::optional<CueFileType> type = fileTypeOf(words.back());
        if (!type)
            return false;
        sheet_.files.push_back({resolved(folder_, words[1]), *type, {}});
        return true;
    }

    bool track(const std::vector<std::string>& words) {
        if (sheet_.files.empty() || words.size() < 3 || words[1].size() > 2)
            return false;
        CueTrack track;
        track.number = static_cast<std::uint32_t>(std::atoi(words[1].c_str()));
        if (track.number < 1 || track.number > 99 || (lastNumber_ != 0 && track.number <= lastNumber_) ||
            !readMode(words[2], track))
            return false;
        track.index01 = unset;
        lastNumber_ = track.number;
        sheet_.files.back().tracks.push_back(track);
        return true;
    }

    CueTrack* current() {
        if (sheet_.files.empty() || sheet_.files.back().tracks.empty())
            return nullptr;
        return &sheet_.files.back().tracks.back();
    }

    bool index(const std::vector<std::string>& words) {
        CueTrack* track = current();
        const std::optional<std::uint32_t> at = words.size() >= 3 ? sectorsOf(words[2]) : std::nullopt;
        if (track == nullptr || !at || words[1].size() > 2)
            return false;
        const int number = std::atoi(words[1].c_str());
        if (number == 0)
            track->index00 = *at;
        else if (number == 1)
            track->index01 = *at;
        return true; // INDEX 02 and later mark points inside a track, which nothing here plays to
    }

    bool gap(const std::vector<std::string>& words, bool before) {
        CueTrack* track = current();
        const std::optional<std::uint32_t> length = words.size() >= 2 ? sectorsOf(words[1]) : std::nullopt;
        if (track == nullptr || !length)
            return false;
        (before ? track->pregap : track->postgap) = *length;
        return true;
    }

    void text(const std::vector<std::string>& words, bool title) {
        const std::string value = words.size() >= 2 ? textAsUtf8(words[1]) : std::string();
        CueTrack* track = current();
        if (track != nullptr)
            (title ? track->title : track->performer) = value;
        else
            (title ? sheet_.title : sheet_.performer) = value;
    }

    CueSheet& sheet_;
    std::filesystem::path folder_;
    std::uint32_t lastNumber_ = 0;
};

} // namespace

MCIERROR readCueSheet(const std::string& path, CueSheet& sheet) {
    sheet = {};
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return MCIERR_CD_UNREADABLE;
    if (size > largestCueSheet)
        return MCIERR_CD_SHEET_INVALID;
    std::ifstream in(path, std::ios::binary);
    SheetReader reader(sheet, std::filesystem::path(path).parent_path());
    for (std::string line; std::getline(in, line);)
        if (!reader.line(wordsOf(line)))
            return MCIERR_CD_SHEET_INVALID;
    if (in.bad())
        return MCIERR_CD_UNREADABLE;
    return reader.complete() ? 0 : MCIERR_CD_SHEET_INVALID;
}

MCIERROR sheetFileCheck(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? MCIERR_CD_SHEET_FILE_MISSING
                                                   : MCIERR_CD_SHEET_FILE_UNREADABLE;
    return S_ISREG(info.st_mode) ? 0 : MCIERR_CD_SHEET_NOT_A_FILE;
}

// Only the FILE lines are read: what a drive watches is asked for far more often than a disc is read.
std::vector<std::string> cueFilesOf(const std::string& path) {
    std::error_code error;
    if (std::filesystem::file_size(path, error) > largestCueSheet || error)
        return {};
    std::ifstream in(path, std::ios::binary);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::vector<std::string> files;
    for (std::string line; std::getline(in, line);) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || strncasecmp(line.c_str() + start, "FILE", 4) != 0)
            continue;
        const std::vector<std::string> words = wordsOf(line);
        if (words.size() >= 3 && named(words[0], "FILE"))
            files.push_back(resolved(folder, words[1]));
    }
    return files;
}

} // namespace mci
