#pragma once

#include "app/info/Json.h"

struct TProfileDetails;

// Adds "header", "tags", "colorimetry", "gamut" and "checks" to a profile's line.
void AddProfileDetails(TJsonObject& line, const TProfileDetails& details);
