#pragma once

#include "ui/WinControl.h"

// A plain child window that holds other controls: no bevel, no caption,
// filled with its colour (its parent's unless it has its own).
class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* AOwner) : TWinControl(AOwner) {}

protected:
    void CreateParams(TCreateParams& Params) const override;
};
