// The text of each error code, as shown to the user.
#include "mci/mci.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "mci/Modules.h"

namespace {

// One code with its fixed text. Code 0 has an entry too, so success counts as a known code.
struct ErrorText {
    MCIERROR code;
    const char* text;
};

// Searched from the top, so the first entry with a code wins. Each text is a full sentence except
// the one for MCIERR_CANNOT_LOAD_DRIVER, which has no full stop because fullText finishes it.
// Codes in the system range need no entry, as their text is made by systemText.
constexpr ErrorText errorTexts[] = {
    {0, "The command was carried out."},
    {MCIERR_INVALID_DEVICE_ID, "The device identifier does not name an open device."},
    {MCIERR_UNRECOGNIZED_COMMAND, "The command is not one the media control interface knows."},
    {MCIERR_UNSUPPORTED_FLAG, "A flag given is not valid for this command."},
    {MCIERR_FLAGS_NOT_COMPATIBLE, "The flags given cannot be used together."},
    {MCIERR_MISSING_PARAMETER, "A parameter the command needs is missing."},
    {MCIERR_INVALID_DEVICE_NAME, "The device type is not known."},
    {MCIERR_EXTENSION_NOT_FOUND, "No device plays files with this file name extension."},
    {MCIERR_DEVICE_NOT_INSTALLED, "The device type is known, but no driver for it is installed."},
    {MCIERR_FILE_NOT_FOUND, "The file cannot be found."},
    {MCIERR_FILE_NOT_READABLE, "The name is not a file that can be read (a folder, or no permission)."},
    {MCIERR_INVALID_FILE, "The file is not a valid audio file of a kind this device plays."},
    {MCIERR_NO_AUDIO_OUTPUT, "No audio output is available."},
    {MCIERR_CANNOT_LOAD_DRIVER, "The device's driver cannot be loaded"},
    {MCIERR_DEVICE_OPEN, "The device is already open; both opens must be shareable to share it."},
    {MCIERR_TOO_MANY_DEVICES, "Too many devices are open."},
    {MCIERR_UNSUPPORTED_FUNCTION, "The device cannot carry out this command."},
    {MCIERR_UNSUPPORTED_ITEM, "The device does not know the item asked for."},
    {MCIERR_BAD_TIME_FORMAT, "The time format is not one this device supports."},
    {MCIERR_OUTOFRANGE, "The position or track given is out of range."},
    {MCIERR_HARDWARE, "The device or the medium failed while being read."},
    {MCIERR_NO_SOUNDFONT, "No General MIDI SoundFont was found: install one (such as the package "
                          "timgm6mb-soundfont) or name one in MCI_SOUNDFONT."},
    {MCIERR_BAD_SOUNDFONT, "The General MIDI SoundFont could not be loaded."},
    {MCIERR_MIDI_NOT_MIDI, "The file is not a MIDI sequence (a Standard MIDI File or a RIFF RMID file)."},
    {MCIERR_MIDI_CUT_SHORT, "The MIDI file is cut short: it ends inside its header or one of its tracks."},
    {MCIERR_MIDI_BAD_HEADER,
     "The header of the MIDI file is damaged, or describes a kind of MIDI file that cannot be played."},
    {MCIERR_MIDI_NO_TIMING,
     "The header of the MIDI file divides its beats into zero ticks, so the file has no timing."},
    {MCIERR_MIDI_TRACK_PAST_END, "A track of the MIDI file claims to run past the end of the file."},
    {MCIERR_MIDI_BAD_EVENT, "A track of the MIDI file contains an event that is not valid."},
    {MCIERR_MIDI_TOO_LARGE, "The MIDI file is too large to be played."},
    {MCIERR_CD_NO_DRIVE,
     "No CD drive was found: name one (a drive such as /dev/sr0, or a .cue disc image) in "
     "MCI_CDAUDIO_DEVICE."},
    {MCIERR_CD_NOT_A_DRIVE,
     "The CD drive named is neither a CD drive (such as /dev/sr0) nor a disc image (a .cue or .toc file)."},
    {MCIERR_CD_NO_ACCESS,
     "The CD drive cannot be opened: the user may need to be in the group that owns it (usually cdrom)."},
    {MCIERR_CD_NO_DISC, "There is no disc in the CD drive, or its tray is open."},
    {MCIERR_CD_UNREADABLE, "The disc in the CD drive cannot be read as an audio CD."},
    {MCIERR_CD_NOT_READY, "The disc in the CD drive is still being read."},
    {MCIERR_CD_SHEET_INVALID,
     "The disc image's cue sheet is not valid: it is larger than 1 MB, lists no track "
     "or more than 99, or its tracks or indexes are missing, out of order or "
     "overlapping."},
    {MCIERR_CD_SHEET_FILE_MISSING, "A file the disc image's cue sheet names cannot be found."},
    {MCIERR_CD_SHEET_FILE_UNREADABLE, "A file the disc image's cue sheet names cannot be read, or is shorter "
                                      "than the sheet's indexes."},
    {MCIERR_CD_SHEET_AUDIO_FORMAT, "An audio file the disc image's cue sheet names is not 44,100 Hz 16-bit "
                                   "stereo."},
    {MCIERR_CD_SHEET_NOT_A_FILE, "A name the disc image's cue sheet gives as a file is not a regular file (a "
                                 "folder, a device, a pipe or a socket)."},
};

const char* findText(MCIERROR code) {
    for (const ErrorText& entry : errorTexts)
        if (entry.code == code)
            return entry.text;
    // Null marks a code without an entry, which may still be a system error.
    return nullptr;
}

// Both ends belong to the range. A code in it carries a system error number as its distance from
// MCIERR_SYSTEM_FIRST.
bool isSystemError(MCIERROR code) {
    return code >= MCIERR_SYSTEM_FIRST && code <= MCIERR_SYSTEM_LAST;
}

// The system's own words for its error number.
std::string systemText(MCIERROR code) {
    char buffer[128];
    // Use the returned pointer, not buffer: this form of strerror_r may return a fixed string and
    // leave buffer unwritten. A code of MCIERR_SYSTEM_FIRST + 5 asks for error number 5. The
    // subtraction relies on isSystemError having accepted the code.
    const char* said = strerror_r(static_cast<int>(code - MCIERR_SYSTEM_FIRST), buffer, sizeof buffer);
    // The words are copied into the returned string here, before buffer goes out of scope.
    return std::string("The file could not be read: the system reported an error (") + said + ").";
}

// A driver that cannot be loaded is told with the reason the loader gave, which names the file.
std::string fullText(MCIERROR code, const char* text) {
    if (code != MCIERR_CANNOT_LOAD_DRIVER)
        return text;
    // The reason is asked for when the text is fetched, not when the error arose, so it is
    // whatever moduleFailure gives at this moment.
    const std::string why = mci::moduleFailure();
    // Completes the unfinished table text: a bare full stop without a reason, otherwise the reason
    // in brackets and then the full stop.
    return std::string(text) + (why.empty() ? "." : " (" + why + ").");
}

} // namespace

// Returns whether the code is known and, when there is a buffer, fills it with the text, cut to
// fit and ended with a zero. The result says nothing about a cut.
bool mciGetErrorStringA(MCIERROR code, char* buffer, unsigned size) {
    const char* found = findText(code);
    const bool known = found != nullptr || isSystemError(code);
    // Without room for even the terminating zero nothing is written, but the caller still learns
    // whether the code is known. This also keeps size - 1 below from wrapping round.
    if (buffer == nullptr || size == 0)
        return known;
    // The system range is tested first, so systemText wins over a table entry for the same code.
    // An unknown code gives an empty text, which still reaches the buffer, so the caller finds an
    // empty string there and not its old contents.
    const std::string text = isSystemError(code) ? systemText(code)
                             : found             ? fullText(code, found)
                                                 : std::string();
    // One byte is kept for the zero. With size 10, the 28 characters of "The command was carried
    // out." are cut to 9, "The comma", and the zero goes into buffer[9], the last byte.
    const std::size_t length = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return known;
}
