// The window frame both players share: a dialog frame without a title bar, dragged by the
// form's own surface and frame while the left button is down.
#pragma once

#include "vcl/Forms.h"

class TCaptionlessForm : public TForm {
  public:
    using TForm::TForm;

    // WM_NCHITTEST goes to WMNCHitTest, every other message to the inherited dispatch.
    void Dispatch(TMessage& message) override;

  protected:
    // The inherited parameters of a dialog without border icons, less the caption bar.
    void CreateWindowParams(TCreateParams& params) override;
    // With the left button down the form's own area acts as a caption bar (HTCAPTION), so it
    // drags the window; otherwise it is client area (HTCLIENT).
    void WMNCHitTest(TMessage& message);
};
