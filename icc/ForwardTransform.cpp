/*
 * Builds and runs a device-to-PCS pipeline. Create checks once that channel counts chain from the
 * input count through every stage to exactly three, and that every matrix has all its factors and
 * offsets. Run can therefore index fixed buffers of MaxChannels without further checks. Run passes
 * values between two buffers. Evaluate then decodes the three outputs, according to the PCS
 * encoding, into CIELAB. EvaluateXYZ returns XYZ encodings directly and converts the Lab encodings
 * back.
 */
#include "icc/ForwardTransform.h"

#include <algorithm>

namespace {

// The largest XYZ value the 16-bit encoding holds (0xFFFF).
constexpr double MaxEncodedXYZ = 1.0 + 32767.0 / 32768.0;
// Legacy 16-bit Lab puts 100 at 0xFF00 rather than 0xFFFF.
constexpr double LabV2ToV4 = 65535.0 / 65280.0;

// A curves stage has as many inputs as outputs, one curve per channel.
int StageInputs(const TPipelineStage& stage) {
    if (const auto* curves = std::get_if<TCurvesStage>(&stage)) return static_cast<int>(curves->Curves.size());
    if (const auto* matrix = std::get_if<TMatrixStage>(&stage)) return matrix->Inputs;
    // Neither of the first two alternatives leaves the lookup stage, the variant's only other one.
    return std::get<TLookupStage>(stage).Table.Inputs();
}

int StageOutputs(const TPipelineStage& stage) {
    if (const auto* curves = std::get_if<TCurvesStage>(&stage)) return static_cast<int>(curves->Curves.size());
    if (const auto* matrix = std::get_if<TMatrixStage>(&stage)) return matrix->Outputs;
    return std::get<TLookupStage>(stage).Table.Outputs();
}

// Run reads exactly Inputs*Outputs factors and Outputs offsets; a 3x3 matrix needs 9 and 3.
bool MatrixIsWhole(const TMatrixStage& matrix) {
    return matrix.Factors.size() == static_cast<std::size_t>(matrix.Inputs) * matrix.Outputs &&
           matrix.Offsets.size() == static_cast<std::size_t>(matrix.Outputs);
}

}  // namespace

std::optional<TForwardTransform> TForwardTransform::Create(int inputs, std::vector<TPipelineStage> stages,
                                                           TPcsEncoding encoding) {
    constexpr int MaxChannels = TColorLookupTable::MaxChannels;
    // The bounds keep every channel count within Run's stack buffers of MaxChannels.
    if (inputs < 1 || inputs > MaxChannels) return std::nullopt;
    int channels = inputs;
    for (const TPipelineStage& stage : stages) {
        // A four-input device followed by a stage of three curves is rejected here.
        if (StageInputs(stage) != channels) return std::nullopt;
        channels = StageOutputs(stage);
        if (channels < 1 || channels > MaxChannels) return std::nullopt;
        const auto* matrix = std::get_if<TMatrixStage>(&stage);
        if (matrix && !MatrixIsWhole(*matrix)) return std::nullopt;
    }
    // An empty stage list passes only for three inputs; the device values are then used as the PCS
    // values unchanged.
    if (channels != 3) return std::nullopt;
    TForwardTransform transform;
    transform.fInputs = inputs;
    transform.fStages = std::move(stages);
    transform.fEncoding = encoding;
    return transform;
}

// After each stage the swap makes the buffer just written the next input. After the loop, `in`
// holds the last result, or the device values when there are no stages.
void TForwardTransform::Run(const double* device, double* pcs) const {
    double first[TColorLookupTable::MaxChannels];
    double second[TColorLookupTable::MaxChannels];
    std::copy(device, device + fInputs, first);
    double* in = first;
    double* out = second;
    for (const TPipelineStage& stage : fStages) {
        if (const auto* curves = std::get_if<TCurvesStage>(&stage)) {
            const std::size_t count = curves->Curves.size();
            for (std::size_t i = 0; i < count; ++i) out[i] = curves->Curves[i](in[i]);
        } else if (const auto* matrix = std::get_if<TMatrixStage>(&stage)) {
            const double* factor = matrix->Factors.data();
            for (int row = 0; row < matrix->Outputs; ++row) {
                double sum = matrix->Offsets[row];
                // Factors are walked row by row, Inputs per row, which matches the row-major
                // layout that MatrixIsWhole checked.
                for (int column = 0; column < matrix->Inputs; ++column) sum += *factor++ * in[column];
                out[row] = sum;
            }
        } else {
            std::get<TLookupStage>(stage).Table.Evaluate(in, out);
        }
        std::swap(in, out);
    }
    std::copy(in, in + 3, pcs);
}

TLab TForwardTransform::Evaluate(const double* device) const {
    double pcs[3];
    Run(device, pcs);
    switch (fEncoding) {
        case TPcsEncoding::XYZ:
            return XYZToLab({pcs[0], pcs[1], pcs[2]});
        case TPcsEncoding::XYZNormalized:
            // A normalised 1.0 stands for 0xFFFF, so 0.5 decodes to 65535/65536, about 0.99998,
            // not 1.
            return XYZToLab({pcs[0] * MaxEncodedXYZ, pcs[1] * MaxEncodedXYZ, pcs[2] * MaxEncodedXYZ});
        case TPcsEncoding::LabV2:
            // A legacy L of 100 encodes as 65280/65535, about 0.99611. Times 65535/65280 it
            // becomes 1.0, which is L 100 below. a and b are rescaled the same way.
            for (double& value : pcs) value *= LabV2ToV4;
            break;
        case TPcsEncoding::LabV4:
            break;
    }
    // In the version 4 layout an encoded 0.5 in a gives -0.5, and 128/255 gives 0.
    return {pcs[0] * 100.0, pcs[1] * 255.0 - 128.0, pcs[2] * 255.0 - 128.0};
}

// XYZ encodings skip the Lab round trip. For Lab encodings, LabToXYZ with the D50 default undoes
// Evaluate's conversion.
TXYZ TForwardTransform::EvaluateXYZ(const double* device) const {
    if (fEncoding == TPcsEncoding::XYZ || fEncoding == TPcsEncoding::XYZNormalized) {
        double pcs[3];
        Run(device, pcs);
        const double scale = fEncoding == TPcsEncoding::XYZ ? 1.0 : MaxEncodedXYZ;
        return {pcs[0] * scale, pcs[1] * scale, pcs[2] * scale};
    }
    return LabToXYZ(Evaluate(device));
}
