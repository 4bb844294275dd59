#include "objects/vectors/VectorFillOutput.h"

#include "geometry/points/SegmentIntersection.h"
#include "geometry/points/VectorMath.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutputSinks.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorFill.h"

#include <cfloat>

namespace corvantia {

namespace {

/// Wireframe corners closer than this to the corner before them make that corner a curve point for the run,
/// so that short zigzags of the outline are not stitched as sharp turns.
constexpr double kShortCornerDistance = 30.0;
constexpr double kUnsetCoordinate = 32000.0;

bool IsFillLike(const COutlines& object)
{
    const int type = object.ObjectType();
    return type == ObjectTypeCode::kVectorFill || type == ObjectTypeCode::kOutlineGroup
        || type == ObjectTypeCode::kComplexFill;
}

bool IsUnplaced(const DigitizePoint* point)
{
    return !point || (point->GetX() == kUnsetCoordinate && point->GetY() == kUnsetCoordinate);
}

/// The outline that a fill is left and entered on: a vector fill's curve points, a complex fill's root outline.
const DigitizePtArray* FillOutlineOf(COutlines& object)
{
    if (auto* vector = dynamic_cast<CVectorObject*>(&object))
        return &vector->CurvePoints();
    if (CCmplxFillOutline* root = object.GetRootFillOutline())
        return &root->CurvePoints();
    if (auto* group = dynamic_cast<COutlineGroup*>(&object))
        for (const auto& child : group->Children())
            if (auto* outline = dynamic_cast<CCmplxFillOutline*>(child.get()))
                return &outline->CurvePoints();
    return nullptr;
}

/// The point of the outline nearest to the position, segment by segment, the first of equal distances kept.
bool NearestOnOutline(const DigitizePtArray& outline, const CPoint2D& position, CPoint2D& nearest)
{
    double best = DBL_MAX;
    for (std::size_t i = 1; i < outline.size(); ++i) {
        CPoint2D onSegment;
        const double d = PointToSegmentDistance(outline[i - 1].GetPoint(), outline[i].GetPoint(), position, onSegment);
        if (d < best) {
            best = d;
            nearest = onSegment;
        }
    }
    if (outline.size() == 1)
        nearest = outline.front().GetPoint(), best = 0.0;
    return best < DBL_MAX;
}

/// The pair of points, one on each outline, where the two come closest; segments that end on a part start
/// join two contours and are left out.
bool ClosestOutlinePoints(const DigitizePtArray& a, const DigitizePtArray& b, CPoint2D& onA, CPoint2D& onB)
{
    double best = DBL_MAX;
    for (std::size_t i = 1; i < a.size(); ++i) {
        if (a[i].GetType() == PointKind::OutlineStart)
            continue;
        for (std::size_t j = 1; j < b.size(); ++j) {
            if (b[j].GetType() == PointKind::OutlineStart)
                continue;
            CPoint2D pa;
            CPoint2D pb;
            const double d = ClosestSegmentPoints(
                a[i - 1].GetPoint(), a[i].GetPoint(), b[j - 1].GetPoint(), b[j].GetPoint(), pa, pb);
            if (d < best) {
                best = d;
                onA = pa;
                onB = pb;
            }
        }
    }
    return best < DBL_MAX;
}

} // namespace

double ClosestSegmentPoints(
    const CPoint2D& a0, const CPoint2D& a1, const CPoint2D& b0, const CPoint2D& b1, CPoint2D& onA, CPoint2D& onB)
{
    CPoint2D crossing;
    double ta = 0.0;
    double tb = 0.0;
    if (IntersectSegments(a0, a1, b0, b1, crossing, ta, tb)) {
        onA = crossing;
        onB = crossing;
        return 0.0;
    }
    struct Candidate {
        double distance;
        CPoint2D onA;
        CPoint2D onB;
    };
    CPoint2D nearest[4];
    const Candidate candidates[4] = {
        {PointToSegmentDistance(a0, a1, b0, nearest[0]), nearest[0], b0},
        {PointToSegmentDistance(a0, a1, b1, nearest[1]), nearest[1], b1},
        {PointToSegmentDistance(b0, b1, a0, nearest[2]), a0, nearest[2]},
        {PointToSegmentDistance(b0, b1, a1, nearest[3]), a1, nearest[3]},
    };
    const Candidate* best = &candidates[0];
    for (const Candidate& candidate : candidates)
        if (candidate.distance < best->distance)
            best = &candidate;
    onA = best->onA;
    onB = best->onB;
    return best->distance;
}

void ConnectEntryExit(COutlines& next, COutlines* previous)
{
    if (previous && IsUnplaced(previous->GetEntryPointPtr()))
        previous->SetDefaultEntryExit(0);
    if (IsUnplaced(next.GetExitPointPtr()))
        next.SetDefaultEntryExit(0);
    if (!previous)
        return;
    DigitizePoint* previousExit = previous->GetEntryPointPtr();
    DigitizePoint* nextEntry = next.GetExitPointPtr();
    const DigitizePtArray* previousOutline = IsFillLike(*previous) ? FillOutlineOf(*previous) : nullptr;
    const DigitizePtArray* nextOutline = IsFillLike(next) ? FillOutlineOf(next) : nullptr;

    if (!IsFillLike(next)) {
        if (!nextEntry || !previousExit || !previousOutline)
            return;
        CPoint2D nearest;
        if (NearestOnOutline(*previousOutline, nextEntry->GetPoint(), nearest))
            previousExit->SetPoint(nearest);
        return;
    }
    if (!previousExit || !nextOutline)
        return;
    CPoint2D nearest;
    if (nextEntry && NearestOnOutline(*nextOutline, previousExit->GetPoint(), nearest))
        nextEntry->SetPoint(nearest);
    if (!previousOutline || !nextEntry)
        return;
    CPoint2D onPrevious;
    CPoint2D onNext;
    if (ClosestOutlinePoints(*previousOutline, *nextOutline, onPrevious, onNext)) {
        previousExit->SetPoint(onPrevious);
        nextEntry->SetPoint(onNext);
    }
}

void CVectorFill::GenerateStitches(int mode)
{
    m_stitches.clear();
    if (!m_bTemplate || !m_bTemplateStitching)
        return;
    // The outline is sewn as a run: its ends are corners, and a corner closely following another turns the
    // earlier one into a curve point.
    DigitizePtArray path = CurvePoints();
    if (path.empty())
        return;
    path.front().SetType(PointKind::Corner);
    path.back().SetType(PointKind::Corner);
    for (std::size_t i = 1; i + 1 < path.size(); ++i)
        if (path[i].GetKind() == PointKind::Corner
            && path[i].GetPoint().Distance(path[i - 1].GetPoint()) < kShortCornerDistance)
            path[i - 1].SetType(PointKind::CurveSample);

    // The record stitches as a run for the time of the generation and is the fill's own again afterwards.
    CStitchParam& p = m_stitchParam;
    const int objectType = p.m_nObjectType;
    p.m_nObjectType = ObjectTypeCode::kWalk;
    p.m_pStitches = &m_stitches;
    p.m_pOutlinePts1 = &path;
    p.m_pOutlinePts2 = &m_outlinePts2;
    COutlines::GenerateStitches(mode);
    p.m_nObjectType = objectType;
    p.m_pOutlinePts1 = &m_outlinePts1;
}

void CVectorFill::WriteExpanded(CExpandedSave& saver, int withTies)
{
    if (!m_bTemplate)
        return;
    saver.AddColor(GetColorInfoCopy(), 0);
    if (withTies)
        saver.AddStitches(m_tieInStitches);
    // A sequin drop falls where the stitch after it lands.
    for (std::size_t i = 0; i + 1 < m_stitches.size(); ++i)
        if (m_stitches[i].GetFunctionCode() == ExpandedFunction::Sequin)
            m_stitches[i].SetPoint2D(m_stitches[i + 1].GetPoint2D());
    saver.AddStitches(m_stitches);
    if (withTies)
        saver.AddStitches(m_tieOffStitches);
}

} // namespace corvantia
