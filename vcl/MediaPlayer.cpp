/*
 * Drives a media device by sending MCI commands and keeping the last result code in error_. An
 * operation such as Play or Stop first takes the Notify flag, then makes sure a device is open,
 * asks for a state-change event, and only then sends its request through Send. Requests that can
 * notify carry the player's own address in dwCallback. The shared Notifications object reads
 * finished requests from the media layer on the message loop, finds the player by that address and
 * runs its handlers. Properties from a form description are only stored, and Loaded opens the
 * device once they are in.
 */
#include "vcl/MediaPlayer.h"

#include <strings.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "Application.h"
#include "DescriptorWatch.h"

namespace {

// Ties a device type to its two spellings. A null mciName, as for dtAutoSelect, makes Open send no
// type at all and leave the choice to MCI.
struct DeviceTypeName {
    TMPDeviceTypes type;
    const char* ident; // as written in a form description
    const char* mciName;
};

constexpr DeviceTypeName deviceTypeNames[] = {
    {dtAutoSelect, "dtAutoSelect", nullptr},
    {dtAVIVideo, "dtAVIVideo", "AVIVideo"},
    {dtCDAudio, "dtCDAudio", "CDAudio"},
    {dtDAT, "dtDAT", "DAT"},
    {dtDigitalVideo, "dtDigitalVideo", "DigitalVideo"},
    {dtMMMovie, "dtMMMovie", "MMMovie"},
    {dtOther, "dtOther", "Other"},
    {dtOverlay, "dtOverlay", "Overlay"},
    {dtScanner, "dtScanner", "Scanner"},
    {dtSequencer, "dtSequencer", "Sequencer"},
    {dtVCR, "dtVCR", "VCR"},
    {dtVideodisc, "dtVideodisc", "Videodisc"},
    {dtWaveAudio, "dtWaveAudio", "WaveAudio"},
};

// The row of a type. A value without a row gets the first one, so dtAutoSelect has to stay at the
// top of the table.
const DeviceTypeName& NameOf(TMPDeviceTypes type) {
    for (const DeviceTypeName& entry : deviceTypeNames)
        if (entry.type == type)
            return entry;
    return deviceTypeNames[0];
}

// Letter case does not matter, as in Pascal identifiers: "DTCDAUDIO" gives dtCDAudio. An unknown
// name raises EReadError instead of falling back to a default.
TMPDeviceTypes DeviceTypeFromIdent(const std::string& ident) {
    for (const DeviceTypeName& entry : deviceTypeNames)
        if (strcasecmp(entry.ident, ident.c_str()) == 0)
            return entry.type;
    throw EReadError("Invalid property value");
}

// Checks only that the value is a set; the member names are not compared with any list. The result
// refers into the value, so a caller that keeps it must copy it, as the assignment to
// VisibleButtons does.
const std::vector<std::string>& SetMembers(const TValue& value) {
    if (value.kind != TValue::Kind::Set)
        throw EReadError("Invalid property value");
    return value.items;
}

std::string ErrorText(MCIERROR code) {
    char text[256];
    return mciGetErrorStringA(code, text, sizeof text) ? text : "Unknown error code";
}

// MCI's time formats against the component's; the component's other formats have no MCI
// counterpart here and are sent as a value no device accepts.
constexpr std::uint32_t unknownMciFormat = 0xFFFFFFFF;

std::uint32_t MciTimeFormat(TMPTimeFormats format) {
    switch (format) {
    case tfMilliseconds:
        return MCI_FORMAT_MILLISECONDS;
    case tfMSF:
        return MCI_FORMAT_MSF;
    case tfTMSF:
        return MCI_FORMAT_TMSF;
    default:
        return unknownMciFormat;
    }
}

// Every format but MSF and TMSF reads as milliseconds. That includes the 0 that Status gives for a
// failed request, so tfMilliseconds alone does not prove that the device answered.
TMPTimeFormats ComponentTimeFormat(std::uint32_t format) {
    if (format == MCI_FORMAT_MSF)
        return tfMSF;
    return format == MCI_FORMAT_TMSF ? tfTMSF : tfMilliseconds;
}

// A mode without a counterpart, or the 0 of a failed Status call, becomes mpNotReady.
TMPModes ComponentMode(std::uint32_t mode) {
    switch (mode) {
    case MCI_MODE_STOP:
        return mpStopped;
    case MCI_MODE_PLAY:
        return mpPlaying;
    case MCI_MODE_RECORD:
        return mpRecording;
    case MCI_MODE_SEEK:
        return mpSeeking;
    case MCI_MODE_PAUSE:
        return mpPaused;
    case MCI_MODE_OPEN:
        return mpOpen;
    default:
        return mpNotReady;
    }
}

TMPNotifyValues NotifyValueOf(unsigned notify) {
    switch (notify) {
    case MCI_NOTIFY_SUPERSEDED:
        return nvSuperseded;
    case MCI_NOTIFY_ABORTED:
        return nvAborted;
    case MCI_NOTIFY_FAILURE:
        return nvFailure;
    default:
        return nvSuccessful;
    }
}

} // namespace

// The players alive, and the one watch of the media layer's notification descriptor they share,
// which exists while any player does. Touched on the message loop's thread only; never destroyed,
// so that no player outlives it.
class TMediaPlayer::Notifications {
  public:
    static Notifications& Instance() {
        static Notifications* const instance = new Notifications;
        return *instance;
    }
    // A negative descriptor means there is nothing to watch yet; the player is still listed, and
    // the next player added tries again.
    void Add(TMediaPlayer* player) {
        players_.push_back(player);
        const int descriptor = mciGetNotifyDescriptor();
        if (!watch_ && descriptor >= 0)
            watch_ = std::make_unique<TDescriptorWatch>(descriptor, [this] { Ready(); });
    }
    void Remove(TMediaPlayer* player) {
        players_.erase(std::remove(players_.begin(), players_.end(), player), players_.end());
        if (players_.empty())
            watch_.reset();
    }
    // Compares addresses and never follows the pointer, so it may be asked about a player that has
    // been destroyed.
    bool Alive(const TMediaPlayer* player) const {
        return std::find(players_.begin(), players_.end(), player) != players_.end();
    }

  private:
    // Each notification goes to the player that sent the request, while it still has that device
    // open; then every player's state may have changed. A handler may destroy a player (the form
    // closed), so each is looked up again before it is called.
    void Ready() {
        MCI_NOTIFICATION notification;
        // Empties the queue, since one wake-up may stand for several notifications.
        while (mciGetNotification(notification)) {
            auto* player = reinterpret_cast<TMediaPlayer*>(notification.dwCallback);
            // The device check drops late news of an earlier device: if the player has closed
            // device 1 and opened device 2, a notification from device 1 is ignored. Alive has to
            // come first, as it guards the read of deviceId_.
            if (Alive(player) && player->deviceId_ == notification.wDeviceID)
                player->Notified(notification.wNotify);
        }
        // Loops over a copy, because a handler may create or destroy players and so change
        // players_ under the loop.
        const std::vector<TMediaPlayer*> players = players_;
        for (TMediaPlayer* player : players)
            if (Alive(player))
                Application->DispatchEvent(player->OnStateChange, player);
    }

    std::vector<TMediaPlayer*> players_;
    std::unique_ptr<TDescriptorWatch> watch_;
};

TMediaPlayer::TMediaPlayer(TComponent* AOwner) : TComponent(AOwner) {
    Notifications::Instance().Add(this);
}

TMediaPlayer::~TMediaPlayer() {
    // Leaves the list before closing. Close may post a state change through Changed, and that
    // callback finds the player no longer listed and leaves it alone.
    Notifications::Instance().Remove(this);
    Close();
}

// Reads and clears Notify in one step, so one setting serves one operation. An operation calls
// this before anything that can raise, which means a call refused for lack of a device uses the
// flag up too.
std::uintptr_t TMediaPlayer::TakeNotify() {
    return std::exchange(Notify, false) ? MCI_NOTIFY : 0;
}

void TMediaPlayer::Changed() {
    // Joins several changes into one event. When Open replaces an open device, both Close and Open
    // call this, yet a single OnStateChange follows.
    if (std::exchange(changePosted_, true))
        return;
    Application->Post([this] {
        if (!Notifications::Instance().Alive(this))
            return;
        // Cleared before the handler runs, so that an operation started by the handler can post a
        // further event.
        changePosted_ = false;
        Application->DispatchEvent(OnStateChange, this);
    });
}

void TMediaPlayer::Notified(unsigned value) {
    NotifyValue = NotifyValueOf(value);
    // Status goes through Send, which writes its own result to error_; the assignment afterwards
    // replaces that with the error the device reports for the failed request.
    if (NotifyValue == nvFailure)
        error_ = Status(MCI_STATUS_LAST_ERROR);
    Application->DispatchEvent(OnNotify, this);
}

std::string TMediaPlayer::ErrorMessage() const {
    return ErrorText(error_);
}

void TMediaPlayer::Open() {
    // Taken before Close, which takes the flag as well and would otherwise spend it on the closing
    // request.
    const std::uintptr_t notify = TakeNotify();
    Close();
    // Posted before the request is sent, so that views are also told when opening raises.
    Changed();
    const DeviceTypeName& type = NameOf(DeviceType);
    MCI_OPEN_PARMSA parms;
    parms.dwCallback = reinterpret_cast<std::uintptr_t>(this);
    std::uintptr_t flags = MCI_WAIT | notify | (Shareable ? MCI_OPEN_SHAREABLE : 0);
    if (type.mciName != nullptr) {
        parms.lpstrDeviceType = type.mciName;
        flags |= MCI_OPEN_TYPE;
    }
    // CD audio is opened by type alone and FileName is ignored; for all other types FileName is
    // sent as the element.
    if (DeviceType != dtCDAudio) {
        parms.lpstrElementName = FileName.c_str();
        flags |= MCI_OPEN_ELEMENT;
    }
    if (Send(MCI_OPEN, flags, &parms) != 0)
        throw EMCIDeviceError(ErrorText(error_));
    // Must be set before the next two requests, as Send addresses them to deviceId_.
    deviceId_ = parms.wDeviceID;
    canEject_ = AskCanEject();
    // With TMSF positions, Next and Previous move by tracks; in other formats they go to the end
    // or the start of the medium.
    if (DeviceType == dtCDAudio)
        SetTimeFormat(tfTMSF);
}

// Without a device this does nothing except clear Notify. When the device refuses to close, its id
// is kept, so it still counts as open.
void TMediaPlayer::Close() {
    const std::uintptr_t notify = TakeNotify();
    if (deviceId_ == 0)
        return;
    MCI_GENERIC_PARMS parms;
    parms.dwCallback = reinterpret_cast<std::uintptr_t>(this);
    if (Send(MCI_CLOSE, MCI_WAIT | notify, &parms) == 0)
        deviceId_ = 0;
    Changed();
}

void TMediaPlayer::Play() {
    const std::uintptr_t notify = TakeNotify();
    RequireDevice();
    Changed();
    // Rewind takes Notify for itself, but the flag has been cleared above, so the notification
    // stays with the play request.
    if (AutoRewind && AtEnd())
        Rewind();
    MCI_PLAY_PARMS parms;
    parms.dwCallback = reinterpret_cast<std::uintptr_t>(this);
    // Sent without MCI_WAIT: the call returns while the device plays, and the notification comes
    // when the run ends.
    Send(MCI_PLAY, notify, &parms);
}

// Pauses a playing device and resumes a paused one (playing again when resuming fails).
void TMediaPlayer::Pause() {
    const std::uintptr_t notify = TakeNotify();
    // Mode raises when no device is open, so no separate check is needed. In modes other than
    // playing and paused nothing is sent.
    const TMPModes mode = Mode();
    Changed();
    MCI_GENERIC_PARMS parms;
    parms.dwCallback = reinterpret_cast<std::uintptr_t>(this);
    if (mode == mpPlaying)
        Send(MCI_PAUSE, MCI_WAIT | notify, &parms);
    else if (mode == mpPaused && Send(MCI_RESUME, MCI_WAIT | notify, &parms) != 0) {
        // Play takes the flag itself, so it is put back here; otherwise the caller's notification
        // would be lost with the failed resume.
        Notify = notify != 0;
        Play();
    }
}

void TMediaPlayer::Stop() {
    const std::uintptr_t notify = TakeNotify();
    RequireDevice();
    Changed();
    MCI_GENERIC_PARMS parms;
    parms.dwCallback = reinterpret_cast<std::uintptr_t>(this);
    Send(MCI_STOP, MCI_WAIT | notify, &parms);
}

void TMediaPlayer::Next() {
    const std::uintptr_t notify = TakeNotify();
    RequireDevice();
    Changed();
    // The device's time format decides, not DeviceType: any device working in TMSF is moved by
    // tracks.
    if (TimeFormat() == tfTMSF)
        return NextTrack(notify);
    MCI_SEEK_PARMS parms;
    parms.dwCallback = reinterpret_cast<std::uintptr_t>(this);
    Send(MCI_SEEK, MCI_SEEK_TO_END | MCI_WAIT | notify, &parms);
}

void TMediaPlayer::Previous() {
    const std::uintptr_t notify = TakeNotify();
    RequireDevice();
    Changed();
    if (TimeFormat() == tfTMSF)
        return PreviousTrack(notify);
    // Handed back for Rewind, whose seek request then carries the notification.
    Notify = notify != 0;
    Rewind();
}

void TMediaPlayer::Eject() {
    const std::uintptr_t notify = TakeNotify();
    RequireDevice();
    Changed();
    // A device that cannot eject is left alone without an error. Notify is used up all the same,
    // and no notification follows.
    if (!canEject_)
        return;
    MCI_SET_PARMS parms;
    parms.dwCallback = reinterpret_cast<std::uintptr_t>(this);
    Send(MCI_SET, MCI_SET_DOOR_OPEN | MCI_WAIT | notify, &parms);
}

void TMediaPlayer::Rewind() {
    const std::uintptr_t notify = TakeNotify();
    RequireDevice();
    Changed();
    MCI_SEEK_PARMS parms;
    parms.dwCallback = reinterpret_cast<std::uintptr_t>(this);
    Send(MCI_SEEK, MCI_SEEK_TO_START | MCI_WAIT | notify, &parms);
}

TMPTimeFormats TMediaPlayer::TimeFormat() {
    RequireDevice();
    return ComponentTimeFormat(Status(MCI_STATUS_TIME_FORMAT));
}

// Makes no check for a device and raises nothing; a refusal shows only in Error().
void TMediaPlayer::SetTimeFormat(TMPTimeFormats format) {
    MCI_SET_PARMS parms;
    parms.dwTimeFormat = MciTimeFormat(format);
    Send(MCI_SET, MCI_SET_TIME_FORMAT | MCI_WAIT, &parms);
}

std::uint32_t TMediaPlayer::Position() {
    return Status(MCI_STATUS_POSITION);
}

// The position is read in the current time format, so under TMSF it must be packed as track,
// minute, second and frame. Notify is neither used nor cleared here.
void TMediaPlayer::SetPosition(std::uint32_t position) {
    RequireDevice();
    Changed();
    SeekTo(position, 0);
}

std::uint32_t TMediaPlayer::Length() {
    RequireDevice();
    return Status(MCI_STATUS_LENGTH);
}

std::uint32_t TMediaPlayer::Tracks() {
    RequireDevice();
    return Status(MCI_STATUS_NUMBER_OF_TRACKS);
}

// The device looks at the track number only because MCI_TRACK is set. Under TMSF the answer is
// packed as minute, second and frame, without a track, which AtEnd relies on.
std::uint32_t TMediaPlayer::TrackLength(int track) {
    RequireDevice();
    return Status(MCI_STATUS_LENGTH, MCI_TRACK, static_cast<std::uint32_t>(track));
}

std::uint32_t TMediaPlayer::TrackPosition(int track) {
    RequireDevice();
    return Status(MCI_STATUS_POSITION, MCI_TRACK, static_cast<std::uint32_t>(track));
}

std::uint32_t TMediaPlayer::CurrentTrack() {
    RequireDevice();
    return Status(MCI_STATUS_CURRENT_TRACK);
}

std::string TMediaPlayer::Title(int track) {
    return Info(MCI_INFO_TITLE, track);
}

std::string TMediaPlayer::Performer(int track) {
    return Info(MCI_INFO_PERFORMER, track);
}

std::string TMediaPlayer::Info(std::uintptr_t which, int track) {
    RequireDevice();
    char text[256]; // CD-TEXT keeps at most 160 characters of a title
    MCI_INFO_PARMSA parms;
    parms.lpstrReturn = text;
    parms.dwRetSize = sizeof text;
    parms.dwTrack = static_cast<std::uint32_t>(track);
    // A track of 0 or less leaves MCI_TRACK out and so asks about the medium as a whole.
    const std::uintptr_t flags = which | MCI_WAIT | (track > 0 ? MCI_TRACK : 0);
    return Send(MCI_INFO, flags, &parms) == 0 ? std::string(text) : std::string();
}

// Talks to MCI directly, as there is no player whose error_ could take the result. When the volume
// cannot be read, the answer is full volume, 1000.
std::uint32_t TMediaPlayer::OutputVolume() {
    MCI_STATUS_PARMS parms;
    parms.dwItem = MCI_STATUS_VOLUME;
    const MCIERROR error = mciSendCommandA(MCI_ALL_DEVICE_ID, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT,
                                           reinterpret_cast<std::uintptr_t>(&parms));
    return error == 0 ? static_cast<std::uint32_t>(parms.dwReturn) : 1000;
}

void TMediaPlayer::SetOutputVolume(std::uint32_t thousandths) {
    MCI_SET_PARMS parms;
    // Values above the range are cut: 1500 is sent as 1000.
    parms.dwVolume = std::min<std::uint32_t>(thousandths, 1000);
    mciSendCommandA(MCI_ALL_DEVICE_ID, MCI_SET, MCI_SET_VOLUME | MCI_WAIT,
                    reinterpret_cast<std::uintptr_t>(&parms));
}

std::string TMediaPlayer::RefusalReason() const {
    if (deviceId_ == 0)
        return {};
    char text[1024];
    MCI_INFO_PARMSA parms;
    parms.lpstrReturn = text;
    parms.dwRetSize = sizeof text;
    // Bypasses Send, which would overwrite error_.
    const MCIERROR error = mciSendCommandA(deviceId_, MCI_INFO, MCI_INFO_REFUSAL | MCI_WAIT,
                                           reinterpret_cast<std::uintptr_t>(&parms));
    return error == 0 ? std::string(text) : std::string();
}

TMPModes TMediaPlayer::Mode() {
    RequireDevice();
    return ComponentMode(Status(MCI_STATUS_MODE));
}

void TMediaPlayer::RequireDevice() const {
    if (deviceId_ == 0)
        throw EMCIDeviceError("No MCI device open");
}

// Each call replaces error_, with 0 on success, so Error() tells about the latest request only,
// status queries included. The parameter block must be the one that belongs to the message.
MCIERROR TMediaPlayer::Send(unsigned message, std::uintptr_t flags, void* params) {
    error_ = mciSendCommandA(deviceId_, message, flags, reinterpret_cast<std::uintptr_t>(params));
    return error_;
}

// The value of a status item; 0 when the request fails.
std::uint32_t TMediaPlayer::Status(std::uint32_t item, std::uintptr_t flags, std::uint32_t track) {
    // A 0 may be a real answer or a failure; error_ tells them apart until the next request.
    MCI_STATUS_PARMS parms;
    parms.dwItem = item;
    parms.dwTrack = track;
    if (Send(MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT | flags, &parms) != 0)
        return 0;
    return static_cast<std::uint32_t>(parms.dwReturn);
}

bool TMediaPlayer::AskCanEject() {
    MCI_GETDEVCAPS_PARMS parms;
    parms.dwItem = MCI_GETDEVCAPS_CAN_EJECT;
    return Send(MCI_GETDEVCAPS, MCI_GETDEVCAPS_ITEM | MCI_WAIT, &parms) == 0 && parms.dwReturn != 0;
}

// Whether the position is the end of the medium. In TMSF the position and the lengths come in
// different packings: the end is the last track's length, written as a time in that track.
bool TMediaPlayer::AtEnd() {
    if (TimeFormat() != tfTMSF)
        return Position() == Length();
    const std::uint32_t tracks = Tracks();
    const std::uint32_t length = TrackLength(static_cast<int>(tracks));
    // With 12 tracks and a last track of 3:20:10, the end is 12:03:20:10. The check for tracks
    // keeps a failed count, which reads as 0, from passing as the end.
    return tracks > 0 && Position() == MCI_MAKE_TMSF(tracks, MCI_MSF_MINUTE(length), MCI_MSF_SECOND(length),
                                                     MCI_MSF_FRAME(length));
}

// Gives no end point, so the device plays on past the track, and returns without waiting for the
// run to finish.
void TMediaPlayer::PlayFrom(std::uint32_t position, std::uintptr_t notify) {
    MCI_PLAY_PARMS parms;
    parms.dwCallback = reinterpret_cast<std::uintptr_t>(this);
    parms.dwFrom = position;
    Send(MCI_PLAY, MCI_FROM | notify, &parms);
}

void TMediaPlayer::SeekTo(std::uint32_t position, std::uintptr_t notify) {
    MCI_SEEK_PARMS parms;
    parms.dwCallback = reinterpret_cast<std::uintptr_t>(this);
    parms.dwTo = position;
    Send(MCI_SEEK, MCI_TO | MCI_WAIT | notify, &parms);
}

// The start of the next track, or of the last one when already there; a playing device plays
// on from there.
void TMediaPlayer::NextTrack(std::uintptr_t notify) {
    // Asked before anything is sent, since it decides whether to play on or only to seek. Either
    // way one request carries the notification.
    const bool playing = Mode() == mpPlaying;
    const std::uint32_t current = Status(MCI_STATUS_CURRENT_TRACK);
    const std::uint32_t tracks = Status(MCI_STATUS_NUMBER_OF_TRACKS);
    // On track 3 of 12 this is 4:00:00:00; on track 12 it is 12:00:00:00 again.
    const std::uint32_t start = MCI_MAKE_TMSF(current < tracks ? current + 1 : tracks, 0, 0, 0);
    playing ? PlayFrom(start, notify) : SeekTo(start, notify);
}

// The start of the current track; within its first second (and not on track 1), the start of
// the previous track.
void TMediaPlayer::PreviousTrack(std::uintptr_t notify) {
    const bool playing = Mode() == mpPlaying;
    const std::uint32_t current = Status(MCI_STATUS_CURRENT_TRACK);
    const std::uint32_t trackStart = Status(MCI_STATUS_POSITION, MCI_TRACK, current);
    const std::uint32_t position = Position();
    // Frames are left out of the comparison, which gives the one-second allowance. If track 5
    // starts at 5:00:00:00, then 5:00:00:40 counts as its start and leads to track 4, while
    // 5:00:02:00 leads back to the start of track 5.
    const bool atStart = MCI_TMSF_MINUTE(position) == MCI_TMSF_MINUTE(trackStart) &&
                         MCI_TMSF_SECOND(position) == MCI_TMSF_SECOND(trackStart);
    const std::uint32_t track = (current != 1 && atStart) ? current - 1 : current;
    const std::uint32_t start = MCI_MAKE_TMSF(track, 0, 0, 0);
    playing ? PlayFrom(start, notify) : SeekTo(start, notify);
}

void TMediaPlayer::SetProperty(const std::string& name, const TValue& value) {
    using M = TMediaPlayer;
    // Each entry only stores its value, so a new DeviceType or FileName has no effect before the
    // next Open. Names not listed go on to TComponent.
    static constexpr TPublishedProperty<M> published[] = {
        {"DeviceType", [](M& m, const TValue& v) { m.DeviceType = DeviceTypeFromIdent(v.AsIdent()); }},
        {"FileName", [](M& m, const TValue& v) { m.FileName = v.AsString(); }},
        {"VisibleButtons", [](M& m, const TValue& v) { m.VisibleButtons = SetMembers(v); }},
        {"AutoOpen", [](M& m, const TValue& v) { m.AutoOpen = v.AsBoolean(); }},
        {"AutoRewind", [](M& m, const TValue& v) { m.AutoRewind = v.AsBoolean(); }},
        {"Shareable", [](M& m, const TValue& v) { m.Shareable = v.AsBoolean(); }},
        {"Visible", [](M& m, const TValue& v) { m.Visible = v.AsBoolean(); }},
        {"Left", [](M& m, const TValue& v) { m.Left = v.AsInteger(); }},
        {"Top", [](M& m, const TValue& v) { m.Top = v.AsInteger(); }},
        {"Width", [](M& m, const TValue& v) { m.Width = v.AsInteger(); }},
        {"Height", [](M& m, const TValue& v) { m.Height = v.AsInteger(); }},
        {"Notify", [](M& m, const TValue& v) { m.Notify = v.AsBoolean(); }},
    };
    if (!SetPublishedProperty(*this, published, name, value))
        TComponent::SetProperty(name, value);
}

bool TMediaPlayer::SetEvent(const std::string& name, TNotifyEvent handler) {
    // The handler is moved on only when BindEvent has turned the name down.
    return BindEvent(name, "OnNotify", OnNotify, handler) || TComponent::SetEvent(name, std::move(handler));
}

void TMediaPlayer::Loaded() {
    // Opening waits until here rather than happening when AutoOpen is set, so that properties set
    // after AutoOpen still count. A failed open raises EMCIDeviceError out of this call.
    if (AutoOpen)
        Open();
}
