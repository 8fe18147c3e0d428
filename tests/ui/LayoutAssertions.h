#pragma once

#include <windows.h>

#include <array>

#include "ui/WinControl.h"

// Rectangles as comparable, printable values: left, top, right, bottom.
using Edges = std::array<LONG, 4>;

inline Edges EdgesOf(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// Where the control's window really is, in its parent's client area.
inline Edges WindowEdges(TWinControl& control) {
    RECT rect;
    GetWindowRect(control.Handle(), &rect);
    MapWindowPoints(nullptr, GetParent(control.Handle()), reinterpret_cast<POINT*>(&rect), 2);
    return EdgesOf(rect);
}

// The character height of a GDI font, as its description holds it.
inline LONG FontHeightOf(HFONT font) {
    LOGFONTW description{};
    GetObjectW(font, sizeof description, &description);
    return description.lfHeight;
}
