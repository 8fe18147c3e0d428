#pragma once

#include <array>
#include <cstdint>
#include <vector>

// A decoded `curv` or `para` element: a tone curve from 0..1 to 0..1.
struct TCurveElement {
    enum class TKind { Identity, Gamma, Table, Parametric };
    TKind Kind = TKind::Identity;
    // Gamma: the exponent (`curv` with one entry).
    double Gamma = 1.0;
    // Table: the entries over 0..1, normalised to 0..1.
    std::vector<double> Table;
    // Parametric: the ICC function type 0..4 and its parameters g, a, b, c,
    // d, e, f (unused ones are zero).
    int FunctionType = 0;
    std::array<double, 7> Parameters{};
};
