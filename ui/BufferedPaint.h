#pragma once

#include <windows.h>

#include <optional>

#include "ui/GdiHandles.h"

// An off-screen bitmap of a window's client area to draw on, copied to the
// window's device context at once, so that the window never shows a
// half-drawn state.
class TOffscreenCanvas {
public:
    TOffscreenCanvas(HDC target, const RECT& client);
    ~TOffscreenCanvas();
    TOffscreenCanvas(const TOffscreenCanvas&) = delete;
    TOffscreenCanvas& operator=(const TOffscreenCanvas&) = delete;

    HDC Canvas() const { return fCanvas.Get(); }
    // Copies `area` of the bitmap to the same place of the target.
    void CopyTo(const RECT& area) const;

private:
    HDC fTarget;
    UniqueMemoryDC fCanvas;
    UniqueBitmap fBitmap;
    std::optional<SelectedObject> fSelectedBitmap;
};

// Paints a window's WM_PAINT through an off-screen bitmap of its client
// area, so that the window never shows a half-drawn state: draw on Canvas,
// then Present copies it to the window. Ends the paint when it goes.
class TBufferedPaint {
public:
    explicit TBufferedPaint(HWND window);
    ~TBufferedPaint();
    TBufferedPaint(const TBufferedPaint&) = delete;
    TBufferedPaint& operator=(const TBufferedPaint&) = delete;

    HDC Canvas() const { return fCanvas->Canvas(); }
    const RECT& Client() const { return fClient; }
    void Present() const;

private:
    HWND fWindow;
    PAINTSTRUCT fPaint{};
    RECT fClient{};
    std::optional<TOffscreenCanvas> fCanvas;
};
