/*
 * Maps the numeric signatures and codes found in ICC headers and tags to English names by linear
 * search of constant tables, one table per kind of value. The lookups share the Find template,
 * except for colour spaces, whose table also carries channel counts and has its own finder serving
 * both ColorSpaceName and ColorSpaceChannels. Each name is a view of a string literal, so it stays
 * valid for the whole run. An unmatched value yields an empty view, which CheckHeader treats as
 * unknown.
 */
#include "icc/IccNames.h"

#include <algorithm>
#include <iterator>

#include "icc/TagDirectory.h"

namespace {

// One table row: the code as stored in the profile and its English name.
struct TNamed {
    std::uint32_t Value;
    std::string_view Name;
};

// N is deduced from the array, so a table can grow without a separate count. The search stops at
// the first match, so a duplicated value would hide its later row: Find(Intents, 2) gives
// "Saturation", Find(Intents, 7) an empty view.
template <std::size_t N>
std::string_view Find(const TNamed (&table)[N], std::uint32_t value) {
    const auto found =
        std::find_if(std::begin(table), std::end(table), [&](const TNamed& n) { return n.Value == value; });
    return found == std::end(table) ? std::string_view() : found->Name;
}

// The seven profile classes; CheckHeader reports any other class value as an error.
const TNamed DeviceClasses[] = {
    {IccSignature("scnr"), "Input device"},
    {IccSignature("mntr"), "Display device"},
    {IccSignature("prtr"), "Output device"},
    {IccSignature("link"), "Device link"},
    {IccSignature("spac"), "Colour space conversion"},
    {IccSignature("abst"), "Abstract"},
    {IccSignature("nmcl"), "Named colour"},
};

// A colour space row also holds the number of channels its samples have, so header checks can
// reject an unknown space by a zero count.
struct TColorSpace {
    std::uint32_t Signature;
    std::string_view Name;
    int Channels;
};

// The nCLR spaces count 2 to 15 channels, the character after 9 running A to F for 10 to 15, so
// "ACLR" has 10 channels and "FCLR" 15; "GRAY" alone has one.
const TColorSpace ColorSpaces[] = {
    {IccSignature("XYZ "), "CIE XYZ", 3},     {IccSignature("Lab "), "CIELAB", 3},
    {IccSignature("Luv "), "CIELUV", 3},      {IccSignature("YCbr"), "YCbCr", 3},
    {IccSignature("Yxy "), "CIE Yxy", 3},     {IccSignature("RGB "), "RGB", 3},
    {IccSignature("GRAY"), "Gray", 1},        {IccSignature("HSV "), "HSV", 3},
    {IccSignature("HLS "), "HLS", 3},         {IccSignature("CMYK"), "CMYK", 4},
    {IccSignature("CMY "), "CMY", 3},         {IccSignature("2CLR"), "2 colours", 2},
    {IccSignature("3CLR"), "3 colours", 3},   {IccSignature("4CLR"), "4 colours", 4},
    {IccSignature("5CLR"), "5 colours", 5},   {IccSignature("6CLR"), "6 colours", 6},
    {IccSignature("7CLR"), "7 colours", 7},   {IccSignature("8CLR"), "8 colours", 8},
    {IccSignature("9CLR"), "9 colours", 9},   {IccSignature("ACLR"), "10 colours", 10},
    {IccSignature("BCLR"), "11 colours", 11}, {IccSignature("CCLR"), "12 colours", 12},
    {IccSignature("DCLR"), "13 colours", 13}, {IccSignature("ECLR"), "14 colours", 14},
    {IccSignature("FCLR"), "15 colours", 15},
};

// Returns a pointer into the static table, valid for the program's life, or null when no row
// matches.
const TColorSpace* FindColorSpace(std::uint32_t signature) {
    const auto found = std::find_if(std::begin(ColorSpaces), std::end(ColorSpaces),
                                    [&](const TColorSpace& space) { return space.Signature == signature; });
    return found == std::end(ColorSpaces) ? nullptr : found;
}

const TNamed Platforms[] = {
    {IccSignature("APPL"), "Apple"},
    {IccSignature("MSFT"), "Microsoft"},
    {IccSignature("SGI "), "Silicon Graphics"},
    {IccSignature("SUNW"), "Sun Microsystems"},
    {IccSignature("TGNT"), "Taligent"},
};

// Intents are plain numbers, not signatures, so this table is keyed 0 to 3 and any higher value
// has no name.
const TNamed Intents[] = {
    {0, "Perceptual"},
    {1, "Media-relative colorimetric"},
    {2, "Saturation"},
    {3, "ICC-absolute colorimetric"},
};

// A tag absent from this table, such as a private one, gets an empty name.
const TNamed Tags[] = {
    {IccSignature("A2B0"), "Device to PCS, perceptual"},
    {IccSignature("A2B1"), "Device to PCS, colorimetric"},
    {IccSignature("A2B2"), "Device to PCS, saturation"},
    {IccSignature("B2A0"), "PCS to device, perceptual"},
    {IccSignature("B2A1"), "PCS to device, colorimetric"},
    {IccSignature("B2A2"), "PCS to device, saturation"},
    {IccSignature("bkpt"), "Media black point"},
    {IccSignature("bTRC"), "Blue tone curve"},
    {IccSignature("bXYZ"), "Blue colorant"},
    {IccSignature("calt"), "Calibration date and time"},
    {IccSignature("chad"), "Chromatic adaptation"},
    {IccSignature("chrm"), "Chromaticity"},
    {IccSignature("cicp"), "Coding-independent code points"},
    {IccSignature("ciis"), "Colorimetric intent image state"},
    {IccSignature("clro"), "Colorant order"},
    {IccSignature("clrt"), "Colorant table"},
    {IccSignature("clot"), "Colorant table out"},
    {IccSignature("cprt"), "Copyright"},
    {IccSignature("desc"), "Profile description"},
    {IccSignature("dmdd"), "Device model description"},
    {IccSignature("dmnd"), "Device manufacturer description"},
    {IccSignature("gamt"), "Gamut"},
    {IccSignature("gTRC"), "Green tone curve"},
    {IccSignature("gXYZ"), "Green colorant"},
    {IccSignature("kTRC"), "Gray tone curve"},
    {IccSignature("lumi"), "Luminance"},
    {IccSignature("meas"), "Measurement"},
    {IccSignature("meta"), "Metadata"},
    {IccSignature("ncl2"), "Named colours"},
    {IccSignature("pre0"), "Preview, perceptual"},
    {IccSignature("pre1"), "Preview, colorimetric"},
    {IccSignature("pre2"), "Preview, saturation"},
    {IccSignature("pseq"), "Profile sequence description"},
    {IccSignature("psid"), "Profile sequence identifier"},
    {IccSignature("rig0"), "Perceptual rendering intent gamut"},
    {IccSignature("rig2"), "Saturation rendering intent gamut"},
    {IccSignature("rTRC"), "Red tone curve"},
    {IccSignature("rXYZ"), "Red colorant"},
    {IccSignature("targ"), "Characterization target"},
    {IccSignature("tech"), "Technology"},
    {IccSignature("vcgt"), "Video card gamma"},
    {IccSignature("view"), "Viewing conditions"},
    {IccSignature("vued"), "Viewing conditions description"},
    {IccSignature("wtpt"), "Media white point"},
};

// These codes start at 1, so 0 finds an empty name like any other unknown code.
const TNamed Observers[] = {{1, "CIE 1931 (2 degrees)"}, {2, "CIE 1964 (10 degrees)"}};
const TNamed Geometries[] = {{1, "0/45 or 45/0"}, {2, "0/d or d/0"}};
// Lookup goes by code, not position, so row order does not matter: code 5 finds "D55" wherever its
// row sits.
const TNamed Illuminants[] = {{1, "D50"}, {2, "D65"}, {3, "D93"}, {4, "F2"}, {5, "D55"}, {6, "A"}, {7, "E"}, {8, "F8"}};
// Keyed by encoding number 1 to 6; 0 or 7 finds no name.
const TNamed ColorantEncodings[] = {
    {1, "ITU-R BT.709"}, {2, "SMPTE RP145"}, {3, "EBU Tech. 3213-E"}, {4, "P22"}, {5, "P3"}, {6, "ITU-R BT.2020"},
};
// Searched linearly like every table, so its 28 rows take at most 28 comparisons per lookup.
const TNamed Technologies[] = {
    {IccSignature("fscn"), "Film scanner"},
    {IccSignature("dcam"), "Digital camera"},
    {IccSignature("rscn"), "Reflective scanner"},
    {IccSignature("ijet"), "Ink jet printer"},
    {IccSignature("twax"), "Thermal wax printer"},
    {IccSignature("epho"), "Electrophotographic printer"},
    {IccSignature("esta"), "Electrostatic printer"},
    {IccSignature("dsub"), "Dye sublimation printer"},
    {IccSignature("rpho"), "Photographic paper printer"},
    {IccSignature("fprn"), "Film writer"},
    {IccSignature("vidm"), "Video monitor"},
    {IccSignature("vidc"), "Video camera"},
    {IccSignature("pjtv"), "Projection television"},
    {IccSignature("CRT "), "Cathode ray tube display"},
    {IccSignature("PMD "), "Passive matrix display"},
    {IccSignature("AMD "), "Active matrix display"},
    {IccSignature("LCD "), "Liquid crystal display"},
    {IccSignature("OLED"), "Organic LED display"},
    {IccSignature("KPCD"), "Photo CD"},
    {IccSignature("imgs"), "Photographic image setter"},
    {IccSignature("grav"), "Gravure"},
    {IccSignature("offs"), "Offset lithography"},
    {IccSignature("silk"), "Silkscreen"},
    {IccSignature("flex"), "Flexography"},
    {IccSignature("mpfs"), "Motion picture film scanner"},
    {IccSignature("mpfr"), "Motion picture film recorder"},
    {IccSignature("dmpc"), "Digital motion picture camera"},
    {IccSignature("dcpj"), "Digital cinema projector"},
};

}  // namespace

// Takes bytes from the most significant down, so 0x52474220 gives "RGB " with its space kept and
// 0x41420000 gives "AB" once trailing NULs are trimmed; a NUL followed by other bytes stays in the
// text.
std::string SignatureText(std::uint32_t signature) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((signature >> shift) & 0xFF);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

std::string_view DeviceClassName(std::uint32_t deviceClass) { return Find(DeviceClasses, deviceClass); }

// Both colour-space functions use the one finder, so a name and a channel count always come from
// the same row.
std::string_view ColorSpaceName(std::uint32_t colorSpace) {
    const TColorSpace* space = FindColorSpace(colorSpace);
    return space ? space->Name : std::string_view();
}

// No row has zero channels, so zero can stand for an unknown space.
int ColorSpaceChannels(std::uint32_t colorSpace) {
    const TColorSpace* space = FindColorSpace(colorSpace);
    return space ? space->Channels : 0;
}

std::string_view PlatformName(std::uint32_t platform) { return Find(Platforms, platform); }
// Takes the raw header number; only 0 to 3 have names.
std::string_view RenderingIntentName(std::uint32_t intent) { return Find(Intents, intent); }
std::string_view TagName(std::uint32_t tagSignature) { return Find(Tags, tagSignature); }
std::string_view StandardObserverName(std::uint32_t observer) { return Find(Observers, observer); }
std::string_view MeasurementGeometryName(std::uint32_t geometry) { return Find(Geometries, geometry); }
std::string_view StandardIlluminantName(std::uint32_t illuminant) { return Find(Illuminants, illuminant); }
std::string_view ColorantEncodingName(std::uint32_t encoding) { return Find(ColorantEncodings, encoding); }
std::string_view TechnologyName(std::uint32_t technology) { return Find(Technologies, technology); }
