#pragma once

// The file names a drag-and-drop data object carries in the shell's
// file-drop format.

#include <windows.h>

#include <objidl.h>

#include <string>
#include <vector>

// The paths of `data`'s CF_HDROP (asked for as content, index -1, in global
// memory), in their order; empty when the object does not give that format.
// Raises std::bad_alloc.
std::vector<std::wstring> ReadDroppedFiles(IDataObject& data);

// Whether `data` says it can give CF_HDROP in that form.
bool OffersDroppedFiles(IDataObject& data) noexcept;
