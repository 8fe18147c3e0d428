// Renaming, check boxes, menus, shortcuts, deleting and dropping files in
// the folder tree, on fixture folders.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/GlobalSettings.h"
#include "foldertree/FolderTree.h"
#include "foldertree/FolderTreeFixture.h"
#include "shell/FileClipboard.h"

namespace {

namespace fs = std::filesystem;

// A folder tree whose Explorer menu and error box are noted, not shown.
class ScriptedTree : public TQvFolderTree {
public:
    using TQvFolderTree::TQvFolderTree;

    // One record per request for the shell menu: the paths it was asked for and the point that was
    // passed in.
    struct MenuCall {
        std::vector<std::wstring> paths;
        POINT at;
    };
    // Each vector records in call order, so the tests count calls by its size.
    std::vector<MenuCall> menuCalls;
    std::vector<std::wstring> errors;
    std::vector<std::wstring> drags;

    // Hit-test helpers for the tests.
    RECT TextRect(TQvFolderNode& node) {
        RECT rect{};
        // TRUE asks for the rectangle of the label text only, not the whole row, so points taken
        // from it land on the node's name.
        TreeView_GetItemRect(Handle(), node.ItemId(), &rect, TRUE);
        return rect;
    }
    POINT ScreenPointOnText(TQvFolderNode& node) {
        const RECT rect = TextRect(node);
        // This is the centre of the text in client coordinates. It is turned into screen
        // coordinates because the context-menu message and the drop handlers are given screen
        // points here.
        POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ClientToScreen(Handle(), &point);
        return point;
    }

protected:
    // Records the call and reports success without showing anything; the flags are ignored.
    bool ShowShellContextMenu(const std::vector<std::wstring>& paths, POINT at, UINT) override {
        menuCalls.push_back({paths, at});
        return true;
    }
    void ShowErrorMessage(const std::wstring& text) override { errors.push_back(text); }
    void DragFolder(const std::wstring& path) override { drags.push_back(path); }
};

// A popup menu that notes where it was asked to pop up instead of showing itself.
class RecordingPopupMenu : public TPopupMenu {
public:
    using TPopupMenu::TPopupMenu;
    std::vector<POINT> popups;
    // Records the screen point instead of showing the menu.
    void Popup(int X, int Y) override { popups.push_back({X, Y}); }
};

// Options that never show the shell's windows.
const TQvFileOperationOptions kQuiet{};

// A hidden form with a scripted tree rooted at the fixture folder, which
// can be renamed and is not read-only; Alpha selected and open.
class OpsForm {
public:
    // The order matters. The root, the options and the per-test settings are all set before the
    // handle is made, so the tree is built once on the fixture folder. Alpha is selected only
    // after Settle has let the deferred creation finish.
    explicit OpsForm(const FixtureFolders& fixture, const std::function<void(ScriptedTree&)>& settings = {}) {
        form.SetClientSize(300, 400);
        tree.SetParent(&form);
        tree.SetBounds(0, 0, 300, 400);
        tree.SetRootUsePIDL(false);
        tree.SetRootPath(fixture.Base());
        tree.SetReadOnly(false);
        tree.SetShowErrors(false);
        tree.SetFileOperationOptions(kQuiet);
        // Records every folder the tree announces, so a test can check what a step announced after
        // clearing the list first.
        tree.OnFolderChange = [this](TComponent&, const std::wstring& path, TQvFolderNode*) {
            changes.push_back(path);
        };
        if (settings) settings(tree);
        form.HandleNeeded();
        Settle();
        tree.SetFolder(fixture.Path(L"Alpha"));
    }

    // Looks up a direct child of the root by name. It throws rather than return null, so a missing
    // node fails the test at once.
    TQvFolderNode& Node(const std::wstring& name) const {
        TQvFolderNode* node = TreeForm::ChildNamed(*tree.RootNode(), name);
        if (!node) throw std::logic_error("no such node");
        return *node;
    }

    // The form is declared before the tree, so it already exists when the tree is made and owned
    // by it.
    TForm form{nullptr};
    ScriptedTree& tree = TComponent::MakeOwned<ScriptedTree>(form);
    std::vector<std::wstring> changes;
};

class FolderTreeUserOpsTest : public ::testing::Test {
protected:
    // Every test fails early if OLE could not be started.
    void SetUp() override { ASSERT_TRUE(ole.Succeeded()); }

    // Drag and drop needs OLE, not only COM.
    ComInitializer ole = ComInitializer::Ole();
    FixtureFolders fixture;
};

// Types `text` into the edit under way and ends it.
void FinishEdit(TQvFolderTree& tree, TQvFolderNode& node, const std::wstring& text) {
    // The edit control exists only while a label edit is under way.
    const HWND edit = TreeView_GetEditControl(tree.Handle());
    ASSERT_NE(edit, nullptr) << "no edit under way";
    SetWindowTextW(edit, text.c_str());
    // Passing false ends the edit by keeping the text rather than cancelling it.
    node.EndEdit(false);
}

// A key pressed on the tree's window with the modifiers of `shift` held.
void PressKey(TQvFolderTree& tree, WORD key, TShiftState shift = 0) {
    // Only Shift, Ctrl and Alt are overwritten, and they are put back afterwards, so the other
    // keys and later tests see the state they had before.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const BYTE saved[3] = {keys[VK_SHIFT], keys[VK_CONTROL], keys[VK_MENU]};
    keys[VK_SHIFT] = (shift & ssShift) ? 0x80 : 0;
    keys[VK_CONTROL] = (shift & ssCtrl) ? 0x80 : 0;
    keys[VK_MENU] = (shift & ssAlt) ? 0x80 : 0;
    SetKeyboardState(keys);
    // Alt and F10 come as system keys, as the system sends them.
    const bool system = (shift & ssAlt) || key == VK_F10;
    // Bit 29 of lParam is the context code that says Alt is held.
    const LPARAM altBit = (shift & ssAlt) ? LPARAM{1} << 29 : 0;
    // An lParam of 1 is a repeat count of one.
    SendMessageW(tree.Handle(), system ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1 | altBit);
    // The release too: the system may make a context menu of it.
    SendMessageW(tree.Handle(), system ? WM_SYSKEYUP : WM_KEYUP, key, 1 | altBit | (LPARAM{3} << 30));
    keys[VK_SHIFT] = saved[0];
    keys[VK_CONTROL] = saved[1];
    keys[VK_MENU] = saved[2];
    SetKeyboardState(keys);
}

// A character typed with Ctrl held.
void TypeControlCharacter(TQvFolderTree& tree, wchar_t character) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const BYTE saved = keys[VK_CONTROL];
    // Ctrl is held in the keyboard state only while the character is sent, then returned to what
    // it was.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(tree.Handle(), WM_CHAR, character, 1);
    keys[VK_CONTROL] = saved;
    SetKeyboardState(keys);
}

TEST_F(FolderTreeUserOpsTest, RenamingInPlaceGivesTheSubtreeNewPathsAndSortsTheSiblings) {
    OpsForm f(fixture);
    TQvFolderNode& alpha = f.Node(L"Alpha");
    ASSERT_EQ(alpha.Count(), 2);
    std::vector<std::wstring> edited;
    // The handler sees the typed text and may change it. Appending z shows that the folder takes
    // the changed name, not the typed one.
    f.tree.OnEdited = [&](TComponent&, TTreeNode*, std::wstring& text) {
        edited.push_back(text);
        text += L"z";
    };
    // EditText starts a label edit and reports whether one was allowed.
    ASSERT_TRUE(alpha.EditText());
    EXPECT_TRUE(f.tree.IsEditing());
    // Cleared so that only announcements caused by the rename are checked.
    f.changes.clear();
    FinishEdit(f.tree, alpha, L"Zet");

    EXPECT_EQ(edited, std::vector<std::wstring>{L"Zet"});
    EXPECT_EQ(alpha.Text(), L"Zetz");
    // The folder is renamed on disk, and the children's paths follow the new name without the
    // folder being listed again.
    EXPECT_TRUE(fs::is_directory(fixture.Path(L"Zetz")));
    EXPECT_FALSE(fs::exists(fixture.Path(L"Alpha")));
    EXPECT_EQ(alpha.Path(), fixture.Path(L"Zetz"));
    EXPECT_EQ(alpha.Child(0).Path(), fixture.Path(L"Zetz\\Inner1"));
    EXPECT_EQ(alpha.Child(1).Path(), fixture.Path(L"Zetz\\Inner2"));
    // Opening a child binds it through its new list.
    alpha.Child(0).Expand(false);
    EXPECT_TRUE(alpha.Child(0).ShellFolder());
    // Zetz must now sort after Beta, where Alpha sorted before it.
    EXPECT_GT(alpha.Index(), f.Node(L"Beta").Index()) << "sorted again after the rename";
    ASSERT_FALSE(f.changes.empty());
    EXPECT_EQ(f.changes.back(), fixture.Path(L"Zetz"));
}

TEST_F(FolderTreeUserOpsTest, AnEditThatChangesNothingOrIsRefusedKeepsTheNode) {
    // Three ways an edit leaves everything as it was: the same name, a cancelled edit, and a name
    // Beta already holds.
    const struct {
        const char* name;
        std::wstring text;
        bool cancel;
    } cases[] = {
        {"the same name", L"Alpha", false},
        {"cancelled", L"Gamma", true},
        {"a name in use", L"Beta", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpsForm f(fixture);
        TQvFolderNode& alpha = f.Node(L"Alpha");
        const LPCITEMIDLIST before = alpha.RelativeIDL();
        ASSERT_TRUE(alpha.EditText());
        f.changes.clear();
        const HWND edit = TreeView_GetEditControl(f.tree.Handle());
        SetWindowTextW(edit, c.text.c_str());
        alpha.EndEdit(c.cancel);
        EXPECT_EQ(alpha.Text(), L"Alpha");
        EXPECT_EQ(alpha.RelativeIDL(), before) << "the shell gave no new list";
        EXPECT_TRUE(f.changes.empty());
        EXPECT_TRUE(fs::is_directory(fixture.Path(L"Alpha")));
        EXPECT_TRUE(fs::is_directory(fixture.Path(L"Beta")));
    }

    // A name the shell's buffer cannot hold whole is not cut to fit.
    OpsForm f(fixture);
    // Three hundred characters: SetDisplayName reports false and Alpha keeps its name on disk.
    EXPECT_FALSE(f.Node(L"Alpha").SetDisplayName(std::wstring(300, L'n')));
    EXPECT_TRUE(fs::is_directory(fixture.Path(L"Alpha")));
}

TEST_F(FolderTreeUserOpsTest, NoEditingForDriveRootsTheDrivesFolderOrAReadOnlyTree) {
    // The drives folder and a drive below it.
    TreeForm drives(false, [](TQvFolderTree& tree) { tree.SetReadOnly(false); });
    TQvFolderNode& root = *drives.tree.RootNode();
    TQvFolderNode* drive = TreeForm::ChildNamed(root, L"");
    for (int index = 0; index < root.Count() && !drive; ++index) {
        if (root.Child(index).Path() == L"C:\\") drive = &root.Child(index);
    }
    ASSERT_NE(drive, nullptr);
    EXPECT_FALSE(root.EditText());
    EXPECT_FALSE(drive->EditText());
    EXPECT_FALSE(drives.tree.IsEditing());

    OpsForm f(fixture, [](ScriptedTree& tree) { tree.SetEnableKeyboardShortcuts(true); });
    // The tree is made read-only after it is built, with shortcuts on, so F2 is refused for being
    // read-only, not because shortcuts are off.
    f.tree.SetReadOnly(true);
    f.tree.SetFolder(fixture.Path(L"Beta"));
    EXPECT_FALSE(f.Node(L"Beta").EditText());
    PressKey(f.tree, VK_F2);
    EXPECT_FALSE(f.tree.IsEditing());
}

TEST_F(FolderTreeUserOpsTest, ShortcutsActOnlyWhenEnabled) {
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        // Each pass gets fresh folders, because the enabled pass deletes Beta.
        FixtureFolders folders;
        OpsForm f(folders, [&](ScriptedTree& tree) { tree.SetEnableKeyboardShortcuts(enabled); });
        f.tree.SetFolder(folders.Path(L"Beta"));

        PressKey(f.tree, VK_F2);
        EXPECT_EQ(f.tree.IsEditing(), enabled);
        // The edit is cancelled so that the following keys reach the tree rather than the edit
        // box.
        if (f.tree.IsEditing()) f.Node(L"Beta").EndEdit(true);

        // Fresh is made after the listing, so only F5's refresh can show it.
        folders.MakeFolder(L"Fresh");
        PressKey(f.tree, VK_F5);
        EXPECT_EQ(TreeForm::ChildNamed(*f.tree.RootNode(), L"Fresh") != nullptr, enabled);

        // Shift+F10 asks for the context menu; with shortcuts the key is the
        // tree's. Either way one menu only.
        PressKey(f.tree, VK_F10, ssShift);
        ASSERT_EQ(f.tree.menuCalls.size(), 1u);
        EXPECT_EQ(f.tree.menuCalls[0].paths, std::vector<std::wstring>{folders.Path(L"Beta")});

        PressKey(f.tree, VK_DELETE, ssShift);
        EXPECT_TRUE(fs::exists(folders.Path(L"Beta"))) << "Shift+Del is not the Del shortcut";
        PressKey(f.tree, VK_DELETE);
        // A plain Del removes Beta from the disk and from the tree, but only when shortcuts are
        // enabled.
        EXPECT_EQ(fs::exists(folders.Path(L"Beta")), !enabled);
        EXPECT_EQ(TreeForm::ChildNamed(*f.tree.RootNode(), L"Beta") == nullptr, enabled);
    }
}

TEST_F(FolderTreeUserOpsTest, AReadOnlyTreeOnlyRefreshesFromTheKeyboard) {
    OpsForm f(fixture, [](ScriptedTree& tree) { tree.SetEnableKeyboardShortcuts(true); });
    f.tree.SetReadOnly(true);
    f.tree.SetFolder(fixture.Path(L"Beta"));
    // On a read-only tree, Del deletes nothing even with shortcuts on.
    PressKey(f.tree, VK_DELETE);
    EXPECT_TRUE(fs::exists(fixture.Path(L"Beta")));
    // Not a shortcut of a read-only tree, Shift+F10 asks for the context
    // menu, as the menu key does.
    PressKey(f.tree, VK_F10, ssShift);
    ASSERT_EQ(f.tree.menuCalls.size(), 1u);
    EXPECT_EQ(f.tree.menuCalls[0].paths, std::vector<std::wstring>{fixture.Path(L"Beta")});
    fixture.MakeFolder(L"Fresh");
    // F5 still refreshes a read-only tree, so Fresh appears.
    PressKey(f.tree, VK_F5);
    EXPECT_NE(TreeForm::ChildNamed(*f.tree.RootNode(), L"Fresh"), nullptr);
}

TEST_F(FolderTreeUserOpsTest, APropertiesRequestThatFailsShowsTheError) {
    OpsForm f(fixture, [](ScriptedTree& tree) { tree.SetEnableKeyboardShortcuts(true); });
    // Alt with Enter asks the shell for the selected folder's properties.
    PressKey(f.tree, VK_RETURN, ssAlt);
    // Wine cannot show property sheets, so there the request fails.
    if (f.tree.errors.empty()) GTEST_SKIP() << "the shell showed the property sheet";
    ASSERT_EQ(f.tree.errors.size(), 1u);
    // The failure is passed to ShowErrorMessage with some text; the text itself is not checked.
    EXPECT_FALSE(f.tree.errors[0].empty());
}

TEST_F(FolderTreeUserOpsTest, ClipboardCharactersCopyAndPasteTheSelectedFolder) {
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        FixtureFolders folders;
        OpsForm f(folders, [&](ScriptedTree& tree) { tree.SetEnableKeyboardShortcuts(enabled); });
        // The clipboard is emptied first, so any files found afterwards can only come from the
        // copy.
        ASSERT_TRUE(OpenClipboard(f.tree.Handle()));
        EmptyClipboard();
        CloseClipboard();
        // Character 3 copies the selected Alpha. The clipboard then holds files only when
        // shortcuts are enabled.
        TypeControlCharacter(f.tree, 3);
        EXPECT_EQ(ClipboardHasFiles(f.tree.Handle()), enabled);
        f.tree.SetFolder(folders.Path(L"Beta"));
        // Character 22 pastes into Beta, which is now selected. Alpha is copied in together with
        // its inner folders.
        TypeControlCharacter(f.tree, 22);
        EXPECT_EQ(fs::is_directory(folders.Path(L"Beta\\Alpha\\Inner1")), enabled);
        EXPECT_TRUE(fs::is_directory(folders.Path(L"Alpha"))) << "copied, not moved";
    }
}

TEST_F(FolderTreeUserOpsTest, DeletingForcedPermanentKeepsTheOptions) {
    OpsForm f(fixture);
    // Confirmation, the recycle bin and renaming on collision are all set. Forcing a permanent
    // delete must not change these stored options.
    const TQvFileOperationOptions options{qvioShowConfirmation, qvioSendToRecycleBin, qvioRenameOnCollision};
    f.tree.SetFileOperationOptions(options);
    f.tree.SetFolder(fixture.Path(L"Beta"));
    // With true the deletion is forced to be permanent. It succeeds, and the tree is refreshed
    // without Beta.
    EXPECT_TRUE(f.tree.DeleteSelectedFolder(true));
    EXPECT_FALSE(fs::exists(fixture.Path(L"Beta")));
    EXPECT_EQ(TreeForm::ChildNamed(*f.tree.RootNode(), L"Beta"), nullptr) << "refreshed after the deletion";
    EXPECT_EQ(f.tree.FileOperationOptions(), options);
}

TEST_F(FolderTreeUserOpsTest, TheMenuVerbsThatTheTreeHandlesItself) {
    OpsForm f(fixture);
    const std::vector<std::wstring> paths{fixture.Path(L"Alpha")};
    // Asks the tree to handle a verb itself. handled comes back true only for the verbs the tree
    // takes over; the others are left to the shell.
    auto ask = [&](const wchar_t* verb) {
        bool handled = false;
        f.tree.HandleMenuVerb(f.tree.Handle(), paths, verb, handled);
        return handled;
    };
    EXPECT_FALSE(ask(L"properties"));
    EXPECT_FALSE(ask(L"copy"));

    EXPECT_TRUE(ask(L"rename"));
    EXPECT_TRUE(f.tree.IsEditing()) << "the tree's own editing, not the shell's";
    f.Node(L"Alpha").EndEdit(true);

    TQvFolderNode& beta = f.Node(L"Beta");
    // Alpha is closed first, so the Open verb can be seen to expand it again.
    f.Node(L"Alpha").Collapse(false);
    EXPECT_TRUE(ask(L"Open"));
    EXPECT_TRUE(f.Node(L"Alpha").Expanded());

    f.tree.SetSelected(&beta);
    // Verbs match regardless of case. They act on the selection, not on paths: DELETE removes the
    // selected Beta although paths names Alpha.
    EXPECT_TRUE(ask(L"DELETE"));
    EXPECT_FALSE(fs::exists(fixture.Path(L"Beta")));

    // With nothing selected, rename and open are not handled, even though paths still names Alpha.
    f.tree.SetSelected(nullptr);
    EXPECT_FALSE(ask(L"RENAME"));
    EXPECT_FALSE(ask(L"OPEN"));
}

TEST_F(FolderTreeUserOpsTest, TheContextMenuOpensForTheNodeAskedFor) {
    OpsForm f(fixture);
    TQvFolderNode& beta = f.Node(L"Beta");
    const RECT alphaText = f.tree.TextRect(f.Node(L"Alpha"));

    // From the keyboard: the selected node, a quarter into its text.
    SendMessageW(f.tree.Handle(), WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1));
    ASSERT_EQ(f.tree.menuCalls.size(), 1u);
    EXPECT_EQ(f.tree.menuCalls[0].paths, std::vector<std::wstring>{fixture.Path(L"Alpha")});
    // The menu is placed a quarter of the way into the text. For example, text spanning 40 to 80
    // gives x = 40 + 40 / 4 = 50.
    EXPECT_EQ(f.tree.menuCalls[0].at.x, alphaText.left + (alphaText.right - alphaText.left) / 4);
    EXPECT_EQ(f.tree.menuCalls[0].at.y, alphaText.top + (alphaText.bottom - alphaText.top) / 4);

    // From the mouse: the node under the point.
    const POINT onBeta = f.tree.ScreenPointOnText(beta);
    SendMessageW(f.tree.Handle(), WM_CONTEXTMENU, 0, MAKELPARAM(onBeta.x, onBeta.y));
    ASSERT_EQ(f.tree.menuCalls.size(), 2u);
    EXPECT_EQ(f.tree.menuCalls[1].paths, std::vector<std::wstring>{fixture.Path(L"Beta")});

    // Below the last node, and without a selection from the keyboard: nothing.
    POINT below{10, 390};
    ClientToScreen(f.tree.Handle(), &below);
    SendMessageW(f.tree.Handle(), WM_CONTEXTMENU, 0, MAKELPARAM(below.x, below.y));
    f.tree.SetSelected(nullptr);
    SendMessageW(f.tree.Handle(), WM_CONTEXTMENU, 0, MAKELPARAM(-1, -1));
    EXPECT_EQ(f.tree.menuCalls.size(), 2u);
}

TEST_F(FolderTreeUserOpsTest, OnPopupMenuAndTheMenuSettingsDecideWhichMenuOpens) {
    const struct {
        const char* name;
        bool useSystem;
        bool withMenu;
        bool allow;
        std::size_t systemMenus;
        std::size_t popups;
    } cases[] = {
        {"system menu", true, false, true, 1, 0},          {"system menu before a popup menu", true, true, true, 1, 0},
        {"popup menu", false, true, true, 0, 1},           {"neither", false, false, true, 0, 0},
        {"system menu refused", true, false, false, 0, 0}, {"popup menu refused", false, true, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpsForm f(fixture);
        // The menu is owned by the form, so it is destroyed with it at the end of each pass.
        auto& menu = TComponent::MakeOwned<RecordingPopupMenu>(f.form);
        f.tree.SetPopupMenuUseSystem(c.useSystem);
        if (c.withMenu) f.tree.SetPopupMenu(&menu);
        std::vector<std::wstring> asked;
        f.tree.OnPopupMenu = [&](TComponent&, TQvFolderNode& node, bool& allow) {
            asked.push_back(node.Text());
            allow = c.allow;
        };
        const POINT onBeta = f.tree.ScreenPointOnText(f.Node(L"Beta"));
        SendMessageW(f.tree.Handle(), WM_CONTEXTMENU, 0, MAKELPARAM(onBeta.x, onBeta.y));
        EXPECT_EQ(asked, std::vector<std::wstring>{L"Beta"});
        EXPECT_EQ(f.tree.menuCalls.size(), c.systemMenus);
        ASSERT_EQ(menu.popups.size(), c.popups);
        if (c.popups) {
            // The popup appears at the screen point that was clicked, and it names the tree as its
            // source component.
            EXPECT_EQ(menu.popups[0].x, onBeta.x);
            EXPECT_EQ(menu.popups[0].y, onBeta.y);
            EXPECT_EQ(menu.PopupComponent(), &f.tree);
        }
    }
}

TEST_F(FolderTreeUserOpsTest, AVirtualFolderHasNoMenuAndADestroyedPopupMenuIsForgotten) {
    {
        // A tree with default settings, whose root is the drives folder.
        TForm form{nullptr};
        auto& tree = TComponent::MakeOwned<ScriptedTree>(form);
        tree.SetParent(&form);
        form.HandleNeeded();
        Settle();
        TQvFolderNode& drives = *tree.RootNode();
        ASSERT_EQ(drives.Path(), L"") << "the drives folder has no file-system path";
        // The drives folder has no file-system path, so no menu is asked for.
        tree.PopupSystemMenu(&drives, {5, 5}, 0);
        EXPECT_TRUE(tree.menuCalls.empty());
        // A drive below it has a menu, named as the shell names drives in a list.
        TQvFolderNode* driveC = nullptr;
        for (int index = 0; index < drives.Count(); ++index) {
            if (drives.Child(index).Path() == L"C:\\") driveC = &drives.Child(index);
        }
        ASSERT_NE(driveC, nullptr);
        tree.PopupSystemMenu(driveC, {5, 5}, 0);
        ASSERT_EQ(tree.menuCalls.size(), 1u);
        EXPECT_EQ(tree.menuCalls[0].paths, std::vector<std::wstring>{L"C:"});
    }

    OpsForm f(fixture);
    auto& menu = TComponent::MakeOwned<RecordingPopupMenu>(f.form);
    f.tree.SetPopupMenu(&menu);
    // Destroying the menu through the form must clear the tree's reference to it.
    f.form.DestroyComponent(menu);
    EXPECT_EQ(f.tree.PopupMenu(), nullptr);
}

TEST_F(FolderTreeUserOpsTest, CheckBoxesFollowTheControlAndSurviveANewWindow) {
    OpsForm f(fixture);
    f.tree.SetFolder(fixture.Path(L"Alpha\\Inner2"));
    // Turning check boxes on sets the style and makes the window anew, so the selection must come
    // back after Settle.
    f.tree.SetCheckBoxes(true);
    EXPECT_TRUE(GetWindowLongW(f.tree.Handle(), GWL_STYLE) & TVS_CHECKBOXES);
    Settle();
    EXPECT_EQ(f.tree.Folder(), fixture.Path(L"Alpha\\Inner2")) << "selected again once the window is made";

    std::vector<std::pair<std::wstring, bool>> changed;
    f.tree.OnCheckBoxChanged = [&](TComponent&, TQvFolderNode& node, bool state) {
        changed.emplace_back(node.Text(), state);
    };
    // As a click on the check box does: the control changes the state image
    // and asks for the text when it shows it again.
    TQvFolderNode& beta = f.Node(L"Beta");
    // State image 2 is the checked box and 1 the unchecked one; setting it directly stands in for
    // the control's own click.
    ASSERT_TRUE(beta.SetState(TVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2)));
    wchar_t text[64] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT | TVIF_HANDLE;
    item.hItem = beta.ItemId();
    item.pszText = text;
    item.cchTextMax = 64;
    // The text is asked for twice, yet the change is announced only once.
    for (int again = 0; again < 2; ++again)
        SendMessageW(f.tree.Handle(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, L"Beta");
    EXPECT_EQ(changed, (std::vector<std::pair<std::wstring, bool>>{{L"Beta", true}}));
    EXPECT_TRUE(beta.Checked());

    // Set by the program: announced once, not again when shown.
    beta.SetChecked(false);
    SendMessageW(f.tree.Handle(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(changed.size(), 2u);
    EXPECT_FALSE(beta.Checked());

    f.tree.SetCheckBoxes(false);
    Settle();
    EXPECT_FALSE(GetWindowLongW(f.tree.Handle(), GWL_STYLE) & TVS_CHECKBOXES);
    EXPECT_EQ(f.tree.Folder(), fixture.Path(L"Alpha\\Inner2"));
}

TEST_F(FolderTreeUserOpsTest, DropsLandOnTheFolderUnderThePointOnly) {
    OpsForm f(fixture, [](ScriptedTree& tree) {
        // Files may be dropped as copies or as moves.
        tree.SetAutoDropFiles({TQvFileDragDropAction::qvdaCopy, TQvFileDragDropAction::qvdaMove});
    });
    TQvFileDragDrop* dragDrop = f.tree.DragDrop();
    ASSERT_NE(dragDrop, nullptr);
    // The drop target is registered on the tree's current window.
    EXPECT_EQ(dragDrop->DropControlHandle(), f.tree.Handle());

    const POINT onBeta = f.tree.ScreenPointOnText(f.Node(L"Beta"));
    POINT between = onBeta;
    // 250 pixels to the right of Beta's text is no longer on any folder's text, and it gives no
    // effect.
    between.x += 250;
    auto effectAt = [&](POINT at) {
        // The effect starts as copy, so a result of none shows that the handler changed it.
        TQvDropEffect effect = TQvDropEffect::qvdeCopy;
        dragDrop->OnGetDragDropEffect()(*dragDrop, at.x, at.y, 0, effect);
        return effect;
    };
    EXPECT_EQ(effectAt(onBeta), TQvDropEffect::qvdeCopy);
    EXPECT_EQ(effectAt(between), TQvDropEffect::qvdeNone);

    ShellTempFolder source;
    const std::wstring copied = source.MakeFile(L"copied.icc", "c");
    const std::wstring moved = source.MakeFile(L"moved.icc", "m");
    // A drop off any folder and a drop asking for a link are both ignored, so Beta stays empty.
    dragDrop->OnFileDrop()(*dragDrop, between.x, between.y, {copied}, DROPEFFECT_COPY);
    dragDrop->OnFileDrop()(*dragDrop, onBeta.x, onBeta.y, {copied}, DROPEFFECT_LINK);
    EXPECT_TRUE(fs::is_empty(fixture.Path(L"Beta")));
    // The copy leaves its source in place, while the move removes its source.
    dragDrop->OnFileDrop()(*dragDrop, onBeta.x, onBeta.y, {copied}, DROPEFFECT_COPY);
    dragDrop->OnFileDrop()(*dragDrop, onBeta.x, onBeta.y, {moved}, DROPEFFECT_MOVE);
    EXPECT_TRUE(fs::exists(fixture.Path(L"Beta\\copied.icc")));
    EXPECT_TRUE(fs::exists(copied));
    EXPECT_TRUE(fs::exists(fixture.Path(L"Beta\\moved.icc")));
    EXPECT_FALSE(fs::exists(moved));

    // A new window is registered in turn.
    f.tree.SetCheckBoxes(true);
    Settle();
    EXPECT_EQ(dragDrop->DropControlHandle(), f.tree.Handle());
}

// The left button pressed on `node`'s text, held for a drag's delay, and
// the mouse moved by `distance` pixels to the right with the button held.
void PressAndMove(ScriptedTree& tree, TQvFolderNode& node, int distance) {
    const RECT text = tree.TextRect(node);
    const int x = (text.left + text.right) / 2;
    const int y = (text.top + text.bottom) / 2;
    // The control tracks the button until it comes up: it is waiting already.
    PostMessageW(tree.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    SendMessageW(tree.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    Sleep(400);
    SendMessageW(tree.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + distance, y));
}

TEST_F(FolderTreeUserOpsTest, AFolderIsDraggedOutOnlyFarEnoughAndNeverADriveRoot) {
    // Twice the system's drag width; the cases sit exactly on this distance and one pixel short of
    // it.
    const int dragDistance = 2 * GetSystemMetrics(SM_CXDRAG);
    const struct {
        const char* name;
        TQvFileDragDropActions actions;
        int distance;
        bool drags;
    } cases[] = {
        {"far enough", {TQvFileDragDropAction::qvdaCopy}, dragDistance, true},
        {"not far enough", {TQvFileDragDropAction::qvdaCopy}, dragDistance - 1, false},
        {"dragging off", {}, dragDistance, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpsForm f(fixture, [&](ScriptedTree& tree) { tree.SetAutoDragFiles(c.actions); });
        PressAndMove(f.tree, f.Node(L"Beta"), c.distance);
        EXPECT_EQ(f.tree.drags,
                  c.drags ? std::vector<std::wstring>{fixture.Path(L"Beta")} : std::vector<std::wstring>{});
    }

    // A tree rooted at the C: drive.
    OpsForm f(fixture, [](ScriptedTree& tree) {
        // The root is a drive root, which must never be dragged out.
        tree.SetRootPath(L"C:\\");
        tree.SetAutoDragFiles({TQvFileDragDropAction::qvdaCopy});
    });
    ASSERT_EQ(f.tree.RootNode()->Path(), L"C:\\");
    // Closed, so that the root is in view rather than the fixture's folder.
    f.tree.RootNode()->Collapse(false);
    PressAndMove(f.tree, *f.tree.RootNode(), dragDistance);
    EXPECT_TRUE(f.tree.drags.empty());
}

TEST_F(FolderTreeUserOpsTest, AFolderDraggedOntoItselfIsNotDroppedThere) {
    OpsForm f(fixture, [](ScriptedTree& tree) { tree.SetAutoDropFiles({TQvFileDragDropAction::qvdaCopy}); });
    TQvFileDragDrop& dragDrop = *f.tree.DragDrop();
    const RECT text = f.tree.TextRect(f.Node(L"Beta"));
    const LPARAM at = MAKELPARAM((text.left + text.right) / 2, (text.top + text.bottom) / 2);
    // The button goes down on Beta and the mouse moves with it held, less
    // than a drag's distance: the control's own tracking ends at once.
    PostMessageW(f.tree.Handle(), WM_LBUTTONUP, 0, at);
    SendMessageW(f.tree.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(f.tree.Handle(), WM_MOUSEMOVE, MK_LBUTTON, at);
    ShellTempFolder source;
    const std::wstring file = source.MakeFile(L"file.icc", "f");
    const POINT onBeta = f.tree.ScreenPointOnText(f.Node(L"Beta"));
    // Beta is the folder the button went down on, so a drop onto it is refused.
    dragDrop.OnFileDrop()(dragDrop, onBeta.x, onBeta.y, {file}, DROPEFFECT_COPY);
    EXPECT_FALSE(fs::exists(fixture.Path(L"Beta\\file.icc")));
    const POINT onOnly = f.tree.ScreenPointOnText(f.Node(L"Only"));
    // Only is a different folder, so the same file lands there.
    dragDrop.OnFileDrop()(dragDrop, onOnly.x, onOnly.y, {file}, DROPEFFECT_COPY);
    EXPECT_TRUE(fs::exists(fixture.Path(L"Only\\file.icc")));
}

}  // namespace
