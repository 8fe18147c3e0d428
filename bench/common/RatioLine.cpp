/*
 * Flushes stdout on both sides, so the line is written at once and in order.
 */
#include "bench/common/RatioLine.h"

#include <cstdio>

void PrintRatioLine(const std::string& benchmarkName, double ratio) {
    std::fflush(stdout);
    std::printf("%s ratio=%.2f\n", benchmarkName.c_str(), ratio);
    std::fflush(stdout);
}
