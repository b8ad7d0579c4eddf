// The media control interface: one command entry point that opens, drives and queries audio devices
// by a 16-bit device identifier, and the text of its error codes.
//
// Every request is one message with a set of flags and a pointer to the message's parameter record
// (passed as an integer). A request returns 0 on success or one of the MCIERR_ codes below.
#pragma once

#include <cstdint>

using MCIDEVICEID = std::uint16_t;
using MCIERROR = std::uint32_t;

MCIERROR mciSendCommandA(MCIDEVICEID id, unsigned message, std::uintptr_t flags, std::uintptr_t params);

// Copies the text of an error code (0 included) into buffer, cut to size - 1 characters and
// terminated. Returns false, leaving an empty text, for a code this layer does not know.
bool mciGetErrorStringA(MCIERROR code, char* buffer, unsigned size);

// Requests.
inline constexpr unsigned MCI_OPEN = 1;
inline constexpr unsigned MCI_CLOSE = 2;
inline constexpr unsigned MCI_PLAY = 3;
inline constexpr unsigned MCI_PAUSE = 4;
inline constexpr unsigned MCI_RESUME = 5;
inline constexpr unsigned MCI_STOP = 6;
inline constexpr unsigned MCI_SEEK = 7;
inline constexpr unsigned MCI_SET = 8;
inline constexpr unsigned MCI_STATUS = 9;
inline constexpr unsigned MCI_GETDEVCAPS = 10;
// A text of the medium: the titles and performers a disc carries (CD-TEXT, or a cue sheet's
// TITLE and PERFORMER lines). An empty text where the medium has none.
inline constexpr unsigned MCI_INFO = 11;

// Flags. Each has its own bit, so a flag sent with the wrong request is recognised and refused.
// MCI_NOTIFY: the request posts one notification when it completes (see mciGetNotification).
inline constexpr std::uintptr_t MCI_NOTIFY = 1u << 0;
inline constexpr std::uintptr_t MCI_WAIT = 1u << 1;
inline constexpr std::uintptr_t MCI_FROM = 1u << 2;
inline constexpr std::uintptr_t MCI_TO = 1u << 3;
inline constexpr std::uintptr_t MCI_TRACK = 1u << 4;
inline constexpr std::uintptr_t MCI_OPEN_TYPE = 1u << 5;
inline constexpr std::uintptr_t MCI_OPEN_ELEMENT = 1u << 6;
inline constexpr std::uintptr_t MCI_OPEN_SHAREABLE = 1u << 7;
inline constexpr std::uintptr_t MCI_SEEK_TO_START = 1u << 8;
inline constexpr std::uintptr_t MCI_SEEK_TO_END = 1u << 9;
inline constexpr std::uintptr_t MCI_SET_TIME_FORMAT = 1u << 10;
inline constexpr std::uintptr_t MCI_SET_DOOR_OPEN = 1u << 11;
inline constexpr std::uintptr_t MCI_SET_DOOR_CLOSED = 1u << 12;
inline constexpr std::uintptr_t MCI_STATUS_ITEM = 1u << 13;
inline constexpr std::uintptr_t MCI_GETDEVCAPS_ITEM = 1u << 14;
// Which text MCI_INFO answers: one of the two. With MCI_TRACK, that track's; else the disc's.
inline constexpr std::uintptr_t MCI_INFO_TITLE = 1u << 15;
inline constexpr std::uintptr_t MCI_INFO_PERFORMER = 1u << 16;
// Or, instead of a text of the medium, why the medium in the device cannot be played, in words that
// name the file at fault (a disc image refused: its sheet, the file and what is wrong); empty when
// nothing is refused. Asked without a disc, as it answers for one that could not be read.
inline constexpr std::uintptr_t MCI_INFO_REFUSAL = 1u << 17;
// MCI_SET: the volume of the program's sound output, MCI_SET_PARMS's dwVolume in thousandths (0 to
// 1000, as the piece is), for every device; MCI_STATUS_VOLUME answers it. Sent to any open device,
// or to MCI_ALL_DEVICE_ID (which takes these two requests only), so that it can be set with no
// device open. It is the program's stream volume on the sound server, kept for the run; a change
// made there by another program (a mixer) is followed, and raises the change signal.
inline constexpr std::uintptr_t MCI_SET_VOLUME = 1u << 18;
inline constexpr MCIDEVICEID MCI_ALL_DEVICE_ID = 0xFFFF;

// Items of MCI_STATUS. With MCI_TRACK, POSITION gives the start of that track and LENGTH its length.
inline constexpr std::uint32_t MCI_STATUS_POSITION = 1;
inline constexpr std::uint32_t MCI_STATUS_LENGTH = 2;
inline constexpr std::uint32_t MCI_STATUS_MODE = 3;
inline constexpr std::uint32_t MCI_STATUS_NUMBER_OF_TRACKS = 4;
inline constexpr std::uint32_t MCI_STATUS_CURRENT_TRACK = 5;
inline constexpr std::uint32_t MCI_STATUS_MEDIA_PRESENT = 6; // 1 or 0
inline constexpr std::uint32_t MCI_STATUS_TIME_FORMAT = 7;
inline constexpr std::uint32_t MCI_STATUS_READY = 8; // 1 or 0
// The error that ended the device's last run by itself (the sound output lost for good, the medium
// gone or unreadable, no output to be had), 0 when it ended well or still plays.
inline constexpr std::uint32_t MCI_STATUS_LAST_ERROR = 9;
inline constexpr std::uint32_t MCI_STATUS_VOLUME = 10; // thousandths, see MCI_SET_VOLUME

// Items of MCI_GETDEVCAPS (answers are 1 or 0).
inline constexpr std::uint32_t MCI_GETDEVCAPS_CAN_EJECT = 1;
inline constexpr std::uint32_t MCI_GETDEVCAPS_CAN_PLAY = 2;

// Modes reported by MCI_STATUS_MODE.
inline constexpr std::uint32_t MCI_MODE_NOT_READY = 1;
inline constexpr std::uint32_t MCI_MODE_STOP = 2;
inline constexpr std::uint32_t MCI_MODE_PLAY = 3;
inline constexpr std::uint32_t MCI_MODE_RECORD = 4;
inline constexpr std::uint32_t MCI_MODE_SEEK = 5;
inline constexpr std::uint32_t MCI_MODE_PAUSE = 6;
inline constexpr std::uint32_t MCI_MODE_OPEN = 7;

// Time formats of positions and lengths.
inline constexpr std::uint32_t MCI_FORMAT_MILLISECONDS = 0;
inline constexpr std::uint32_t MCI_FORMAT_MSF = 1;
inline constexpr std::uint32_t MCI_FORMAT_TMSF = 2;

// Error codes.
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_ID = 1;
inline constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = 2;
inline constexpr MCIERROR MCIERR_UNSUPPORTED_FLAG = 3;
inline constexpr MCIERROR MCIERR_FLAGS_NOT_COMPATIBLE = 4;
inline constexpr MCIERROR MCIERR_MISSING_PARAMETER = 5;
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_NAME = 6;
inline constexpr MCIERROR MCIERR_EXTENSION_NOT_FOUND = 7;
inline constexpr MCIERROR MCIERR_DEVICE_NOT_INSTALLED = 8;
inline constexpr MCIERROR MCIERR_FILE_NOT_FOUND = 9;
inline constexpr MCIERROR MCIERR_FILE_NOT_READABLE = 10;
inline constexpr MCIERROR MCIERR_INVALID_FILE = 11;
inline constexpr MCIERROR MCIERR_NO_AUDIO_OUTPUT = 12;
inline constexpr MCIERROR MCIERR_DEVICE_OPEN = 13;
inline constexpr MCIERROR MCIERR_TOO_MANY_DEVICES = 14;
inline constexpr MCIERROR MCIERR_UNSUPPORTED_FUNCTION = 15;
inline constexpr MCIERROR MCIERR_UNSUPPORTED_ITEM = 16;
inline constexpr MCIERROR MCIERR_BAD_TIME_FORMAT = 17;
inline constexpr MCIERROR MCIERR_OUTOFRANGE = 18;
inline constexpr MCIERROR MCIERR_HARDWARE = 19;
// A device type or sound output lives in a module loaded on its first use; this says the
// module could not be loaded.
inline constexpr MCIERROR MCIERR_CANNOT_LOAD_DRIVER = 20;
// The sequencer's own: its SoundFont, and what is wrong with a MIDI file it refuses.
inline constexpr MCIERROR MCIERR_NO_SOUNDFONT = 21;
inline constexpr MCIERROR MCIERR_BAD_SOUNDFONT = 22;
inline constexpr MCIERROR MCIERR_MIDI_NOT_MIDI = 23;
inline constexpr MCIERROR MCIERR_MIDI_CUT_SHORT = 24;
inline constexpr MCIERROR MCIERR_MIDI_BAD_HEADER = 25;
inline constexpr MCIERROR MCIERR_MIDI_NO_TIMING = 26;
inline constexpr MCIERROR MCIERR_MIDI_TRACK_PAST_END = 27;
inline constexpr MCIERROR MCIERR_MIDI_BAD_EVENT = 28;
inline constexpr MCIERROR MCIERR_MIDI_TOO_LARGE = 29;
// The CD audio device's own: the drive it was given, and the disc in it.
inline constexpr MCIERROR MCIERR_CD_NO_DRIVE = 30;
inline constexpr MCIERROR MCIERR_CD_NOT_A_DRIVE = 31;
inline constexpr MCIERROR MCIERR_CD_NO_ACCESS = 32;
inline constexpr MCIERROR MCIERR_CD_NO_DISC = 33;
inline constexpr MCIERROR MCIERR_CD_UNREADABLE = 34;
inline constexpr MCIERROR MCIERR_CD_NOT_READY = 35;
// A disc image's cue sheet that cannot be played, and why.
inline constexpr MCIERROR MCIERR_CD_SHEET_INVALID = 36;
inline constexpr MCIERROR MCIERR_CD_SHEET_FILE_MISSING = 37;
inline constexpr MCIERROR MCIERR_CD_SHEET_FILE_UNREADABLE = 38;
inline constexpr MCIERROR MCIERR_CD_SHEET_AUDIO_FORMAT = 39;
inline constexpr MCIERROR MCIERR_CD_SHEET_NOT_A_FILE = 40;
// An error of the system while a file was looked at or read (an I/O error, a folder without
// permission, ...): the code carries the system's errno, and its text says what the system said.
inline constexpr MCIERROR MCIERR_SYSTEM_FIRST = 0x1000;
inline constexpr MCIERROR MCIERR_SYSTEM_LAST = MCIERR_SYSTEM_FIRST + 0xFFF;
constexpr MCIERROR MCIERR_SYSTEM(int errnum) {
    return MCIERR_SYSTEM_FIRST + (static_cast<MCIERROR>(errnum) & 0xFFF);
}

// Notifications. A request sent with MCI_NOTIFY posts one when it completes: a request that is done
// when it returns, at once (and none when it fails); a play without MCI_WAIT when its run ends:
// SUCCESSFUL at the end or the "to" point, SUPERSEDED when another play replaced it, ABORTED when a
// stop, pause, seek or close ended it, FAILURE when a fault ended it (MCI_STATUS_LAST_ERROR says
// which). The notification carries the request's dwCallback, a value of the caller's own.
inline constexpr unsigned MCI_NOTIFY_SUCCESSFUL = 1;
inline constexpr unsigned MCI_NOTIFY_SUPERSEDED = 2;
inline constexpr unsigned MCI_NOTIFY_ABORTED = 4;
inline constexpr unsigned MCI_NOTIFY_FAILURE = 8;

struct MCI_NOTIFICATION {
    std::uintptr_t dwCallback = 0;
    MCIDEVICEID wDeviceID = 0;
    unsigned wNotify = 0; // one of MCI_NOTIFY_SUCCESSFUL, ...
};

// A descriptor that turns readable when a notification waits or when a device's state changed by
// itself (a run ended, a disc's next track began, a disc was read): watch it for reading, then take
// the notifications and read the state again. -1 when the system gives none.
int mciGetNotifyDescriptor();
// Takes the oldest notification waiting; false when none is left. It also clears the descriptor, so
// call it until it returns false, then read the state.
bool mciGetNotification(MCI_NOTIFICATION& notification);

// Parameter records. dwCallback is what a notification of the request carries (MCI_NOTIFY).
struct MCI_GENERIC_PARMS {
    std::uintptr_t dwCallback = 0;
};

struct MCI_OPEN_PARMSA {
    std::uintptr_t dwCallback = 0;
    MCIDEVICEID wDeviceID = 0; // set by a successful MCI_OPEN
    const char* lpstrDeviceType = nullptr;
    const char* lpstrElementName = nullptr;
    const char* lpstrAlias = nullptr; // ignored
};

struct MCI_PLAY_PARMS {
    std::uintptr_t dwCallback = 0;
    std::uint32_t dwFrom = 0;
    std::uint32_t dwTo = 0;
};

struct MCI_SEEK_PARMS {
    std::uintptr_t dwCallback = 0;
    std::uint32_t dwTo = 0;
};

struct MCI_STATUS_PARMS {
    std::uintptr_t dwCallback = 0;
    std::uintptr_t dwReturn = 0;
    std::uint32_t dwItem = 0;
    std::uint32_t dwTrack = 0;
};

struct MCI_SET_PARMS {
    std::uintptr_t dwCallback = 0;
    std::uint32_t dwTimeFormat = 0;
    std::uint32_t dwAudio = 0;  // ignored
    std::uint32_t dwVolume = 0; // with MCI_SET_VOLUME
};

struct MCI_GETDEVCAPS_PARMS {
    std::uintptr_t dwCallback = 0;
    std::uintptr_t dwReturn = 0;
    std::uint32_t dwItem = 0;
};

// MCI_INFO's record: the text is copied into lpstrReturn, cut at a character's boundary to fit
// dwRetSize bytes with its terminating zero (UTF-8).
struct MCI_INFO_PARMSA {
    std::uintptr_t dwCallback = 0;
    char* lpstrReturn = nullptr;
    std::uint32_t dwRetSize = 0;
    std::uint32_t dwTrack = 0;
};

// Packed times. TMSF: track in the low byte, then minutes, seconds and frames (75 frames a second),
// minutes and seconds counted from the start of the track. MSF: minutes in the low byte, then seconds
// and frames.
constexpr std::uint32_t MCI_MAKE_TMSF(std::uint32_t track, std::uint32_t minutes, std::uint32_t seconds,
                                      std::uint32_t frames) {
    return (track & 0xFF) | (minutes & 0xFF) << 8 | (seconds & 0xFF) << 16 | (frames & 0xFF) << 24;
}
constexpr std::uint8_t MCI_TMSF_TRACK(std::uint32_t tmsf) {
    return tmsf & 0xFF;
}
constexpr std::uint8_t MCI_TMSF_MINUTE(std::uint32_t tmsf) {
    return (tmsf >> 8) & 0xFF;
}
constexpr std::uint8_t MCI_TMSF_SECOND(std::uint32_t tmsf) {
    return (tmsf >> 16) & 0xFF;
}
constexpr std::uint8_t MCI_TMSF_FRAME(std::uint32_t tmsf) {
    return (tmsf >> 24) & 0xFF;
}

constexpr std::uint32_t MCI_MAKE_MSF(std::uint32_t minutes, std::uint32_t seconds, std::uint32_t frames) {
    return (minutes & 0xFF) | (seconds & 0xFF) << 8 | (frames & 0xFF) << 16;
}
constexpr std::uint8_t MCI_MSF_MINUTE(std::uint32_t msf) {
    return msf & 0xFF;
}
constexpr std::uint8_t MCI_MSF_SECOND(std::uint32_t msf) {
    return (msf >> 8) & 0xFF;
}
constexpr std::uint8_t MCI_MSF_FRAME(std::uint32_t msf) {
    return (msf >> 16) & 0xFF;
}
