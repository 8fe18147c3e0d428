/*
 * Builds a GDI font from a face name and character height, throwing with the system's error text
 * when creation fails, and supplies the shared default font.
 */
#include "ui/Font.h"

#include "core/QvException.h"
#include "core/SystemError.h"

TFont::TFont(std::wstring face, int height) : fName(std::move(face)), fHeight(height) {
    LOGFONTW description{};
    // A negative height asks for the character height rather than the cell's.
    description.lfHeight = -fHeight;
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfQuality = DEFAULT_QUALITY;
    // Copies at most LF_FACESIZE - 1 characters so the terminator that the zeroed description
    // already holds survives; longer names are cut.
    fName.copy(description.lfFaceName, LF_FACESIZE - 1);
    fHandle.Reset(CreateFontIndirectW(&description));
    if (!fHandle) throw EQvException(L"Cannot create the font " + fName + L". " + SystemErrorMessage(GetLastError()));
}

const TFont& DefaultFont() {
    static const TFont font(L"Tahoma", 11);
    return font;
}
