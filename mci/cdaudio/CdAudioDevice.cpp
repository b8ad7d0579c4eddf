/*
 * Keeps three things in step under one lock: what the drive holds, what the loader was asked to
 * read, and the loaded disc with its transport. Requests that need the disc go through
 * requireDisc, whose followDrive drops a disc that has gone and asks for a new one. The loader
 * answers on its own thread through deliver, which installs the disc or records the failure.
 * Positions from callers become frames of the source before the transport sees them.
 */
#include "mci/cdaudio/CdAudioDevice.h"

#include "mci/cdaudio/CdPositions.h"

#include <utility>

namespace mci {

// Members are initialised in the order the struct declares them, so source and toc are bound
// before the transport takes discSource. Declaring transport earlier would make them read a
// moved-from, null pointer.
CdAudioDevice::LoadedDisc::LoadedDisc(const DriveState& state, std::unique_ptr<DiscSource> discSource)
    : loadedAs(state), source(*discSource), toc(discSource->toc()), transport(std::move(discSource)) {}

CdAudioDevice::CdAudioDevice(std::shared_ptr<Drive> drive, DiscLoader::ReadDisc loader)
    : drive_(std::move(drive)) {
    // Started in the body, once the members that deliver uses are built. The callback holds a bare
    // this, so the destructor has to stop the loader.
    loader_ = DiscLoader::start(drive_, std::move(loader),
                                [this](const DriveState& state, MCIERROR error, std::string reason,
                                       std::unique_ptr<DiscReader> reader) {
                                    deliver(state, error, std::move(reason), std::move(reader));
                                });
}

// No delivery comes after the loader has stopped; a read in progress ends on the loader's thread.
CdAudioDevice::~CdAudioDevice() {
    loader_->stop();
}

void CdAudioDevice::settle(std::chrono::milliseconds limit) {
    {
        std::lock_guard lock(mutex_);
        followDrive();
        if (!reading())
            return;
    }
    // Waits with the lock released: deliver needs it to hand over the disc, and holding it here
    // would block the very delivery waited for.
    loader_->waitDelivered(limit);
}

// On the loader's thread: the disc read becomes the loaded one, and a play kept meanwhile starts. A
// disc that left the drive meanwhile is dropped again at the next request.
void CdAudioDevice::deliver(const DriveState& state, MCIERROR error, std::string reason,
                            std::unique_ptr<DiscReader> reader) {
    {
        std::lock_guard lock(mutex_);
        // An empty asked_ differs from any state, so a read that ends after an eject, or after
        // another disc was asked for, is dropped without a signal.
        if (asked_ != state)
            return;
        if (error != 0) {
            failure_ = LoadFailure{state, error, std::move(reason)};
            // Only a play that was waiting makes the failed read count as a play's error.
            if (pendingPlay_)
                lastError_ = error;
            dropPendingPlay(MCI_NOTIFY_FAILURE);
        } else {
            disc_ = std::make_unique<LoadedDisc>(
                state, std::make_unique<DiscSource>(std::move(reader), drive_, state));
            failure_.reset();
            // Both exchanges clear the kept play as the transport takes it over, so a later
            // dropPendingPlay cannot post its notification a second time.
            if (std::exchange(pendingPlay_, false))
                disc_->transport.play(std::nullopt, disc_->transport.length(), false,
                                      std::exchange(pendingNotify_, std::nullopt));
        }
    }
    signalChange();
}

void CdAudioDevice::dropPendingPlay(unsigned notifyValue) {
    pendingPlay_ = false;
    if (pendingNotify_)
        postNotification(*pendingNotify_, notifyValue);
    pendingNotify_.reset();
}

MCIERROR CdAudioDevice::play(std::optional<std::uint32_t> from, std::optional<std::uint32_t> to, bool wait,
                             const std::optional<NotifyTarget>& notify) {
    std::lock_guard lock(mutex_);
    // Comes before the drop below: if the disc has left, the kept play ends as failed, not as
    // superseded by this one.
    followDrive();
    dropPendingPlay(MCI_NOTIFY_SUPERSEDED);
    lastError_ = 0;
    // Only a plain play can be kept. Positions cannot be checked without the table of contents,
    // and a waiting play would have to block here, so those go on to requireDisc and get
    // MCIERR_CD_NOT_READY.
    if (!disc_ && reading() && !from && !to && !wait) {
        pendingPlay_ = true;
        pendingNotify_ = notify;
        return 0;
    }
    if (MCIERROR error = requireDisc())
        return error;
    std::uint64_t start = 0, end = disc_->transport.length();
    if (from)
        if (MCIERROR error = sourceFrame(*from, start))
            return error;
    if (to)
        if (MCIERROR error = sourceFrame(*to, end))
            return error;
    // Without from the transport gets no start at all, which is not the same as frame 0.
    return disc_->transport.play(from ? std::optional(start) : std::nullopt, end, wait, notify);
}

MCIERROR CdAudioDevice::pause() {
    std::lock_guard lock(mutex_);
    // Done before requireDisc, so a pause during the read cancels the kept play even though the
    // request itself then fails with MCIERR_CD_NOT_READY. Resume, stop and seek do the same.
    dropPendingPlay(MCI_NOTIFY_ABORTED);
    if (MCIERROR error = requireDisc())
        return error;
    disc_->transport.pause();
    return 0;
}

MCIERROR CdAudioDevice::resume() {
    std::lock_guard lock(mutex_);
    dropPendingPlay(MCI_NOTIFY_ABORTED);
    if (MCIERROR error = requireDisc())
        return error;
    return disc_->transport.resume();
}

MCIERROR CdAudioDevice::stop() {
    std::lock_guard lock(mutex_);
    dropPendingPlay(MCI_NOTIFY_ABORTED);
    if (MCIERROR error = requireDisc())
        return error;
    disc_->transport.stop();
    return 0;
}

MCIERROR CdAudioDevice::seek(SeekTarget target, std::uint32_t to) {
    std::lock_guard lock(mutex_);
    dropPendingPlay(MCI_NOTIFY_ABORTED);
    if (MCIERROR error = requireDisc())
        return error;
    std::uint64_t frame = target == SeekTarget::End ? disc_->transport.length() : 0;
    if (target == SeekTarget::Position)
        if (MCIERROR error = sourceFrame(to, frame))
            return error;
    disc_->transport.seek(frame);
    return 0;
}

MCIERROR CdAudioDevice::setTimeFormat(std::uint32_t format) {
    std::lock_guard lock(mutex_);
    if (format != MCI_FORMAT_MILLISECONDS && format != MCI_FORMAT_MSF && format != MCI_FORMAT_TMSF)
        return MCIERR_BAD_TIME_FORMAT;
    timeFormat_ = format;
    return 0;
}

// Ejecting forgets the disc first: a real drive ejects only when no one else has it open.
MCIERROR CdAudioDevice::setDoor(bool open) {
    std::lock_guard lock(mutex_);
    if (!open)
        return drive_->closeTray();
    disc_.reset();
    failure_.reset();
    // With asked_ empty, deliver turns away a read still in progress, which would otherwise bring
    // the ejected disc back.
    asked_.reset();
    dropPendingPlay(MCI_NOTIFY_ABORTED);
    return drive_->eject();
}

MCIERROR CdAudioDevice::status(std::uint32_t item, std::optional<std::uint32_t> track,
                               std::uintptr_t& value) {
    std::lock_guard lock(mutex_);
    switch (item) {
    case MCI_STATUS_MEDIA_PRESENT:
        followDrive();
        // A disc being read counts as present; one that failed to read gives 0.
        value = disc_ != nullptr || reading();
        return 0;
    case MCI_STATUS_READY:
        followDrive();
        value = disc_ != nullptr;
        return 0;
    case MCI_STATUS_MODE:
        followDrive();
        value = mode();
        return 0;
    case MCI_STATUS_TIME_FORMAT:
        value = timeFormat_;
        return 0;
    case MCI_STATUS_LAST_ERROR:
        followDrive();
        // The device's own error comes first; the transport is asked only when there is none.
        value = disc_ && lastError_ == 0 ? disc_->transport.lastError() : lastError_;
        return 0;
    }
    if (MCIERROR error = requireDisc())
        return error;
    return track ? trackStatus(item, *track, value) : discStatus(item, value);
}

MCIERROR CdAudioDevice::capability(std::uint32_t item, std::uintptr_t& value) {
    std::lock_guard lock(mutex_);
    if (item != MCI_GETDEVCAPS_CAN_EJECT && item != MCI_GETDEVCAPS_CAN_PLAY)
        return MCIERR_UNSUPPORTED_ITEM;
    value = 1;
    return 0;
}

MCIERROR CdAudioDevice::info(TextItem item, std::optional<std::uint32_t> track, std::string& text) {
    std::lock_guard lock(mutex_);
    if (item == TextItem::Refusal) {
        text = refusal();
        return 0;
    }
    if (MCIERROR error = requireDisc())
        return error;
    const DiscText& texts = disc_->source.text();
    DiscText::Entry entry = texts.disc;
    if (track) {
        const CdTrack* asked = disc_->toc.track(*track);
        if (asked == nullptr)
            return MCIERR_OUTOFRANGE;
        // Texts are matched by place in the table, not by track number: if the first track is
        // number 3, track 4 has index 1. A track beyond the texts gets an empty entry.
        const auto index = static_cast<std::size_t>(asked - disc_->toc.tracks().data());
        entry = index < texts.tracks.size() ? texts.tracks[index] : DiscText::Entry{};
    }
    text = item == TextItem::Title ? entry.title : entry.performer;
    return 0;
}

// Forgets a disc that has left the drive (or was changed, or stopped reading), and asks the loader
// to read one that has come in. A disc that could not be read is tried again only once the drive
// has changed.
void CdAudioDevice::followDrive() {
    const DriveState now = drive_->state();
    presence_ = now.presence;
    bool lost = false;
    if (disc_ && (disc_->loadedAs != now || disc_->source.discLost())) {
        // True when the drive's state is unchanged but the source stopped reading. asked_ may
        // still equal that state, and without this flag the disc would not be asked for again.
        lost = disc_->loadedAs == now;
        // The transport's error has to be saved here, since the reset below destroys the
        // transport.
        lastError_ =
            disc_->transport.lose(MCIERR_CD_NO_DISC) ? MCIERR_CD_NO_DISC : disc_->transport.lastError();
        disc_.reset();
    }
    if (disc_ || now.presence != DiscPresence::DiscIn) {
        asked_.reset();
        if (pendingPlay_)
            lastError_ = MCIERR_CD_NO_DISC;
        dropPendingPlay(MCI_NOTIFY_FAILURE);
        return;
    }
    // Nothing to ask when this same state has already failed or is being read. If another disc
    // came in during the read, the states differ, the new one is asked for, and a kept play waits
    // for it.
    if ((failure_ && failure_->state == now) || (asked_ == now && !lost))
        return;
    asked_ = now;
    failure_.reset();
    loader_->ask(now);
}

// Why the disc in the drive could not be read, naming the drive or image; empty while nothing is
// refused.
std::string CdAudioDevice::refusal() {
    followDrive();
    if (!failure_ || presence_ != DiscPresence::DiscIn)
        return {};
    if (!failure_->reason.empty())
        return failure_->reason;
    char text[256];
    mciGetErrorStringA(failure_->error, text, sizeof text);
    return drive_->path() + ": " + text;
}

// The loader reads the disc asked for, and has not failed on it.
bool CdAudioDevice::reading() const {
    // asked_ stays set after a failed read, so the failure has to be ruled out too.
    return !disc_ && asked_ && !(failure_ && failure_->state == *asked_);
}

MCIERROR CdAudioDevice::requireDisc() {
    followDrive();
    if (disc_)
        return 0;
    if (reading())
        return MCIERR_CD_NOT_READY;
    // failure_ can outlast the disc it describes, so it counts only while a disc is in.
    return failure_ && presence_ == DiscPresence::DiscIn ? failure_->error : MCIERR_CD_NO_DISC;
}

std::uint32_t CdAudioDevice::mode() const {
    if (disc_)
        return disc_->transport.mode();
    return presence_ == DiscPresence::TrayOpen ? MCI_MODE_OPEN : MCI_MODE_NOT_READY;
}

MCIERROR CdAudioDevice::discStatus(std::uint32_t item, std::uintptr_t& value) const {
    const TableOfContents& toc = disc_->toc;
    const std::uint64_t position = discFrame(disc_->transport.position());
    switch (item) {
    case MCI_STATUS_POSITION:
        value = formatPosition(toc, timeFormat_, position);
        return 0;
    case MCI_STATUS_LENGTH:
        value = formatLength(timeFormat_, toc.leadOut() - toc.discStart());
        return 0;
    case MCI_STATUS_NUMBER_OF_TRACKS:
        value = toc.tracks().size();
        return 0;
    case MCI_STATUS_CURRENT_TRACK:
        value = toc.trackAt(static_cast<std::uint32_t>(position / framesPerSector)).number;
        return 0;
    }
    return MCIERR_UNSUPPORTED_ITEM;
}

MCIERROR CdAudioDevice::trackStatus(std::uint32_t item, std::uint32_t number, std::uintptr_t& value) const {
    if (item != MCI_STATUS_POSITION && item != MCI_STATUS_LENGTH)
        return MCIERR_UNSUPPORTED_ITEM;
    const CdTrack* track = disc_->toc.track(number);
    if (track == nullptr)
        return MCIERR_OUTOFRANGE;
    // The start sector is widened first, so the multiplication is done in 64 bits.
    value = item == MCI_STATUS_POSITION
                ? formatPosition(disc_->toc, timeFormat_, std::uint64_t{track->start} * framesPerSector)
                : formatLength(timeFormat_, disc_->toc.lengthOf(*track));
    return 0;
}

MCIERROR CdAudioDevice::sourceFrame(std::uint32_t value, std::uint64_t& frame) const {
    std::uint64_t onDisc = 0;
    if (MCIERROR error = positionFrame(disc_->toc, timeFormat_, value, onDisc))
        return error;
    const std::uint64_t first = discFrame(0);
    // With audio starting at sector 10, a position at sector 25 becomes 15 sectors' worth of
    // frames, and one at sector 9 is refused before the unsigned subtraction could wrap. A
    // position exactly at the end is accepted.
    if (onDisc < first || onDisc - first > disc_->transport.length())
        return MCIERR_OUTOFRANGE;
    frame = onDisc - first;
    return 0;
}

std::uint64_t CdAudioDevice::discFrame(std::uint64_t sourceFrame) const {
    return std::uint64_t{disc_->toc.audioStart()} * framesPerSector + sourceFrame;
}

} // namespace mci
