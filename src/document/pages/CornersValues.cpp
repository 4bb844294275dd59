/*
 * Merges the cap, mitre and smooth settings of columns into page values and writes them back as
 * corner flags and lengths. Angles and lengths are shared by all loaded columns, while the three
 * checks are kept separately for single lines and matched columns. Objects are loaded in points,
 * FinishLoading then converts the lengths and fills in a kind that was not loaded, and storing
 * skips or preserves whatever stayed mixed. Every object must be loaded before FinishLoading,
 * because merging compares points.
 */
#include "document/pages/CornersValues.h"

#include "objects/columns/Column.h"
#include "objects/core/ObjectTypes.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <cmath>

namespace corvantia {

namespace {

// Third state of a check, beside 0 for off and 1 for on.
constexpr int kMixed = 2;

void Merge(int& state, int value)
{
    if (state != kMixed && state != value)
        state = kMixed;
}

void MergeChecks(CornerChecks& into, const CornerChecks& other)
{
    Merge(into.cap, other.cap);
    Merge(into.miter, other.miter);
    Merge(into.smooth, other.smooth);
}

double ToDisplay(double points)
{
    return CurrentHost().Units().FromPoints(PV_STITCH_LEN, points, nullptr, false);
}

int ToPoints(double display)
{
    // The stored lengths are whole points, so the converted value is rounded to the nearest one:
    // 12.6 becomes 13, where a plain cast would give 12.
    return static_cast<int>(std::lround(CurrentHost().Units().ToPoints(PV_STITCH_LEN, display)));
}

} // namespace

CornerChecks CornerChecksOf(int flags)
{
    // Either mitre method ticks the one mitre check; which method it was is kept apart, in the
    // method field.
    return {(flags & CornerFlag::kCap) ? 1 : 0, (flags & (CornerFlag::kMiterType1 | CornerFlag::kMiterType2)) ? 1 : 0,
        (flags & CornerFlag::kSmooth) ? 1 : 0};
}

int ComposeCornerFlags(int flags, const CornerChecks& checks, bool miterType2)
{
    // Built from zero, so only the cap, mitre and smooth bits can come out. With cap off, mitre
    // mixed and smooth on, an object flagged kCap and kMiterType2 ends with kMiterType2 and
    // kSmooth.
    int result = 0;
    if (checks.cap == kMixed)
        result |= flags & CornerFlag::kCap;
    else if (checks.cap)
        result |= CornerFlag::kCap;
    // A mixed miter leaves each object's mitre as it was, by whichever method it is mitred.
    if (checks.miter == kMixed)
        result |= flags & (CornerFlag::kMiterType1 | CornerFlag::kMiterType2);
    else if (checks.miter)
        result |= miterType2 ? CornerFlag::kMiterType2 : CornerFlag::kMiterType1;
    if (checks.smooth == kMixed)
        result |= flags & CornerFlag::kSmooth;
    else if (checks.smooth)
        result |= CornerFlag::kSmooth;
    return result;
}

void CCornersValues::TakeLengths(float miter, int miterOverlapPoints, float cap, int capOverlapPoints, int maxCapPoints)
{
    miterAngle = miter;
    miterOverlap = miterOverlapPoints;
    capAngle = cap;
    capOverlap = capOverlapPoints;
    maxCapStitchLength = maxCapPoints;
    // Tells FinishLoading that conversion is due. MergeLengths need not set it, since it only runs
    // after this method.
    m_inPoints = true;
}

void CCornersValues::MergeLengths(
    float miter, int miterOverlapPoints, float cap, int capOverlapPoints, int maxCapPoints)
{
    // Angles and the longest cap stitch use 0 as their mixed marker, the overlaps kMixedOverlap.
    // Once set, a marker stays, as merging can only write it again.
    if (miterAngle != miter)
        miterAngle = 0.0f;
    if (capAngle != cap)
        capAngle = 0.0f;
    if (maxCapStitchLength != maxCapPoints)
        maxCapStitchLength = 0.0;
    if (miterOverlap != miterOverlapPoints)
        miterOverlap = kMixedOverlap;
    if (capOverlap != capOverlapPoints)
        capOverlap = kMixedOverlap;
}

void CCornersValues::LoadFromDefaults(const CPrjDefaults& defaults)
{
    TakeLengths(defaults.MiterAngle, defaults.MiterOverlap, defaults.CapAngle, defaults.CapOverlap,
        defaults.MaxCapStitchLength);
    singleline = CornerChecksOf(defaults.CapFlags);
    column1 = CornerChecksOf(defaults.MiterFlags);
    method = (defaults.CapFlags & CornerFlag::kMiterType2) ? kMethodType2 : kMethodType1;
    // Marking everything as loaded makes the FinishLoading call below convert the lengths without
    // replacing the checks just read.
    singlelineLoaded = column1Loaded = loaded = true;
    FinishLoading(defaults, false);
}

bool CCornersValues::LoadFromObject(COutlines& object)
{
    const int type = object.ObjectType();
    auto* column = dynamic_cast<CColumn*>(&object);
    if (!column || (type != ObjectTypeCode::kSingleLineColumn && type != ObjectTypeCode::kColumnMatched))
        return false; // a complex fill here has no column of its own to stand for it
    // The column's A angle and cut length belong to the mitre, its B angle, offset and longest
    // span to the cap. StoreToObject uses the same pairing.
    if (!loaded)
        TakeLengths(column->m_fCornerAngleA, column->m_nCornerCutLength, column->m_fCornerAngleB,
            column->m_nCornerOffset, column->m_nCornerMaxSpan);
    else
        MergeLengths(column->m_fCornerAngleA, column->m_nCornerCutLength, column->m_fCornerAngleB,
            column->m_nCornerOffset, column->m_nCornerMaxSpan);
    loaded = true;
    const CornerChecks checks = CornerChecksOf(column->m_nCornerFlags);
    const bool singleRail = type == ObjectTypeCode::kSingleLineColumn;
    // The references pick the flag and checks of this object's kind, so the first column of each
    // kind sets its checks even when lengths are already merging.
    bool& kindLoaded = singleRail ? singlelineLoaded : column1Loaded;
    CornerChecks& kind = singleRail ? singleline : column1;
    if (!kindLoaded) {
        kind = checks;
        // Set by the first column of each kind, so when both kinds are loaded, the kind that
        // appears second decides the method.
        method = (column->m_nCornerFlags & CornerFlag::kMiterType2) ? kMethodType2 : kMethodType1;
        kindLoaded = true;
    } else {
        MergeChecks(kind, checks);
    }
    return true;
}

void CCornersValues::FinishLoading(const CPrjDefaults& defaults, bool allDesigns)
{
    if (m_inPoints) {
        if (miterOverlap != kMixedOverlap)
            miterOverlap = ToDisplay(miterOverlap);
        if (capOverlap != kMixedOverlap)
            capOverlap = ToDisplay(capOverlap);
        if (maxCapStitchLength != 0.0)
            maxCapStitchLength = ToDisplay(maxCapStitchLength);
        m_inPoints = false;
    }
    // A kind that was not loaded gets all checks mixed, and storing to it then keeps its flags. In
    // the all-designs mode it shows the defaults' checks instead.
    const CornerChecks mixed{kMixed, kMixed, kMixed};
    if (!singlelineLoaded)
        singleline = allDesigns ? CornerChecksOf(defaults.CapFlags) : mixed;
    if (!column1Loaded)
        column1 = allDesigns ? CornerChecksOf(defaults.MiterFlags) : mixed;
}

void CCornersValues::StoreToDefaults(CPrjDefaults& defaults) const
{
    // Zero is the mixed marker here, so only positive angles and cap lengths are written.
    if (capAngle > 0.0f)
        defaults.CapAngle = capAngle;
    if (capOverlap != kMixedOverlap)
        defaults.CapOverlap = ToPoints(capOverlap);
    if (maxCapStitchLength > 0.0)
        defaults.MaxCapStitchLength = ToPoints(maxCapStitchLength);
    if (miterAngle > 0.0f)
        defaults.MiterAngle = miterAngle;
    if (miterOverlap != kMixedOverlap)
        defaults.MiterOverlap = ToPoints(miterOverlap);
    const bool type2 = method == kMethodType2;
    // One method serves both words, but it touches only a mitre that is switched on; a mixed one
    // keeps the method it has.
    defaults.CapFlags = ComposeCornerFlags(defaults.CapFlags, singleline, type2);
    defaults.MiterFlags = ComposeCornerFlags(defaults.MiterFlags, column1, type2);
}

bool CCornersValues::StoreToObject(COutlines& object) const
{
    const int type = object.ObjectType();
    auto* column = dynamic_cast<CColumn*>(&object);
    if (!column || (type != ObjectTypeCode::kSingleLineColumn && type != ObjectTypeCode::kColumnMatched))
        return false;
    if (capAngle > 0.0f)
        column->m_fCornerAngleB = capAngle;
    if (capOverlap != kMixedOverlap)
        column->m_nCornerOffset = ToPoints(capOverlap);
    if (maxCapStitchLength > 0.0)
        column->m_nCornerMaxSpan = ToPoints(maxCapStitchLength);
    if (miterAngle > 0.0f)
        column->m_fCornerAngleA = miterAngle;
    if (miterOverlap != kMixedOverlap)
        column->m_nCornerCutLength = ToPoints(miterOverlap);
    // The object's present flags go into the composition, so mixed checks resolve separately for
    // each column.
    const CornerChecks& checks = type == ObjectTypeCode::kSingleLineColumn ? singleline : column1;
    column->m_nCornerFlags = ComposeCornerFlags(column->m_nCornerFlags, checks, method == kMethodType2);
    column->CalcWireframeAt(CPoint2D(0, 0), 4);
    column->GenerateStitches(1);
    return true;
}

int CCornersValues::Problem() const
{
    // Cap and mitre must both be on within the same kind to clash, and a mixed check (2) counts as
    // on. With both angles at 60 and a kind that has both ticked, the result is kSameAngles.
    const bool both = (singleline.miter && singleline.cap) || (column1.miter && column1.cap);
    return miterAngle == capAngle && capAngle > 0.0f && both ? PageText::kSameAngles : 0;
}

bool CCornersValues::HasEffects() const
{
    // A mixed check counts as an effect, since at least one loaded column has it. Kinds not loaded
    // are left out, because their checks are only fillers from FinishLoading.
    const auto any = [](const CornerChecks& c) { return c.cap != 0 || c.miter != 0 || c.smooth != 0; };
    return (singlelineLoaded && any(singleline)) || (column1Loaded && any(column1));
}

} // namespace corvantia
