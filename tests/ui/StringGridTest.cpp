/*
 * Checks TStringGrid's cell store, cell geometry, mouse and keyboard focus, in-place editor,
 * scrolling, DPI scaling and painting. MainGridForm builds the property grid through TFormLoader
 * with the settings the main window uses: two columns of 256 and 269 and 80 rows of 18, each
 * followed by a one-pixel line, and gives the grid the focus. PressKey and Type send to whatever
 * window has the focus, so once the editor opens they reach the editor rather than the grid.
 * GridPicture has the grid paint into a 32-bit DIB so colours can be checked pixel by pixel.
 */
#include "ui/StringGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/QvException.h"
#include "ui/Form.h"
#include "ui/FormLoader.h"
#include "ui/LayoutAssertions.h"
#include "ui/TestBitmaps.h"

namespace {

using enum TGridOption;

// The labels FillLabels writes into rows 1 to 5 of column 0.
const std::vector<std::wstring> PropertyLabels = {L"Copyright", L"Description", L"Description (Unicode)",
                                                  L"InputColorSpace", L"OutputColorSpace"};

// A form of 543 x 636 whose client area is the main window's property grid,
// built from a description as the main window is, with the focus in the
// grid. The form stays hidden: under Wine the focus works without it, and
// showing a window costs about two seconds without a window manager.
struct MainGridForm {
    TForm form{nullptr};
    // Set from the reference loader.Add returns.
    TStringGrid* grid = nullptr;

    MainGridForm() {
        TFormLoader loader(form);
        form.SetClientSize(543, 636);
        // 256 + 1 + 269 + 1 = 527 of the 543 wide client, before the vertical scroll bar takes its
        // share.
        grid = &loader.Add<TStringGrid>(L"StringGrid1", &form, [](TStringGrid& grid) {
            grid.SetBounds(0, 0, 543, 636);
            grid.SetAlign(TAlign::alClient);
            grid.SetColCount(2);
            grid.SetRowCount(80);
            grid.SetFixedCols(0);
            grid.SetDefaultColWidth(256);
            grid.SetColWidths(0, 256);
            grid.SetColWidths(1, 269);
            grid.SetDefaultRowHeight(18);
            grid.SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goDrawFocusSelected, goEditing,
                             goThumbTracking});
            grid.SetTabOrder(1);
        });
        loader.Finish();
        // The key helpers send to GetFocus, so the grid must have the focus for them to reach it.
        SetFocus(grid->Handle());
    }

    void FillLabels() {
        grid->SetCells(0, 0, L"Property");
        grid->SetCells(1, 0, L"Value");
        // Row 1 takes label 0, through row 5 taking label 4.
        for (int row = 1; row <= 5; ++row) grid->SetCells(0, row, PropertyLabels[static_cast<std::size_t>(row - 1)]);
    }

    // Presses and releases at the centre of the cell, so a click on a row's edge pixels cannot
    // pick the wrong row.
    void Click(int col, int row) {
        const RECT cell = grid->CellRect(col, row);
        SendMessageW(grid->Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
                     MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
        SendMessageW(grid->Handle(), WM_LBUTTONUP, 0,
                     MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    }
};

// Sends a key to the window with the focus, as the message loop would,
// with Shift and Ctrl held as asked.
void PressKey(WORD key, bool shift = false, bool ctrl = false) {
    // Starts from the thread's current state and changes only Shift and Ctrl; the high bit 0x80
    // marks a key as down to GetKeyState.
    BYTE state[256]{};
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    SetKeyboardState(state);
    SendMessageW(GetFocus(), WM_KEYDOWN, key, 1);
    // Repeat count 1 with the previous-state and transition bits set, as in a real key-up.
    SendMessageW(GetFocus(), WM_KEYUP, key, 0xC0000001);
    // Releases both modifiers so the next key sent is unmodified.
    state[VK_SHIFT] = 0;
    state[VK_CONTROL] = 0;
    SetKeyboardState(state);
}

void Type(const std::wstring& text) {
    // One WM_CHAR per character, which is how typed text reaches the cell editor.
    for (const wchar_t character : text) SendMessageW(GetFocus(), WM_CHAR, character, 1);
}

TEST(StringGrid, ChangingTheCountsKeepsTheCellsThatRemain) {
    TStringGrid grid(nullptr);
    grid.SetColCount(3);
    grid.SetRowCount(3);
    auto textOf = [](int col, int row) { return std::to_wstring(col) + L"," + std::to_wstring(row); };
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) grid.SetCells(col, row, textOf(col, row));
    }

    // Growing keeps all nine texts in place and leaves the new cells empty.
    grid.SetColCount(5);
    grid.SetRowCount(6);
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 5; ++col) {
            EXPECT_EQ(grid.Cells(col, row), col < 3 && row < 3 ? textOf(col, row) : L"") << col << "," << row;
        }
    }
    // Shrinking to 2 x 2 and growing back returns empty cells, so cutting a row or column drops
    // its text.
    grid.SetRowCount(2);
    grid.SetColCount(2);
    grid.SetColCount(3);
    grid.SetRowCount(3);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            EXPECT_EQ(grid.Cells(col, row), col < 2 && row < 2 ? textOf(col, row) : L"") << col << "," << row;
        }
    }
    // Without a size yet, focusing a cell does not scroll.
    grid.SetRow(2);
    EXPECT_EQ(grid.TopRow(), 1);
    // Column 3 is one past the last of three.
    EXPECT_THROW(grid.Cells(3, 0), EQvException);
    EXPECT_THROW(grid.SetCells(0, -1, L"x"), EQvException);
    // The fixed row and column need a scrolling one beside them.
    EXPECT_THROW(grid.SetRowCount(1), EQvException);
    EXPECT_THROW(grid.SetFixedCols(3), EQvException);
    EXPECT_EQ(grid.RowCount(), 3);
}

TEST(StringGrid, MainWindowSettingsGiveItsCellGeometry) {
    MainGridForm fixture;
    TStringGrid& grid = *fixture.grid;
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.ColWidths(0), 256);
    EXPECT_EQ(grid.ColWidths(1), 269);
    EXPECT_EQ(grid.RowHeights(79), 18);
    // Each column and row is followed by its one-pixel grid line.
    EXPECT_EQ(EdgesOf(grid.CellRect(0, 0)), (Edges{0, 0, 256, 18}));
    EXPECT_EQ(EdgesOf(grid.CellRect(1, 0)), (Edges{257, 0, 526, 18}));
    EXPECT_EQ(EdgesOf(grid.CellRect(1, 2)), (Edges{257, 38, 526, 56}));
    EXPECT_EQ(grid.Col(), 0);
    // The focus starts on the first cell that is not fixed.
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.TopRow(), 1);
    // 80 rows of 19 pixels do not fit: a vertical scroll bar.
    EXPECT_TRUE(GetWindowLongPtrW(grid.Handle(), GWL_STYLE) & WS_VSCROLL);
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(grid.Handle(), OBJID_VSCROLL, &bar));
    EXPECT_FALSE(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE);
    // The client height after the 19-pixel heading row, in whole rows of 19.
    EXPECT_EQ(grid.VisibleRowCount(), (grid.ClientRect().bottom - 19) / 19);
}

TEST(StringGrid, AClickFocusesTheCellUnderTheMouseUnlessItIsFixed) {
    MainGridForm fixture;
    TStringGrid& grid = *fixture.grid;
    struct Case {
        int X, Y;
        TGridCoord expected;
    };
    // The cases run in order: the heading-row click keeps the focus the click before it set, (0,
    // 2). Row 5 covers 95 to 113, so y = 112 is still in row 5.
    const std::vector<Case> cases = {
        {10, 19 * 5 + 17, {0, 5}},  // the last pixel row of a label cell
        {256, 19 * 2 + 5, {0, 2}},  // the grid line belongs to the cell before it
        {300, 5, {0, 2}},           // the heading row: the focus stays
        {300, 19 * 3 + 5, {1, 3}},  // a value cell
    };
    for (const Case& c : cases) {
        SendMessageW(grid.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.X, c.Y));
        SendMessageW(grid.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(c.X, c.Y));
        EXPECT_EQ((TGridCoord{grid.Col(), grid.Row()}), c.expected) << c.X << "," << c.Y;
    }
    EXPECT_EQ(GetFocus(), grid.Handle());
    // The value column is wider than what the scroll bar leaves of the
    // grid: focusing it scrolls it wholly into view.
    const RECT focused = grid.CellRect(1, 3);
    // The focused cell must lie wholly inside the client area.
    EXPECT_GE(focused.left, 0);
    EXPECT_LE(focused.right, grid.ClientRect().right);
}

TEST(StringGrid, TypingEditsTheFocusedCellAndTheEndingKeyCommitsOrCancels) {
    struct Case {
        const char* name;
        std::vector<WORD> openKeys;  // before the typing; none means the typing opens the editor
        std::wstring typed;
        WORD endKey;
        std::wstring expected;
        TGridCoord focusAfter;
    };
    // The edited cell is (1, 3), holding "old".
    const std::vector<Case> cases = {
        {"a typed character replaces the text", {}, L"new", VK_RETURN, L"new", {1, 3}},
        {"F2 keeps the text and appends", {VK_F2}, L"er", VK_RETURN, L"older", {1, 3}},
        {"Enter opens the editor too", {VK_RETURN}, L"!", VK_RETURN, L"old!", {1, 3}},
        {"Esc cancels", {}, L"new", VK_ESCAPE, L"old", {1, 3}},
        {"Esc after F2 cancels", {VK_F2}, L"er", VK_ESCAPE, L"old", {1, 3}},
        {"Tab commits; without goTabs it does not move between cells", {}, L"tab", VK_TAB, L"tab", {1, 3}},
        {"Down commits and moves down", {}, L"down", VK_DOWN, L"down", {1, 4}},
        {"Up commits and moves up", {}, L"up", VK_UP, L"up", {1, 2}},
        {"Left at the start of the text commits", {VK_F2, VK_HOME}, L"", VK_LEFT, L"old", {0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainGridForm fixture;
        TStringGrid& grid = *fixture.grid;
        // Each case builds a new form so edits cannot carry from one case to the next.
        grid.SetCells(1, 3, L"old");
        fixture.Click(1, 3);
        for (const WORD key : c.openKeys) PressKey(key);
        Type(c.typed);
        EXPECT_TRUE(grid.EditorMode());
        // The editor is its own window and holds the focus while open.
        EXPECT_NE(GetFocus(), grid.Handle());
        EXPECT_EQ(grid.Cells(1, 3), L"old");  // nothing is written before the edit ends
        PressKey(c.endKey);
        EXPECT_FALSE(grid.EditorMode());
        // Ending the edit gives the focus back to the grid.
        EXPECT_EQ(GetFocus(), grid.Handle());
        EXPECT_EQ(grid.Cells(1, 3), c.expected);
        EXPECT_EQ((TGridCoord{grid.Col(), grid.Row()}), c.focusAfter);
    }
}

TEST(StringGrid, InsideTheEditorLeftAndRightMoveTheCaret) {
    MainGridForm fixture;
    TStringGrid& grid = *fixture.grid;
    fixture.Click(0, 2);
    // Typing "ab" leaves the caret after b; Left puts it between a and b, X makes "aXb", and the
    // first Right moves past b.
    Type(L"ab");
    PressKey(VK_LEFT);
    Type(L"X");
    PressKey(VK_RIGHT);
    EXPECT_TRUE(grid.EditorMode());
    // Only a Right with the caret at the end of the text leaves the cell, moving to column 1.
    PressKey(VK_RIGHT);  // at the end of the text: leaves the cell
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_EQ(grid.Cells(0, 2), L"aXb");
    EXPECT_EQ((TGridCoord{grid.Col(), grid.Row()}), (TGridCoord{1, 2}));
}

TEST(StringGrid, ClickingElsewhereCommitsTheEdit) {
    MainGridForm fixture;
    TStringGrid& grid = *fixture.grid;
    fixture.Click(1, 1);
    Type(L"kept");
    // Clicking another cell commits the open edit before the focus moves.
    fixture.Click(1, 4);
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_EQ(grid.Cells(1, 1), L"kept");
    EXPECT_EQ(grid.Row(), 4);
}

TEST(StringGrid, TheHeadingRowIsNeverEditedAndWithoutGoEditingNothingIs) {
    MainGridForm fixture;
    TStringGrid& grid = *fixture.grid;
    fixture.FillLabels();
    // A click on the heading row keeps the focus at (0, 1), and Up cannot move above the first
    // scrolling row.
    fixture.Click(1, 0);
    PressKey(VK_UP);
    EXPECT_EQ(grid.Row(), 1);
    PressKey(VK_F2);
    Type(L"typed");
    PressKey(VK_RETURN);
    EXPECT_EQ(grid.Cells(1, 0), L"Value");
    // The editor opened on the focused label, not on the heading.
    EXPECT_EQ(grid.Cells(0, 1), L"Copyrighttyped");

    // Without goEditing, F2 and typing change nothing.
    grid.SetOptions({goVertLine, goHorzLine});
    fixture.Click(1, 2);
    PressKey(VK_F2);
    Type(L"x");
    PressKey(VK_RETURN);
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_EQ(grid.Cells(1, 2), L"");
}

TEST(StringGrid, KeyboardNavigation) {
    // 4 columns (the first fixed) by 40 rows (the first fixed); 10 rows a page.
    TForm form(nullptr);
    // Rows are 19 plus a line, a pitch of 20: the heading takes 20 and (225 - 20) / 20 gives 10
    // whole rows.
    form.SetClientSize(400, 11 * 20 + 5);
    TStringGrid& grid = TComponent::MakeOwned<TStringGrid>(form);
    grid.SetParent(&form);
    grid.SetAlign(TAlign::alClient);
    grid.SetColCount(4);
    grid.SetRowCount(40);
    grid.SetDefaultColWidth(60);
    grid.SetDefaultRowHeight(19);
    // goTabs lets Tab and Shift+Tab move between cells.
    grid.SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goTabs});
    SetFocus(grid.Handle());
    ASSERT_EQ(grid.VisibleRowCount(), 10);

    struct Case {
        TGridCoord from;
        WORD key;
        bool shift, ctrl;
        TGridCoord to;
    };
    // PageDown moves 10 rows and stops at row 39. Tab wraps from the last column to column 1 of
    // the next row, and Shift+Tab from column 1 to column 3 of the row above. Neither moves past
    // the first or last scrolling cell.
    const std::vector<Case> cases = {
        {{2, 5}, VK_LEFT, false, false, {1, 5}},    {{1, 5}, VK_LEFT, false, false, {1, 5}},
        {{2, 5}, VK_RIGHT, false, false, {3, 5}},   {{3, 5}, VK_RIGHT, false, false, {3, 5}},
        {{2, 5}, VK_UP, false, false, {2, 4}},      {{2, 1}, VK_UP, false, false, {2, 1}},
        {{2, 5}, VK_DOWN, false, false, {2, 6}},    {{2, 39}, VK_DOWN, false, false, {2, 39}},
        {{2, 5}, VK_HOME, false, false, {1, 5}},    {{2, 5}, VK_END, false, false, {3, 5}},
        {{2, 5}, VK_HOME, false, true, {1, 1}},     {{2, 5}, VK_END, false, true, {3, 39}},
        {{2, 5}, VK_NEXT, false, false, {2, 15}},   {{2, 35}, VK_NEXT, false, false, {2, 39}},
        {{2, 25}, VK_PRIOR, false, false, {2, 15}}, {{2, 5}, VK_PRIOR, false, false, {2, 1}},
        {{2, 5}, VK_TAB, false, false, {3, 5}},     {{3, 5}, VK_TAB, false, false, {1, 6}},
        {{3, 39}, VK_TAB, false, false, {3, 39}},   {{2, 5}, VK_TAB, true, false, {1, 5}},
        {{1, 5}, VK_TAB, true, false, {3, 4}},      {{1, 1}, VK_TAB, true, false, {1, 1}},
    };
    for (const Case& c : cases) {
        grid.SetCol(c.from.X);
        grid.SetRow(c.from.Y);
        PressKey(c.key, c.shift, c.ctrl);
        EXPECT_EQ((TGridCoord{grid.Col(), grid.Row()}), c.to)
            << "from " << c.from.X << "," << c.from.Y << " key " << c.key << (c.shift ? " shift" : "")
            << (c.ctrl ? " ctrl" : "");
    }
    // With goTabs the grid asks the dialog manager to pass it Tab.
    EXPECT_NE(SendMessageW(grid.Handle(), WM_GETDLGCODE, VK_TAB, 0) & DLGC_WANTTAB, 0);

    // Without goTabs, Tab is left to the form: the grid neither takes nor uses it.
    grid.SetOptions({goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine});
    EXPECT_EQ(SendMessageW(grid.Handle(), WM_GETDLGCODE, VK_TAB, 0) & (DLGC_WANTTAB | DLGC_WANTALLKEYS), 0);
    grid.SetCol(2);
    grid.SetRow(5);
    PressKey(VK_TAB);
    EXPECT_EQ((TGridCoord{grid.Col(), grid.Row()}), (TGridCoord{2, 5}));
}

TEST(StringGrid, MovingTheFocusToTheLastRowScrollsItWhollyIntoView) {
    MainGridForm fixture;
    TStringGrid& grid = *fixture.grid;
    // The last row counts as shown only when its whole rectangle is not empty and lies inside the
    // client area below the top edge.
    const auto lastRowShown = [&] {
        const RECT cell = grid.CellRect(1, 79);
        return cell.bottom > cell.top && cell.top > 0 && cell.bottom <= grid.ClientRect().bottom;
    };
    const auto scrollPosition = [&] {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(grid.Handle(), SB_VERT, &info);
        // The largest position the bar can reach is nMax - nPage + 1; the second value of the
        // pair.
        return std::pair{info.nPos, info.nMax - static_cast<int>(info.nPage) + 1};
    };
    // Capped at 20 presses so a PageDown that stops working cannot loop forever.
    for (int page = 0; page < 20 && grid.Row() < 79; ++page) PressKey(VK_NEXT);
    EXPECT_EQ(grid.Row(), 79);
    EXPECT_TRUE(lastRowShown());
    EXPECT_EQ(scrollPosition().first, scrollPosition().second);
    // The top row that leaves row 79 as the last whole row in view.
    EXPECT_EQ(grid.TopRow(), 80 - grid.VisibleRowCount());

    // Ctrl+Home goes to the first scrolling cell and scrolls back to position 0.
    PressKey(VK_HOME, false, true);
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(scrollPosition().first, 0);
    EXPECT_FALSE(lastRowShown());
    PressKey(VK_END, false, true);
    EXPECT_EQ((TGridCoord{grid.Col(), grid.Row()}), (TGridCoord{1, 79}));
    EXPECT_TRUE(lastRowShown());
}

TEST(StringGrid, TheScrollBarScrollsWhileTheThumbIsDraggedOnlyWithGoThumbTracking) {
    for (const bool tracking : {true, false}) {
        SCOPED_TRACE(tracking ? "tracking" : "not tracking");
        MainGridForm fixture;
        TStringGrid& grid = *fixture.grid;
        if (!tracking) grid.SetOptions({goVertLine, goHorzLine, goEditing});
        // Thumb position 10 gives TopRow 11, position 0 being row 1; only goThumbTracking scrolls
        // while the thumb is still dragged.
        SendMessageW(grid.Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 10), 0);
        EXPECT_EQ(grid.TopRow(), tracking ? 11 : 1);
        // Releasing the thumb scrolls with or without goThumbTracking: 12 gives TopRow 13.
        SendMessageW(grid.Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 12), 0);
        EXPECT_EQ(grid.TopRow(), 13);
        // Row 13 is drawn just under the heading, from 19 to 37; row 12, scrolled out, has an
        // empty rectangle.
        EXPECT_EQ(EdgesOf(grid.CellRect(0, 13)), (Edges{0, 19, 256, 37}));
        EXPECT_EQ(EdgesOf(grid.CellRect(0, 12)), (Edges{0, 0, 0, 0}));
        // The heading row stays in place.
        EXPECT_EQ(EdgesOf(grid.CellRect(0, 0)), (Edges{0, 0, 256, 18}));
        SendMessageW(grid.Handle(), WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
        EXPECT_EQ(grid.TopRow(), 80 - grid.VisibleRowCount());
        // Already at the bottom, a line down changes nothing.
        SendMessageW(grid.Handle(), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
        EXPECT_EQ(grid.TopRow(), 80 - grid.VisibleRowCount());
        // Scrolling leaves the focus where it was.
        EXPECT_EQ(grid.Row(), 1);
    }
}

TEST(StringGrid, ColumnWidthsAndRowHeightsScaleWithTheForm) {
    MainGridForm fixture;
    TStringGrid& grid = *fixture.grid;
    RECT window;
    GetWindowRect(fixture.form.Handle(), &window);
    // The frame is what the window adds around its 543 x 636 client.
    const LONG frameWidth = (window.right - window.left) - 543;
    const LONG frameHeight = (window.bottom - window.top) - 636;
    auto sendDpi = [&](int dpi) {
        // The suggested window is the client scaled by dpi / 96 plus the unscaled frame.
        RECT suggested{0, 0, 543 * dpi / 96 + frameWidth, 636 * dpi / 96 + frameHeight};
        SendMessageW(fixture.form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    };
    sendDpi(192);
    // At 192 dpi every size doubles: 256 to 512, 269 to 538, 18 to 36. Lines stay 1 pixel, so cell
    // (1, 2) spans 513 to 1051 across and 2 x 37 = 74 to 110 down.
    EXPECT_EQ(grid.ColWidths(0), 512);
    EXPECT_EQ(grid.ColWidths(1), 538);
    EXPECT_EQ(grid.DefaultColWidth(), 512);
    EXPECT_EQ(grid.DefaultRowHeight(), 36);
    EXPECT_EQ(grid.RowHeights(40), 36);
    EXPECT_EQ(EdgesOf(grid.CellRect(1, 2)), (Edges{513, 74, 1051, 110}));
    EXPECT_EQ(FontHeightOf(grid.Font().Handle()), -22);

    // Back at 96 dpi the original sizes return.
    sendDpi(96);
    EXPECT_EQ(grid.ColWidths(1), 269);
    EXPECT_EQ(grid.RowHeights(40), 18);
    EXPECT_EQ(EdgesOf(grid.CellRect(1, 2)), (Edges{257, 38, 526, 56}));
}

TEST(StringGrid, AnOpenEditorFollowsItsCellWhenTheFormScales) {
    MainGridForm fixture;
    TStringGrid& grid = *fixture.grid;
    fixture.Click(1, 2);
    Type(L"a");
    RECT suggested{0, 0, 1400, 1400};
    SendMessageW(fixture.form.Handle(), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    const HWND editor = GetFocus();
    ASSERT_NE(editor, grid.Handle());
    RECT bounds;
    GetWindowRect(editor, &bounds);
    // Converts the editor's screen rectangle into the grid's client coordinates, so it can be
    // compared with a cell rectangle.
    MapWindowPoints(nullptr, grid.Handle(), reinterpret_cast<POINT*>(&bounds), 2);
    EXPECT_EQ(EdgesOf(bounds), (Edges{513, 74, 1051, 110}));
}

// The grid's picture, as it paints it for WM_PRINTCLIENT, in a DIB whose
// pixels can be read.
class GridPicture {
public:
    // fClient is declared before fPicture, so it is set before the DIB is sized from it.
    explicit GridPicture(TStringGrid& grid) : fClient(grid.ClientRect()), fPicture(fClient.right, fClient.bottom, 32) {
        fDc.Reset(CreateCompatibleDC(nullptr));
        const SelectedObject selected(fDc.Get(), fPicture.Bitmap.Get());
        SendMessageW(grid.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(fDc.Get()), PRF_CLIENT);
        // Makes GDI finish drawing before the DIB's pixels are read through Bits.
        GdiFlush();
        fPixels = reinterpret_cast<const DWORD*>(fPicture.Bits);
    }

    COLORREF At(int x, int y) const {
        // At 32 bits a row holds exactly width DWORDs, so row y starts at y * width.
        const DWORD pixel = fPixels[y * fClient.right + x];
        // A 32-bit DIB holds 0x00RRGGBB; a COLORREF is 0x00BBGGRR.
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
    // Whether any pixel of the rectangle differs from `color`.
    bool AnyNot(const RECT& rect, COLORREF color) const {
        // The right and bottom edges are exclusive, as in a RECT.
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                if (At(x, y) != color) return true;
            }
        }
        return false;
    }

private:
    RECT fClient;
    TestDib fPicture;
    UniqueMemoryDC fDc;
    const DWORD* fPixels = nullptr;
};

TEST(StringGrid, PaintsHeadingsCellsLinesAndTheFocusedCellInTheirColours) {
    MainGridForm fixture;
    TStringGrid& grid = *fixture.grid;
    fixture.FillLabels();
    // Longer than its cell: must not spill into the value column.
    grid.SetCells(0, 6, std::wstring(200, L'W'));
    // Puts the focus on (0, 3), which is painted in the highlight colour.
    fixture.Click(0, 3);
    const GridPicture picture(grid);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);

    struct Case {
        const char* what;
        int X, Y;
        COLORREF expected;
    };
    // x = 256 and y = 18 are the line pixels after column 0 and row 0. Heading lines are expected
    // in the shadow colour and lines between scrolling cells in the face colour. Rows sit 19
    // apart, so 19 * n + 9 is the middle of row n.
    const std::vector<Case> cases = {
        {"heading cell, right of its text", 250, 10, face},
        {"line between heading columns", 256, 10, GetSysColor(COLOR_BTNSHADOW)},
        {"line under the heading row", 100, 18, GetSysColor(COLOR_BTNSHADOW)},
        {"empty value cell", 400, 19 + 9, window},
        {"line between value cells", 256, 19 + 9, face},
        {"line between value rows", 400, 19 + 18, face},
        {"focused cell, right of its text", 250, 19 * 3 + 9, highlight},
        {"value cell beside the long label", 259, 19 * 6 + 9, window},
    };
    for (const Case& c : cases) EXPECT_EQ(picture.At(c.X, c.Y), c.expected) << c.what;
    // Text is drawn in the labelled cells and clipped to its own cell.
    EXPECT_TRUE(picture.AnyNot({2, 19 + 1, 60, 19 + 17}, window));
    EXPECT_TRUE(picture.AnyNot({2, 1, 60, 17}, face));
    // The line after the long label and the value cell beside it stay unpainted: the text is
    // clipped to its own cell.
    EXPECT_FALSE(picture.AnyNot({256, 19 * 6, 257, 19 * 7}, face));
    EXPECT_FALSE(picture.AnyNot({258, 19 * 6, 520, 19 * 6 + 18}, window));
}

TEST(StringGrid, ShowsItsCellsAtOnceWhenItsWindowIsShown) {
    MainGridForm fixture;
    fixture.FillLabels();
    fixture.form.Show();
    // Read before any message is dispatched: what the screen holds until
    // the first paint arrives.
    const HWND grid = fixture.grid->Handle();
    // Reads the screen straight after Show, before any message is dispatched, so the grid must
    // already have drawn its cells without waiting for a queued paint.
    const HDC dc = GetDC(grid);
    const COLORREF heading = GetPixel(dc, 250, 10);
    const COLORREF value = GetPixel(dc, 400, 19 + 9);
    ReleaseDC(grid, dc);
    EXPECT_EQ(heading, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(value, GetSysColor(COLOR_WINDOW));
}

}  // namespace
