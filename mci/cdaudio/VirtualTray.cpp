#include "mci/cdaudio/VirtualTray.h"

#include <map>
#include <mutex>

namespace mci {

namespace {

// The open trays with the image each saw when it opened. Devices ask from their own worker
// threads too, so every access holds the lock.
struct OpenTrays {
    std::mutex mutex;
    std::map<std::string, ImageSignature> ejected;
};

// Never destroyed: a worker still ending at exit may ask for a tray.
OpenTrays& openTrays() {
    static OpenTrays* const trays = new OpenTrays;
    return *trays;
}

} // namespace

void openVirtualTray(const std::string& drive, const ImageSignature& now) {
    OpenTrays& trays = openTrays();
    std::lock_guard lock(trays.mutex);
    trays.ejected[drive] = now;
}

void closeVirtualTray(const std::string& drive) {
    OpenTrays& trays = openTrays();
    std::lock_guard lock(trays.mutex);
    trays.ejected.erase(drive);
}

bool virtualTrayOpen(const std::string& drive, const ImageSignature& now) {
    OpenTrays& trays = openTrays();
    std::lock_guard lock(trays.mutex);
    const auto found = trays.ejected.find(drive);
    if (found == trays.ejected.end())
        return false;
    if (found->second == now)
        return true;
    trays.ejected.erase(found);
    return false;
}

} // namespace mci
