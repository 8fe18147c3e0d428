#pragma once

#include <windows.h>

#include <vector>

// Where a control sits in its parent: at an edge, taking that edge's whole
// length, or filling what the edge controls leave.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

struct TAlignedItem {
    TAlign Align;
    RECT Bounds;  // the item's current bounds in its parent's client area
};

// The bounds of `items` aligned in `client`, in the same order as `items`.
// Top controls take their edge first, then bottom, left and right ones, and
// client controls get what remains. Controls of one alignment are stacked
// in the order of their current position from that edge, so that a stored
// layout keeps its order; equal positions keep the order of `items`, which
// is the order of creation. A control with alNone keeps its bounds.
std::vector<RECT> ArrangeAligned(const RECT& client, const std::vector<TAlignedItem>& items);
