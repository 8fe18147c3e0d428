/*
 * TBufferedPaint begins the paint, reads the client size and builds a TOffscreenCanvas: a memory
 * DC with a compatible bitmap selected into it. Present copies only the invalid rectangle back to
 * the window. Teardown runs in reverse: the bitmap is deselected before the DC and bitmap are
 * freed, and the canvas goes before EndPaint.
 */
#include "ui/BufferedPaint.h"

#include <algorithm>

TOffscreenCanvas::TOffscreenCanvas(HDC target, const RECT& client) : fTarget(target) {
    fCanvas.Reset(CreateCompatibleDC(target));
    // A bitmap of no size cannot be made; an empty client still gets a pixel.
    fBitmap.Reset(CreateCompatibleBitmap(target, std::max(1L, client.right), std::max(1L, client.bottom)));
    fSelectedBitmap.emplace(fCanvas.Get(), fBitmap.Get());
}

TOffscreenCanvas::~TOffscreenCanvas() { fSelectedBitmap.reset(); }

void TOffscreenCanvas::CopyTo(const RECT& area) const {
    BitBlt(fTarget, area.left, area.top, area.right - area.left, area.bottom - area.top, fCanvas.Get(), area.left,
           area.top, SRCCOPY);
}

TBufferedPaint::TBufferedPaint(HWND window) : fWindow(window) {
    const HDC target = BeginPaint(window, &fPaint);
    GetClientRect(window, &fClient);
    fCanvas.emplace(target, fClient);
}

TBufferedPaint::~TBufferedPaint() {
    fCanvas.reset();
    EndPaint(fWindow, &fPaint);
}

void TBufferedPaint::Present() const { fCanvas->CopyTo(fPaint.rcPaint); }
