#pragma once

#include <optional>
#include <vector>

// One axis of a grid: the columns or the rows. Entries have their own sizes
// in pixels, each followed by a grid line; the first FixedCount entries stay
// in place and the others scroll, First being the first one shown after
// them. Positions are in pixels from the start of the client area.
class TGridAxis {
public:
    TGridAxis(int count, int fixedCount, int defaultSize);

    int Count() const { return static_cast<int>(fSizes.size()); }
    // New entries get the default size; existing ones keep theirs.
    void SetCount(int value);
    int FixedCount() const { return fFixedCount; }
    void SetFixedCount(int value);

    int DefaultSize() const { return fDefaultSize; }
    // Gives every entry the new default size, as a new default is meant to.
    void SetDefaultSize(int value);
    int Size(int index) const { return fSizes[static_cast<std::size_t>(index)]; }
    void SetSize(int index, int value) { fSizes[static_cast<std::size_t>(index)] = value; }
    int LineWidth() const { return fLineWidth; }

    int First() const { return fFirst; }
    // Clamped to the scrolling entries and to MaxFirst(extent).
    void SetFirst(int value, int extent);

    // Where the entry starts, or nothing while it is scrolled out of view
    // before First.
    std::optional<int> Start(int index) const;
    // The entry at a position, or nothing past the last entry or on the
    // space of a scrolled-out entry.
    std::optional<int> EntryAt(int position) const;
    // How many scrolling entries from First are wholly inside `extent`; at
    // least one, so that paging always moves.
    int FullyVisibleCount(int extent) const;
    // The last entry that is at least partly inside `extent`.
    int LastVisible(int extent) const;
    // The greatest First that still fills `extent` up to the last entry.
    int MaxFirst(int extent) const;
    // The First that shows `index` wholly while moving the view the least.
    int FirstToShow(int index, int extent) const;

    // Sizes at `newDpi` when the current ones are at `oldDpi`; the grid
    // line stays one pixel wide, as the system draws its own lines.
    void Scale(int newDpi, int oldDpi);

private:
    int Pitch(int index) const { return Size(index) + fLineWidth; }
    int FixedExtent() const;

    std::vector<int> fSizes;
    int fFixedCount;
    int fDefaultSize;
    int fLineWidth = 1;
    int fFirst;
};
