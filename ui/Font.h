#pragma once

#include <windows.h>

#include <string>

#include "ui/GdiHandles.h"

// A font described by face name and character height in pixels, with the
// GDI font made from that description. Move-only: the handle has one owner.
class TFont {
public:
    TFont(std::wstring face, int height);

    const std::wstring& Name() const { return fName; }
    // The character height in pixels (the cell height less internal leading).
    int Height() const { return fHeight; }
    HFONT Handle() const { return fHandle.Get(); }

    // The same face at `height` pixels.
    TFont WithHeight(int height) const { return TFont(fName, height); }

private:
    std::wstring fName;
    int fHeight;
    UniqueFont fHandle;
};

// The font of a control that neither has its own nor a parent to inherit
// from: Tahoma, 11 pixels.
const TFont& DefaultFont();
