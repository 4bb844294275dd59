/*
 * Draws a column's direction lines through the caller's callback and lets the mouse hit and drag
 * their ends. Lines come from paired arc positions on the two rails, except while an end line is
 * being slid, when ring indexes supply the end lines. Drawing runs in NotXor mode, where the same
 * picture drawn twice erases itself, so mouse moves, cancelling and ClearSelection draw, change
 * the state and draw again. Hit testing finds the end under the cursor and hands it to an event
 * loop that runs until release or cancel.
 */
#include "geometry/points/Point2D.h"
#include "interpreter/columns/ColumnInterpreter.h"
#include "interpreter/columns/RailLookup.h"
#include "interpreter/interface/DragInput.h"
#include "interpreter/interface/OIParams.h"
#include "interpreter/outline/OutlinePoints.h"
#include "platform/host/Surface.h"
#include "platform/input/InputSource.h"

#include <algorithm>
#include <limits>

namespace corvantia::interpreter {

namespace {

/// Draw callback codes.
constexpr int kStartLine = 0;
constexpr int kLineTo = 1;
constexpr int kInteriorMarker = 100;
constexpr int kEndLineMarker = 102;
// Added to a marker's code when that end is selected: an interior marker goes from 100 to 200, an
// end-line marker from 102 to 202.
constexpr int kSelectedOffset = 100;
constexpr int kHitQuery = -100;
// Sent with a null point after each redraw of a drag, so a callback must look at the code before
// it reads the point.
constexpr int kDragStepDrawn = -1;

/// Hit-test commands.
constexpr int kSlideEnds = 1;
constexpr int kInsertInside = 2;
constexpr int kInsertAnywhere = 12;
constexpr int kDeleteSelected = 4;
constexpr int kDeleteInterior = 6;

/// Hit-test answers.
constexpr int kNothing = 0;
constexpr int kHit = 1;
constexpr int kChanged = 3;
constexpr int kClicked = 4;

constexpr int kEndLinesOnly = 3;
constexpr double kEndLineStraightness = 0.25;

const Pen kInteriorPen{MakeColorRef(0, 0, 255), 0, PenStyle::Solid};
const Pen kEndLinePen{MakeColorRef(255, 0, 0), 0, PenStyle::Solid};
const Brush kNullBrush{kWhite, BrushStyle::Hollow};

CPoint2D ToPoint2D(const CDPoint& p)
{
    return {p.x, p.y};
}

void Send(const OIDrawParams& params, int code, const CDPoint& at)
{
    if (!params.draw)
        return;
    CPoint2D point = ToPoint2D(at);
    params.draw(code, &point, params.userData);
}

// Modes 0 and 1 show each line, mode 3 the first and last, other modes just the last: of five
// lines, mode 3 passes 0 and 4.
bool DrawsLine(int drawMode, int line, int count)
{
    if (drawMode == 0 || drawMode == 1)
        return true;
    if (drawMode == kEndLinesOnly)
        return line == 0 || line == count - 1;
    return line == count - 1;
}

/// Keeps a surface's pen, brush and raster mode and gives them back when it goes.
class SavedSurfaceState {
public:
    explicit SavedSurfaceState(Surface* surface) : m_surface(surface)
    {
        if (!m_surface)
            return;
        m_pen = m_surface->CurrentPen();
        m_brush = m_surface->CurrentBrush();
        m_mode = m_surface->SetRasterMode(RasterMode::NotXor);
    }
    ~SavedSurfaceState()
    {
        if (!m_surface)
            return;
        m_surface->SetPen(m_pen);
        m_surface->SetBrush(m_brush);
        m_surface->SetRasterMode(m_mode);
    }
    SavedSurfaceState(const SavedSurfaceState&) = delete;
    SavedSurfaceState& operator=(const SavedSurfaceState&) = delete;

private:
    Surface* m_surface;
    Pen m_pen;
    Brush m_brush;
    RasterMode m_mode = RasterMode::Copy;
};

void Select(Surface* surface, const Pen& pen, const Brush& brush)
{
    if (!surface)
        return;
    surface->SetPen(pen);
    surface->SetBrush(brush);
}

/// The sample index of the rail segment that holds an arc position: the last sample at or before it.
int SegmentHolding(const std::vector<CDPoint>& rail, double position)
{
    // The scan keeps the last match: for arcs 0, 5, 10 and position 7 the answer is 1. An empty
    // rail, or a position before the first sample, gives 0.
    int index = 0;
    for (int k = 0; k < static_cast<int>(rail.size()); ++k)
        if (rail[static_cast<std::size_t>(k)].m_dArc <= position)
            index = k;
    return index;
}

} // namespace

void CColumnInterpreter::DrawDirectionLines(Surface* surface, const OIDrawParams& params)
{
    if (!m_bInterpreted)
        EnsureInterpreted();
    if (m_aRailA.empty() && m_aPosA.empty())
        Interpret(1);
    const SavedSurfaceState saved(surface);
    const int n = static_cast<int>(std::min(m_aPosA.size(), m_aPosB.size()));
    const RailLookup onRailA(m_aRailA), onRailB(m_aRailB);
    for (int i = 0; i < n; ++i) {
        const bool endLine = i == 0 || i == n - 1;
        // While an end line is being slid, the stored end positions no longer follow the drag, so
        // the ring-based part below draws both end lines instead.
        if ((endLine && m_bDragEnds) || !DrawsLine(params.nDrawMode, i, n))
            continue;
        Select(surface, endLine ? kEndLinePen : kInteriorPen, kNullBrush);
        const CDPoint a = MapPoint(onRailA.At(m_aPosA[static_cast<std::size_t>(i)]), params);
        const CDPoint b = MapPoint(onRailB.At(m_aPosB[static_cast<std::size_t>(i)]), params);
        DrawLineEndMarker(surface, params, i, 1, a);
        // Ends that fall on one spot get a single marker, since a second identical one would
        // cancel the first under NotXor, and the line would have no length.
        if (a.IsOtherPosition(b)) {
            DrawLineEndMarker(surface, params, i, 0, b);
            Select(surface, endLine ? kEndLinePen : kInteriorPen, kNullBrush);
            Send(params, kStartLine, a);
            Send(params, kLineTo, b);
        }
    }
    if (!m_bDragEnds)
        return;
    const auto onRing = [&](int k) { return k >= 0 && k < RingSize(); };
    for (const auto& [first, second] : {std::pair{m_nRailAStart, m_nRailBStart}, std::pair{m_nRailAEnd, m_nRailBEnd}}) {
        if (!onRing(first) || !onRing(second))
            continue;
        Select(surface, kEndLinePen, kNullBrush);
        const CDPoint a = MapPoint(Ring(first), params);
        const CDPoint b = MapPoint(Ring(second), params);
        Send(params, kEndLineMarker, a);
        if (a.IsOtherPosition(b)) {
            Send(params, kEndLineMarker, b);
            Send(params, kStartLine, a);
            Send(params, kLineTo, b);
        }
    }
}

void CColumnInterpreter::DrawLineEndMarker(
    Surface* surface, const OIDrawParams& params, int line, int railA, const CDPoint& at)
{
    const int n = static_cast<int>(m_aPosA.size());
    const int entry = railA ? line : n + line;
    const bool selected = std::find(m_aSelected.begin(), m_aSelected.end(), entry) != m_aSelected.end();
    const bool endLine = line == 0 || line == n - 1;
    const Pen& pen = endLine ? kEndLinePen : kInteriorPen;
    const int code = (endLine ? kEndLineMarker : kInteriorMarker) + (selected ? kSelectedOffset : 0);
    Select(surface, pen, selected ? Brush{pen.color, BrushStyle::Solid} : kNullBrush);
    Send(params, code, at);
    Select(surface, pen, kNullBrush);
}

int CColumnInterpreter::HitTestDirectionLines(Surface* surface, const OIDrawParams& params, int x, int y, int testOnly,
    int command, int piece, ColumnProcessor* processor, double tolerance)
{
    if (!m_bInterpreted)
        EnsureInterpreted();
    switch (command) {
    case kInsertInside:
    case kInsertAnywhere:
        return InsertAtPoint(params, x, y, testOnly, command);
    case kDeleteSelected:
        return DeleteSelectedEnds(params, processor, tolerance, piece);
    case kDeleteInterior:
        return DeleteInteriorLines();
    default:
        break;
    }
    const int slideEnds = command == kSlideEnds ? 1 : 0;
    const double zoom = params.nPercentage * 0.01;
    const CDPoint q(x * zoom, y * zoom);
    const int n = static_cast<int>(std::min(m_aPosA.size(), m_aPosB.size()));
    for (int i = 0; i < n; ++i) {
        if (params.nDrawMode == kEndLinesOnly && i != 0 && i != n - 1)
            continue;
        const CDPoint a = MapPoint(RailPointAt(0, m_aPosA[static_cast<std::size_t>(i)]), params);
        const CDPoint b = MapPoint(RailPointAt(1, m_aPosB[static_cast<std::size_t>(i)]), params);
        // No tolerance is applied here: the callback gets the marker and then the cursor and
        // decides what counts as a hit. Without a callback nothing is hit.
        const auto answers = [&](const CDPoint& marker) {
            if (!params.draw)
                return false;
            CPoint2D pair[2] = {ToPoint2D(marker), ToPoint2D(q)};
            return params.draw(kHitQuery, pair, params.userData) != 0;
        };
        const bool onA = answers(a);
        const bool onB = !onA && answers(b);
        if (!onA && !onB)
            continue;
        if (testOnly)
            return kHit;
        const int result = DragLineEnd(surface, i, onA ? 1 : 0, params, slideEnds, piece, processor, tolerance);
        if (result != kNothing)
            return result;
    }
    return kNothing;
}

// Selects the grabbed end, then handles events itself until the button goes up, Escape is pressed
// or capture is lost. The selection is made before the capture, so it stays even when no capture
// is given.
int CColumnInterpreter::DragLineEnd(Surface* surface, int line, int railA, const OIDrawParams& params, int slideEnds,
    int piece, ColumnProcessor* processor, double tolerance)
{
    const int n = static_cast<int>(m_aPosA.size());
    DrawDirectionLines(surface, params);
    m_aSelected.assign(1, railA ? line : n + line);
    DrawDirectionLines(surface, params);
    InputSource* input = params.input ? params.input->BeginCapture() : nullptr;
    if (!input)
        return kNothing;

    // These refer to the live lists, so a store moves the drawn line at once. The rebuilds on
    // release come after the last use of positions[at].
    std::vector<double>& positions = railA ? m_aPosA : m_aPosB;
    const std::vector<CDPoint>& rail = railA ? m_aRailA : m_aRailB;
    const std::size_t at = static_cast<std::size_t>(line);
    const double low = line > 0 ? positions[at - 1] : 0.0;
    const double high = line < n - 1 ? positions[at + 1] : positions[static_cast<std::size_t>(n) - 1];
    const double started = positions[at];
    const int first = SegmentHolding(rail, low);
    const int last = std::min(SegmentHolding(rail, high) + 1, static_cast<int>(rail.size()) - 1);
    const Rail keptA = RailA(), keptB = RailB();
    const std::vector<CDPoint> keptEnds{m_aRailA.empty() ? CDPoint() : m_aRailA.front(),
        m_aRailA.empty() ? CDPoint() : m_aRailA.back(), m_aRailB.empty() ? CDPoint() : m_aRailB.front(),
        m_aRailB.empty() ? CDPoint() : m_aRailB.back()};
    const bool endLine = line == 0 || line == n - 1;
    const bool lastLine = line == n - 1;
    int result = kChanged;
    bool moved = false;
    const double zoom = params.nPercentage * 0.01;
    const auto project = [&](const CDPoint& q) {
        double distance = 0.0;
        return ProjectOnRail(q, low, high, first, last, rail, params, distance);
    };
    // The first drawing must come before any field is reset, m_bDragEnds included, since it erases
    // only what it repeats exactly; the second shows the old state.
    const auto restore = [&] {
        DrawDirectionLines(surface, params);
        m_nRailAStart = keptA.start;
        m_nRailAEnd = keptA.end;
        m_nRailAStep = keptA.step;
        m_nRailBStart = keptB.start;
        m_nRailBEnd = keptB.end;
        m_nRailBStep = keptB.step;
        m_bDragEnds = 0;
        if (!m_aRailA.empty()) {
            m_aRailA.front() = keptEnds[0];
            m_aRailA.back() = keptEnds[1];
        }
        if (!m_aRailB.empty()) {
            m_aRailB.front() = keptEnds[2];
            m_aRailB.back() = keptEnds[3];
        }
        positions[at] = started;
        DrawDirectionLines(surface, params);
    };
    for (bool done = false; !done;) {
        const InputEvent event = input->NextEvent();
        const CDPoint q(event.x * zoom, event.y * zoom);
        switch (event.kind) {
        case InputEventKind::MouseMove:
            DrawDirectionLines(surface, params);
            moved = true;
            if (endLine && slideEnds) {
                m_bDragEnds = 1;
                int c = 0, d = 0;
                FindEndLineAt(q, params, c, d);
                // Which rail gets c and which d does not matter to the preview, as the same line
                // joins them either way.
                if (lastLine) {
                    m_nRailAEnd = d;
                    m_nRailBEnd = c;
                } else {
                    m_nRailAStart = c;
                    m_nRailBStart = d;
                }
            } else {
                positions[at] = project(q);
            }
            DrawDirectionLines(surface, params);
            if (params.draw)
                params.draw(kDragStepDrawn, nullptr, params.userData);
            break;
        case InputEventKind::LeftUp:
            done = true;
            if (!moved) {
                result = kClicked;
            } else if (endLine && slideEnds) {
                m_bDragEnds = 0;
                int c = 0, d = 0;
                FindEndLineAt(q, params, c, d);
                // Here the rails' direction counts. For a straight stretch from ring index 3 to 7,
                // c is 3 and d is 7: a rail A that steps by 1 then starts at 7 and B at 3, while
                // with step -1 the swap makes A start at 3 and B at 7.
                if (m_nRailAStep == -1)
                    std::swap(c, d);
                if (lastLine) {
                    m_nRailAEnd = c;
                    m_nRailBEnd = d;
                } else {
                    m_nRailAStart = d;
                    m_nRailBStart = c;
                }
                RestoreJunctionCopies();
                RejoinAndInterpret(processor, tolerance, piece);
                ClearSelection(surface, params);
            } else {
                positions[at] = project(q);
                if (positions[at] != started)
                    BuildDirectionLines();
            }
            break;
        case InputEventKind::KeyDown:
            if (event.key != InputKey::kEscape)
                break;
            restore();
            done = true;
            break;
        case InputEventKind::CaptureLost:
            // A drag that loses the mouse to another window ends as if it had been cancelled.
            restore();
            done = true;
            break;
        default:
            break;
        }
    }
    params.input->EndCapture();
    return result;
}

// Finds the arc position between samples a and b whose drawn point lies nearest to q. Distance is
// measured as drawn, but the answer is in the rail's own arc length. With no segment to search,
// sample a's arc is the starting result; the early return leaves distance untouched.
double CColumnInterpreter::ProjectOnRail(const CDPoint& q, double low, double high, int a, int b,
    const std::vector<CDPoint>& rail, const OIDrawParams& params, double& distance) const
{
    if (a < 0 || rail.empty())
        return kNoPosition;
    double best = std::numeric_limits<double>::max();
    double result = rail[static_cast<std::size_t>(a)].m_dArc;
    for (int j = a; j < b && j + 1 < static_cast<int>(rail.size()); ++j) {
        const CDPoint& r0 = rail[static_cast<std::size_t>(j)];
        const CDPoint& r1 = rail[static_cast<std::size_t>(j) + 1];
        const CDPoint m0 = MapPoint(r0, params), m1 = MapPoint(r1, params);
        CDPoint foot;
        double d = 0.0;
        ProjectOnLine(m0, m1, q, foot, d, 0);
        if (d < best) {
            best = d;
            const double mapped = PointDistance(m0, m1);
            // The share along the drawn segment carries over to the rail: with r0 at arc 20 and a
            // segment 10 long but drawn 40 long, a foot 10 from m0 gives 0.25 and so 22.5. A
            // segment drawn without length takes share 0 to avoid dividing by zero.
            const double share = mapped > 0.0 ? PointDistance(foot, m0) / mapped : 0.0;
            result = r0.m_dArc + share * PointDistance(r0, r1);
        }
    }
    // Whole segments are searched, so the foot can lie outside the limits: 11.4 with a lower limit
    // of 12 becomes 12. Limits at the rail's own start or end are skipped, as no segment goes past
    // them.
    if (low != 0.0 && result < low)
        result = low;
    if (high != rail.back().m_dArc && result > high)
        result = high;
    distance = best;
    return result;
}

// Picks the ring edge drawn nearest to q and widens it to the straight stretch around it. If the
// edge from 4 to 5 is nearest and the ring is straight from 3 to 7, c walks back from 5 to 3 and d
// walks on from 4 to 7. A ring of fewer than two points gives 0 for both.
void CColumnInterpreter::FindEndLineAt(const CDPoint& q, const OIDrawParams& params, int& c, int& d) const
{
    const int n = RingSize();
    c = d = 0;
    if (n < 2)
        return;
    int nearest = 0;
    double best = std::numeric_limits<double>::max();
    for (int k = 0; k < n; ++k) {
        CDPoint foot;
        double distance = 0.0;
        ProjectOnLine(MapPoint(Ring(k), params), MapPoint(Ring((k + 1) % n), params), q, foot, distance, 0);
        if (distance < best) {
            best = distance;
            nearest = k;
        }
    }
    c = FindStraightRun((nearest + 1) % n, -1, kEndLineStraightness);
    d = FindStraightRun(nearest, 1, kEndLineStraightness);
}

// Answers 1 if there was a selection to clear. The first drawing needs the entries still in place
// to erase the filled markers; the second shows them hollow.
int CColumnInterpreter::ClearSelection(Surface* surface, const OIDrawParams& params)
{
    if (m_aSelected.empty())
        return 0;
    DrawDirectionLines(surface, params);
    m_aSelected.clear();
    DrawDirectionLines(surface, params);
    return 1;
}

} // namespace corvantia::interpreter
