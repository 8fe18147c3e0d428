#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Paths as chromadex-info takes them from its command line (UTF-16) and as
// the file system library uses them; the conversion differs by platform.
std::filesystem::path FileSystemPath(const std::wstring& text);
std::wstring PathText(const std::filesystem::path& path);

// The names an argument with * or ? matches, as the platform matches them
// (FindFirstFileW on Windows, glob elsewhere); empty when none matches.
std::vector<std::wstring> ExpandWildcard(const std::wstring& pattern);
