// icc-eval-vs-lcms2: device values to CIELAB (D50) in double precision,
// relative colorimetric, by our forward transform and by lcms2's
// cmsDoTransform, over the same samples (33 per channel for RGB, 17 for
// CMYK) of every RGB and CMYK profile of the built-in ones and
// icc-profiles-free. Building the transforms is left out of both sides.
// R = our time / lcms2's.

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "bench/common/GoogleBenchmarkComparison.h"
#include "bench/common/ProfileCorpus.h"
#include "icc/IccReader.h"
#include "icc/ProfileTransform.h"
#include "icc/TagDirectory.h"

namespace {

const char* BenchmarkName = "icc-eval-vs-lcms2";
const char* OursName = "ForwardTransformEvaluate";
const char* Lcms2Name = "Lcms2DoTransform";

using TransformOwner = std::unique_ptr<void, decltype(&cmsDeleteTransform)>;

// One profile's prepared state for both sides: the two transforms, the sample grid in each side's
// input scale, and result buffers already sized to the sample count. With these ready, the timing
// loops only evaluate and allocate nothing.
struct ProfileSamples {
    std::string name;
    int channels = 0;
    std::optional<TForwardTransform> ours;
    TransformOwner lcms2{nullptr, cmsDeleteTransform};
    std::vector<double> device;      // 0..1, as ours reads them
    std::vector<double> lcms2Input;  // as lcms2's double formats read them (CMYK in percent)
    std::vector<TLab> ourLab;
    std::vector<cmsCIELab> lcms2Lab;
};

// Lists every combination of `steps` levels per channel, with channel values interleaved and the
// last channel varying fastest. Each level is index / (steps - 1), in 0..1, so 3 channels of 33
// steps give 33^3 = 35937 samples and 4 channels of 17 give 83521.
std::vector<double> DeviceGrid(int channels, int steps) {
    std::vector<double> values;
    std::vector<int> index(channels, 0);
    while (true) {
        for (int c = 0; c < channels; ++c) values.push_back(static_cast<double>(index[c]) / (steps - 1));
        int c = channels - 1;
        while (c >= 0 && ++index[c] == steps) index[c--] = 0;
        // The carry ran past the first channel, so the last combination has been written.
        if (c < 0) return values;
    }
}

// Gives nothing for a profile that is neither RGB nor CMYK, so main skips it, and throws when
// either side cannot build its transform, so both sides time the same profiles.
std::optional<ProfileSamples> Prepare(const CorpusProfile& profile) {
    const TIccReader reader(profile.bytes.data(), profile.bytes.size());
    // Bytes 16..19 of the ICC header hold the data colour space; a value that cannot be read
    // becomes 0 and matches neither signature.
    const std::uint32_t space = reader.U32(16).value_or(0);
    const bool rgb = space == IccSignature("RGB ");
    if (!rgb && space != IccSignature("CMYK")) return std::nullopt;

    ProfileSamples samples;
    samples.name = profile.name;
    samples.channels = rgb ? 3 : 4;
    samples.ours = ReadForwardTransform(reader);
    if (!samples.ours) throw std::runtime_error("we read no transform from " + profile.name);
    cmsHPROFILE source =
        cmsOpenProfileFromMem(profile.bytes.data(), static_cast<cmsUInt32Number>(profile.bytes.size()));
    if (!source) throw std::runtime_error("lcms2 cannot open " + profile.name);
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    samples.lcms2.reset(cmsCreateTransform(source, rgb ? TYPE_RGB_DBL : TYPE_CMYK_DBL, lab, TYPE_Lab_DBL,
                                           INTENT_RELATIVE_COLORIMETRIC, 0));
    // lcms2 does not need the profiles once the transform exists; closing them before the check
    // below releases them on failure too.
    cmsCloseProfile(lab);
    cmsCloseProfile(source);
    if (!samples.lcms2) throw std::runtime_error("lcms2 builds no transform for " + profile.name);

    samples.device = DeviceGrid(samples.channels, rgb ? 33 : 17);
    samples.lcms2Input = samples.device;
    if (!rgb) {
        // lcms2's double CMYK runs 0..100, so a level of 0.5 becomes 50; double RGB stays 0..1.
        for (double& value : samples.lcms2Input) value *= 100.0;
    }
    const std::size_t count = samples.device.size() / samples.channels;
    samples.ourLab.resize(count);
    samples.lcms2Lab.resize(count);
    return samples;
}

// Runs each side once, outside the timing: lcms2 fills lcms2Lab, ours is evaluated sample by
// sample, and the largest DeltaE76 per profile is printed.
void PrintCorpus(std::vector<ProfileSamples>& corpus) {
    std::size_t total = 0;
    for (ProfileSamples& profile : corpus) {
        // Both sides' results once, to show they compute the same thing.
        double worst = 0;
        const std::size_t count = profile.ourLab.size();
        cmsDoTransform(profile.lcms2.get(), profile.lcms2Input.data(), profile.lcms2Lab.data(),
                       static_cast<cmsUInt32Number>(count));
        for (std::size_t i = 0; i < count; ++i) {
            const TLab ours = profile.ours->Evaluate(&profile.device[i * profile.channels]);
            const cmsCIELab& theirs = profile.lcms2Lab[i];
            worst = std::max(worst, DeltaE76(ours, {theirs.L, theirs.a, theirs.b}));
        }
        std::printf("  %6zu samples  max dE %.4f  %s\n", count, worst, profile.name.c_str());
        total += count;
    }
    std::printf("%zu profiles, %zu samples; one iteration evaluates all of them\n\n", corpus.size(), total);
}

// Walks the interleaved device values `channels` at a time, one Evaluate per sample; DoNotOptimize
// keeps the stored results from being dropped.
void TimeOurs(benchmark::State& state, std::vector<ProfileSamples>* corpus) {
    for (auto _ : state) {
        for (ProfileSamples& profile : *corpus) {
            const double* device = profile.device.data();
            for (TLab& lab : profile.ourLab) {
                lab = profile.ours->Evaluate(device);
                device += profile.channels;
            }
            benchmark::DoNotOptimize(profile.ourLab.data());
        }
    }
}

// One cmsDoTransform per profile converts all its samples from the already scaled input.
void TimeLcms2(benchmark::State& state, std::vector<ProfileSamples>* corpus) {
    for (auto _ : state) {
        for (ProfileSamples& profile : *corpus) {
            cmsDoTransform(profile.lcms2.get(), profile.lcms2Input.data(), profile.lcms2Lab.data(),
                           static_cast<cmsUInt32Number>(profile.lcms2Lab.size()));
            benchmark::DoNotOptimize(profile.lcms2Lab.data());
        }
    }
}

}  // namespace

// Profiles that Prepare rejects are left out; any exception, Prepare's included, prints its
// message and ends the run with exit code 1.
int main(int argc, char** argv) {
    try {
        std::vector<ProfileSamples> corpus;
        for (const CorpusProfile& profile : LoadProfileCorpus()) {
            if (std::optional<ProfileSamples> samples = Prepare(profile)) corpus.push_back(std::move(*samples));
        }
        PrintCorpus(corpus);
        RegisterComparisonSide(OursName, TimeOurs, corpus);
        RegisterComparisonSide(Lcms2Name, TimeLcms2, corpus);
        return RunGoogleBenchmarkComparison(argc, argv, BenchmarkName, {OursName, Lcms2Name});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", BenchmarkName, error.what());
        return 1;
    }
}
