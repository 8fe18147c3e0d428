// tree-open-5000: opening a folder of 5,000 sub-folders in the folder tree,
// the first time (every node made) and the second time (the same nodes
// refreshed in place), against a bare shell enumeration of the same folder
// that asks each item's attributes and display name, as the tree must.
// Two ratio lines: tree-open-5000 (second opening / first) and
// tree-open-vs-shell (first opening / bare enumeration).
// Usage: tree-open-5000 FOLDER (tools/bench makes it).

#include <windows.h>

#include <shlobj.h>
// StrRetToBufW
#include <shlwapi.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/common/AlternatingComparison.h"
#include "bench/common/BenchmarkMain.h"
#include "bench/common/RatioLine.h"
#include "bench/common/Stopwatch.h"
#include "core/ComPtr.h"
#include "foldertree/FolderNode.h"
#include "foldertree/FolderTree.h"
#include "shell/ShellNamespace.h"
#include "shell/ShellPaths.h"
#include "ui/Application.h"
#include "ui/Form.h"

namespace {

const char* BenchmarkName = "tree-open-5000";
constexpr int FolderCount = 5000;
constexpr int Rounds = 5;

// A tree on a form whose window is made but never shown, walked to the
// parent of the big folder with the big folder's node found but not opened.
class TreeAtFolder {
public:
    explicit TreeAtFolder(const std::wstring& folder) : fTree(TComponent::MakeOwned<TQvFolderTree>(fForm)) {
        fForm.SetClientSize(320, 640);
        fTree.SetParent(&fForm);
        fTree.SetBounds(0, 0, 320, 640);
        fForm.HandleNeeded();
        fNode = fTree.PathToNode(folder);
        if (!fNode || _wcsicmp(fNode->Path().c_str(), folder.c_str()) != 0) {
            throw std::runtime_error("the tree does not reach the benchmark's folder");
        }
        if (fNode->Expanded()) throw std::runtime_error("the walk opened the benchmark's folder");
    }

    // Seconds that opening the folder's node takes.
    double TimeOpening() {
        const double seconds = Stopwatch::Time([&] { fNode->Expand(false); });
        if (fNode->Count() != FolderCount) {
            throw std::runtime_error("the node shows " + std::to_string(fNode->Count()) + " sub-folders");
        }
        return seconds;
    }

    void Close() { fNode->Collapse(false); }

private:
    TForm fForm{nullptr};
    TQvFolderTree& fTree;
    TQvFolderNode* fNode = nullptr;
};

// Seconds that enumerating the folder's sub-folders with their attributes
// and display names takes, straight from the shell.
double TimeBareEnumeration(const std::wstring& folder) {
    const ComPtr<IShellFolder> desktop = DesktopFolder();
    const Stopwatch stopwatch;
    const UniquePidl list = PathToPidl(nullptr, *desktop, folder);
    if (!list) throw std::runtime_error("the shell cannot parse the benchmark's folder");
    const ComPtr<IShellFolder> shellFolder = BindToFolder(*desktop, list.Get());
    if (!shellFolder) throw std::runtime_error("the shell cannot bind the benchmark's folder");
    const ComPtr<IEnumIDList> items = EnumerateItems(nullptr, *shellFolder, SHCONTF_FOLDERS);
    if (!items) throw std::runtime_error("the shell cannot enumerate the benchmark's folder");
    int count = 0;
    FetchEachItem(*items, [&](UniquePidl item) {
        LPCITEMIDLIST itemList = item.Get();
        SFGAOF attributes = 0x76038000;
        shellFolder->GetAttributesOf(1, &itemList, &attributes);
        STRRET name{};
        if (SUCCEEDED(shellFolder->GetDisplayNameOf(itemList, SHGDN_NORMAL, &name))) {
            wchar_t text[MAX_PATH];
            StrRetToBufW(&name, itemList, text, MAX_PATH);
        }
        ++count;
    });
    const double seconds = stopwatch.Seconds();
    if (count != FolderCount) throw std::runtime_error("the shell gives " + std::to_string(count) + " sub-folders");
    return seconds;
}

int Run(const std::wstring& folder) {
    Application().Initialize();
    AlternatingComparison comparison;
    comparison.Add("tree, first opening", 0, [&] { return TreeAtFolder(folder).TimeOpening(); });
    comparison.Add("tree, second opening", 0, [&] {
        TreeAtFolder tree(folder);
        tree.TimeOpening();
        tree.Close();
        return tree.TimeOpening();
    });
    comparison.Add("bare shell enumeration", 0, [&] { return TimeBareEnumeration(folder); });
    comparison.Run(Rounds);
    comparison.PrintTable();
    const double first = comparison.Summary("tree, first opening").median;
    const double second = comparison.Summary("tree, second opening").median;
    const double bare = comparison.Summary("bare shell enumeration").median;
    std::printf("per sub-folder: first opening %.1f us, second %.1f us, bare enumeration %.1f us\n",
                first * 1e6 / FolderCount, second * 1e6 / FolderCount, bare * 1e6 / FolderCount);
    PrintRatioLine("tree-open-vs-shell", first / bare);
    PrintRatioLine(BenchmarkName, second / first);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    return RunBenchmark(BenchmarkName, argc, 1, "FOLDER (tools/bench makes it)", [&] { return Run(argv[1]); });
}
