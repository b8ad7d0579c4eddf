#include "mci/pipeline/OutputVolume.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "mci/Notifications.h"

namespace mci {

namespace {

// The program's output volume is the program's, like the sound server's connection: never
// destroyed, as an output's thread may still report a change while the process ends.
struct VolumeState {
    std::atomic<std::uint32_t> thousandths{fullVolume};
    std::mutex listening;
    std::function<void(std::uint32_t)> listener;
};

VolumeState& state() {
    static VolumeState* const volume = new VolumeState;
    return *volume;
}

} // namespace

std::uint32_t outputVolume() {
    return state().thousandths.load(std::memory_order_acquire);
}

void setOutputVolume(std::uint32_t thousandths) {
    VolumeState& volume = state();
    thousandths = std::min(thousandths, fullVolume);
    volume.thousandths.store(thousandths, std::memory_order_release);
    std::lock_guard lock(volume.listening);
    if (volume.listener)
        volume.listener(thousandths);
}

void outputVolumeChangedOutside(std::uint32_t thousandths) {
    thousandths = std::min(thousandths, fullVolume);
    if (state().thousandths.exchange(thousandths, std::memory_order_acq_rel) != thousandths)
        signalChange();
}

void setOutputVolumeListener(std::function<void(std::uint32_t)> listener) {
    VolumeState& volume = state();
    std::lock_guard lock(volume.listening);
    volume.listener = std::move(listener);
}

} // namespace mci
