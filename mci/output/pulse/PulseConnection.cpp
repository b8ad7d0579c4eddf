/*
 * Ties one libpulse context and its mainloop thread to blocking callers and to the program's
 * output volume. connect() makes the context and sleeps in waitUntil(); the callbacks run on the
 * mainloop's thread and wake it through signal(), after which the state is read again. Volume
 * travels both ways over the registered streams: applyVolume() sends it out, while
 * onSubscription() and onStreamInfo() bring back what the server reports. context_, streams_ and
 * subscribed_ are shared with that thread, so they are used under the lock.
 */
#include "mci/output/pulse/PulseConnection.h"

#include <pulse/rtclock.h>

#include <algorithm>

#include "mci/pipeline/OutputVolume.h"

namespace mci {

namespace {

// How long the server may take to answer one request before it counts as gone (answerTimeout,
// also what a connection is given unless told otherwise). A local server answers in a few
// milliseconds.
constexpr pa_usec_t answerTimeout = PulseConnection::answerTimeout;

// A context still connecting or authorising is good but not ready, so a wait goes on; ready,
// failed, terminated and never connected all end it.
bool settled(pa_context_state_t state) {
    return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
}

// What a wait's deadline passes to its timer.
struct Deadline {
    PulseConnection* connection;
    bool passed = false;
};

void onDeadline(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* deadline) {
    auto* self = static_cast<Deadline*>(deadline);
    self->passed = true;
    // Without this the waiter would sleep on, as passed is looked at only after a wake-up.
    self->connection->signal();
}

} // namespace

PulseConnection::PulseConnection() : mainloop_(pa_threaded_mainloop_new()) {}

// The shared connection follows the output volume from when the module is first used.
PulseConnection& PulseConnection::shared() {
    static PulseConnection* const connection = [] {
        auto* made = new PulseConnection;
        // The captured pointer stays valid because the shared connection is never deleted.
        // libpulse forbids taking this lock on the mainloop's own thread, so the listener has to
        // be called from another one.
        setOutputVolumeListener([made](std::uint32_t thousandths) {
            Lock lock(*made);
            made->applyVolume(thousandths);
        });
        return made;
    }();
    return *connection;
}

pa_cvolume PulseConnection::serverVolume(std::uint32_t thousandths, std::uint8_t channels) {
    pa_cvolume volume;
    // Rounds down: with a full volume of 1000, 500 gives 65536 * 500 / 1000 = 32768, and 333 gives
    // 21823.
    const auto level = static_cast<pa_volume_t>(std::uint64_t{PA_VOLUME_NORM} * thousandths / fullVolume);
    pa_cvolume_set(&volume, channels, level);
    return volume;
}

void PulseConnection::applyVolume(std::uint32_t thousandths) {
    // Nothing is lost without a connection: a playback passes the current output volume when it
    // connects its stream.
    if (!ready())
        return;
    for (pa_stream* stream : streams_) {
        const pa_cvolume volume = serverVolume(thousandths, pa_stream_get_sample_spec(stream)->channels);
        if (pa_operation* operation = pa_context_set_sink_input_volume(context_, pa_stream_get_index(stream),
                                                                       &volume, nullptr, nullptr))
            pa_operation_unref(operation);
    }
}

void PulseConnection::addStream(pa_stream* stream) {
    streams_.insert(stream);
    if (subscribed_ || !ready())
        return;
    subscribed_ = true;
    pa_context_set_subscribe_callback(context_, &PulseConnection::onSubscription, this);
    if (pa_operation* operation =
            pa_context_subscribe(context_, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr))
        pa_operation_unref(operation);
}

// Must come before the stream is released, as applyVolume() and onSubscription() use the pointers
// kept here. A stream that was never added is simply not found.
void PulseConnection::removeStream(pa_stream* stream) {
    streams_.erase(stream);
}

// A change of one of the program's streams: its volume is asked for, and taken as the output
// volume when it differs (a change the program made itself comes back as the same value).
void PulseConnection::onSubscription(pa_context* context, pa_subscription_event_type_t type,
                                     std::uint32_t index, void* self) {
    auto* connection = static_cast<PulseConnection*>(self);
    if ((type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) != PA_SUBSCRIPTION_EVENT_CHANGE)
        return;
    for (pa_stream* stream : connection->streams_)
        if (pa_stream_get_index(stream) == index) {
            if (pa_operation* operation =
                    pa_context_get_sink_input_info(context, index, &PulseConnection::onStreamInfo, self))
                pa_operation_unref(operation);
            return;
        }
}

void PulseConnection::onStreamInfo(pa_context*, const pa_sink_input_info* info, int last, void*) {
    // The answer comes as one call with the record, then a closing call without one; an error also
    // arrives with last not zero.
    if (last != 0 || info == nullptr || !info->has_volume)
        return;
    const pa_volume_t level = pa_cvolume_avg(&info->volume);
    // Adding half a step undoes the rounding down of serverVolume(): 21823 comes back as 333,
    // where plain division would give 332 and look like a change. Mixers can go past full volume,
    // so 98304 gives 1500 and is capped below.
    const std::uint64_t thousandths =
        (std::uint64_t{level} * fullVolume + PA_VOLUME_NORM / 2) / PA_VOLUME_NORM;
    outputVolumeChangedOutside(static_cast<std::uint32_t>(std::min<std::uint64_t>(thousandths, fullVolume)));
}

PulseConnection::~PulseConnection() {
    if (mainloop_ == nullptr)
        return;
    {
        // The lock is given up before the stop, which waits for the mainloop's thread to end; that
        // thread needs the lock to get there.
        Lock lock(*this);
        disconnect();
    }
    pa_threaded_mainloop_stop(mainloop_);
    pa_threaded_mainloop_free(mainloop_);
}

PulseConnection::Lock::Lock(PulseConnection& connection) : mainloop_(connection.mainloop_) {
    if (mainloop_ != nullptr)
        pa_threaded_mainloop_lock(mainloop_);
}

PulseConnection::Lock::~Lock() {
    if (mainloop_ != nullptr)
        pa_threaded_mainloop_unlock(mainloop_);
}

bool PulseConnection::connect(pa_usec_t timeoutUsec) {
    if (!startThread())
        return false;
    Lock lock(*this);
    // A ready context returns at once, since waitUntil() tests before it sleeps. One that timed
    // out while connecting is kept, so a later call goes on waiting for it.
    if (context_ != nullptr && PA_CONTEXT_IS_GOOD(pa_context_get_state(context_))) {
        waitUntil([this] { return settled(pa_context_get_state(context_)); }, timeoutUsec);
        return ready();
    }
    disconnect();
    // No name: libpulse names the client after the program.
    context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), nullptr);
    if (context_ == nullptr)
        return false;
    pa_context_set_state_callback(context_, &PulseConnection::onChange, this);
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return false;
    waitUntil([this] { return settled(pa_context_get_state(context_)); }, timeoutUsec);
    return ready();
}

// The outcome of the single attempt is kept: after a failed start, later calls return false
// without trying again.
bool PulseConnection::startThread() {
    std::call_once(threadStarted_, [this] {
        threadRunning_ = mainloop_ != nullptr && pa_threaded_mainloop_start(mainloop_) == 0;
    });
    return threadRunning_;
}

void PulseConnection::disconnect() {
    if (context_ == nullptr)
        return;
    // Lets the first stream added on the next context subscribe anew. The callbacks are cleared
    // before disconnecting, which itself changes the state and would call onChange().
    subscribed_ = false;
    pa_context_set_subscribe_callback(context_, nullptr, nullptr);
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
}

bool PulseConnection::ready() const {
    return context_ != nullptr && pa_context_get_state(context_) == PA_CONTEXT_READY;
}

// Needs a context and a thread other than the mainloop's. A signal may be meant for another
// waiter, hence the loop. The timer is freed before returning because it points at deadline on
// this stack; done() is asked once more, so an answer that arrives together with the deadline
// still counts.
bool PulseConnection::waitUntil(const std::function<bool()>& done, pa_usec_t timeoutUsec) {
    Deadline deadline{this};
    pa_time_event* timer =
        pa_context_rttime_new(context_, pa_rtclock_now() + timeoutUsec, &onDeadline, &deadline);
    while (!done() && !deadline.passed)
        pa_threaded_mainloop_wait(mainloop_);
    pa_threaded_mainloop_get_api(mainloop_)->time_free(timer);
    return done();
}

bool PulseConnection::complete(pa_operation* operation) {
    if (operation == nullptr)
        return false;
    pa_operation_set_state_callback(operation, &PulseConnection::onOperationChange, this);
    const auto ended = [operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; };
    // Cancelling keeps a late answer from reaching the request's callback, and leaves a state
    // other than DONE, so the result is false. DONE means only that the server answered; a refusal
    // shows in the request's own callback.
    if (!waitUntil(ended, answerTimeout))
        pa_operation_cancel(operation);
    const bool completed = pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa_operation_unref(operation);
    return completed;
}

// The 0 means not waiting for the woken thread to take note, so a callback can return at once.
void PulseConnection::signal() {
    pa_threaded_mainloop_signal(mainloop_, 0);
}

void PulseConnection::onChange(pa_context*, void* self) {
    static_cast<PulseConnection*>(self)->signal();
}

void PulseConnection::onOperationChange(pa_operation*, void* self) {
    static_cast<PulseConnection*>(self)->signal();
}

} // namespace mci
