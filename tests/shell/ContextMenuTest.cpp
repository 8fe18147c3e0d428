/*
 * Covers the shell context menu path from end to end. SplitContextMenuPaths decides which folder
 * parses which names, and PopupShellContextMenu uses it on real files, drive roots and a share.
 * TrackShellContextMenu fills a popup from a menu object, shows it and forwards owner-draw
 * messages while it is open. Then RunContextMenuCommand reads the chosen command's verb, asks the
 * verb handler and invokes the command only when the handler declines. ContextMenuHost's
 * forwarding is checked message by message. MenuDriver plays the user during every shown menu, and
 * FakeContextMenu records queries, messages, invocations and references for the checks.
 */
#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "FakeContextMenu.h"
#include "core/ComPtr.h"
#include "core/QvException.h"
#include "shell/ContextMenu.h"
#include "shell/ContextMenuCommand.h"
#include "shell/ContextMenuHost.h"
#include "shell/ContextMenuPaths.h"
#include "shell/ShellNamespace.h"
#include "shell/ShellPaths.h"
#include "shell/ShellTestSupport.h"
#include "ui/HiddenWindow.h"

namespace {

using Paths = std::vector<std::wstring>;

// ---------------------------------------------------------------------------
// Which folder parses which names.

struct SplitCase {
    // The paths as given to SplitContextMenuPaths.
    Paths Input;
    ContextMenuParent Parent;
    // Expected FolderPath, empty when the parent is the drives or network folder.
    std::wstring Folder;
    // Expected names, each parsed relative to the parent.
    Paths Names;
};

TEST(ContextMenuPathsTest, SplitsPathsIntoParentAndNames) {
    // The parent's case and slash direction don't matter, and the first path's spelling is kept. A
    // trailing backslash is dropped from a folder name, but a drive's root folder keeps its
    // backslash. Drive roots and share roots are passed through unchanged, under the drives or
    // network folder.
    const SplitCase cases[] = {
        {{L"C:\\a\\x.txt"}, ContextMenuParent::Folder, L"C:\\a", {L"x.txt"}},
        {{L"C:\\a\\x.txt", L"c:\\A\\y.txt"}, ContextMenuParent::Folder, L"C:\\a", {L"x.txt", L"y.txt"}},
        {{L"C:/a/x.txt", L"C:\\a\\y.txt"}, ContextMenuParent::Folder, L"C:\\a", {L"x.txt", L"y.txt"}},
        {{L"C:\\a\\sub\\"}, ContextMenuParent::Folder, L"C:\\a", {L"sub"}},
        {{L"C:\\x.txt"}, ContextMenuParent::Folder, L"C:\\", {L"x.txt"}},
        {{L"\\\\server\\share\\x.txt"}, ContextMenuParent::Folder, L"\\\\server\\share", {L"x.txt"}},
        {{L"C:\\"}, ContextMenuParent::Drives, L"", {L"C:\\"}},
        {{L"C:", L"d:\\"}, ContextMenuParent::Drives, L"", {L"C:", L"d:\\"}},
        {{L"\\\\server\\share"}, ContextMenuParent::Network, L"", {L"\\\\server\\share"}},
        {{L"\\\\server\\share\\"}, ContextMenuParent::Network, L"", {L"\\\\server\\share\\"}},
    };
    for (const SplitCase& test : cases) {
        SCOPED_TRACE(testing::PrintToString(test.Input));
        const std::optional<ContextMenuItems> items = SplitContextMenuPaths(test.Input);
        ASSERT_TRUE(items);
        EXPECT_EQ(items->Parent, test.Parent);
        EXPECT_EQ(items->FolderPath, test.Folder);
        EXPECT_EQ(items->Names, test.Names);
    }
}

TEST(ContextMenuPathsTest, RefusesPathsWithoutOneParent) {
    // Each case is refused: no paths, relative or driveless paths, a bare server, and items of
    // different folders or depths. So are a drive root mixed with a file, a drive mixed with a
    // share, and a share mixed with a file inside it.
    const Paths cases[] = {
        {},
        {L"x.txt"},
        {L"a\\x.txt"},
        {L"\\x.txt"},
        {L"\\\\server"},
        {L"C:\\a\\x.txt", L"C:\\b\\x.txt"},
        {L"C:\\a\\x.txt", L"C:\\a\\sub\\y.txt"},
        {L"C:\\", L"C:\\a.txt"},
        {L"C:\\", L"\\\\server\\share"},
        {L"\\\\server\\share", L"\\\\server\\share\\x.txt"},
    };
    for (const Paths& paths : cases) {
        SCOPED_TRACE(testing::PrintToString(paths));
        EXPECT_FALSE(SplitContextMenuPaths(paths));
    }
}

// ---------------------------------------------------------------------------
// Playing the user at a shown menu.

enum class MenuAction { Dismiss, ChooseFirst };

// Plays the user at a popup menu that the code under test shows: a timer,
// which the menu's modal loop dispatches, finds the shown menu and dismisses
// it or chooses its first item with the keyboard; a menu still open after
// that is ended, so no test can hang. Its window is the owner window the
// tests hand to the code under test.
class MenuDriver {
public:
    // Timer 1 fires every 50 ms for as long as the driver lives, so each shown menu is found
    // within a tick or two.
    explicit MenuDriver(MenuAction action)
        : fAction(action), fWindow([this](UINT message, WPARAM, LPARAM) { return OnMessage(message); }) {
        SetTimer(fWindow.Handle(), 1, 50, nullptr);
    }
    // The timer is killed in the destructor body, while fWindow still exists.
    ~MenuDriver() { KillTimer(fWindow.Handle(), 1); }
    MenuDriver(const MenuDriver&) = delete;
    MenuDriver& operator=(const MenuDriver&) = delete;

    HWND Owner() const { return fWindow.Handle(); }
    bool MenuSeen() const { return fMenuSeen; }

private:
    // Only WM_TIMER is answered here; every other message gets nullopt.
    std::optional<LRESULT> OnMessage(UINT message) {
        if (message != WM_TIMER) return std::nullopt;
        const HWND menu = FindWindowW(L"#32768", nullptr);
        // No visible popup yet: nothing is done, and the next tick looks again.
        if (!menu || !IsWindowVisible(menu)) return 0;
        fMenuSeen = true;
        // With ChooseFirst the keys are posted only once, on the first tick that sees the menu. If
        // the menu is still open on a later tick, it falls to EndMenu, so no test can hang.
        if (fAction == MenuAction::ChooseFirst && !fKeysSent) {
            // The menu's modal loop takes keyboard messages from the whole
            // thread's queue.
            PostMessageW(Owner(), WM_KEYDOWN, VK_DOWN, 0);
            PostMessageW(Owner(), WM_KEYDOWN, VK_RETURN, 0);
            fKeysSent = true;
        } else {
            EndMenu();
        }
        return 0;
    }

    MenuAction fAction;
    bool fMenuSeen = false;
    // Set once the keys are posted, so a menu that ignores them is ended on the next tick.
    bool fKeysSent = false;
    // Declared last, so fAction and the flags are set before the window can deliver a timer
    // message.
    THiddenWindow fWindow;
};

// One recorded call of the verb handler, with the arguments it was given.
struct HandlerCall {
    HWND Owner;
    std::vector<std::wstring> Paths;
    std::wstring Verb;
};

// ---------------------------------------------------------------------------
// The real shell, on files of a temporary folder and on drive roots.

class ShellContextMenuTest : public ComTest {
protected:
    // Records its calls and handles every verb, so that the shell never runs
    // a command for real: under Wine "delete" and "properties" would open
    // modal windows, and "open", the first item, fails through InvokeCommand.
    ShellVerbHandler RecordingHandler() {
        // The handler only records its call and marks it handled, so the command is never invoked.
        return [this](HWND owner, const Paths& paths, const std::wstring& verb, bool& handled) {
            fCalls.push_back({owner, paths, verb});
            handled = true;
        };
    }

    ShellTempFolder fFolder;
    std::vector<HandlerCall> fCalls;
};

// The third case is a folder, so a folder item's menu is shown as well as a file's. A dismissed
// menu still counts as shown and must call no handler.
TEST_F(ShellContextMenuTest, ShowsTheMenuOfOneOrTwoFilesOfOneFolder) {
    const Paths cases[] = {
        {fFolder.MakeFile(L"one.txt")},
        {fFolder.MakeFile(L"first.txt"), fFolder.MakeFile(L"second.icc")},
        {fFolder.MakeFolder(L"sub")},
    };
    for (const Paths& paths : cases) {
        SCOPED_TRACE(testing::PrintToString(paths));
        MenuDriver driver(MenuAction::Dismiss);
        EXPECT_TRUE(PopupShellContextMenu(driver.Owner(), paths, 10, 10, 0, RecordingHandler()));
        EXPECT_TRUE(driver.MenuSeen());
        EXPECT_TRUE(fCalls.empty()) << "a dismissed menu runs nothing";
    }
}

TEST_F(ShellContextMenuTest, ShowsTheMenuOfADriveRootWithOrWithoutItsBackslash) {
    // The drive root is tried both with and without its backslash.
    for (const wchar_t* root : {L"C:", L"C:\\"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(root)));
        MenuDriver driver(MenuAction::Dismiss);
        EXPECT_TRUE(PopupShellContextMenu(driver.Owner(), {root}, 10, 10, 0, RecordingHandler()));
        EXPECT_TRUE(driver.MenuSeen());
    }
}

// A share root parses to more than one item below the network folder (the
// server, then the share); its menu comes from the folder that holds it.
// The share is CHROMADEX_TEST_SHARE when set, else the administrative share
// of the system drive on this machine.
TEST_F(ShellContextMenuTest, ShowsTheMenuOfAShareRoot) {
    wchar_t named[MAX_PATH] = {};
    std::wstring share;
    if (GetEnvironmentVariableW(L"CHROMADEX_TEST_SHARE", named, MAX_PATH)) {
        share = named;
    } else {
        wchar_t windows[MAX_PATH] = {};
        ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
        // The administrative share is built from the Windows directory's drive letter: a Windows
        // directory on C: gives \\localhost\C$.
        share = L"\\\\localhost\\" + std::wstring(1, windows[0]) + L"$";
    }
    // A share that cannot be reached skips the test instead of failing it.
    if (GetFileAttributesW(share.c_str()) == INVALID_FILE_ATTRIBUTES) {
        GTEST_SKIP() << "no share to try: " << testing::PrintToString(share)
                     << " cannot be reached here (set CHROMADEX_TEST_SHARE to a reachable \\\\server\\share)";
    }
    // Wine reaches shares mapped in the prefix, but its shell cannot parse them.
    try {
        ParseNameOrThrow(nullptr, *DesktopFolder(), share);
    } catch (const ComError& error) {
        GTEST_SKIP() << "the shell here cannot parse the share " << testing::PrintToString(share) << ": "
                     << error.what();
    }
    // Each share root is tried with and without a trailing backslash.
    for (const std::wstring& root : {share, share + L"\\"}) {
        SCOPED_TRACE(testing::PrintToString(root));
        MenuDriver driver(MenuAction::Dismiss);
        EXPECT_TRUE(PopupShellContextMenu(driver.Owner(), {root}, 10, 10, 0, RecordingHandler()));
        EXPECT_TRUE(driver.MenuSeen());
    }
}

TEST_F(ShellContextMenuTest, RefusesItemsThatAreNotAllInOneExistingFolder) {
    // Both folders hold "same.txt": parsed relative to the first folder, the
    // second path would stand for the first folder's file.
    ShellTempFolder other;
    const std::wstring first = fFolder.MakeFile(L"same.txt");
    const std::wstring second = other.MakeFile(L"same.txt");
    // Refused cases: items of two folders, a file of a subfolder beside one of the folder, a
    // missing file, a missing file beside a real one, and no paths. None may show a menu or call
    // the handler.
    const Paths cases[] = {
        {first, second},
        {first, fFolder.MakeFolder(L"sub") + L"\\same.txt"},
        {fFolder.PathOf(L"missing.txt")},
        {first, fFolder.PathOf(L"missing.txt")},
        {},
    };
    for (const Paths& paths : cases) {
        SCOPED_TRACE(testing::PrintToString(paths));
        MenuDriver driver(MenuAction::Dismiss);
        EXPECT_FALSE(PopupShellContextMenu(driver.Owner(), paths, 10, 10, 0, RecordingHandler()));
        EXPECT_FALSE(driver.MenuSeen());
    }
    EXPECT_TRUE(fCalls.empty());
}

TEST_F(ShellContextMenuTest, AsksTheVerbHandlerAboutTheChosenCommand) {
    const Paths paths = {fFolder.MakeFile(L"one.txt"), fFolder.MakeFile(L"two.txt")};
    MenuDriver driver(MenuAction::ChooseFirst);
    // Choosing the first item must reach the handler exactly once, with the owner window and the
    // paths as given, and a non-empty verb.
    EXPECT_TRUE(PopupShellContextMenu(driver.Owner(), paths, 10, 10, 0, RecordingHandler()));
    ASSERT_EQ(fCalls.size(), 1u);
    EXPECT_EQ(fCalls[0].Owner, driver.Owner());
    EXPECT_EQ(fCalls[0].Paths, paths);
    EXPECT_FALSE(fCalls[0].Verb.empty());
}

TEST_F(ShellContextMenuTest, AnswersFalseWhenTheVerbHandlerRaises) {
    const Paths paths = {fFolder.MakeFile(L"one.txt")};
    MenuDriver driver(MenuAction::ChooseFirst);
    const ShellVerbHandler raising = [](HWND, const Paths&, const std::wstring&, bool&) {
        throw EQvException(L"handler failed");
    };
    // When the handler raises, PopupShellContextMenu answers false instead of passing the
    // exception on; the menu was still shown.
    EXPECT_FALSE(PopupShellContextMenu(driver.Owner(), paths, 10, 10, 0, raising));
    EXPECT_TRUE(driver.MenuSeen());
}

// ---------------------------------------------------------------------------
// Showing a menu object: the flags, the messages forwarded while it is
// shown, the chosen command and the popup menu's end.

class TrackContextMenuTest : public ComTest {
protected:
    // TrackShellContextMenu on `fake`, with the popup menu checked to be
    // destroyed afterwards.
    bool Track(FakeContextMenu& fake, MenuAction action, UINT flags = 0, const ShellVerbHandler& handler = {}) {
        // The driver lives only for this call; its owner window is kept so handlers can compare
        // it.
        MenuDriver driver(action);
        fOwner = driver.Owner();
        const bool shown =
            TrackShellContextMenu(ComPtr<IContextMenu>::CopyFrom(&fake), fOwner, fPaths, POINT{20, 20}, flags, handler);
        fMenuSeen = driver.MenuSeen();
        // Runs after TrackShellContextMenu returns, so every popup menu the fake was asked to fill
        // must already be destroyed.
        ExpectPopupMenusDestroyed(fake);
        return shown;
    }

    static void ExpectPopupMenusDestroyed(const FakeContextMenu& fake) {
        for (const FakeContextMenu::Query& query : fake.Queries) EXPECT_FALSE(IsMenu(query.Menu));
    }

    const Paths fPaths = {L"C:\\a\\x.txt"};
    HWND fOwner = nullptr;
    bool fMenuSeen = false;
};

TEST_F(TrackContextMenuTest, FillsThePopupMenuWithTheCommandRangeAndFlags) {
    struct FlagsCase {
        UINT Given, Expected;
    };
    // Flags 0 become CMF_EXPLORE | CMF_CANRENAME; any other flags are passed on unchanged.
    for (const FlagsCase test : {FlagsCase{0, CMF_EXPLORE | CMF_CANRENAME}, FlagsCase{CMF_EXPLORE, CMF_EXPLORE},
                                 FlagsCase{CMF_DEFAULTONLY, CMF_DEFAULTONLY}}) {
        SCOPED_TRACE(test.Given);
        FakeContextMenu fake;
        fake.ItemTexts = {L"Fake"};
        EXPECT_TRUE(Track(fake, MenuAction::Dismiss, test.Given));
        EXPECT_TRUE(fMenuSeen);
        ASSERT_EQ(fake.Queries.size(), 1u);
        // The menu is filled from position 0, with command ids starting at 1.
        EXPECT_EQ(fake.Queries[0].Index, 0u);
        EXPECT_EQ(fake.Queries[0].First, 1u);
        EXPECT_EQ(fake.Queries[0].Last, 0x7FFFu);
        EXPECT_EQ(fake.Queries[0].Flags, test.Expected);
        EXPECT_TRUE(fake.Invoked.empty());
        // Back to the fake's own reference: Track releases every reference it took.
        EXPECT_EQ(fake.References(), 1u);
    }
}

TEST_F(TrackContextMenuTest, AnswersFalseWhenTheMenuObjectCannotFillTheMenu) {
    FakeContextMenu fake;
    // When QueryContextMenu fails, no menu is shown and the answer is false, after a single query.
    fake.QueryResult = E_FAIL;
    EXPECT_FALSE(Track(fake, MenuAction::Dismiss));
    EXPECT_FALSE(fMenuSeen);
    EXPECT_EQ(fake.Queries.size(), 1u);
}

// Wine's own menu objects answer E_NOTIMPL to HandleMenuMsg2, so fakes show the forwarding.
TEST_F(TrackContextMenuTest, ForwardsTheMenuMessagesWhileTheMenuIsShown) {
    // A level-3 fake must receive the messages through its Menu3 path, a level-2 fake through the
    // other one.
    for (const int level : {2, 3}) {
        SCOPED_TRACE(level);
        FakeContextMenu fake(level);
        fake.ItemTexts = {L"Drawn"};
        // Owner-drawn items make the menu send WM_MEASUREITEM and WM_DRAWITEM, which must be
        // forwarded to the fake while it is shown.
        fake.OwnerDrawn = true;
        EXPECT_TRUE(Track(fake, MenuAction::Dismiss));
        EXPECT_TRUE(fMenuSeen);
        std::vector<UINT> received;
        for (const FakeContextMenu::MenuMessage& message : fake.Messages) {
            EXPECT_EQ(message.ThroughMenu3, level == 3);
            received.push_back(message.Message);
        }
        for (const UINT expected : {WM_INITMENUPOPUP, WM_MEASUREITEM, WM_DRAWITEM}) {
            EXPECT_NE(std::find(received.begin(), received.end(), expected), received.end()) << expected;
        }
    }
}

TEST_F(TrackContextMenuTest, RunsTheChosenCommandAfterAskingTheVerbHandler) {
    std::vector<std::string> events;
    FakeContextMenu fake;
    fake.ItemTexts = {L"Fake"};
    fake.Events = &events;
    // The verb is asked for offset 0, the first item. strncpy fills the ANSI buffer within the
    // size the caller gives.
    fake.OnGetVerb = [](UINT offset, char* buffer, UINT size) {
        EXPECT_EQ(offset, 0u);
        strncpy(buffer, "fakeverb", size);
        return S_OK;
    };
    std::wstring verb;
    // The handler is given handled as false and leaves it so, which declines and lets the command
    // run.
    const ShellVerbHandler declining = [&](HWND owner, const Paths& paths, const std::wstring& given, bool& handled) {
        EXPECT_EQ(owner, fOwner);
        EXPECT_EQ(paths, fPaths);
        EXPECT_FALSE(handled);
        verb = given;
        events.push_back("handler");
    };
    EXPECT_TRUE(Track(fake, MenuAction::ChooseFirst, 0, declining));
    EXPECT_EQ(verb, L"fakeverb");
    // The order is required: the verb is read first, the handler is asked next, and the command is
    // invoked only after that.
    EXPECT_EQ(events, (std::vector<std::string>{"verb", "handler", "invoke"}));
    ASSERT_EQ(fake.Invoked.size(), 1u);
    EXPECT_EQ(fake.References(), 1u);
}

TEST_F(TrackContextMenuTest, DestroysThePopupMenuWhenTheVerbHandlerRaises) {
    FakeContextMenu fake;
    fake.ItemTexts = {L"Fake"};
    const ShellVerbHandler raising = [](HWND, const Paths&, const std::wstring&, bool&) {
        throw EQvException(L"handler failed");
    };
    // Unlike PopupShellContextMenu, Track lets the exception through, but the popup must still be
    // destroyed and nothing invoked.
    EXPECT_THROW(Track(fake, MenuAction::ChooseFirst, 0, raising), EQvException);
    ASSERT_EQ(fake.Queries.size(), 1u);
    ExpectPopupMenusDestroyed(fake);
    EXPECT_TRUE(fake.Invoked.empty());
}

// ---------------------------------------------------------------------------
// Running a chosen command.

TEST(ContextMenuCommandTest, TheVerbHandlerDecidesWhetherTheShellRunsTheCommand) {
    struct CommandCase {
        const char* Name;
        bool HasHandler;
        bool Handles;
        bool Invoked;
    };
    // Without a handler, or with one that declines, the shell invokes the command; only a handler
    // that sets handled stops it.
    const CommandCase cases[] = {
        {"no handler", false, false, true},
        {"handler declines", true, false, true},
        {"handler handles", true, true, false},
    };
    // A handle value that the fake and handler only compare, never use as a window.
    const HWND owner = reinterpret_cast<HWND>(0x1234);
    const Paths paths = {L"C:\\a\\x.txt", L"C:\\a\\y.txt"};
    for (const CommandCase& test : cases) {
        SCOPED_TRACE(test.Name);
        FakeContextMenu fake;
        fake.OnGetVerb = [](UINT, char* buffer, UINT size) {
            strncpy(buffer, "rename", size);
            return S_OK;
        };
        std::vector<std::wstring> verbs;
        ShellVerbHandler handler;
        if (test.HasHandler) {
            handler = [&](HWND, const Paths&, const std::wstring& verb, bool& handled) {
                verbs.push_back(verb);
                handled = test.Handles;
            };
        }
        // Command id 5 is offset 4, since the ids handed to the menu start at 1 (id minus 1).
        RunContextMenuCommand(fake, owner, paths, 5, handler);
        EXPECT_EQ(verbs, test.HasHandler ? std::vector<std::wstring>{L"rename"} : std::vector<std::wstring>{});
        ASSERT_EQ(fake.Invoked.size(), test.Invoked ? 1u : 0u);
        if (!test.Invoked) continue;
        const CMINVOKECOMMANDINFO& command = fake.Invoked[0];
        EXPECT_EQ(command.cbSize, 36u);
        // The command is invoked with no mask, parameters or directory, and shown normally.
        EXPECT_EQ(command.fMask, 0u);
        EXPECT_EQ(command.hwnd, owner);
        EXPECT_EQ(command.lpVerb, MAKEINTRESOURCEA(4)) << "id 5 is the shell's offset 4";
        EXPECT_EQ(command.lpParameters, nullptr);
        EXPECT_EQ(command.lpDirectory, nullptr);
        EXPECT_EQ(command.nShow, SW_SHOWNORMAL);
    }
}

TEST(ContextMenuCommandTest, ReadsTheVerbWithinItsBuffer) {
    FakeContextMenu fake;
    // A failing GetCommandString gives an empty verb.
    EXPECT_EQ(ContextMenuVerb(fake, 0), L"") << "GetCommandString fails";

    // A verb that fills the whole buffer without a NUL.
    fake.OnGetVerb = [](UINT, char* buffer, UINT size) {
        std::memset(buffer, 'v', size);
        return S_OK;
    };
    // With no NUL written, the verb stops at the buffer's 256 characters instead of reading past
    // it.
    EXPECT_EQ(ContextMenuVerb(fake, 0), std::wstring(256, L'v'));
}

// ---------------------------------------------------------------------------
// The owner window's forwarding, message by message.

TEST(ContextMenuHostTest, ForwardsOnlyMenuMessagesToTheRichestInterface) {
    struct HostCase {
        int Level;
        UINT Message;
        HRESULT HandleResult;
        bool Forwarded;
        LRESULT Answer;
    };
    constexpr LRESULT MenuCharAnswer = MAKELRESULT(2, MNC_EXECUTE);
    // A level-3 menu gets all four menu messages, WM_MENUCHAR with its answer returned; a failing
    // measure answers FALSE. WM_COMMAND is never forwarded, a level-2 menu misses WM_MENUCHAR, and
    // a level-1 menu gets nothing.
    const HostCase cases[] = {
        {3, WM_INITMENUPOPUP, S_OK, true, 0},     {3, WM_MEASUREITEM, S_OK, true, TRUE},
        {3, WM_DRAWITEM, S_OK, true, TRUE},       {3, WM_MENUCHAR, S_OK, true, MenuCharAnswer},
        {3, WM_MEASUREITEM, E_FAIL, true, FALSE}, {3, WM_COMMAND, S_OK, false, 0},
        {2, WM_INITMENUPOPUP, S_OK, true, 0},     {2, WM_MEASUREITEM, S_OK, true, TRUE},
        {2, WM_DRAWITEM, S_OK, true, TRUE},       {2, WM_MENUCHAR, S_OK, false, 0},
        {1, WM_INITMENUPOPUP, S_OK, false, 0},    {1, WM_MEASUREITEM, S_OK, false, FALSE},
    };
    for (const HostCase& test : cases) {
        SCOPED_TRACE(testing::Message() << "level " << test.Level << ", message " << test.Message);
        FakeContextMenu fake(test.Level);
        fake.HandleResult = test.HandleResult;
        fake.MessageResult = test.Message == WM_MENUCHAR ? MenuCharAnswer : 0;
        {
            const ContextMenuHost host(ComPtr<IContextMenu>::CopyFrom(&fake));
            // The item structures say ODT_MENU, as for menu items; the measure and draw messages
            // carry pointers to them.
            MEASUREITEMSTRUCT measure{};
            measure.CtlType = ODT_MENU;
            DRAWITEMSTRUCT draw{};
            draw.CtlType = ODT_MENU;
            LPARAM lParam = 0;
            if (test.Message == WM_MEASUREITEM) lParam = reinterpret_cast<LPARAM>(&measure);
            if (test.Message == WM_DRAWITEM) lParam = reinterpret_cast<LPARAM>(&draw);
            EXPECT_EQ(SendMessageW(host.Handle(), test.Message, 0, lParam), test.Answer);
        }
        ASSERT_EQ(fake.Messages.size(), test.Forwarded ? 1u : 0u);
        if (test.Forwarded) {
            EXPECT_EQ(fake.Messages[0].Message, test.Message);
            EXPECT_EQ(fake.Messages[0].ThroughMenu3, test.Level == 3);
        }
        EXPECT_EQ(fake.References(), 1u) << "the host gives back its references";
    }
}

}  // namespace
