#pragma once

#include <memory>

#include "icc/IOParams.h"
#include "ui/Component.h"

// The image input/output component. In this program it carries the
// parameter set whose input profile slot holds the profile being shown.
class TQuiveraIO : public TComponent {
public:
    // Without an owner it belongs to whoever made it, as before it was a
    // component.
    explicit TQuiveraIO(TComponent* AOwner = nullptr);

    // The parameter set in use: the component's own, since the images it
    // holds here carry none of their own.
    TIOParams& Params() { return *fParams; }

private:
    std::unique_ptr<TIOParams> fParams;
};
