/*
 * Computes the docked layout of aligned controls, in the same order as the items it is given. The
 * result starts as a copy of every item's bounds. One pass per alignment, in the fixed order top,
 * bottom, left, right, client, then places that alignment's items against the matching edge of a
 * shrinking remainder rectangle. Within a pass, items are visited nearest their edge first, as
 * DistanceFromEdge ranks them.
 */
#include "ui/Align.h"

#include <algorithm>
#include <numeric>

namespace {

// The position from the item's own edge that decides the stacking order.
int DistanceFromEdge(const TAlignedItem& item) {
    switch (item.Align) {
        case TAlign::alTop:
            return item.Bounds.top;
        case TAlign::alBottom:
            // Negated so that the lowest control sorts first: bottoms 300 and 250 give -300 <
            // -250, so the control at 300 takes the very bottom.
            return -item.Bounds.bottom;
        case TAlign::alLeft:
            return item.Bounds.left;
        case TAlign::alRight:
            return -item.Bounds.right;
        default:
            return 0;
    }
}

}  // namespace

std::vector<RECT> ArrangeAligned(const RECT& client, const std::vector<TAlignedItem>& items) {
    std::vector<RECT> result;
    result.reserve(items.size());
    // Items of no handled alignment are never overwritten, so they keep their bounds.
    for (const TAlignedItem& item : items) result.push_back(item.Bounds);

    RECT rest = client;
    // Top and bottom go before left and right, so edge bars span the full width and side panels
    // fit between them.
    for (const TAlign kind : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
        std::vector<std::size_t> order(items.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        // A stable sort keeps the given order for equal positions.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return DistanceFromEdge(items[a]) < DistanceFromEdge(items[b]);
        });
        for (const std::size_t index : order) {
            if (items[index].Align != kind) continue;
            const int width = items[index].Bounds.right - items[index].Bounds.left;
            const int height = items[index].Bounds.bottom - items[index].Bounds.top;
            RECT& placed = result[index];
            switch (kind) {
                case TAlign::alTop:
                    // With rest.top 0 and a height of 20, the control gets rows 0 to 20 and
                    // rest.top becomes 20 for the next one.
                    placed = {rest.left, rest.top, rest.right, rest.top + height};
                    rest.top += height;
                    break;
                case TAlign::alBottom:
                    placed = {rest.left, rest.bottom - height, rest.right, rest.bottom};
                    rest.bottom -= height;
                    break;
                case TAlign::alLeft:
                    placed = {rest.left, rest.top, rest.left + width, rest.bottom};
                    rest.left += width;
                    break;
                case TAlign::alRight:
                    placed = {rest.right - width, rest.top, rest.right, rest.bottom};
                    rest.right -= width;
                    break;
                default:
                    // Edge controls may have used up more than the client area.
                    placed = {rest.left, rest.top, std::max(rest.left, rest.right), std::max(rest.top, rest.bottom)};
                    break;
            }
        }
    }
    return result;
}
