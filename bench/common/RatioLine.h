#pragma once

#include <string>

// Every benchmark ends with this line, "NAME ratio=R", which tools/bench
// looks for. R is our time against the baseline's, in the direction the
// benchmark's name and detail explain.
void PrintRatioLine(const std::string& benchmarkName, double ratio);
