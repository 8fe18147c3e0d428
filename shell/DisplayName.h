#pragma once

#include <windows.h>

#include <shlobj.h>

#include <string>

#include "shell/PidlView.h"

// The name `folder` gives `item` (a list relative to it) for the SHGDN
// `flags`. Never fails: when the shell gives no name for SHGDN_NORMAL it is
// asked once more for the parsing name (SHGDN_FORPARSING); otherwise the
// result is empty. A name that comes back empty is returned as it is.
std::wstring ShellDisplayName(IShellFolder& folder, PidlView item, SHGDNF flags);
