#pragma once

#include <optional>
#include <variant>
#include <vector>

#include "icc/ColorLookupTable.h"
#include "icc/ColorMath.h"
#include "icc/ToneCurve.h"

// One step of a device-to-PCS pipeline. Values between steps are the
// normalised 0..1 numbers the ICC tables work in.
struct TCurvesStage {
    std::vector<TToneCurve> Curves;  // one per channel
};

struct TMatrixStage {
    int Inputs = 0;
    int Outputs = 0;
    std::vector<double> Factors;  // Outputs rows of Inputs columns
    std::vector<double> Offsets;  // Outputs
};

struct TLookupStage {
    TColorLookupTable Table;
};

using TPipelineStage = std::variant<TCurvesStage, TMatrixStage, TLookupStage>;

// How the pipeline's three outputs encode a colour of the connection space.
enum class TPcsEncoding {
    XYZ,            // XYZ values themselves (matrix/TRC)
    XYZNormalized,  // 16-bit XYZ over 0..1: 1.0 is 65535/32768
    LabV4,          // L 0..100 and a, b -128..127 over 0..1 (the 8-bit and version 4 encodings)
    LabV2,          // the legacy 16-bit encoding: 100 at 0xFF00
};

// Device values to CIELAB (D50) through a pipeline of curves, matrices and
// lookup tables, relative colorimetric.
class TForwardTransform {
public:
    // Absent unless each stage reads as many channels as the one before it
    // writes and the last writes three.
    static std::optional<TForwardTransform> Create(int inputs, std::vector<TPipelineStage> stages,
                                                   TPcsEncoding encoding);

    int Inputs() const { return fInputs; }
    // Reads Inputs() device values over 0..1.
    TLab Evaluate(const double* device) const;
    TXYZ EvaluateXYZ(const double* device) const;

private:
    TForwardTransform() = default;
    void Run(const double* device, double* pcs) const;

    int fInputs = 0;
    std::vector<TPipelineStage> fStages;
    TPcsEncoding fEncoding = TPcsEncoding::XYZ;
};
