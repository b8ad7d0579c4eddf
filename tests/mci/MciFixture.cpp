#include "MciFixture.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>

void MciTest::SetUp() {
    // The disk driver announces itself on every open; the tests do not need to hear it.
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
    outputPath = dir.file("output.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    setenv("SDL_DISKAUDIOFILE", outputPath.c_str(), 1);
    // No session bus is started for the test, as the players never start one: libdbus would fork
    // to launch it from SDL's start-up, a child that closes every descriptor (through the drive
    // stand-in's close(), which takes no lock for that reason).
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

void MciTest::TearDown() {
    for (MCIDEVICEID device : opened)
        mciSendCommandA(device, MCI_CLOSE, MCI_WAIT, 0);
}

MCIERROR MciTest::open(const std::string& element, std::uintptr_t flags, const char* type) {
    MCI_OPEN_PARMSA parms;
    parms.lpstrElementName = element.c_str();
    parms.lpstrDeviceType = type;
    flags |= MCI_WAIT | MCI_OPEN_ELEMENT | (type ? MCI_OPEN_TYPE : 0);
    const MCIERROR error = mciSendCommandA(0, MCI_OPEN, flags, reinterpret_cast<std::uintptr_t>(&parms));
    if (error == 0)
        opened.push_back(id = parms.wDeviceID);
    return error;
}

MCIERROR MciTest::openType(const char* type, std::uintptr_t flags) {
    MCI_OPEN_PARMSA parms;
    parms.lpstrDeviceType = type;
    const MCIERROR error = mciSendCommandA(0, MCI_OPEN, flags | MCI_WAIT | MCI_OPEN_TYPE,
                                           reinterpret_cast<std::uintptr_t>(&parms));
    if (error == 0)
        opened.push_back(id = parms.wDeviceID);
    return error;
}

MCIERROR MciTest::close(MCIDEVICEID device) {
    return mciSendCommandA(device, MCI_CLOSE, MCI_WAIT, 0);
}

std::uint32_t MciTest::status(std::uint32_t item, std::optional<std::uint32_t> track) {
    MCI_STATUS_PARMS parms;
    parms.dwItem = item;
    parms.dwTrack = track.value_or(0);
    const std::uintptr_t flags = MCI_WAIT | MCI_STATUS_ITEM | (track ? MCI_TRACK : 0);
    EXPECT_EQ(mciSendCommandA(id, MCI_STATUS, flags, reinterpret_cast<std::uintptr_t>(&parms)), 0u)
        << "status item " << item;
    return static_cast<std::uint32_t>(parms.dwReturn);
}

MCIERROR MciTest::play(std::uintptr_t flags, std::uint32_t from, std::uint32_t to) {
    MCI_PLAY_PARMS parms;
    parms.dwFrom = from;
    parms.dwTo = to;
    return mciSendCommandA(id, MCI_PLAY, flags, reinterpret_cast<std::uintptr_t>(&parms));
}

MCIERROR MciTest::seek(std::uintptr_t flags, std::uint32_t to) {
    MCI_SEEK_PARMS parms;
    parms.dwTo = to;
    return mciSendCommandA(id, MCI_SEEK, flags | MCI_WAIT, reinterpret_cast<std::uintptr_t>(&parms));
}

MCIERROR MciTest::send(unsigned message, std::uintptr_t flags) {
    MCI_GENERIC_PARMS parms;
    return mciSendCommandA(id, message, flags, reinterpret_cast<std::uintptr_t>(&parms));
}

void MciTest::waitWhilePlaying() {
    if (!waitUntil([this] { return status(MCI_STATUS_MODE) != MCI_MODE_PLAY; }, playDeadline)) {
        ADD_FAILURE() << "still playing after " << playDeadline << " s";
        send(MCI_STOP);
    }
}
