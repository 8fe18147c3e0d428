/*
 * Builds the main window through a layout loader. On the left is a panel with a folder tree, a
 * horizontal splitter and a list of profile files. To its right are a vertical splitter and a
 * two-column property grid, plus a reader object with no parent control. The tree is given the
 * list through a callback registered under the list's name before the list is added. Selecting a
 * file in the list calls RefreshGrid, which relabels and blanks the grid, then loads the file
 * through the reader's input profile and fills five value cells.
 */
#include "app/MainForm.h"

#include <string>

#include "core/AsciiCase.h"
#include "core/TextConvert.h"
#include "filelist/FileExtension.h"
#include "filelist/FileListBox.h"
#include "foldertree/FolderTree.h"
#include "icc/QuiveraIO.h"
#include "icc/QvICC.h"
#include "ui/FormLoader.h"
#include "ui/Panel.h"
#include "ui/Splitter.h"
#include "ui/StringGrid.h"

namespace {

constexpr int DesignClientWidth = 872;
constexpr int DesignClientHeight = 636;
constexpr int PanelWidth = 321;
constexpr int SplitterWidth = 8;
// The grid starts right of the panel and its splitter: 321 + 8 = 329.
constexpr int GridLeft = PanelWidth + SplitterWidth;
constexpr int TreeHeight = 217;
// The list starts below the tree and the horizontal splitter: 217 + 8 = 225, so its height is 636
// - 225 = 411.
constexpr int ListTop = TreeHeight + SplitterWidth;

// Labels for grid rows 1 to 5 in this order; RefreshGrid writes the matching values into column 1
// of the same rows, so both orders must agree.
const wchar_t* const PropertyLabels[] = {L"Copyright", L"Description", L"Description (Unicode)", L"InputColorSpace",
                                         L"OutputColorSpace"};

}  // namespace

TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner) {
    // Components are created through the loader in layout order, each with its name, parent and
    // setup lambda; Finish is called after the last Add.
    TFormLoader loader(*this);
    SetCaption(L"Chromadex Demo - www.chromadex.example");
    SetClientSize(DesignClientWidth, DesignClientHeight);
    SetColor(clBtnFace);
    SetFont(TFont(L"Tahoma", 11));
    OnCreate = [this](TComponent& Sender) { FormCreate(Sender); };

    Panel2 = &loader.Add<TPanel>(L"Panel2", this, [](TPanel& panel) {
        panel.SetBounds(0, 0, PanelWidth, DesignClientHeight);
        panel.SetAlign(TAlign::alLeft);
        panel.SetTabOrder(0);
    });
    // The tree opens at the program's folder once loaded and hands every
    // selected folder to the list.
    QvFolderTree1 = &loader.Add<TQvFolderTree>(L"QvFolderTree1", Panel2, [](TQvFolderTree& tree) {
        tree.SetBounds(0, 0, PanelWidth, TreeHeight);
        tree.SetAlign(TAlign::alTop);
        tree.SetDefaultFolder(qvdfAppExe);
        tree.SetIndent(27);
        tree.SetTabOrder(0);
    });
    // The attachment runs in a callback keyed by the list's name, registered ahead of the list's
    // own Add, so the tree is not handed the still-null FileListBox1 member.
    loader.Refer<TQvFileListBox>(L"FileListBox1", [this](TQvFileListBox& list) {
        QvFolderTree1->SetAttachedFileList(&list);
    });
    FileListBox1 = &loader.Add<TQvFileListBox>(L"FileListBox1", Panel2, [this](TQvFileListBox& list) {
        list.SetBounds(0, ListTop, PanelWidth, DesignClientHeight - ListTop);
        list.SetAlign(TAlign::alClient);
        // Custom file types with the *.icc mask restrict the list to profile files; a selection
        // change refreshes the grid.
        list.SetFileTypes(TQvFolderFileTypes::qvfCustom);
        list.SetFileTypesMask(L"*.icc");
        list.OnSelectionChange = [this](TComponent& Sender) { FileListBox1SelectionChange(Sender); };
        list.SetTabOrder(1);
    });
    Splitter1 = &loader.Add<TSplitter>(L"Splitter1", this, [](TSplitter& splitter) {
        splitter.SetBounds(PanelWidth, 0, SplitterWidth, DesignClientHeight);
        splitter.SetAlign(TAlign::alLeft);
    });
    StringGrid1 = &loader.Add<TStringGrid>(L"StringGrid1", this, [](TStringGrid& grid) {
        grid.SetBounds(GridLeft, 0, DesignClientWidth - GridLeft, DesignClientHeight);
        grid.SetAlign(TAlign::alClient);
        grid.SetColCount(2);
        // 80 rows leave room past the five properties; RefreshGrid clears the value cell of every
        // row from 1 on. goEditing lets cells be edited, but the next refresh overwrites them.
        grid.SetRowCount(80);
        grid.SetFixedCols(0);
        grid.SetDefaultColWidth(256);
        grid.SetColWidths(0, 256);
        grid.SetColWidths(1, 269);
        grid.SetDefaultRowHeight(18);
        grid.SetOptions({TGridOption::goFixedVertLine, TGridOption::goFixedHorzLine, TGridOption::goVertLine,
                         TGridOption::goHorzLine, TGridOption::goDrawFocusSelected, TGridOption::goEditing,
                         TGridOption::goThumbTracking});
        grid.SetTabOrder(1);
    });
    Splitter2 = &loader.Add<TSplitter>(L"Splitter2", Panel2, [](TSplitter& splitter) {
        splitter.SetBounds(0, TreeHeight, PanelWidth, SplitterWidth);
        splitter.SetAlign(TAlign::alTop);
    });
    // The reader has no parent; RefreshGrid uses its input profile parameters.
    QuiveraIO1 = &loader.Add<TQuiveraIO>(L"QuiveraIO1", nullptr);
    loader.Finish();
}

void TMainForm::FormCreate(TComponent&) {
    // The layout holds these already; writing the same values refills nothing.
    FileListBox1->SetFileTypes(TQvFolderFileTypes::qvfCustom);
    FileListBox1->SetFileTypesMask(L"*.icc");
}

void TMainForm::FileListBox1SelectionChange(TComponent&) { RefreshGrid(); }

// Headers go in row 0 and labels in rows 1 to 5. Then every value cell is cleared, so a
// non-profile selection or a failed load shows no values left from the previous file.
void TMainForm::RefreshGrid() {
    TStringGrid& grid = *StringGrid1;
    grid.SetCells(0, 0, L"Property");
    grid.SetCells(1, 0, L"Value");
    // The row counter starts at 1 and advances as each label is written.
    for (int row = 1; const wchar_t* label : PropertyLabels) grid.SetCells(0, row++, label);
    for (int row = 1; row < grid.RowCount(); ++row) grid.SetCells(1, row, L"");

    const std::wstring fileName = FileListBox1->SelectedFilename();
    // The extension is compared in ASCII upper case, so a.icc and a.ICC both pass; anything else,
    // an empty selection included, leaves the value column blank.
    if (AsciiUppered(ExtensionWithDot(fileName)) != L".ICC") return;

    // A file that cannot be opened raises here, after the blanking, on
    // purpose: the application's handler reports it.
    TQvICC& profile = QuiveraIO1->Params().InputICCProfile();
    profile.LoadFromFile(fileName);
    // The 8-bit properties are converted from the ANSI code page; the Unicode description is
    // already UTF-16 and goes in as it is.
    grid.SetCells(1, 1, AnsiToUtf16(profile.Copyright()));
    grid.SetCells(1, 2, AnsiToUtf16(profile.Description()));
    grid.SetCells(1, 3, profile.DescriptionUnicode());
    grid.SetCells(1, 4, AnsiToUtf16(profile.InputColorSpace()));
    grid.SetCells(1, 5, AnsiToUtf16(profile.OutputColorSpace()));
}
