/*
 * Keeps a custom density profile as control points plus a curve sampled from them, and moves the
 * profile and the random edge between the object, the fill engine's records, a style and an
 * archive. RebuildCurve maps the control points into a drawing plane with ToCurve, passes them to
 * the registered builder, and TakeCurveFromPlane maps the result back with FromCurve. The mappings
 * use the scales, the offset and the lower density, so these must be set before a rebuild. The
 * curve itself is not archived; loading samples it again.
 */
#include "styles/SpecialEffects.h"

#include "fillengine/params/CustDensParams.h"
#include "fillengine/params/StitchParams.h"
#include "platform/serial/Archive.h"
#include "stitches/points/PointKinds.h"

namespace corvantia {
namespace {

constexpr double kPlaneOrigin = 10.0;
constexpr double kHalf = 0.5;
constexpr double kLowestDensity = 1.0;
constexpr double kProfileEnd = 100.0;
constexpr int kBlendFlag = static_cast<int>(CSpecialEffects::kBlendOn);
constexpr std::uint32_t kNoSchema = 0xFFFF;

CurveBuilder g_curveBuilder = nullptr;

CObject* CreateSpecialEffects()
{
    return new CSpecialEffects;
}

constexpr std::uint16_t kDownLevelSchemas[] = {2, 2, 2, 2, 2, 2, 2};

} // namespace

const CRuntimeClass CSpecialEffects::classRecord{"CSpecialEffects", VersionableSchema | CSpecialEffects::CurrentSchema,
    &CreateSpecialEffects, &CObject::classRecord, kDownLevelSchemas};

// The builder is shared by all effects objects. Registering one does not resample existing
// objects, so it has to be in place before profiles are loaded or copied.
void SetEffectCurveBuilder(CurveBuilder builder)
{
    g_curveBuilder = builder;
}

CSpecialEffects::CSpecialEffects(const CSpecialEffects& other) : CObject(other)
{
    *this = other;
}

CSpecialEffects::~CSpecialEffects() = default;

CSpecialEffects& CSpecialEffects::operator=(const CSpecialEffects& other)
{
    if (this == &other)
        return *this;
    m_dEdgeWidth = other.m_dEdgeWidth;
    m_nType = other.m_nType;
    m_dMinDensity = other.m_dMinDensity;
    m_dMaxDensity = other.m_dMaxDensity;
    m_nFlags = other.m_nFlags;
    m_dScaleX = other.m_dScaleX;
    m_dScaleY = other.m_dScaleY;
    m_dOffsetY = other.m_dOffsetY;
    // Comes last because the rebuild it may start reads the type, scales, offset and lower density
    // copied above.
    CopyCurvePoints(other.m_controlPoints);
    return *this;
}

// Keeps the 0x4 bit in step with the type: 0 clears it, other values set it. Control points and
// curve stay as they are.
void CSpecialEffects::SetCustomDensityType(int type)
{
    m_nType = type;
    if (type != 0)
        m_nFlags |= kCustomDensityOn;
    else
        m_nFlags &= ~kCustomDensityOn;
}

void CSpecialEffects::ClearCustomDensity()
{
    m_nFlags &= ~kCustomDensityOn;
    m_nType = 0;
    ClearCurve();
}

void CSpecialEffects::ClearCurve()
{
    m_controlPoints.clear();
    m_curve.clear();
}

void CSpecialEffects::CopyCurvePoints(const std::vector<std::unique_ptr<DigitizePoint>>& points)
{
    // The copies are made before the old points go, so an object's own GetCurvePoints() can be
    // passed, and a failed allocation leaves the profile unchanged. The pointers must not be null.
    std::vector<std::unique_ptr<DigitizePoint>> copies;
    copies.reserve(points.size());
    for (const auto& point : points)
        copies.push_back(std::make_unique<DigitizePoint>(*point));
    ClearCurve();
    m_controlPoints = std::move(copies);
    if (m_nType != 0)
        RebuildCurve();
}

// Shifts the point by 10 and turns the density axis over. With scales 1, offset 0 and lower
// density 3, (50, 13) becomes (60, 0), since 50 / 1 + 10 = 60 and 0 + 10 - (13 - 3) / 1 = 0. The
// scales divide, so they must not be zero.
void CSpecialEffects::ToCurve(DigitizePt& point) const
{
    const CPoint2D p = point.GetPoint();
    point.SetPoint({p.x / m_dScaleX + kPlaneOrigin, m_dOffsetY + kPlaneOrigin - (p.y - m_dMinDensity) / m_dScaleY});
}

// Reverses ToCurve and adds 0.5 to both coordinates: with the same settings (60, 0) comes back as
// (50.5, 13.5). A density below 1 is raised to 1, so a smoothed curve that swings too low cannot
// yield zero or a negative value.
void CSpecialEffects::FromCurve(DigitizePt& point) const
{
    const CPoint2D p = point.GetPoint();
    double y = (m_dOffsetY + kPlaneOrigin - p.y) * m_dScaleY + m_dMinDensity + kHalf;
    if (y < kLowestDensity)
        y = kLowestDensity;
    point.SetPoint({(p.x - kPlaneOrigin) * m_dScaleX + kHalf, y});
}

void CSpecialEffects::WriteCurveInto(CSGCustDensParams& density) const
{
    constexpr double kFullPercent = 100.0;
    if (!density.Curve)
        density.Curve = std::make_unique<CSGCustDensCurve>();
    // The limits come from the record passed in and not from this object, so they must be filled
    // in before the call. With limits 3 and 20, a control point at 11.5 gives 8.5 / 17 * 100 = 50.
    // Equal limits give 0 instead of a division by zero.
    const double range = density.CustomDensityMax - density.CustomDensityMin;
    density.Curve->BeginAddSplinePoints();
    for (const auto& control : m_controlPoints) {
        const double y = range != 0.0 ? (control->GetY() - density.CustomDensityMin) / range * kFullPercent : 0.0;
        const int kind = control->GetType() == PointKind::Curve ? CustDensPoint::kSmooth : CustDensPoint::kCorner;
        density.Curve->AddPoint(control->GetX(), y, kind);
    }
    density.Curve->EndAddSplinePoints();
}

void CSpecialEffects::RebuildCurve()
{
    // An early return leaves m_curve alone. After CopyCurvePoints or Serialize, which clear it
    // first, the curve is then empty.
    if (m_controlPoints.empty() || !g_curveBuilder)
        return;
    std::vector<DigitizePt> plane;
    plane.reserve(m_controlPoints.size());
    for (const auto& control : m_controlPoints) {
        DigitizePt point(*control);
        ToCurve(point);
        plane.push_back(point);
    }
    try {
        // The builder finishes before TakeCurveFromPlane clears m_curve, so an exception from the
        // builder cannot cost the old samples.
        TakeCurveFromPlane(g_curveBuilder(plane));
    } catch (...) {
        // A profile that cannot be smoothed keeps the curve it had.
    }
}

void CSpecialEffects::TakeCurveFromPlane(const std::vector<DigitizePt>& planePoints)
{
    m_curve.clear();
    m_curve.reserve(planePoints.size());
    for (const DigitizePt& planePoint : planePoints) {
        DigitizePt point = planePoint;
        FromCurve(point);
        m_curve.push_back(point);
    }
    if (m_curve.empty())
        return;
    // FromCurve's extra half would put a start at 0 on 0.5, so the ends are pinned to exactly 0
    // and 100. A single sample is both front and back and ends up at 100.
    m_curve.front().SetPoint({0.0, m_curve.front().GetPoint().y});
    m_curve.back().SetPoint({kProfileEnd, m_curve.back().GetPoint().y});
}

void CSpecialEffects::ExchangeCustomDensity(CSGCustDensParams& params, int& stitchFlags, bool toEngine)
{
    if (toEngine) {
        // Types from 7 on travel as a base type and a reverse switch: 8 goes out as type 2 with
        // reverse 1, and comes back as 2 + 6 = 8.
        const bool reversed = m_nType >= kFirstReversedType;
        params.CustomDensityReverse = reversed ? 1 : 0;
        params.CustomDensityType = reversed ? m_nType - kReversedOffset : m_nType;
        params.CustomDensityMin = m_dMinDensity;
        params.CustomDensityMax = m_dMaxDensity;
        params.CustomBlend = (stitchFlags & kBlendFlag) != 0 ? 1 : 0;
        return;
    }
    SetCustomDensityType(
        params.CustomDensityReverse != 0 ? params.CustomDensityType + kReversedOffset : params.CustomDensityType);
    m_dMinDensity = params.CustomDensityMin;
    m_dMaxDensity = params.CustomDensityMax;
    if (params.CustomBlend != 0)
        stitchFlags |= kBlendFlag;
    else
        stitchFlags &= ~kBlendFlag;
}

void CSpecialEffects::ExchangeWithStyle(CSGCustDensParams& density, CSGStitchLineParams& fill, bool toStyle)
{
    int flags = static_cast<int>(m_nFlags);
    ExchangeCustomDensity(density, flags, toStyle);
    if (toStyle) {
        density.CustomDensity = (m_nFlags & kCustomDensityOn) ? 1 : 0;
        const std::uint32_t sides = m_nFlags & kRandomEdgeSides;
        fill.RandomEdge = sides != 0 ? 1 : 0;
        // An edge that is off keeps the sides chosen last, so that turning it on again brings them back.
        if (sides != 0)
            fill.RandomEdgeType = static_cast<std::int32_t>(sides);
        fill.RandomEdgeWidth = m_dEdgeWidth;
        return;
    }
    // The copy in flags predates the setter's change to the 0x4 bit, and that bit is cleared here
    // anyway, so the style's own switch decides. A style with type 2 and CustomDensity 0 keeps the
    // type with the profile off.
    m_nFlags = static_cast<std::uint32_t>(flags) & ~(kCustomDensityOn | kRandomEdgeSides);
    if (density.CustomDensity != 0)
        m_nFlags |= kCustomDensityOn;
    // The mask stops other bits of RandomEdgeType from turning on the blend or the custom density.
    if (fill.RandomEdge != 0)
        m_nFlags |= static_cast<std::uint32_t>(fill.RandomEdgeType) & kRandomEdgeSides;
    m_dEdgeWidth = fill.RandomEdgeWidth;
}

void CSpecialEffects::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const std::uint32_t schema = ar.StoreSchemaOf(classRecord);
        if (schema != CurrentSchema)
            throw CArchiveException(CArchiveException::badIndex, "effects: layout cannot be written");
        ar << static_cast<std::int32_t>(schema);
        ar.WriteCount(m_controlPoints.size());
        for (const auto& point : m_controlPoints)
            ar.WriteObject(point.get());
        ar << static_cast<std::int32_t>(m_nType) << m_dEdgeWidth << m_dMinDensity << m_dMaxDensity << m_dScaleX
           << m_dScaleY << m_dOffsetY << m_nFlags;
        return;
    }
    const std::uint32_t schema = ar.GetObjectSchema();
    if (schema < 1 || schema > CurrentSchema)
        throw CArchiveException(CArchiveException::badSchema, "effects: unknown stored layout");
    ar.ReadValue<std::int32_t>(); // the stored schema word; the schema in force is the archive's
    const std::size_t count = ar.ReadCount();
    // Points are gathered locally, so a damaged record throws while the old profile is still in
    // place.
    std::vector<std::unique_ptr<DigitizePoint>> points;
    for (std::size_t i = 0; i < count; ++i) {
        points.emplace_back(ar.ReadOwnedObjectOf<DigitizePoint>());
        // Every control point is written as an object; an empty reference is a damaged record.
        if (!points.back())
            throw CArchiveException(CArchiveException::badIndex, "effects: a control point is missing");
    }
    m_controlPoints = std::move(points);
    m_curve.clear();
    m_nType = ar.ReadValue<std::int32_t>();
    m_dEdgeWidth = ar.ReadValue<double>();
    m_dMinDensity = ar.ReadValue<double>();
    m_dMaxDensity = ar.ReadValue<double>();
    m_dScaleX = ar.ReadValue<double>();
    m_dScaleY = ar.ReadValue<double>();
    m_dOffsetY = ar.ReadValue<double>();
    // Schema 1 ends before the flags; m_nFlags then keeps its value, which is 0 in a newly built
    // object.
    if (schema >= 2)
        m_nFlags = ar.ReadValue<std::uint32_t>();
    // Must follow the reads above, because the mappings need the scales, the offset and the lower
    // density.
    if (m_nType != 0)
        RebuildCurve();
}

// When reading, the stored schema is returned and the argument matters only if it is 0xFFFF. The
// stored schema also stays set in the archive for the record that follows, so a caller that still
// needs the outer schema must save and restore it.
std::uint32_t SerializeRecordSchema(std::uint32_t schema, CArchive& ar)
{
    if (schema == kNoSchema)
        return 0;
    if (ar.IsStoring()) {
        ar << schema;
        return schema;
    }
    const auto stored = ar.ReadValue<std::uint32_t>();
    ar.SetObjectSchema(stored);
    return stored;
}

// The field order is the format, so both branches have to change together. The version word is
// read to keep the stream aligned and does not select a layout.
void CCapMiterParams::Serialize(CArchive& ar)
{
    constexpr std::int32_t kVersion = 1;
    if (ar.IsStoring()) {
        ar << kVersion << MiterAngle << static_cast<std::int32_t>(MiterOverlap) << CapAngle
           << static_cast<std::int32_t>(CapOverlap) << CapMaxStLen << static_cast<std::int32_t>(Miter)
           << static_cast<std::int32_t>(Cap) << static_cast<std::int32_t>(Smooth)
           << static_cast<std::int32_t>(MiterType);
        return;
    }
    ar.ReadValue<std::int32_t>();
    MiterAngle = ar.ReadValue<double>();
    MiterOverlap = ar.ReadValue<std::int32_t>();
    CapAngle = ar.ReadValue<double>();
    CapOverlap = ar.ReadValue<std::int32_t>();
    CapMaxStLen = ar.ReadValue<double>();
    Miter = ar.ReadValue<std::int32_t>();
    Cap = ar.ReadValue<std::int32_t>();
    Smooth = ar.ReadValue<std::int32_t>();
    MiterType = ar.ReadValue<std::int32_t>();
}

} // namespace corvantia
