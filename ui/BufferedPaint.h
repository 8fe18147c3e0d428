#pragma once

#include <windows.h>

#include <optional>

#include "ui/GdiHandles.h"

// Paints a window's WM_PAINT through an off-screen bitmap of its client
// area, so that the window never shows a half-drawn state: draw on Canvas,
// then Present copies it to the window. Ends the paint when it goes.
class TBufferedPaint {
public:
    explicit TBufferedPaint(HWND window);
    ~TBufferedPaint();
    TBufferedPaint(const TBufferedPaint&) = delete;
    TBufferedPaint& operator=(const TBufferedPaint&) = delete;

    HDC Canvas() const { return fCanvas.Get(); }
    const RECT& Client() const { return fClient; }
    void Present() const;

private:
    HWND fWindow;
    PAINTSTRUCT fPaint{};
    RECT fClient{};
    UniqueMemoryDC fCanvas;
    UniqueBitmap fBitmap;
    std::optional<SelectedObject> fSelectedBitmap;
};
