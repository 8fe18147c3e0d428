/*
 * Stores cell texts in one vector, row by row, with every read and write bounds-checked through
 * IndexOf.
 */
#include "ui/GridCells.h"

#include <algorithm>

#include "core/QvException.h"

TGridCells::TGridCells(int colCount, int rowCount)
    : fColCount(colCount), fRowCount(rowCount), fTexts(static_cast<std::size_t>(colCount * rowCount)) {}

void TGridCells::Resize(int colCount, int rowCount) {
    // A fresh vector is filled from the overlap, as the row length changes each cell's index: cell
    // (1,2) moves from 7 in a 3-column grid to 9 in a 4-column one.
    std::vector<std::wstring> texts(static_cast<std::size_t>(colCount * rowCount));
    for (int row = 0; row < std::min(rowCount, fRowCount); ++row) {
        for (int col = 0; col < std::min(colCount, fColCount); ++col) {
            // Texts are moved, not copied; the old vector is discarded right after.
            texts[static_cast<std::size_t>(row * colCount + col)] = std::move(fTexts[IndexOf(col, row)]);
        }
    }
    fTexts = std::move(texts);
    fColCount = colCount;
    // The counts change only after the copy, because IndexOf reads the old column count.
    fRowCount = rowCount;
}

std::size_t TGridCells::IndexOf(int col, int row) const {
    if (col < 0 || col >= fColCount || row < 0 || row >= fRowCount) {
        throw EQvException(L"Grid index out of range: column " + std::to_wstring(col) + L", row " +
                           std::to_wstring(row));
    }
    return static_cast<std::size_t>(row * fColCount + col);
}

const std::wstring& TGridCells::Get(int col, int row) const { return fTexts[IndexOf(col, row)]; }

void TGridCells::Set(int col, int row, std::wstring value) { fTexts[IndexOf(col, row)] = std::move(value); }
