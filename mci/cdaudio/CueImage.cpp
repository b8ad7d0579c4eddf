#include "mci/cdaudio/CueImage.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "mci/Modules.h"
#include "mci/cdaudio/CdTime.h"
#include "mci/cdaudio/CueSheet.h"

namespace mci {

namespace {

// How often a sector whose read fails with an I/O error is tried again before it counts as
// unreadable (silence): a transient error of the disk holding the image passes.
constexpr int sectorReadTries = 3;

MCIERROR openRaw(const std::string& path, int& descriptor, std::uint64_t& bytes) {
    descriptor = -1;
    if (MCIERROR error = sheetFileCheck(path))
        return error;
    descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return errno == ENOENT ? MCIERR_CD_SHEET_FILE_MISSING : MCIERR_SYSTEM(errno);
    struct stat info {};
    if (fstat(descriptor, &info) != 0)
        return MCIERR_SYSTEM(errno);
    if (!S_ISREG(info.st_mode))
        return MCIERR_CD_SHEET_NOT_A_FILE;
    bytes = static_cast<std::uint64_t>(info.st_size);
    return 0;
}

bool namedFlac(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    return strcasecmp(extension.c_str(), ".flac") == 0;
}

// A file named .flac is read through libFLAC unless that reader does not take it (not FLAC after
// all, no length stated): the general reader then reads it, or says what is wrong with it.
MCIERROR openAudio(const std::string& path, std::unique_ptr<AudioFileReader>& reader, std::string& format) {
    if (namedFlac(path))
        if (const auto open = moduleConstant<AudioFileReaderFactory>("cdflac", "audiofile"))
            if (MCIERROR error = open(path, reader, format);
                error == 0 || error == MCIERR_CD_SHEET_AUDIO_FORMAT)
                return error;
    const auto open = moduleConstant<AudioFileReaderFactory>("cdwave", "audiofile");
    return open ? open(path, reader, format) : MCIERR_CANNOT_LOAD_DRIVER;
}

std::string msfText(std::uint32_t sectors) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", sectors / 75 / 60, sectors / 75 % 60, sectors % 75);
    return text;
}

// How a reason names a file: by the track it holds, as the sheet names it.
std::string fileNamed(const CueFile& file) {
    const auto own =
        std::find_if(file.tracks.begin(), file.tracks.end(), [](const CueTrack& t) { return !t.gapOnly; });
    // Built up in place: GCC 12 at -O3 takes "\"" + a temporary string for an overlapping copy
    // (-Wrestrict), a false alarm in the library's inlined code.
    std::string name = "\"";
    name += std::filesystem::path(file.path).filename().string();
    name += '"';
    return own == file.tracks.end() ? "the file " + name
                                    : "track " + std::to_string(own->number) + "'s file " + name;
}

// What is wrong with a file of the sheet, in words.
std::string fileReason(const CueFile& file, MCIERROR error, const std::string& format) {
    const std::string named = fileNamed(file);
    if (error >= MCIERR_SYSTEM_FIRST && error <= MCIERR_SYSTEM_LAST)
        return named + " cannot be read: " + std::strerror(static_cast<int>(error - MCIERR_SYSTEM_FIRST));
    switch (error) {
    case MCIERR_CD_SHEET_FILE_MISSING:
        return named + " cannot be found";
    case MCIERR_CD_SHEET_NOT_A_FILE:
        return named + " is not a regular file (a folder, a device, a pipe or a socket)";
    case MCIERR_CD_SHEET_AUDIO_FORMAT:
        return named + " is " + format + "; a disc image must be 44.1 kHz 16-bit stereo";
    case MCIERR_CD_SHEET_FILE_UNREADABLE:
        return named + " is not an audio file that can be read";
    case MCIERR_CANNOT_LOAD_DRIVER:
        return named + " needs the audio file reader, which cannot be loaded (" + moduleFailure() + ")";
    }
    return named + " cannot be played";
}

// Where a track's sectors begin in its file: its INDEX 00 when it has one, else its INDEX 01.
std::uint32_t firstIndex(const CueTrack& track) {
    return track.index00.value_or(track.index01);
}

// The byte at which each track's first sector starts in a raw file: each track's sectors take the
// bytes its mode says.
std::vector<std::uint64_t> trackByteOffsets(const CueFile& file) {
    const auto& tracks = file.tracks;
    std::vector<std::uint64_t> offsets{std::uint64_t{firstIndex(tracks[0])} * tracks[0].sectorBytes};
    for (std::size_t i = 0; i + 1 < tracks.size(); ++i)
        offsets.push_back(offsets.back() + std::uint64_t{firstIndex(tracks[i + 1]) - firstIndex(tracks[i])} *
                                               tracks[i].sectorBytes);
    return offsets;
}

} // namespace

// Lays the files out one after another on the disc, with the gaps' silence between, and notes
// where each track starts.
class CueImage::Layout {
  public:
    explicit Layout(CueImage& image) : image_(image) {}

    // One file of `sectors` sectors; raw files' byte offsets follow their tracks' sector sizes.
    void file(int index, const CueFile& file, std::vector<std::uint64_t> trackBytes, std::uint32_t sectors) {
        file_ = &file;
        fileIndex_ = index;
        trackBytes_ = std::move(trackBytes);
        track_ = 0;
        std::uint32_t cursor = 0;
        for (std::size_t i = 0; i < file.tracks.size(); ++i) {
            const CueTrack& track = file.tracks[i];
            if (track.gapOnly)
                continue; // sectors of the track before, laid out with its own
            emitFile(cursor, track.index01);
            cursor = track.index01;
            emitSilence(track.pregap);
            tracks_.push_back({track.number, position_, 0, track.audio});
            image_.text_.tracks.push_back({track.title, track.performer});
            if (track.postgap == 0)
                continue;
            const std::uint32_t end = i + 1 < file.tracks.size() ? firstIndex(file.tracks[i + 1]) : sectors;
            emitFile(cursor, end);
            cursor = end;
            emitSilence(track.postgap);
        }
        emitFile(cursor, sectors);
    }

    TableOfContents finish() {
        for (std::size_t i = 0; i < tracks_.size(); ++i) {
            const std::uint32_t next = i + 1 < tracks_.size() ? tracks_[i + 1].start : position_;
            tracks_[i].readableEnd = tracks_[i].audio ? next : tracks_[i].start;
        }
        return TableOfContents(tracks_, position_);
    }

  private:
    // Sectors [from, to) of the current file, split where the tracks' sector sizes change. The file
    // is laid out front to back, so the track these sectors belong to only moves forward.
    void emitFile(std::uint32_t from, std::uint32_t to) {
        const bool audioFile = image_.files_[static_cast<std::size_t>(fileIndex_)].audio != nullptr;
        const auto& tracks = file_->tracks;
        while (from < to) {
            while (track_ + 1 < tracks.size() && firstIndex(tracks[track_ + 1]) <= from)
                ++track_;
            const std::uint32_t end =
                track_ + 1 < tracks.size() ? std::min(to, firstIndex(tracks[track_ + 1])) : to;
            const CueTrack& track = tracks[track_];
            Span span{position_, end - from, fileIndex_, 0, 0};
            if (audioFile) {
                span.offset = std::uint64_t{from} * framesPerSector;
            } else {
                // Sectors before the file's first track take that track's size.
                const bool beforeTrack = from < firstIndex(track);
                span.offset =
                    (beforeTrack ? 0 : trackBytes_[track_]) +
                    std::uint64_t{beforeTrack ? from : from - firstIndex(track)} * track.sectorBytes;
                span.stride = track.sectorBytes;
            }
            image_.spans_.push_back(span);
            position_ += end - from;
            from = end;
        }
    }

    void emitSilence(std::uint32_t sectors) {
        if (sectors == 0)
            return;
        image_.spans_.push_back({position_, sectors, -1, 0, 0});
        position_ += sectors;
    }

    CueImage& image_;
    const CueFile* file_ = nullptr;
    int fileIndex_ = 0;
    std::vector<std::uint64_t> trackBytes_; // where each track's first sector starts in a raw file
    std::size_t track_ = 0;                 // the track of the file being laid out
    std::uint32_t position_ = 0;
    std::vector<CdTrack> tracks_;
};

MCIERROR CueImage::open(const CueSheet& sheet, std::unique_ptr<CueImage>& image, std::string* reason) {
    std::unique_ptr<CueImage> opened(new CueImage);
    opened->text_.disc = {sheet.title, sheet.performer};
    Layout layout(*opened);
    std::string format;
    const auto refuse = [&](const CueFile& file, MCIERROR error, std::string why = {}) {
        if (reason != nullptr)
            *reason = why.empty() ? fileReason(file, error, format) : std::move(why);
        return error;
    };
    for (const CueFile& file : sheet.files) {
        OpenFile& open = opened->files_.emplace_back();
        std::vector<std::uint64_t> trackBytes = trackByteOffsets(file);
        const CueTrack& last = file.tracks.back();
        std::uint64_t sectors = 0;
        if (file.type == CueFileType::Wave) {
            if (MCIERROR error = openAudio(file.path, open.audio, format))
                return refuse(file, error);
            if (const auto data = std::find_if(file.tracks.begin(), file.tracks.end(),
                                               [](const CueTrack& t) { return !t.audio; });
                data != file.tracks.end())
                return refuse(file, MCIERR_CD_SHEET_INVALID,
                              "track " + std::to_string(data->number) + " is a data track in an audio file");
            sectors = (open.audio->frames() + framesPerSector - 1) / framesPerSector;
        } else {
            std::uint64_t bytes = 0;
            if (MCIERROR error = openRaw(file.path, open.descriptor, bytes))
                return refuse(file, error);
            open.bigEndian = file.type == CueFileType::Motorola;
            // The sectors up to the end, each track's taking its own size.
            std::size_t track = 0;
            while (track + 1 < trackBytes.size() && trackBytes[track + 1] <= bytes)
                ++track;
            const CueTrack& within = file.tracks[track];
            sectors = bytes < trackBytes[track]
                          ? bytes / within.sectorBytes
                          : firstIndex(within) + (bytes - trackBytes[track]) / within.sectorBytes;
        }
        const std::uint32_t lastStart = last.gapOnly ? firstIndex(last) : last.index01;
        // A file that ends where the gap appended to it starts holds no sector of that gap.
        if (last.gapOnly ? sectors < lastStart || sectors == 0 : sectors <= lastStart)
            return refuse(file, MCIERR_CD_SHEET_FILE_UNREADABLE,
                          fileNamed(file) + " ends at " + msfText(static_cast<std::uint32_t>(sectors)) +
                              ", before its last index at " + msfText(lastStart));
        if (sectors > 100 * 60 * 75) // past a CD's length
            return refuse(file, MCIERR_CD_SHEET_FILE_UNREADABLE, fileNamed(file) + " is longer than a CD");
        layout.file(static_cast<int>(opened->files_.size() - 1), file, std::move(trackBytes),
                    static_cast<std::uint32_t>(sectors));
    }
    opened->toc_ = layout.finish();
    image = std::move(opened);
    return 0;
}

CueImage::~CueImage() {
    for (const OpenFile& file : files_)
        if (file.descriptor >= 0)
            ::close(file.descriptor);
}

SectorRead CueImage::read(std::uint32_t sector, std::byte* out) {
    const auto after = std::upper_bound(spans_.begin(), spans_.end(), sector,
                                        [](std::uint32_t s, const Span& span) { return s < span.start; });
    if (after == spans_.begin() || sector >= (after - 1)->start + (after - 1)->length) {
        std::memset(out, 0, sectorBytes);
        return SectorRead::Unreadable;
    }
    return readSpan(*(after - 1), sector, out);
}

std::uint32_t CueImage::read(std::uint32_t first, std::uint32_t count, std::byte* out) {
    std::uint32_t done = 0;
    while (done < count) {
        const std::uint32_t sector = first + done;
        const auto after = std::upper_bound(spans_.begin(), spans_.end(), sector,
                                            [](std::uint32_t s, const Span& span) { return s < span.start; });
        const bool inSpan = after != spans_.begin() && sector < (after - 1)->start + (after - 1)->length;
        const std::uint32_t run =
            inSpan ? std::min(count - done, (after - 1)->start + (after - 1)->length - sector) : 1;
        std::byte* at = out + std::size_t{done} * sectorBytes;
        if (!inSpan || !readRun(*(after - 1), sector, run, at))
            for (std::uint32_t i = 0; i < run; ++i)
                if (read(sector + i, at + std::size_t{i} * sectorBytes) == SectorRead::Failed)
                    return done + i;
        done += run;
    }
    return done;
}

bool CueImage::readRun(const Span& span, std::uint32_t sector, std::uint32_t count, std::byte* out) {
    const std::size_t bytes = std::size_t{count} * sectorBytes;
    if (span.file < 0) {
        std::memset(out, 0, bytes);
        return true;
    }
    OpenFile& file = files_[static_cast<std::size_t>(span.file)];
    const std::uint32_t into = sector - span.start;
    if (file.audio) {
        const std::uint64_t first = span.offset + std::uint64_t{into} * framesPerSector;
        const std::uint64_t frames = std::uint64_t{count} * framesPerSector;
        return first + frames <= file.audio->frames() &&
               file.audio->read(first, static_cast<std::size_t>(frames), out);
    }
    if (span.stride != sectorBytes)
        return false;
    const auto offset = static_cast<off_t>(span.offset + std::uint64_t{into} * span.stride);
    std::size_t got = 0;
    while (got < bytes) {
        const ssize_t n = pread(file.descriptor, out + got, bytes - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<std::size_t>(n);
    }
    if (file.bigEndian)
        for (std::size_t i = 0; i + 1 < bytes; i += 2)
            std::swap(out[i], out[i + 1]);
    return true;
}

SectorRead CueImage::readSpan(const Span& span, std::uint32_t sector, std::byte* out) {
    if (span.file < 0) {
        std::memset(out, 0, sectorBytes);
        return SectorRead::Read;
    }
    OpenFile& file = files_[static_cast<std::size_t>(span.file)];
    const std::uint32_t into = sector - span.start;
    if (file.audio) {
        // A WAVE file's last sector may be cut short: the rest of it is silence.
        const std::uint64_t first = span.offset + std::uint64_t{into} * framesPerSector;
        const std::uint64_t available = file.audio->frames() > first ? file.audio->frames() - first : 0;
        const std::size_t count =
            static_cast<std::size_t>(std::min<std::uint64_t>(available, framesPerSector));
        std::memset(out, 0, sectorBytes);
        return count == 0 || file.audio->read(first, count, out) ? SectorRead::Read : SectorRead::Failed;
    }
    const auto offset = static_cast<off_t>(span.offset + std::uint64_t{into} * span.stride);
    ssize_t got = -1;
    for (int tries = 0; tries < sectorReadTries && got < 0; ++tries) {
        got = pread(file.descriptor, out, sectorBytes, offset);
        if (got < 0 && errno != EIO && errno != EINTR)
            break;
    }
    if (got != static_cast<ssize_t>(sectorBytes)) {
        std::memset(out, 0, sectorBytes);
        // An I/O error that stays is a bad spot of the disk: silence, as a scratch on a disc. A
        // sector that is not there any more (the file cut) means the image changed.
        return got < 0 && errno == EIO ? SectorRead::Unreadable : SectorRead::Failed;
    }
    if (file.bigEndian)
        for (std::size_t i = 0; i + 1 < sectorBytes; i += 2)
            std::swap(out[i], out[i + 1]);
    return SectorRead::Read;
}

} // namespace mci
