#include "core/GlobalSettings.h"

#include <atomic>

namespace {

// Atomic: the setting is changed on the user-interface thread but may be
// read by any thread that draws.
std::atomic<TQvDPIScaling> gDPIScaling{qvdsEnabled};

constexpr double kDesignPixelsPerInch = 96.0;

}  // namespace

TQvDPIScaling DPIScaling() noexcept { return gDPIScaling.load(); }

void SetDPIScaling(TQvDPIScaling scaling) noexcept { gDPIScaling.store(scaling); }

double DpiScale(int pixelsPerInch) noexcept {
    if (DPIScaling() == qvdsDisabledInternalEx) return 1.0;
    return pixelsPerInch / kDesignPixelsPerInch;
}
