/*
 * Lays out one grid axis in pixels: fixed entries first, then scrolling entries from First, each
 * taking its size plus one line. Positions skip the entries scrolled out between the fixed ones
 * and First. First is kept between FixedCount and the last entry, and MaxFirst and FirstToShow
 * choose it so the view stays filled where it can.
 */
#include "ui/GridAxis.h"

#include <algorithm>

#include "ui/Scaling.h"

TGridAxis::TGridAxis(int count, int fixedCount, int defaultSize)
    : fSizes(static_cast<std::size_t>(count), defaultSize),
      fFixedCount(fixedCount),
      fDefaultSize(defaultSize),
      fFirst(fixedCount) {}

void TGridAxis::SetCount(int value) {
    fSizes.resize(static_cast<std::size_t>(value), fDefaultSize);
    // Shrinking can leave First past the end; it is pulled back to the last entry, but never below
    // FixedCount, even with no scrolling entries.
    fFirst = std::clamp(fFirst, fFixedCount, std::max(fFixedCount, value - 1));
}

void TGridAxis::SetFixedCount(int value) {
    fFixedCount = value;
    // First is pushed out of the fixed entries when more of them become fixed.
    fFirst = std::max(fFirst, fFixedCount);
}

void TGridAxis::SetDefaultSize(int value) {
    fDefaultSize = value;
    std::fill(fSizes.begin(), fSizes.end(), value);
}

void TGridAxis::SetFirst(int value, int extent) { fFirst = std::clamp(value, fFixedCount, MaxFirst(extent)); }

int TGridAxis::FixedExtent() const {
    int extent = 0;
    for (int index = 0; index < std::min(fFixedCount, Count()); ++index) extent += Pitch(index);
    return extent;
}

std::optional<int> TGridAxis::Start(int index) const {
    // Entries between the fixed ones and First take no space, so they have no start.
    if (index >= fFixedCount && index < fFirst) return std::nullopt;
    int position = 0;
    // Sums the pitches before `index`, skipping scrolled-out entries: with two fixed entries of
    // pitch 20 and First 5, entry 6 starts at 40 plus entry 5's pitch.
    for (int entry = 0; entry < index; ++entry) {
        if (entry >= fFixedCount && entry < fFirst) continue;
        position += Pitch(entry);
    }
    return position;
}

std::optional<int> TGridAxis::EntryAt(int position) const {
    if (position < 0) return std::nullopt;
    int start = 0;
    for (int entry = 0; entry < Count(); ++entry) {
        if (entry >= fFixedCount && entry < fFirst) continue;
        start += Pitch(entry);
        if (position < start) return entry;
    }
    return std::nullopt;
}

int TGridAxis::FullyVisibleCount(int extent) const {
    int end = FixedExtent();
    int count = 0;
    for (int entry = fFirst; entry < Count(); ++entry) {
        end += Pitch(entry);
        // An entry counts as wholly visible when it fits without its trailing line: entries of
        // pitch 21 fit five into an extent of 104, as 105 - 1 = 104.
        if (end - fLineWidth > extent) break;
        ++count;
    }
    return std::max(1, count);
}

int TGridAxis::LastVisible(int extent) const {
    int start = FixedExtent();
    // With no scrolling entry in view, the answer is the last fixed entry, or -1 when there is
    // none.
    int last = std::min(fFixedCount, Count()) - 1;
    for (int entry = fFirst; entry < Count() && start < extent; ++entry) {
        last = entry;
        start += Pitch(entry);
    }
    return last;
}

int TGridAxis::MaxFirst(int extent) const {
    const int room = extent - FixedExtent();
    int used = 0;
    int first = Count();
    // Walks back from the end while the next earlier entry still fits with its last line left out:
    // with room 50 and pitches 21, two fit (20, then 41) and a third would need 62.
    while (first > fFixedCount && used + Pitch(first - 1) - fLineWidth <= room) {
        --first;
        used += Pitch(first);
    }
    // When not even the last entry fits wholly, it is shown from its start.
    return std::clamp(first, fFixedCount, std::max(fFixedCount, Count() - 1));
}

int TGridAxis::FirstToShow(int index, int extent) const {
    // Fixed entries are always shown, so First stays.
    if (index < fFixedCount) return fFirst;
    // An entry at or before First becomes the new First, scrolling back just enough.
    if (index <= fFirst) return index;
    const int room = extent - FixedExtent();
    // Otherwise `index` stays the last entry in view and earlier entries are added while they fit;
    // the result never goes below the current First, so the view only moves forward.
    int used = Pitch(index) - fLineWidth;
    int first = index;
    while (first > fFirst && used + Pitch(first - 1) <= room) {
        --first;
        used += Pitch(first);
    }
    return first;
}

void TGridAxis::Scale(int newDpi, int oldDpi) {
    fDefaultSize = ScaleValue(fDefaultSize, newDpi, oldDpi);
    for (int& size : fSizes) size = ScaleValue(size, newDpi, oldDpi);
}
