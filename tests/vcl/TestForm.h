// A small form read from a test description, with the fields and handlers the descriptions
// under tests/vcl/resources bind to.
#pragma once

#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timer.h"

class TTestForm : public TForm {
  public:
    TTestForm(TComponent* owner, const std::string& description) : TForm(owner) {
        PublishField("Panel", Panel);
        PublishField("Caption", Caption);
        PublishField("Button", Button);
        PublishClass<TTimer>(); // the descriptions' timers have no field
        PublishMethod("FormShow", &TTestForm::FormShow);
        PublishMethod("ButtonClick", &TTestForm::ButtonClick);
        PublishMethod("TickerTimer", &TTestForm::TickerTimer);
        ReadForm(description);
    }

    TPanel* Panel = nullptr;
    TLabel* Caption = nullptr;
    TBitBtn* Button = nullptr;
    int shows = 0, clicks = 0, ticks = 0;
    std::function<void()> onTick;

    void FormShow(TObject*) { ++shows; }
    void ButtonClick(TObject* sender) { clicks += sender == Button; }
    void TickerTimer(TObject*) {
        ++ticks;
        if (onTick)
            onTick();
    }
};
