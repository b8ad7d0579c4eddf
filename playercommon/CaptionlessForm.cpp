/*
 * Takes the caption bar out of the window's style and answers the hit test itself, from the state
 * of the left button.
 */
#include "playercommon/CaptionlessForm.h"

void TCaptionlessForm::CreateWindowParams(TCreateParams& params) {
    TForm::CreateWindowParams(params);
    params.Style &= ~WS_CAPTION;
}

void TCaptionlessForm::Dispatch(TMessage& message) {
    if (message.Msg == WM_NCHITTEST)
        WMNCHitTest(message);
    else
        TForm::Dispatch(message);
}

void TCaptionlessForm::WMNCHitTest(TMessage& message) {
    // Bit 0x8000 is set while the button is down.
    message.Result = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) ? HTCAPTION : HTCLIENT;
}
