/*
 * Asks the shell for the item's SHDESCRIPTIONID; any answer but S_OK yields the default, Id kNone
 * and no class id.
 */
#include "shell/DescriptionId.h"

ShellDescriptionId DescriptionIdOf(IShellFolder& folder, PidlView item) {
    SHDESCRIPTIONID description{};
    if (SHGetDataFromIDListA(&folder, item.Get(), SHGDFIL_DESCRIPTIONID, &description, sizeof description) != S_OK) {
        return {};
    }
    return {static_cast<int>(description.dwDescriptionId), description.clsid};
}
