/*
 * Gathers the contours of a fill region, chooses the fill direction that meets the fewest reflex
 * corners, and writes the region as a run of output nodes. AddContourPoint fills the contour
 * lists, bounds and orientation flags; Prepare then turns them into the control lists that
 * ChooseFillAngle and WriteControlPoints read, so it has to run before writing. The contour lists
 * hold plain pointers, and the points must outlive their use here. Saving stores contours, flags,
 * bounds and angle but no control lists, which loading rebuilds through Prepare.
 */
#include "interpreter/processor/ComplexFillInterpreter.h"

#include "interpreter/interface/OIInterface.h"
#include "interpreter/interface/OIOutput.h"
#include "interpreter/outline/OutlinePoints.h"
#include "interpreter/outline/PointArchive.h"
#include "platform/numbers/Rounding.h"
#include "platform/serial/Archive.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace corvantia::interpreter {

namespace {

constexpr int kDirections = 8;
/// The direction that wins a tie with the best so far: 45 degrees.
constexpr int kPreferredDirection = 2;
constexpr double kDirectionMarkLength = 10.0;
constexpr double kMarker = -1.0;

// Inverted limits, so the first point added replaces all four through min and max.
constexpr IntRect kEmptyBounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};

} // namespace

const CRuntimeClass CPointList::classRecord{"CObArray", 1, &CreateInstance<CPointList>, &CObject::classRecord};

void CPointList::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        WritePointArray(ar, m_Points);
    else
        ReadPointArray(ar, m_Points);
}

const CRuntimeClass CComplexFillInterpreter::classRecord{
    "CComplexFillInterpreter", 1, &CreateInstance<CComplexFillInterpreter>, &CObject::classRecord};

// Starts at 45 degrees, the same angle that ChooseFillAngle gives for kPreferredDirection: 2 * pi
// / 8.
CComplexFillInterpreter::CComplexFillInterpreter() : m_Bounds(kEmptyBounds), m_dAngle(std::numbers::pi / 4.0)
{
}

CComplexFillInterpreter::~CComplexFillInterpreter() = default;
// Moving keeps the control lists valid: the points made here sit on the heap behind m_OwnedPoints,
// and only their owner changes.
CComplexFillInterpreter::CComplexFillInterpreter(CComplexFillInterpreter&&) noexcept = default;
CComplexFillInterpreter& CComplexFillInterpreter::operator=(CComplexFillInterpreter&&) noexcept = default;

// No range check: k must be below ContourCount(). Contour 1 is m_Holes[0].
std::vector<CDPoint*>& CComplexFillInterpreter::Contour(int k)
{
    return k == 0 ? m_OuterPoints : m_Holes[static_cast<std::size_t>(k) - 1];
}

const std::vector<CDPoint*>& CComplexFillInterpreter::ContourPoints(int k) const
{
    return k == 0 ? m_OuterPoints : m_Holes[static_cast<std::size_t>(k) - 1];
}

// Hole lists exist only after Prepare has sized m_HoleControl, so callers bound k by
// ControlListCount() or call from within Prepare.
std::vector<CDPoint*>& CComplexFillInterpreter::ControlList(int k)
{
    return k == 0 ? m_OuterControl : m_HoleControl[static_cast<std::size_t>(k) - 1];
}

// The returned pointer survives growth of m_OwnedPoints, since only the unique_ptrs move, but it
// dangles once Prepare clears that list.
CDPoint* CComplexFillInterpreter::Own(double x, double y, int code)
{
    auto point = std::make_unique<CDPoint>(x, y);
    point->m_nCorner = code;
    m_OwnedPoints.push_back(std::move(point));
    return m_OwnedPoints.back().get();
}

void CComplexFillInterpreter::AddContourPoint(CDPoint* point, int contour, int orientation)
{
    // Holes open strictly in turn: with two holes present, index 2 opens a third, while 3 is
    // ignored.
    if (!point || contour < -1 || contour > static_cast<int>(m_Holes.size()))
        return;
    if (contour == static_cast<int>(m_Holes.size()))
        m_Holes.emplace_back();
    std::vector<CDPoint*>& target = contour < 0 ? m_OuterPoints : m_Holes[static_cast<std::size_t>(contour)];
    // Flags are numbered like Contour(), with the outer contour in slot 0 and hole 0 in slot 1.
    const auto slot = static_cast<std::size_t>(contour + 1);
    // The orientation is taken from a contour's first point; values passed with later points have
    // no effect.
    if (target.empty()) {
        if (m_ContourFlags.size() <= slot)
            m_ContourFlags.resize(slot + 1, 0);
        m_ContourFlags[slot] = orientation;
    }
    target.push_back(point);
    // Edges round outward so the integer box encloses the point: an x of 2.3 gives left 2 and
    // right 3.
    m_Bounds.left = std::min(m_Bounds.left, FloorToInt(point->x));
    m_Bounds.top = std::min(m_Bounds.top, FloorToInt(point->y));
    m_Bounds.right = std::max(m_Bounds.right, CeilToInt(point->x));
    m_Bounds.bottom = std::max(m_Bounds.bottom, CeilToInt(point->y));
}

void CComplexFillInterpreter::ComputeArcLengths()
{
    for (int k = 0; k < ContourCount(); ++k) {
        std::vector<CDPoint*>& points = Contour(k);
        if (points.empty())
            continue;
        double sum = 0.0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i > 0)
                sum += PointDistance(*points[i - 1], *points[i]);
            points[i]->m_dArc = sum;
            points[i]->m_nSerial = k;
        }
        // The first point carries the full closed length instead of 0. A square with side 10 gets
        // 40, 10, 20, 30.
        points.front()->m_dArc = sum + PointDistance(*points.back(), *points.front());
    }
}

void CComplexFillInterpreter::ChooseFillAngle()
{
    int counters[kDirections] = {};
    for (int k = 0; k < ControlListCount(); ++k) {
        // A missing flag counts as 0, which mirrors a hole but not the outer contour.
        const int flag
            = static_cast<std::size_t>(k) < m_ContourFlags.size() ? m_ContourFlags[static_cast<std::size_t>(k)] : 0;
        // The turns are measured on the filled side: a clockwise outer contour (orientation 1) and a
        // counter-clockwise hole are mirrored, so that only the region's reflex corners count, whichever way
        // each contour runs.
        const bool mirrored = (k == 0 && flag != 0) || (k > 0 && flag == 0);
        for (const CDPoint* n : ControlList(k)) {
            // Without both neighbours there is no corner to measure.
            if (!n->m_pNext || !n->m_pPrev)
                continue;
            for (int d = 0; d < kDirections; ++d) {
                const double theta = d * std::numbers::pi / kDirections;
                const CDPoint towards(n->x + std::cos(theta), n->y + std::sin(theta));
                double s = TurnAngle(*n, *n->m_pNext, towards);
                double c = TurnAngle(*n, *n->m_pNext, *n->m_pPrev);
                if (mirrored) {
                    s = 2.0 * std::numbers::pi - s;
                    c = 2.0 * std::numbers::pi - c;
                }
                // A fill line has no sense of travel, so opposite headings are folded into one
                // half turn.
                if (s > std::numbers::pi)
                    s -= std::numbers::pi;
                // Counts a direction when both ends of its line fall within the corner's angle.
                // With c at 270 degrees, s at 45 counts (225 > 180) but s at 120 does not (150).
                if (c > s && c - s > std::numbers::pi)
                    ++counters[d];
            }
        }
    }
    // The lowest count wins. If no corner counted, all eight tie at zero and direction 2 is taken,
    // giving 45 degrees.
    int best = 0;
    for (int d = 1; d < kDirections; ++d)
        if (counters[d] < counters[best] || (d == kPreferredDirection && counters[d] == counters[best]))
            best = d;
    m_dAngle = best * std::numbers::pi / kDirections;
}

// Node order is outline start, outer points, each hole behind its own start marker, fill corner,
// fill direction, entry, exit. Offsets are in the points' own units, as they are added before
// scaling; scale must not be zero.
OIOutputStruct* CComplexFillInterpreter::WriteControlPoints(
    OIOutputStruct* tail, int xOffset, int yOffset, double scale)
{
    if (m_bNoOutput)
        return tail;
    // Replaces whatever m_dAngle held, including an angle read from an archive.
    ChooseFillAngle();
    const double f = kPointsToDesign / scale;
    const auto write = [&](double x, double y, int kind) {
        tail = AppendOutputNode(tail, (x + xOffset) * f, (y + yOffset) * f, kind);
    };
    // Markers bypass the write lambda so that their coordinates stay at -1, neither shifted nor
    // scaled.
    tail = AppendOutputNode(tail, kMarker, kMarker, OIKind::kOutlineStart);
    // One curve handle anywhere in the region makes smooth hole points go out as plain points; the
    // outer contour keeps its smooth points.
    bool handles = false;
    for (int k = 0; k < ControlListCount(); ++k)
        for (const CDPoint* p : ControlList(k))
            handles = handles || p->m_nCorner == CDPoint::kCurveHandle;
    for (std::size_t i = 0; i < m_OuterControl.size(); ++i) {
        const CDPoint* p = m_OuterControl[i];
        int kind = OIKind::kPoint;
        // The first point of a contour is written as a plain point whatever its code.
        if (i > 0 && p->m_nCorner == CDPoint::kSmooth)
            kind = OIKind::kSmoothPoint;
        else if (i > 0 && p->m_nCorner == CDPoint::kCurveHandle)
            kind = OIKind::kCurveHandle;
        write(p->x, p->y, kind);
    }
    for (const std::vector<CDPoint*>& hole : m_HoleControl) {
        tail = AppendOutputNode(tail, kMarker, kMarker, OIKind::kHoleStart);
        for (std::size_t i = 0; i < hole.size(); ++i) {
            const CDPoint* p = hole[i];
            int kind = OIKind::kPoint;
            if (i > 0 && p->m_nCorner == CDPoint::kCurveHandle)
                kind = OIKind::kCurveHandle;
            else if (i > 0 && p->m_nCorner == CDPoint::kSmooth && !handles)
                kind = OIKind::kSmoothPoint;
            write(p->x, p->y, kind);
        }
    }
    const double cornerX = m_Bounds.left;
    const double cornerY = m_Bounds.bottom;
    write(cornerX, cornerY, OIKind::kFillCorner);
    // The angle travels as a second point, 10 units from the corner before scaling: at 45 degrees
    // it lies about 7.07 further along each axis.
    tail = AppendOutputNode(tail, (cornerX + xOffset) * f + kDirectionMarkLength * f * std::cos(m_dAngle),
        (cornerY + yOffset) * f + kDirectionMarkLength * f * std::sin(m_dAngle), OIKind::kFillDirection);
    // The processor sets both ends before it writes; without one the corner stands in.
    const CDPoint corner(cornerX, cornerY);
    const CDPoint& entry = m_pEntry ? *m_pEntry : corner;
    const CDPoint& exit = m_pExit ? *m_pExit : corner;
    write(entry.x, entry.y, OIKind::kEntry);
    write(exit.x, exit.y, OIKind::kExit);
    return tail;
}

void CComplexFillInterpreter::Serialize(CArchive& ar)
{
    // The write order here must match the read order below item by item.
    if (ar.IsStoring()) {
        WritePointArray(ar, m_OuterPoints);
        ar.WriteCount(m_Holes.size());
        for (const std::vector<CDPoint*>& hole : m_Holes) {
            CPointList list;
            list.m_Points = hole;
            ar.WriteObject(&list);
        }
        ar.WriteCount(m_ContourFlags.size());
        for (const int flag : m_ContourFlags)
            ar << static_cast<std::int32_t>(flag);
        ar << static_cast<std::int32_t>(m_bNoOutput);
        ar << m_Bounds.left << m_Bounds.top << m_Bounds.right << m_Bounds.bottom;
        ar << m_dAngle;
        return;
    }
    // Everything is read into locals first, so an exception during reading leaves the region's
    // members unchanged.
    std::vector<CDPoint*> outer;
    ReadPointArray(ar, outer);
    std::vector<std::vector<CDPoint*>> holes(ar.ReadCount(2));
    for (std::vector<CDPoint*>& hole : holes) {
        std::unique_ptr<CPointList> list(ar.ReadOwnedObjectOf<CPointList>());
        // A null list leaves an empty hole in place, which keeps later holes aligned with their
        // flag slots.
        if (list)
            hole = std::move(list->m_Points);
    }
    std::vector<int> flags(ar.ReadCount(4));
    for (int& flag : flags)
        flag = ar.ReadValue<std::int32_t>();
    const auto noOutput = ar.ReadValue<std::int32_t>();
    IntRect bounds;
    ar >> bounds.left >> bounds.top >> bounds.right >> bounds.bottom;
    const auto angle = ar.ReadValue<double>();
    // Missing points are left out; the lists name only points that are there.
    std::erase(outer, nullptr);
    for (std::vector<CDPoint*>& hole : holes)
        std::erase(hole, nullptr);
    m_OuterPoints = std::move(outer);
    m_Holes = std::move(holes);
    m_ContourFlags = std::move(flags);
    m_bNoOutput = noOutput;
    m_Bounds = bounds;
    m_dAngle = angle;
    // Entry and exit are not stored; until they are set again, WriteControlPoints uses the fill
    // corner for both.
    m_pEntry = m_pExit = nullptr;
    // Must come last, as it works on the members just assigned. With an empty outer contour it
    // returns at once and builds nothing.
    Prepare(0, nullptr);
}

} // namespace corvantia::interpreter
