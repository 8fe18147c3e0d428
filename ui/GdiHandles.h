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
}  // namespace gdihandles_detail

using UniqueFont = UniqueResource<HFONT, &gdihandles_detail::DeleteGdiObject<HFONT>>;
using UniqueBrush = UniqueResource<HBRUSH, &gdihandles_detail::DeleteGdiObject<HBRUSH>>;
// The screen's device context from GetDC(nullptr).
using UniqueScreenDC = UniqueResource<HDC, &gdihandles_detail::ReleaseScreenDC>;
