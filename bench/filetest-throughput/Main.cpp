// filetest-throughput: the file list's test of one file (format class,
// exclusion list, custom extensions, name pattern) over 1,000,000 file
// names held in memory, in four settings of the list. R = million names per
// second in the slowest setting (the goal is at least 20). The test must not
// allocate per name: the run fails when it allocates at all while timed.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "NameCorpus.h"
#include "bench/common/BuildCheck.h"
#include "bench/common/RatioLine.h"
#include "core/FileFormatRegistry.h"
#include "filelist/FileTest.h"

namespace {

const char* BenchmarkName = "filetest-throughput";
constexpr std::size_t NameCount = 1'000'000;
constexpr int Rounds = 9;

// The decoders that Wine 8's imaging component lists, so that the image
// classes ask a registry of realistic size.
FileFormatRegistry WineLikeRegistry() {
    return FileFormatRegistry({
        {1, {L".gif"}, true},
        {2, {L".png"}, true},
        {3, {L".bmp", L".dib", L".rle"}, true},
        {4, {L".dds"}, true},
        {5, {L".jpg", L".jpeg", L".jfif"}, true},
        {6, {L".jxr", L".hdp", L".wdp"}, true},
        {7, {L".tga", L".tpic"}, true},
        {8, {L".tif", L".tiff"}, true},
        {9, {L".ico"}, true},
    });
}

struct Setting {
    Setting(const char* label, FileTest test) : label(label), test(std::move(test)) {}

    const char* label;
    FileTest test;
    std::vector<double> seconds;
    std::size_t passed = 0;
};

// One pass over every name; returns how many passed.
std::size_t Pass(const FileTest& test, const std::vector<std::wstring_view>& names) {
    std::size_t passed = 0;
    for (const std::wstring_view name : names) passed += test.Passes(name) ? 1 : 0;
    return passed;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    try {
        WarnIfNotBuiltForTiming(BenchmarkName);
        const NameCorpus corpus(NameCount);
        const std::vector<std::wstring_view>& names = corpus.Names();
        const FileFormatRegistry registry = WineLikeRegistry();
        using enum TQvFolderFileTypes;
        std::vector<Setting> settings;
        settings.emplace_back("main window: custom *.icc", FileTest(qvfCustom, L"*.icc", L"", L"", registry));
        settings.emplace_back("custom *.icc;*.icm;*.png;*.jpg, exclude bak",
                              FileTest(qvfCustom, L"*.icc;*.icm;*.png;*.jpg", L"bak", L"", registry));
        settings.emplace_back("images and videos, exclude tmp,bak",
                              FileTest(qvfAllImagesAndVideos, L"", L"tmp,bak", L"", registry));
        settings.emplace_back("all files, name pattern *scan*", FileTest(qvfAllFiles, L"", L"", L"*scan*", registry));
        std::printf("%zu names, %zu characters; each round runs every setting once over all names\n\n", names.size(),
                    corpus.Characters());

        // One untimed round warms the caches; every other round goes through
        // the settings in reverse, so drifts of the machine touch all alike.
        long allocations = 0;
        for (int round = 0; round <= Rounds; ++round) {
            for (std::size_t i = 0; i < settings.size(); ++i) {
                Setting& setting = settings[round % 2 ? settings.size() - 1 - i : i];
                const AllocationCounter counter;
                const auto start = std::chrono::steady_clock::now();
                setting.passed = Pass(setting.test, names);
                const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
                allocations += counter.Count();
                if (round > 0) setting.seconds.push_back(elapsed.count());
            }
        }
        if (allocations != 0) {
            std::fprintf(stderr, "%s: FAILED: the file test allocated %ld times over %d rounds of %zu names\n",
                         BenchmarkName, allocations, Rounds + 1, names.size());
            return 1;
        }

        double slowest = 0;
        for (const Setting& setting : settings) {
            const double rate = names.size() / Median(setting.seconds) / 1e6;
            slowest = slowest == 0 ? rate : std::min(slowest, rate);
            std::printf("  %-46s %7.2f M names/s (median of %d)  %7zu passed\n", setting.label, rate, Rounds,
                        setting.passed);
        }
        std::printf("no allocation while testing names\n");
        PrintRatioLine(BenchmarkName, slowest);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", BenchmarkName, error.what());
        return 1;
    }
}
