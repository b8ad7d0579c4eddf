#include "mci/cdaudio/CueSheet.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "mci/FileCheck.h"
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

// The extensions of a disc's file, in the order they are preferred when several are there.
constexpr const char* discFileExtensions[] = {".bin", ".img", ".raw", ".wav", ".flac"};

bool hasExtension(const std::filesystem::path& path, const char* extension) {
    return strcasecmp(path.extension().c_str(), extension) == 0;
}

// The file of the sheet's own name beside it, with an extension a disc's file has, in any case;
// empty when there is none.
std::string ownNameFile(const std::filesystem::path& sheet) {
    const std::string stem = sheet.stem().string();
    std::error_code error;
    std::string found;
    std::size_t rank = std::size(discFileExtensions);
    for (const auto& entry : std::filesystem::directory_iterator(sheet.parent_path(), error)) {
        const std::filesystem::path& name = entry.path();
        if (strcasecmp(name.stem().c_str(), stem.c_str()) != 0)
            continue;
        for (std::size_t i = 0; i < rank; ++i)
            if (hasExtension(name, discFileExtensions[i]) && entry.is_regular_file(error)) {
                found = name.string();
                rank = i;
            }
    }
    return found;
}

// What plays in place of the files a sheet names: for a sheet naming one file that is missing, the
// file of the sheet's own name beside it; empty when the files named play.
std::string ownNameInstead(const std::filesystem::path& sheet, std::size_t fileCount,
                           const std::string& first) {
    if (fileCount != 1 || sheetFileCheck(first) != MCIERR_CD_SHEET_FILE_MISSING)
        return {};
    return ownNameFile(sheet);
}

// Reads the sheet line by line; `folder` resolves its file names. A line it cannot take, or a sheet
// that is not whole, leaves what is wrong in problem().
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
    bool complete() {
        std::size_t tracks = 0;
        for (const CueFile& file : sheet_.files) {
            std::optional<std::uint32_t> last; // the INDEX 01 of the file's track before
            for (const CueTrack& track : file.tracks) {
                const std::uint32_t first = track.index00.value_or(track.index01);
                const std::string name = "track " + std::to_string(track.number);
                if (!track.gapOnly && track.index01 == unset)
                    return fail(name + " has no INDEX 01");
                if (!track.gapOnly && first > track.index01)
                    return fail(name + "'s INDEX 00 comes after its INDEX 01");
                if (last && first <= *last)
                    return fail(name + " starts before the track before it");
                last = track.gapOnly ? first : track.index01;
                tracks += track.gapOnly ? 0 : 1;
            }
            if (file.tracks.empty())
                return fail("the file \"" + file.name + "\" has no track");
        }
        if (tracks == 0)
            return fail("it lists no track");
        return tracks <= 99 || fail("it lists more than 99 tracks");
    }

    const std::string& problem() const { return problem_; }

  private:
    bool fail(std::string what) {
        problem_ = std::move(what);
        return false;
    }

    // A FILE line. A track of the file before that has its INDEX 00 there but no INDEX 01 yet has
    // its gap appended to that file: the track itself goes on in this one.
    bool file(const std::vector<std::string>& words) {
        if (words.size() < 3)
            return fail("FILE gives no file type");
        const std::optional<CueFileType> type = fileTypeOf(words.back());
        if (!type)
            return fail("FILE's type \"" + words.back() + "\" is not one a disc image holds");
        std::optional<CueTrack> continued;
        if (CueTrack* before = current(); before != nullptr && before->index01 == unset && before->index00) {
            continued = *before;
            continued->index00.reset();
            before->gapOnly = true;
        }
        sheet_.files.push_back({words[1], resolved(folder_, words[1]), *type, {}});
        if (continued)
            sheet_.files.back().tracks.push_back(*continued);
        return true;
    }

    bool track(const std::vector<std::string>& words) {
        if (sheet_.files.empty())
            return fail("TRACK comes before any FILE");
        if (words.size() < 3)
            return fail("TRACK gives no mode");
        CueTrack track;
        track.number = static_cast<std::uint32_t>(std::atoi(words[1].c_str()));
        if (words[1].size() > 2 || track.number < 1 || track.number > 99)
            return fail("track number \"" + words[1] + "\" is not 1 to 99");
        if (lastNumber_ != 0 && track.number <= lastNumber_)
            return fail("track " + std::to_string(track.number) + " comes after track " +
                        std::to_string(lastNumber_));
        if (!readMode(words[2], track))
            return fail("track mode \"" + words[2] + "\" is not a CD's");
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
        if (track == nullptr)
            return fail("INDEX comes before any TRACK of its FILE");
        const std::optional<std::uint32_t> at = words.size() >= 3 ? sectorsOf(words[2]) : std::nullopt;
        if (!at || words[1].size() > 2)
            return fail("INDEX is not a number and a time (mm:ss:ff)");
        const int number = std::atoi(words[1].c_str());
        if (number == 0)
            track->index00 = *at;
        else if (number == 1)
            track->index01 = *at;
        return true; // INDEX 02 and later mark points inside a track, which nothing here plays to
    }

    bool gap(const std::vector<std::string>& words, bool before) {
        CueTrack* track = current();
        const char* keyword = before ? "PREGAP" : "POSTGAP";
        if (track == nullptr)
            return fail(std::string(keyword) + " comes before any TRACK");
        const std::optional<std::uint32_t> length = words.size() >= 2 ? sectorsOf(words[1]) : std::nullopt;
        if (!length)
            return fail(std::string(keyword) + " is not a time (mm:ss:ff)");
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
    std::string problem_;
};

// The sheet's bytes, read whole; the system's errno when it cannot be read. A name that is no
// regular file (a folder, a pipe: opened without waiting) is not read: `regular` says so.
int readWhole(const std::string& path, std::string& bytes, bool& tooLarge, bool& regular) {
    bytes.clear();
    tooLarge = false;
    regular = false;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return errno;
    struct stat info {};
    const int statError = fstat(descriptor, &info) != 0 ? errno : 0;
    if (statError != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return statError;
    }
    regular = true;
    // Room for what the file holds as it is looked at, and a little more to see it end; a file
    // that grows meanwhile gets more, up to one byte past the largest sheet.
    const std::size_t expected = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : std::size_t{0};
    bytes.resize(std::min<std::size_t>(expected + 1, largestCueSheet + 1));
    std::size_t got = 0;
    int error = 0;
    for (;;) {
        std::size_t more = 0;
        error = readAvailable(descriptor, bytes.data() + got, bytes.size() - got, more);
        got += more;
        if (error != 0 || got < bytes.size() || bytes.size() > largestCueSheet)
            break;
        bytes.resize(std::min<std::size_t>(bytes.size() * 2, largestCueSheet + 1));
    }
    ::close(descriptor);
    tooLarge = got > largestCueSheet;
    bytes.resize(got);
    return error;
}

// The sheet's lines, each without its end (LF or CR LF), after a UTF-8 byte order mark if any.
template <class EachLine> void forEachLine(const std::string& bytes, EachLine each) {
    std::size_t start = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (start < bytes.size()) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        if (!each(std::string_view(bytes).substr(start, end - start)))
            return;
        start = end + 1;
    }
}

} // namespace

MCIERROR readCueSheet(const std::string& path, CueSheet& sheet, std::string* reason) {
    sheet = {};
    std::string ignored;
    std::string& why = reason != nullptr ? *reason : ignored;
    why.clear();
    std::string bytes;
    bool tooLarge = false, regular = false;
    if (const int error = readWhole(path, bytes, tooLarge, regular)) {
        why = std::string("cannot be read: ") + std::strerror(error);
        return MCIERR_SYSTEM(error);
    }
    if (!regular) {
        why = "is not a regular file";
        return MCIERR_CD_UNREADABLE;
    }
    if (tooLarge) {
        why = "is larger than 1 MB, which no cue sheet is";
        return MCIERR_CD_SHEET_INVALID;
    }
    const std::filesystem::path sheetPath(path);
    SheetReader reader(sheet, sheetPath.parent_path());
    std::size_t number = 0;
    bool read = true;
    forEachLine(bytes, [&](std::string_view line) {
        ++number;
        read = reader.line(wordsOf(std::string(line)));
        return read;
    });
    if (!read) {
        why = "line " + std::to_string(number) + ": " + reader.problem();
        return MCIERR_CD_SHEET_INVALID;
    }
    if (!reader.complete()) {
        why = reader.problem();
        return MCIERR_CD_SHEET_INVALID;
    }
    if (std::string own = ownNameInstead(sheetPath, sheet.files.size(), sheet.files[0].path); !own.empty()) {
        CueFile& file = sheet.files[0];
        if (hasExtension(own, ".wav") || hasExtension(own, ".flac"))
            file.type = CueFileType::Wave;
        else if (file.type == CueFileType::Wave)
            file.type = CueFileType::Binary;
        file.path = std::move(own);
    }
    return 0;
}

MCIERROR sheetFileCheck(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? MCIERR_CD_SHEET_FILE_MISSING : MCIERR_SYSTEM(errno);
    return S_ISREG(info.st_mode) ? 0 : MCIERR_CD_SHEET_NOT_A_FILE;
}

// Only the FILE lines are read: what a drive watches is asked for far more often than a disc is read.
std::vector<std::string> cueFilesOf(const std::string& path) {
    std::string bytes;
    bool tooLarge = false;
    bool regular = false;
    if (readWhole(path, bytes, tooLarge, regular) != 0 || !regular || tooLarge)
        return {};
    const std::filesystem::path sheet(path);
    std::vector<std::string> files;
    forEachLine(bytes, [&](std::string_view line) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || strncasecmp(line.data() + start, "FILE", 4) != 0)
            return true;
        const std::vector<std::string> words = wordsOf(std::string(line));
        if (words.size() >= 3 && named(words[0], "FILE"))
            files.push_back(resolved(sheet.parent_path(), words[1]));
        return true;
    });
    if (std::string own = ownNameInstead(sheet, files.size(), files.empty() ? std::string() : files[0]);
        !own.empty())
        files[0] = std::move(own);
    return files;
}

} // namespace mci
