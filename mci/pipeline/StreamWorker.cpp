#include "mci/pipeline/StreamWorker.h"

#include "mci/pipeline/ResidentPages.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "mci/pipeline/OutputChoice.h"
#include "mci/pipeline/ThreadName.h"

namespace mci {

namespace {

using Clock = std::chrono::steady_clock;

// The worker tops the ring up this often; the ring holds a second (more than an output takes at a
// time), so a slow read of the medium has plenty of time before the output runs dry. An output
// that wakes the worker itself, when the ring has run low and when the run's end has been played,
// lets it sleep longer.
constexpr std::chrono::milliseconds feedPeriod{50};
constexpr std::chrono::milliseconds wokenPeriod{500};
constexpr std::size_t scratchFrames = 4096;
// How long an output may go without playing a frame that it has before it counts as lost, and how
// long the run may go without a server before it ends: a lost output is tried again until then,
// counted from the moment it failed, or from the last frame heard when it froze.
constexpr auto stallLimit = std::chrono::seconds(1);
constexpr auto rideOutLimit = std::chrono::seconds(2);
// How long an output's start may wait for the server when nothing is being ridden out.
constexpr auto answerLimit = std::chrono::milliseconds(2000);
constexpr auto reopenPeriod = std::chrono::milliseconds(100);
// What a play with MCI_WAIT waits beyond the run's own length before it gives up on it.
constexpr auto waitMargin = std::chrono::seconds(10);

std::size_t ringFrames(const AudioFormat& format) {
    return std::max<std::size_t>(static_cast<std::size_t>(format.rate), 1024);
}

// What is read before the output opens: enough for its first few buffers, so that playing starts
// soon after the request; the rest of the ring fills while the first frames play.
std::size_t startFrames(const AudioFormat& format) {
    return std::max<std::size_t>(static_cast<std::size_t>(format.rate) / 10, 1024);
}

} // namespace

std::shared_ptr<StreamWorker> StreamWorker::start(std::unique_ptr<Source> source) {
    auto worker = std::make_shared<StreamWorker>(std::move(source));
    std::thread([worker] {
        nameThisThread("mci-worker");
        worker->work();
    }).detach();
    return worker;
}

StreamWorker::StreamWorker(std::unique_ptr<Source> source)
    : source_(std::move(source)), format_(source_->format()),
      ring_(ringFrames(format_) * format_.bytesPerFrame()),
      scratch_(std::make_unique_for_overwrite<std::byte[]>(scratchFrames * format_.bytesPerFrame())),
      length_(source_->frameCount()) {}

// --- the requesting thread ---------------------------------------------------------------------

// A play while playing goes on from the frame reached (the worker lets the run go on when it can);
// until the worker has taken the request, the position stays there.
void StreamWorker::play(std::uint64_t endFrame, const std::optional<NotifyTarget>& notify) {
    const std::uint64_t reached = position();
    {
        std::lock_guard lock(mutex_);
        endNotification(MCI_NOTIFY_SUPERSEDED);
        notify_ = notify;
        endFrame = std::min(endFrame, length_);
        const std::optional<std::uint64_t> from = std::exchange(seekTarget_, std::nullopt);
        request_ = {StreamRequest::Kind::Play, request_.generation + 1, from, endFrame, false};
        playFrom_ = from.value_or(playing_ ? reached : stopped_);
        playing_ = true;
        runError_ = 0;
    }
    changed_.notify_all();
}

// The position reached is estimated at once; the worker makes it exact once the output stopped.
void StreamWorker::halt() {
    const std::uint64_t reached = position();
    {
        std::lock_guard lock(mutex_);
        endNotification(MCI_NOTIFY_ABORTED);
        if (!playing_)
            return;
        playing_ = false;
        stopped_ = std::min(reached, length_);
        request_ = {StreamRequest::Kind::Halt, request_.generation + 1, std::nullopt, 0, true};
    }
    changed_.notify_all();
}

void StreamWorker::seek(std::uint64_t frame, unsigned notifyValue) {
    {
        std::lock_guard lock(mutex_);
        endNotification(notifyValue);
        frame = std::min(frame, length_);
        playing_ = false;
        stopped_ = frame;
        seekTarget_ = frame;
        request_ = {StreamRequest::Kind::Halt, request_.generation + 1, std::nullopt, 0, false};
        seekGeneration_ = request_.generation;
    }
    changed_.notify_all();
}

bool StreamWorker::lose(MCIERROR error) {
    {
        std::lock_guard lock(mutex_);
        if (!playing_)
            return false;
        endNotification(MCI_NOTIFY_FAILURE);
    }
    halt();
    std::lock_guard lock(mutex_);
    runError_ = error;
    return true;
}

// The worker is told while the lock is held: once the lock is let go, the worker may end and
// destroy itself (it holds the last reference), so nothing of it may be touched after.
void StreamWorker::quit(std::shared_ptr<StreamWorker> worker) {
    StreamWorker& self = *worker;
    std::lock_guard lock(self.mutex_);
    self.endNotification(MCI_NOTIFY_ABORTED);
    self.playing_ = false;
    self.request_ = {StreamRequest::Kind::Quit, self.request_.generation + 1, std::nullopt, 0, false};
    self.quitting_ = std::move(worker);
    self.changed_.notify_all();
}

MCIERROR StreamWorker::waitUntilHalted() {
    std::unique_lock lock(mutex_);
    const std::uint64_t frames = request_.end - std::min(request_.end, playFrom_);
    const auto runTime = std::chrono::milliseconds(frames * 1000 / static_cast<std::uint64_t>(format_.rate));
    if (changed_.wait_for(lock, runTime + waitMargin, [this] { return !playing_; }))
        return runError_;
    lock.unlock();
    halt();
    return MCIERR_HARDWARE;
}

bool StreamWorker::playing() const {
    std::lock_guard lock(mutex_);
    return playing_;
}

MCIERROR StreamWorker::lastError() const {
    std::lock_guard lock(mutex_);
    return playing_ ? 0 : runError_;
}

// The output's published count is read without the worker's lock (and never takes the output's); a
// count taken while the worker went on to another run (or start of the output) is not added, and
// within a run the position never runs back.
std::uint64_t StreamWorker::position() const {
    std::uint64_t from = 0, serial = 0;
    OutputBackend* output = nullptr;
    {
        std::lock_guard lock(mutex_);
        if (!playing_ || runGeneration_ != request_.generation || !runStarted_)
            return positionWithoutOutput();
        from = runFrom_;
        serial = runSerial_;
        output = publishedOutput_;
    }
    const std::uint64_t played = output->publishedFramesPlayed();
    std::lock_guard lock(mutex_);
    if (runSerial_ != serial || !runStarted_)
        return positionWithoutOutput();
    shownInRun_ = std::max(shownInRun_, std::min(from + played, length_));
    return shownInRun_;
}

// While the output plays none of the run asked for: where the run starts, or goes on from once its
// output was lost, when the worker has taken the request; where it was asked to start until then.
std::uint64_t StreamWorker::positionWithoutOutput() const {
    if (!playing_)
        return stopped_;
    return runGeneration_ == request_.generation ? std::max(std::min(runFrom_, length_), shownInRun_)
                                                 : playFrom_;
}

std::uint64_t StreamWorker::length() const {
    std::lock_guard lock(mutex_);
    return length_;
}

// --- the worker's thread ---------------------------------------------------------------------------

void StreamWorker::work() {
    std::uint64_t handled = 0;
    for (;;) {
        StreamRequest request = nextRequest(handled);
        while (request.kind == StreamRequest::Kind::Play)
            request = serve(request);
        if (request.kind == StreamRequest::Kind::Quit)
            break;
        handled = request.generation;
    }
    if (output_)
        output_->stop();
    std::shared_ptr<StreamWorker> last;
    std::lock_guard lock(mutex_);
    last = std::move(quitting_); // let go once the lock is released, with the thread's own
}

StreamRequest StreamWorker::nextRequest(std::uint64_t handled) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return request_.generation != handled; });
    return request_;
}

std::optional<StreamRequest> StreamWorker::newerRequest(std::uint64_t generation) {
    std::lock_guard lock(mutex_);
    if (request_.generation == generation)
        return std::nullopt;
    return request_;
}

// Plays what the request asks for, going on with the requests that come while it plays; returns
// the first request that is not a play, or a play that came after the last run had ended.
StreamRequest StreamWorker::serve(StreamRequest request) {
    std::uint64_t from = 0;
    {
        std::lock_guard lock(mutex_);
        from = request.from.value_or(stopped_);
    }
    for (;;) {
        const RunEnd ended = run(from, request);
        const std::uint64_t reached = from + ended.played;
        if (!ended.next) {
            publishEnd(request, reached, ended.error);
            return nextRequest(request.generation);
        }
        request = *ended.next;
        if (request.kind != StreamRequest::Kind::Play) {
            publishHalt(request, reached);
            return request;
        }
        from = request.from.value_or(reached);
    }
}

// One run, from `from` to the request's end. `request` follows the plays that let the run go on,
// and `from` the frame the run goes on from after its output was lost and opened again; the run's
// end says how many frames were heard from there.
StreamWorker::RunEnd StreamWorker::run(std::uint64_t& from, StreamRequest& request) {
    publishRun(request.generation, from, false);
    if (from >= request.end)
        return {};
    if (MCIERROR error = startRun(from, request.end, answerLimit, request.generation))
        return {0, error, newerRequest(request.generation)};
    publishRun(request.generation, from, true);
    for (;;) {
        Clock::time_point lastHeard;
        if (std::optional<RunEnd> ended = keepFeeding(from, request, lastHeard))
            return *ended;
        if (!rideOut(from, request, lastHeard))
            return {0, MCIERR_NO_AUDIO_OUTPUT, newerRequest(request.generation)};
    }
}

// Positions the source, reads the first few frames and opens the output on them. Until the worker
// has an output, one is chosen meanwhile on a thread of its own: loading the output's library and
// connecting to the sound server then take none of the time the source takes to get ready (a MIDI
// file's SoundFont, a drive's spin-up).
// A request that came while the first frames were read (a slow drive) and does not let the run go
// on is served instead: the output is not opened for a run that is over already.
MCIERROR StreamWorker::startRun(std::uint64_t from, std::uint64_t end, std::chrono::milliseconds limit,
                                std::optional<std::uint64_t> generation) {
    if (!output_ && !choosing_.valid())
        choosing_ = std::async(std::launch::async, [format = format_] {
            nameThisThread("mci-output");
            std::unique_ptr<OutputBackend> chosen;
            chooseOutput(format, chosen);
            return chosen;
        });
    if (MCIERROR error = source_->prepare())
        return error;
    if (!std::exchange(populated_, true)) {
        ring_.populate();
        populatePages(scratch_.get(), scratchFrames * format_.bytesPerFrame());
    }
    if (!source_->seek(from))
        return MCIERR_HARDWARE;
    ring_.clear(); // the output is stopped: neither side of the ring runs
    fed_ = from;
    end_ = end;
    sourceDone_ = false;
    cutShort_ = 0;
    fillRing(startFrames(format_));
    if (generation)
        if (const std::optional<StreamRequest> next = newerRequest(*generation);
            next && !(next->kind == StreamRequest::Kind::Play && !next->from && next->end == end))
            return MCIERR_HARDWARE; // not heard of: the newer request is served
    return openOutput(limit);
}

MCIERROR StreamWorker::openOutput(std::chrono::milliseconds limit) {
    if (!output_) {
        std::unique_ptr<OutputBackend> chosen = choosing_.get();
        if (!chosen)
            return MCIERR_NO_AUDIO_OUTPUT;
        output_ = std::move(chosen);
        std::lock_guard lock(mutex_);
        publishedOutput_ = output_.get();
    }
    return output_->start(
        ring_, [this] { wake(); }, limit);
}

// Feeds the run until it ends (at its end, or by a newer request that does not let it go on), or
// until the output is lost (nullopt; lastHeard then says when it last played a frame).
std::optional<StreamWorker::RunEnd> StreamWorker::keepFeeding(std::uint64_t from, StreamRequest& request,
                                                              Clock::time_point& lastHeard) {
    const auto period = output_->wakes() ? wokenPeriod : feedPeriod;
    bool finished = false;
    std::uint64_t lastPlayed = 0;
    lastHeard = Clock::now();
    std::optional<std::uint64_t> mark = source_->markAfter(from);
    for (;;) {
        if (std::optional<StreamRequest> next = newerRequest(request.generation)) {
            const bool goesOn =
                next->kind == StreamRequest::Kind::Play && !next->from && next->end == request.end;
            if (!goesOn) {
                output_->stop();
                return RunEnd{output_->takeFramesPlayed(), 0, next};
            }
            request = *next;
            publishRun(request.generation, from, true);
        }
        fillRing(ringFrames(format_));
        if (sourceDone_ && !std::exchange(finished, true))
            output_->finish();
        const std::uint64_t played = output_->framesPlayed();
        if (played != lastPlayed || (ring_.readable() == 0 && !finished)) {
            lastPlayed = played;
            lastHeard = Clock::now();
        }
        if (finished && output_->flushed()) {
            output_->stop();
            return RunEnd{output_->takeFramesPlayed(), cutShort_, std::nullopt};
        }
        if (output_->failure() != 0 || Clock::now() - lastHeard > stallLimit) {
            if (!finished || from + played < end_)
                return std::nullopt;
            // Every frame of the run was counted as played: the run has played out, even when the
            // server never answers the drain (it can lose one when its sink rewinds another
            // stream). Let go without waiting for a server that may not answer; the run's frames
            // are all counted, whatever a report that came in behind since says.
            output_->abandon();
            output_->takeFramesPlayed();
            return RunEnd{end_ - from, cutShort_, std::nullopt};
        }
        sleep(std::min<std::chrono::milliseconds>(period, untilNextMark(from + played, mark)));
    }
}

// Signals the marks of the source that the frames heard have reached, and says how long until the
// next one is heard (a little after, so that it has been by then).
std::chrono::milliseconds StreamWorker::untilNextMark(std::uint64_t heard,
                                                      std::optional<std::uint64_t>& mark) {
    while (mark && heard >= *mark) {
        signalChange();
        mark = source_->markAfter(heard);
    }
    if (!mark)
        return wokenPeriod;
    const std::uint64_t frames = *mark - heard;
    return std::chrono::milliseconds(frames * 1000 / static_cast<std::uint64_t>(format_.rate) + 1) +
           markLag / 4;
}

// The output was lost in the middle of a run: closes it without waiting for the server, then
// opens it again until a server answers or the time is up: two seconds without a server, counted
// from the failure, or from the last frame heard when the output froze. `from` becomes the last
// frame heard: the run goes on from there (a jump back, so the change is signalled), or ends there.
bool StreamWorker::rideOut(std::uint64_t& from, const StreamRequest& request, Clock::time_point lastHeard) {
    const bool froze = output_->failure() == 0;
    output_->abandon();
    from += output_->takeFramesPlayed();
    publishRun(request.generation, from, false);
    const auto deadline = froze ? lastHeard + rideOutLimit : Clock::now() + rideOutLimit;
    for (auto now = Clock::now(); now < deadline && !newerRequest(request.generation); now = Clock::now()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        if (startRun(from, end_, std::max(left, std::chrono::milliseconds(1))) == 0) {
            publishRun(request.generation, from, true);
            signalChange();
            return true;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(reopenPeriod, deadline - Clock::now()));
    }
    return false;
}

// Reads whole frames from the source into the ring until the ring holds upToFrames (or is full)
// or this run's frames are all in it.
void StreamWorker::fillRing(std::uint64_t upToFrames) {
    const std::size_t frameBytes = format_.bytesPerFrame();
    while (!sourceDone_) {
        const std::uint64_t room = std::min<std::uint64_t>(
            ring_.writable() / frameBytes, upToFrames - std::min(upToFrames, ring_.readable() / frameBytes));
        const std::uint64_t frames =
            std::min<std::uint64_t>({room, end_ - fed_, static_cast<std::uint64_t>(scratchFrames)});
        if (frames == 0)
            return;
        const std::size_t got = source_->read(scratch_.get(), static_cast<std::size_t>(frames));
        ring_.write(scratch_.get(), got * frameBytes);
        fed_ += got;
        if (got < frames) {
            end_ = fed_;
            cutShort_ = source_->readFailure();
            std::lock_guard lock(mutex_);
            length_ = fed_;
        }
        sourceDone_ = fed_ == end_;
    }
}

void StreamWorker::publishRun(std::uint64_t generation, std::uint64_t from, bool started) {
    std::lock_guard lock(mutex_);
    if (!started && generation != runGeneration_)
        shownInRun_ = 0; // a run of a new request, not one going on after its output was lost
    runGeneration_ = generation;
    runFrom_ = from;
    if (started && !runStarted_)
        ++runSerial_;
    runStarted_ = started;
}

// A run ended by itself: unless a newer request came meanwhile, the device is stopped there, its
// notification says how the run ended, and the change is signalled.
void StreamWorker::publishEnd(const StreamRequest& request, std::uint64_t position, MCIERROR error) {
    {
        std::lock_guard lock(mutex_);
        runStarted_ = false;
        if (request_.generation != request.generation)
            return;
        playing_ = false;
        stopped_ = std::min(position, length_);
        runError_ = error;
        endNotification(error != 0 ? MCI_NOTIFY_FAILURE : MCI_NOTIFY_SUCCESSFUL);
    }
    changed_.notify_all();
    signalChange();
}

void StreamWorker::endNotification(unsigned value) {
    if (notify_)
        postNotification(*notify_, value);
    notify_.reset();
}

// A run was halted by a stop or a pause: the frame it reached replaces the estimate made at the
// request, unless a seek set the position since. A play posted meanwhile (a pause quickly undone)
// goes on from that frame too, so that nothing is lost or heard twice.
void StreamWorker::publishHalt(const StreamRequest& request, std::uint64_t position) {
    std::lock_guard lock(mutex_);
    runStarted_ = false;
    if (!request.exactStop || seekGeneration_ > request.generation)
        return;
    const std::uint64_t reached = std::min(position, length_);
    if (request_.generation == request.generation) {
        stopped_ = reached;
    } else if (request_.kind == StreamRequest::Kind::Play && !request_.from) {
        stopped_ = reached;
        playFrom_ = reached;
    }
}

// The wake is remembered until the worker sleeps, so none is lost. The output calls it from its
// own thread, holding its own lock: the worker's lock is never held while calling the output.
void StreamWorker::wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    changed_.notify_all();
}

void StreamWorker::sleep(std::chrono::milliseconds period) {
    std::unique_lock lock(mutex_);
    const std::uint64_t generation = runGeneration_;
    changed_.wait_for(lock, period, [&] { return woken_ || request_.generation != generation; });
    woken_ = false;
}

} // namespace mci
