/*
 * Keeps the direction records, anchor points and splice lines of an outline group tied to its
 * outlines. A record end is stored as an outline index, a section on that outline and a fraction
 * of the section, so code that renumbers sections or outlines has to rewrite the ends with it.
 * Positions of the ends are a cache beside the records, which RecalcColumnPieces refreshes and
 * passes on to the markers and split lines. FindAnchorPoint inserts an anchor and notes how to
 * undo it, RemoveAnchorPoint uses up that note, and AddSpliceBetween joins two anchors through
 * link values by which RemoveSplicesAtPoint finds the lines again.
 */
#include "geometry/points/SegmentIntersection.h"
#include "geometry/points/VectorMath.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/fills/OutlineWireframes.h"
#include "objects/vectors/VectorLine.h"
#include "objects/vectors/VectorObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvantia {

namespace {

/// Marker kinds of a record's two ends.
constexpr short kFixedMarker = 9;
constexpr short kFreeMarker = 50;
/// How far beyond the fill's rectangle the search line of a free refit reaches.
constexpr double kRefitMargin = 5.0;
/// A stored end and a crossing closer than this are one.
constexpr double kSameEnd = 1.0;
/// Size in pixels of the point markers through which anchors are found, as the view draws them.
constexpr int kAnchorMarkerSize = 12;
constexpr short kAnchorKind = PointKind::Corner;
constexpr int kWireframeFinished = 4;
// RefitDirectionPoints takes one of these two values to refit that end alone; 0 refits both ends.
constexpr int kMovedEnd1 = -1;
constexpr int kMovedEnd2 = 1;

// One crossing in fill outline coordinates. The distance is the sort key, and the reference can be
// copied straight into a record end.
struct SegmentCrossing {
    CPoint2D position;
    double distance = 0.0;
    DirectionPoints::Position reference;
};

CPoint2D Midpoint(const CPoint2D& a, const CPoint2D& b)
{
    return (a + b).Scale(0.5);
}

/// Crossings of the segment from a to b, beside the fill outlines, with the wireframes, by distance from a. A
/// wireframe that lies placed is crossed by the segment placed with it, and its crossings are brought back.
std::vector<SegmentCrossing> CrossingsOfSegment(
    const std::vector<AttachableWireframe>& wireframes, const CPoint2D& a, const CPoint2D& b)
{
    // The segment is taken into each wireframe's own coordinates, but distances are measured after
    // the way back, so crossings from differently placed wireframes can be sorted together.
    std::vector<SegmentCrossing> crossings;
    for (const AttachableWireframe& wireframe : wireframes) {
        const CMeasuredPath& path = wireframe.path;
        const CPoint2D wa = wireframe.ToWireframe(a);
        const CPoint2D wb = wireframe.ToWireframe(b);
        for (int i = 0; i + 1 < path.GetPointCount(); ++i) {
            CPoint2D crossing;
            double t1 = 0.0;
            double t2 = 0.0;
            if (!IntersectSegments(wa, wb, path.GetPoint(i), path.GetPoint(i + 1), crossing, t1, t2))
                continue;
            const CPoint2D beside = wireframe.FromWireframe(crossing);
            SegmentCrossing found{beside, beside.Distance(a), {wireframe.object, 0, 0.0}};
            SectionParameterOnSegment(path, i, crossing, found.reference.segment, found.reference.fraction);
            // Sections are counted within one list, while a record counts through all lists of its
            // object. Section 3 of a list that starts at 20 is stored as 23.
            found.reference.segment += wireframe.sectionStart;
            crossings.push_back(found);
        }
    }
    // The stable sort leaves crossings at equal distance in wireframe order, so the same geometry
    // gives the same refit each time.
    std::stable_sort(crossings.begin(), crossings.end(),
        [](const SegmentCrossing& x, const SegmentCrossing& y) { return x.distance < y.distance; });
    return crossings;
}

/// The wireframe measured where the placement puts it.
CMeasuredPath MeasurePlaced(const DigitizePtArray& points, const CAffineTransformation& placement)
{
    // Works on a copy, since the wireframe has to stay where it was digitised.
    DigitizePtArray placed = points;
    for (DigitizePt& point : placed)
        point.SetPoint(placement.TransformCopy(point.GetPoint()));
    return MeasureWireframe(placed);
}

bool OnSpliceLine(const DirectionPoints::Position& reference)
{
    // A splice line's index is this bit plus its place in m_SpliceLines; a child outline is given
    // by its plain place in m_children.
    return (reference.outline & COutlineGroup::kSpliceLineIndexBit) != 0;
}

} // namespace

// Compares all wireframes by their distance as shown and returns the winner both as a reference
// and as positions. When there is no wireframe it returns false and leaves `found` untouched.
bool COutlineGroup::FindNearestOutlinePosition(const CPoint2D& shown, OutlinePosition& found, bool withSplices) const
{
    // Everything is measured where the group shows it: under a placement the fill outlines keep their
    // wireframes where they were digitised and are measured placed, while the splice lines lie placed already.
    const CAffineTransformation* placement = GetTransformation();
    double best = std::numeric_limits<double>::max();
    bool any = false;
    for (const AttachableWireframe& wireframe :
        AttachableWireframes(*this, withSplices ? SpliceLists::All : SpliceLists::None)) {
        // Only a wireframe without a placement of its own, in a group that has one, needs
        // measuring anew; the others are used as they are.
        const bool keptUnplaced = placement && !wireframe.placement;
        const CMeasuredPath placedPath = keptUnplaced ? MeasurePlaced(*wireframe.points, *placement) : CMeasuredPath();
        int section = -1;
        double parameter = 0.0;
        double distance = 0.0;
        const CPoint2D nearest
            = (keptUnplaced ? placedPath : wireframe.path).PointAt(shown, section, parameter, true, &distance, 0.0);
        // On a tie the earlier wireframe wins.
        if (distance >= best)
            continue;
        best = distance;
        CPoint2D stored = nearest;
        if (keptUnplaced) {
            // The section and parameter are those of the wireframe as it is kept.
            stored = placement->InverseTransformCopy(nearest);
            double none = 0.0;
            // The nearest point is chosen on the placed path, because a placement can change which
            // point is nearest. Taken back by the inverse, it is then looked up on the kept path,
            // and this second call overwrites section and parameter.
            stored = wireframe.path.PointAt(stored, section, parameter, true, &none, 0.0);
        }
        found = {wireframe.object, section + wireframe.sectionStart, parameter, stored, nearest};
        any = true;
    }
    return any;
}

// Stretches the line through both ends across the whole fill, so that a free refit can also find
// crossings outside the old ends. The ends must differ, which the caller checks: the larger
// component of their difference is a divisor below. Fails when the middle between the ends is not
// inside the fill or there are no bounds.
bool COutlineGroup::RefitSearchSegment(const DirectionEnds& ends, CPoint2D& from, CPoint2D& to)
{
    const CPoint2D middle = Midpoint(ends.end1, ends.end2);
    CRect2D bounds;
    if (!IsInsideFill(middle, -1, nullptr) || !NormalisedBounds(bounds))
        return false;
    // The margin counts twice on each side, so a rectangle from 0 to 40 is searched from -10 to
    // 50.
    const double left = bounds.left - kRefitMargin - kRefitMargin;
    const double right = bounds.right + kRefitMargin + kRefitMargin;
    const double low = bounds.top - kRefitMargin - kRefitMargin;
    const double high = bounds.bottom + kRefitMargin + kRefitMargin;
    const CPoint2D d = ends.end2 - ends.end1;
    // Along the line's dominant axis, from the middle out past the rectangle on both sides.
    if (std::abs(d.x) >= std::abs(d.y)) {
        // With ends (10,10) and (30,20) the slope is 0.5 and the middle (20,15). A left limit of
        // -10 then gives y = 15 - 30 * 0.5 = 0, and a right limit of 50 gives y = 30.
        const double slope = d.y / d.x;
        from = {left, middle.y + (left - middle.x) * slope};
        to = {right, middle.y + (right - middle.x) * slope};
    } else {
        const double slope = d.x / d.y;
        from = {middle.x + (low - middle.y) * slope, low};
        to = {middle.x + (high - middle.y) * slope, high};
    }
    // The limits run from low to high whatever the record's direction. The swap puts `from` on the
    // side of end1, which the refit relies on when it takes early crossings for the first end.
    if (DotProduct(to - from, d) < 0.0)
        std::swap(from, to);
    return true;
}

// Moves the ends of one record to crossings of its line with the outlines, so that the line
// between them runs through fill. Returns the number of ends it was asked for and could set, 1 or
// 2, or 0 on failure. It reads the cached ends, so they have to be current, and it writes only the
// references; the cache follows with RecalcColumnPieces.
int COutlineGroup::RefitDirectionPoints(int record, int movedEnd)
{
    m_DirectionEnds.resize(m_directionPoints.size());
    if (record < 0 || record >= static_cast<int>(m_directionPoints.size()))
        return 0;
    DirectionPoints& refit = m_directionPoints[static_cast<std::size_t>(record)];
    // Records of type 1 are fixed and are not refitted.
    if (refit.type == 1)
        return 0;
    // The refit works beside the fill outlines, where they are kept: an end cached on a placed splice line is
    // brought there first.
    DirectionEnds ends = m_DirectionEnds[static_cast<std::size_t>(record)];
    ends.end1 = BesideFillOutlines(refit.first, ends.end1);
    ends.end2 = BesideFillOutlines(refit.second, ends.end2);
    // With one moved end the search covers just the stretch between the two ends. It is widened
    // only for a free refit.
    CPoint2D from = ends.end1;
    CPoint2D to = ends.end2;
    if (movedEnd == 0 && !(ends.end1 == ends.end2) && !RefitSearchSegment(ends, from, to))
        return 0;

    std::vector<SegmentCrossing> crossings
        = CrossingsOfSegment(AttachableWireframes(*this, SpliceLists::Main), from, to);
    if (movedEnd != 0) {
        // The ends themselves usually lie on an outline and turn up as crossings. Those are
        // dropped and replaced by the stored references, so that an end is not listed twice with a
        // tiny interval between.
        if (!crossings.empty() && crossings.front().position.Distance(ends.end1) < kSameEnd)
            crossings.erase(crossings.begin());
        if (!crossings.empty() && crossings.back().position.Distance(ends.end2) < kSameEnd)
            crossings.pop_back();
        crossings.insert(crossings.begin(), SegmentCrossing{ends.end1, 0.0, refit.first});
        crossings.push_back({ends.end2, from.Distance(to), refit.second});
    }
    const int n = static_cast<int>(crossings.size());
    if (n < 2)
        return 0;

    // In a free refit a crossing may serve an end only if it is nearer to it than half the line's
    // length. With ends at 0 and 10, the one at 4 can become the first end and the one at 6 the
    // second, but neither could take one at 5. Equal ends make this zero, so nothing qualifies and
    // the result is 0.
    const double half = ends.end1.Distance(ends.end2) / 2.0;
    bool end1Set = false;
    bool end2Set = false;
    if (movedEnd == 0 || movedEnd == kMovedEnd1) {
        // Walks from the second end back towards the first and keeps moving the end outwards while
        // the intervals are filled. With crossings at 0, 4, 6 and 10 and a gap from 4 to 6, it
        // takes 6, then meets the gap and stops there.
        for (int k = n - 2; k >= 0; --k) {
            const SegmentCrossing& c = crossings[static_cast<std::size_t>(k)];
            const bool inside = IsFillInterval(c.position, crossings[static_cast<std::size_t>(k) + 1].position);
            if (!inside && end1Set)
                break;
            if (!inside || (movedEnd == 0 && !(c.position.Distance(ends.end1) < half)))
                continue;
            refit.first = c.reference;
            end1Set = true;
            // A splice line bounds the row even when there is fill beyond it, so the walk ends
            // here.
            if (OnSpliceLine(c.reference))
                break;
        }
    }
    if (movedEnd == 0 || movedEnd == kMovedEnd2) {
        // The same walk in the other direction: each interval is judged by its nearer crossing to
        // the first end, and the farther one becomes the second end.
        for (int k = 1; k < n; ++k) {
            const SegmentCrossing& c = crossings[static_cast<std::size_t>(k)];
            const bool inside = IsFillInterval(crossings[static_cast<std::size_t>(k) - 1].position, c.position);
            if (!inside && end2Set)
                break;
            if (!inside || (movedEnd == 0 && !(c.position.Distance(ends.end2) < half)))
                continue;
            refit.second = c.reference;
            end2Set = true;
            if (OnSpliceLine(c.reference))
                break;
        }
    }
    if (movedEnd == kMovedEnd1)
        return end1Set ? 1 : 0;
    if (movedEnd == kMovedEnd2)
        return end2Set ? 1 : 0;
    return end1Set && end2Set ? 2 : 0;
}

// Brings the cached ends, their markers and the split lines up to date with the outlines. While
// direction input is pending it only sizes the cache and leaves the rest as it is.
int COutlineGroup::RecalcColumnPieces()
{
    m_DirectionEnds.resize(m_directionPoints.size());
    if (m_DirectionInputPending)
        return 1;
    m_DirectionRefresh = 1;
    // Record r owns markers 2r and 2r + 1. If the count still fits, the markers are moved in place
    // and pointers to them stay valid; otherwise the list is built anew.
    const bool markersKept = m_DirectionMarkers.size() == 2 * m_directionPoints.size();
    if (!markersKept)
        m_DirectionMarkers.clear();

    // The records' ends are references into the outlines: their positions follow the outlines.
    for (const AttachableWireframe& wireframe : AttachableWireframes(*this, SpliceLists::All)) {
        const int sections = wireframe.path.GetSectionCount();
        for (std::size_t r = 0; r < m_directionPoints.size(); ++r) {
            const DirectionPoints& record = m_directionPoints[r];
            DirectionEnds& ends = m_DirectionEnds[r];
            for (auto [end, cached] : {std::pair{&record.first, &ends.end1}, std::pair{&record.second, &ends.end2}}) {
                // Turns the object's running section number into one of this list: segment 7 is
                // section 2 of a list that starts at 5. An end that falls in no list keeps its
                // cached position.
                const int section = end->segment - wireframe.sectionStart;
                if (end->outline == wireframe.object && section >= 0 && section < sections)
                    *cached = wireframe.path.PointAtSectionFraction(section, end->fraction);
            }
        }
    }
    for (std::size_t r = 0; r < m_directionPoints.size(); ++r) {
        DirectionEnds& ends = m_DirectionEnds[r];
        ends.fixed = m_directionPoints[r].type;
        const short kind = ends.fixed == 1 ? kFixedMarker : kFreeMarker;
        if (markersKept) {
            for (std::size_t k = 0; k < 2; ++k) {
                DigitizePoint* marker = m_DirectionMarkers[2 * r + k];
                marker->SetPoint(k == 0 ? ends.end1 : ends.end2);
                marker->SetType(kind);
            }
        } else {
            m_DirectionMarkers.Append(ends.end1, kind);
            m_DirectionMarkers.Append(ends.end2, kind);
        }
    }
    PassDirectionToSplits();
    return 1;
}

// Must follow the refresh of the ends. A zero direction means there is none to pass, and the split
// lines keep what they have.
void COutlineGroup::PassDirectionToSplits()
{
    const CPoint2D direction = FirstDirection();
    if (direction.x == 0.0 && direction.y == 0.0)
        return;
    for (const auto& child : m_children)
        if (IsSplitLine(child.get()))
            static_cast<CCmplxFillOutline&>(*child).SetRelativeDirection(direction);
}

// Searches the main points of the child outlines but not those of the splice lines. Where markers
// overlap, the first in child order wins. The point stays owned by its child.
DigitizePoint* COutlineGroup::PointAt(int zoom, const CPoint2D& position) const
{
    for (const auto& child : m_children)
        for (DigitizePoint* point : child->MainPoints())
            if (COutlineEdit::MarkerContains(
                    point->GetType(), point->GetPoint(), false, kAnchorMarkerSize, zoom, position))
                return point;
    return nullptr;
}

// Takes one more than the largest value in use on children and splice lines, so values 0, 3 and 5
// give 6. With no values in use it gives 1, which keeps 0 free to mean an unlinked point.
std::uint32_t COutlineGroup::NewLinkValue() const
{
    std::uint32_t largest = 0;
    for (const auto& child : m_children)
        for (const DigitizePoint* point : child->MainPoints())
            largest = std::max(largest, point->GetData());
    for (const auto& line : m_SpliceLines)
        for (const DigitizePoint* point : line->MainPoints())
            largest = std::max(largest, point->GetData());
    return largest + 1;
}

// Rewrites each end to the nearest place on the object's present wireframe, so the wireframe must
// be recalculated first. The pairs point into m_directionPoints, which must not grow or shrink
// between collecting them and this call.
void COutlineGroup::ReanchorRecordsOn(
    int object, const std::vector<std::pair<DirectionPoints::Position*, CPoint2D>>& ends)
{
    if (ends.empty())
        return;
    // An outline has one wireframe; a splice line has its main list and its side lists, numbered on from it.
    std::vector<AttachableWireframe> wireframes = AttachableWireframes(*this, SpliceLists::All);
    std::erase_if(wireframes, [object](const AttachableWireframe& w) { return w.object != object; });
    if (wireframes.empty())
        return;
    for (const auto& [end, position] : ends) {
        double nearest = 0.0;
        bool found = false;
        for (const AttachableWireframe& wireframe : wireframes) {
            int section = 0;
            double parameter = 0.0;
            double distance = 0.0;
            wireframe.path.PointAt(position, section, parameter, true, &distance, 0.0);
            // The flag lets the first list in whatever its distance; after that only a strictly
            // nearer list replaces it.
            if (found && distance >= nearest)
                continue;
            found = true;
            nearest = distance;
            end->segment = wireframe.sectionStart + section;
            end->fraction = parameter;
        }
    }
}

// First half of a pair with RestoreRecordPlaces: call it before the outline changes, while the
// stored sections still fit the wireframe. A negative object tells the second half that there is
// nothing to restore.
COutlineGroup::RecordPlaces COutlineGroup::RecordPlacesOn(const COutlines& part)
{
    RecordPlaces places;
    places.object = IndexOfObject(&part);
    if (places.object < 0)
        return places;
    // The cached ends are only as fresh as the last refresh: the places are read from the wireframe itself.
    places.ends = RecordEndsOn(places.object);
    for (const AttachableWireframe& wireframe : AttachableWireframes(*this, SpliceLists::All)) {
        if (wireframe.object != places.object)
            continue;
        const int sections = wireframe.path.GetSectionCount();
        for (auto& [end, position] : places.ends)
            if (const int section = end->segment - wireframe.sectionStart; section >= 0 && section < sections)
                position = wireframe.path.PointAtSectionFraction(section, end->fraction);
    }
    return places;
}

// Call it once the changed outline has its new wireframe. The geometry stamp goes up even if no
// record ends there.
void COutlineGroup::RestoreRecordPlaces(const RecordPlaces& places)
{
    if (places.object < 0)
        return;
    ReanchorRecordsOn(places.object, places.ends);
    ++m_nGeometryStamp;
}

// Returns the anchor under the position, or inserts one into the first outline that passes there.
// The search runs in report-only mode first, so no outline is touched until a host and the point's
// neighbours are known.
DigitizePoint* COutlineGroup::FindAnchorPoint(int zoom, const CPoint2D& position, int* inserted)
{
    if (inserted)
        *inserted = 0;
    if (DigitizePoint* existing = PointAt(zoom, position)) {
        if (inserted)
            *inserted = 1;
        return existing;
    }
    // The first child whose outline passes under the position takes a new corner there.
    COutlineEdit editor(*this);
    COutlineEdit::InsertRequest request;
    int host = -1;
    for (std::size_t i = 0; i < m_children.size() && host < 0; ++i) {
        auto* outline = dynamic_cast<CVectorObject*>(m_children[i].get());
        if (!outline)
            continue;
        // Each child starts from an empty request, so nothing left by an earlier miss reaches the
        // next try.
        request = {};
        request.position = position;
        request.zoom = zoom;
        request.points = &outline->MainPoints();
        request.outline = &outline->CurvePoints();
        request.object = outline;
        request.pointType = kAnchorKind;
        request.reportOnly = true;
        if (editor.InsertPointOnSegment(request))
            host = static_cast<int>(i);
    }
    if (host < 0)
        return nullptr;
    COutlines& child = *m_children[static_cast<std::size_t>(host)];

    // The neighbours and copies of their facing handles are taken before the insertion, as
    // splitting a curve changes those handles. RemoveAnchorPoint needs the old ones to make the
    // curve whole.
    UndoInsertPoint record;
    record.host = &child;
    record.previous = request.first;
    record.next = request.second;
    DigitizePoint* previousOut = nullptr;
    DigitizePoint* nextIn = nullptr;
    child.FindAttachedAtPoint(record.previous, nullptr, &previousOut);
    child.FindAttachedAtPoint(record.next, &nextIn, nullptr);
    if (previousOut)
        record.previousOut = std::make_unique<DigitizePoint>(*previousOut);
    if (nextIn)
        record.nextIn = std::make_unique<DigitizePoint>(*nextIn);

    // The record ends on the host keep their places on the outline across the insertion.
    std::vector<std::pair<DirectionPoints::Position*, CPoint2D>> ends;
    m_DirectionEnds.resize(m_directionPoints.size());
    for (std::size_t r = 0; r < m_directionPoints.size(); ++r) {
        if (m_directionPoints[r].first.outline == host)
            ends.emplace_back(&m_directionPoints[r].first, m_DirectionEnds[r].end1);
        if (m_directionPoints[r].second.outline == host)
            ends.emplace_back(&m_directionPoints[r].second, m_DirectionEnds[r].end2);
    }

    int marks = 0;
    // The outline is closed for the insertion and opened again right after it, also when the
    // insertion fails. Both calls share `marks`.
    child.ClosePointList(true, &marks, true);
    request.reportOnly = false;
    request.nearEndsAllowed = true;
    const int done = editor.InsertPointOnSegment(request);
    child.ClosePointList(false, &marks, true);
    if (!done || !request.newPoint)
        return nullptr;
    // The order matters: the ends are measured on the host's wireframe, which has to contain the
    // new point by then.
    child.CalcWireframeAt({}, kWireframeFinished);
    ReanchorRecordsOn(host, ends);
    ++m_nGeometryStamp;
    if (inserted) {
        *inserted = 1;
        return nullptr;
    }
    record.point = request.newPoint;
    m_UndoInsertPoints.push_back(std::move(record));
    return request.newPoint;
}

// Takes out only a point that an insertion record describes, so corners the outline had by itself
// stay. Returns 0 for null, for a point without a record and for one where a splice line still
// ends.
int COutlineGroup::RemoveAnchorPoint(DigitizePoint* anchor)
{
    if (!anchor)
        return 0;
    for (const auto& line : m_SpliceLines) {
        // Ends are compared by position, so a splice line that merely ends at the same spot also
        // holds the anchor.
        const DigitizePointList& ends = line->MainPoints();
        if (!ends.empty()
            && (ends.front()->GetPoint() == anchor->GetPoint() || ends.back()->GetPoint() == anchor->GetPoint()))
            return 0;
    }
    const auto record = std::find_if(m_UndoInsertPoints.begin(), m_UndoInsertPoints.end(),
        [&](const UndoInsertPoint& r) { return r.point == anchor && r.host->MainPoints().Contains(anchor); });
    if (record == m_UndoInsertPoints.end())
        return 0;
    // Taken as a reference to the host itself, which outlives the erasure of the record further
    // down.
    COutlines& host = *record->host;
    // The records that end on the host stay where they lie on it while its segments are numbered anew.
    const RecordPlaces places = RecordPlacesOn(host);
    // The neighbours get their facing handles back, so that a split curve is whole again.
    host.AttachHandles(anchor, nullptr, nullptr);
    host.MainPoints().Remove(anchor);
    DigitizePoint* previousIn = nullptr;
    DigitizePoint* nextOut = nullptr;
    host.FindAttachedAtPoint(record->previous, &previousIn, nullptr);
    host.FindAttachedAtPoint(record->next, nullptr, &nextOut);
    // Only the handles that faced the anchor come from the record. The outer ones may have been
    // edited since, so their present state is copied and handed back with the restored ones.
    const DigitizePoint keptIn = previousIn ? *previousIn : DigitizePoint();
    const DigitizePoint keptOut = nextOut ? *nextOut : DigitizePoint();
    host.AttachAtPoint(record->previous, previousIn ? &keptIn : nullptr, record->previousOut.get());
    host.AttachAtPoint(record->next, record->nextIn.get(), nextOut ? &keptOut : nullptr);
    m_UndoInsertPoints.erase(record);
    // The host's wireframe comes first, then the record ends measured on it, then the group, which
    // builds on both.
    host.CalcWireframeAt({}, kWireframeFinished);
    RestoreRecordPlaces(places);
    CalcWireframeAt({}, kWireframeFinished);
    return 1;
}

// Returns 1 when the line was added and 0 when either place has no anchor.
int COutlineGroup::AddSpliceBetween(int zoom, const CPoint2D& first, const CPoint2D& second)
{
    DigitizePoint* a = FindAnchorPoint(zoom, first);
    DigitizePoint* b = FindAnchorPoint(zoom, second);
    if (!a || !b) {
        // If just one anchor was found it is offered for removal, which takes it out only if it
        // has an insertion record. With neither found, this passes null and does nothing.
        RemoveAnchorPoint(a ? a : b);
        return 0;
    }
    auto line = std::make_unique<CVectorLine>();
    line->SetLineColor(0x00FF00);
    for (DigitizePoint* anchor : {a, b}) {
        // An anchor that already has a link value keeps it, so several splice lines can share one
        // anchor. If both are new and the first gets 6, the second gets 7, since the first value
        // is already counted.
        if (anchor->GetData() == 0)
            anchor->SetData(NewLinkValue());
        DigitizePoint* end = line->MainPoints().Append(anchor->GetPoint(), PointKind::Corner);
        end->SetData(anchor->GetData());
    }
    // Calculated before the line joins the group, so that the list holds only lines with a
    // wireframe.
    line->CalcWireframeAt({}, kWireframeFinished);
    m_SpliceLines.push_back(std::move(line));
    return 1;
}

// Prefers an existing anchor near the target, then the nearest place on a fill outline, splice
// lines left out. In a group without wireframes the point goes to the plain target.
void COutlineGroup::SnapToOutline(int zoom, DigitizePoint& point, const CPoint2D& offset)
{
    const CPoint2D target = point.GetPoint() + offset;
    if (const DigitizePoint* existing = PointAt(zoom, target)) {
        point.SetPoint(existing->GetPoint());
        return;
    }
    OutlinePosition nearest;
    point.SetPoint(FindNearestOutlinePosition(PlacedPoint(GetTransformation(), target), nearest, false)
            ? nearest.position
            : target);
}

// Removes the splice lines that end at the point, along with the direction records that rest on
// them. Returns 1 if there was at least one.
int COutlineGroup::RemoveSplicesAtPoint(const DigitizePoint* point)
{
    if (!point)
        return 0;
    // Read once at the start, because the point may belong to a line that the loop destroys; after
    // that only its address is compared. Link value 0 matches nothing, or all unlinked points
    // would count as one.
    const std::uintptr_t link = static_cast<std::uintptr_t>(point->GetData());
    auto endsAt = [&](const DigitizePoint* end) {
        return end == point || (link != 0 && static_cast<std::uintptr_t>(end->GetData()) == link);
    };
    int removed = 0;
    // Runs backwards, so that an erasure does not shift the lines still to be visited.
    for (std::size_t n = m_SpliceLines.size(); n-- > 0;) {
        const DigitizePointList& ends = m_SpliceLines[n]->MainPoints();
        if (ends.empty() || !(endsAt(ends.front()) || endsAt(ends.back())))
            continue;
        const int index = kSpliceLineIndexBit + static_cast<int>(n);
        for (std::size_t r = m_directionPoints.size(); r-- > 0;) {
            DirectionPoints& record = m_directionPoints[r];
            if (record.first.outline == index || record.second.outline == index) {
                RemoveDirectionRecord(r);
                continue;
            }
            for (DirectionPoints::Position* end : {&record.first, &record.second})
                if ((end->outline & kSpliceLineIndexBit) && end->outline > index)
                    --end->outline;
        }
        m_SpliceLines.erase(m_SpliceLines.begin() + static_cast<std::ptrdiff_t>(n));
        removed = 1;
    }
    return removed;
}

// Drops only the auxiliary objects that are direction lines, then their records. The flags are set
// before the wireframe and stitches are made again.
void COutlineGroup::ClearDirectionLines()
{
    std::erase_if(m_auxList, [](const auto& object) { return DirectionLineOf(object.get()) != nullptr; });
    ClearDirectionRecords();
    m_DirectionRefresh = 1;
    m_CurrInputting = 1;
    CalcWireframeAt({}, 4);
    GenerateStitches(1);
}

// Sets the entry and exit from the outline's extremes across the rows, then adds a direction line
// at the angle and recomputes.
void COutlineGroup::SetStitchAngle(double radians)
{
    // Seen with the rows level, the lowest outline point is where the fill starts and the highest where it ends.
    const CPoint2D unturn(std::cos(-radians), std::sin(-radians));
    // Turns a point back by the angle, which makes the rows level. At a quarter turn (x, y)
    // becomes (y, -x), so the lowest point is the one with the greatest x.
    const auto turned
        = [&](const CPoint2D& p) { return CPoint2D(p.x * unturn.x - p.y * unturn.y, p.x * unturn.y + p.y * unturn.x); };
    bool found = false;
    CPoint2D low;
    CPoint2D high;
    CPoint2D lowAt;
    CPoint2D highAt;
    for (const auto& child : m_children) {
        // Split lines lie within the fill and say nothing of its extent, so they are passed over.
        const auto* outline = dynamic_cast<const CVectorObject*>(child.get());
        if (!outline || IsSplitLine(outline))
            continue;
        for (const DigitizePt& point : outline->CurvePoints()) {
            const CPoint2D t = turned(point.GetPoint());
            // Among equally low points the leftmost in the turned view wins, and among equally
            // high ones the rightmost, so a level edge gives a definite corner whatever the point
            // order.
            if (!found || t.y < low.y || (t.y == low.y && t.x < low.x)) {
                low = t;
                lowAt = point.GetPoint();
            }
            if (!found || t.y > high.y || (t.y == high.y && t.x > high.x)) {
                high = t;
                highAt = point.GetPoint();
            }
            found = true;
        }
    }
    // Without outline points there is no place to start or end, and the old entry and exit stay.
    if (found) {
        m_entryPoint.SetPoint(lowAt);
        m_exitPoint.SetPoint(highAt);
    }
    // Only the direction of this line carries meaning: it runs from the origin to the unit vector
    // of the angle, (0, 1) for a quarter turn.
    auto line = std::make_unique<CVectorLine>();
    line->MainPoints().Append(CPoint2D(), PointKind::Corner);
    line->MainPoints().Append(CPoint2D(std::cos(radians), std::sin(radians)), PointKind::Corner);
    line->CalcWireframeAt({}, kWireframeFinished);
    m_auxList.push_back(std::move(line));
    Recompute();
}

} // namespace corvantia
