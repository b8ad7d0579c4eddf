// The requests the benchmark programs send to the media control interface, as a player sends them.
#pragma once

#include <errno.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "mci/mci.h"

namespace bench {

inline double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Writes the error's text on standard error; true when there is none.
inline bool Check(MCIERROR error, const char* what) {
    if (error) {
        char text[128];
        mciGetErrorStringA(error, text, sizeof text);
        std::fprintf(stderr, "%s: %s: %s (%u)\n", program_invocation_short_name, what, text, error);
    }
    return error == 0;
}

template <typename Params>
MCIERROR Send(MCIDEVICEID id, unsigned message, std::uintptr_t flags, Params& params) {
    return mciSendCommandA(id, message, flags, reinterpret_cast<std::uintptr_t>(&params));
}

inline MCIDEVICEID OpenFile(const char* file) {
    MCI_OPEN_PARMSA open{};
    open.lpstrElementName = file;
    return Check(Send(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, open), "open") ? open.wDeviceID : 0;
}

// Opens the CD audio device and waits (at most 30 s) until its disc has been read: a real drive's
// open does not wait for that.
inline MCIDEVICEID OpenCd() {
    MCI_OPEN_PARMSA open{};
    open.lpstrDeviceType = "CDAudio";
    if (!Check(Send(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_WAIT, open), "open CDAudio"))
        return 0;
    MCI_STATUS_PARMS ready{};
    ready.dwItem = MCI_STATUS_READY;
    for (const double started = NowMs(); NowMs() - started < 30000; usleep(1000))
        if (Send(open.wDeviceID, MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, ready) == 0 && ready.dwReturn != 0)
            break;
    return open.wDeviceID;
}

inline void CloseDevice(MCIDEVICEID id) {
    MCI_GENERIC_PARMS close{};
    Send(id, MCI_CLOSE, MCI_WAIT, close);
}

} // namespace bench
