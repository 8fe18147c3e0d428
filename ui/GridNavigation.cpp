/*
 * Turns a navigation key into a target cell: the key first moves the coordinate freely, then the
 * result is clamped to the scrolling cells, so a step past any edge stays on the edge cell.
 */
#include "ui/GridNavigation.h"

#include <algorithm>

namespace {

// Needs at least one column and row beyond the fixed ones, as std::clamp needs its low bound not
// above its high one.
TGridCoord ClampToScrolling(TGridCoord coord, const TGridExtent& grid) {
    return {std::clamp(coord.X, grid.FixedCols, grid.ColCount - 1),
            std::clamp(coord.Y, grid.FixedRows, grid.RowCount - 1)};
}

TGridCoord NextCell(TGridCoord from, const TGridExtent& grid) {
    // Past the last column, Tab wraps to the first scrolling column of the next row; at the last
    // cell it stays put.
    if (from.X < grid.ColCount - 1) return {from.X + 1, from.Y};
    if (from.Y < grid.RowCount - 1) return {grid.FixedCols, from.Y + 1};
    return from;
}

TGridCoord PreviousCell(TGridCoord from, const TGridExtent& grid) {
    // Before the first scrolling column, Shift+Tab goes to the last column of the row above, and
    // stops at the first scrolling cell.
    if (from.X > grid.FixedCols) return {from.X - 1, from.Y};
    if (from.Y > grid.FixedRows) return {grid.ColCount - 1, from.Y - 1};
    return from;
}

}  // namespace

std::optional<TGridCoord> NavigateByKey(TGridCoord from, WORD key, bool shift, bool ctrl, const TGridExtent& grid) {
    const int firstCol = grid.FixedCols;
    const int lastCol = grid.ColCount - 1;
    TGridCoord to = from;
    switch (key) {
        case VK_LEFT:
            --to.X;
            break;
        case VK_RIGHT:
            ++to.X;
            break;
        case VK_UP:
            --to.Y;
            break;
        case VK_DOWN:
            ++to.Y;
            break;
        case VK_PRIOR:
            // A page may overshoot either end and the clamp stops it: from row 3 with 10 rows per
            // page, PgUp lands on FixedRows.
            to.Y -= grid.PageRows;
            break;
        case VK_NEXT:
            to.Y += grid.PageRows;
            break;
        case VK_HOME:
            to = ctrl ? TGridCoord{firstCol, grid.FixedRows} : TGridCoord{firstCol, from.Y};
            break;
        case VK_END:
            to = ctrl ? TGridCoord{lastCol, grid.RowCount - 1} : TGridCoord{lastCol, from.Y};
            break;
        case VK_TAB:
            to = shift ? PreviousCell(from, grid) : NextCell(from, grid);
            break;
        default:
            return std::nullopt;
    }
    return ClampToScrolling(to, grid);
}
