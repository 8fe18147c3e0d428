#pragma once

#include <string>

// The full path of the running executable.
std::wstring ModulePath();

// `path` less its last component and the backslash before it.
std::wstring DirectoryOf(const std::wstring& path);
