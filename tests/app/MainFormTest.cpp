#include "app/MainForm.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/QvException.h"
#include "filelist/FileListBox.h"
#include "foldertree/FolderTree.h"
#include "icc/BuiltinProfileBytes.h"
#include "icc/ProfileBuilder.h"
#include "icc/QuiveraIO.h"
#include "icc/QvICC.h"
#include "shell/ShellTestSupport.h"
#include "ui/Application.h"
#include "ui/LayoutAssertions.h"
#include "ui/ListBoxClick.h"
#include "ui/MessagePump.h"
#include "ui/Panel.h"
#include "ui/Splitter.h"
#include "ui/StringGrid.h"

namespace {

std::string AsText(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

std::string BuiltinSrgbBytes() { return AsText(SavedSrgbProfile()); }

// An 8-bit text as the system's ANSI code page reads it.
std::wstring AnsiText(const std::string& text) {
    std::wstring wide(text.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                    static_cast<int>(wide.size())));
    return wide;
}

// A profile whose copyright is outside ASCII, to show the code page at work.
const std::string MakerCopyright = "\xA9 2026 Maker";
std::string MakerProfileBytes() {
    return AsText(ProfileBuilder()
                      .ColorSpaces("CMYK", "Lab ")
                      .Tag("cprt", TextElement(MakerCopyright))
                      .Tag("desc", DescElement("Press", u"Presse \u00e9crite"))
                      .Build());
}

const std::vector<std::wstring> Labels = {
    L"Property", L"Copyright", L"Description", L"Description (Unicode)", L"InputColorSpace", L"OutputColorSpace"};

// The main window, shown on a folder of the test's own, with the
// application's message boxes recorded instead of shown.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        Application().Initialize();
        Application().SetTitle(L"Chromadex Demo");
        Application().SetMessageBoxHook([this](HWND, const std::wstring& text, const std::wstring& caption, UINT) {
            fBoxes.push_back(caption + L"|" + text);
            return IDOK;
        });
        fForm = std::make_unique<TMainForm>(nullptr);
        fForm->Show();
        // The tree ends its start-up from the message loop, pushing its folder to the list.
        Application().ProcessMessages();
    }

    void TearDown() override {
        fForm.reset();
        // Never a real modal box, which would block a headless run.
        Application().SetMessageBoxHook([](HWND, const std::wstring& text, const std::wstring&, UINT) {
            ADD_FAILURE() << "message box after the test: " << testing::PrintToString(text);
            return IDOK;
        });
    }

    TQvFileListBox& List() { return *fForm->FileListBox1; }

    // Selects a folder in the tree, as the user does; the tree hands it to the list.
    void OpenFolder(const std::wstring& path) {
        fForm->QvFolderTree1->SetFolder(path);
        ASSERT_EQ(List().Folder(), path);
    }
    TStringGrid& Grid() { return *fForm->StringGrid1; }

    std::vector<std::wstring> ListedNames() {
        std::vector<std::wstring> names;
        for (int index = 0; index < List().Count(); ++index) names.push_back(List().Items(index));
        return names;
    }

    // A real click in the middle of the row, through the list's mouse handling.
    void ClickRow(int index) {
        ClickListRow(List(), index);
        PumpMessagesUntil([] { return false; }, 50);
    }

    std::vector<std::wstring> Values() {
        std::vector<std::wstring> values;
        for (int row = 1; row <= 5; ++row) values.push_back(Grid().Cells(1, row));
        return values;
    }

    void ExpectLabelsAndBlankValues() {
        for (int row = 0; row < static_cast<int>(Labels.size()); ++row) EXPECT_EQ(Grid().Cells(0, row), Labels[row]);
        EXPECT_EQ(Grid().Cells(1, 0), L"Value");
        for (int row = 1; row < Grid().RowCount(); ++row) EXPECT_EQ(Grid().Cells(1, row), L"") << "row " << row;
    }

    ShellTempFolder fFolder;
    std::unique_ptr<TMainForm> fForm;
    std::vector<std::wstring> fBoxes;
};

// The five values shown for the built-in sRGB profile written to a file.
std::vector<std::wstring> SrgbValues() {
    TQvICC profile;
    profile.Assign_sRGBProfile();
    return {AnsiText(profile.Copyright()), L"sRGB IEC61966-2.1", profile.DescriptionUnicode(), L"RGB ", L"XYZ "};
}

TEST_F(MainWindow, LayoutAt96DpiAndAnEmptyGridAtStart) {
    EXPECT_EQ(fForm->Caption(), L"Chromadex Demo - www.chromadex.example");
    EXPECT_EQ(fForm->ClientWidth(), 872);
    EXPECT_EQ(fForm->ClientHeight(), 636);
    EXPECT_EQ(fForm->Color(), clBtnFace);
    EXPECT_EQ(fForm->Font().Name(), L"Tahoma");
    EXPECT_EQ(FontHeightOf(fForm->Font().Handle()), -11);
    EXPECT_EQ(WindowEdges(*fForm->Panel2), (Edges{0, 0, 321, 636}));
    EXPECT_EQ(WindowEdges(*fForm->Splitter1), (Edges{321, 0, 329, 636}));
    EXPECT_EQ(WindowEdges(Grid()), (Edges{329, 0, 872, 636}));
    EXPECT_EQ(WindowEdges(*fForm->QvFolderTree1), (Edges{0, 0, 321, 217}));
    EXPECT_EQ(WindowEdges(*fForm->Splitter2), (Edges{0, 217, 321, 225}));
    EXPECT_EQ(WindowEdges(List()), (Edges{0, 225, 321, 636}));
    // Rows are sized for small icons: 16, one pixel, and the default spacing.
    EXPECT_EQ(List().ItemHeight(), 22);
    EXPECT_EQ(Grid().RowCount(), 80);
    EXPECT_EQ(Grid().ColCount(), 2);
    EXPECT_EQ(Grid().FixedCols(), 0);
    for (int row = 0; row < Grid().RowCount(); ++row) {
        EXPECT_EQ(Grid().Cells(0, row), L"") << "row " << row;
        EXPECT_EQ(Grid().Cells(1, row), L"") << "row " << row;
    }
    EXPECT_FALSE(fForm->QuiveraIO1->Params().InputICCProfile_Assigned());
}

TEST_F(MainWindow, ListsTheProfilesAndAClickShowsTheFiveValues) {
    fFolder.MakeFile(L"a.icc", BuiltinSrgbBytes());
    fFolder.MakeFile(L"B.ICC", MakerProfileBytes());
    fFolder.MakeFile(L"c.txt", "text");
    fFolder.MakeFolder(L"sub");
    fFolder.MakeFile(L"h.icc", BuiltinSrgbBytes(), FILE_ATTRIBUTE_HIDDEN);
    OpenFolder(fFolder.Path());
    ASSERT_EQ(ListedNames(), (std::vector<std::wstring>{L"a.icc", L"B.ICC"}));

    struct Case {
        int row;
        std::vector<std::wstring> values;
    };
    const std::vector<Case> cases = {
        {0, SrgbValues()},
        // The extension's letter case does not matter; 8-bit texts go through the ANSI code page.
        {1, {AnsiText(MakerCopyright), L"Press", L"Presse \u00e9crite", L"CMYK", L"Lab "}},
        {0, SrgbValues()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ClickRow(c.row);
        for (int row = 0; row < static_cast<int>(Labels.size()); ++row) EXPECT_EQ(Grid().Cells(0, row), Labels[row]);
        EXPECT_EQ(Grid().Cells(1, 0), L"Value");
        EXPECT_EQ(Values(), c.values);
    }
    EXPECT_TRUE(fBoxes.empty());
}

TEST_F(MainWindow, AFileThatCannotBeOpenedShowsOneBoxAndLeavesTheValuesBlank) {
    fFolder.MakeFile(L"a.icc", BuiltinSrgbBytes());
    const std::wstring missing = fFolder.MakeFile(L"b.icc", BuiltinSrgbBytes());
    OpenFolder(fFolder.Path());
    ClickRow(0);
    ASSERT_TRUE(DeleteFileW(missing.c_str()));
    ClickRow(1);

    ASSERT_EQ(fBoxes.size(), 1u);
    const std::wstring prefix = L"Chromadex Demo|Cannot open file \"" + missing + L"\". ";
    EXPECT_EQ(fBoxes[0].substr(0, prefix.size()), prefix);
    EXPECT_GT(fBoxes[0].size(), prefix.size());
    EXPECT_EQ(fBoxes[0].back(), L'.');
    EXPECT_NE(fBoxes[0][fBoxes[0].size() - 2], L'.');
    ExpectLabelsAndBlankValues();
    // The holder keeps the profile it held before.
    EXPECT_EQ(fForm->QuiveraIO1->Params().InputICCProfile().Description(), "sRGB IEC61966-2.1");
}

TEST_F(MainWindow, AProfileOfOnlyAHeaderShowsFiveBlanksAndNoBox) {
    Bytes header = ProfileBuilder().ColorSpaces("CMYK", "Lab ").Build();
    header.resize(128);
    fFolder.MakeFile(L"a.icc", BuiltinSrgbBytes());
    fFolder.MakeFile(L"short.icc", AsText(header));
    OpenFolder(fFolder.Path());
    ClickRow(0);
    ClickRow(1);
    EXPECT_TRUE(fBoxes.empty());
    ExpectLabelsAndBlankValues();
}

TEST_F(MainWindow, SwitchingFoldersClearsTheSelectionAndBlanksTheValues) {
    ShellTempFolder other;
    other.MakeFile(L"z.icc", BuiltinSrgbBytes());
    fFolder.MakeFile(L"a.icc", BuiltinSrgbBytes());
    OpenFolder(fFolder.Path());
    ClickRow(0);
    ASSERT_EQ(Values(), SrgbValues());

    OpenFolder(other.Path());
    EXPECT_EQ(List().ItemIndex(), -1);
    ExpectLabelsAndBlankValues();
    EXPECT_TRUE(fBoxes.empty());
}

TEST_F(MainWindow, TypedValuesGoAtTheNextRefreshTypedLabelsBelowTheListStay) {
    fFolder.MakeFile(L"a.icc", BuiltinSrgbBytes());
    fFolder.MakeFile(L"b.icc", BuiltinSrgbBytes());
    OpenFolder(fFolder.Path());
    ClickRow(0);
    auto typeInto = [this](int col, int row, const std::wstring& text) {
        SetFocus(Grid().Handle());
        Grid().SetCol(col);
        Grid().SetRow(row);
        for (const wchar_t character : text) SendMessageW(GetFocus(), WM_CHAR, character, 1);
        SendMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 1);
        ASSERT_EQ(Grid().Cells(col, row), text);
    };
    typeInto(1, 2, L"typed description");
    typeInto(1, 40, L"typed far below");
    typeInto(0, 7, L"typed label");

    ClickRow(1);
    EXPECT_EQ(Values(), SrgbValues());
    EXPECT_EQ(Grid().Cells(1, 40), L"");
    EXPECT_EQ(Grid().Cells(0, 7), L"typed label");
}

TEST_F(MainWindow, AFolderDeletedAfterTheTreeListedItShowsOneBoxAndTheTreeGoesOn) {
    // Made first: the tree lists a folder's sub-folders when it opens it.
    ShellTempFolder other;
    other.MakeFile(L"z.icc", BuiltinSrgbBytes());
    const std::wstring doomed = fFolder.MakeFolder(L"doomed");
    fFolder.MakeFile(L"a.icc", BuiltinSrgbBytes());
    OpenFolder(fFolder.Path());
    TQvFolderTree& tree = *fForm->QvFolderTree1;
    TTreeNode* selected = tree.Selected();
    ASSERT_NE(selected, nullptr);
    ASSERT_EQ(selected->Count(), 1);
    TTreeNode& doomedNode = selected->Item(0);
    ASSERT_TRUE(RemoveDirectoryW(doomed.c_str()));

    tree.SetSelected(&doomedNode);
    PumpMessagesUntil([] { return false; }, 50);
    ASSERT_EQ(fBoxes.size(), 1u);
    EXPECT_EQ(fBoxes[0], L"Chromadex Demo|Invalid Folder: " + doomed + L".");
    // The list keeps what it showed; the tree keeps the user's choice and still works.
    EXPECT_EQ(List().Folder(), fFolder.Path());
    EXPECT_EQ(ListedNames(), (std::vector<std::wstring>{L"a.icc"}));
    EXPECT_EQ(tree.Selected(), &doomedNode);
    OpenFolder(other.Path());
    EXPECT_EQ(ListedNames(), (std::vector<std::wstring>{L"z.icc"}));
    EXPECT_EQ(fBoxes.size(), 1u);
}

// A file whose name ends in a blank, which only a path that the system
// takes as it is can make.
void MakeFileNamedAsGiven(const std::wstring& path, const std::string& bytes) {
    const UniqueFileHandle file(CreateFileW((L"\\\\?\\" + path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    DWORD written = 0;
    WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

TEST_F(MainWindow, OnlyAnExtensionOfDotIccInAnyLetterCaseIsLoaded) {
    struct Case {
        std::wstring name;
        bool loaded;
    };
    // The rule upper-cases ASCII letters only: a dotless i would become an I
    // under a rule that knew more letters.
    const std::vector<Case> cases = {
        {L"no extension", false}, {L"c.iccx", false},     {L"d.icc.bak", false}, {L"e.icc ", false},
        {L"f.\u0131cc", false},   {L"g.ic\u0441", false}, {L"a.ICC", true},      {L"b.Icc", true},
    };
    for (const Case& c : cases) MakeFileNamedAsGiven(fFolder.PathOf(c.name), BuiltinSrgbBytes());
    OpenFolder(fFolder.Path());
    List().SetFileTypesMask(L"*");
    ASSERT_EQ(List().Count(), static_cast<int>(cases.size()));

    // Nothing selected: the grid is refreshed and no holder is made.
    List().SetSelectedFilename(L"not listed");
    ExpectLabelsAndBlankValues();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name));
        const int index = List().FilenameToIndex(c.name);
        ASSERT_GE(index, 0);
        ClickRow(index);
        ASSERT_EQ(List().SelectedFilename(), fFolder.PathOf(c.name));
        if (c.loaded) {
            EXPECT_EQ(Values(), SrgbValues());
        } else {
            ExpectLabelsAndBlankValues();
            EXPECT_FALSE(fForm->QuiveraIO1->Params().InputICCProfile_Assigned());
        }
    }
    EXPECT_TRUE(fBoxes.empty());
    // Removed the way they were made: the name with the blank is no path otherwise.
    for (const Case& c : cases) EXPECT_TRUE(DeleteFileW((L"\\\\?\\" + fFolder.PathOf(c.name)).c_str()));
}

// Posts a key as the keyboard gives it, with Shift held or not, and lets
// the application's message loop take it.
void PressKeyInLoop(WORD key, bool shift) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
    PostMessageW(GetFocus(), WM_KEYUP, key, 1 | (LPARAM{3} << 30));
    Application().ProcessMessages();
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
}

// Closes the first dialog box shown while it runs, from a thread timer that
// the box's modal loop dispatches.
void CALLBACK CloseShownBox(HWND, UINT, UINT_PTR, DWORD) {
    const HWND box = FindWindowW(L"#32770", nullptr);
    if (box && IsWindowVisible(box)) PostMessageW(box, WM_COMMAND, IDOK, 0);
}

TEST_F(MainWindow, TheKeyboardReachesTreeListAndGridAndTheFocusOutlivesAnErrorBox) {
    const HWND tree = fForm->QvFolderTree1->Handle();
    const HWND list = List().Handle();
    const HWND grid = Grid().Handle();
    // The first control in tab order has the focus from the start.
    EXPECT_EQ(GetFocus(), tree);

    const struct {
        bool shift;
        HWND then;
    } steps[] = {{false, list}, {false, grid}, {false, tree}, {true, grid}, {true, list}, {true, tree}};
    for (const auto& step : steps) {
        PressKeyInLoop(VK_TAB, step.shift);
        EXPECT_EQ(GetFocus(), step.then);
    }

    // Tab leaves the grid's editor too, keeping what was typed.
    SetFocus(grid);
    Grid().SetCol(1);
    Grid().SetRow(40);
    PostMessageW(grid, WM_CHAR, L'x', 1);
    Application().ProcessMessages();
    ASSERT_TRUE(Grid().EditorMode());
    PressKeyInLoop(VK_TAB, false);
    EXPECT_EQ(GetFocus(), tree);
    EXPECT_EQ(Grid().Cells(1, 40), L"x");

    // A real modal error box takes the focus; closing it gives it back.
    SetFocus(list);
    const TApplication::MessageBoxHook recording = Application().SetMessageBoxHook({});
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseShownBox);
    Application().ShowException(std::make_exception_ptr(EQvException(L"Something went wrong")));
    KillTimer(nullptr, timer);
    Application().SetMessageBoxHook(recording);
    Application().ProcessMessages();
    EXPECT_EQ(GetFocus(), list);
}

}  // namespace
