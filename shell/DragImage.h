#pragma once

// The shell's drag images (Vista and later): the object that draws the
// image over a drop target, and the image a drag started here carries.

#include <windows.h>

#include <objidl.h>
#include <shlobj.h>

#include <string>

#include "core/ComPtr.h"

// The shell's drag-image object as a drop target's helper; empty before
// Vista and when the shell cannot make one.
ComPtr<IDropTargetHelper> CreateDropTargetHelper() noexcept;

// The shell's drag-image object with `data` given the thumbnail of `name`
// at `width` × `height` as its image; empty before Vista and when the
// object, the thumbnail or the image cannot be made (the drag then goes on
// without one).
ComPtr<IDragSourceHelper> CreateDragSourceImage(IDataObject& data, const std::wstring& name, int width,
                                                int height) noexcept;
