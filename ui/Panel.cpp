/*
 * Gives panels their own window class name on top of the base control's window parameters.
 */
#include "ui/Panel.h"

void TPanel::CreateParams(TCreateParams& Params) const {
    TWinControl::CreateParams(Params);
    Params.ClassName = L"ChromadexPanel";
}
