// Gamut volume and coverage held to ArgyllCMS (iccgamut and viewgam, run at
// test time on the version 2 profiles), and the reference spaces' own
// gamuts.

#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <regex>
#include <string>

#include "bench/common/ProfileCorpus.h"
#include "icc/BuiltinProfiles.h"
#include "icc/GamutAnalysis.h"
#include "icc/IccReader.h"
#include "icc/ProfileTransform.h"
#include "icc/TagDirectory.h"
#include "icc/TempFolder.h"

namespace {

constexpr double VolumeTolerance = 0.03;
constexpr double CoverageTolerance = 0.02;

std::string RunCommand(const std::string& command) {
    std::string output;
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe) return output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    return output;
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Argyll's relative colorimetric gamut of a profile file, as a .gam file
// beside it; absent when Argyll does not read the profile.
std::optional<std::filesystem::path> ArgyllGamut(const std::filesystem::path& profile) {
    std::filesystem::path gamut = profile;
    gamut.replace_extension(".gam");
    RunCommand("cd " + Quoted(profile.parent_path()) + " && iccgamut -ir " + Quoted(profile.filename()));
    if (!std::filesystem::exists(gamut)) return std::nullopt;
    return gamut;
}

struct TArgyllIntersection {
    double ProfileVolume = 0;
    double ReferenceInside = 0;  // share 0..1 of the reference's volume inside the profile's gamut
};

// Volume and intersect lines of viewgam -i, in the order of its arguments.
std::vector<std::pair<double, double>> ViewgamLines(const std::filesystem::path& first,
                                                    const std::filesystem::path& second) {
    const std::string output = RunCommand("cd " + Quoted(first.parent_path()) + " && viewgam -i " + Quoted(first) +
                                          " " + Quoted(second) + " intersection");
    static const std::regex Line("volume = ([0-9.]+) cubic units, intersect = ([0-9.]+)%");
    std::vector<std::pair<double, double>> lines;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), Line); it != std::sregex_iterator(); ++it) {
        lines.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]) / 100.0);
    }
    return lines;
}

// The volume viewgam reports of one gamut.
double ArgyllVolume(const std::filesystem::path& gamut) {
    const std::vector<std::pair<double, double>> lines = ViewgamLines(gamut, gamut);
    return lines.empty() ? 0.0 : lines[0].first;
}

// Argyll's radial intersection sometimes fails on two nearly identical
// gamuts; the other argument order usually succeeds.
std::optional<TArgyllIntersection> ArgyllIntersection(const std::filesystem::path& profile,
                                                      const std::filesystem::path& reference) {
    const auto result = [](std::pair<double, double> profileLine, std::pair<double, double> referenceLine) {
        return TArgyllIntersection{profileLine.first, referenceLine.second};
    };
    std::vector<std::pair<double, double>> lines = ViewgamLines(profile, reference);
    if (lines.size() == 2) return result(lines[0], lines[1]);
    lines = ViewgamLines(reference, profile);
    if (lines.size() == 2) return result(lines[1], lines[0]);
    return std::nullopt;
}

// A version 2 matrix/TRC profile of a reference space for Argyll: the
// built-in sRGB and Adobe RGB (1998) profiles, and Display P3 written by
// lcms2 from the same published primaries, white and curve as ours. (Argyll
// misjudges intersections with lcms2's sRGB and Adobe RGB profiles: it
// fails, or finds one sRGB profile 63 % inside Adobe RGB and another 69 %.)
std::vector<std::uint8_t> ReferenceProfile(TReferenceSpace space) {
    if (space == TReferenceSpace::SRGB) {
        const std::span<const std::uint8_t> bytes = BuiltinSRGBProfile();
        return {bytes.begin(), bytes.end()};
    }
    if (space == TReferenceSpace::AdobeRGB1998) {
        const std::span<const std::uint8_t> bytes = BuiltinAdobeRGB1998Profile();
        return {bytes.begin(), bytes.end()};
    }
    const TReferenceSpaceDefinition d = ReferenceSpaceDefinition(space);
    const cmsCIExyY white{d.White.x, d.White.y, 1.0};
    const cmsCIExyYTRIPLE primaries{{d.Red.x, d.Red.y, 1}, {d.Green.x, d.Green.y, 1}, {d.Blue.x, d.Blue.y, 1}};
    double parameters[7]{};
    std::copy(d.Curve.Parameters.begin(), d.Curve.Parameters.end(), parameters);
    cmsToneCurve* curve = d.Curve.Kind == TCurveElement::TKind::Gamma
                              ? cmsBuildGamma(nullptr, d.Curve.Gamma)
                              : cmsBuildParametricToneCurve(nullptr, d.Curve.FunctionType + 1, parameters);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    cmsSetProfileVersion(profile, 2.1);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<std::uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

TEST(GamutAnalysis, ReferenceSpacesHaveTheirKnownVolumes) {
    // sRGB and Adobe RGB (1998) as Argyll measures them; Display P3 lies between.
    const std::optional<TGamutAnalysis> srgb = AnalyseGamut(ReferenceSpaceTransform(TReferenceSpace::SRGB));
    const std::optional<TGamutAnalysis> adobe = AnalyseGamut(ReferenceSpaceTransform(TReferenceSpace::AdobeRGB1998));
    ASSERT_TRUE(srgb && adobe);
    EXPECT_NEAR(srgb->Volume / 833600.0, 1.0, VolumeTolerance);
    EXPECT_NEAR(adobe->Volume / 1210000.0, 1.0, VolumeTolerance);
    EXPECT_NEAR(adobe->Coverage[0].Volume, 1.0, CoverageTolerance);
    EXPECT_NEAR(srgb->Coverage[1].Volume, 0.689, CoverageTolerance);
    EXPECT_NEAR(srgb->Coverage[0].AreaXy, 1.0, 1e-6);
    EXPECT_NEAR(srgb->Coverage[0].AreaUv, 1.0, 1e-6);
}

TEST(GamutAnalysis, AgreesWithArgyllOnVersion2Profiles) {
    ASSERT_FALSE(RunCommand("iccgamut 2>&1").empty());
    TempFolder folder;
    std::array<std::filesystem::path, ReferenceSpaces.size()> references;
    for (std::size_t i = 0; i < ReferenceSpaces.size(); ++i) {
        const std::filesystem::path path =
            folder.Write("reference" + std::to_string(i) + ".icc", ReferenceProfile(ReferenceSpaces[i]));
        const std::optional<std::filesystem::path> gamut = ArgyllGamut(path);
        ASSERT_TRUE(gamut) << ReferenceSpaceDefinition(ReferenceSpaces[i]).Name;
        references[i] = *gamut;
    }

    int compared = 0;
    for (const CorpusProfile& profile : LoadProfileCorpus()) {
        SCOPED_TRACE(profile.name);
        const TIccReader reader(profile.bytes.data(), profile.bytes.size());
        // Device gamuts only: Lab and XYZ identities span boxes that say nothing.
        const std::uint32_t space = reader.U32(16).value_or(0);
        if (reader.U8(8).value_or(0) != 2 || (space != IccSignature("RGB ") && space != IccSignature("CMYK"))) continue;
        const std::optional<TForwardTransform> transform = ReadForwardTransform(reader);
        if (!transform) continue;
        const std::optional<TGamutAnalysis> ours = AnalyseGamut(*transform);
        if (!ours) continue;
        const std::filesystem::path path = folder.Write("profile" + std::to_string(compared++) + ".icc", profile.bytes);
        const std::optional<std::filesystem::path> gamut = ArgyllGamut(path);
        ASSERT_TRUE(gamut);
        std::printf("%-50s volume %10.0f (Argyll", profile.name.c_str(), ours->Volume);
        for (std::size_t i = 0; i < ReferenceSpaces.size(); ++i) {
            const char* name = ReferenceSpaceDefinition(ReferenceSpaces[i]).Name;
            const std::optional<TArgyllIntersection> argyll = ArgyllIntersection(*gamut, references[i]);
            if (!argyll) {
                // Argyll's own failure ("failed to intersect radial triangle"), not a value to compare.
                std::printf("  %s %5.1f%% (Argyll fails)", name, 100 * ours->Coverage[i].Volume);
                if (i == 0) EXPECT_NEAR(ours->Volume / ArgyllVolume(*gamut), 1.0, VolumeTolerance);
                continue;
            }
            if (i == 0) std::printf(" %10.0f)", argyll->ProfileVolume);
            std::printf("  %s %5.1f%% (%5.1f%%)", name, 100 * ours->Coverage[i].Volume, 100 * argyll->ReferenceInside);
            EXPECT_NEAR(ours->Coverage[i].Volume, argyll->ReferenceInside, CoverageTolerance) << name;
            if (i == 0) EXPECT_NEAR(ours->Volume / argyll->ProfileVolume, 1.0, VolumeTolerance);
        }
        std::printf("\n");
    }
    EXPECT_GT(compared, 0);
}

}  // namespace
