#pragma once

#include <windows.h>

#include <shlobj.h>

#include <optional>

#include "shell/PidlView.h"

// What the shell says an item is (SHDESCRIPTIONID): an id such as 3 for a
// file-system directory or 9 for a network drive, and the item's class id.
struct ShellDescriptionId {
    static constexpr int kNone = -1;

    // kNone when the shell gave no description.
    int Id = kNone;
    // Present exactly when Id is not kNone.
    std::optional<CLSID> ClassId;
};

ShellDescriptionId DescriptionIdOf(IShellFolder& folder, PidlView item);
