/*
 * Turns the effects record and flag bits of columns into page values and back, including a density
 * curve held as pixel points of a view. Loading takes the first column whole and merges later
 * ones; storing writes the curve, the edge and the blend bit, then rebuilds the column's stitches.
 * Curve points depend on the drawing size and on the density range, so both must be set before
 * points are converted or a preset is built. The page's densities are in display units, while
 * records and limits are in points, and each crossing goes through the two conversion helpers.
 */
#include "document/pages/EffectsValues.h"

#include "document/pages/ColumnValues.h"
#include "generator/params/StitchParam.h"
#include "objects/core/Outlines.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"
#include "styles/SpecialEffects.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace corvantia {

namespace {

constexpr int kEdgeOne = 0x1;
constexpr int kEdgeTwo = 0x2;
constexpr int kEdgeBits = kEdgeOne | kEdgeTwo;
constexpr int kCustomDensity = 0x4;
constexpr int kAutoBlend = 0x80;
constexpr double kFullLength = 100.0;
constexpr const char* kRangeText = "The maximum must be greater than or equal to the minimum.\nThe valid density range "
                                   "is minimum %f and maximum %f.";

double ToDisplay(double points)
{
    return CurrentHost().Units().FromPoints(PV_DENSITY, points, nullptr, false);
}

double ToPoints(double display)
{
    return CurrentHost().Units().ToPoints(PV_DENSITY, display);
}

int EdgeOfFlags(int flags)
{
    const int bits = flags & kEdgeBits;
    return bits == kEdgeBits ? 3 : bits == kEdgeOne ? 1 : bits == kEdgeTwo ? 2 : 0;
}

int FlagsOfEdge(int edge)
{
    // A mixed edge would come out as 0, the same as no edge, so callers rule it out first.
    return edge == 3 ? kEdgeBits : edge == 1 ? kEdgeOne : edge == 2 ? kEdgeTwo : 0;
}

bool IsCustom(int type)
{
    return type == CurveType::kCustom || type == CurveType::kCustomAlt;
}

void SetBit(int& flags, int bit, bool on)
{
    flags = on ? (flags | bit) : (flags & ~bit);
}

} // namespace

void CEffectsValues::ShownType(int stored, int& type, bool& invert)
{
    // Codes 7 to 10 are moved down by 6, so 9 shows as type 3 inverted. The alternative custom
    // code shows as custom, and a code the page does not know shows as none.
    invert = stored >= CurveType::kFirstInverted && stored <= CurveType::kLastInverted;
    if (invert)
        type = stored - (CurveType::kFirstInverted - CurveType::kLinear);
    else if (stored == CurveType::kCustomAlt)
        type = CurveType::kCustom;
    else if ((stored >= CurveType::kNone && stored <= CurveType::kMix) || stored == CurveType::kAutoDensity)
        type = stored;
    else
        type = CurveType::kNone;
}

int CEffectsValues::StoredType(int type, bool invert)
{
    // Only types 1 to 4 have an inverted code: 3 inverted is stored as 9, while custom stays 5
    // whatever the switch says.
    const bool preset = type >= CurveType::kLinear && type <= CurveType::kWave;
    return preset && invert ? type + (CurveType::kFirstInverted - CurveType::kLinear) : type;
}

void CEffectsValues::SetDrawingSize(int width, int height)
{
    // Both sizes are divisors in the curve conversions, so they are kept at 1 or more.
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
}

double CEffectsValues::DensityPerPixel() const
{
    // A range of 3 to 20 points over 150 pixels gives about 0.113 points a pixel. Equal limits
    // give 0, which has to be checked before dividing by it.
    return (ToPoints(maximumDensity) - ToPoints(minimumDensity)) / m_height;
}

void CEffectsValues::ToCurveSpace(const CurvePoint& point, double& length, double& density) const
{
    length = (point.x - kInset) * (kFullLength / m_width);
    // View y grows downwards, so the bottom of the drawing area is the minimum density: with a
    // height of 150, y 160 is the minimum and y 10 the maximum. A point dragged far below the area
    // stops at the lowest density.
    density = std::max(kLowestDensity, ToPoints(minimumDensity) + (m_height + kInset - point.y) * DensityPerPixel());
}

CurvePoint CEffectsValues::FromCurveSpace(double length, double density, int kind) const
{
    const double perPixel = DensityPerPixel();
    // Reverses the conversion above. A range that is empty or reversed has no usable scale, so the
    // point is put on the bottom line.
    const double y
        = perPixel > 0.0 ? m_height + kInset - (density - ToPoints(minimumDensity)) / perPixel : m_height + kInset;
    return {kInset + length / (kFullLength / m_width), y, kind};
}

// Uses the `invert` member and the density range as well as its argument, so these must be up to
// date before the call. In a view of 300 by 150, the plain linear curve runs from (10, 160) to
// (310, 10).
void CEffectsValues::BuildPreset(int preset)
{
    const double left = kInset;
    const double top = kInset;
    const double right = kInset + m_width;
    const double bottom = kInset + m_height;
    const double centre = (left + right) / 2.0;
    const double perPixel = DensityPerPixel();
    points.clear();
    const auto add = [this](double x, double y, int kind) { points.push_back({x, y, kind}); };
    switch (preset) {
    case CurveType::kLinear:
        add(left, invert ? top : bottom, kCorner);
        add(right, invert ? bottom : top, kCorner);
        break;
    case CurveType::kConvex: {
        const double edge = invert ? top : bottom - 4;
        const double middle = invert ? bottom - 4 : top;
        add(left, edge, kCorner);
        add(centre, middle, kCurve);
        add(right, edge, kCorner);
        break;
    }
    case CurveType::kExponential:
        if (!invert) {
            add(left, bottom, kCorner);
            // In a 300 by 150 view this is (205, 107.5), while the straight line would be at y
            // 62.5 there. Density therefore stays low for longer and rises towards the end; the
            // inverted form falls early instead.
            add(left + 0.65 * m_width, top + 0.65 * m_height, kCurve);
            add(right, top, kCorner);
        } else {
            add(left, top, kCorner);
            add(left + 0.35 * m_width, top + 0.65 * m_height, kCurve);
            add(right, bottom, kCorner);
        }
        break;
    case CurveType::kWave: {
        const double quarter = (left + centre) / 2.0;
        if (!invert) {
            add(left, bottom - 8, kCorner);
            add(quarter, top, kCurve);
            add(right - 75, bottom, kCurve);
            add(right, top, kCorner);
        } else {
            add(left, top, kCorner);
            add(quarter, bottom, kCurve);
            add(right - 75, top, kCurve);
            add(right, bottom - 4, kCorner);
        }
        break;
    }
    default: {
        // One density point above the minimum along the whole object.
        const double y = perPixel > 0.0 ? bottom - 1.0 / perPixel : bottom;
        // With 3 to 20 points over 150 pixels, one point of density is about 8.8 pixels, so the
        // line lies near y 151.2.
        add(left, y, kCorner);
        add(right, y, kCorner);
        break;
    }
    }
}

void CEffectsValues::TakeRecord(const CSpecialEffects& record, int flags)
{
    // The range is set first and the type with its inversion second, because both ways of filling
    // the points below read them.
    minimumDensity = ToDisplay(record.GetMinDensity());
    maximumDensity = ToDisplay(record.GetMaxDensity());
    ShownType(record.GetCustomDensityType(), type, invert);
    // A custom code without any control points goes to the preset builder, which gives it the flat
    // line.
    if (IsCustom(record.GetCustomDensityType()) && !record.GetCurvePoints().empty()) {
        points.clear();
        for (const auto& control : record.GetCurvePoints()) {
            const CPoint2D at = control->GetPoint();
            points.push_back(FromCurveSpace(at.x, at.y, control->GetType() == kCurve ? kCurve : kCorner));
        }
    } else {
        BuildPreset(type);
    }
    edge = EdgeOfFlags(flags);
    edgeWidth = record.GetEdgeWidth();
    autoBlend = (flags & kAutoBlend) ? 1 : 0;
}

void CEffectsValues::LoadFromDefaults(const CPrjDefaults& defaults)
{
    TakeRecord(defaults.Effects, static_cast<int>(defaults.Effects.m_nFlags));
    loaded = true;
}

bool CEffectsValues::LoadFromObject(const COutlines& object)
{
    if (!CColumnValues::IsEditedColumn(object))
        return false;
    const int flags = object.m_stitchParam.m_nFlags;
    // Stands in for a column without effects, so that the comparisons below need no separate case.
    CSpecialEffects none;
    const CSpecialEffects& record = object.m_pEffects ? *object.m_pEffects : none;
    const int storedType = record.GetCustomDensityType();
    // Loading from the defaults sets this flag too, so values that are to start from a column need
    // a fresh object.
    if (!loaded) {
        TakeRecord(record, flags);
        // Replaces the width just taken from the record, because a column without one keeps its
        // width in the stitch parameters.
        edgeWidth = object.m_pEffects ? record.GetEdgeWidth() : object.m_stitchParam.m_dEdgeWidth;
        m_firstType = storedType;
        loaded = true;
        return true;
    }
    // Stored codes are compared, not shown types: 1 and 7 both show as linear but differ in
    // inversion. Custom curves count as differing even when the codes match, since their points
    // are not compared.
    if (storedType != m_firstType || IsCustom(storedType) || IsCustom(m_firstType))
        type = CurveType::kMix;
    const double minimum = ToDisplay(record.GetMinDensity());
    const double maximum = ToDisplay(record.GetMaxDensity());
    // Densities have no mark for mixed, so differing ranges fall back to the default one, and that
    // is the range a later store of a curve writes.
    if (minimum != minimumDensity || maximum != maximumDensity) {
        minimumDensity = ToDisplay(kDefaultMinimum);
        maximumDensity = ToDisplay(kDefaultMaximum);
    }
    const double width = object.m_pEffects ? record.GetEdgeWidth() : object.m_stitchParam.m_dEdgeWidth;
    if (width != edgeWidth) {
        edgeWidth = 0.0;
        // Keeps the 0 that stands for mixed from being stored as a real width until the flag is
        // set again.
        widthEdited = false;
    }
    if (EdgeOfFlags(flags) != edge)
        edge = kMixed;
    if (((flags & kAutoBlend) ? 1 : 0) != autoBlend)
        autoBlend = kMixedCheck;
    return true;
}

bool CEffectsValues::Validate()
{
    const double lowest = ToDisplay(kLowestDensity);
    const double highest = ToDisplay(kHighestDensity);
    if (minimumDensity <= maximumDensity && maximumDensity <= highest && minimumDensity >= lowest)
        return true;
    // Reached for any broken limit, but only a density beyond an outer limit is reset below. A
    // minimum of 30 with a maximum of 20 inside the limits is reported and left as typed, and the
    // answer is false even after a reset.
    char text[256];
    std::snprintf(text, sizeof text, kRangeText, lowest, highest);
    CurrentPrompts().Tell(text, PromptIcon::Warning);
    if (maximumDensity > highest)
        maximumDensity = ToDisplay(kDefaultMaximum);
    if (minimumDensity < lowest)
        minimumDensity = ToDisplay(kDefaultMinimum);
    return false;
}

void CEffectsValues::StoreCurve(CSpecialEffects& record) const
{
    std::vector<std::unique_ptr<DigitizePoint>> controls;
    for (std::size_t i = 0; i < points.size(); ++i) {
        double length = 0.0;
        double density = 0.0;
        ToCurveSpace(points[i], length, density);
        // The ends are pinned to 0 and 100 percent whatever their x, so that the curve covers the
        // whole column. The last test wins for a single point, which lands at 100.
        if (i == 0)
            length = 0.0;
        if (i + 1 == points.size())
            length = kFullLength;
        controls.push_back(std::make_unique<DigitizePoint>(CPoint2D(length, density), points[i].kind));
    }
    record.SetCustomDensityType(StoredType(type, invert));
    record.SetCurveScaleX(kFullLength / m_width);
    record.SetCurveScaleY(DensityPerPixel());
    record.SetCurveOffsetY(m_height);
    record.SetMinDensity(ToPoints(minimumDensity));
    record.SetMaxDensity(ToPoints(maximumDensity));
    record.CopyCurvePoints(controls);
}

bool CEffectsValues::StoreToObject(COutlines& object) const
{
    if (!CColumnValues::IsEditedColumn(object) || !object.HasEditableOutline(false))
        return false;
    CStitchParam& p = object.m_stitchParam;
    // A mixed type leaves the column's own curve untouched, and its blend bit with it.
    if (type != CurveType::kMix) {
        if (autoBlend != kMixedCheck)
            SetBit(p.m_nFlags, kAutoBlend, autoBlend == 1);
        if (type != CurveType::kNone) {
            if (!object.m_pEffects)
                object.m_pEffects = std::make_unique<CSpecialEffects>();
            StoreCurve(*object.m_pEffects);
            p.m_nFlags |= kCustomDensity;
            // Points into the effects record the column owns, so it must be cleared whenever that
            // record goes.
            p.m_pEffectCurve = &object.m_pEffects->GetCurve();
        } else {
            p.m_nFlags &= ~kCustomDensity;
            p.m_pEffectCurve = nullptr;
            if (object.m_pEffects)
                object.m_pEffects->ClearCustomDensity();
        }
    }
    // A mixed edge comes this way too: the width may be stored, but the edge bits stay as they
    // were.
    if (edge != 0) {
        if (!object.m_pEffects)
            object.m_pEffects = std::make_unique<CSpecialEffects>();
        if (widthEdited) {
            object.m_pEffects->SetEdgeWidth(edgeWidth);
            // The width is kept in both places, so loading finds it here once the record has been
            // dropped.
            p.m_dEdgeWidth = edgeWidth;
        }
        if (edge != kMixed)
            p.m_nFlags = (p.m_nFlags & ~kEdgeBits) | FlagsOfEdge(edge);
    } else {
        p.m_nFlags &= ~kEdgeBits;
        if (object.m_pEffects && widthEdited) {
            object.m_pEffects->SetEdgeWidth(edgeWidth);
            p.m_dEdgeWidth = edgeWidth;
        }
    }
    // A record that no effect needs any more goes.
    if (object.m_pEffects && (p.m_nFlags & (kEdgeBits | kCustomDensity)) == 0) {
        object.m_pEffects.reset();
        p.m_pEffectCurve = nullptr;
    }
    // The record repeats the column's flags, so they are copied only after the last change to
    // them.
    if (object.m_pEffects)
        object.m_pEffects->m_nFlags = static_cast<std::uint32_t>(p.m_nFlags);
    // The rebuild waits until flags, curve pointer and record agree, since stitches made earlier
    // would follow the old values.
    object.GetParamsRecord(object.Style(), object.ObjectType(), 1, 0);
    object.CalcWireframeAt(CPoint2D(0, 0), 4);
    object.GenerateStitches(1);
    return true;
}

void CEffectsValues::StoreToDefaults(CPrjDefaults& defaults) const
{
    CSpecialEffects& record = defaults.Effects;
    // Changes are gathered in a local copy and written back at the end. The record is part of the
    // defaults, so with no effect left it is cleared of its curve, not removed.
    int flags = static_cast<int>(record.m_nFlags);
    if (autoBlend != kMixedCheck)
        SetBit(flags, kAutoBlend, autoBlend == 1);
    if (type != CurveType::kMix) {
        if (type != CurveType::kNone) {
            StoreCurve(record);
            flags |= kCustomDensity;
        } else {
            record.ClearCustomDensity();
            flags &= ~kCustomDensity;
        }
    }
    if (edge != kMixed)
        flags = (flags & ~kEdgeBits) | FlagsOfEdge(edge);
    if (widthEdited)
        record.SetEdgeWidth(edgeWidth);
    record.m_nFlags = static_cast<std::uint32_t>(flags);
}

} // namespace corvantia
