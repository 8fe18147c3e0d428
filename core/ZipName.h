#pragma once

#include <optional>
#include <string_view>

#include "core/ZipEntry.h"

// Turns an entry's stored name into the path the tree shows. The name is
// UTF-8 when general-purpose flag bit 11 is set, else code page 437.
//
// Names come from untrusted archives, and the tree joins them behind the
// archive's own path, so no part may lead out of the archive: "/" and "\"
// both separate parts (old Windows tools wrote "\"), and empty parts, parts
// of nothing but dots and blanks ("." and "..", which Windows reads as the
// folder itself or its parent) and drive parts ("C:") are dropped, the rest
// of the name kept: "../Alpha/" is the folder "Alpha" inside the archive, as
// an extracting tool would make it. A name ending with a separator is a
// folder. A name with no part left (such as "", "/" or "..") names nothing
// and gives no entry.
std::optional<ZipEntry> ZipEntryFromName(std::string_view name, bool isUtf8);
