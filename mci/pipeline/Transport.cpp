#include "mci/pipeline/Transport.h"

namespace mci {

MCIERROR Transport::play(std::optional<std::uint64_t> from, std::uint64_t end, bool wait) {
    const std::uint64_t start = from ? *from : stream_.position();
    if (end < start)
        return MCIERR_OUTOFRANGE;
    if (from)
        stream_.seek(start);
    paused_ = false;
    runEnd_ = end;
    stream_.play(end);
    return wait ? stream_.waitUntilHalted() : 0;
}

void Transport::pause() {
    if (!stream_.playing())
        return;
    stream_.halt();
    paused_ = true;
}

MCIERROR Transport::resume() {
    if (!paused_)
        return 0;
    paused_ = false;
    stream_.play(runEnd_);
    return 0;
}

void Transport::stop() {
    stream_.halt();
    paused_ = false;
}

void Transport::seek(std::uint64_t frame) {
    paused_ = false;
    stream_.seek(frame);
}

std::uint32_t Transport::mode() const {
    if (stream_.playing())
        return MCI_MODE_PLAY;
    return paused_ ? MCI_MODE_PAUSE : MCI_MODE_STOP;
}

} // namespace mci
