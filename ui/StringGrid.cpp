/*
 * Shows an editable table of strings. The texts are kept in fCells, and the column and row axes
 * keep the sizes, the fixed counts and the first scrolled entry. Every change of counts, sizes,
 * scroll position or client size goes through LayoutChanged. It sets each axis's first entry again
 * for the client size, updates the scroll bars, moves an open editor to its cell and repaints.
 * Keys, clicks and scroll-bar messages move the focused cell or the view. Any such move first
 * closes the in-place editor, normally keeping its text, while Escape drops it. Painting draws
 * every visible cell into an offscreen or buffered canvas.
 */
#include "ui/StringGrid.h"

#include <algorithm>

#include "core/QvException.h"
#include "ui/BufferedPaint.h"

namespace {

// Pixels between a cell's left edge and its text.
constexpr int TextMargin = 2;

// The sign bit of GetKeyState is set while the key is down, as of the message being handled.
bool KeyIsDown(int key) { return GetKeyState(key) < 0; }

// Fills a rectangle with a colour without making a brush.
void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
    SetBkColor(dc, color);
    // ETO_OPAQUE with no text paints only the rectangle, in the DC's background colour. That
    // colour stays changed afterwards.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

}  // namespace

TStringGrid::TStringGrid(TComponent* AOwner) : TWinControl(AOwner) {
    SetColor(clWindow);
    SetTabStop(true);
    fEditor.SetParent(this);
    // The editor hands its keys to EditorKey. Losing the focus commits its text through
    // CloseEditor.
    fEditor.OnKey = [this](WORD key) { return EditorKey(key); };
    fEditor.OnExit = [this] { CloseEditor(true); };
}

TStringGrid::~TStringGrid() {
    // The editor may report losing the focus while the windows go: this
    // object must still be whole then.
    DestroyHandle();
}

void TStringGrid::CreateParams(TCreateParams& Params) const {
    TWinControl::CreateParams(Params);
    Params.ClassName = L"ChromadexStringGrid";
    // Both scroll bars are asked for up front; UpdateScrollBar sets their ranges and pages.
    Params.Style |= WS_VSCROLL | WS_HSCROLL;
    Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TStringGrid::CreateWnd() {
    TWinControl::CreateWnd();
    // Scroll bars need the window, and UpdateScrollBars does nothing before it exists, so the
    // layout is worked out again here.
    LayoutChanged();
}

void TStringGrid::FontChanged() {
    TWinControl::FontChanged();
    // Cell text is drawn with Font() at paint time, so a repaint is enough.
    Invalidate();
}

void TStringGrid::SetCells(int ACol, int ARow, std::wstring value) {
    // An unchanged cell needs no repaint: refreshes rewrite whole columns,
    // and every invalidation is a round trip to the window system.
    if (fCells.Get(ACol, ARow) == value) return;
    fCells.Set(ACol, ARow, std::move(value));
    Invalidate();
}

void TStringGrid::SetColCount(int value) {
    // The check throws before anything changes, so a refused count leaves the grid as it was. With
    // one fixed column, a count of 1 is refused.
    if (value <= FixedCols()) throw EQvException(L"A grid needs a column that is not fixed");
    // The editor is closed while its cell still exists. FocusCell then pulls the focus back inside
    // the new bounds.
    CloseEditor(true);
    fCells.Resize(value, RowCount());
    fCols.SetCount(value);
    FocusCell(fFocus);
    LayoutChanged();
}

void TStringGrid::SetRowCount(int value) {
    if (value <= FixedRows()) throw EQvException(L"A grid needs a row that is not fixed");
    CloseEditor(true);
    fCells.Resize(ColCount(), value);
    fRows.SetCount(value);
    FocusCell(fFocus);
    LayoutChanged();
}

void TStringGrid::SetFixedCols(int value) {
    // The value must be from 0 to ColCount - 1, so one scrolling column remains. ResetView then
    // returns to the first scrolling cell.
    if (value < 0 || value >= ColCount()) throw EQvException(L"A grid needs a column that is not fixed");
    CloseEditor(true);
    fCols.SetFixedCount(value);
    ResetView();
}

void TStringGrid::SetFixedRows(int value) {
    if (value < 0 || value >= RowCount()) throw EQvException(L"A grid needs a row that is not fixed");
    CloseEditor(true);
    fRows.SetFixedCount(value);
    ResetView();
}

void TStringGrid::SetDefaultColWidth(int value) {
    fCols.SetDefaultSize(value);
    LayoutChanged();
}

void TStringGrid::SetDefaultRowHeight(int value) {
    fRows.SetDefaultSize(value);
    LayoutChanged();
}

void TStringGrid::SetColWidths(int index, int value) {
    fCols.SetSize(index, value);
    LayoutChanged();
}

void TStringGrid::SetOptions(TGridOptions value) {
    fOptions = value;
    // The editor's handling of Tab follows goTabs, as the grid's WM_GETDLGCODE answer does.
    fEditor.SetWantTabs(fOptions.Contains(TGridOption::goTabs));
    // Turning editing off closes an open editor and keeps what was typed.
    if (!fOptions.Contains(TGridOption::goEditing)) CloseEditor(true);
    Invalidate();
}

void TStringGrid::SetTopRow(int value) {
    CloseEditor(true);
    fRows.SetFirst(value, ClientRect().bottom);
    LayoutChanged();
}

void TStringGrid::SetLeftCol(int value) {
    CloseEditor(true);
    fCols.SetFirst(value, ClientRect().right);
    LayoutChanged();
}

// Counts only the rows shown whole within the client height. It goes to keyboard navigation
// through Extent.
int TStringGrid::VisibleRowCount() const { return fRows.FullyVisibleCount(ClientRect().bottom); }

void TStringGrid::ResetView() {
    fCols.SetFirst(FixedCols(), ClientRect().right);
    fRows.SetFirst(FixedRows(), ClientRect().bottom);
    FocusCell({FixedCols(), FixedRows()});
}

TGridExtent TStringGrid::Extent() const {
    return {ColCount(), RowCount(), FixedCols(), FixedRows(), VisibleRowCount()};
}

void TStringGrid::FocusCell(TGridCoord cell) {
    // Clamped into the scrolling cells. With one fixed column of five, X = 0 becomes 1 and X = 9
    // becomes 4.
    cell.X = std::clamp(cell.X, FixedCols(), ColCount() - 1);
    cell.Y = std::clamp(cell.Y, FixedRows(), RowCount() - 1);
    // Moving to another cell commits an open editor; staying on the same cell leaves it open.
    if (cell != fFocus) CloseEditor(true);
    fFocus = cell;
    ScrollInView(cell);
    Invalidate();
}

void TStringGrid::ScrollInView(TGridCoord cell) {
    const RECT client = ClientRect();
    // A grid that shows nothing yet keeps its view until it has a size.
    if (client.right <= 0 || client.bottom <= 0) return;
    // Each axis chooses the first entry that brings the cell into view, and the layout follows
    // from that.
    fCols.SetFirst(fCols.FirstToShow(cell.X, client.right), client.right);
    fRows.SetFirst(fRows.FirstToShow(cell.Y, client.bottom), client.bottom);
    LayoutChanged();
}

void TStringGrid::LayoutChanged() {
    const RECT client = ClientRect();
    // The first entries are set again for the current client size, which a resize or a change of
    // count may have altered.
    fCols.SetFirst(fCols.First(), client.right);
    fRows.SetFirst(fRows.First(), client.bottom);
    UpdateScrollBars();
    // An open editor follows its cell. CellRect gives an empty rectangle when the cell has no
    // start on screen.
    if (fEditCell) {
        const RECT cell = CellRect(fEditCell->X, fEditCell->Y);
        fEditor.SetBounds(cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top);
    }
    Invalidate();
}

void TStringGrid::UpdateScrollBars() {
    if (!WindowHandle() || fUpdatingScrollBars) return;
    // Guards against re-entry. A scroll bar appearing or going resizes the client area, and the
    // WM_SIZE handling calls LayoutChanged, which would come back here.
    fUpdatingScrollBars = true;
    // Showing or hiding one bar changes the room for the other: repeat until
    // the client area settles, which it does after both bars are decided.
    for (int pass = 0; pass < 3; ++pass) {
        const RECT before = ClientRect();
        fCols.SetFirst(fCols.First(), before.right);
        fRows.SetFirst(fRows.First(), before.bottom);
        UpdateScrollBar(SB_HORZ, fCols, before.right);
        UpdateScrollBar(SB_VERT, fRows, before.bottom);
        const RECT after = ClientRect();
        if (after.right == before.right && after.bottom == before.bottom) break;
    }
    fUpdatingScrollBars = false;
}

void TStringGrid::UpdateScrollBar(int bar, const TGridAxis& axis, int extent) {
    // Positions count scrolling entries; the page is what the last view
    // shows, so that the thumb's end position is the greatest First.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // Take 10 rows, 1 of them fixed, with a greatest First of 7. The range is 0 to 8 and the page
    // is 3, so the thumb's last position is 8 - 3 + 1 = 6, which is First 7.
    info.nMax = std::max(0, axis.Count() - axis.FixedCount() - 1);
    info.nPage = static_cast<UINT>(axis.Count() - axis.MaxFirst(extent));
    // Positions count from the first scrolling entry, so the fixed entries are taken off.
    info.nPos = axis.First() - axis.FixedCount();
    SetScrollInfo(WindowHandle(), bar, &info, TRUE);
}

void TStringGrid::Scroll(TGridAxis& axis, WORD code, int thumb, int extent) {
    // A page is the number of entries fully shown at the current First.
    const int page = axis.FullyVisibleCount(extent);
    int first = axis.First();
    switch (code) {
        case SB_LINEUP:
            --first;
            break;
        case SB_LINEDOWN:
            ++first;
            break;
        case SB_PAGEUP:
            first -= page;
            break;
        case SB_PAGEDOWN:
            first += page;
            break;
        case SB_TOP:
            first = axis.FixedCount();
            break;
        case SB_BOTTOM:
            // The count lies beyond every entry. It reaches SetFirst like any other request,
            // together with the client extent.
            first = axis.Count();
            break;
        case SB_THUMBTRACK:
            // Without goThumbTracking, the view waits for SB_THUMBPOSITION when the thumb is let
            // go.
            if (!fOptions.Contains(TGridOption::goThumbTracking)) return;
            // Thumb positions count scrolling entries only, so the fixed count is added back.
            first = axis.FixedCount() + thumb;
            break;
        case SB_THUMBPOSITION:
            first = axis.FixedCount() + thumb;
            break;
        default:
            return;
    }
    // Reached only for a known code, so an unknown code leaves the editor open.
    CloseEditor(true);
    axis.SetFirst(first, extent);
    LayoutChanged();
}

void TStringGrid::Invalidate() {
    // FALSE skips erasing before painting, because Paint fills the whole client area itself.
    if (WindowHandle()) InvalidateRect(WindowHandle(), nullptr, FALSE);
}

void TStringGrid::SetEditorMode(bool value) {
    // Opens only when no editor is open, so an edit in progress keeps its text.
    if (value && !fEditCell) {
        OpenEditor(Cells(fFocus.X, fFocus.Y));
    } else if (!value) {
        CloseEditor(true);
    }
}

void TStringGrid::OpenEditor(const std::wstring& text) {
    // Only with goEditing and on a scrolling cell; otherwise nothing opens and fEditCell stays
    // empty.
    if (!fOptions.Contains(TGridOption::goEditing) || IsFixed(fFocus)) return;
    // Scrolled in first, so that CellRect gives the cell's place on screen for the editor.
    ScrollInView(fFocus);
    fEditCell = fFocus;
    fEditor.Open(CellRect(fFocus.X, fFocus.Y), text);
}

void TStringGrid::CloseEditor(bool commit) {
    if (!fEditCell) return;
    // Cleared first: hiding the editor moves the focus, which reports back here.
    const TGridCoord cell = *std::exchange(fEditCell, std::nullopt);
    // Read before Close, which may move the focus. The grid takes the focus back only if the
    // editor had it.
    const bool hadFocus = GetFocus() == fEditor.Handle();
    // Taken before closing. With commit false it is dropped and the cell keeps its old text.
    std::wstring text = fEditor.Text();
    fEditor.Close();
    if (hadFocus && WindowHandle()) SetFocus(WindowHandle());
    if (commit) SetCells(cell.X, cell.Y, std::move(text));
    Invalidate();
}

// Return commits and Escape discards. Any other key reaching here commits and then acts as a grid
// key, so an arrow ends the edit and moves the focus. Every key counts as handled.
bool TStringGrid::EditorKey(WORD key) {
    switch (key) {
        case VK_RETURN:
            CloseEditor(true);
            return true;
        case VK_ESCAPE:
            CloseEditor(false);
            return true;
        default:
            CloseEditor(true);
            GridKey(key);
            return true;
    }
}

bool TStringGrid::GridKey(WORD key) {
    // F2 and Return open the editor on the cell's current text, while a typed character (WM_CHAR)
    // replaces it.
    if (key == VK_F2 || key == VK_RETURN) {
        OpenEditor(Cells(fFocus.X, fFocus.Y));
        return true;
    }
    // Without goTabs, Tab goes on to the default handling.
    if (key == VK_TAB && !fOptions.Contains(TGridOption::goTabs)) return false;
    const std::optional<TGridCoord> to =
        NavigateByKey(fFocus, key, KeyIsDown(VK_SHIFT), KeyIsDown(VK_CONTROL), Extent());
    // Keys that move nowhere go on to the default handling.
    if (!to) return false;
    FocusCell(*to);
    return true;
}

RECT TStringGrid::CellRect(int ACol, int ARow) const {
    const std::optional<int> left = fCols.Start(ACol);
    const std::optional<int> top = fRows.Start(ARow);
    // A column or row with no start on screen gives an empty rectangle.
    if (!left || !top) return {};
    // Right and bottom are start plus size, so the grid lines PaintCell draws at them lie outside
    // this rectangle.
    return {*left, *top, *left + ColWidths(ACol), *top + RowHeights(ARow)};
}

std::optional<TGridCoord> TStringGrid::MouseCoord(int X, int Y) const {
    const std::optional<int> col = fCols.EntryAt(X);
    const std::optional<int> row = fRows.EntryAt(Y);
    if (!col || !row) return std::nullopt;
    return TGridCoord{*col, *row};
}

void TStringGrid::ChangeScale(int newDpi, int oldDpi) {
    TWinControl::ChangeScale(newDpi, oldDpi);
    // Column widths and row heights scale by the same ratio as the control itself.
    fCols.Scale(newDpi, oldDpi);
    fRows.Scale(newDpi, oldDpi);
    LayoutChanged();
}

void TStringGrid::Paint(HDC dc, const RECT& client) const {
    // Filled first, so the space past the last cells shows the grid's colour.
    FillRect(dc, &client, Brush());
    const SelectedObject font(dc, Font().Handle());
    // One font for every cell: measured once, not per cell.
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int lastRow = fRows.LastVisible(client.bottom);
    const int lastCol = fCols.LastVisible(client.right);
    // Every row and column up to the last visible one is visited, fixed ones included. Those
    // without a start on screen are skipped.
    for (int row = 0; row <= lastRow; ++row) {
        if (!fRows.Start(row)) continue;
        for (int col = 0; col <= lastCol; ++col) {
            if (fCols.Start(col)) PaintCell(dc, {col, row}, metrics.tmHeight);
        }
    }
}

void TStringGrid::PaintCell(HDC dc, TGridCoord cell, int textHeight) const {
    const bool fixed = IsFixed(cell);
    // The focused cell is drawn as selected only with goDrawFocusSelected.
    const bool selected = !fixed && cell == fFocus && fOptions.Contains(TGridOption::goDrawFocusSelected);
    const COLORREF back =
        fixed ? ColorToRGB(clBtnFace) : (selected ? GetSysColor(COLOR_HIGHLIGHT) : ColorToRGB(Color()));
    const RECT rect = CellRect(cell.X, cell.Y);
    const int line = GridLineWidth();

    const bool vertLine = fOptions.Contains(fixed ? TGridOption::goFixedVertLine : TGridOption::goVertLine);
    const bool horzLine = fOptions.Contains(fixed ? TGridOption::goFixedHorzLine : TGridOption::goHorzLine);
    const COLORREF lineColor = GetSysColor(fixed ? COLOR_BTNSHADOW : COLOR_BTNFACE);
    // Each cell paints the line to its right, corner square included, and the line below it.
    // Without the option, that strip is filled with the cell's background.
    FillSolid(dc, {rect.right, rect.top, rect.right + line, rect.bottom + line}, vertLine ? lineColor : back);
    FillSolid(dc, {rect.left, rect.bottom, rect.right, rect.bottom + line}, horzLine ? lineColor : back);

    const std::wstring& text = Cells(cell.X, cell.Y);
    SetBkColor(dc, back);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    // One call clips the text to the cell and fills the cell with its background. The text is
    // centred vertically by font height: a row of 24 with text of 16 leaves 4 pixels above.
    ExtTextOutW(dc, rect.left + TextMargin, rect.top + (rect.bottom - rect.top - textHeight) / 2,
                ETO_CLIPPED | ETO_OPAQUE, &rect, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    // Drawn only while the grid window itself has the focus, not while the editor does.
    if (cell == fFocus && !fixed && GetFocus() == WindowHandle()) DrawFocusRect(dc, &rect);
}

LRESULT TStringGrid::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            // Arrows and characters come to the grid rather than to the dialog, and Tab too with
            // goTabs.
            return DLGC_WANTARROWS | DLGC_WANTCHARS | (fOptions.Contains(TGridOption::goTabs) ? DLGC_WANTTAB : 0);
        case WM_ERASEBKGND: {
            // The whole grid, not a blank: a window just shown is erased at
            // once but painted only when its thread's queue is empty, and
            // meanwhile shows whatever its surface held (black under Wine).
            const RECT client = ClientRect();
            // Drawn offscreen on the erase DC and copied over in one step.
            const TOffscreenCanvas canvas(reinterpret_cast<HDC>(wParam), client);
            Paint(canvas.Canvas(), client);
            canvas.CopyTo(client);
            return 1;
        }
        case WM_PAINT: {
            const TBufferedPaint paint(WindowHandle());
            Paint(paint.Canvas(), paint.Client());
            paint.Present();
            return 0;
        }
        case WM_PRINTCLIENT: {
            // https://learn.microsoft.com/windows/win32/gdi/wm-printclient
            const RECT client = ClientRect();
            Paint(reinterpret_cast<HDC>(wParam), client);
            return 0;
        }
        case WM_SIZE:
            // Breaks rather than returns, so the base handling sees the resize too.
            LayoutChanged();
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // The focus rectangle depends on the focus, so focus changes repaint.
            Invalidate();
            break;
        case WM_LBUTTONDOWN: {
            // Taking the focus from an open editor commits its text.
            if (GetFocus() != WindowHandle()) SetFocus(WindowHandle());
            CloseEditor(true);
            const std::optional<TGridCoord> cell = MouseCoord(LOWORD(lParam), HIWORD(lParam));
            // A click on a fixed cell or outside the cells moves no focus, though the editor has
            // already been closed.
            if (cell && !IsFixed(*cell)) FocusCell(*cell);
            return 0;
        }
        case WM_KEYDOWN:
            if (GridKey(static_cast<WORD>(wParam))) return 0;
            break;
        case WM_CHAR:
            // Control characters below a space, such as Tab and Return, open nothing. With an
            // editor open, the character goes to the default handling.
            if (wParam >= L' ' && !fEditCell) {
                // The typed character replaces the cell's text.
                OpenEditor(std::wstring(1, static_cast<wchar_t>(wParam)));
                return 0;
            }
            break;
        case WM_VSCROLL:
            // The 16-bit thumb position of the message: grids have far fewer rows.
            Scroll(fRows, LOWORD(wParam), HIWORD(wParam), ClientRect().bottom);
            return 0;
        case WM_HSCROLL:
            Scroll(fCols, LOWORD(wParam), HIWORD(wParam), ClientRect().right);
            return 0;
        default:
            break;
    }
    return TWinControl::WndProc(message, wParam, lParam);
}
