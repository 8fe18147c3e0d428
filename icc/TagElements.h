#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "icc/ColorLookupTable.h"
#include "icc/ColorMath.h"
#include "icc/CurveElement.h"
#include "icc/IccReader.h"

// Decoders of the numeric tag elements. Each reads only the bytes of its
// element, gives nothing for an element it cannot read whole, and sizes
// every allocation by what the element's bytes can hold.

// The first value of an `XYZ ` element.
std::optional<TXYZ> DecodeXYZ(const TIccReader& element);

// A `curv` or `para` element. `length`, when given, receives the bytes the
// curve occupies (without padding), for curves stored one after another.
std::optional<TCurveElement> DecodeCurve(const TIccReader& element, std::size_t* length = nullptr);

// The 3x3 matrix of an `sf32` element (the `chad` tag), row-major.
std::optional<TMatrix3> DecodeChromaticAdaptation(const TIccReader& element);

// An `mft1`, `mft2`, `mAB ` or `mBA ` element. The curve sets and the matrix
// keep the ICC's names; which of them apply and in which order depends on
// the form (see LutStageOrder).
struct TLutElement {
    enum class TForm { Lut8, Lut16, AToB, BToA };
    TForm Form = TForm::Lut16;
    int Inputs = 0;
    int Outputs = 0;
    // For `mft1` and `mft2`, ACurves are the input tables and BCurves the
    // output tables; MCurves stay empty.
    std::vector<TCurveElement> ACurves, MCurves, BCurves;
    // Nine factors, row-major, then three offsets (zero for `mft1`, `mft2`).
    std::optional<std::array<double, 12>> Matrix;
    // The grid points per input; empty without a CLUT.
    std::vector<int> GridPoints;
    // The CLUT's values, when they were asked for.
    std::optional<TColorLookupTable> Clut;
};

// Values reads everything; Structure checks that the CLUT's values are
// present without reading them (for a summary).
enum class TLutDetail { Values, Structure };

std::optional<TLutElement> DecodeLut(const TIccReader& element, TLutDetail detail = TLutDetail::Values);

// What a decoded lookup element's stages are, in the order they apply.
enum class TLutStage { ACurves, Clut, MCurves, Matrix, BCurves };
std::vector<TLutStage> LutStageOrder(const TLutElement& lut);
// A stage's name for people: the version 2 forms call their first and last
// curves input and output curves.
const char* LutStageName(TLutStage stage, TLutElement::TForm form);

// A `vcgt` element (the video card's calibration curves), table or formula
// form, as one table per channel (one or three channels).
struct TVideoCardGamma {
    bool Formula = false;
    std::vector<TCurveElement> Channels;
};

std::optional<TVideoCardGamma> DecodeVideoCardGamma(const TIccReader& element);

// A short English summary of a numeric element for a tag table: channels,
// grid points and stages for lookup elements, the curve's kind, the values
// of XYZ and matrices. Absent for other element types and for elements that
// do not decode.
std::optional<std::string> SummariseNumericElement(const TIccReader& element);
