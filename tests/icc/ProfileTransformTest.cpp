// Our forward evaluation held to lcms2's on real profiles and on profiles
// lcms2 writes itself for the forms the packages do not hold (parametric
// curves, version 4 lookup elements in each order the ICC allows).

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "bench/common/ProfileCorpus.h"
#include "icc/Lcms2Evaluation.h"

namespace {

// Limit on the largest colour difference that CompareWithLcms2 reports over all grid nodes of one
// profile.
constexpr double MaxDeltaE = 0.5;

// A 9-step grid, 5 per channel for four channels and more.
int GridSteps(const std::vector<std::uint8_t>& bytes) {
    // An unparsable profile still gets the 9-step grid, so CompareWithLcms2 makes the final call
    // on it. Four or more channels drop to 5 steps to keep the node count down: 5^4 = 625 nodes
    // against 9^4 = 6561, while three channels at 9 steps give 729.
    const cmsHPROFILE profile = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
    if (!profile) return 9;
    const cmsUInt32Number channels = cmsChannelsOf(cmsGetColorSpace(profile));
    cmsCloseProfile(profile);
    return channels >= 4 ? 5 : 9;
}

void ExpectAgreement(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    SCOPED_TRACE(name);
    // An empty result means lcms2 itself could not build a transform. The profile is then only
    // reported, and it passes.
    const std::optional<TLcms2Comparison> comparison = CompareWithLcms2(bytes, GridSteps(bytes));
    if (!comparison) {
        std::printf("%-55s lcms2 builds no transform\n", name.c_str());
        return;
    }
    // ASSERT ends only this call, so the remaining profiles in a loop are still checked.
    ASSERT_FALSE(comparison->OursMissing) << "lcms2 evaluates the profile and we do not";
    std::printf("%-55s max dE %.4f\n", name.c_str(), comparison->MaxDeltaE);
    EXPECT_LE(comparison->MaxDeltaE, MaxDeltaE);
}

TEST(ProfileTransform, AgreesWithLcms2OnPackagedAndBuiltInProfiles) {
    // Each corpus profile runs under its own SCOPED_TRACE name, so a failure points to the profile
    // that caused it.
    for (const CorpusProfile& profile : LoadProfileCorpus()) ExpectAgreement(profile.name, profile.bytes);
}

using TProfileOwner = std::unique_ptr<void, decltype(&cmsCloseProfile)>;
using TPipelineOwner = std::unique_ptr<cmsPipeline, decltype(&cmsPipelineFree)>;

// Two-call pattern: the first call, with a null buffer, only fills in the size, and the second
// writes into a buffer of that size.
std::vector<std::uint8_t> Save(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    return bytes;
}

TEST(ProfileTransform, ParametricCurvesOfEveryFunctionType) {
    // lcms2 numbers the ICC function types 0..4 as 1..5. Every function
    // stays within 0..1: the ICC clips values outside, lcms2's floating-point
    // path does not.
    const std::vector<std::vector<double>> parameters{
        {2.2},
        {2.0, 1.05, -0.05},
        {2.0, 1.0, -0.05, 0.03},
        {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045},
        {2.2, 0.94, 0.05, 0.2, 0.1, 0.01, 0.02},
    };
    const cmsCIExyY white{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.68, 0.32, 1}, {0.265, 0.69, 1}, {0.15, 0.06, 1}};
    for (int type = 1; type <= 5; ++type) {
        // Types 1..5 index parameters[0..4]. One curve fills all three channels, so it is freed
        // exactly once.
        cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, type, parameters[type - 1].data());
        cmsToneCurve* curves[3] = {curve, curve, curve};
        TProfileOwner profile(cmsCreateRGBProfile(&white, &primaries, curves), cmsCloseProfile);
        cmsFreeToneCurve(curve);
        // Marks the profile as version 4 before Save, the version these parametric curve forms are
        // written under.
        cmsSetProfileVersion(profile.get(), 4.3);
        // The printed name uses the ICC number, type - 1.
        ExpectAgreement("para function type " + std::to_string(type - 1), Save(profile.get()));
    }
}

// Smooth, distinct outputs for every grid node.
cmsInt32Number SampleSmooth(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
    // cargo points to the input count. Channel i is weighted by i + 1, and the total weight
    // inputs(inputs+1)/2 scales the sum to 0..1. For three inputs all at 65535 the sum is 1+2+3 =
    // 6, divided by 6 gives light 0, so out[0] = 65535 * 0.05. All inputs at zero give light 1 and
    // out[0] = 65535 * 0.95. Outputs stay within 0.05..0.95, 0.35..0.65 and 0.45..0.65, so no cast
    // overflows.
    const int inputs = *static_cast<int*>(cargo);
    double sum = 0;
    for (int i = 0; i < inputs; ++i) sum += (i + 1) * in[i] / 65535.0;
    const double light = 1.0 - sum / (inputs * (inputs + 1) / 2.0);
    out[0] = static_cast<cmsUInt16Number>(65535 * (0.05 + 0.9 * light * light));
    out[1] = static_cast<cmsUInt16Number>(65535 * (0.5 + 0.3 * (in[0] / 65535.0 - 0.5) * light));
    out[2] = static_cast<cmsUInt16Number>(65535 * (0.45 + 0.2 * (in[inputs - 1] / 65535.0) * (1 - light)));
    // Returning TRUE tells lcms2 to go on sampling the next node.
    return TRUE;
}

// Builds one gamma curve and shares it over every channel of the stage. The local curve is freed
// once after the stage is built.
cmsStage* Curves(int channels, double gamma) {
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    std::vector<cmsToneCurve*> curves(channels, curve);
    cmsStage* stage = cmsStageAllocToneCurves(nullptr, channels, curves.data());
    cmsFreeToneCurve(curve);
    return stage;
}

cmsStage* Table(int inputs, int gridPoints) {
    // The table is allocated without values (nullptr) and then filled node by node by
    // SampleSmooth. inputs is passed by address, and SampleSmooth reads it only during this
    // sampling call.
    cmsStage* stage = cmsStageAllocCLut16bit(nullptr, gridPoints, inputs, 3, nullptr);
    cmsStageSampleCLut16bit(stage, SampleSmooth, &inputs, 0);
    return stage;
}

cmsStage* Matrix() {
    // Nine factors in row order for the 3x3 matrix, with one offset per output.
    static const double factors[9] = {0.40, 0.30, 0.18, 0.21, 0.62, 0.07, 0.02, 0.11, 0.61};
    static const double offsets[3] = {0.01, 0.0, 0.02};
    return cmsStageAllocMatrix(nullptr, 3, 3, factors, offsets);
}

// A version 4 profile whose A2B0 lcms2 writes as `mAB ` from these stages.
std::vector<std::uint8_t> LutProfile(double version, cmsColorSpaceSignature device, cmsColorSpaceSignature pcs,
                                     int inputs, const std::vector<std::function<cmsStage*()>>& stages) {
    // The version passed in decides the written form: the cases pair 4.3 with mAB and 2.1 with
    // mft2. The device class is always output, and the white point is always D50.
    TProfileOwner profile(cmsCreateProfilePlaceholder(nullptr), cmsCloseProfile);
    cmsSetProfileVersion(profile.get(), version);
    cmsSetDeviceClass(profile.get(), cmsSigOutputClass);
    cmsSetColorSpace(profile.get(), device);
    cmsSetPCS(profile.get(), pcs);
    TPipelineOwner pipeline(cmsPipelineAlloc(nullptr, inputs, 3), cmsPipelineFree);
    // Stages are appended in list order, so each case's list is the order of elements in the
    // written lookup.
    for (const auto& stage : stages) cmsPipelineInsertStage(pipeline.get(), cmsAT_END, stage());
    cmsWriteTag(profile.get(), cmsSigAToB0Tag, pipeline.get());
    cmsWriteTag(profile.get(), cmsSigMediaWhitePointTag, cmsD50_XYZ());
    return Save(profile.get());
}

TEST(ProfileTransform, LookupElementsInEveryOrder) {
    // Every factory builds a fresh stage on each call, so no stage object is shared between cases
    // or pipelines.
    const auto a3 = [] { return Curves(3, 1.8); };
    const auto a4 = [] { return Curves(4, 1.5); };
    const auto m = [] { return Curves(3, 0.9); };
    const auto b = [] { return Curves(3, 1.2); };
    const auto clut3 = [] { return Table(3, 9); };
    const auto clut4 = [] { return Table(4, 7); };
    struct TCase {
        const char* Name;
        double Version;
        cmsColorSpaceSignature Device, Pcs;
        int Inputs;
        std::vector<std::function<cmsStage*()>> Stages;
    };
    // Inputs matches the device space, 3 for RGB and 4 for CMYK. clut4 uses 7 grid points instead
    // of 9 to keep 4-dimensional tables small.
    const TCase cases[] = {
        {"mAB B", 4.3, cmsSigRgbData, cmsSigLabData, 3, {b}},
        {"mAB M matrix B, XYZ", 4.3, cmsSigRgbData, cmsSigXYZData, 3, {m, Matrix, b}},
        {"mAB A CLUT B, Lab", 4.3, cmsSigRgbData, cmsSigLabData, 3, {a3, clut3, b}},
        {"mAB A CLUT M matrix B, XYZ", 4.3, cmsSigRgbData, cmsSigXYZData, 3, {a3, clut3, m, Matrix, b}},
        {"mAB CMYK A CLUT B, Lab", 4.3, cmsSigCmykData, cmsSigLabData, 4, {a4, clut4, b}},
        {"mft2 CMYK, Lab", 2.1, cmsSigCmykData, cmsSigLabData, 4, {a4, clut4, b}},
        {"mft2 RGB, XYZ", 2.1, cmsSigRgbData, cmsSigXYZData, 3, {a3, clut3, b}},
    };
    for (const TCase& c : cases) ExpectAgreement(c.Name, LutProfile(c.Version, c.Device, c.Pcs, c.Inputs, c.Stages));
}

}  // namespace
