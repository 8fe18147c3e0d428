#pragma once

#include <optional>
#include <string_view>

#include "core/ZipEntry.h"

// Turns an entry's stored name into the path the tree shows. The name is
// UTF-8 when general-purpose flag bit 11 is set, else code page 437.
//
// Names come from untrusted archives and are only ever shown, never joined
// to a file-system path, so they are kept as text: "/" and "\" both separate
// parts (old Windows tools wrote "\"), empty parts and "." parts are dropped
// (so "/etc/x" and "./x" lose their leading parts), and ".." or a drive
// letter such as "C:" stays a part of its own, shown as it is written. A
// name ending with a separator is a folder. A name with no part left (such
// as "" or "/") names nothing and gives no entry.
std::optional<ZipEntry> ZipEntryFromName(std::string_view name, bool isUtf8);
