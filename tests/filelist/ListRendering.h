#pragma once

// The client area of a list box as it paints itself (WM_PRINT: background,
// then rows) into a 32-bit bitmap whose pixels the tests read.

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "ui/GdiHandles.h"
#include "ui/ListBox.h"
#include "ui/TestBitmaps.h"

// The smallest rectangle holding the pixels of an area that are not the
// background; empty (left > right) when there are none.
struct InkBounds {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = -1;
    int bottom = -1;
    bool Empty() const { return right < left; }
};

class ListRendering {
public:
    explicit ListRendering(TListBox& list)
        : fWidth(ClientWidthOf(list)), fHeight(ClientHeightOf(list)), fDib(fWidth, fHeight, 32) {
        const UniqueScreenDC screen(GetDC(nullptr));
        const UniqueMemoryDC dc(CreateCompatibleDC(screen.Get()));
        const SelectedObject selected(dc.Get(), fDib.Bitmap.Get());
        SendMessageW(list.Handle(), WM_PRINT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT | PRF_ERASEBKGND);
        GdiFlush();
    }

    int Width() const { return fWidth; }
    int Height() const { return fHeight; }

    COLORREF Pixel(int x, int y) const {
        const std::uint8_t* pixel = fDib.Pixel(x, y, 4);
        return RGB(pixel[2], pixel[1], pixel[0]);
    }

    // The ink of `area` (clipped to the bitmap) against `background`.
    InkBounds Ink(RECT area, COLORREF background) const {
        InkBounds ink;
        for (int y = std::max<int>(area.top, 0); y < std::min<int>(area.bottom, fHeight); ++y) {
            for (int x = std::max<int>(area.left, 0); x < std::min<int>(area.right, fWidth); ++x) {
                if (Pixel(x, y) == background) continue;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
        return ink;
    }

    // Writes the rendering as a 24-bit BMP file; false when it cannot.
    bool SaveBmp(const std::wstring& path) const {
        const int stride = (fWidth * 3 + 3) & ~3;
        BITMAPFILEHEADER file{};
        BITMAPINFOHEADER info{};
        info.biSize = sizeof info;
        info.biWidth = fWidth;
        info.biHeight = fHeight;
        info.biPlanes = 1;
        info.biBitCount = 24;
        info.biCompression = BI_RGB;
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof info;
        file.bfSize = file.bfOffBits + static_cast<DWORD>(stride * fHeight);
        std::ofstream out(std::filesystem::path(path), std::ios::binary);
        out.write(reinterpret_cast<const char*>(&file), sizeof file);
        out.write(reinterpret_cast<const char*>(&info), sizeof info);
        std::string row(static_cast<std::size_t>(stride), '\0');
        for (int y = fHeight - 1; y >= 0; --y) {
            for (int x = 0; x < fWidth; ++x) {
                const std::uint8_t* pixel = fDib.Pixel(x, y, 4);
                std::copy(pixel, pixel + 3, row.begin() + x * 3);
            }
            out.write(row.data(), static_cast<std::streamsize>(row.size()));
        }
        out.close();
        return static_cast<bool>(out);
    }

private:
    static int ClientWidthOf(TListBox& list) {
        RECT client{};
        GetClientRect(list.Handle(), &client);
        return client.right;
    }
    static int ClientHeightOf(TListBox& list) {
        RECT client{};
        GetClientRect(list.Handle(), &client);
        return client.bottom;
    }

    int fWidth;
    int fHeight;
    TestDib fDib;
};
