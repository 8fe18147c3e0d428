// startup-deep-folder: the program started from a folder 8 levels below the
// drive, from the process's creation until the tree has selected that folder
// and the list shows its 20 profiles, as a user waits for it. The benchmark
// copies itself into the folder and times the copy's start-up there, five
// times; R = the median in milliseconds.
// Usage: startup-deep-folder FOLDER (tools/bench makes it).

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/MainForm.h"
#include "bench/common/BenchmarkMain.h"
#include "bench/common/DispatchUntil.h"
#include "bench/common/ModulePath.h"
#include "bench/common/ProcessClock.h"
#include "bench/common/RatioLine.h"
#include "bench/common/Win32Failure.h"
#include "core/WinHandles.h"
#include "filelist/FileListBox.h"
#include "foldertree/FolderTree.h"
#include "ui/Application.h"

namespace {

const char* BenchmarkName = "startup-deep-folder";
constexpr wchar_t ChildFlag[] = L"--child";
constexpr int ProfileCount = 20;
constexpr int Runs = 5;
constexpr DWORD PatienceMs = 60000;

// The copy: wWinMain's steps, until the start folder is selected and listed;
// prints the milliseconds on its own line.
int RunChild() {
    const std::wstring folder = DirectoryOf(ModulePath());
    TApplication& application = Application();
    application.Initialize();
    application.SetTitle(L"Chromadex Demo");
    TMainForm& form = application.CreateForm<TMainForm>();
    form.Show();
    const auto listed = [&] {
        return form.FileListBox1->Count() == ProfileCount &&
               _wcsicmp(form.QvFolderTree1->Folder().c_str(), folder.c_str()) == 0;
    };
    if (!DispatchUntil(listed, PatienceMs, 1)) throw std::runtime_error("the start folder was never listed");
    std::printf("%.1f\n", SecondsSinceProcessCreation() * 1e3);
    return 0;
}

// Runs the copy once; gives the milliseconds it printed.
double TimeOneStart(const std::wstring& copy) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) RaiseLastWin32Error("cannot make a pipe");
    const UniqueHandle reader(readEnd);
    UniqueHandle writer(writeEnd);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring commandLine = L"\"" + copy + L"\" " + ChildFlag;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, DirectoryOf(copy).c_str(),
                        &startup, &process)) {
        RaiseLastWin32Error("cannot start the copy");
    }
    const UniqueHandle processHandle(process.hProcess);
    const UniqueHandle threadHandle(process.hThread);
    writer = UniqueHandle();
    std::string output;
    char buffer[256];
    DWORD read = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0) output.append(buffer, read);
    WaitForSingleObject(process.hProcess, PatienceMs);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    if (exitCode != 0) throw std::runtime_error("the copy failed: " + output);
    return std::stod(output.substr(output.find_last_of('\n', output.size() - 2) + 1));
}

int Run(const std::wstring& folder) {
    const std::wstring copy = folder + L"\\startup-deep-folder.exe";
    if (!CopyFileW(ModulePath().c_str(), copy.c_str(), FALSE)) RaiseLastWin32Error("cannot copy the benchmark");
    std::vector<double> times;
    TimeOneStart(copy);  // untimed: the first start loads the system's libraries from disk
    for (int run = 0; run < Runs; ++run) times.push_back(TimeOneStart(copy));
    DeleteFileW(copy.c_str());
    std::sort(times.begin(), times.end());
    std::printf("start-up until the start folder is selected and listed: minimum %.1f ms, median %.1f ms\n",
                times.front(), times[times.size() / 2]);
    PrintRatioLine(BenchmarkName, times[times.size() / 2]);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wstring(argv[1]) == ChildFlag) return RunBenchmark(BenchmarkName, RunChild);
    return RunBenchmark(BenchmarkName, argc, 1, "FOLDER (tools/bench makes it)", [&] { return Run(argv[1]); });
}
