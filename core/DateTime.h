#pragma once

#include <windows.h>

// A local date and time as a day count: the integral part counts days since
// 30 December 1899, the fraction is the time of day; 0 stands for "no date".
using TDateTime = double;

TDateTime SystemTimeToDateTime(const SYSTEMTIME& time);

// A UTC file time as a local TDateTime in the current time zone; 0 for a
// file time of 0 or one the system cannot convert.
TDateTime FileTimeToLocalDateTime(const FILETIME& fileTime);
