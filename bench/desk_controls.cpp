// desk_controls: what the desktop's media controls cost the desk player while a disc plays, and how
// soon they tell a client what changed.
//
//   desk_controls CUE
//
// CUE is a disc image whose first track lasts at least 12 s and whose later tracks a few seconds
// each. The desk player's form is made from its own description and shown; its media controls go on
// the session bus (DBUS_SESSION_BUS_ADDRESS), and a client of them in this process (its connection
// watched by the same loop, as a desktop widget's would be by its own) notes when each
// PropertiesChanged arrives. Every MCI request the program sends is counted (this program's own
// mciSendCommandA stands in front of the layer's).
//
// 1. The CD button, then Play; within the first track, the requests a second are counted for 4 s
//    without media controls, then for 4 s with them: the difference is what the controls ask.
// 2. Pause and Play clicked 5 times each: the time from the click to the client's receipt of the
//    PlaybackStatus it changes.
// 3. The disc plays on into its later tracks: at the receipt of each new track's Metadata, how far
//    into that track the disc has been heard (the position, the server's clock of what has played;
//    negative when the signal came before the track's first frame was heard).
//
// Prints "requests_per_s without N with N", "click_ms median N worst N best N" and
// "track_ms median N worst N best N", one line each.
#include <dlfcn.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "EventLoop.h"
#include "MessageBoxCatcher.h"
#include "deskplayer/DeskForm.h"
#include "deskplayer/DeskRemote.h"
#include "playercommon/MediaControls.h"
#include "vcl/Application.h"
#include "vcl/DescriptorWatch.h"

namespace {

using Clock = std::chrono::steady_clock;
unsigned long requestsSent = 0;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A client of the player's media controls: notes the arrival of each change of PlaybackStatus and
// of the track number.
class Client {
  public:
    Client() {
        sd_bus_open_user(&bus_);
        if (!bus_)
            return;
        sd_bus_match_signal(bus_, nullptr, nullptr, "/org/mpris/MediaPlayer2",
                            "org.freedesktop.DBus.Properties", "PropertiesChanged", Changed, this);
        watch_ = std::make_unique<TDescriptorWatch>(sd_bus_get_fd(bus_), [this] { Pump(); });
    }
    ~Client() {
        watch_.reset();
        sd_bus_flush_close_unref(bus_);
    }
    void Pump() {
        while (bus_ && sd_bus_process(bus_, nullptr) > 0) {
        }
    }
    unsigned statusChanges = 0, trackChanges = 0;
    Clock::time_point lastStatusAt{}, lastTrackAt{};

  private:
    static int Changed(sd_bus_message* message, void* data, sd_bus_error*) {
        auto* client = static_cast<Client*>(data);
        const char* interface = nullptr;
        sd_bus_message_read(message, "s", &interface);
        sd_bus_message_enter_container(message, 'a', "{sv}");
        while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
            const char* name = nullptr;
            sd_bus_message_read(message, "s", &name);
            if (std::strcmp(name, "PlaybackStatus") == 0) {
                ++client->statusChanges;
                client->lastStatusAt = Clock::now();
            } else if (std::strcmp(name, "Metadata") == 0) {
                ++client->trackChanges;
                client->lastTrackAt = Clock::now();
            }
            sd_bus_message_skip(message, "v");
            sd_bus_message_exit_container(message);
        }
        return 0;
    }
    sd_bus* bus_ = nullptr;
    std::unique_ptr<TDescriptorWatch> watch_;
};

double RequestsPerSecond(double seconds) {
    const unsigned long before = requestsSent;
    RunEventLoopUntil([] { return false; }, seconds);
    return static_cast<double>(requestsSent - before) / seconds;
}

void Summary(const char* name, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    if (times.empty())
        std::printf("%s none\n", name);
    else
        std::printf("%s median %.1f worst %.1f best %.1f\n", name, times[times.size() / 2], times.back(),
                    times.front());
}

} // namespace

// Counts every request, then hands it to the media layer's own entry point.
MCIERROR mciSendCommandA(MCIDEVICEID id, unsigned message, std::uintptr_t flags, std::uintptr_t params) {
    using Entry = MCIERROR (*)(MCIDEVICEID, unsigned, std::uintptr_t, std::uintptr_t);
    // The entry point has C++ linkage: its name as the linker knows it.
    static const auto layer = reinterpret_cast<Entry>(dlsym(RTLD_NEXT, "_Z15mciSendCommandAtjmm"));
    ++requestsSent;
    return layer(id, message, flags, params);
}

int main(int argc, char** argv) {
    if (dlsym(RTLD_NEXT, "_Z15mciSendCommandAtjmm") == nullptr) {
        std::fprintf(stderr, "desk_controls: the media layer's entry point was not found\n");
        return 1;
    }
    if (argc != 2 || std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
        std::fprintf(stderr, "usage: DBUS_SESSION_BUS_ADDRESS=... desk_controls CUE\n");
        return 2;
    }
    alarm(120);
    setenv("MCI_CDAUDIO_DEVICE", argv[1], 1);
    Application->Initialize();
    Application->Title = "tonequill98";
    Application->CreateForm(Form1);
    if (Form1 == nullptr)
        return 1;
    Form1->Show();
    MessageBoxCatcher boxes;
    Form1->CDButton->Click();
    if (!Form1->PlayButton->Enabled()) {
        std::fprintf(stderr, "desk_controls: the disc was not opened\n");
        return 1;
    }
    Form1->PlayButton->Click();
    RunEventLoopUntil([] { return false; }, 1);
    const double without = RequestsPerSecond(4);

    TDeskRemote remote(*Form1);
    TMediaControls controls("tonequill", "tonequill", remote);
    Client client;
    RunEventLoopUntil([] { return false; }, 0.5);
    const double with = RequestsPerSecond(4);
    std::printf("requests_per_s without %.2f with %.2f\n", without, with);

    std::vector<double> clicks;
    for (int i = 0; i < 10; ++i) {
        TControl* button = i % 2 == 0 ? static_cast<TControl*>(Form1->PauseButton) : Form1->PlayButton;
        const unsigned seen = client.statusChanges;
        const Clock::time_point clicked = Clock::now();
        button->Click();
        if (RunEventLoopUntil([&] { return client.statusChanges > seen; }, 5))
            clicks.push_back(
                std::chrono::duration<double, std::milli>(client.lastStatusAt - clicked).count());
        RunEventLoopUntil([] { return false; }, 0.1);
    }
    Summary("click_ms", clicks);

    std::vector<double> tracks;
    const std::uint32_t count = Form1->MediaPlayer1->Tracks();
    Form1->NextButton->Click(); // on to track 2 at once: the track changes that follow are heard ones
    RunEventLoopUntil([] { return false; }, 0.3);
    for (std::uint32_t track = 3; track <= count; ++track) {
        const unsigned seen = client.trackChanges;
        if (!RunEventLoopUntil([&] { return client.trackChanges > seen; }, 10))
            break;
        // In milliseconds, finer than TMSF's frames of 13 ms; the display's tick sets TMSF again.
        TMediaPlayer& player = *Form1->MediaPlayer1;
        player.SetTimeFormat(tfMilliseconds);
        const double heardMs = static_cast<double>(player.Position()) -
                               static_cast<double>(player.TrackPosition(static_cast<int>(track))) -
                               MsSince(client.lastTrackAt);
        const bool inTrack = player.CurrentTrack() == track;
        player.SetTimeFormat(tfTMSF);
        if (inTrack)
            tracks.push_back(heardMs);
    }
    Summary("track_ms", tracks);
    Form1->EndButton->Click();
    for (const SeenMessageBox& box : boxes.Seen())
        std::printf("box: %s\n", box.text.c_str());
    return 0;
}
