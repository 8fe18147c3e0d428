#pragma once

#include <windows.h>

#include <optional>

// A cell of a grid: column X, row Y.
struct TGridCoord {
    int X = 0;
    int Y = 0;
    bool operator==(const TGridCoord&) const = default;
};

// What keyboard navigation needs to know of a grid: the focus moves among
// the cells that are not fixed, and a page is as many rows as are shown.
struct TGridExtent {
    int ColCount;
    int RowCount;
    int FixedCols;
    int FixedRows;
    int PageRows;
};

// Where the focus goes from `from` on the key `key` (a virtual-key code)
// with Shift and Ctrl as given, or nothing when the key does not navigate.
// Arrows move one cell, Home and End to the first and last column (with
// Ctrl, to the first and last cell), PgUp and PgDn by a page, Tab to the
// next cell and Shift+Tab to the previous one, continuing on the next or
// previous row. The focus never leaves the grid.
std::optional<TGridCoord> NavigateByKey(TGridCoord from, WORD key, bool shift, bool ctrl, const TGridExtent& grid);
