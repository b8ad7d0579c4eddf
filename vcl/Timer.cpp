#include "Timer.h"

#include <FL/Fl.H>

#include "Application.h"

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
    Schedule();
}

TTimer::~TTimer() {
    Cancel();
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Cancel();
    Schedule();
}

void TTimer::SetInterval(unsigned milliseconds) {
    interval_ = milliseconds;
    Cancel();
    Schedule();
}

void TTimer::Schedule() {
    if (enabled_ && interval_ > 0)
        Fl::add_timeout(interval_ / 1000.0, Tick, this);
}

void TTimer::Cancel() {
    Fl::remove_timeout(Tick, this);
}

// The next tick is scheduled before the handler runs, so a handler that raises leaves the timer
// running. While the handler is still busy (a message box of its own, or the exception display
// it raised, holds a modal loop), further ticks are skipped rather than stacking boxes; a tick
// that keeps failing the same way is shown once.
void TTimer::Tick(void* data) {
    auto* timer = static_cast<TTimer*>(data);
    Fl::repeat_timeout(timer->interval_ / 1000.0, Tick, timer);
    if (timer->inHandler_)
        return;
    timer->inHandler_ = true;
    Application->DispatchRepeatingEvent(timer->OnTimer, timer, timer->lastFailure_);
    timer->inHandler_ = false;
}

void TTimer::SetProperty(const std::string& name, const TValue& value) {
    if (name == "Enabled")
        SetEnabled(value.AsBoolean());
    else if (name == "Interval")
        SetInterval(static_cast<unsigned>(value.AsInteger()));
    else
        TComponent::SetProperty(name, value);
}

bool TTimer::SetEvent(const std::string& name, TNotifyEvent handler) {
    return BindEvent(name, "OnTimer", OnTimer, handler) || TComponent::SetEvent(name, std::move(handler));
}
