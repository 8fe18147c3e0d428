// icc-parse-vs-lcms2: the five properties Chromadex shows of a profile, read
// by our parser and by lcms2 from the same bytes in memory, over the
// built-in profiles and those of icc-profiles-free.
// R = lcms2's time / ours (how many times faster we are).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>

#include "Lcms2ProfileTexts.h"
#include "bench/common/ProfileCorpus.h"
#include "bench/common/GoogleBenchmarkComparison.h"
#include "icc/ProfileParser.h"

namespace {

const char* BenchmarkName = "icc-parse-vs-lcms2";
const char* OursName = "ParseProfileTexts";
const char* Lcms2Name = "Lcms2OpenReadClose";

using Corpus = std::vector<CorpusProfile>;

std::int32_t Length(const CorpusProfile& profile) { return static_cast<std::int32_t>(profile.bytes.size()); }

// A side that lcms2 cannot open would be timed doing less than ours: stop.
bool Lcms2OpensEveryProfile(const Corpus& corpus) {
    bool all = true;
    for (const CorpusProfile& profile : corpus) {
        if (!ReadTextsWithLcms2(profile.bytes.data(), profile.bytes.size())) {
            std::fprintf(stderr, "lcms2 cannot open %s\n", profile.name.c_str());
            all = false;
        }
    }
    return all;
}

void PrintCorpus(const Corpus& corpus) {
    std::size_t total = 0;
    for (const CorpusProfile& profile : corpus) {
        const TProfileTexts texts = ParseProfileTexts(profile.bytes.data(), Length(profile));
        std::printf("  %8zu bytes  %-4s -> %-4s  %s (%s)\n", profile.bytes.size(), texts.InputColorSpace.c_str(),
                    texts.OutputColorSpace.c_str(), profile.name.c_str(), texts.Description.c_str());
        total += profile.bytes.size();
    }
    std::printf("%zu profiles, %zu bytes; one iteration reads all of them\n\n", corpus.size(), total);
}

void TimeOurParser(benchmark::State& state, const Corpus* corpus) {
    for (auto _ : state) {
        for (const CorpusProfile& profile : *corpus) {
            TProfileTexts texts = ParseProfileTexts(profile.bytes.data(), Length(profile));
            benchmark::DoNotOptimize(texts);
        }
    }
}

void TimeLcms2(benchmark::State& state, const Corpus* corpus) {
    for (auto _ : state) {
        for (const CorpusProfile& profile : *corpus) {
            auto texts = ReadTextsWithLcms2(profile.bytes.data(), profile.bytes.size());
            benchmark::DoNotOptimize(texts);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Corpus corpus = LoadProfileCorpus();
        PrintCorpus(corpus);
        if (!Lcms2OpensEveryProfile(corpus)) return 1;
        RegisterComparisonSide(OursName, TimeOurParser, corpus);
        RegisterComparisonSide(Lcms2Name, TimeLcms2, corpus);
        return RunGoogleBenchmarkComparison(argc, argv, BenchmarkName, {Lcms2Name, OursName});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", BenchmarkName, error.what());
        return 1;
    }
}
