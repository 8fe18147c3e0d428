#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "icc/ProfileChecks.h"

// Helpers of the checks: adding one, and pieces of their sentences.

void AddCheck(std::vector<TProfileCheck>& checks, TCheckLevel level, const char* code, std::string text);

// A signature in quotes ('desc'), or in hexadecimal when it is not printable.
std::string QuotedSignature(std::uint32_t signature);
// A number with `decimals` digits after the point.
std::string FixedNumber(double value, int decimals);
