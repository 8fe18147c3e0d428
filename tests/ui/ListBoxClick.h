#pragma once

#include <windows.h>

#include "ui/ListBox.h"

// A real click in the middle of row `index`, through the list box's own mouse
// handling: it selects the row and reports LBN_SELCHANGE to the parent.
inline void ClickListRow(TListBox& list, int index) {
    const RECT row = list.ItemRect(index);
    const LPARAM at = MAKELPARAM((row.left + row.right) / 2, (row.top + row.bottom) / 2);
    SendMessageW(list.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(list.Handle(), WM_LBUTTONUP, 0, at);
}
