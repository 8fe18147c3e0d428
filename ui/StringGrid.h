#pragma once

#include <optional>
#include <string>

#include "ui/GridAxis.h"
#include "ui/GridCells.h"
#include "ui/GridNavigation.h"
#include "ui/GridOptions.h"
#include "ui/InplaceEdit.h"
#include "ui/WinControl.h"

// A grid of texts, drawn by itself: fixed heading rows and columns that do
// not scroll, drawn in the button-face colour, and scrolling cells below and
// beside them. The focused cell (Col, Row) is never a fixed one; the user
// moves it with the mouse and the keyboard (see NavigateByKey) and, with
// goEditing, edits its text in place: F2, Enter or a typed character opens
// the editor, Enter, Tab, Up, Down, PgUp and PgDn commit, Esc cancels.
//
// Sizes are design sizes in pixels, scaled with the form (ChangeScale).
// Each column and row is followed by a grid line GridLineWidth wide, so rows
// follow one another every DefaultRowHeight + GridLineWidth pixels; the line
// is drawn only where the options ask for it, else filled like the cell.
class TStringGrid : public TWinControl {
public:
    explicit TStringGrid(TComponent* AOwner);
    ~TStringGrid() override;

    // Both throw EQvException for a cell outside the grid.
    const std::wstring& Cells(int ACol, int ARow) const { return fCells.Get(ACol, ARow); }
    void SetCells(int ACol, int ARow, std::wstring value);

    // Changing the counts keeps the cells that remain. There is always at
    // least one column and one row that are not fixed: counts that break
    // this throw EQvException. Changing a fixed count focuses the first
    // cell that is not fixed.
    int ColCount() const { return fCols.Count(); }
    void SetColCount(int value);
    int RowCount() const { return fRows.Count(); }
    void SetRowCount(int value);
    int FixedCols() const { return fCols.FixedCount(); }
    void SetFixedCols(int value);
    int FixedRows() const { return fRows.FixedCount(); }
    void SetFixedRows(int value);

    // Setting a default gives every column (or row) that size.
    int DefaultColWidth() const { return fCols.DefaultSize(); }
    void SetDefaultColWidth(int value);
    int DefaultRowHeight() const { return fRows.DefaultSize(); }
    void SetDefaultRowHeight(int value);
    int ColWidths(int index) const { return fCols.Size(index); }
    void SetColWidths(int index, int value);
    int RowHeights(int index) const { return fRows.Size(index); }
    int GridLineWidth() const { return fRows.LineWidth(); }

    TGridOptions Options() const { return fOptions; }
    void SetOptions(TGridOptions value);

    // The focused cell.
    int Col() const { return fFocus.X; }
    void SetCol(int value) { FocusCell({value, fFocus.Y}); }
    int Row() const { return fFocus.Y; }
    void SetRow(int value) { FocusCell({fFocus.X, value}); }

    // The first scrolling row and column shown.
    int TopRow() const { return fRows.First(); }
    void SetTopRow(int value);
    int LeftCol() const { return fCols.First(); }
    void SetLeftCol(int value);
    // Scrolling rows wholly shown from TopRow; at least one.
    int VisibleRowCount() const;

    // Whether the in-place editor is open; closing it commits its text.
    bool EditorMode() const { return fEditCell.has_value(); }
    void SetEditorMode(bool value);

    // Where the cell is drawn, without its grid lines, in client pixels;
    // empty while it is scrolled out of view.
    RECT CellRect(int ACol, int ARow) const;
    // The cell under a client point, if any.
    std::optional<TGridCoord> MouseCoord(int X, int Y) const;

    void ChangeScale(int newDpi, int oldDpi) override;

protected:
    void CreateParams(TCreateParams& Params) const override;
    void CreateWnd() override;
    void FontChanged() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool IsFixed(TGridCoord cell) const { return cell.X < FixedCols() || cell.Y < FixedRows(); }
    TGridExtent Extent() const;
    void FocusCell(TGridCoord cell);
    // Focuses the first scrolling cell and scrolls back to it.
    void ResetView();
    void ScrollInView(TGridCoord cell);
    // Keeps the view, scroll bars, editor and picture in step after a change
    // of sizes, counts or scrolling.
    void LayoutChanged();
    void UpdateScrollBars();
    void UpdateScrollBar(int bar, const TGridAxis& axis, int extent);
    void Scroll(TGridAxis& axis, WORD code, int thumb, int extent);
    void Invalidate();

    void OpenEditor(const std::wstring& text);
    void CloseEditor(bool commit);
    bool EditorKey(WORD key);
    bool GridKey(WORD key);

    void Paint(HDC dc, const RECT& client) const;
    // `textHeight`: the height of the font selected into `dc`.
    void PaintCell(HDC dc, TGridCoord cell, int textHeight) const;

    TGridCells fCells{5, 5};
    TGridAxis fCols{5, 1, 64};
    TGridAxis fRows{5, 1, 24};
    TGridOptions fOptions{TGridOption::goFixedVertLine, TGridOption::goFixedHorzLine, TGridOption::goVertLine,
                          TGridOption::goHorzLine};
    TGridCoord fFocus{1, 1};
    std::optional<TGridCoord> fEditCell;
    bool fUpdatingScrollBars = false;
    TInplaceEdit fEditor{nullptr};
};
