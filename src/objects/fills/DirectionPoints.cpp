/*
 * Keeps a guide line as a run whose end points carry special kinds, and stores it in an archive.
 * For the wireframe the ends first get plain kinds, then the run computes its outline, a radial
 * line adds its circle, and the ends are marked again.
 */
#include "objects/fills/DirectionPoints.h"

#include "objects/core/ObjectTypes.h"
#include "platform/serial/Archive.h"
#include "stitches/points/PointKinds.h"

#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

constexpr int kCircleKind = PointKind::ArcSample;

bool IsPlainKind(short kind)
{
    return kind == PointKind::Corner || kind == PointKind::Curve;
}

} // namespace

const CRuntimeClass CDirectionPoints::classRecord{"CDirectionPoints",
    VersionableSchema | CDirectionPoints::CurrentSchema, &CreateInstance<CDirectionPoints>, &CWalk::classRecord, {}};

CDirectionPoints::~CDirectionPoints() = default;

const CRuntimeClass* CDirectionPoints::GetRuntimeClass() const
{
    return &classRecord;
}

int CDirectionPoints::ObjectType() const
{
    return ObjectTypeCode::kDirectionPoints;
}

// The base part is handled under its own schema number, so this class's number is put back before
// its own field. Reading must keep the order of writing: walk schema, walk body, radial flag.
void CDirectionPoints::Serialize(CArchive& ar)
{
    const std::uint32_t schema = ar.GetObjectSchema();
    std::uint32_t walkSchema = ar.IsStoring() ? ar.StoreSchemaOf(CWalk::classRecord) & ~VersionableSchema : 0;
    std::int32_t radial = m_bRadial;
    if (ar.IsStoring()) {
        ar << walkSchema;
        ar.SetObjectSchema(walkSchema);
        CWalk::Serialize(ar);
        ar.SetObjectSchema(schema);
        ar << radial;
        return;
    }
    ar >> walkSchema;
    ar.SetObjectSchema(walkSchema);
    CWalk::Serialize(ar);
    ar.SetObjectSchema(schema);
    ar >> radial;
    m_bRadial = radial;
}

void CDirectionPoints::CalcWireframeAt(const CPoint2D& position, int kind)
{
    const bool appended = kind == PointKind::Corner || kind == PointKind::Curve;
    if (appended) {
        m_mainPoints.Append(position, m_mainPoints.empty() ? PointKind::Corner : static_cast<short>(kind));
        kind = 4;
    }
    if (m_mainPoints.empty())
        return;
    DigitizePoint* first = m_mainPoints.front();
    DigitizePoint* last = m_mainPoints.back();
    // The base calculation must meet plain ends, so direction kinds left by an earlier call are
    // taken off first.
    if (!IsPlainKind(first->GetType()))
        first->SetType(PointKind::Corner);
    if (!IsPlainKind(last->GetType()))
        last->SetType(PointKind::Corner);
    CWalk::CalcWireframeAt(position, kind);
    if (m_bRadial)
        AppendCircle();
    if (m_bRadial) {
        first->SetType(PointKind::RadialCentre);
        last->SetType(PointKind::RadialRadius);
    } else if (!appended) {
        // After an append a line that is not radial keeps its plain ends; a later call with
        // another kind marks them.
        first->SetType(PointKind::DirectionStart);
        last->SetType(PointKind::DirectionEnd);
    }
}

void CDirectionPoints::AppendCircle()
{
    const CPoint2D centre = m_mainPoints.front()->GetPoint();
    const CPoint2D rim = m_mainPoints.back()->GetPoint();
    const double radius = std::hypot(rim.x - centre.x, rim.y - centre.y);
    // Steps 0 to 62 give angles up to 6.2, and step 63 (6.3) passes the full turn. With the
    // closing point at angle 0 that makes 64 points, so the circle ends exactly where it began.
    for (int step = 0;; ++step) {
        const double angle = step * kCircleStep;
        if (angle >= 2.0 * std::numbers::pi)
            break;
        m_outlinePts0.emplace_back(centre + CPoint2D(std::cos(angle), std::sin(angle)) * radius, kCircleKind);
    }
    m_outlinePts0.emplace_back(centre + CPoint2D(radius, 0.0), kCircleKind);
}

} // namespace corvantia
