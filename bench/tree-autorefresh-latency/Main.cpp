// tree-autorefresh-latency: how long a folder made on disk takes to appear
// as a node in an open folder of the folder tree with AutoRefresh on, over
// 100 creations, against a bare disk monitor's report of the same kind of
// change (the thread, the change notification and the synchronisation with
// this thread, without the tree's refresh).
// Ratio lines: tree-autorefresh-latency (the tree's median latency in
// milliseconds) and tree-autorefresh-vs-monitor (the tree's median against
// the bare monitor's).

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/common/BenchmarkMain.h"
#include "bench/common/DispatchUntil.h"
#include "bench/common/RatioLine.h"
#include "bench/common/Stopwatch.h"
#include "bench/common/TemporaryFolder.h"
#include "foldertree/FolderNode.h"
#include "foldertree/FolderTree.h"
#include "shell/DiskMonitorThread.h"
#include "ui/Application.h"
#include "ui/Form.h"

namespace {

const char* BenchmarkName = "tree-autorefresh-latency";
constexpr int Creations = 100;
constexpr DWORD TimeoutMs = 10000;

// Dispatches messages (and so the monitors' synchronised calls) until
// `done`; false after the time-out.
bool PumpUntil(const std::function<bool()>& done) { return DispatchUntil(done, TimeoutMs, 5); }

void Pause(DWORD milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    PumpUntil([&] { return GetTickCount64() >= end; });
}

std::wstring FolderName(const std::wstring& prefix, int index) {
    wchar_t digits[8];
    std::swprintf(digits, 8, L"%03d", index);
    return prefix + digits;
}

// Milliseconds from each folder made in `base` to `shown` saying so.
std::vector<double> Latencies(const std::wstring& base, const std::wstring& prefix,
                              const std::function<bool(const std::wstring& name)>& shown) {
    std::vector<double> latencies;
    for (int index = 0; index < Creations; ++index) {
        const std::wstring name = FolderName(prefix, index);
        const Stopwatch stopwatch;
        if (!CreateDirectoryW((base + L"\\" + name).c_str(), nullptr)) {
            throw std::runtime_error("cannot make a folder for the benchmark");
        }
        if (!PumpUntil([&] { return shown(name); })) throw std::runtime_error("a new folder was not seen in time");
        latencies.push_back(stopwatch.Seconds() * 1000);
        // Lets the reports of the same change that follow go by.
        Pause(20);
    }
    return latencies;
}

void RemoveFolders(const std::wstring& base, const std::wstring& prefix) {
    for (int index = 0; index < Creations; ++index)
        RemoveDirectoryW((base + L"\\" + FolderName(prefix, index)).c_str());
}

std::vector<double> TreeLatencies(const std::wstring& base) {
    TForm form{nullptr};
    auto& tree = TComponent::MakeOwned<TQvFolderTree>(form);
    form.SetClientSize(320, 640);
    tree.SetParent(&form);
    tree.SetBounds(0, 0, 320, 640);
    form.HandleNeeded();
    tree.SetAutoRefresh(true);
    tree.SetFolder(base);
    TQvFolderNode* node = tree.Selected();
    if (!node || _wcsicmp(node->Path().c_str(), base.c_str()) != 0) {
        throw std::runtime_error("the tree does not reach the benchmark's folder");
    }
    if (!node->MonitorThread()) throw std::runtime_error("the open folder has no monitor");
    // Its thread watches once it runs.
    Pause(200);
    return Latencies(base, L"tree-", [&](const std::wstring& name) {
        for (int index = 0; index < node->Count(); ++index) {
            if (node->Child(index).Text() == name) return true;
        }
        return false;
    });
}

// The monitor alone: it reports to a client that only counts.
class CountingClient : public IDiskMonitorClient {
public:
    explicit CountingClient(std::wstring path) : fPath(std::move(path)) {}
    std::wstring MonitorPath() const override { return fPath; }
    DWORD MonitorFilters() const override { return FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_ATTRIBUTES; }
    void MonitorChanged() override { ++changes; }
    int changes = 0;

private:
    std::wstring fPath;
};

std::vector<double> MonitorLatencies(const std::wstring& base) {
    CountingClient client(base);
    TDiskMonitorThread monitor(client);
    monitor.Start();
    Pause(200);
    int seen = 0;
    return Latencies(base, L"bare-", [&](const std::wstring&) {
        if (client.changes == seen) return false;
        seen = client.changes;
        return true;
    });
}

struct Figures {
    double median;
    double p90;
    double worst;
};

Figures Summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values[(n * 9) / 10], values.back()};
}

int Run() {
    Application().Initialize();
    const TemporaryFolder folder(L"tree-autorefresh");
    const std::wstring base = folder.Path();
    Figures bare{};
    Figures tree{};
    // The folders are removed once the monitors that watch them are gone.
    try {
        bare = Summarise(MonitorLatencies(base));
        RemoveFolders(base, L"bare-");
        tree = Summarise(TreeLatencies(base));
        RemoveFolders(base, L"tree-");
    } catch (...) {
        RemoveFolders(base, L"bare-");
        RemoveFolders(base, L"tree-");
        throw;
    }
    std::printf("%-32s %10s %10s %10s\n", "from folder made to", "median ms", "p90 ms", "worst ms");
    std::printf("%-32s %10.2f %10.2f %10.2f\n", "node shown (AutoRefresh)", tree.median, tree.p90, tree.worst);
    std::printf("%-32s %10.2f %10.2f %10.2f\n", "bare monitor's report", bare.median, bare.p90, bare.worst);
    std::printf("over %d creations each; worst tree latency %.2f ms\n", Creations, tree.worst);
    PrintRatioLine("tree-autorefresh-vs-monitor", tree.median / bare.median);
    PrintRatioLine(BenchmarkName, tree.median);
    return 0;
}

}  // namespace

int main() {
    return RunBenchmark(BenchmarkName, [] { return Run(); });
}
