// Notifications and change signals, from any thread of the layer to the thread that sends requests.
//
// A request sent with MCI_NOTIFY posts one notification when it completes; a device's state that
// changes by itself (a run that ended, a track reached while playing, a disc read) raises the change
// signal. Both make one descriptor readable, which the requesting thread's loop watches: nobody polls
// to find out. The queue and the descriptor live as long as the process (threads that end on their
// own may post after every device has closed).
#pragma once

#include <cstdint>

#include "mci/mci.h"

namespace mci {

// Where a request's notification goes: the caller's dwCallback and the device it was sent to.
struct NotifyTarget {
    std::uintptr_t callback = 0;
    MCIDEVICEID device = 0;
};

// Queues one notification (MCI_NOTIFY_SUCCESSFUL, ...) and makes the descriptor readable. Never waits
// on anything but the queue's own short lock; callable from any thread.
void postNotification(const NotifyTarget& target, unsigned value);
// Makes the descriptor readable without a notification: some device's state changed by itself.
void signalChange();

} // namespace mci
