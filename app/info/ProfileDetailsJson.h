#pragma once

#include "app/info/Json.h"

struct TProfileAnatomy;

// Adds "header", "tags" and "checks" of a profile's anatomy to its line.
void AddProfileDetails(TJsonObject& line, const TProfileAnatomy& anatomy);
