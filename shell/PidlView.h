#pragma once

#include <windows.h>

#include <shlobj.h>

#include <cstddef>
#include <iterator>

// A borrowed identifier list: the bytes belong to somebody else (an owner,
// the shell, a node), and the view never frees them. Absolute and relative
// lists share one view; which one a function expects is in its parameter's
// name. A null view is a list that is not there.
//
// Walking a list starts at its first item and advances by each item's cb
// until an item whose cb is 0; iterating the view is that walk.
class PidlView {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = SHITEMID;
        using difference_type = std::ptrdiff_t;
        using pointer = const SHITEMID*;
        using reference = const SHITEMID&;

        Iterator() noexcept = default;
        explicit Iterator(const SHITEMID* item) noexcept : fItem(item && item->cb ? item : nullptr) {}

        reference operator*() const noexcept { return *fItem; }
        pointer operator->() const noexcept { return fItem; }
        Iterator& operator++() noexcept {
            *this = Iterator(reinterpret_cast<const SHITEMID*>(reinterpret_cast<const BYTE*>(fItem) + fItem->cb));
            return *this;
        }
        Iterator operator++(int) noexcept {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator&) const noexcept = default;

    private:
        // Null once the walk has reached the terminator.
        const SHITEMID* fItem = nullptr;
    };

    PidlView() noexcept = default;
    // Implicit on purpose: every raw list a function receives is borrowed.
    PidlView(LPCITEMIDLIST list) noexcept : fList(list) {}

    LPCITEMIDLIST Get() const noexcept { return fList; }
    explicit operator bool() const noexcept { return fList != nullptr; }

    Iterator begin() const noexcept { return Iterator(fList ? &fList->mkid : nullptr); }
    Iterator end() const noexcept { return Iterator(); }

private:
    LPCITEMIDLIST fList = nullptr;
};
