/*
 * Checks tree-node image choices against what the shell itself reports. The first test makes real
 * items in a temporary folder and asks ItemImageIndexes for each item's normal and selected image.
 * It compares them with the system image list indexes that SHGetFileInfoW gives for the same
 * absolute item list. The second test feeds attribute sets to NodeOverlayIndex and checks which
 * overlay wins.
 */
#include "shell/NodeImages.h"

#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include "shell/PidlCopy.h"
#include "shell/ShellNamespace.h"
#include "shell/ShellPaths.h"
#include "shell/ShellTestSupport.h"

namespace {

class NodeImagesTest : public ComTest {};

// With SHGFI_PIDL, SHGetFileInfoW reads its first argument as an item ID list, not a path, which
// is why the list is passed through a cast. With SHGFI_SYSICONINDEX, the answer left in iIcon is
// an index into the system image list.
int PidlIconIndex(PidlView list, UINT extraFlags) {
    SHFILEINFOW info{};
    SHGetFileInfoW(reinterpret_cast<LPCWSTR>(list.Get()), 0, &info, sizeof info,
                   SHGFI_SYSICONINDEX | SHGFI_PIDL | extraFlags);
    return info.iIcon;
}

// Plain directories take a short cut past the shell's icon lookup; they
// must still get what the lookup gives.
TEST_F(NodeImagesTest, ItemsGetTheImagesTheShellGivesTheirLists) {
    ShellTempFolder temp;
    temp.MakeFolder(L"plain");
    temp.MakeFolder(L"marked", FILE_ATTRIBUTE_READONLY);
    temp.MakeFolder(L"second");
    temp.MakeFile(L"file.txt", "text");
    const ComPtr<IShellFolder> desktop = DesktopFolder();
    const UniquePidl base = PathToPidl(nullptr, *desktop, temp.Path());
    const ComPtr<IShellFolder> folder = BindToFolder(*desktop, base.Get());
    ASSERT_TRUE(folder);
    struct Case {
        const wchar_t* name;
        bool isFolder;
    };
    for (const Case c :
         {Case{L"plain", true}, Case{L"marked", true}, Case{L"second", true}, Case{L"file.txt", false}}) {
        SCOPED_TRACE(c.name);
        const UniquePidl item = PathToPidl(nullptr, *folder, c.name);
        // ItemImageIndexes gets both the child's list relative to `folder` and the full list from
        // the desktop, while the shell reference is asked with the full list only.
        const UniquePidl absolute = PidlAppend(ShellAllocator(), base.Get(), item.Get());
        const NodeImageIndexes images = ItemImageIndexes(folder.Get(), item.Get(), absolute.Get(), c.isFolder);
        EXPECT_EQ(images.Image, PidlIconIndex(absolute.Get(), 0));
        // For folders the selected image is the shell's open icon, and for files it is the same
        // icon as the normal image.
        EXPECT_EQ(images.Selected, PidlIconIndex(absolute.Get(), c.isFolder ? SHGFI_OPENICON : 0));
    }
}

TEST(NodeImages, TheShareOverlayComesBeforeTheShortcutOverlay) {
    struct Case {
        SFGAOF attributes;
        bool showOverlays;
        int expected;
    };
    // With both share and link set, the share overlay 0 is expected. Link alone gives 1. When
    // overlays are off, the result is -1 whatever the attributes.
    const Case cases[] = {
        {SFGAO_SHARE | SFGAO_LINK, true, 0},   {SFGAO_LINK, true, 1},   {SFGAO_FOLDER, true, -1},
        {SFGAO_SHARE | SFGAO_LINK, false, -1}, {SFGAO_LINK, false, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NodeOverlayIndex(c.attributes, c.showOverlays), c.expected) << std::hex << c.attributes;
    }
}

}  // namespace
