#pragma once

#include <optional>
#include <vector>

#include "icc/CurveElement.h"

// A tone curve ready for fast evaluation: values on a uniform grid over
// 0..1, read with linear interpolation. Tables keep their own entries;
// functions are sampled once, densely enough that the grid's error stays far
// below what a 16-bit encoding can show.
class TToneCurve {
public:
    TToneCurve();  // the identity
    explicit TToneCurve(const TCurveElement& element);

    // Input clamped to 0..1.
    double operator()(double x) const {
        if (!(x > 0)) return fSamples.front();
        if (x >= 1) return fSamples.back();
        const double position = x * fLastIndex;
        const auto index = static_cast<std::size_t>(position);
        const double fraction = position - static_cast<double>(index);
        return fSamples[index] + (fSamples[index + 1] - fSamples[index]) * fraction;
    }

    // `count` values at equal steps from 0 to 1 inclusive, for plotting.
    std::vector<double> Sample(int count) const;
    // The exponent of the pure power curve that meets this one at half input;
    // absent where the curve's middle value is 0 or 1.
    std::optional<double> EffectiveGamma() const;

private:
    std::vector<double> fSamples;
    double fLastIndex = 1;
};

// The value of an ICC parametric curve (function type 0..4) at `x`, clamped
// to 0..1.
double EvaluateParametricCurve(int functionType, const std::array<double, 7>& parameters, double x);
