// TTimer: runs OnTimer every Interval milliseconds while Enabled, also while a modal box is up.
#pragma once

#include "Classes.h"

class TTimer : public TComponent {
  public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned milliseconds);
    TNotifyEvent OnTimer;

    void SetProperty(const std::string& name, const TValue& value) override;
    bool SetEvent(const std::string& name, TNotifyEvent handler) override;

  private:
    static void Tick(void* data);
    void Schedule();
    void Cancel();
    bool enabled_ = true;
    unsigned interval_ = 1000;
    bool inHandler_ = false;
    std::string lastFailure_;
};
