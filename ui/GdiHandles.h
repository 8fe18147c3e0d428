#pragma once

// Owners of the GDI objects the controls make, each freed with the function
// that matches how it was made.

#include <windows.h>

#include "core/UniqueResource.h"

namespace gdihandles_detail {
template <typename T>
void DeleteGdiObject(T object) noexcept {
    DeleteObject(object);
}
inline void ReleaseScreenDC(HDC dc) noexcept { ReleaseDC(nullptr, dc); }
inline void DeleteMemoryDC(HDC dc) noexcept { DeleteDC(dc); }
}  // namespace gdihandles_detail

using UniqueFont = UniqueResource<HFONT, &gdihandles_detail::DeleteGdiObject<HFONT>>;
using UniqueBrush = UniqueResource<HBRUSH, &gdihandles_detail::DeleteGdiObject<HBRUSH>>;
// The screen's device context from GetDC(nullptr).
using UniqueScreenDC = UniqueResource<HDC, &gdihandles_detail::ReleaseScreenDC>;
using UniqueBitmap = UniqueResource<HBITMAP, &gdihandles_detail::DeleteGdiObject<HBITMAP>>;
// A device context from CreateCompatibleDC.
using UniqueMemoryDC = UniqueResource<HDC, &gdihandles_detail::DeleteMemoryDC>;

// Selects a GDI object into a device context for one scope and puts the
// previous one back, so that the object can be freed afterwards.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) noexcept : fDc(dc), fPrevious(SelectObject(dc, object)) {}
    ~SelectedObject() { SelectObject(fDc, fPrevious); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC fDc;
    HGDIOBJ fPrevious;
};
