#pragma once

#include <string_view>
#include <vector>

#include "core/ZipEntry.h"

// The archive's entries with the folders that their paths imply, as a user
// expects to see them: every folder once, at its first mention, after its
// own parent folder and before the entry that implies it; a later entry for a
// folder already shown is dropped. Files stay as they are, in their order.
// Paths are compared exactly, as zip names are; the tree compares texts
// without regard to case itself.
//
// Each synthesised folder holds its whole path, so a hostile name nested
// thousands of levels deep would cost memory quadratic in its length. The
// paths looked up and synthesised may therefore total at most four times the
// characters of the entries' own paths plus 64 Ki; beyond that (never for a
// real archive) this raises EQvException `The zip archive "<archiveName>" is
// damaged: its folders are nested too deeply.`.
std::vector<ZipEntry> AddImpliedFolders(std::vector<ZipEntry> entries, std::wstring_view archiveName);
