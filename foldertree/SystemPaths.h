#pragma once

#include <string>

#include "foldertree/PathNormalize.h"

// Whether `path` names an existing directory. Asking about a drive without
// a medium shows no critical-error box.
bool DirectoryExists(const std::wstring& path);

// The running system's answers for NormalizePath.
const PathSystem& SystemPaths();
