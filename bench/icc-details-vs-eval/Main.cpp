// icc-details-vs-eval: the whole analysis of the built-in CMYK and sRGB
// profiles that chromadex-info --details shows (header, tag table with
// decoded values, MD5, checks, colorimetry, gamut surface, volume and the
// three coverages) against
// lcms2 opening each profile and transforming only the gamut's surface
// samples to CIELAB. R = our time / lcms2's.

#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <cstdio>
#include <exception>
#include <span>
#include <stdexcept>
#include <string>

#include "bench/common/GoogleBenchmarkComparison.h"
#include "icc/BuiltinProfiles.h"
#include "icc/ProfileDetails.h"

namespace {

const char* BenchmarkName = "icc-details-vs-eval";
const char* OursName = "WholeAnalysis";
const char* Lcms2Name = "Lcms2SurfaceSamples";

// One profile under test, with the sample input and Lab output buffers prepared before timing, so
// the timed loops allocate no sample buffers.
struct Subject {
    std::string name;
    std::vector<std::uint8_t> bytes;
    bool cmyk = false;
    std::vector<double> lcms2Input;  // the surface samples in lcms2's double format
    // One Lab result per sample; sized in Prepare and overwritten on every lcms2 pass.
    std::vector<cmsCIELab> lcms2Lab;
};

// Flattens each sample into lcms2Input. CMYK values are scaled by 100 to lcms2's ink range, so
// (0.25, 0, 1, 0) becomes 25, 0, 100, 0. RGB takes only the first three values of each sample,
// unscaled.
void AppendSamples(const TGamutSurface& surface, Subject& subject) {
    for (const auto& device : surface.Device) {
        if (subject.cmyk) {
            for (double value : device) subject.lcms2Input.push_back(value * 100.0);
        } else {
            subject.lcms2Input.insert(subject.lcms2Input.end(), device.begin(), device.begin() + 3);
        }
    }
}

// Runs our analysis once, untimed, to take its surface and envelope samples, so lcms2 later
// transforms the same points our gamut uses; a profile without a gamut is an error.
Subject Prepare(std::string name, std::vector<std::uint8_t> bytes, bool cmyk) {
    Subject subject{std::move(name), std::move(bytes), cmyk, {}, {}};
    const TProfileDetails details = ReadProfileDetails(TIccReader(subject.bytes.data(), subject.bytes.size()));
    if (!details.Gamut) throw std::runtime_error("no gamut for " + subject.name);
    AppendSamples(details.Gamut->Surface, subject);
    AppendSamples(details.Gamut->Envelope, subject);
    // Sample count from the flat array: 1,200 RGB values make 400 Lab results, and 1,200 CMYK
    // values make 300.
    subject.lcms2Lab.resize(subject.lcms2Input.size() / (cmyk ? 4 : 3));
    std::printf("  %s: volume %.0f, sRGB %.1f %%, Adobe RGB (1998) %.1f %%, Display P3 %.1f %%, %zu surface samples\n",
                subject.name.c_str(), details.Gamut->Volume, 100 * details.Gamut->Coverage[0].Volume,
                100 * details.Gamut->Coverage[1].Volume, 100 * details.Gamut->Coverage[2].Volume,
                subject.lcms2Lab.size());
    return subject;
}

// Each iteration analyses every subject afresh from its bytes; DoNotOptimize keeps the result from
// being discarded.
void TimeOurs(benchmark::State& state, std::vector<Subject>* subjects) {
    for (auto _ : state) {
        for (const Subject& subject : *subjects) {
            TProfileDetails details = ReadProfileDetails(TIccReader(subject.bytes.data(), subject.bytes.size()));
            benchmark::DoNotOptimize(details);
        }
    }
}

// Each iteration opens the profile, builds a Lab profile and a transform, converts the samples and
// frees them again, so lcms2's setup is timed just as our parse is.
void TimeLcms2(benchmark::State& state, std::vector<Subject>* subjects) {
    for (auto _ : state) {
        for (Subject& subject : *subjects) {
            cmsHPROFILE profile =
                cmsOpenProfileFromMem(subject.bytes.data(), static_cast<cmsUInt32Number>(subject.bytes.size()));
            cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
            cmsHTRANSFORM transform = cmsCreateTransform(profile, subject.cmyk ? TYPE_CMYK_DBL : TYPE_RGB_DBL, lab,
                                                         TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
            // A missing transform ends this side's whole run with an error, not just this subject.
            if (!transform) {
                state.SkipWithError("lcms2 builds no transform");
                return;
            }
            cmsDoTransform(transform, subject.lcms2Input.data(), subject.lcms2Lab.data(),
                           static_cast<cmsUInt32Number>(subject.lcms2Lab.size()));
            cmsDeleteTransform(transform);
            cmsCloseProfile(lab);
            cmsCloseProfile(profile);
            benchmark::DoNotOptimize(subject.lcms2Lab.data());
        }
    }
}

// The sRGB profile comes as a span, and Subject owns its bytes, so they are copied.
std::vector<std::uint8_t> Copy(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace

int main(int argc, char** argv) {
    try {
        std::vector<Subject> subjects;
        subjects.push_back(Prepare("built-in CMYK", InflateBuiltinCMYKProfile(), true));
        subjects.push_back(Prepare("built-in sRGB", Copy(BuiltinSRGBProfile()), false));
        std::printf("\n");
        // Both sides get the same subjects, so they read identical profiles and samples.
        RegisterComparisonSide(OursName, TimeOurs, subjects);
        RegisterComparisonSide(Lcms2Name, TimeLcms2, subjects);
        return RunGoogleBenchmarkComparison(argc, argv, BenchmarkName, {OursName, Lcms2Name});
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", BenchmarkName, error.what());
        return 1;
    }
}
