// The icons the file list draws, from the real shell under Wine: a file
// type's icon is asked once per refill, and every row still shows the icon
// the shell gives for that very file.

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ListRendering.h"
#include "ScriptedFileList.h"
#include "shell/ShellTestSupport.h"
#include "shell/SystemIcons.h"
#include "ui/Form.h"
#include "ui/MessagePump.h"

namespace {

constexpr int IconSize = 16;
// Small icons in rows of 22 pixels: the icon 2 pixels from the left and 3
// from the row's top.
constexpr int IconLeft = 2;
constexpr int IconTop = 3;

using Pixels = std::vector<COLORREF>;

// The icon of row `index` as the list painted it.
Pixels RowIcon(const ListRendering& rendering, const TListBox& list, int index) {
    const RECT row = list.ItemRect(index);
    Pixels pixels;
    for (int y = 0; y < IconSize; ++y) {
        for (int x = 0; x < IconSize; ++x) pixels.push_back(rendering.Pixel(IconLeft + x, row.top + IconTop + y));
    }
    return pixels;
}

// What the shell's own per-file query gives for `path`, drawn from the small
// system image list on the window colour, as a row draws its icon.
Pixels PerFileIcon(const std::wstring& path) {
    const std::optional<FileIcon> icon = FileIconIndex(path);
    EXPECT_TRUE(icon) << "the shell has no icon for the file";
    std::unique_ptr<TImageList> list;
    EXPECT_TRUE(SystemImageList(list, SHIL_SMALL));
    const TestDib dib(IconSize, IconSize, 32);
    {
        const UniqueScreenDC screen(GetDC(nullptr));
        const UniqueMemoryDC dc(CreateCompatibleDC(screen.Get()));
        const SelectedObject selected(dc.Get(), dib.Bitmap.Get());
        const RECT all{0, 0, IconSize, IconSize};
        FillRect(dc.Get(), &all, GetSysColorBrush(COLOR_WINDOW));
        if (icon && list) ImageList_Draw(list->Handle(), icon->Index, dc.Get(), 0, 0, ILD_NORMAL);
        GdiFlush();
    }
    Pixels pixels;
    for (int y = 0; y < IconSize; ++y) {
        for (int x = 0; x < IconSize; ++x) {
            const std::uint8_t* pixel = dib.Pixel(x, y, 4);
            pixels.push_back(RGB(pixel[2], pixel[1], pixel[0]));
        }
    }
    return pixels;
}

// A program of the Windows folder, which has notepad and regedit.
std::wstring SystemProgram(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    GetWindowsDirectoryW(folder, MAX_PATH);
    return std::wstring(folder) + L"\\" + name;
}

// A list of the main window's width on a folder of the test's own.
struct IconForm {
    ShellTempFolder folder;
    TForm form{nullptr};
    ScriptedFileList& list = TComponent::MakeOwned<ScriptedFileList>(form);

    IconForm() {
        form.SetClientSize(321, 400);
        list.SetParent(&form);
        list.SetBounds(0, 0, 321, 400);
        list.SetShowFolders(true);
        form.HandleNeeded();
    }

    std::wstring RowPath(const std::wstring& name) const { return list.Filenames(list.FilenameToIndex(name)); }

    Pixels DrawnIcon(const std::wstring& name) {
        const ListRendering rendering(list);
        return RowIcon(rendering, list, list.FilenameToIndex(name));
    }

    int TypeRequests(const std::wstring& extension) const {
        return static_cast<int>(
            std::count_if(list.typeIconRequests.begin(), list.typeIconRequests.end(), [&](const std::wstring& path) {
                return path.size() >= extension.size() &&
                       _wcsicmp(path.c_str() + path.size() - extension.size(), extension.c_str()) == 0;
            }));
    }
};

class FileListBoxIcons : public ComTest {};

TEST_F(FileListBoxIcons, EveryRowShowsTheIconOfItsOwnFile) {
    IconForm f;
    // Two programs and two shortcuts whose icons differ on Windows: a type's
    // icon shared by all its files would show one of them twice. Wine's
    // per-file query gives index 0 for every program, so there the rows are
    // only compared with that query and seen to ask it file by file.
    ASSERT_TRUE(CopyFileW(SystemProgram(L"notepad.exe").c_str(), f.folder.PathOf(L"editor.exe").c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(SystemProgram(L"regedit.exe").c_str(), f.folder.PathOf(L"registry.exe").c_str(), FALSE));
    MakeShortcut(f.folder.PathOf(L"to editor.lnk"), f.folder.PathOf(L"editor.exe"));
    MakeShortcut(f.folder.PathOf(L"to registry.lnk"), f.folder.PathOf(L"registry.exe"));
    if (!RunningUnderWine()) {
        ASSERT_NE(PerFileIcon(f.folder.PathOf(L"editor.exe")), PerFileIcon(f.folder.PathOf(L"registry.exe")))
            << "the two programs must have icons of their own";
    }
    for (const wchar_t* name : {L"profile.icc", L"second.ICC", L"notes.txt", L"README", L"data.qvnotype"}) {
        f.folder.MakeFile(name, "content");
    }
    // A folder whose name looks like a text file's still shows a folder.
    f.folder.MakeFolder(L"archive.txt");
    f.list.SetFolder(f.folder.Path());
    ASSERT_EQ(f.list.Count(), 10);

    const ListRendering rendering(f.list);
    for (int index = 0; index < f.list.Count(); ++index) {
        const std::wstring path = f.list.Filenames(index);
        SCOPED_TRACE(testing::PrintToString(path));
        EXPECT_EQ(RowIcon(rendering, f.list, index), PerFileIcon(path));
    }
    EXPECT_NE(RowIcon(rendering, f.list, f.list.FilenameToIndex(L"archive.txt")),
              RowIcon(rendering, f.list, f.list.FilenameToIndex(L"notes.txt")));

    // Both profiles came from one question about their type; programs,
    // shortcuts and folders were asked file by file.
    EXPECT_EQ(f.TypeRequests(L".icc"), 1);
    for (const wchar_t* name : {L"editor.exe", L"registry.exe", L"to editor.lnk", L"to registry.lnk", L"archive.txt"}) {
        EXPECT_EQ(std::count(f.list.iconRequests.begin(), f.list.iconRequests.end(), f.RowPath(name)), 1)
            << testing::PrintToString(std::wstring(name));
    }
    for (const wchar_t* name : {L"profile.icc", L"second.ICC", L"notes.txt"}) {
        EXPECT_EQ(std::count(f.list.iconRequests.begin(), f.list.iconRequests.end(), f.RowPath(name)), 0)
            << testing::PrintToString(std::wstring(name));
    }

    // A repaint asks nothing new; a refill asks each type again.
    f.list.typeIconRequests.clear();
    ListRendering{f.list};
    EXPECT_EQ(f.TypeRequests(L".icc"), 0);
    f.list.Update();
    ListRendering{f.list};
    EXPECT_EQ(f.TypeRequests(L".icc"), 1);
}

// A file type registered by the test in the private Wine prefix, removed
// afterwards.
class TestAssociation {
public:
    static constexpr wchar_t Extension[] = L".qvcachetest";
    static constexpr wchar_t ProgId[] = L"Chromadex.CacheTest";

    explicit TestAssociation(const std::wstring& icon) {
        EXPECT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, Extension, nullptr, REG_SZ, ProgId, sizeof ProgId), ERROR_SUCCESS);
        SetIcon(icon);
    }
    ~TestAssociation() {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, Extension);
        RegDeleteKeyW(HKEY_CLASSES_ROOT, Extension);
        RegDeleteTreeW(HKEY_CLASSES_ROOT, ProgId);
        RegDeleteKeyW(HKEY_CLASSES_ROOT, ProgId);
    }
    TestAssociation(const TestAssociation&) = delete;
    TestAssociation& operator=(const TestAssociation&) = delete;

    void SetIcon(const std::wstring& icon) {
        const std::wstring key = std::wstring(ProgId) + L"\\DefaultIcon";
        EXPECT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, icon.c_str(),
                                  static_cast<DWORD>((icon.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }
};

TEST_F(FileListBoxIcons, AChangedAssociationShowsAfterTheBroadcastOrTheNextRefill) {
    const std::wstring first = SystemProgram(L"notepad.exe") + L",0";
    const std::wstring second = SystemProgram(L"regedit.exe") + L",0";
    TestAssociation association(first);
    IconForm f;
    const std::wstring name = std::wstring(L"sample") + TestAssociation::Extension;
    const std::wstring path = f.folder.MakeFile(name, "content");
    f.list.SetFolder(f.folder.Path());
    const Pixels firstIcon = PerFileIcon(path);
    EXPECT_EQ(f.DrawnIcon(name), firstIcon);
    EXPECT_EQ(f.TypeRequests(TestAssociation::Extension), 1) << "the type's icon is shared";

    association.SetIcon(second);
    const Pixels secondIcon = PerFileIcon(path);
    ASSERT_NE(secondIcon, firstIcon) << "the shell did not see the new icon";
    EXPECT_EQ(f.DrawnIcon(name), firstIcon) << "unannounced, the change waits for the next refill";

    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    // Wine delivers the notification at once, Windows through its queue.
    PumpMessagesUntil([&] { return f.DrawnIcon(name) == secondIcon; });
    EXPECT_EQ(f.DrawnIcon(name), secondIcon) << "the broadcast empties the cache";

    association.SetIcon(first);
    EXPECT_EQ(f.DrawnIcon(name), secondIcon);
    f.list.Update();
    EXPECT_EQ(f.DrawnIcon(name), firstIcon) << "a refill empties the cache";
}

TEST_F(FileListBoxIcons, ATypeWhoseIconIsEachFilesOwnIsAskedFileByFile) {
    struct Case {
        const char* name;
        std::wstring icon;  // the DefaultIcon value, or empty for an icon handler
    };
    const Case cases[] = {
        {"DefaultIcon %1", L"%1"},
        {"DefaultIcon \"%1\",0", L"\"%1\",0"},
        {"an icon handler", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestAssociation association(SystemProgram(L"notepad.exe") + L",0");
        if (c.icon.empty()) {
            const std::wstring handler = std::wstring(TestAssociation::ProgId) + L"\\ShellEx\\IconHandler";
            const wchar_t clsid[] = L"{00000000-0000-0000-0000-0000000000AB}";
            ASSERT_EQ(RegSetKeyValueW(HKEY_CLASSES_ROOT, handler.c_str(), nullptr, REG_SZ, clsid, sizeof clsid),
                      ERROR_SUCCESS);
        } else {
            association.SetIcon(c.icon);
        }
        IconForm f;
        const std::wstring extension = TestAssociation::Extension;
        for (const wchar_t* name : {L"one", L"two"}) f.folder.MakeFile(name + extension, "content");
        f.list.SetFolder(f.folder.Path());
        ListRendering{f.list};
        for (const wchar_t* name : {L"one", L"two"}) {
            EXPECT_EQ(std::count(f.list.iconRequests.begin(), f.list.iconRequests.end(), f.RowPath(name + extension)),
                      1);
        }
    }
}

}  // namespace
