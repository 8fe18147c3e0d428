/*
 * Builds TToneCurve's sample vector from a curve element and evaluates ICC parametric functions.
 * Identity curves and short tables become the two samples {0, 1}, a straight line under
 * interpolation. Tables of two or more entries are kept as they are, and gamma and parametric
 * curves are sampled at FunctionSamples evenly spaced inputs. fLastIndex is set last, from the
 * final sample count, because operator() scales its input by it.
 */
#include "icc/ToneCurve.h"

#include <algorithm>
#include <cmath>

namespace {

// 4096 intervals keep the steps of the 9, 17 and 33 point device grids on
// grid nodes and the interpolation error of a 2.4 power curve near 1e-8.
constexpr int FunctionSamples = 4097;

// A base of 0 or less gives 0, so pow never sees a negative base with a fractional exponent, which
// would give NaN.
double Power(double base, double exponent) { return base > 0 ? std::pow(base, exponent) : 0.0; }

template <typename Function>
std::vector<double> SampleFunction(Function function) {
    std::vector<double> samples(FunctionSamples);
    for (int i = 0; i < FunctionSamples; ++i) samples[i] = function(static_cast<double>(i) / (FunctionSamples - 1));
    return samples;
}

}  // namespace

double EvaluateParametricCurve(int functionType, const std::array<double, 7>& p, double x) {
    const double g = p[0], a = p[1], b = p[2], c = p[3], d = p[4], e = p[5], f = p[6];
    double y = 0;
    switch (functionType) {
        case 0:
            y = Power(x, g);
            break;
        case 1:
            // With a = 0 the threshold -b / a is undefined, so the curve is 0 for type 1 and c for
            // type 2. Example: g = 2, a = 2, b = -1 gives 0 below x = 0.5 and 0.25 at x = 0.75.
            y = (a != 0 && x >= -b / a) ? Power(a * x + b, g) : 0.0;
            break;
        case 2:
            y = (a != 0 && x >= -b / a) ? Power(a * x + b, g) + c : c;
            break;
        case 3:
            y = x >= d ? Power(a * x + b, g) : c * x;
            break;
        case 4:
            y = x >= d ? Power(a * x + b, g) + e : c * x + f;
            break;
        default:
            y = x;
    }
    // !(y > 0) also catches NaN and maps it to 0.
    if (!(y > 0)) return 0.0;
    return std::min(y, 1.0);
}

TToneCurve::TToneCurve() : fSamples{0.0, 1.0} {}

TToneCurve::TToneCurve(const TCurveElement& element) {
    switch (element.Kind) {
        case TCurveElement::TKind::Identity:
            fSamples = {0.0, 1.0};
            break;
        case TCurveElement::TKind::Gamma:
            fSamples = SampleFunction([&](double x) { return std::min(Power(x, element.Gamma), 1.0); });
            break;
        case TCurveElement::TKind::Table:
            // Interpolation reads index + 1, so tables of fewer than two entries become the
            // identity.
            fSamples = element.Table.size() >= 2 ? element.Table : std::vector<double>{0.0, 1.0};
            break;
        case TCurveElement::TKind::Parametric:
            fSamples = SampleFunction(
                [&](double x) { return EvaluateParametricCurve(element.FunctionType, element.Parameters, x); });
            break;
    }
    fLastIndex = static_cast<double>(fSamples.size() - 1);
}

std::vector<double> TToneCurve::Sample(int count) const {
    // At least 2 values are made, so the divisor size - 1 is never 0; a count of 3 gives the
    // inputs 0, 0.5 and 1.
    std::vector<double> values(std::max(count, 2));
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = (*this)(static_cast<double>(i) / static_cast<double>(values.size() - 1));
    }
    return values;
}

std::optional<double> TToneCurve::EffectiveGamma() const {
    const double middle = (*this)(0.5);
    if (!(middle > 0 && middle < 1)) return std::nullopt;
    // Solves 0.5^g = middle for g: a middle value of 0.25 gives 2.
    return std::log(middle) / std::log(0.5);
}
