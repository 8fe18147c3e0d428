#pragma once

#include <initializer_list>

// What a grid draws and lets the user do: grid lines between fixed cells
// (goFixedVertLine, goFixedHorzLine) and between the other cells
// (goVertLine, goHorzLine), the focused cell drawn in the selection colours
// (goDrawFocusSelected), in-place editing (goEditing), scrolling that
// follows the scroll thumb while it is dragged (goThumbTracking), and Tab
// moving between cells (goTabs); without it Tab moves on to the next control.
enum class TGridOption {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goDrawFocusSelected,
    goEditing,
    goThumbTracking,
    goTabs,
};

// A set of grid options.
class TGridOptions {
public:
    TGridOptions() = default;
    TGridOptions(std::initializer_list<TGridOption> options) {
        for (const TGridOption option : options) fBits |= Bit(option);
    }

    bool Contains(TGridOption option) const { return (fBits & Bit(option)) != 0; }
    bool operator==(const TGridOptions&) const = default;

private:
    static constexpr unsigned Bit(TGridOption option) { return 1u << static_cast<unsigned>(option); }

    unsigned fBits = 0;
};
