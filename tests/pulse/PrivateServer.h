// A private PulseAudio server for one test: one null sink "t" (44.1 kHz stereo, no rewinds, so that
// a new stream starts at once; or rewinding, as the sink of a desktop's sound card does) on a
// socket in the test's folder, with its runtime files there too. The constructor starts it and
// points PULSE_SERVER at it, so that the test's own clients use it; the destructor stops it.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

class PrivateServer {
  public:
    // Whether the pulseaudio program is on the PATH.
    static bool installed();

    enum class Sink { Steady, Rewinding };

    // Starts the server in folder and waits until it answers (up to 10 s); answering() tells.
    explicit PrivateServer(const std::string& folder, Sink sink = Sink::Steady);
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    bool answering() const { return playbackStreams().has_value(); }
    // Stops the server where it stands (SIGSTOP), as a hung server is, and lets it go on (SIGCONT).
    // A frozen server is let go on before it is stopped for good.
    void freeze();
    void thaw();
    const std::string& address() const { return address_; }
    // What the server logged, for a failure message.
    std::string log() const;
    // The names (media.name) of the playback streams the server holds now; nothing when it does
    // not answer within 5 s.
    std::optional<std::vector<std::string>> playbackStreams() const;

    static constexpr int rate = 44100;

  private:
    std::string folder_;
    std::string address_;
    pid_t pid_ = -1;
    bool frozen_ = false;
};
