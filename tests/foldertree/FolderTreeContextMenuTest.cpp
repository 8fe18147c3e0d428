// The folder's Explorer menu, opened through the tree's own mouse and
// keyboard handling and read back from the menu that really opens.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foldertree/FolderTree.h"
#include "foldertree/FolderTreeFixture.h"

namespace {

// The items of the first popup menu shown while it runs, read from the
// menu's window by a thread timer that the menu's modal loop dispatches;
// the menu is then closed without a choice.
class ShownMenuReader {
public:
    ShownMenuReader() : fTimer(SetTimer(nullptr, 0, 30, &ShownMenuReader::Tick)) {
        gItems.clear();
        gSeen = false;
    }
    ~ShownMenuReader() { KillTimer(nullptr, fTimer); }
    ShownMenuReader(const ShownMenuReader&) = delete;
    ShownMenuReader& operator=(const ShownMenuReader&) = delete;

    bool Seen() const { return gSeen; }
    // The items' texts without their access-key marks, separators left out.
    const std::vector<std::wstring>& Items() const { return gItems; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        const HWND window = FindWindowW(L"#32768", nullptr);
        if (!window || !IsWindowVisible(window) || gSeen) return;
        const auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
        if (!menu) return;
        gSeen = true;
        for (int index = 0; index < GetMenuItemCount(menu); ++index) {
            wchar_t text[256] = {};
            if (GetMenuStringW(menu, static_cast<UINT>(index), text, 256, MF_BYPOSITION) <= 0) continue;
            std::wstring item;
            for (const wchar_t* c = text; *c; ++c) {
                if (*c != L'&') item += *c;
            }
            gItems.push_back(item);
        }
        EndMenu();
    }

    static inline std::vector<std::wstring> gItems;
    static inline bool gSeen = false;
    UINT_PTR fTimer;
};

class FolderTreeContextMenuTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ole.Succeeded()); }

    ComInitializer ole = ComInitializer::Ole();
    FixtureFolders fixture;
};

// The shell's menu of a file-system folder, as Wine's shell builds it.
std::vector<std::wstring> ExplorerFolderMenu() {
    return {L"Explore", L"Open", L"Cut", L"Copy", L"Create Link", L"Delete", L"Properties"};
}

POINT MiddleOfText(TQvFolderTree& tree, TQvFolderNode& node) {
    RECT rect{};
    TreeView_GetItemRect(tree.Handle(), node.ItemId(), &rect, TRUE);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

TEST_F(FolderTreeContextMenuTest, ARightClickAndShiftF10OpenTheFoldersExplorerMenu) {
    TreeForm f(false, [&](TQvFolderTree& tree) {
        tree.SetRootUsePIDL(false);
        tree.SetRootPath(fixture.Base());
    });
    f.tree.SetFolder(fixture.Path(L"Alpha"));
    TQvFolderNode* beta = TreeForm::ChildNamed(*f.tree.RootNode(), L"Beta");
    ASSERT_NE(beta, nullptr);

    {
        // Through the message queue, as the mouse gives them: the control
        // takes the release inside its own handling of the press.
        ShownMenuReader reader;
        const POINT at = MiddleOfText(f.tree, *beta);
        PostMessageW(f.tree.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        PostMessageW(f.tree.Handle(), WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        PumpMessagesUntil([&] { return reader.Seen(); }, 3000);
        EXPECT_TRUE(reader.Seen());
        EXPECT_EQ(f.tree.Selected(), beta);
        EXPECT_EQ(reader.Items(), ExplorerFolderMenu());
    }
    {
        // Shift+F10 on the selected folder.
        ShownMenuReader reader;
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = 0x80;
        SetKeyboardState(keys);
        PostMessageW(f.tree.Handle(), WM_SYSKEYDOWN, VK_F10, 1);
        PostMessageW(f.tree.Handle(), WM_SYSKEYUP, VK_F10, 1 | (LPARAM{3} << 30));
        PumpMessagesUntil([&] { return reader.Seen(); }, 3000);
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
        EXPECT_TRUE(reader.Seen());
        EXPECT_EQ(reader.Items(), ExplorerFolderMenu());
    }
}

}  // namespace
