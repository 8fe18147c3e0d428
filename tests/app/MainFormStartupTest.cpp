// The main window's start-up as a user gets it: the program, run from a
// folder deep below the drive, opens the tree at its own folder and lists
// that folder's profiles. The test copies itself into such a folder and runs
// the copy, which starts the window exactly as the program does.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "core/WinHandles.h"
#include "filelist/FileListBox.h"
#include "foldertree/FolderNode.h"
#include "foldertree/FolderTree.h"
#include "shell/ShellTestSupport.h"
#include "ui/Application.h"
#include "ui/MessagePump.h"

namespace {

constexpr wchar_t ChildVariable[] = L"CHROMADEX_STARTUP_CHILD";
constexpr int FolderDepth = 8;

std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    return path;
}

std::wstring DirectoryOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

bool IsChild() { return GetEnvironmentVariableW(ChildVariable, nullptr, 0) > 0; }

// Runs this executable from `exePath` with only the child's test selected;
// gives its exit code.
DWORD RunChild(const std::wstring& exePath) {
    std::wstring commandLine = L"\"" + exePath + L"\" --gtest_filter=StartupChild.*";
    SetEnvironmentVariableW(ChildVariable, L"1");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(exePath.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        DirectoryOf(exePath).c_str(), &startup, &process);
    SetEnvironmentVariableW(ChildVariable, nullptr);
    if (!started) {
        ADD_FAILURE() << "cannot start the copy, error " << GetLastError();
        return 1;
    }
    const UniqueHandle processHandle(process.hProcess);
    const UniqueHandle threadHandle(process.hThread);
    if (WaitForSingleObject(process.hProcess, 120000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        ADD_FAILURE() << "the copy did not end";
        return 1;
    }
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    return exitCode;
}

TEST(MainFormStartup, ADeepExecutableFolderIsOpenedSelectedAndListed) {
    if (IsChild()) GTEST_SKIP() << "the copy runs only the child's part";
    ShellTempFolder root;
    std::wstring folder = root.Path();
    for (int level = 1; level <= FolderDepth; ++level) {
        folder += L"\\level" + std::to_wstring(level);
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    }
    for (const wchar_t* name : {L"b.icc", L"a.icc", L"notes.txt"}) {
        const UniqueFileHandle file(CreateFileW((folder + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
    }
    CreateDirectoryW((folder + L"\\inner").c_str(), nullptr);
    const std::wstring copy = folder + L"\\startup-child.exe";
    ASSERT_TRUE(CopyFileW(ModulePath().c_str(), copy.c_str(), FALSE));
    EXPECT_EQ(RunChild(copy), 0u) << "the copy's own failures are printed above";
}

// Runs inside the copy: starts the window as the program does and checks
// what the user sees once the message loop has run.
TEST(StartupChild, OpensAtItsOwnFolder) {
    if (!IsChild()) GTEST_SKIP() << "runs only in the copy made by MainFormStartup";
    const std::wstring exeFolder = DirectoryOf(ModulePath());
    Application().Initialize();
    Application().SetTitle(L"Chromadex Demo");
    std::vector<std::wstring> boxes;
    Application().SetMessageBoxHook([&](HWND, const std::wstring& text, const std::wstring&, UINT) {
        boxes.push_back(text);
        return IDOK;
    });
    TMainForm form(nullptr);
    form.Show();
    TQvFileListBox& list = *form.FileListBox1;
    TQvFolderTree& tree = *form.QvFolderTree1;
    ASSERT_TRUE(PumpMessagesUntil([&] { return list.Count() == 2; }, 30000)) << "the list shows " << list.Count();
    // Let the deferred end of start-up arrive too.
    PumpMessagesUntil([] { return false; }, 300);

    EXPECT_EQ(list.Items(0), L"a.icc");
    EXPECT_EQ(list.Items(1), L"b.icc");
    EXPECT_TRUE(_wcsicmp(list.Folder().c_str(), exeFolder.c_str()) == 0) << list.Folder();
    EXPECT_TRUE(_wcsicmp(tree.Folder().c_str(), exeFolder.c_str()) == 0) << tree.Folder();
    ASSERT_NE(tree.RootNode(), nullptr);
    EXPECT_EQ(tree.RootNode()->PathEx(), L"QVF_DRIVES_FOLDER");

    // Every folder from the drives folder down to the selected one is open,
    // the selected one too, so that its own sub-folder shows.
    const TTreeNode* selected = tree.Selected();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->Text(), L"level8");
    EXPECT_EQ(selected->Count(), 1);
    for (const TTreeNode* node = selected; node; node = node->Parent()) {
        EXPECT_TRUE(node->Expanded()) << "closed: " << testing::PrintToString(node->Text());
    }
    EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
}

}  // namespace
