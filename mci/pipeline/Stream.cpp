/*
 * Passes playback requests and queries on to a worker that runs on its own thread and is held by
 * shared ownership.
 */
#include "mci/pipeline/Stream.h"

#include "mci/pipeline/StreamWorker.h"

namespace mci {

// The format is copied first, since format_ is declared before worker_ and the source is moved
// away in starting the worker.
Stream::Stream(std::unique_ptr<Source> source)
    : format_(source->format()), worker_(StreamWorker::start(std::move(source))) {}

Stream::~Stream() {
    StreamWorker::quit(std::move(worker_));
}

void Stream::play(std::uint64_t endFrame) {
    worker_->play(endFrame);
}

void Stream::halt() {
    worker_->halt();
}

void Stream::seek(std::uint64_t frame) {
    worker_->seek(frame);
}

MCIERROR Stream::waitUntilHalted() {
    return worker_->waitUntilHalted();
}

bool Stream::playing() const {
    return worker_->playing();
}

std::uint64_t Stream::position() const {
    return worker_->position();
}

std::uint64_t Stream::length() const {
    return worker_->length();
}

} // namespace mci
