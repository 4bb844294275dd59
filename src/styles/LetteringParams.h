#pragma once

#include "generator/params/StitchParam.h"

#include <array>
#include <cfloat>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CArchive;
class CLetterParam;
class CPrjDefaults;

/// Identifies an alphabet by name and kind.
class CAlphabetIdentifier {
public:
    /// Alphabet names are kept padded with blanks to this length.
    static constexpr std::size_t kNameLength = 16;
    static constexpr std::uint32_t kBold = 0x80000000u;
    static constexpr std::uint32_t kItalic = 0x40000000u;

    std::string AlphabetName = "BLOCK           "; ///< "letters.AlphabetName"
    std::int32_t AlphabetType = 0; ///< "letters.AlphabetType": low 16 bits the kind, bits 31 and 30 bold, italic
    std::int32_t AlphabetClosestPoint = 0; ///< "letters.AlphabetClosestPoint"
    std::int32_t AlphabetMonogram = 0; ///< "letters.AlphabetMonogram"
    /// The resolved alphabet, set by the alphabet map; not owned.
    const void* AlphabetReference = nullptr;

    /// The alphabet kind without the style bits.
    int Kind() const { return AlphabetType & 0xFFFF; }
    void Serialize(CArchive& ar);
};

/// Names that lettering turns into one design per name.
class CGroupNamesParams {
public:
    enum OutputKind { kDesignNameRepeat = 0, kDesignOnce = 1, kNamesOnly = 2, kDesignOnly = 3, kSeparateFiles = 4 };

    std::int32_t Enable = 0; ///< "groupnames.Enable"
    std::vector<std::string> AvailableNames; ///< "groupnames.AvailableNames"
    std::vector<std::string> SelectedNames; ///< "groupnames.SelectedNames"
    std::string Title;
    std::int32_t OutputType = kDesignNameRepeat; ///< "groupnames.OutputType"
    std::int32_t NameOutputMode = 0; ///< "groupnames.NameOutputMode"

    /// The name as a mode shows and sews it: whole (0), its text before the first blank (1) or after the last
    /// blank (2); a name without a blank is whole in every mode.
    static std::string GetName(const std::string& entry, int mode);

    static constexpr int CurrentSchema = 1;
    void Serialize(CArchive& ar);
};

/// Automatic borders around letters.
class CAutoBorderParams {
public:
    /// The satin column object code, the default border kind.
    static constexpr std::int32_t kSatinBorder = 0x10000002;
    static constexpr int kBorderValueCount = 5;

    CAutoBorderParams();
    CAutoBorderParams(const CAutoBorderParams& other);
    CAutoBorderParams& operator=(const CAutoBorderParams& other);
    ~CAutoBorderParams();

    /// Defaults of the border objects; null until a border style is chosen.
    std::unique_ptr<CPrjDefaults> BorderDefaults;
    std::int32_t Enabled = 0; ///< "borders.Enabled"
    std::int32_t StitchBordersLast = 0; ///< "borders.StitchBordersLast"
    std::int32_t StitchType = kSatinBorder; ///< "borders.StitchType"
    std::int32_t AddColorChange = 1; ///< "borders.AddColorChange"
    double Width = 10.0; ///< "borders.Width"
    std::int32_t Type = 0; ///< "borders.Type"
    std::int32_t StitchLetters = 1; ///< "borders.StitchLetters"
    std::int32_t BorderSwitch = 1;
    CStitchParam StitchParams;
    std::array<float, kBorderValueCount> BorderValues{45.0f, 3.0f, 127.0f, 75.0f, 10.0f};
    std::int32_t BorderMode = 3;

    static constexpr int CurrentSchema = 1;
    void Serialize(CArchive& ar);
};

/// How letters of TrueType fonts are made stitches: how far the columns of a glyph overlap where they join, whether
/// the glyph is sewn as satin columns or as fills, and whether the font is evaluated as one with serifs.
class CTrueTypeParams {
public:
    enum StitchType { kSatin = 0, kFill = 1 };
    enum FontEvaluation { kNonSerif = 0, kSerif = 1 };
    /// Marks of a value that differs among several letterings.
    static constexpr double kMixedOverlap = DBL_MAX;
    static constexpr int kMixedChoice = -2;

    /// Internal points.
    double Overlap = 10.0;
    std::int32_t StitchType = kSatin;
    std::int32_t Serif = kNonSerif;

    /// The values that differ from the other record's become mixed.
    void Merge(const CTrueTypeParams& other);
    /// Takes the other record's values that are not mixed.
    void TakeSetValues(const CTrueTypeParams& other);
    friend bool operator==(const CTrueTypeParams&, const CTrueTypeParams&) = default;

    static constexpr int CurrentSchema = 2;
    void Serialize(CArchive& ar);
};

/// Per-letter parameters: the alphabet, the automatic borders and the TrueType parameters.
class CLetterParams2 {
public:
    CAlphabetIdentifier Alphabet;
    CAutoBorderParams AutoBorders;
    CTrueTypeParams TrueTypeParams;

    static constexpr int CurrentSchema = 4;
    /// Records of this schema and later carry the TrueType parameters; earlier ones take the defaults.
    static constexpr int kTrueTypeSince = 4;
    void Serialize(CArchive& ar);
};

/// The lettering defaults of new lettering objects.
class CLetteringParams {
public:
    /// Bits of 254 x 0.1 in double arithmetic, one step above the double nearest 25.4.
    static constexpr double kDefaultLineSpacing = 254 * 0.1;

    CLetteringParams() = default;
    CLetteringParams(const CLetteringParams& other) = default;
    /// Copies the alphabet, the automatic borders and every lettering value.
    CLetteringParams& operator=(const CLetteringParams& other);

    static constexpr int CurrentSchema = 5;
    /// Archives every lettering value with the letter parameters as an embedded record.
    void Serialize(CArchive& ar);

    std::int32_t ScaleToFitEnvelope = 1;
    double EnvelopeAspect = 4.0;
    /// Mixed until a value is set.
    double EnvelopeCurrentAspect = DBL_MAX;
    std::int32_t Continuous = 1;
    double WordSpace = 60.0;
    std::int32_t UseDefaultWordSpace = 1;
    CLetterParams2 LetterParams;
    std::int32_t FabricType = -1;
    std::int32_t SizeRange = -1;
    double FirstLetterDensity = 4.2;
    double MiddleLetterDensity = 4.2;
    double LastLetterDensity = 4.2;
    double FirstLetterHeight = 254.0;
    double MiddleLetterHeight = 254.0;
    double LastLetterHeight = 254.0;
    std::int32_t ModeEnabled = 0;
    std::int32_t StLength = 60;
    double Height = 254.0;
    /// A factor; the pages show it times 100.
    double WidthPercent = 1.0;
    double SlantAngle = 0.0;
    double RotationAngle = 0.0;
    std::int32_t Flipx = 0;
    double YSlantAngle = 0.0;
    std::int32_t BaselineType = 0;
    double Horizontal = 0.0;
    double Vertical = 0.0;
    double Radius = 762.0;
    /// Radians; the pages show degrees.
    double BaselineAngle = 0.0;
    std::int32_t CCW = 0;
    std::int32_t Justification = 1;
    std::int32_t ConnectionType = 0;
    double Line = kDefaultLineSpacing;
    std::int32_t HorizontalStitchOrder = 1;
    std::int32_t VerticalStitchOrder = 8;
    std::int32_t LetteringSwitch = 0;
    std::int32_t AutoKern = 0;
    double AutoKernSpace = 10.0;

private:
    void CopyValues(const CLetteringParams& other);
};

/// The letter parameters of the older formats and the lettering parameters, converted both ways when
/// project defaults of those formats are read or written.
void ConvertLetterParam(const CLetterParam& source, CLetteringParams& target);
void ConvertLetteringParams(const CLetteringParams& source, CLetterParam& target);

/// The garment application area.
class CApplicationAreaParams {
public:
    double MaxDesignWidth = 1270.0;
    double MaxDesignHeight = 1270.0;
    double MaxDesignWidthPrinting = 1270.0;
    double MaxDesignHeightPrinting = 1270.0;
    std::int32_t IsEmbroidery = 1;
    std::int32_t IsPrint = 1;
    std::int32_t IsDefault = 0;
    std::int32_t IsDefaultPrinting = 0;
    std::string ID;
    std::int32_t SAA = 0;
    std::int32_t Locked = 0;
    std::int32_t SpecifyMaxDimensionsEmbroidery = 0;
    std::int32_t SpecifyMaxDimensionsPrint = 0;
    // The defaults of three-dimensional areas: the part of the surface, in percent, that an area spans, and the
    // design that previews it.
    std::int32_t XPctFrom = 0;
    std::int32_t YPctFrom = 0;
    std::int32_t XPctTo = 100;
    std::int32_t YPctTo = 100;
    std::string PreviewFile;
    std::int32_t Preview = 0;
};

} // namespace corvantia
