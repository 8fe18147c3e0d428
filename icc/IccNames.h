#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Texts of the ICC format's signatures and codes, in English, as people who
// work with colour profiles know them. An unknown value gives an empty text.

// The four characters of a signature, without trailing NULs (bytes as stored,
// so a damaged signature may hold any byte).
std::string SignatureText(std::uint32_t signature);

std::string_view DeviceClassName(std::uint32_t deviceClass);
std::string_view ColorSpaceName(std::uint32_t colorSpace);
// The number of channels of a data or connection colour space; 0 when unknown.
int ColorSpaceChannels(std::uint32_t colorSpace);
std::string_view PlatformName(std::uint32_t platform);
std::string_view RenderingIntentName(std::uint32_t intent);
std::string_view TagName(std::uint32_t tagSignature);
std::string_view StandardObserverName(std::uint32_t observer);
std::string_view MeasurementGeometryName(std::uint32_t geometry);
std::string_view StandardIlluminantName(std::uint32_t illuminant);
std::string_view ColorantEncodingName(std::uint32_t encoding);
std::string_view TechnologyName(std::uint32_t technology);
