/*
 * Posts requests to the worker and keeps the pause flag and the run's end, which resume needs;
 * playing, position and errors are read back from the worker, so a run ending by itself updates
 * nothing here.
 */
#include "mci/pipeline/Transport.h"

#include "mci/pipeline/StreamWorker.h"

namespace mci {

// The format must be read before the move empties source, which holds because format_ is declared
// ahead of worker_.
Transport::Transport(std::unique_ptr<Source> source)
    : format_(source->format()), worker_(StreamWorker::start(std::move(source))) {}

Transport::~Transport() {
    StreamWorker::quit(std::move(worker_));
}

MCIERROR Transport::play(std::optional<std::uint64_t> from, std::uint64_t end, bool wait,
                         const std::optional<NotifyTarget>& notify) {
    const std::uint64_t start = from ? *from : worker_->position();
    if (end < start)
        return MCIERR_OUTOFRANGE;
    // Must precede the play, which starts from the frame last sought.
    if (from)
        worker_->seek(start, MCI_NOTIFY_SUPERSEDED);
    paused_ = false;
    runEnd_ = end;
    worker_->play(end, wait ? std::nullopt : notify);
    return wait ? worker_->waitUntilHalted() : 0;
}

void Transport::pause() {
    // Keeps a stopped device from turning into a paused one.
    if (!worker_->playing())
        return;
    worker_->halt();
    paused_ = true;
}

MCIERROR Transport::resume() {
    if (!paused_)
        return 0;
    paused_ = false;
    // Without a seek, the run goes on from where the halt left it, and carries no notification.
    worker_->play(runEnd_);
    return 0;
}

void Transport::stop() {
    worker_->halt();
    paused_ = false;
}

void Transport::seek(std::uint64_t frame) {
    paused_ = false;
    worker_->seek(frame);
}

bool Transport::lose(MCIERROR error) {
    paused_ = false;
    return worker_->lose(error);
}

std::uint32_t Transport::mode() const {
    if (worker_->playing())
        return MCI_MODE_PLAY;
    return paused_ ? MCI_MODE_PAUSE : MCI_MODE_STOP;
}

std::uint64_t Transport::position() const {
    return worker_->position();
}

std::uint64_t Transport::length() const {
    return worker_->length();
}

MCIERROR Transport::lastError() const {
    return worker_->lastError();
}

} // namespace mci
