/*
 * Copies and sets up lettering parameters. Assigning a CLetteringParams takes the alphabet, then
 * the borders, then the plain values through CopyValues. The borders have their own assignment
 * because they own their BorderDefaults through a pointer, so a copy needs an object of its own.
 * The constructor replaces two stitch values with border-specific ones.
 */
#include "styles/LetteringParams.h"

#include "styles/PrjDefaults.h"

namespace corvantia {
namespace {

constexpr double kBorderStitchLength = 10.0;
constexpr double kBorderDensity = 4.0;

} // namespace

CAutoBorderParams::CAutoBorderParams()
{
    StitchParams.m_dStitchLength = kBorderStitchLength;
    StitchParams.m_dDensity = kBorderDensity;
}

// The default constructor runs first, so the assignment starts from a fully built object, and the
// destructor runs should the assignment throw.
CAutoBorderParams::CAutoBorderParams(const CAutoBorderParams& other) : CAutoBorderParams()
{
    *this = other;
}

// Defined here because deleting BorderDefaults needs the complete CPrjDefaults, which the header
// only declares.
CAutoBorderParams::~CAutoBorderParams() = default;

CAutoBorderParams& CAutoBorderParams::operator=(const CAutoBorderParams& other)
{
    if (this == &other)
        return *this;
    // The new object is made before the old one is released and before another member changes, so
    // a throw here leaves the target as it was. A null source gives null.
    BorderDefaults = other.BorderDefaults ? std::make_unique<CPrjDefaults>(*other.BorderDefaults) : nullptr;
    Enabled = other.Enabled;
    StitchBordersLast = other.StitchBordersLast;
    StitchType = other.StitchType;
    AddColorChange = other.AddColorChange;
    Width = other.Width;
    Type = other.Type;
    StitchLetters = other.StitchLetters;
    BorderSwitch = other.BorderSwitch;
    StitchParams.CopyParams(other.StitchParams);
    BorderValues = other.BorderValues;
    BorderMode = other.BorderMode;
    return *this;
}

CLetteringParams& CLetteringParams::operator=(const CLetteringParams& other)
{
    if (this == &other)
        return *this;
    // The copy includes AlphabetReference, so both objects then point to the same alphabet, which
    // neither owns.
    LetterParams.Alphabet = other.LetterParams.Alphabet;
    LetterParams.AutoBorders = other.LetterParams.AutoBorders;
    CopyValues(other);
    return *this;
}

// Copies the plain numbers one by one and leaves LetterParams to the caller. A new plain member
// must be added here too, or assignment skips it, while the defaulted copy constructor picks it up
// by itself.
void CLetteringParams::CopyValues(const CLetteringParams& other)
{
    ScaleToFitEnvelope = other.ScaleToFitEnvelope;
    EnvelopeAspect = other.EnvelopeAspect;
    EnvelopeCurrentAspect = other.EnvelopeCurrentAspect;
    Continuous = other.Continuous;
    WordSpace = other.WordSpace;
    UseDefaultWordSpace = other.UseDefaultWordSpace;
    FabricType = other.FabricType;
    SizeRange = other.SizeRange;
    FirstLetterDensity = other.FirstLetterDensity;
    MiddleLetterDensity = other.MiddleLetterDensity;
    LastLetterDensity = other.LastLetterDensity;
    FirstLetterHeight = other.FirstLetterHeight;
    MiddleLetterHeight = other.MiddleLetterHeight;
    LastLetterHeight = other.LastLetterHeight;
    ModeEnabled = other.ModeEnabled;
    StLength = other.StLength;
    Height = other.Height;
    WidthPercent = other.WidthPercent;
    SlantAngle = other.SlantAngle;
    RotationAngle = other.RotationAngle;
    Flipx = other.Flipx;
    YSlantAngle = other.YSlantAngle;
    BaselineType = other.BaselineType;
    Horizontal = other.Horizontal;
    Vertical = other.Vertical;
    Radius = other.Radius;
    BaselineAngle = other.BaselineAngle;
    CCW = other.CCW;
    Justification = other.Justification;
    ConnectionType = other.ConnectionType;
    Line = other.Line;
    HorizontalStitchOrder = other.HorizontalStitchOrder;
    VerticalStitchOrder = other.VerticalStitchOrder;
    LetteringSwitch = other.LetteringSwitch;
    AutoKern = other.AutoKern;
    AutoKernSpace = other.AutoKernSpace;
}

} // namespace corvantia
