/*
 * Tests the file list box on real temporary folders and a real window: filling from the current
 * directory or a set folder through a mask, the hidden and folder options, case-insensitive name
 * order, folder errors, selection events from clicks, writes and refills, multiple selection, the
 * OnImageAdd filter, auto-refresh, row heights and painted names. Most tests build a ListForm,
 * call HandleNeeded so the window exists, then SetFolder. Events are observed through counters or
 * lambdas that capture test locals by reference. Where a click or a folder notification travels
 * through the message queue, messages are pumped before checking.
 */
#include "filelist/FileListBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "core/AsciiCase.h"
#include "core/QvException.h"
#include "shell/ShellTestSupport.h"
#include "ui/Form.h"
#include "ui/ListBoxClick.h"
#include "ui/MessagePump.h"

namespace {

// Copies the shown item texts in row order, so a whole list compares in one EXPECT_EQ.
std::vector<std::wstring> ItemsOf(const TQvFileListBox& list) {
    std::vector<std::wstring> items;
    for (int index = 0; index < list.Count(); ++index) items.push_back(list.Items(index));
    return items;
}

// The main window's folder: two profiles, a text file, a sub-folder and a
// hidden profile.
struct ProfileFolder {
    ShellTempFolder folder;
    // With the mask *.icc and default options this folder lists only a.icc and B.ICC: c.txt misses
    // the mask, sub is a folder and h.icc is hidden.
    ProfileFolder() {
        folder.MakeFile(L"B.ICC", "profile");
        folder.MakeFile(L"a.icc", "profile");
        folder.MakeFile(L"c.txt", "text");
        folder.MakeFolder(L"sub");
        folder.MakeFile(L"h.icc", "profile", FILE_ATTRIBUTE_HIDDEN);
    }
};

// A form with a file list in the main window's configuration, counting its
// selection events.
struct ListForm {
    TForm form{nullptr};
    // Declared after form, since members are built in declaration order and the list is made owned
    // by the form.
    TQvFileListBox& list = TComponent::MakeOwned<TQvFileListBox>(form);
    int selectionChanges = 0;

    ListForm() {
        form.SetClientSize(300, 300);
        // The custom file type with mask *.icc is what keeps c.txt out of every list below.
        list.SetFileTypes(TQvFolderFileTypes::qvfCustom);
        list.SetFileTypesMask(L"*.icc");
        list.SetParent(&form);
        list.SetBounds(0, 0, 300, 300);
        // Counts every raise, so a test can subtract a count taken before an action.
        list.OnSelectionChange = [this](TComponent&) { ++selectionChanges; };
    }

    // A real click in the middle of the row, through the list's mouse handling.
    void ClickRow(int index) {
        ClickListRow(list, index);
        // The predicate is never true, so this pumps for the whole limit of 50 and lets messages
        // the click posted be handled before the caller checks.
        PumpMessagesUntil([] { return false; }, 50);
    }
};

// A right click in row `index`: it selects the row without reporting it.
void RightClickRow(TQvFileListBox& list, int index) {
    const RECT row = list.ItemRect(index);
    // Ten pixels in, at the row's vertical middle: a row from 22 to 44 gives y 33.
    const LPARAM at = MAKELPARAM(10, (row.top + row.bottom) / 2);
    // Sent directly, so the list handles both messages before this function returns.
    SendMessageW(list.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, at);
    SendMessageW(list.Handle(), WM_RBUTTONUP, 0, at);
}

// Sets the process's current directory for one scope.
class CurrentDirectoryScope {
public:
    explicit CurrentDirectoryScope(const std::wstring& path) : fPrevious(MAX_PATH, L'\0') {
        // The buffer starts at MAX_PATH characters; the returned length, which excludes the
        // terminator, trims it to the path.
        fPrevious.resize(GetCurrentDirectoryW(MAX_PATH, fPrevious.data()));
        SetCurrentDirectoryW(path.c_str());
    }
    // Restores the directory, so later cases and tests do not start in a deleted temporary folder.
    ~CurrentDirectoryScope() { SetCurrentDirectoryW(fPrevious.c_str()); }
    CurrentDirectoryScope(const CurrentDirectoryScope&) = delete;
    CurrentDirectoryScope& operator=(const CurrentDirectoryScope&) = delete;

private:
    std::wstring fPrevious;
};

TEST(FileListBox, ListsTheMatchingEntriesOfTheCurrentDirectoryInNameOrder) {
    ProfileFolder profiles;
    struct Case {
        const char* name;
        bool showFolders, showHidden;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {"main window's settings", false, false, {L"a.icc", L"B.ICC"}},
        {"folders shown, unfiltered", true, false, {L"a.icc", L"B.ICC", L"sub"}},
        {"hidden files shown", false, true, {L"a.icc", L"B.ICC", L"h.icc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the ListForm is built, since the list takes its folder from the current
        // directory, as the next check shows.
        const CurrentDirectoryScope current(profiles.folder.Path());
        ListForm f;
        EXPECT_EQ(f.list.Folder(), profiles.folder.Path());
        f.list.SetShowFolders(c.showFolders);
        f.list.SetShowHiddenFiles(c.showHidden);
        // The window's creation fills the list.
        f.form.HandleNeeded();
        EXPECT_EQ(ItemsOf(f.list), c.expected);
        // Row 1 is B.ICC in all three cases, because a.icc sorts first when case is ignored.
        EXPECT_EQ(f.list.Filenames(1), profiles.folder.PathOf(L"B.ICC"));
        // Indexes outside 0 to Count()-1 give an empty string instead of failing.
        EXPECT_EQ(f.list.Filenames(-1), L"");
        EXPECT_EQ(f.list.Filenames(f.list.Count()), L"");
        // Matching uses the name alone, ignoring its directory and letter case: a path elsewhere
        // ending in b.icc finds B.ICC in row 1, and an unlisted name gives -1.
        EXPECT_EQ(f.list.FilenameToIndex(L"X:\\elsewhere\\b.icc"), 1);
        EXPECT_EQ(f.list.FilenameToIndex(L"c.txt"), -1);
    }
}

TEST(FileListBox, ListsNamesOutsideTheAnsiCodePageInNameOrder) {
    ShellTempFolder folder;
    const std::vector<std::wstring> names = {L"a " + kUnicodeNames[0] + L".icc", L"B " + kUnicodeNames[1] + L".icc",
                                             L"c " + kUnicodeNames[2] + L".icc"};
    // Made in reverse, so the expected order can only come from the list's sorting, not from
    // creation order.
    for (auto name = names.rbegin(); name != names.rend(); ++name) folder.MakeFile(*name, "profile");
    ListForm f;
    f.form.HandleNeeded();
    f.list.SetFolder(folder.Path());
    EXPECT_EQ(ItemsOf(f.list), names);
    for (int index = 0; index < f.list.Count(); ++index) {
        // Every full path still names an existing file, so the wide names reach the paths
        // unchanged.
        EXPECT_NE(GetFileAttributesW(f.list.Filenames(index).c_str()), INVALID_FILE_ATTRIBUTES) << index;
    }
}

TEST(FileListBox, FolderValuesAndTheirErrors) {
    ProfileFolder profiles;
    ListForm f;
    f.form.HandleNeeded();
    f.list.SetFolder(profiles.folder.Path());
    int refills = 0;
    // The handler runs per entry and gets 0 only for the first entry of a refill, so each refill
    // of a non-empty folder adds one. It is set after the first fill, which therefore is not
    // counted.
    f.list.OnImageAdd = [&](TComponent&, int idx, const std::wstring&, bool, bool, long long, TDateTime, TDateTime,
                            bool&) { refills += idx == 0; };

    // The same folder in another letter case changes nothing.
    f.list.SetFolder(AsciiUppered(profiles.folder.Path()));
    EXPECT_EQ(refills, 0);
    EXPECT_EQ(f.list.Folder(), profiles.folder.Path());

    // A missing folder is refused; the folder and the items stay.
    const std::wstring missing = profiles.folder.PathOf(L"missing");
    // A missing folder throws EQvException whose message is "Invalid Folder: " followed by the
    // path as given.
    try {
        f.list.SetFolder(missing);
        ADD_FAILURE() << "no exception";
    } catch (const EQvException& error) {
        EXPECT_EQ(error.Message(), L"Invalid Folder: " + missing);
    }
    EXPECT_EQ(f.list.Folder(), profiles.folder.Path());
    EXPECT_EQ(ItemsOf(f.list), (std::vector<std::wstring>{L"a.icc", L"B.ICC"}));

    // A trailing separator is kept as written, and the list refills.
    f.list.SetFolder(profiles.folder.Path() + L"\\");
    EXPECT_EQ(refills, 1);
    EXPECT_EQ(f.list.Folder(), profiles.folder.Path() + L"\\");
    // Paths are still joined with a single separator, giving the same path as without the trailing
    // one.
    EXPECT_EQ(f.list.Filenames(0), profiles.folder.PathOf(L"a.icc"));

    // The drives token clears the list; a bare item is its own file name then.
    f.list.SetFolder(L"qvf_drives_folder");
    // After the drives token the folder reads back empty, not as the token.
    EXPECT_EQ(f.list.Folder(), L"");
    EXPECT_EQ(f.list.Count(), 0);
}

TEST(FileListBox, AFolderDeletedBeforeARefillGivesAnEmptyList) {
    ListForm f;
    f.form.HandleNeeded();
    std::wstring path;
    {
        ProfileFolder profiles;
        path = profiles.folder.Path();
        f.list.SetFolder(path);
        EXPECT_EQ(f.list.Count(), 2);
    }
    // A refill of a vanished folder neither throws nor forgets the folder; it only empties the
    // items.
    EXPECT_NO_THROW(f.list.Update());
    EXPECT_EQ(f.list.Count(), 0);
    EXPECT_EQ(f.list.Folder(), path);
}

TEST(FileListBox, UserClicksAndFolderChangesReportTheSelection) {
    ProfileFolder profiles;
    ShellTempFolder other;
    other.MakeFile(L"z.icc");
    ListForm f;
    f.form.HandleNeeded();
    f.list.SetFolder(profiles.folder.Path());
    // A fill with nothing selected raises no selection event.
    EXPECT_EQ(f.selectionChanges, 0);

    f.ClickRow(1);
    EXPECT_EQ(f.selectionChanges, 1);
    EXPECT_EQ(f.list.SelectedFilename(), profiles.folder.PathOf(L"B.ICC"));
    // Clicking the row that is already selected and reported raises nothing.
    f.ClickRow(1);
    EXPECT_EQ(f.selectionChanges, 1);

    std::wstring selectedAtEvent = L"not raised";
    // Replaces the counter with a handler that records the selection at the moment of the event.
    f.list.OnSelectionChange = [&](TComponent&) { selectedAtEvent = f.list.SelectedFilename(); };
    f.list.SetFolder(other.Path());
    // Changing folder with a selection raises the event once, after the selection is already
    // cleared: the handler sees "" rather than "not raised".
    EXPECT_EQ(selectedAtEvent, L"");
    EXPECT_EQ(f.list.ItemIndex(), -1);

    // With nothing selected a refill raises nothing; the next click is reported.
    selectedAtEvent = L"not raised";
    f.list.Update();
    EXPECT_EQ(selectedAtEvent, L"not raised");
    f.ClickRow(0);
    EXPECT_EQ(selectedAtEvent, other.PathOf(L"z.icc"));
}

TEST(FileListBox, WritingTheSelectedFilename) {
    ProfileFolder profiles;
    ListForm f;
    f.form.HandleNeeded();
    f.list.SetFolder(profiles.folder.Path());
    struct Case {
        std::wstring value;
        int changes;  // selection events raised by the write
        std::wstring selected;
    };
    // The cases run in order on one list. B.ICC raises one event; the same file by another case,
    // as a name or full path, raises none; a.icc raises one; c.txt, which is not listed, clears
    // the selection and raises one.
    const Case cases[] = {
        {L"B.ICC", 1, profiles.folder.PathOf(L"B.ICC")},
        {L"b.icc", 0, profiles.folder.PathOf(L"B.ICC")},
        {profiles.folder.PathOf(L"b.ICC"), 0, profiles.folder.PathOf(L"B.ICC")},
        {L"a.icc", 1, profiles.folder.PathOf(L"a.icc")},
        {L"c.txt", 1, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.value));
        const int before = f.selectionChanges;
        f.list.SetSelectedFilename(c.value);
        EXPECT_EQ(f.selectionChanges - before, c.changes);
        EXPECT_EQ(f.list.SelectedFilename(), c.selected);
    }
}

TEST(FileListBox, MultipleSelectionGivesEverySelectedPathInListOrder) {
    ProfileFolder profiles;
    profiles.folder.MakeFile(L"d.icc");
    ListForm f;
    f.list.SetMultiSelect(true);
    f.form.HandleNeeded();
    f.list.SetFolder(profiles.folder.Path());
    // Selected out of order, to show the result follows rows, not the order of selection.
    for (const int index : {2, 0, 1}) f.list.SetSelected(index, true);
    // Pre-filled, so the check shows the vector is replaced rather than appended to, and the
    // return value counts the paths.
    std::vector<std::wstring> paths = {L"left over"};
    EXPECT_EQ(f.list.SelectedFilenames(paths), 3);
    EXPECT_EQ(paths, (std::vector<std::wstring>{profiles.folder.PathOf(L"a.icc"), profiles.folder.PathOf(L"B.ICC"),
                                                profiles.folder.PathOf(L"d.icc")}));
}

TEST(FileListBox, OnImageAddCanRefuseEntriesAndStopTheRefill) {
    ProfileFolder profiles;
    profiles.folder.MakeFile(L"empty1.icc");
    profiles.folder.MakeFile(L"empty2.icc");
    ListForm f;
    f.form.HandleNeeded();
    struct Offer {
        int idx;
        bool allowed;
    };
    std::vector<Offer> offers;
    f.list.OnImageAdd = [&](TComponent&, int idx, const std::wstring& path, bool, bool, long long size, TDateTime,
                            TDateTime, bool& Allow) {
        // A prefix test: rfind at position 0 returns 0 only when the path starts with the folder
        // and a separator.
        EXPECT_EQ(path.rfind(profiles.folder.Path() + L"\\", 0), 0u);
        // The two empty files are refused by size, leaving the two profiles; the hidden h.icc is
        // never offered, hence four offers.
        Allow = size > 0;
        offers.push_back({idx, Allow});
    };
    f.list.SetFolder(profiles.folder.Path());
    EXPECT_EQ(ItemsOf(f.list), (std::vector<std::wstring>{L"a.icc", L"B.ICC"}));
    // Each entry is told how many were taken before it: the entry after a
    // refused one gets the same number, in whatever order the folder is read.
    ASSERT_EQ(offers.size(), 4u);
    int taken = 0;
    for (const Offer& offer : offers) {
        // If the folder reads a.icc, empty1.icc, B.ICC, empty2.icc, the numbers run 0, 1, 1, 2.
        EXPECT_EQ(offer.idx, taken);
        taken += offer.allowed;
    }

    // A handler that fails keeps what was listed before the failure.
    f.list.SetSelectedFilename(L"a.icc");
    const int before = f.selectionChanges;
    f.list.OnImageAdd = [](TComponent&, int idx, const std::wstring&, bool, bool, long long, TDateTime, TDateTime,
                           bool&) {
        // Thrown for the second taken entry, so only the entry numbered 0 is in the list.
        if (idx == 1) throw EQvException(L"stop");
    };
    // The exception reaches the caller of Update, and the lost selection is still reported once.
    EXPECT_THROW(f.list.Update(), EQvException);
    EXPECT_EQ(f.list.Count(), 1);
    EXPECT_EQ(f.selectionChanges, before + 1);
}

TEST(FileListBox, AutoRefreshFollowsTheFolder) {
    ProfileFolder profiles;
    ListForm f;
    f.form.HandleNeeded();
    f.list.SetFolder(profiles.folder.Path());
    std::vector<std::pair<TWatchAction, std::wstring>> refreshes;
    // Keeps the action and the bare file name after the last backslash.
    f.list.OnAutoRefresh = [&](TComponent&, TWatchAction Action, const std::wstring& Filename) {
        refreshes.emplace_back(Action, std::wstring(Filename.substr(Filename.find_last_of(L'\\') + 1)));
    };
    f.list.SetAutoRefresh(true);

    // x.txt misses the mask, so it adds no row and, as the list of refreshes below shows, no
    // notification.
    profiles.folder.MakeFile(L"x.txt", "not a profile");
    profiles.folder.MakeFile(L"b2.icc", "profile");
    // The wait returns true once the predicate holds, and the test stops if it never does.
    ASSERT_TRUE(PumpMessagesUntil([&] { return f.list.Count() == 3; }));
    EXPECT_EQ(ItemsOf(f.list), (std::vector<std::wstring>{L"a.icc", L"B.ICC", L"b2.icc"}));

    DeleteFileW(profiles.folder.PathOf(L"a.icc").c_str());
    ASSERT_TRUE(PumpMessagesUntil([&] { return f.list.Count() == 2; }));
    EXPECT_EQ(ItemsOf(f.list), (std::vector<std::wstring>{L"B.ICC", L"b2.icc"}));
    EXPECT_EQ(refreshes, (std::vector<std::pair<TWatchAction, std::wstring>>{{TWatchAction::waAdded, L"b2.icc"},
                                                                             {TWatchAction::waRemoved, L"a.icc"}}));

    // The selected file moving down a row is still the one reported; its
    // deletion deselects it and is reported.
    f.ClickRow(0);
    ASSERT_EQ(f.list.SelectedFilename(), profiles.folder.PathOf(L"B.ICC"));
    const int changes = f.selectionChanges;
    profiles.folder.MakeFile(L"a0.icc", "profile");
    ASSERT_TRUE(PumpMessagesUntil([&] { return f.list.Count() == 3; }));
    EXPECT_EQ(f.list.SelectedFilename(), profiles.folder.PathOf(L"B.ICC"));
    // Clicking B.ICC in its new row raises nothing, since the reported file is unchanged.
    f.ClickRow(1);
    EXPECT_EQ(f.selectionChanges, changes);
    DeleteFileW(profiles.folder.PathOf(L"B.ICC").c_str());
    ASSERT_TRUE(PumpMessagesUntil([&] { return f.list.Count() == 2; }));
    EXPECT_EQ(f.selectionChanges, changes + 1);
    EXPECT_EQ(f.list.SelectedFilename(), L"");

    // Switched off, the list stays as it is.
    f.list.SetAutoRefresh(false);
    profiles.folder.MakeFile(L"late.icc", "profile");
    // Pumps for the whole limit of 300, giving a notification time to arrive were watching still
    // on.
    PumpMessagesUntil([] { return false; }, 300);
    EXPECT_EQ(f.list.Count(), 2);
}

TEST(FileListBox, AnUnreportedSelectionThatARefreshMovesIsReportedAtTheNextClick) {
    ShellTempFolder folder;
    for (const wchar_t* name : {L"b.icc", L"c.icc", L"d.icc"}) folder.MakeFile(name, "profile");
    ListForm f;
    f.form.HandleNeeded();
    f.list.SetFolder(folder.Path());
    f.list.SetAutoRefresh(true);
    // The rows are b, c, d, so row 2 reports d.
    f.ClickRow(2);
    ASSERT_EQ(f.list.SelectedFilename(), folder.PathOf(L"d.icc"));
    const int changes = f.selectionChanges;
    // A right-click selects c without reporting it.
    RightClickRow(f.list, 1);
    ASSERT_EQ(f.list.SelectedFilename(), folder.PathOf(L"c.icc"));
    ASSERT_EQ(f.selectionChanges, changes);

    // c moves into the row where d was reported.
    folder.MakeFile(L"a0.icc", "profile");
    ASSERT_TRUE(PumpMessagesUntil([&] { return f.list.Count() == 4; }));
    // With a0 added the rows are a0, b, c, d: c sits in row 2, the row where d was reported.
    ASSERT_EQ(f.list.ItemIndex(), 2);
    f.ClickRow(2);
    // The click reports c although the row index did not change, because the reported file
    // differs.
    EXPECT_EQ(f.selectionChanges, changes + 1);
    EXPECT_EQ(f.list.SelectedFilename(), folder.PathOf(L"c.icc"));

    // The same when a deletion moves d into the reported row.
    RightClickRow(f.list, 3);
    ASSERT_EQ(f.list.SelectedFilename(), folder.PathOf(L"d.icc"));
    DeleteFileW(folder.PathOf(L"a0.icc").c_str());
    ASSERT_TRUE(PumpMessagesUntil([&] { return f.list.Count() == 3; }));
    // Deleting a0 moves d from row 3 into row 2, where c was reported.
    ASSERT_EQ(f.list.ItemIndex(), 2);
    f.ClickRow(2);
    EXPECT_EQ(f.selectionChanges, changes + 2);
    EXPECT_EQ(f.list.SelectedFilename(), folder.PathOf(L"d.icc"));
    f.list.SetAutoRefresh(false);
}

TEST(FileListBox, RowsMakeRoomForTheFontTheIconsAndTheSpacing) {
    ListForm f;
    f.form.HandleNeeded();
    // Small icons of 16 pixels are higher than the font's character cell
    // (13 pixels for Tahoma 11 on Windows, 12 under Wine).
    EXPECT_EQ(f.list.ItemHeight(), 16 + 1 + 5);
    f.list.SetIconSize(TQvIconSize::icoExtraLarge);
    EXPECT_EQ(f.list.ItemHeight(), 48 + 1 + 5);
    // Without icons the font alone decides.
    f.list.SetShowIcons(false);
    const int fontRow = f.list.ItemHeight();
    f.list.SetSpacing(0);
    EXPECT_EQ(f.list.ItemHeight(), fontRow - 5);
    // Rows sized by the font alone, without spacing, stay between 11 and 16 pixels.
    EXPECT_GE(f.list.ItemHeight(), 11);
    EXPECT_LE(f.list.ItemHeight(), 16);
    // A bigger font makes higher rows.
    f.form.SetFont(TFont(L"Tahoma", 30));
    // The list follows the form's font, so a 30-point font gives rows taller than 30 pixels.
    EXPECT_GT(f.list.ItemHeight(), 30);
}

// The leftmost and rightmost columns of a row that are not the background.
std::pair<int, int> InkColumns(HDC dc, const RECT& row) {
    // Starts inverted, so a row with no ink returns INT_MAX and -1, its first above its second.
    std::pair<int, int> ink{INT_MAX, -1};
    for (int x = row.left; x < row.right; ++x) {
        for (int y = row.top; y < row.bottom; ++y) {
            // Any pixel differing from the window colour counts as ink, including an icon or a
            // selection highlight.
            if (GetPixel(dc, x, y) == GetSysColor(COLOR_WINDOW)) continue;
            ink = {std::min(ink.first, x), std::max(ink.second, x)};
        }
    }
    return ink;
}

TEST(FileListBox, RowsShowTheNameWithOrWithoutItsExtension) {
    ShellTempFolder folder;
    folder.MakeFile(L"profile.icc");
    folder.MakeFile(L".profile");
    ListForm f;
    f.list.SetFileTypes(TQvFolderFileTypes::qvfAllFiles);
    f.list.SetShowHiddenFiles(true);
    // The text layout: the name alone.
    f.list.SetShowIcons(false);
    f.form.HandleNeeded();
    f.list.SetFolder(folder.Path());
    // ".profile" sorts before "profile.icc".
    ASSERT_EQ(ItemsOf(f.list), (std::vector<std::wstring>{L".profile", L"profile.icc"}));

    const UniqueScreenDC screen(GetDC(nullptr));
    const UniqueMemoryDC dc(CreateCompatibleDC(screen.Get()));
    const UniqueBitmap bitmap(CreateCompatibleBitmap(screen.Get(), 300, 300));
    const SelectedObject selected(dc.Get(), bitmap.Get());
    // Paints the client area into the memory bitmap through WM_PRINTCLIENT, then measures rows 0
    // and 1.
    const auto paint = [&] {
        SendMessageW(f.list.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
        return std::pair{InkColumns(dc.Get(), f.list.ItemRect(0)), InkColumns(dc.Get(), f.list.ItemRect(1))};
    };
    // Row 0 is ".profile" and row 1 "profile.icc", measured once with extensions and once without.
    const auto [dotWith, nameWith] = paint();
    f.list.SetShowFileExtensions(false);
    const auto [dotWithout, nameWithout] = paint();

    // The text starts 4 pixels from the left; "profile" is shorter than
    // "profile.icc", and ".profile" is shown whole.
    EXPECT_GE(nameWith.first, 4);
    EXPECT_EQ(nameWithout.first, nameWith.first);
    EXPECT_LT(nameWithout.second, nameWith.second);
    // A name that is only a leading dot and text has nothing cut, so its ink is identical with or
    // without extensions.
    EXPECT_EQ(dotWithout, dotWith);
    // The item keeps its extension.
    EXPECT_EQ(f.list.Filenames(1), folder.PathOf(L"profile.icc"));
    f.list.SetSelectedFilename(L"profile.icc");
    // Selecting by the full name with its extension still works while the extension is hidden.
    EXPECT_EQ(f.list.SelectedFilename(), folder.PathOf(L"profile.icc"));
}

}  // namespace
