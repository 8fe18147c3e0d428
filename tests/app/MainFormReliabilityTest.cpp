// The main window over many selections and folder switches, and across a
// change of the monitor's DPI. The window is never shown: showing costs
// seconds under Xvfb, and the selection path does not need it.

#include "app/MainForm.h"

#include <gtest/gtest.h>

#include "ui/ListBoxClick.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/TextConvert.h"
#include "core/WinHandles.h"
#include "filelist/FileListBox.h"
#include "icc/BuiltinProfileBytes.h"
#include "icc/ProfileBuilder.h"
#include "shell/ProcessCounters.h"
#include "shell/ShellTestSupport.h"
#include "ui/Application.h"
#include "ui/LayoutAssertions.h"
#include "ui/LeakReport.h"
#include "ui/Panel.h"
#include "ui/Splitter.h"
#include "ui/StringGrid.h"

namespace {

std::string AsText(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

std::string SrgbBytes() { return AsText(SavedSrgbProfile()); }

std::string PressBytes() {
    return AsText(ProfileBuilder()
                      .ColorSpaces("CMYK", "Lab ")
                      .Tag("desc", DescElement("Press", u"Presse \u00e9crite"))
                      .Build());
}

struct GuiCounts {
    DWORD gdiObjects;
    DWORD userObjects;
    int handles;
};

GuiCounts CountsNow() {
    return {GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS),
            OpenHandleCount()};
}

// Every message box the application's handler raises is counted, never shown.
class MainWindowReliability : public ::testing::Test {
protected:
    void SetUp() override {
        Application().Initialize();
        Application().SetTitle(L"Chromadex Demo");
        Application().SetMessageBoxHook([this](HWND, const std::wstring&, const std::wstring&, UINT) {
            ++fBoxes;
            return IDOK;
        });
        fForm = std::make_unique<TMainForm>(nullptr);
        fForm->HandleNeeded();
    }

    void TearDown() override {
        fForm.reset();
        Application().SetMessageBoxHook([](HWND, const std::wstring& text, const std::wstring&, UINT) {
            ADD_FAILURE() << "message box after the test: " << testing::PrintToString(text);
            return IDOK;
        });
    }

    TQvFileListBox& List() { return *fForm->FileListBox1; }
    TStringGrid& Grid() { return *fForm->StringGrid1; }

    // A click in the middle of the row: the list box's own mouse handling
    // selects it and reports LBN_SELCHANGE, which raises OnSelectionChange.
    void ClickRow(int index) {
        ClickListRow(List(), index);
    }

    std::unique_ptr<TMainForm> fForm;
    int fBoxes = 0;
};

TEST_F(MainWindowReliability, ManySelectionsAndFolderSwitchesLeaveNoHandlesObjectsOrBlocks) {
    ShellTempFolder profiles;
    profiles.MakeFile(L"a.icc", SrgbBytes());
    profiles.MakeFile(L"b.icc", PressBytes());
    // Listed like a profile, but not one: shown as blank values.
    profiles.MakeFile(L"c.icc", "not a profile");
    // Held open without sharing, it cannot be opened: each selection raises,
    // and the handler shows a box, through the error path.
    const std::wstring locked = profiles.MakeFile(L"d.icc", SrgbBytes());
    const UniqueFileHandle holder(
        CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);
    ShellTempFolder other;
    other.MakeFile(L"z.icc", SrgbBytes());

    List().SetFolder(profiles.Path());
    ASSERT_EQ(List().Count(), 4);
    const auto selectRow = [this](int selection) {
        const int row = selection % 4;
        ClickRow(row);
        ASSERT_EQ(List().ItemIndex(), row);
    };
    const auto switchFolder = [&](int switchIndex) {
        List().SetFolder(switchIndex % 2 ? other.Path() : profiles.Path());
    };

    // A warm-up round: what the first use makes once and keeps is not growth.
    for (int index = 0; index < 40; ++index) selectRow(index);
    for (int index = 0; index <= 10; ++index) switchFolder(index);
    ASSERT_EQ(List().Folder(), profiles.Path());
    fBoxes = 0;

    const GuiCounts before = CountsNow();
    if (RunningUnderWine() && before.gdiObjects == 0) {
        std::cout << "Wine: GetGuiResources counts no GDI or user objects; handles and heap blocks are the measure\n";
    }
    StartLeakTracking();

    constexpr int Selections = 10000;
    for (int index = 0; index < Selections; ++index) {
        selectRow(index);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(fBoxes, Selections / 4) << "one box for each selection of the file that cannot be opened";
    // The last selection (9999 % 4 == 3) is that file: its values are blank.
    EXPECT_EQ(Grid().Cells(1, 2), L"");
    selectRow(0);
    EXPECT_EQ(Grid().Cells(1, 2), L"sRGB IEC61966-2.1");

    constexpr int Switches = 1000;
    for (int index = 0; index < Switches; ++index) switchFolder(index);
    EXPECT_EQ(List().Folder(), other.Path());
    EXPECT_EQ(List().Count(), 1);
    EXPECT_EQ(Grid().Cells(1, 2), L"");
    switchFolder(0);

    const GuiCounts after = CountsNow();
    // The test framework keeps each failure it records on the heap: blocks
    // are only ours while nothing has failed.
    const bool failedAlready = HasFailure();
    // The window and what it holds now (items, cells, the loaded profile)
    // were partly made by the loops; freeing it must free all of that.
    fForm.reset();
    const LeakedBlocks live = LiveTrackedBlocks();

    EXPECT_EQ(after.gdiObjects, before.gdiObjects) << "GDI objects";
    EXPECT_EQ(after.userObjects, before.userObjects) << "user objects";
    EXPECT_GT(before.handles, 0);
    EXPECT_EQ(after.handles, before.handles) << "kernel handles";
    if (!failedAlready) {
        EXPECT_TRUE(live.empty()) << Utf16ToUtf8(LeakReportText(live));
    }
}

// Doubled, the stored 872 x 636 window would pass the 1280 x 1024 screen, and
// the system keeps a window within its maximum tracking size; so the client
// area is made smaller first. The panel and splitter keep their stored widths,
// the grid fills the rest.
TEST_F(MainWindowReliability, DpiChangeScalesPanelSplitterAndGridAndBackRestoresThem) {
    constexpr int Width = 560;
    constexpr int Height = 400;
    fForm->SetClientSize(Width, Height);
    ASSERT_EQ(fForm->PixelsPerInch(), 96) << "the test expects a 96 DPI start";

    struct Layout {
        Edges panel, splitter, grid, list;
        int col0, col1, defaultRowHeight, rowHeight, listItemHeight;
        LONG fontHeight;
        bool operator==(const Layout&) const = default;
    };
    const auto layoutNow = [this] {
        return Layout{WindowEdges(*fForm->Panel2),
                      WindowEdges(*fForm->Splitter1),
                      WindowEdges(Grid()),
                      WindowEdges(List()),
                      Grid().ColWidths(0),
                      Grid().ColWidths(1),
                      Grid().DefaultRowHeight(),
                      Grid().RowHeights(5),
                      List().ItemHeight(),
                      FontHeightOf(Grid().Font().Handle())};
    };
    const Layout at96 = layoutNow();
    ASSERT_EQ(at96.panel, (Edges{0, 0, 321, Height}));
    ASSERT_EQ(at96.splitter, (Edges{321, 0, 329, Height}));
    ASSERT_EQ(at96.grid, (Edges{329, 0, Width, Height}));
    ASSERT_EQ(at96.col0, 256);
    ASSERT_EQ(at96.col1, 269);
    ASSERT_EQ(at96.defaultRowHeight, 18);

    RECT window;
    GetWindowRect(fForm->Handle(), &window);
    const LONG frameWidth = (window.right - window.left) - Width;
    const LONG frameHeight = (window.bottom - window.top) - Height;
    const auto sendDpi = [&](int dpi, int scale) {
        RECT suggested{10, 20, 10 + scale * Width + frameWidth, 20 + scale * Height + frameHeight};
        SendMessageW(fForm->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        GetWindowRect(fForm->Handle(), &window);
        EXPECT_EQ(EdgesOf(window), EdgesOf(suggested)) << "the window takes the suggested rectangle";
    };

    sendDpi(192, 2);
    EXPECT_EQ(fForm->PixelsPerInch(), 192);
    EXPECT_EQ(fForm->ClientWidth(), 2 * Width);
    EXPECT_EQ(fForm->ClientHeight(), 2 * Height);
    const Layout at192 = layoutNow();
    EXPECT_EQ(at192.panel, (Edges{0, 0, 642, 2 * Height}));
    EXPECT_EQ(at192.splitter, (Edges{642, 0, 658, 2 * Height}));
    EXPECT_EQ(at192.grid, (Edges{658, 0, 2 * Width, 2 * Height}));
    EXPECT_EQ(at192.list, (Edges{0, 450, 642, 2 * Height}));
    EXPECT_EQ(at192.col0, 2 * at96.col0);
    EXPECT_EQ(at192.col1, 2 * at96.col1);
    EXPECT_EQ(at192.defaultRowHeight, 2 * at96.defaultRowHeight);
    EXPECT_EQ(at192.rowHeight, 2 * at96.rowHeight);
    EXPECT_GT(at192.listItemHeight, at96.listItemHeight) << "the list's rows follow its font";
    EXPECT_EQ(at192.fontHeight, 2 * at96.fontHeight);

    sendDpi(96, 1);
    EXPECT_EQ(fForm->PixelsPerInch(), 96);
    EXPECT_TRUE(layoutNow() == at96) << "the sizes return exactly";
    EXPECT_EQ(fForm->ClientWidth(), Width);
    EXPECT_EQ(fForm->ClientHeight(), Height);
}

}  // namespace
