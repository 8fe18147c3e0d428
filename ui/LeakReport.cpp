#include "ui/LeakReport.h"

#include <windows.h>

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "core/TextConvert.h"

namespace {

void ShowLeakMessageBox(const std::wstring& text) {
    MessageBoxW(nullptr, text.c_str(), L"Unexpected Memory Leak", MB_OK | MB_ICONERROR);
}

constinit std::atomic<LeakReporter> gReporter{&ShowLeakMessageBox};
constinit std::atomic<bool> gReportAtExit{false};

void ReportAtExit() {
    if (!gReportAtExit.load()) return;
    try {
        ReportMemoryLeaks();
    } catch (...) {
        // Deliberate: out of memory while reporting at exit leaves no one to tell.
    }
}

// Registered before the program's own static objects are made, so that the
// runtime, which calls exit handlers in reverse order, calls it after their
// destructors. Blocks those destructors free are then no longer live.
[[gnu::constructor(101)]] void RegisterReportAtExit() { std::atexit(&ReportAtExit); }

std::wstring TypeName(const std::type_info* type) {
    if (!type) return L"Unknown";
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
    return Utf8ToUtf16(readable ? readable.get() : type->name());
}

// One line per size, smallest first: "24 bytes: Unknown x 2, TFoo x 1".
std::wstring SmallBlockLines(std::span<const LeakedBlock> blocks) {
    std::map<std::size_t, std::map<std::wstring, std::size_t>> countsBySize;
    for (const LeakedBlock& block : blocks) {
        if (SizeClassOf(block.size) == BlockSizeClass::Small) ++countsBySize[block.size][TypeName(block.type)];
    }
    std::wstring lines;
    for (const auto& [size, counts] : countsBySize) {
        lines += std::to_wstring(size) + (size == 1 ? L" byte: " : L" bytes: ");
        const wchar_t* separator = L"";
        for (const auto& [name, count] : counts) {
            lines += separator + name + L" x " + std::to_wstring(count);
            separator = L", ";
        }
        lines += L"\r\n";
    }
    return lines;
}

std::wstring LargerBlockSizes(std::span<const LeakedBlock> blocks) {
    std::vector<std::size_t> sizes;
    for (const LeakedBlock& block : blocks) {
        if (SizeClassOf(block.size) != BlockSizeClass::Small) sizes.push_back(block.size);
    }
    std::sort(sizes.begin(), sizes.end());
    std::wstring text;
    for (const std::size_t size : sizes) text += (text.empty() ? L"" : L", ") + std::to_wstring(size);
    return text;
}

}  // namespace

void ReportMemoryLeaksAtExit() {
    StartLeakTracking();
    gReportAtExit = true;
}

std::wstring LeakReportText(std::span<const LeakedBlock> blocks) {
    if (blocks.empty()) return {};
    std::wstring text = L"An unexpected memory leak has occurred. ";
    // A list with nothing in it is left out, heading and all.
    if (const std::wstring small = SmallBlockLines(blocks); !small.empty()) {
        text += L"The unexpected small block leaks are:\r\n\r\n" + small + L"\r\n";
    }
    if (const std::wstring larger = LargerBlockSizes(blocks); !larger.empty()) {
        text += L"The sizes of unexpected leaked medium and large blocks are: " + larger + L"\r\n";
    }
    return text;
}

void ReportMemoryLeaks() {
    const LeakedBlocks blocks = LiveTrackedBlocks();
    if (blocks.empty()) return;
    gReporter.load()(LeakReportText(blocks));
}

LeakReporter SetLeakReporter(LeakReporter reporter) noexcept { return gReporter.exchange(reporter); }
