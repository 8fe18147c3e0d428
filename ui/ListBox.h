#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "ui/ShiftState.h"
#include "ui/WinControl.h"

// How the rows of a list box are drawn: by the system, or by DrawItem at a
// fixed height.
enum class TListBoxStyle { lbStandard, lbOwnerDrawFixed };

// A mouse button pressed or released over a control, at a client point.
using TMouseEvent = std::function<void(TComponent& Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

// What a row is drawn with: the device context, with the control's font and
// the row's text colour already selected, and the brush of the row's
// background (the highlight brush for a selected row).
struct TListBoxCanvas {
    HDC DC;
    HBRUSH Brush;
};

// The system list box with its items as strings. The items live in the
// window while there is one and in the object otherwise, so they survive
// the window's re-creation (which changing Sorted, MultiSelect or Style
// needs) together with the item index.
//
// Every selection the user makes is reported through Click (LBN_SELCHANGE);
// selections made by program raise nothing.
class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* AOwner);
    ~TListBox() override;

    // Sorted lists keep their items in the system's order: the list's locale,
    // letter case ignored.
    bool Sorted() const { return fSorted; }
    void SetSorted(bool value);
    // Extended selection (shift and control keys) rather than single.
    bool MultiSelect() const { return fMultiSelect; }
    void SetMultiSelect(bool value);
    TListBoxStyle Style() const { return fStyle; }
    void SetStyle(TListBoxStyle value);
    // The row height of an owner-drawn list; 0 leaves the system's.
    int ItemHeight() const;
    void SetItemHeight(int value);

    int Count() const;
    std::wstring Items(int index) const;
    // Adds at the sorted place in a sorted list, else at the end; returns the index.
    int AddItem(const std::wstring& text);
    // Puts the item at `index` (the end for -1), sorted or not.
    void InsertItem(int index, const std::wstring& text);
    void DeleteItem(int index);
    void ClearItems();
    // The first item equal to `text` (exact comparison), or -1.
    int IndexOf(const std::wstring& text) const;
    // Appends items in the order given, sorted list or not. With items in
    // the sorted order (SortInListOrder) this fills a sorted list in linear
    // time, where adding them one by one moves every later item each time.
    void AppendItems(const std::vector<std::wstring>& items);
    // The order of a sorted list: negative, zero or positive as `a` sorts
    // before, with or after `b`.
    int CompareItems(const std::wstring& a, const std::wstring& b) const;
    // Sorts `items` as a sorted list orders them; equal items keep their order.
    void SortInListOrder(std::vector<std::wstring>& items) const;
    // Suspends redrawing until the matching EndUpdate, which repaints once.
    void BeginUpdate();
    void EndUpdate();

    // The selected item of a single-selection list, or the focused item of a
    // multiple-selection one; -1 for none. Setting it in a multiple-selection
    // list moves only the focus.
    int ItemIndex() const;
    void SetItemIndex(int value);
    bool Selected(int index) const;
    void SetSelected(int index, bool value);
    int SelCount() const;
    // The index of the item at a point of the client area, or -1 outside it
    // and below the last row.
    int ItemAtPos(POINT point) const;
    RECT ItemRect(int index) const;

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

protected:
    // A selection made by the user.
    virtual void Click();
    // A mouse button pressed or released over the list, after the system's
    // own handling of it; they raise OnMouseDown and OnMouseUp.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    // Draws one row of an owner-drawn list; by default its text, unshortened,
    // 2 pixels from the left and centred vertically. State holds ODS_ flags.
    virtual void DrawItem(int Index, const RECT& Rect, UINT State, const TListBoxCanvas& Canvas);

    void CreateParams(TCreateParams& Params) const override;
    void CreateWnd() override;
    void DestroyWnd() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LCID Locale() const;
    void DrawReflected(const DRAWITEMSTRUCT& item);
    // The positions of `items` in the order of a sorted list.
    std::vector<std::size_t> ListOrder(const std::vector<std::wstring>& items) const;
    void SortStoredItems();
    void RestoreItems();

    bool fSorted = false;
    bool fMultiSelect = false;
    TListBoxStyle fStyle = TListBoxStyle::lbStandard;
    int fItemHeight = 0;
    int fUpdateCount = 0;
    // The items and the item index while there is no window.
    std::vector<std::wstring> fItems;
    int fItemIndex = -1;
};
