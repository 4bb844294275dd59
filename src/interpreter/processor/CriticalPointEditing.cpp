/*
 * Draws the cuts of a junction, finds which cut end the mouse is on and runs the drag that moves
 * such an end along the outline. HitTestCuts asks the draw callback about each end and hands a hit
 * to DragEnd, which reads captured input until the button rises or the drag is cancelled. Drawing
 * is in NOT-XOR, where a second identical drawing erases the first, so DragEnd puts its changes to
 * the end or the selection between two DrawCuts calls. On release MoveEnd takes over: it snaps to
 * the nearest outline edge, reuses or inserts a point there and keeps it only if the arrangement
 * still holds.
 */
#include "geometry/points/Point2D.h"
#include "interpreter/columns/ColumnInterpreter.h"
#include "interpreter/interface/DragInput.h"
#include "interpreter/interface/OIParams.h"
#include "interpreter/outline/OutlinePoints.h"
#include "interpreter/processor/CriticalPoint.h"
#include "interpreter/processor/OutlineProcessor.h"
#include "platform/host/Surface.h"
#include "platform/input/InputSource.h"

#include <algorithm>
#include <limits>

namespace corvantia::interpreter {

namespace {

/// Draw callback codes.
constexpr int kStartLine = 0;
constexpr int kLineTo = 2;
constexpr int kEndMarker = 101;
constexpr int kSelectedEndMarker = 201;
// Sent with a null point after each redrawn drag step, so a callback has to look at the code
// before it reads the points.
constexpr int kDragStepDrawn = -1;
// Sent with two points, the candidate first and the mouse second; a nonzero answer means the mouse
// is on the candidate.
constexpr int kHitQuery = -100;

constexpr int kCutColumnsCommand = 5;
// Results of a drag: this one once MoveEnd has worked on the outline, the next when the button
// rose without a move. Zero stands for a cancelled drag or no input.
constexpr int kChanged = 3;
constexpr int kClicked = 4;

constexpr int kCutPenWidth = 8;
const Pen kCutPen{MakeColorRef(0, 255, 0), kCutPenWidth, PenStyle::Solid};
const Pen kMarkerPen{MakeColorRef(0, 255, 0), 0, PenStyle::Solid};
const Brush kNullBrush{kWhite, BrushStyle::Hollow};

/// A release this close to an outline point takes that point instead of a new one.
constexpr double kReuseDistance = 0.1;
/// A device edge this short gives no position along it.
constexpr double kShortestDeviceEdge = 0.01;

// The callback gets the address of a local copy, which is gone once the call returns.
void Send(const OIDrawParams& params, int code, const CDPoint& at)
{
    if (!params.draw)
        return;
    CPoint2D point(at.x, at.y);
    params.draw(code, &point, params.userData);
}

// How near counts as a hit is decided by the callback alone; without one, no end can be hit.
bool Answers(const OIDrawParams& params, const CDPoint& candidate, const CDPoint& mouse)
{
    if (!params.draw)
        return false;
    CPoint2D pair[2] = {CPoint2D(candidate.x, candidate.y), CPoint2D(mouse.x, mouse.y)};
    return params.draw(kHitQuery, pair, params.userData) != 0;
}

/// Keeps a surface's pen, brush and raster mode, sets NOT-XOR, and gives them back when it goes.
class NotXorScope {
public:
    // A null surface is allowed and makes both the constructor and the destructor do nothing.
    explicit NotXorScope(Surface* surface) : m_surface(surface)
    {
        if (!m_surface)
            return;
        m_pen = m_surface->CurrentPen();
        m_brush = m_surface->CurrentBrush();
        // Setting the mode also returns the one it replaces, which the destructor needs.
        m_mode = m_surface->SetRasterMode(RasterMode::NotXor);
    }
    ~NotXorScope()
    {
        if (!m_surface)
            return;
        m_surface->SetPen(m_pen);
        m_surface->SetBrush(m_brush);
        m_surface->SetRasterMode(m_mode);
    }
    // Not copyable, since a copy would restore the surface a second time at the end of its own
    // life.
    NotXorScope(const NotXorScope&) = delete;
    NotXorScope& operator=(const NotXorScope&) = delete;

private:
    Surface* m_surface;
    Pen m_pen;
    Brush m_brush;
    RasterMode m_mode = RasterMode::Copy;
};

/// Deletes a point that is out of every ring, after taking it out of every link and twin list of the set.
void DiscardPoint(COutlineProcessor& processor, CDPoint* point)
{
    processor.m_Outline.ForEachPoint([point](CDPoint* p) {
        std::erase(p->m_Links, point);
        std::erase(p->m_Twins, point);
    });
    // Slots turn null instead of being erased, so the size and the indexes of m_Points hold. A
    // caller that wants another point in the slot must put it there before this call.
    for (CCriticalPoint& junction : processor.m_Junctions)
        std::replace(junction.m_Points.begin(), junction.m_Points.end(), point, static_cast<CDPoint*>(nullptr));
    delete point;
}

/// Puts a point the processor had inserted back into its ring, between the neighbours it kept.
void Reinsert(COutlineProcessor& processor, CDPoint* point)
{
    // Works only while the point's own links are as they were at its removal; just the neighbours'
    // links are rewritten here.
    if (point->m_pPrev)
        point->m_pPrev->m_pNext = point;
    if (point->m_pNext)
        point->m_pNext->m_pPrev = point;
    processor.m_InsertedPoints.push_back(point);
}

} // namespace

void CCriticalPoint::DrawCuts(Surface* surface, const OIDrawParams& params)
{
    if (!m_bCorner && m_Points.size() <= 2)
        return;
    const NotXorScope scope(surface);
    if (surface) {
        surface->SetBrush(kNullBrush);
        surface->SetPen(kCutPen);
    }
    CDPoint *a1 = nullptr, *a2 = nullptr, *b1 = nullptr, *b2 = nullptr;
    GetCutEnds(a1, a2, b1, b2);
    const auto line = [&](const CDPoint* from, const CDPoint* to) {
        // Set again for each line, because DrawEndMarker leaves the marker pen on the surface.
        if (surface)
            surface->SetPen(kCutPen);
        Send(params, kStartLine, MapForDrawing(*from, params));
        Send(params, kLineTo, MapForDrawing(*to, params));
    };
    // The second cut is optional, but without a complete first cut nothing is drawn, not even a
    // second one.
    if (!a1 || !a2)
        return;
    line(a1, a2);
    DrawEndMarker(surface, a1, MapForDrawing(*a1, params), params);
    DrawEndMarker(surface, a2, MapForDrawing(*a2, params), params);
    if (!b1 || !b2)
        return;
    line(b1, b2);
    if (params.bJunctions == 0) {
        DrawEndMarker(surface, b1, MapForDrawing(*b1, params), params);
        DrawEndMarker(surface, b2, MapForDrawing(*b2, params), params);
    }
    // Arrangement 0 with two cuts is drawn as the closed quadrilateral a1, a2, b1, b2.
    if (m_nArrangement == 0) {
        line(a2, b1);
        line(b2, a1);
    }
}

void CCriticalPoint::DrawEndMarker(
    Surface* surface, const CDPoint* end, const CDPoint& mapped, const OIDrawParams& params)
{
    // Compared by address, so MoveEnd has to swap the pointer in m_Selected whenever another point
    // takes over the end's role.
    const bool selected = std::find(m_Selected.begin(), m_Selected.end(), end) != m_Selected.end();
    if (surface) {
        surface->SetPen(kMarkerPen);
        surface->SetBrush(selected ? Brush{kMarkerPen.color, BrushStyle::Solid} : kNullBrush);
    }
    Send(params, selected ? kSelectedEndMarker : kEndMarker, mapped);
    if (surface)
        surface->SetBrush(kNullBrush);
}

int CCriticalPoint::ClearSelection(Surface* surface, const OIDrawParams& params)
{
    if (m_Selected.empty())
        return 0;
    // The first drawing must still see the old selection, or its filled markers would not be
    // erased; the second shows the cuts without it.
    DrawCuts(surface, params);
    m_Selected.clear();
    DrawCuts(surface, params);
    return 1;
}

// Returns zero when nothing was hit or done, 1 for a hit with testOnly, and otherwise kChanged or
// DragEnd's result. If the mouse is on both ends of a cut, the first end is taken.
int CCriticalPoint::HitTestCuts(Surface* surface, const OIDrawParams& params, int x, int y, int testOnly,
    COutlineProcessor& processor, int command, ColumnProcessor* columns)
{
    CDPoint *a1 = nullptr, *a2 = nullptr, *b1 = nullptr, *b2 = nullptr;
    GetCutEnds(a1, a2, b1, b2);
    const double zoom = params.nPercentage * 0.01;
    // Mouse positions are scaled by the percentage: at nPercentage 200 an x of 50 becomes 100.
    const CDPoint mouse(x * zoom, y * zoom);
    for (const auto& [first, second] : {std::pair{a1, a2}, std::pair{b1, b2}}) {
        if (!first || !second)
            continue;
        const bool onFirst = Answers(params, MapForDrawing(*first, params), mouse);
        const bool onSecond = Answers(params, MapForDrawing(*second, params), mouse);
        if (testOnly) {
            if (onFirst || onSecond)
                return 1;
            continue;
        }
        if (!onFirst && !onSecond)
            continue;
        CDPoint* end = onFirst ? first : second;
        CDPoint* other = onFirst ? second : first;
        if (command == kCutColumnsCommand) {
            if (CutColumnsAtEnd(end, other, columns))
                return kChanged;
            continue;
        }
        // A nonzero result must leave at once, as MoveEnd may have deleted points that the four
        // end pointers still name. Zero lets the loop go on to the other cut.
        if (const int result = DragEnd(surface, end, params, processor))
            return result;
    }
    return 0;
}

// Finds the nearest edge of the group as drawn, but gives the position in outline coordinates. The
// returned point belongs to no ring; its two links merely name the edge it lies on.
CDPoint CCriticalPoint::SnapToOutline(const CDPoint& query, double deviceX, double deviceY, int group,
    const COutlineProcessor& processor, const OIDrawParams& params) const
{
    CDPoint result(query);
    const CDPoint device(deviceX, deviceY);
    double best = std::numeric_limits<double>::max();
    const COutlinePoints& set = processor.m_Outline;
    for (int i = 0; i < set.GetOutlineCount(); ++i) {
        if (set.GetOutlineGroup(i) != group)
            continue;
        set.ForEachPoint(i, [&](CDPoint* n) {
            CDPoint* p = n->m_pPrev;
            if (!p)
                return;
            const CDPoint dp = MapForDrawing(*p, params), dn = MapForDrawing(*n, params);
            CDPoint foot;
            const double e = ClosestPointOnSegment(dp, dn, device, foot);
            // Strictly nearer, so the first of equally near edges stays.
            if (!(e < best))
                return;
            best = e;
            const double length = PointDistance(dp, dn);
            // The fraction along the drawn edge is carried over to the outline edge. A foot 3
            // units along a drawn edge of 12 gives 0.25, so between x 100 and x 140 the result is
            // 110. An edge too short to divide by gives its start.
            const double f = length > kShortestDeviceEdge ? PointDistance(foot, dp) / length : 0.0;
            result.x = p->x + f * (n->x - p->x);
            result.y = p->y + f * (n->y - p->y);
            result.m_pPrev = p;
            result.m_pNext = n;
        });
    }
    return result;
}

int CCriticalPoint::DragEnd(Surface* surface, CDPoint* end, const OIDrawParams& params, COutlineProcessor& processor)
{
    DrawCuts(surface, params);
    m_Selected.assign(1, end);
    DrawCuts(surface, params);
    InputSource* input = params.input ? params.input->BeginCapture() : nullptr;
    // Without captured input there is no drag, but the end stays selected.
    if (!input)
        return 0;
    const double keptX = end->x, keptY = end->y;
    const auto putBack = [&] {
        end->x = keptX;
        end->y = keptY;
    };
    m_bFrozen = 1;
    const double zoom = params.nPercentage * 0.01;
    int result = 0;
    bool moved = false;
    for (bool done = false; !done;) {
        const InputEvent event = input->NextEvent();
        const double x = event.x * zoom, y = event.y * zoom;
        switch (event.kind) {
        case InputEventKind::MouseMove: {
            moved = true;
            DrawCuts(surface, params);
            // The end is still part of the outline, so its edges follow it. Putting it back first
            // makes each step snap to the original outline and not to one bent by the step before.
            putBack();
            const CDPoint snapped = SnapToOutline(*end, x, y, end->m_nGroup, processor, params);
            end->x = snapped.x;
            end->y = snapped.y;
            DrawCuts(surface, params);
            if (params.draw)
                params.draw(kDragStepDrawn, nullptr, params.userData);
            break;
        }
        case InputEventKind::LeftUp:
            done = true;
            // MoveEnd may delete the end, so nothing after this call may touch it.
            result = moved ? MoveEnd(end, keptX, keptY, x, y, params, processor) : kClicked;
            break;
        case InputEventKind::KeyDown:
            if (event.key != InputKey::kEscape)
                break;
            [[fallthrough]];
        case InputEventKind::CaptureLost:
            // Cancelled, or the mouse went to another window: the end goes back.
            DrawCuts(surface, params);
            // Sits between the two drawings so that the first erases the cuts at their dragged
            // place; the result stays zero.
            putBack();
            DrawCuts(surface, params);
            done = true;
            break;
        default:
            break;
        }
    }
    params.input->EndCapture();
    m_bFrozen = 0;
    return result;
}

/// Moves the dragged end E to where it was released: onto an outline point there or a new one, keeping the
/// arrangement valid, or back where it was when no arrangement takes the new end.
int CCriticalPoint::MoveEnd(CDPoint* end, double keptX, double keptY, double x, double y, const OIDrawParams& params,
    COutlineProcessor& processor)
{
    processor.ResetGroup(-1);
    // The last drag step left the end at a snapped place; the search below needs the outline as it
    // was before the drag.
    end->x = keptX;
    end->y = keptY;
    // Read before the removal, because this neighbour may have to take the end's slot in m_Points.
    CDPoint* previous = end->m_pPrev;
    // While this flag is true the end is out of its ring but still alive. Each path below must
    // then either reinsert it or discard it, and discarding midway clears the flag.
    bool inserted = processor.RemoveOutlinePoint(end, 0, nullptr) != 0;

    const CDPoint snapped = SnapToOutline(*end, x, y, end->m_nGroup, processor, params);
    CDPoint* next = snapped.m_pNext;
    CDPoint* prev = snapped.m_pPrev;
    if (!next || !prev) {
        if (inserted)
            Reinsert(processor, end);
        return 0;
    }
    // On an edge from 0 to 10, a release at 9.95 takes next, one at 0.05 takes prev, and one at 5
    // inserts a new point.
    CDPoint* n = nullptr;
    if (PointDistance(snapped, *next) < kReuseDistance)
        n = next;
    else if (PointDistance(snapped, *prev) >= kReuseDistance)
        n = processor.InsertOutlinePoint(next, snapped);
    else
        n = prev;

    CDPoint* e = end;
    if (m_Points.size() == 3) {
        const auto r = static_cast<int>(std::find(m_Points.begin(), m_Points.end(), e) - m_Points.begin());
        if (inserted) {
            // The neighbour goes into the slot before the discard, which would otherwise set it to
            // null.
            m_Points[static_cast<std::size_t>(r)] = previous;
            DiscardPoint(processor, e);
            inserted = false;
        }
        constexpr double kLargest = std::numeric_limits<double>::max();
        int winner = 0;
        double nearest = kLargest;
        // Picks the slot whose point is nearest to the new one along the outline. Points on other
        // outlines get huge distances, the dragged slot the smaller one, so it wins when no point
        // shares the outline.
        for (int k = 0; k < 3; ++k) {
            const CDPoint* p = m_Points[static_cast<std::size_t>(k)];
            const double d = p && p->m_nOutline == n->m_nOutline ? processor.m_Outline.ArcDistance(p, n)
                                                                 : (k == r ? kLargest / 4.0 : kLargest / 2.0);
            if (d < nearest) {
                nearest = d;
                winner = k;
            }
        }
        // If the arrangement names the winning slot, it passes to the dragged slot: with r 2,
        // winner 0 and arrangement 0 the arrangement becomes 2.
        if (winner == m_nArrangement)
            m_nArrangement = r;
        e = m_Points[static_cast<std::size_t>(winner)];
    } else if (m_Points.size() == 4 && inserted) {
        std::replace(m_Points.begin(), m_Points.end(), e, previous);
        DiscardPoint(processor, e);
        inserted = false;
        e = previous;
    }

    // Copied after the substitutions above, so that a rollback cannot bring back a deleted end.
    std::vector<CDPoint*> before = m_Points;
    int anchor = -1;
    for (std::size_t k = 0; k < m_Points.size(); ++k)
        if (m_Points[k] == e) {
            m_Points[k] = n;
            anchor = static_cast<int>(k);
        }
    // Only the present arrangement is tried. The last argument is non-null just while the old end
    // is out of its ring, and then bars the new end from being an outline neighbour of another cut
    // end.
    const bool ok
        = FindValidArrangement(processor.m_Junctions, 0, &processor.m_Outline, anchor, inserted ? this : nullptr);
    if (!ok) {
        // No arrangement takes the new end: the old one comes back, and the first acceptable arrangement holds.
        m_Points = before;
        // The new point goes first, since Reinsert overwrites the links of neighbours that both
        // points may share.
        processor.RemoveOutlinePoint(n, 1, nullptr);
        if (inserted)
            Reinsert(processor, e);
        // This time the search may step through the arrangements, and no anchor test is made.
        FindValidArrangement(processor.m_Junctions, 1, nullptr, -1, nullptr);
        std::replace(m_Selected.begin(), m_Selected.end(), end, e);
        return kChanged;
    }
    CDPoint* held = anchor >= 0 ? m_Points[static_cast<std::size_t>(anchor)] : n;
    // The selection is moved to the new point before the old end is deleted.
    std::replace(m_Selected.begin(), m_Selected.end(), end, held);
    if (inserted)
        DiscardPoint(processor, end);
    return kChanged;
}

} // namespace corvantia::interpreter
