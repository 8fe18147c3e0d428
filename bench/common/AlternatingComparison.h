#pragma once

#include <functional>
#include <string>
#include <vector>

struct TimeSummary {
    double minimum = 0;
    double median = 0;
};

// Times several ways of doing a job by running each once per round, in turn,
// for a number of rounds, so that drifts of the machine (caches, other
// processes, the file cache) touch every contender alike. Each run returns
// the seconds of the part that counts, leaving its setup and cleanup out.
class AlternatingComparison {
public:
    // `bytesPerRun`: how much data one run goes through, for the throughput
    // column; 0 leaves it out.
    void Add(std::string label, double bytesPerRun, std::function<double()> run);

    // One untimed warm-up round, then `rounds` timed ones; every other round
    // goes through the contenders in reverse order.
    void Run(int rounds);

    TimeSummary Summary(const std::string& label) const;

    // One line per contender: minimum and median in milliseconds, and the
    // throughput at the median.
    void PrintTable() const;

private:
    struct Contender {
        std::string label;
        double bytesPerRun;
        std::function<double()> run;
        std::vector<double> seconds;
    };
    std::vector<Contender> fContenders;
};
