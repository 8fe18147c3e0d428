#include "core/GlobalSettings.h"

#include <atomic>

namespace {

// Atomic: the setting is changed on the user-interface thread but may be
// read by any thread that draws.
std::atomic<TQvDPIScaling> gDPIScaling{qvdsEnabled};

constexpr double kDesignPixelsPerInch = 96.0;

// Virtual-key codes, spelled out: this file is built without the Windows headers too.
constexpr TShortCut kKeyReturn = 0x0D;
constexpr TShortCut kKeyDelete = 0x2E;
constexpr TShortCut kKeyF2 = 0x71;
constexpr TShortCut kKeyF5 = 0x74;
constexpr TShortCut kKeyF10 = 0x79;

TShortCut gShortcuts[] = {
    kKeyF5,              // qvsRefresh
    kKeyDelete,          // qvsDelete
    kKeyF2,              // qvsRename
    scShift | kKeyF10,   // qvsSystemMenu
    scAlt | kKeyReturn,  // qvsProperties
};

}  // namespace

TQvDPIScaling DPIScaling() noexcept { return gDPIScaling.load(); }

void SetDPIScaling(TQvDPIScaling scaling) noexcept { gDPIScaling.store(scaling); }

double DpiScale(int pixelsPerInch) noexcept {
    if (DPIScaling() == qvdsDisabledInternalEx) return 1.0;
    return pixelsPerInch / kDesignPixelsPerInch;
}

TShortCut QvShortcut(TQvShortcut shortcut) noexcept { return gShortcuts[shortcut]; }

void SetQvShortcut(TQvShortcut shortcut, TShortCut value) noexcept { gShortcuts[shortcut] = value; }
