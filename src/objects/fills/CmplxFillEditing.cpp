/*
 * Handles the editing of a fill: finding what lies under a press, moving and deleting points, and
 * selecting by rectangle or region. Calls are shared out between the fill's outline tree, its
 * direction guides with the lines between them, and a companion satin that takes over in stitch
 * direction mode. Moves come together in OffsetPoint, which tries guides, then lines, then
 * outlines, and recalculates the wireframe. The lines between the guides are kept in order from
 * first to second guide, with their ends on the bars joining the guides' ends. Changes to the
 * outline must invalidate the companion before stitches are generated.
 */
#include "geometry/points/Region2D.h"
#include "objects/columns/CmplxSatin.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/DirectionPoints.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/RunEditing.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
constexpr int kStitchEditMode = 3;
constexpr int kDirectionEditMode = 7;
/// Answers of a rectangle selection: outlines were selected, or the point selection was cleared.
constexpr int kSelectionChanged = 45313;
// Also the answer when a stitch selection was emptied and no new stitch was found.
constexpr int kSelectionCleared = 45401;
constexpr int kStitchesSelected = 45400;

double Distance(const CPoint2D& a, const CPoint2D& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

/// The fraction of the way from a to b at which the projection of p falls.
double FractionAlong(const CPoint2D& a, const CPoint2D& b, const CPoint2D& p)
{
    // Projects p on the line by the dot product over the squared length. From (0, 0) to (10, 0),
    // the point (4, 3) gives 40 / 100 = 0.4 and (15, 0) gives 1.5, so callers must clamp where the
    // result has to stay on the segment. Coinciding ends give 0 instead of a division by zero.
    const CPoint2D d = b - a;
    const double squared = d.x * d.x + d.y * d.y;
    return squared > 0.0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / squared : 0.0;
}

bool Contains(const std::vector<DigitizePoint*>& selection, const DigitizePoint* point)
{
    return std::find(selection.begin(), selection.end(), point) != selection.end();
}

/// A press this near a bar between the guides' ends (at zoom 100) is on the bar.
constexpr double kBarToleranceAtFullZoom = 500;

/// Guide answers after which the fill's own outline editor is not asked: the press is on a guide's point.
bool IsOnGuidePoint(int answer)
{
    return answer == EditResult::kOverPoint || answer == EditResult::kOverCurvePoint
        || answer == EditResult::kOverDirectionPoint;
}

/// Points moved by the guides' and lines' own editors go through the fill, which keeps the lines between the
/// guides at their fractions.
class PointMoverScope {
public:
    // The context is held by reference and must outlive the scope.
    PointMoverScope(EditContext& context, COutlines& mover) : m_context(context), m_previous(context.pointMover)
    {
        m_context.pointMover = &mover;
    }
    // Restoring in the destructor covers early returns and exceptions too, and nested scopes
    // unwind to the mover that was set before each.
    ~PointMoverScope() { m_context.pointMover = m_previous; }
    // A copy would put the previous mover back a second time, possibly over a newer one.
    PointMoverScope(const PointMoverScope&) = delete;
    PointMoverScope& operator=(const PointMoverScope&) = delete;

private:
    EditContext& m_context;
    COutlines* m_previous;
};

} // namespace

// The order of the list is the order in which parts are asked, so guides come before the lines
// between them. The pointers are borrowed from the fill and end with the parts, so the list must
// not be kept across a deletion or a change of guides.
std::vector<COutlines*> CCmplxFill::DirectionParts() const
{
    std::vector<COutlines*> parts;
    if (m_pFirstGuide)
        parts.push_back(m_pFirstGuide.get());
    // A reduced second guide is left out here, while the first guide stays in the list.
    if (m_pSecondGuide && !m_pSecondGuide->m_bReduced)
        parts.push_back(m_pSecondGuide.get());
    for (const auto& line : m_intermediateLines)
        parts.push_back(line.get());
    return parts;
}

// Looks for the nearer of the two bars that join the guides' first points and their last points.
// The fraction is written only on a hit, counted from the first guide to the second.
bool CCmplxFill::FindBarAt(const CPoint2D& position, int zoom, double& fraction) const
{
    if (m_nDirectionKind != kCurvedGuides || !m_pFirstGuide || !m_pSecondGuide || m_pFirstGuide->MainPoints().size() < 2
        || m_pSecondGuide->MainPoints().size() < 2)
        return false;
    // The reach shrinks as the zoom grows, which keeps it about constant on screen: 5 units at
    // zoom 100, 2.5 at 200 and 10 at 50. The lower limit of 1 prevents a division by zero.
    const double tolerance = kBarToleranceAtFullZoom / std::max(1, zoom);
    double best = tolerance;
    bool found = false;
    for (const bool firstEnds : {true, false}) {
        const auto endOf = [firstEnds](const CDirectionPoints& guide) {
            return (firstEnds ? guide.MainPoints().front() : guide.MainPoints().back())->GetPoint();
        };
        const CPoint2D a = endOf(*m_pFirstGuide);
        const CPoint2D b = endOf(*m_pSecondGuide);
        // Clamping makes a press beyond a bar's end measure to that end. For a bar from (0, 0) to
        // (100, 0), a press at (30, 4) gives t = 0.3, foot (30, 0) and distance 4, which is a hit
        // at zoom 100.
        const double t = std::clamp(FractionAlong(a, b, position), 0.0, 1.0);
        const CPoint2D foot = a + (b - a) * t;
        const double distance = Distance(foot, position);
        // The first-points bar wins when the two are as near.
        if (distance < best) {
            best = distance;
            fraction = t;
            found = true;
        }
    }
    return found;
}

int CCmplxFill::EditBeginAt(const CPoint2D& position, EditContext& context)
{
    // The first nonzero answer wins, so a line between the guides is asked only when the base
    // class found nothing.
    if (const int answer = COutlines::EditBeginAt(position, context))
        return answer;
    for (const auto& line : m_intermediateLines)
        if (const int answer = line->EditBeginAt(position, context))
            return answer;
    return EditResult::kNothing;
}

int CCmplxFill::HitTestHandles(EditContext& context, const CPoint2D& position, int mode, int a, int b)
{
    using namespace EditResult;
    if (m_pComplexSatin && context.editMode == EditMode::kStitchDirection)
        return m_pComplexSatin->HitTestHandles(context, position, mode, a, b);
    int result = kNothing;
    // The first guide is asked beforehand because outline and guide points can lie close together.
    // When the press is on one of its points the base class is passed over, the result stays at
    // nothing and the loop below reaches the guide.
    const int onGuide = m_pFirstGuide ? m_pFirstGuide->EditEndAt(context, position, 0, 0) : kNothing;
    if (!IsOnGuidePoint(onGuide))
        result = COutlines::HitTestHandles(context, position, mode, a, b);
    {
        PointMoverScope mover(context, *this);
        for (COutlines* part : DirectionParts()) {
            if (IsDecisive(result))
                break;
            // An answer of nothing does not overwrite an earlier one, but a later part may replace
            // an answer that is not decisive.
            if (const int answer = part->HitTestHandles(context, position, mode, a, b); answer != kNothing)
                result = answer;
        }
    }
    if (result == kWireframeChange)
        CalcWireframeAt({}, kRecalculate);
    double fraction = 0;
    // A press that merely deselected something still counts as free for the bar. The new line is
    // then reported as a wireframe change, so that the companion is invalidated below.
    if ((result == kNothing || result == kDeselected) && FindBarAt(position, context.zoom, fraction)) {
        AddDirectionLine(fraction);
        result = kWireframeChange;
    }
    // A moved entry or exit keeps the companion's analysis; a changed outline makes it again.
    if (m_pComplexSatin && (result == kOverEntry || result == kOverExit) && m_pComplexSatin->Interpreter())
        m_pComplexSatin->Regenerate(CCmplxSatin::kReuse);
    else if (result == kWireframeChange)
        InvalidateComplexSatin();
    // Runs for every press that gets this far, whatever the answer, and must come after the
    // companion has been renewed or invalidated.
    GenerateStitches(1);
    return result;
}

int CCmplxFill::EditQueryAt(EditContext& context, const CPoint2D& position)
{
    if (m_pComplexSatin && context.editMode == EditMode::kStitchDirection)
        return m_pComplexSatin->EditQueryAt(context, position);
    const int answer = COutlines::EditQueryAt(context, position);
    // Without a companion nothing is regenerated here; the answer is simply passed on.
    if (answer != 0 && m_pComplexSatin) {
        InvalidateComplexSatin();
        GenerateStitches(1);
    }
    return answer;
}

int CCmplxFill::HitTestObject(
    EditContext& context, COru4ViewInterface* viewInterface, const CPoint2D& position, int action, int flag)
{
    // Without the flag the fill reports no hit and the base class is not asked.
    return flag ? COutlines::HitTestObject(context, viewInterface, position, action, flag) : 0;
}

int CCmplxFill::EditEndAt(EditContext& context, const CPoint2D& position, int mode, int a)
{
    using namespace EditResult;
    if (m_pComplexSatin && context.editMode == EditMode::kStitchDirection)
        return m_pComplexSatin->EditEndAt(context, position, mode, a);
    int result = COutlines::EditEndAt(context, position, mode, a);
    // The parts are asked in the same order as in HitTestHandles, but an active satin ends the
    // loop at once, so guides and lines then give no answer.
    for (COutlines* part : DirectionParts()) {
        if (HasActiveComplexSatin() || IsDecisive(result))
            break;
        if (const int answer = part->EditEndAt(context, position, mode, a); answer != kNothing)
            result = answer;
    }
    double fraction = 0;
    // Uses the same test as HitTestHandles, so the place reported here as a line is where a press
    // there adds one. The fraction is not needed and nothing is added.
    if (result == kNothing && a == 0 && FindBarAt(position, context.zoom, fraction))
        result = kOverWireframeLine;
    return result;
}

void CCmplxFill::SetDigitizingMode(int mode, double tolerance, int recompute)
{
    COutlines::SetDigitizingMode(mode, tolerance, recompute);
    if (m_pRootFillOutline)
        m_pRootFillOutline->SetDigitizingMode(mode, tolerance, recompute);
    if (m_pFirstGuide) {
        m_pFirstGuide->SetDigitizingMode(mode, tolerance, recompute);
        // Start and end types are set again once the guide has taken the new mode, on whichever
        // points are its ends now. A guide with fewer than two points has no separate ends to
        // designate.
        if (m_pFirstGuide->MainPoints().size() >= 2) {
            DesignateGuideEnds();
            m_pDirectionStart->SetType(PointKind::DirectionStart);
            m_pDirectionEnd->SetType(PointKind::DirectionEnd);
        }
    }
    if (m_pSecondGuide)
        m_pSecondGuide->SetDigitizingMode(mode, tolerance, recompute);
}

DigitizePoint* CCmplxFill::GetDirectionPartner(const DigitizePoint* point) const
{
    // The test for null matters: without it a null point would match a missing direction start and
    // return the other end.
    if (point && point == m_pDirectionStart)
        return m_pDirectionEnd;
    if (point && point == m_pDirectionEnd)
        return m_pDirectionStart;
    return m_pRootFillOutline ? m_pRootFillOutline->GetReferencePoint(point) : nullptr;
}

// Answers false when the point belongs to neither guide, so that OffsetPoint can try the lines and
// outlines next.
bool CCmplxFill::MoveGuidePoint(DigitizePoint* point, const CPoint2D& offset)
{
    CDirectionPoints* guide = nullptr;
    for (CDirectionPoints* candidate : {m_pFirstGuide.get(), m_pSecondGuide.get()})
        if (candidate && candidate->MainPoints().Contains(point))
            guide = candidate;
    if (!guide)
        return false;
    const bool bothGuides = m_pFirstGuide && m_pSecondGuide && m_pFirstGuide->MainPoints().size() >= 2
        && m_pSecondGuide->MainPoints().size() >= 2;
    const bool atFirst = point == guide->MainPoints().front();
    const bool atLast = point == guide->MainPoints().back();
    // The direction lines between the guides keep the fraction of the bar at which their ends lie.
    std::vector<double> fractions;
    auto barEnd = [](CDirectionPoints& g, bool first) {
        return first ? g.MainPoints().front()->GetPoint() : g.MainPoints().back()->GetPoint();
    };
    // The fractions must be measured before the guide moves, against the old bars. A point inside
    // a guide leaves the list empty, so the lines stay where they are.
    if (bothGuides && (atFirst || atLast))
        for (const auto& line : m_intermediateLines) {
            const DigitizePoint* end = atFirst ? line->MainPoints().front() : line->MainPoints().back();
            const CPoint2D a = barEnd(*m_pFirstGuide, atFirst);
            const CPoint2D b = barEnd(*m_pSecondGuide, atFirst);
            const double span = Distance(a, b);
            // A bar of no length gives 0, which puts the line's end on the first guide's end after
            // the move.
            fractions.push_back(span > 0.0 ? Distance(a, end->GetPoint()) / span : 0.0);
        }
    guide->OffsetPoint(point, offset.x, offset.y);
    guide->CalcWireframeAt({}, kRecalculate);
    for (std::size_t i = 0; i < fractions.size(); ++i) {
        CDirectionPoints& line = *m_intermediateLines[i];
        DigitizePoint* end = atFirst ? line.MainPoints().front() : line.MainPoints().back();
        const CPoint2D a = barEnd(*m_pFirstGuide, atFirst);
        const CPoint2D b = barEnd(*m_pSecondGuide, atFirst);
        // Puts the end back at its old fraction of the new bar. With a bar from (0, 0) to (100, 0)
        // and an end at (25, 0), moving the second guide's end to (100, 40) brings the line's end
        // to (25, 10).
        end->SetPoint(a + (b - a) * fractions[i]);
        line.CalcWireframeAt({}, kRecalculate);
    }
    return true;
}

// Only the first and last points of a line are handled here; for a point inside a line the answer
// is false and OffsetPoint goes on to the outlines and the base class.
bool CCmplxFill::MoveIntermediateEnd(DigitizePoint* point, const CPoint2D& offset)
{
    for (std::size_t i = 0; i < m_intermediateLines.size(); ++i) {
        CDirectionPoints& line = *m_intermediateLines[i];
        const bool atFirst = point == line.MainPoints().front();
        if (!atFirst && point != line.MainPoints().back())
            continue;
        if (!m_pFirstGuide || !m_pSecondGuide || m_pFirstGuide->MainPoints().size() < 2
            || m_pSecondGuide->MainPoints().size() < 2)
            return false;
        auto endOf = [atFirst](const CDirectionPoints& g) {
            return atFirst ? g.MainPoints().front()->GetPoint() : g.MainPoints().back()->GetPoint();
        };
        const CPoint2D a = endOf(*m_pFirstGuide);
        const CPoint2D b = endOf(*m_pSecondGuide);
        // The end stays on its bar, between the same ends of the lines (or guides) on either side.
        const double low = i == 0 ? 0.0 : FractionAlong(a, b, endOf(*m_intermediateLines[i - 1]));
        const double high
            = i + 1 == m_intermediateLines.size() ? 1.0 : FractionAlong(a, b, endOf(*m_intermediateLines[i + 1]));
        // Only movement along the bar counts. On a bar from x = 0 to 100 with neighbours at 20 and
        // 60, a pull to 75 gives 0.75, held to 0.6. std::clamp needs low to be no greater than
        // high, which rests on the lines being stored in order from first to second guide.
        const double t = std::clamp(FractionAlong(a, b, point->GetPoint() + offset), low, high);
        point->SetPoint(a + (b - a) * t);
        line.CalcWireframeAt({}, kRecalculate);
        return true;
    }
    return false;
}

void CCmplxFill::OffsetPoint(DigitizePoint* point, double dx, double dy)
{
    if (!point)
        return;
    const CPoint2D offset(dx, dy);
    // The second call is made only if the first declined, so a point is not moved twice.
    const bool guideOrLine = MoveGuidePoint(point, offset) || MoveIntermediateEnd(point, offset);
    if (!guideOrLine) {
        COutlines* owner = this;
        if (m_pRootFillOutline) {
            std::vector<CCmplxFillOutline*> outlines;
            m_pRootFillOutline->CollectOutlines(outlines);
            for (CCmplxFillOutline* outline : outlines)
                if (outline->MainPoints().Contains(point) || outline->FindDigitizePoint(point))
                    owner = outline;
        }
        // The base class is named outright because a plain call on this object would enter this
        // method again and not end.
        if (owner == this)
            COutlines::OffsetPoint(point, dx, dy);
        else
            owner->OffsetPoint(point, dx, dy);
    }
    CalcWireframeAt({}, kRecalculate);
}

bool CCmplxFill::DeleteGuidePoints(std::vector<DigitizePoint*>& selection)
{
    // Handles one guide per call: the method returns after the first guide that deletes, and
    // selected points of the other stay in the selection.
    for (CDirectionPoints* guide : {m_pFirstGuide.get(), m_pSecondGuide.get()}) {
        if (!guide)
            continue;
        const DigitizePointList& points = guide->MainPoints();
        if (std::none_of(points.begin(), points.end(), [&](const DigitizePoint* p) { return Contains(selection, p); }))
            continue;
        if (guide->DeleteSelectedPoints(nullptr, selection)) {
            // The direction ends designate the first guide's ends, whichever points those are now.
            DesignateGuideEnds();
            return true;
        }
    }
    return false;
}

bool CCmplxFill::DeleteIntermediatePoints(std::vector<DigitizePoint*>& selection)
{
    bool deleted = false;
    // Runs from the last line down, so that erasing one does not shift those still to be visited.
    // Testing before the decrement keeps the unsigned index from being used after it wraps: three
    // lines are visited as 2, 1, 0.
    for (std::size_t i = m_intermediateLines.size(); i-- > 0;) {
        CDirectionPoints& line = *m_intermediateLines[i];
        const DigitizePointList& points = line.MainPoints();
        if (std::none_of(points.begin(), points.end(), [&](const DigitizePoint* p) { return Contains(selection, p); }))
            continue;
        if (Contains(selection, points.front()) || Contains(selection, points.back())) {
            // A line between the guides without one of its ends means nothing: it goes whole.
            for (const DigitizePoint* point : points)
                std::erase(selection, point);
            // Comes after the selection has been cleaned, since the line and its point list are
            // references into the element that is destroyed here.
            m_intermediateLines.erase(m_intermediateLines.begin() + static_cast<std::ptrdiff_t>(i));
            deleted = true;
        } else if (line.DeleteSelectedPoints(nullptr, selection)) {
            deleted = true;
        }
    }
    return deleted;
}

CObject* CCmplxFill::FindObjectForPoint(const DigitizePoint* point) const
{
    // An id of 0 counts as no identity, so such a point is not looked up at all.
    if (!point || point->GetId() == 0)
        return nullptr;
    if (CObject* found = COutlines::FindObjectForPoint(point))
        return found;
    return m_pRootFillOutline ? m_pRootFillOutline->FindObjectForPoint(point) : nullptr;
}

int CCmplxFill::FindAttachedAtPoint(const DigitizePoint* point, DigitizePoint** in, DigitizePoint** out)
{
    // Both results are cleared before the first return, so a caller never reads a stale pointer
    // after an answer of 0.
    if (in)
        *in = nullptr;
    if (out)
        *out = nullptr;
    if (!point || point->GetId() == 0)
        return 0;
    if (COutlines::FindAttachedAtPoint(point, in, out))
        return 1;
    return m_pRootFillOutline ? m_pRootFillOutline->FindAttachedAtPoint(point, in, out) : 0;
}

int CCmplxFill::AttachAtPoint(DigitizePoint* node, const DigitizePoint* in, const DigitizePoint* out)
{
    return COutlines::AttachAtPoint(node, in, out) != 0 ? 1 : 0;
}

DigitizePoint* CCmplxFill::GetLastPoint(DigitizePoint** outPoint)
{
    // The answer comes from the outline being digitized; with none, both the result and the
    // optional output are null.
    if (m_pCurrentFillOutline)
        return m_pCurrentFillOutline->GetLastPoint(outPoint);
    if (outPoint)
        *outPoint = nullptr;
    return nullptr;
}

void CCmplxFill::GetRailArrays(DigitizePtArray** rail0, DigitizePtArray** rail1, DigitizePtArray** rail2)
{
    if (m_pRootFillOutline) {
        m_pRootFillOutline->GetRailArrays(rail0, rail1, rail2);
        return;
    }
    COutlines::GetRailArrays(rail0, rail1, rail2);
}

double CCmplxFill::GetColumnWidthAt(double index)
{
    return m_pRootFillOutline ? m_pRootFillOutline->GetColumnWidthAt(index) : 0.0;
}

int CCmplxFill::GetFillOutlineState()
{
    // With no current outline the count of digitized points stored in the fill stands in for the
    // state.
    return m_pCurrentFillOutline ? m_pCurrentFillOutline->GetFillOutlineState() : m_nDigitizedCount;
}

bool CCmplxFill::ApplyPointPosition(DigitizePoint* point, const CPoint2D& position)
{
    std::vector<DigitizePoint*> points;
    // The point is looked up by address before it is read, so a pointer that is not among the
    // fill's listed points is refused without being dereferenced.
    CollectManualPoints(points);
    if (!point || !Contains(points, point))
        return false;
    // OffsetPoint works with differences, so the target is converted: from (10, 10) to (12, 7) is
    // an offset of (2, -3).
    const CPoint2D offset = position - point->GetPoint();
    OffsetPoint(point, offset.x, offset.y);
    m_bBoundsValid = 0;
    return true;
}

int CCmplxFill::DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& selection)
{
    // A missing document counts as mode 0, so the stitch branch below can dereference the
    // document.
    const int mode = document ? document->GetEditingMode() : 0;
    // Stitch directions are the companion satin's to edit; a fill without one has none.
    if (mode == kDirectionEditMode)
        return m_pComplexSatin ? (m_pComplexSatin->DeleteSelected(false) != 0 ? 1 : 0) : 0;
    if (mode == kStitchEditMode)
        return RunEditing::DeleteSelectedStitches(*this, *document);
    // With no points selected the command applies to whole outlines that are selected.
    if (selection.empty())
        return DeleteSelectedSubOutlines() != 0 ? 1 : 0;
    // The chain stops at the first kind that deletes something: outline points, then guide points,
    // then points of the lines between the guides. One call therefore does not work through all
    // three.
    bool deleted = m_pRootFillOutline && m_pRootFillOutline->DeleteSelectedPoints(selection);
    deleted = deleted || DeleteGuidePoints(selection);
    deleted = deleted || DeleteIntermediatePoints(selection);
    if (!deleted)
        return 0;
    // Bounds and companion are invalidated before the wireframe is recalculated and stitches are
    // made, so neither is built from the deleted points.
    m_bBoundsValid = 0;
    InvalidateComplexSatin();
    CalcWireframeAt({}, kRecalculate);
    if (m_pComplexSatin)
        GenerateStitches(1);
    return 1;
}

int CCmplxFill::HitTestVector(COru4DocInterface* document, const CRect2D& rect)
{
    // Points picked by this overload are dropped with the local list; the caller gets the answer
    // and any change to the selected stitches or outlines.
    std::vector<DigitizePoint*> noPoints;
    return HitTestVector(document, noPoints, rect);
}

int CCmplxFill::HitTestVector(COru4DocInterface* document, std::vector<DigitizePoint*>& selection, const CRect2D& rect)
{
    // Here top is the larger y and bottom the smaller, as the test below expects. A drag from (50,
    // 10) to (20, 40) gives left 20, right 50, top 40 and bottom 10, and stitches on the edge are
    // included.
    const CRect2D area(std::min(rect.left, rect.right), std::max(rect.left, rect.right),
        std::max(rect.top, rect.bottom), std::min(rect.top, rect.bottom));
    if (document && document->GetEditingMode() == kStitchEditMode) {
        std::vector<CExpandedPoint*>& selected = document->SelectedStitches();
        // The answer must be worked out before the list is cleared: it is 0 only if nothing was
        // selected before and nothing is hit now.
        int result = selected.empty() ? 0 : kSelectionCleared;
        selected.clear();
        for (CExpandedPoint& stitch : m_stitches) {
            const CPoint2D p = stitch.GetPoint2D();
            if (p.x >= area.left && p.x <= area.right && p.y <= area.top && p.y >= area.bottom) {
                selected.push_back(&stitch);
                result = kStitchesSelected;
            }
        }
        return result;
    }
    const int cleared = selection.empty() ? 0 : kSelectionCleared;
    selection.clear();
    if (!m_pRootFillOutline)
        return kSelectionCleared;
    std::vector<CCmplxFillOutline*> hit;
    m_pRootFillOutline->CollectOutlinesInRect(hit, rect);
    // Selected outlines take precedence: single points are looked for only when the rectangle
    // takes no outline.
    if (hit.empty()) {
        const int answer = m_pRootFillOutline->HitTestVector(document, selection, rect);
        return answer ? answer : cleared;
    }
    COutlines::ResetPoints();
    // An outline already in the selection is not added twice.
    for (CCmplxFillOutline* outline : hit)
        if (std::find(m_SubSelection.begin(), m_SubSelection.end(), outline) == m_SubSelection.end())
            m_SubSelection.push_back(outline);
    return kSelectionChanged;
}

int CCmplxFill::SelectInRegion(EditContext& context, const CRegion2D& region)
{
    if (context.editMode == kStitchEditMode) {
        // Unlike the rectangle selection, the edit mode comes from the context here and not from
        // the document, so the document has to be tested separately.
        if (!context.document)
            return 0;
        std::vector<CExpandedPoint*>& selected = context.document->SelectedStitches();
        int result = selected.empty() ? 0 : kSelectionCleared;
        selected.clear();
        for (CExpandedPoint& stitch : m_stitches)
            if (region.Contains(stitch.GetPoint2D())) {
                selected.push_back(&stitch);
                result = kStitchesSelected;
            }
        return result;
    }
    // The loop takes no points of an older fill: it only lets go of those selected.
    const int result = context.selection.empty() ? 0 : kSelectionCleared;
    context.selection.clear();
    return result;
}

// Appends to the list without clearing it, in the order outlines, exit, entry, direction. The
// points of the lines between the guides are not listed, and ApplyPointPosition accepts just what
// is collected here.
void CCmplxFill::CollectManualPoints(std::vector<DigitizePoint*>& list) const
{
    if (m_pRootFillOutline) {
        std::vector<CCmplxFillOutline*> outlines;
        m_pRootFillOutline->CollectOutlines(outlines);
        for (CCmplxFillOutline* outline : outlines)
            list.insert(list.end(), outline->MainPoints().begin(), outline->MainPoints().end());
    }
    for (DigitizePoint* point : {m_pExitPoint.get(), m_pEntryPoint.get()})
        if (point)
            list.push_back(point);
    // A fill sewn as a satin has no stitch direction of its own to edit.
    if (HasActiveComplexSatin())
        return;
    // With a first guide the direction ends are among its points, so listing them separately as
    // well would enter them twice.
    if (!m_pFirstGuide) {
        for (DigitizePoint* point : {m_pDirectionStart, m_pDirectionEnd})
            if (point)
                list.push_back(point);
        return;
    }
    // For a reduced second guide only its own points are listed, matching what DrawPointSymbols
    // shows.
    const bool reduced = m_pSecondGuide && m_pSecondGuide->m_bReduced;
    if (!reduced)
        list.insert(list.end(), m_pFirstGuide->MainPoints().begin(), m_pFirstGuide->MainPoints().end());
    if (m_pSecondGuide)
        list.insert(list.end(), m_pSecondGuide->MainPoints().begin(), m_pSecondGuide->MainPoints().end());
}

} // namespace corvantia
