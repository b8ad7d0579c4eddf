// The desk player's real form on the desktop's media controls, over a private session bus: a
// command clicks the button it names, so the window follows its state table; the command of a
// disabled button, and any command while a message box is up, does nothing; a change is signalled
// with PropertiesChanged. Without a session bus there are no controls and the window works alike.
#include <signal.h>
#include <systemd/sd-bus.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DeskFixture.h"
#include "DiscImage.h"
#include "MessageBoxCatcher.h"
#include "deskplayer/DeskRemote.h"
#include "playercommon/MediaControls.h"
#include "vcl/Application.h"

namespace {

constexpr const char* busName = "org.mpris.MediaPlayer2.tonequill";
constexpr const char* objectPath = "/org/mpris/MediaPlayer2";

// A session bus daemon of the test's own, its address in the environment while it runs.
class PrivateSessionBus {
  public:
    PrivateSessionBus() {
        FILE* out = popen("dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1", "r");
        char address[512] = "", pid[32] = "";
        if (out && std::fgets(address, sizeof address, out) && std::fgets(pid, sizeof pid, out))
            pid_ = std::atoi(pid);
        if (out)
            pclose(out);
        address_ = address;
        if (!address_.empty() && address_.back() == '\n')
            address_.pop_back();
        setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
    }
    ~PrivateSessionBus() {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        if (pid_ > 0)
            kill(pid_, SIGTERM);
    }
    bool Running() const { return pid_ > 0 && !address_.empty(); }

  private:
    std::string address_;
    int pid_ = 0;
};

// A client of the player's media controls on the private bus, as a desktop widget is one. Its
// calls are answered by the player on the test's own thread, so the client waits for answers
// while running the message loop.
class Client {
  public:
    Client() {
        sd_bus_open_user(&bus_);
        if (bus_)
            sd_bus_match_signal(bus_, nullptr, nullptr, objectPath, "org.freedesktop.DBus.Properties",
                                "PropertiesChanged", Changed, this);
        if (bus_)
            sd_bus_match_signal(bus_, nullptr, nullptr, objectPath, "org.mpris.MediaPlayer2.Player", "Seeked",
                                Seeked, this);
    }
    ~Client() { sd_bus_flush_close_unref(bus_); }

    bool PlayerOnBus() {
        int has = 0;
        sd_bus_message* reply = nullptr;
        if (sd_bus_call_method(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "NameHasOwner", nullptr, &reply, "s", busName) >= 0)
            sd_bus_message_read(reply, "b", &has);
        sd_bus_message_unref(reply);
        return has != 0;
    }
    // Calls a method of the player interface and waits for its answer; then runs the events the
    // call posted (the click it makes).
    bool Call(const char* method) {
        bool answered = false;
        sd_bus_call_method_async(
            bus_, nullptr, busName, objectPath, "org.mpris.MediaPlayer2.Player", method,
            [](sd_bus_message*, void* data, sd_bus_error*) { return *static_cast<bool*>(data) = true, 0; },
            &answered, "");
        const bool done = RunEventLoopUntil([&] { return Pump(), answered; }, 10);
        ProcessPendingEvents();
        return done;
    }
    // Handles what the bus has sent the client.
    void Pump() {
        while (sd_bus_process(bus_, nullptr) > 0) {
        }
    }
    // Waits until `count` PlaybackStatus values have been signalled.
    bool SignalledCount(std::size_t count) {
        return RunEventLoopUntil([&] { return Pump(), signalledStatus.size() == count; }, 10);
    }
    // Waits until `count` Seeked signals have come.
    bool SeekedCount(std::size_t count) {
        return RunEventLoopUntil([&] { return Pump(), seekedTo.size() == count; }, 10);
    }
    // The PlaybackStatus values signalled so far.
    std::vector<std::string> signalledStatus;
    // The positions Seeked signalled, in microseconds.
    std::vector<std::int64_t> seekedTo;

  private:
    static int Seeked(sd_bus_message* message, void* data, sd_bus_error*) {
        std::int64_t position = -1;
        sd_bus_message_read(message, "x", &position);
        static_cast<Client*>(data)->seekedTo.push_back(position);
        return 0;
    }
    static int Changed(sd_bus_message* message, void* data, sd_bus_error*) {
        auto* client = static_cast<Client*>(data);
        const char* interface = nullptr;
        sd_bus_message_read(message, "s", &interface);
        sd_bus_message_enter_container(message, 'a', "{sv}");
        while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
            const char* name = nullptr;
            sd_bus_message_read(message, "s", &name);
            const char* status = nullptr;
            if (std::string(name) == "PlaybackStatus" && sd_bus_message_read(message, "v", "s", &status) >= 0)
                client->signalledStatus.push_back(status);
            else
                sd_bus_message_skip(message, "v");
            sd_bus_message_exit_container(message);
        }
        return 0;
    }
    sd_bus* bus_ = nullptr;
};

class MediaControlsTest : public DeskFormTest {
  protected:
    void SetUp() override {
        DeskFormTest::SetUp();
        form->PlayFile(WriteWav(5)); // plays it, as `tonequill FILE` does
        form->PauseButtonClick(form->PauseButton);
    }
};

TEST_F(MediaControlsTest, CommandsClickTheButtonsTheyNameAndChangesAreSignalled) {
    PrivateSessionBus session;
    ASSERT_TRUE(session.Running()) << "dbus-daemon did not start";
    TDeskRemote remote(*form);
    TMediaControls controls("tonequill", "tonequill", remote);
    ASSERT_TRUE(controls.Connected());
    Client client;
    ASSERT_TRUE(RunEventLoopUntil([&] { return client.PlayerOnBus(); }, 10)) << "the player took no bus name";

    ASSERT_TRUE(client.Call("Play"));
    EXPECT_EQ(form->Status->Caption(), "Play");
    EXPECT_FALSE(form->PlayButton->Enabled());
    EXPECT_TRUE(form->Timer2->Enabled());
    EXPECT_TRUE(client.SignalledCount(1));
    EXPECT_EQ(client.signalledStatus, std::vector<std::string>{"Playing"});

    // Next is disabled for a file: a click would seek to its end.
    ASSERT_TRUE(client.Call("Next"));
    EXPECT_EQ(form->MediaPlayer1->Mode(), mpPlaying);
    EXPECT_LT(form->MediaPlayer1->Position(), 4000u) << "Next ran with its button disabled";

    ASSERT_TRUE(client.Call("PlayPause"));
    EXPECT_EQ(form->Status->Caption(), "Pause");
    EXPECT_EQ(form->MediaPlayer1->Mode(), mpPaused);
    EXPECT_TRUE(client.SignalledCount(2));
    EXPECT_EQ(client.signalledStatus.back(), "Paused");

    // A click in the window is signalled too.
    form->EndButton->SetEnabled(true);
    form->EndButton->Click();
    EXPECT_TRUE(client.SignalledCount(3));
    EXPECT_EQ(client.signalledStatus.back(), "Stopped");

    // A command that arrives while a message box is up is dropped, as a click cannot reach the
    // window then.
    MessageBoxCatcher boxes(0.5);
    Application->Post([] { Application->MessageBox("Error opening file", nullptr, MB_OK); });
    ASSERT_TRUE(client.Call("Play"));
    EXPECT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(form->Status->Caption(), "Stop");
    EXPECT_TRUE(form->PlayButton->Enabled());
}

// Back within a playing track jumps to its start: the controls signal Seeked with the new position,
// and a disc playing on within its track signals none.
TEST_F(MediaControlsTest, AJumpWithinATrackIsSignalledAsSeeked) {
    PrivateSessionBus session;
    ASSERT_TRUE(session.Running()) << "dbus-daemon did not start";
    const std::string cue = tempDir + "/disc.cue";
    discimage::writeDiscImage(cue, {{5 * 75}, {2 * 75}});
    setenv("MCI_CDAUDIO_DEVICE", cue.c_str(), 1);
    TDeskRemote remote(*form);
    TMediaControls controls("tonequill", "tonequill", remote);
    Client client;
    ASSERT_TRUE(RunEventLoopUntil([&] { return client.PlayerOnBus(); }, 10)) << "the player took no bus name";
    form->CDButton->Click();
    ASSERT_TRUE(form->PlayButton->Enabled()) << "the disc was not opened";
    form->PlayButton->Click();
    ASSERT_TRUE(RunEventLoopUntil([&] { return MCI_TMSF_SECOND(form->MediaPlayer1->Position()) >= 2; }, 10));
    client.Pump();
    EXPECT_TRUE(client.seekedTo.empty()) << "playing on is no jump";
    form->BackButton->Click();
    ASSERT_TRUE(client.SeekedCount(1));
    EXPECT_LT(client.seekedTo.back(), 1'000'000) << "Seeked names the new position";
    form->EndButton->Click();
    unsetenv("MCI_CDAUDIO_DEVICE");
}

TEST_F(MediaControlsTest, WithoutASessionBusThereAreNoControlsAndTheWindowWorksAlike) {
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + tempDir + "/no-bus").c_str(), 1);
    TDeskRemote remote(*form);
    TMediaControls controls("tonequill", "tonequill", remote);
    EXPECT_FALSE(controls.Connected());
    form->PlayButton->Click();
    EXPECT_EQ(form->Status->Caption(), "Play");
    EXPECT_EQ(form->MediaPlayer1->Mode(), mpPlaying);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

} // namespace
