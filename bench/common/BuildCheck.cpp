/*
 * Decides at compile time whether the build is unfit for timing. It checks for sanitizers, through
 * Clang's __has_feature or GCC's __SANITIZE_ADDRESS__, and for a missing NDEBUG, then prints one
 * warning naming the cause.
 */
#include "bench/common/BuildCheck.h"

#include <cstdio>

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
// Both tests may define the macro; the same definition twice is allowed.
#define CHROMADEX_BENCH_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CHROMADEX_BENCH_SANITIZED 1
#endif

#ifdef CHROMADEX_BENCH_SANITIZED
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

#ifdef NDEBUG
constexpr bool Optimised = true;
#else
constexpr bool Optimised = false;
#endif

}  // namespace

void WarnIfNotBuiltForTiming(const char* benchmarkName) {
    if (Sanitized || !Optimised) {
        // When both apply, the sanitizers are named.
        std::fprintf(stderr, "%s: WARNING: built %s; its times mean nothing (run it with tools/bench)\n", benchmarkName,
                     Sanitized ? "with sanitizers" : "without optimisation");
    }
}
