/*
 * Keeps the contenders in the order they were added, each with its run callback and the seconds it
 * has returned. Run fills those lists. Summary and PrintTable reduce them to a minimum and a
 * median, and PrintTable adds a throughput figure.
 */
#include "bench/common/AlternatingComparison.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

// Takes the times by value, since it sorts them; no times give zeros. Example: {3, 1, 2, 4} sorts
// to {1, 2, 3, 4}, middle is 2, median (2 + 3) / 2 = 2.5, minimum 1.
TimeSummary Summarise(std::vector<double> seconds) {
    if (seconds.empty()) return {};
    std::sort(seconds.begin(), seconds.end());
    const std::size_t middle = seconds.size() / 2;
    const double median = seconds.size() % 2 == 1 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2;
    return {seconds.front(), median};
}

}  // namespace

void AlternatingComparison::Add(std::string label, double bytesPerRun, std::function<double()> run) {
    fContenders.push_back({std::move(label), bytesPerRun, std::move(run), {}});
}

void AlternatingComparison::Run(int rounds) {
    // The warm-up results are discarded, not recorded.
    for (Contender& contender : fContenders) contender.run();
    for (int round = 0; round < rounds; ++round) {
        const auto runOnce = [](Contender& contender) { contender.seconds.push_back(contender.run()); };
        // With contenders A, B and C, the rounds go A B C, C B A, A B C, and so on.
        if (round % 2 == 0) {
            std::for_each(fContenders.begin(), fContenders.end(), runOnce);
        } else {
            std::for_each(fContenders.rbegin(), fContenders.rend(), runOnce);
        }
    }
}

TimeSummary AlternatingComparison::Summary(const std::string& label) const {
    for (const Contender& contender : fContenders) {
        if (contender.label == label) return Summarise(contender.seconds);
    }
    // Labels match exactly; with two alike, the first one added wins.
    throw std::invalid_argument("no contender named " + label);
}

void AlternatingComparison::PrintTable() const {
    std::size_t width = 0;
    for (const Contender& contender : fContenders) width = std::max(width, contender.label.size());
    // The run count is the first contender's, as Run gives each contender one time per round.
    std::printf("%-*s %10s %10s %10s  (%u runs each)\n", static_cast<int>(width), "", "min ms", "median ms", "MiB/s",
                fContenders.empty() ? 0u : static_cast<unsigned>(fContenders.front().seconds.size()));
    for (const Contender& contender : fContenders) {
        const TimeSummary summary = Summarise(contender.seconds);
        std::printf("%-*s %10.3f %10.3f", static_cast<int>(width), contender.label.c_str(), summary.minimum * 1e3,
                    summary.median * 1e3);
        // Example: 64 MiB per run and a median of 0.5 s give 128 MiB/s; a zero median is skipped
        // rather than divided by.
        if (contender.bytesPerRun > 0 && summary.median > 0) {
            std::printf(" %10.0f", contender.bytesPerRun / summary.median / (1024.0 * 1024.0));
        }
        std::printf("\n");
    }
}
