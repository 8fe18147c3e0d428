/*
 * Wraps the system LISTBOX control and keeps its items while no window exists. While a window
 * exists, item, selection and height queries go to the control by message. Without one, fItems and
 * fItemIndex stand in, kept sorted by the same locale ordering the control uses. DestroyWnd copies
 * the control's items and index into those fields, and CreateWnd restores them through
 * RestoreItems, so a RecreateWnd after a style change keeps the contents. Reflected WM_COMMAND and
 * WM_DRAWITEM drive Click and owner drawing.
 */
#include "ui/ListBox.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

#include <windowsx.h>

#include "core/QvException.h"

namespace {

// Keeps a device context's selections and modes for one scope, also when a
// drawing hook throws.
class SavedDcState {
public:
    // The SaveDC level is taken on construction and restored on destruction, which undoes every
    // selection and mode set in between.
    explicit SavedDcState(HDC dc) : fDc(dc), fState(SaveDC(dc)) {}
    ~SavedDcState() { RestoreDC(fDc, fState); }
    SavedDcState(const SavedDcState&) = delete;
    SavedDcState& operator=(const SavedDcState&) = delete;

private:
    HDC fDc;
    int fState;
};

// The comparison the system list box sorts with: its locale, case ignored.
int CompareInLocale(LCID locale, const std::wstring& a, const std::wstring& b) {
    // CompareStringW answers 1, 2 or 3 for less, equal or greater; subtracting CSTR_EQUAL turns
    // that into -1, 0 or 1. A failed call answers 0, which becomes -2 and so reads as less.
    return CompareStringW(locale, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                          static_cast<int>(b.size())) -
           CSTR_EQUAL;
}

TMouseButton MouseButtonOf(UINT message) {
    switch (message) {
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
            return TMouseButton::mbRight;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
            return TMouseButton::mbMiddle;
        default:
            return TMouseButton::mbLeft;
    }
}

[[noreturn]] void RaiseIndexOutOfBounds(int index) {
    throw EQvException(L"List index out of bounds (" + std::to_wstring(index) + L")");
}

// The items moved out of `items` in the sequence `order` gives, which names
// each index once.
std::vector<std::wstring> InOrder(std::vector<std::wstring>& items, const std::vector<std::size_t>& order) {
    // Moving leaves the source strings empty; each caller replaces `items` with the result.
    std::vector<std::wstring> sorted;
    sorted.reserve(items.size());
    for (const std::size_t index : order) sorted.push_back(std::move(items[index]));
    return sorted;
}

}  // namespace

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(0, 0, 121, 97);
    SetColor(clWindow);
    SetTabStop(true);
}

TListBox::~TListBox() {
    // The base destructor would only run the base DestroyWnd.
    DestroyHandle();
}

void TListBox::CreateParams(TCreateParams& Params) const {
    TWinControl::CreateParams(Params);
    Params.ClassName = L"LISTBOX";
    // No integral height: the list keeps the bounds its alignment gives it.
    Params.Style |= WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    Params.ExStyle |= WS_EX_CLIENTEDGE;
    // LBS_SORT makes the control place each LB_ADDSTRING item; while no window exists, fItems is
    // sorted here instead.
    if (fSorted) Params.Style |= LBS_SORT;
    if (fMultiSelect) Params.Style |= LBS_EXTENDEDSEL;
    // LBS_HASSTRINGS keeps the text inside the control, so Items and LB_GETTEXT still work on an
    // owner-drawn list.
    if (fStyle == TListBoxStyle::lbOwnerDrawFixed) Params.Style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
}

void TListBox::CreateWnd() {
    TWinControl::CreateWnd();
    // The system measures an owner-drawn row during CreateWindowEx, before
    // this object is linked to the window: the height is set afterwards.
    if (fStyle == TListBoxStyle::lbOwnerDrawFixed && fItemHeight > 0) Send(LB_SETITEMHEIGHT, 0, fItemHeight);
    // An update still open when the window is created keeps the new window from redrawing until
    // EndUpdate.
    if (fUpdateCount > 0) Send(WM_SETREDRAW, FALSE);
    RestoreItems();
}

void TListBox::SortStoredItems() {
    const std::vector<std::size_t> order = ListOrder(fItems);
    // The item index follows its item to its sorted place.
    const auto place = std::find(order.begin(), order.end(), static_cast<std::size_t>(fItemIndex));
    fItemIndex = place == order.end() ? -1 : static_cast<int>(place - order.begin());
    fItems = InOrder(fItems, order);
}

void TListBox::RestoreItems() {
    // LB_INSERTSTRING, which AppendItems uses, does not sort even under LBS_SORT. The stored items
    // are therefore put in order here, and the saved index moves with them.
    if (fSorted) SortStoredItems();
    // While a window exists the stored fields go unused, so they are emptied before the items go
    // to the control. The index is set last, once there are items for it to point at.
    const std::vector<std::wstring> items = std::exchange(fItems, {});
    const int itemIndex = std::exchange(fItemIndex, -1);
    AppendItems(items);
    SetItemIndex(itemIndex);
}

void TListBox::DestroyWnd() {
    // Items and the index are read while the control still exists; after the base DestroyWnd they
    // live only in fItems and fItemIndex.
    const int count = Count();
    std::vector<std::wstring> items;
    items.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) items.push_back(Items(index));
    const int itemIndex = ItemIndex();
    TWinControl::DestroyWnd();
    fItems = std::move(items);
    fItemIndex = itemIndex;
}

void TListBox::SetSorted(bool value) {
    if (value == fSorted) return;
    fSorted = value;
    // A live window must be recreated to change LBS_SORT, and RestoreItems sorts the carried
    // items. Without a window, turning sorting off keeps the current order.
    if (HandleAllocated()) {
        RecreateWnd();
    } else if (fSorted) {
        SortStoredItems();
    }
}

void TListBox::SetMultiSelect(bool value) {
    if (value == fMultiSelect) return;
    fMultiSelect = value;
    RecreateWnd();
}

void TListBox::SetStyle(TListBoxStyle value) {
    if (value == fStyle) return;
    fStyle = value;
    RecreateWnd();
}

int TListBox::ItemHeight() const {
    // With a window the answer is the control's own height, which can differ from fItemHeight when
    // that is 0 or the list is not owner-drawn.
    if (HandleAllocated()) return static_cast<int>(Send(LB_GETITEMHEIGHT));
    return fItemHeight;
}

void TListBox::SetItemHeight(int value) {
    fItemHeight = value;
    // Other styles and non-positive values only store the value; CreateWnd applies it later when
    // it fits.
    if (HandleAllocated() && fStyle == TListBoxStyle::lbOwnerDrawFixed && value > 0) {
        Send(LB_SETITEMHEIGHT, 0, value);
        InvalidateRect(WindowHandle(), nullptr, TRUE);
    }
}

int TListBox::Count() const {
    if (HandleAllocated()) return static_cast<int>(Send(LB_GETCOUNT));
    return static_cast<int>(fItems.size());
}

std::wstring TListBox::Items(int index) const {
    if (index < 0 || index >= Count()) RaiseIndexOutOfBounds(index);
    if (!HandleAllocated()) return fItems[static_cast<std::size_t>(index)];
    // LB_GETTEXTLEN counts no terminator, hence the +1. LB_GETTEXT answers the copied length,
    // which trims the buffer to the text.
    std::wstring text(static_cast<std::size_t>(Send(LB_GETTEXTLEN, index)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(Send(LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

int TListBox::AddItem(const std::wstring& text) {
    if (HandleAllocated()) {
        const LRESULT index = Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // A negative answer is LB_ERR or LB_ERRSPACE. Under LBS_SORT, the index returned is where
        // the control placed the text.
        if (index < 0) throw EQvException(L"The list cannot take another item");
        return static_cast<int>(index);
    }
    auto place = fItems.end();
    if (fSorted) {
        // upper_bound puts a new text after the items equal to it: "a" goes into {"A","b"} at
        // index 1, since case is ignored.
        place =
            std::upper_bound(fItems.begin(), fItems.end(), text,
                             [this](const std::wstring& a, const std::wstring& b) { return CompareItems(a, b) < 0; });
    }
    const int index = static_cast<int>(place - fItems.begin());
    fItems.insert(place, text);
    // A stored selection at or after the new item moves down one place, so it stays on the same
    // text.
    if (fItemIndex >= index) ++fItemIndex;
    return index;
}

void TListBox::InsertItem(int index, const std::wstring& text) {
    // -1 means append, as it does for LB_INSERTSTRING; Count() itself is also allowed.
    if (index < -1 || index > Count()) RaiseIndexOutOfBounds(index);
    if (HandleAllocated()) {
        if (Send(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str())) < 0) {
            throw EQvException(L"The list cannot take another item");
        }
        return;
    }
    if (index == -1) index = Count();
    fItems.insert(fItems.begin() + index, text);
    if (fItemIndex >= index) ++fItemIndex;
}

void TListBox::DeleteItem(int index) {
    if (index < 0 || index >= Count()) RaiseIndexOutOfBounds(index);
    if (HandleAllocated()) {
        Send(LB_DELETESTRING, static_cast<WPARAM>(index));
        return;
    }
    fItems.erase(fItems.begin() + index);
    // Deleting the selected item clears the selection; a selection after it moves up one place to
    // stay on its text.
    if (fItemIndex == index) {
        fItemIndex = -1;
    } else if (fItemIndex > index) {
        --fItemIndex;
    }
}

void TListBox::ClearItems() {
    if (HandleAllocated()) {
        Send(LB_RESETCONTENT);
        return;
    }
    fItems.clear();
    fItemIndex = -1;
}

int TListBox::IndexOf(const std::wstring& text) const {
    const int count = Count();
    for (int index = 0; index < count; ++index) {
        // This is an exact, case-sensitive match, unlike the sort order; each Items call is a
        // message while a window exists.
        if (Items(index) == text) return index;
    }
    return -1;
}

void TListBox::AppendItems(const std::vector<std::wstring>& items) {
    if (!HandleAllocated()) {
        fItems.insert(fItems.end(), items.begin(), items.end());
        return;
    }
    // Reserves the room at once; the system otherwise grows it 16 items at a time.
    Send(LB_INITSTORAGE, items.size(), 0);
    for (const std::wstring& item : items) InsertItem(-1, item);
}

LCID TListBox::Locale() const {
    // A new list box takes the user's default locale.
    return HandleAllocated() ? static_cast<LCID>(Send(LB_GETLOCALE)) : GetUserDefaultLCID();
}

int TListBox::CompareItems(const std::wstring& a, const std::wstring& b) const {
    return CompareInLocale(Locale(), a, b);
}

std::vector<std::size_t> TListBox::ListOrder(const std::vector<std::wstring>& items) const {
    std::vector<std::size_t> order(items.size());
    // The indexes 0, 1, 2, ... are sorted in place of the items, which lets callers see where each
    // item came from.
    std::iota(order.begin(), order.end(), std::size_t{0});
    const LCID locale = Locale();
    // Sort keys order texts as CompareStringW does and are made once per
    // item, where the comparison redoes the locale's work at every step.
    constexpr DWORD flags = LCMAP_SORTKEY | NORM_IGNORECASE;
    std::vector<std::string> keys;
    keys.reserve(items.size());
    for (const std::wstring& item : items) {
        const int length = static_cast<int>(item.size());
        // This first call passes no buffer and asks for the key's size in bytes; 0 means there is
        // no key.
        std::string key(static_cast<std::size_t>(LCMapStringW(locale, flags, item.c_str(), length, nullptr, 0)), '\0');
        if (key.empty()) {
            // No key for this text: the slower comparison gives the same order.
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                return CompareInLocale(locale, items[a], items[b]) < 0;
            });
            return order;
        }
        // With LCMAP_SORTKEY the output is bytes even though the pointer is typed LPWSTR, and the
        // size is a byte count, so a std::string holds it.
        LCMapStringW(locale, flags, item.c_str(), length, reinterpret_cast<LPWSTR>(key.data()),
                     static_cast<int>(key.size()));
        keys.push_back(std::move(key));
    }
    // Keys compare as unsigned bytes; equal keys keep the items' order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return order;
}

// Reorders `items` by the same key order used for the stored items of a sorted list.
void TListBox::SortInListOrder(std::vector<std::wstring>& items) const { items = InOrder(items, ListOrder(items)); }

void TListBox::BeginUpdate() {
    // Only the first of nested calls turns redrawing off. The count is kept even without a window,
    // so CreateWnd can honour it.
    if (fUpdateCount++ == 0 && HandleAllocated()) Send(WM_SETREDRAW, FALSE);
}

void TListBox::EndUpdate() {
    // An unmatched call is ignored rather than taking the count below 0. Only the outermost call
    // turns redrawing back on and repaints the whole list.
    if (fUpdateCount == 0 || --fUpdateCount > 0 || !HandleAllocated()) return;
    Send(WM_SETREDRAW, TRUE);
    InvalidateRect(WindowHandle(), nullptr, TRUE);
}

int TListBox::ItemIndex() const {
    if (!HandleAllocated()) return fItemIndex;
    // In a multi-select list the caret item stands for the index.
    return static_cast<int>(Send(fMultiSelect ? LB_GETCARETINDEX : LB_GETCURSEL));
}

void TListBox::SetItemIndex(int value) {
    if (!HandleAllocated()) {
        // Out-of-range values store -1 for no item; 5 in a 3-item list gives -1.
        fItemIndex = value >= 0 && value < Count() ? value : -1;
        return;
    }
    if (fMultiSelect) {
        Send(LB_SETCARETINDEX, static_cast<WPARAM>(value), FALSE);
    } else {
        Send(LB_SETCURSEL, static_cast<WPARAM>(value));
    }
}

bool TListBox::Selected(int index) const {
    // Without a window only a single-select list keeps a selection; a multi-select list reports
    // none.
    if (!HandleAllocated()) return !fMultiSelect && index >= 0 && index == fItemIndex;
    return Send(LB_GETSEL, static_cast<WPARAM>(index)) > 0;
}

void TListBox::SetSelected(int index, bool value) {
    if (index < 0 || index >= Count()) RaiseIndexOutOfBounds(index);
    // Without a window, or in single-select mode, selecting moves the item index. Deselecting
    // clears the index only when it is the item deselected.
    if (!HandleAllocated() || !fMultiSelect) {
        if (value) {
            SetItemIndex(index);
        } else if (ItemIndex() == index) {
            SetItemIndex(-1);
        }
        return;
    }
    // LB_SETSEL takes the state in wParam and the index in lParam, the reverse of most list box
    // messages.
    Send(LB_SETSEL, value, index);
}

int TListBox::SelCount() const {
    if (HandleAllocated() && fMultiSelect) return static_cast<int>(Send(LB_GETSELCOUNT));
    return ItemIndex() >= 0 && Selected(ItemIndex()) ? 1 : 0;
}

int TListBox::ItemAtPos(POINT point) const {
    if (!HandleAllocated()) return -1;
    RECT client{};
    GetClientRect(WindowHandle(), &client);
    if (!PtInRect(&client, point)) return -1;
    // Not LB_ITEMFROMPOINT, whose answer holds the index in 16 bits: every
    // row has one height, so the row follows from the top item.
    const auto height = static_cast<int>(Send(LB_GETITEMHEIGHT));
    // A zero height answers -1 rather than dividing by zero.
    if (height <= 0) return -1;
    // Example: with top index 10 and 16-pixel rows, y = 40 lands in row 10 + 40 / 16 = 12.
    const int index = static_cast<int>(Send(LB_GETTOPINDEX)) + point.y / height;
    return index < Count() ? index : -1;
}

RECT TListBox::ItemRect(int index) const {
    RECT rect{};
    if (HandleAllocated()) Send(LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
    return rect;
}

void TListBox::Click() {
    if (OnClick) OnClick(*this);
}

void TListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(*this, Button, Shift, X, Y);
}

void TListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(*this, Button, Shift, X, Y);
}

void TListBox::DrawItem(int Index, const RECT& Rect, UINT /*State*/, const TListBoxCanvas& Canvas) {
    // The canvas brush already reflects selection, so this fill paints the highlight.
    FillRect(Canvas.DC, &Rect, Canvas.Brush);
    const std::wstring text = Items(Index);
    TEXTMETRICW metrics{};
    GetTextMetricsW(Canvas.DC, &metrics);
    // Centres the text vertically: a 20-pixel row with a 16-pixel font starts it 2 pixels below
    // the top.
    const int y = Rect.top + (Rect.bottom - Rect.top - metrics.tmHeight) / 2;
    TextOutW(Canvas.DC, Rect.left + 2, y, text.c_str(), static_cast<int>(text.size()));
}

void TListBox::DrawReflected(const DRAWITEMSTRUCT& item) {
    const HDC dc = item.hDC;
    {
        const SavedDcState saved(dc);
        SelectObject(dc, Font().Handle());
        SetBkMode(dc, TRANSPARENT);
        const bool selected = (item.itemState & ODS_SELECTED) != 0;
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        // Shared system brush for the highlight: nothing to free.
        const TListBoxCanvas canvas{dc, selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : Brush()};
        // itemID is -1 when an empty list still draws its focus rectangle; then only the
        // background is painted.
        if (static_cast<int>(item.itemID) >= 0) {
            DrawItem(static_cast<int>(item.itemID), item.rcItem, item.itemState, canvas);
        } else {
            FillRect(dc, &item.rcItem, canvas.Brush);
        }
    }
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
}

LRESULT TListBox::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case ReflectedMessage(WM_COMMAND):
            // Only selection changes raise Click; other notifications are swallowed.
            if (HIWORD(wParam) == LBN_SELCHANGE) Click();
            return 0;
        case ReflectedMessage(WM_DRAWITEM):
            DrawReflected(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            // The control handles the button first, so MouseDown and MouseUp see the selection it
            // makes.
            const LRESULT result = TWinControl::WndProc(message, wParam, lParam);
            const TMouseButton button = MouseButtonOf(message);
            const int x = GET_X_LPARAM(lParam);
            const int y = GET_Y_LPARAM(lParam);
            if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) {
                MouseDown(button, MouseShiftState(wParam), x, y);
            } else {
                MouseUp(button, MouseShiftState(wParam), x, y);
            }
            return result;
        }
        default:
            break;
    }
    return TWinControl::WndProc(message, wParam, lParam);
}
