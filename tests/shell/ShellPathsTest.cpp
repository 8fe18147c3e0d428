/*
 * Tests of PathToPidl and PidlToPath. A FakeShellFolder checks which ParseDisplayName results give
 * an item list and that a long path reaches the folder whole. The real desktop folder then parses
 * made paths and turns the lists back into the same paths. The file also checks that a child
 * parsed in its own folder is one item, and that virtual folders have no path.
 */
#include "shell/ShellPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeShellFolder.h"
#include "PidlBytes.h"
#include "ShellTestSupport.h"
#include "shell/Pidl.h"
#include "shell/ShellNamespace.h"
#include "shell/SpecialFolders.h"

namespace {

TEST(PathToPidlTest, GivesAListOnlyForSOk) {
    struct Case {
        const char* name;
        std::wstring path;
        HRESULT result;
        int calls;
        bool givesList;
    } cases[] = {
        {"empty path, shell not asked", L"", S_OK, 0, false},
        {"S_OK", L"C:\\x", S_OK, 1, true},
        {"S_FALSE", L"C:\\x", S_FALSE, 1, false},
        {"failure", L"C:\\x", E_INVALIDARG, 1, false},
    };
    // An empty path must give no list and make no call, while the other three each call the folder
    // once; only S_OK keeps the list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeShellFolder folder;
        int calls = 0;
        folder.OnParseDisplayName = [&](LPWSTR name, LPITEMIDLIST* list) {
            ++calls;
            EXPECT_EQ(std::wstring(name), c.path);
            PidlBytes bytes = ListBytes({ItemBytes({1})});
            *list = static_cast<LPITEMIDLIST>(CoTaskMemAlloc(bytes.size()));
            std::copy(bytes.begin(), bytes.end(), reinterpret_cast<std::uint8_t*>(*list));
            return c.result;
        };
        EXPECT_EQ(static_cast<bool>(PathToPidl(nullptr, folder, c.path)), c.givesList);
        EXPECT_EQ(calls, c.calls);
    }
}

TEST(PathToPidlTest, LongPathIsPassedWhole) {
    // A path cut short may name another item that exists, so the folder must
    // see all of it. (Wine's folders parse no path beyond MAX_PATH, so a fake
    // folder stands in.)
    const std::wstring path = L"C:\\" + std::wstring(700, L'a');
    FakeShellFolder folder;
    // All 703 characters must arrive, well beyond MAX_PATH's 260.
    folder.OnParseDisplayName = [&](LPWSTR name, LPITEMIDLIST*) {
        EXPECT_EQ(std::wstring(name), path);
        return E_FAIL;
    };
    EXPECT_FALSE(PathToPidl(nullptr, folder, path));
}

class RealPathsTest : public ComTest {};

TEST_F(RealPathsTest, UnparsablePathsGiveNoList) {
    ShellTempFolder temp;
    const ComPtr<IShellFolder> desktop = DesktopFolder();
    // A missing item, a path below a missing folder, a path with characters not allowed in names,
    // and a bare name that matches nothing.
    for (const std::wstring& path : {temp.PathOf(L"missing"), temp.PathOf(L"missing\\deeper"),
                                     std::wstring(L"C:\\bad<>|name"), std::wstring(L"no such item")}) {
        SCOPED_TRACE(testing::PrintToString(path));
        EXPECT_FALSE(PathToPidl(nullptr, *desktop, path));
    }
}

TEST_F(RealPathsTest, PathsGoThereAndBack) {
    ShellTempFolder temp;
    // The drive root must come back with its trailing backslash; the other paths must come back
    // with none.
    std::vector<std::wstring> paths = {L"C:\\", temp.Path(), temp.MakeFile(L"plain.icc")};
    for (const std::wstring& name : kUnicodeNames) {
        paths.push_back(temp.MakeFolder(name));
        paths.push_back(temp.MakeFile(name + L".icc"));
    }
    const ComPtr<IShellFolder> desktop = DesktopFolder();
    for (const std::wstring& path : paths) {
        SCOPED_TRACE(testing::PrintToString(path));
        const UniquePidl list = PathToPidl(nullptr, *desktop, path);
        ASSERT_TRUE(list);
        EXPECT_EQ(PidlToPath(list.Get()), path);
    }
}

TEST_F(RealPathsTest, ChildParsedInItsFolderIsOneItem) {
    ShellTempFolder temp;
    temp.MakeFolder(kUnicodeNames[0]);
    const ComPtr<IShellFolder> desktop = DesktopFolder();
    const UniquePidl parentList = PathToPidl(nullptr, *desktop, temp.Path());
    ASSERT_TRUE(parentList);
    const ComPtr<IShellFolder> parent = BindToFolder(*desktop, parentList.Get());
    ASSERT_TRUE(parent);

    // The child is parsed relative to its parent folder, so its list holds only its own item.
    const UniquePidl child = PathToPidl(nullptr, *parent, kUnicodeNames[0]);
    ASSERT_TRUE(child);
    EXPECT_EQ(PidlItemCount(child.Get()), 1);
    // The same child parsed from the desktop must be one item longer than its parent's list, n + 1
    // items for a parent of n.
    EXPECT_EQ(PidlItemCount(parentList.Get()) + 1,
              PidlItemCount(PathToPidl(nullptr, *desktop, temp.PathOf(kUnicodeNames[0])).Get()));
}

TEST_F(RealPathsTest, VirtualFoldersHaveNoPath) {
    EXPECT_EQ(PidlToPath(nullptr), std::nullopt);
    // The drives folder is virtual, so it has a list but no file system path.
    const UniquePidl drives = SpecialFolderLocation(nullptr, CSIDL_DRIVES).List;
    ASSERT_TRUE(drives);
    EXPECT_EQ(PidlToPath(drives.Get()), std::nullopt);
}

}  // namespace
