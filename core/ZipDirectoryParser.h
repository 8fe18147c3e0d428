#pragma once

#include <string_view>
#include <vector>

#include "core/Stream.h"
#include "core/ZipEntry.h"

// Reads the central directory of the zip archive in `archive` and returns its
// entries in the archive's order (names as ZipEntryFromName gives them; no
// implied folders). Reads only the archive's tail (the end record, its
// comment of up to 64 KiB and a zip64 locator) and the directory itself,
// block by block.
//
// The archive is untrusted: every count, offset and size is checked against
// the bytes that are present before anything is read or allocated for it.
// Raises EQvException `The file "<archiveName>" is not a zip archive.` when
// no end record ends the file exactly (trailing bytes after the comment
// included), and `The zip archive "<archiveName>" is damaged: <reason>.`
// when its records contradict each other or the file. A damaged directory
// yields no entries at all rather than a list that silently lacks some.
std::vector<ZipEntry> ReadZipDirectory(TStream& archive, std::wstring_view archiveName);
