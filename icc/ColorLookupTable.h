#pragma once

#include <cstddef>
#include <vector>

// A multidimensional colour lookup table over 0..1 on every input, values
// normalised to 0..1, the first input varying slowest (the ICC layout).
// Three inputs interpolate tetrahedrally; more inputs interpolate linearly
// along the first input between the tables of one input fewer; one and two
// inputs interpolate linearly and bilinearly.
class TColorLookupTable {
public:
    static constexpr int MaxChannels = 15;

    TColorLookupTable() = default;
    // `values` holds the product of `gridPoints` times `outputs` entries;
    // every grid count is at least 1.
    TColorLookupTable(std::vector<int> gridPoints, int outputs, std::vector<double> values);

    int Inputs() const { return static_cast<int>(fGridPoints.size()); }
    int Outputs() const { return fOutputs; }
    const std::vector<int>& GridPoints() const { return fGridPoints; }

    // Reads Inputs() values (clamped to 0..1) and writes Outputs() values.
    void Evaluate(const double* input, double* output) const;

private:
    void EvaluateFrom(int dimension, std::size_t base, const double* input, double* output) const;
    void Linear(int dimension, std::size_t base, const double* input, double* output) const;
    void Bilinear(int dimension, std::size_t base, const double* input, double* output) const;
    void Tetrahedral(int dimension, std::size_t base, const double* input, double* output) const;

    std::vector<int> fGridPoints;
    std::vector<std::size_t> fStrides;
    int fOutputs = 0;
    std::vector<double> fValues;
};
