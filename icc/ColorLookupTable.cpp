/*
 * Stores an ICC-style lookup table as one flat array and interpolates it. The constructor derives
 * each input's stride. Evaluate recurses through EvaluateFrom, which blends linearly along leading
 * inputs until three or fewer remain, then hands over to Linear, Bilinear or Tetrahedral. Each of
 * these finds the input's cell with Locate, so every read is a base plus per-input offsets and
 * steps.
 */
#include "icc/ColorLookupTable.h"

#include <algorithm>
#include <utility>

namespace {

// The grid cell that holds `value` along one input: the offset of its lower
// node, the step to the upper node (0 at the last node) and the fraction.
struct TCell {
    std::size_t Offset = 0;
    std::size_t Step = 0;
    double Fraction = 0;
};

TCell Locate(double value, int gridPoints, std::size_t stride) {
    // NaN fails value > 0 and clamps to 0.
    const double clamped = value > 0 ? (value < 1 ? value : 1.0) : 0.0;
    // With 5 grid points, 0.3 gives position 1.2: node 1, offset one stride, fraction 0.2. A value
    // of 1 lands on the last node with step 0, so the upper corner never lies past the table.
    const double position = clamped * (gridPoints - 1);
    auto node = static_cast<int>(position);
    if (node >= gridPoints - 1) return {static_cast<std::size_t>(gridPoints - 1) * stride, 0, 0.0};
    return {static_cast<std::size_t>(node) * stride, stride, position - node};
}

}  // namespace

TColorLookupTable::TColorLookupTable(std::vector<int> gridPoints, int outputs, std::vector<double> values)
    : fGridPoints(std::move(gridPoints)), fStrides(fGridPoints.size()), fOutputs(outputs), fValues(std::move(values)) {
    // Strides are built from the last input outward. With 3 outputs and grid {2,3,4}, the strides
    // are 36, 12, 3, and the table holds 72 values.
    std::size_t stride = static_cast<std::size_t>(outputs);
    for (std::size_t i = fGridPoints.size(); i-- > 0;) {
        fStrides[i] = stride;
        stride *= static_cast<std::size_t>(fGridPoints[i]);
    }
}

void TColorLookupTable::Evaluate(const double* input, double* output) const {
    // A table with no inputs writes nothing.
    if (fGridPoints.empty()) return;
    EvaluateFrom(0, 0, input, output);
}

void TColorLookupTable::EvaluateFrom(int dimension, std::size_t base, const double* input, double* output) const {
    const int remaining = Inputs() - dimension;
    if (remaining == 1) return Linear(dimension, base, input, output);
    if (remaining == 2) return Bilinear(dimension, base, input, output);
    if (remaining == 3) return Tetrahedral(dimension, base, input, output);

    const TCell cell = Locate(input[dimension], fGridPoints[dimension], fStrides[dimension]);
    EvaluateFrom(dimension + 1, base + cell.Offset, input, output);
    // When there is no upper node or no fraction, the output already holds the exact result and
    // the second half is skipped.
    if (cell.Step == 0 || cell.Fraction == 0) return;
    // This buffer holds MaxChannels values, so fOutputs must not exceed MaxChannels.
    double upper[MaxChannels];
    EvaluateFrom(dimension + 1, base + cell.Offset + cell.Step, input, upper);
    // Blends in place: output becomes lower + (upper - lower) × fraction.
    for (int o = 0; o < fOutputs; ++o) output[o] += (upper[o] - output[o]) * cell.Fraction;
}

void TColorLookupTable::Linear(int dimension, std::size_t base, const double* input, double* output) const {
    const TCell x = Locate(input[dimension], fGridPoints[dimension], fStrides[dimension]);
    const double* v0 = fValues.data() + base + x.Offset;
    // At the last node Step is 0, so v1 equals v0 and the fraction is 0.
    const double* v1 = v0 + x.Step;
    for (int o = 0; o < fOutputs; ++o) output[o] = v0[o] + (v1[o] - v0[o]) * x.Fraction;
}

void TColorLookupTable::Bilinear(int dimension, std::size_t base, const double* input, double* output) const {
    const TCell x = Locate(input[dimension], fGridPoints[dimension], fStrides[dimension]);
    const TCell y = Locate(input[dimension + 1], fGridPoints[dimension + 1], fStrides[dimension + 1]);
    // Corners are named by their x and y steps; v11 takes both steps.
    const double* v00 = fValues.data() + base + x.Offset + y.Offset;
    const double* v10 = v00 + x.Step;
    const double* v01 = v00 + y.Step;
    const double* v11 = v10 + y.Step;
    for (int o = 0; o < fOutputs; ++o) {
        const double low = v00[o] + (v10[o] - v00[o]) * x.Fraction;
        const double high = v01[o] + (v11[o] - v01[o]) * x.Fraction;
        output[o] = low + (high - low) * y.Fraction;
    }
}

// The cell's cube is split into six tetrahedra along its main diagonal; the
// one holding the point is found by ordering the three fractions, and the
// point is the weighted sum of the four corners met walking from the lower
// corner along the axes in that order.
void TColorLookupTable::Tetrahedral(int dimension, std::size_t base, const double* input, double* output) const {
    TCell c[3] = {Locate(input[dimension], fGridPoints[dimension], fStrides[dimension]),
                  Locate(input[dimension + 1], fGridPoints[dimension + 1], fStrides[dimension + 1]),
                  Locate(input[dimension + 2], fGridPoints[dimension + 2], fStrides[dimension + 2])};
    // Three compare-and-swaps sort the cells by fraction, largest first. Swapping whole cells
    // keeps each offset and step with its fraction.
    if (c[0].Fraction < c[1].Fraction) std::swap(c[0], c[1]);
    if (c[1].Fraction < c[2].Fraction) std::swap(c[1], c[2]);
    if (c[0].Fraction < c[1].Fraction) std::swap(c[0], c[1]);

    // v0 is the cell's lower corner; each next corner steps along the axis with the next-largest
    // fraction.
    const double* v0 = fValues.data() + base + c[0].Offset + c[1].Offset + c[2].Offset;
    const double* v1 = v0 + c[0].Step;
    const double* v2 = v1 + c[1].Step;
    const double* v3 = v2 + c[2].Step;
    // The weights are non-negative because the fractions are sorted, and they sum to 1. Fractions
    // 0.5, 0.2, 0.1 give weights 0.5, 0.3, 0.1, 0.1.
    const double w0 = 1.0 - c[0].Fraction;
    const double w1 = c[0].Fraction - c[1].Fraction;
    const double w2 = c[1].Fraction - c[2].Fraction;
    const double w3 = c[2].Fraction;
    for (int o = 0; o < fOutputs; ++o) output[o] = w0 * v0[o] + w1 * v1[o] + w2 * v2[o] + w3 * v3[o];
}
