#pragma once

// The shell's own data object for a list of files, as a drag offers it to
// Explorer and other drop targets.

#include <windows.h>

#include <objidl.h>

#include <string>
#include <vector>

#include "core/ComPtr.h"

// The shell data object of `names`: from their folder when all of them lie
// in one folder (compared without regard to letter case), else from the
// desktop with each name parsed whole. Empty for no names. Raises ComError
// when the shell cannot parse a name or its folder (a file that no longer
// exists) or gives no data object.
ComPtr<IDataObject> ShellDataObjectFor(const std::vector<std::wstring>& names);
