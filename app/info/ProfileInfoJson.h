#pragma once

#include <string>

#include "app/info/Json.h"

class TQvICC;

// One line of chromadex-info's output (UTF-8, no line break): the five
// properties of a loaded profile, or the message of a file that failed.

std::string ProfileInfoJson(const std::wstring& path, const TQvICC& profile);
// The five properties and the details of the profile's bytes: header, tags,
// colorimetry, gamut and checks.
std::string ProfileDetailsJson(const std::wstring& path, const TQvICC& profile);
std::string ProfileErrorJson(const std::wstring& path, const std::wstring& message);
