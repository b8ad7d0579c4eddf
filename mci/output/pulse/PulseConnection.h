// A connection to the sound server through libpulse: a threaded mainloop, whose own thread runs
// every libpulse callback, and a context on it. The server is the one PULSE_SERVER or the user's
// configuration names (PipeWire desktops answer through pipewire-pulse); none is ever started.
//
// libpulse objects are touched only with the lock held (Lock). Every wait has a deadline, so a
// server that stops answering cannot hold a caller for long. The lock is never held across a wait
// for the server, so taking it never waits on the server either.
#pragma once

#include <pulse/pulseaudio.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <set>

namespace mci {

class PulseConnection {
  public:
    PulseConnection();
    ~PulseConnection();
    // The connection every output of the process shares, with one mainloop thread; never
    // destroyed, as streams' workers may still use it while the process ends.
    static PulseConnection& shared();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // Holds the lock for its lifetime: libpulse's objects may be used meanwhile.
    class Lock {
      public:
        explicit Lock(PulseConnection& connection);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

      private:
        pa_threaded_mainloop* mainloop_;
    };

    // Without the lock: starts the mainloop's thread if needed and makes sure of a connection:
    // keeps one that is ready, waits for one being made, replaces one that failed. False when no
    // server answers within timeoutUsec. Any thread may call it.
    static constexpr pa_usec_t answerTimeout = 2 * PA_USEC_PER_SEC;
    bool connect(pa_usec_t timeoutUsec = answerTimeout);

    // The rest with the lock held.
    bool ready() const;
    pa_context* context() const { return context_; }
    pa_mainloop_api* api() const { return pa_threaded_mainloop_get_api(mainloop_); }
    // Waits until done() holds or timeoutUsec has passed, the lock released meanwhile; returns
    // done(). Callbacks that may make done() true call signal().
    bool waitUntil(const std::function<bool()>& done, pa_usec_t timeoutUsec);
    // Waits for an operation to end and releases it; whether it completed. nullptr (a request
    // that could not be sent) counts as failed.
    bool complete(pa_operation* operation);
    void signal();

    // The program's playback streams: each is given the output volume (OutputVolume.h) when it
    // is made and whenever the volume is set, and a change of its volume on the server made by
    // another program (a mixer) becomes the output volume. Streams are added once the server has
    // them and removed before they go.
    void addStream(pa_stream* stream);
    void removeStream(pa_stream* stream);
    // The output volume as the server's volume of a stream of `channels` channels.
    static pa_cvolume serverVolume(std::uint32_t thousandths, std::uint8_t channels);

  private:
    bool startThread();
    void disconnect();
    static void onChange(pa_context* context, void* self);
    static void onOperationChange(pa_operation* operation, void* self);
    void applyVolume(std::uint32_t thousandths);
    static void onSubscription(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index,
                               void* self);
    static void onStreamInfo(pa_context* context, const pa_sink_input_info* info, int last, void* self);

    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
    std::once_flag threadStarted_;
    bool threadRunning_ = false;
    std::set<pa_stream*> streams_;
    bool subscribed_ = false; // to the context's playback streams' changes
};

} // namespace mci
