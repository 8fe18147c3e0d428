#include "ui/BufferedPaint.h"

#include <algorithm>

TBufferedPaint::TBufferedPaint(HWND window) : fWindow(window) {
    const HDC target = BeginPaint(window, &fPaint);
    GetClientRect(window, &fClient);
    fCanvas.Reset(CreateCompatibleDC(target));
    // A bitmap of no size cannot be made; an empty client still gets a pixel.
    fBitmap.Reset(CreateCompatibleBitmap(target, std::max(1L, fClient.right), std::max(1L, fClient.bottom)));
    fSelectedBitmap.emplace(fCanvas.Get(), fBitmap.Get());
}

TBufferedPaint::~TBufferedPaint() {
    fSelectedBitmap.reset();
    EndPaint(fWindow, &fPaint);
}

void TBufferedPaint::Present() const {
    const RECT& dirty = fPaint.rcPaint;
    BitBlt(fPaint.hdc, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, fCanvas.Get(),
           dirty.left, dirty.top, SRCCOPY);
}
