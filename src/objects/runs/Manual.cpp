/*
 * Implements a run of hand-placed points joined by straight lines. The digitised points are the
 * master data: CalcWireframeAt derives the line from them, and GenerateStitches makes the stitches
 * from that line, so a change to the points needs both calls in that order. Bounds are cached
 * behind a validity flag, which the steps that alter line or stitches clear. Drawing, hit testing
 * and the hit band work on the derived line, while splitting, deleting and condensed output work
 * on the points themselves.
 */
#include "objects/runs/Manual.h"

#include "generator/params/ObjectTypeCodes.h"
#include "geometry/points/VectorMath.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/condensed/DavOutput.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineRects.h"
#include "objects/runs/RunTexts.h"
#include "platform/host/Prompts.h"
#include "platform/numbers/Rounding.h"
#include "platform/text/StringTable.h"
#include "stitches/condensed/DavFunc.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace corvantia {

namespace {

/// Schemas written for the older program versions 0 to 6: the layout never changed.
constexpr std::uint16_t kManualDownLevel[] = {2, 2, 2, 2, 2, 2, 2};

constexpr int kRecalculate = 4;
// The only mode that adds a point in CalcWireframeAt; others just compute the line again.
constexpr int kAppendPoint = 2;
constexpr double kWireframeResolution = 1.0;
/// Half-width of the hit region around the line.
constexpr double kRegionHalfWidth = 20.0;
/// Hit tolerance: this many design units at 100 percent, twice as many from 200 percent on.
constexpr double kHitTolerance = 2000.0;
constexpr double kCloseHitTolerance = 4000.0;
constexpr int kCloseZoom = 200;
constexpr int kRetraceSetting = 11;
constexpr int kStitchLengthCode = 0;
constexpr double kCondensedStitchLength = 38.0;

IntPoint Rounded(const CPoint2D& p)
{
    return {RoundToInt(p.x), RoundToInt(p.y)};
}

} // namespace

const CRuntimeClass CManual::classRecord{"CManual", VersionableSchema | CManual::CurrentSchema,
    &CreateInstance<CManual>, &COutlines::classRecord, kManualDownLevel};

const CRuntimeClass* CManual::GetRuntimeClass() const
{
    return &classRecord;
}

CManual::CManual() : COutlines(ObjectTypeCode::kManual)
{
    SetManualDefaults();
}

CManual::CManual(const CPrjDefaults* defaults) : COutlines(ObjectTypeCode::kManual, defaults)
{
    // The built-in values go in first, so the object is complete even without project defaults,
    // which then replace some of them.
    SetManualDefaults();
    if (!defaults)
        return;
    m_stitchParam.m_dStitchLength = static_cast<double>(defaults->ConnectorStLength);
    m_stitchParam.m_nValue7 = defaults->StitchParams.m_nValue7;
    m_stitchParam.m_nStitchKind = defaults->ManualWalkType;
    AdoptDefaultStyle(defaults->DefaultStyle);
}

CManual::~CManual() = default;

void CManual::SetManualDefaults()
{
    SetNameFromResource(TextId::ManualStitch);
    m_stitchParam.m_nRetrace = 0;
    m_stitchParam.m_dStitchLength = kDefaultStitchLength;
    m_stitchParam.m_nValue7 = kDefaultMaxStitchLength;
    m_bounds = CRect2D();
    // Marks the empty rectangle as not computed, so the first request for bounds measures the
    // line.
    m_bBoundsValid = 0;
}

bool CManual::Equals(const CXObject& other) const
{
    const auto* manual = dynamic_cast<const CManual*>(&other);
    // The type is checked first, so another kind of object is unequal without looking at its
    // settings. Lengths are compared exactly.
    if (!manual || !COutlines::Equals(other))
        return false;
    const CStitchParam& a = m_stitchParam;
    const CStitchParam& b = manual->m_stitchParam;
    return a.m_dStitchLength == b.m_dStitchLength && a.m_nValue7 == b.m_nValue7 && a.m_nRetrace == b.m_nRetrace;
}

int CManual::GetOutlineCount(int /*flags*/)
{
    return static_cast<int>(m_mainPoints.size());
}

void CManual::AddStitchCounts(const StitchCounters& counters)
{
    // Tie-in and tie-off stitches count too, and the same sum goes to the total and to the other
    // stitches.
    const std::size_t count = m_tieInStitches.size() + m_stitches.size() + m_tieOffStitches.size();
    StitchCounters::Add(counters.total, count);
    StitchCounters::Add(counters.other, count);
}

int CManual::DigitizeClick(const CPoint2D& position, int /*clickKind*/, int /*bezier*/, int zoom,
    DigitizePointList* list, DigitizePointList* target)
{
    // The kind of click and the curve flag are ignored: every point of a manual run is digitised
    // as a corner.
    return COutlines::DigitizeClick(position, PointKind::Corner, 0, zoom, list, target);
}

int CManual::DigitizeSetLastPoint(const CPoint2D& position, short, DigitizePointList* list)
{
    return COutlines::DigitizeSetLastPoint(position, PointKind::Corner, list);
}

void CManual::AddManualPoint(const DigitizePoint& point)
{
    // Stores a copy, so the caller keeps its own point. The line is not recomputed here, which
    // lets many points be added before one call to CalcWireframeAt.
    m_mainPoints.Append(std::make_unique<DigitizePoint>(point));
}

void CManual::CalcWireframeAt(const CPoint2D& point, int mode)
{
    if (mode == kAppendPoint)
        m_mainPoints.Append(point, PointKind::Corner);
    m_outlinePts0.clear();
    CalcWireframePoints(m_mainPoints, m_outlinePts0, kWireframeResolution, false);
    // Under a placement the stitches follow the placed line; the digitised points stay where they are.
    if (const CAffineTransformation* placement = GetTransformation())
        COutlines::Transform(*placement, 1);
    m_bBoundsValid = 0;
}

void CManual::GenerateStitches(int notify)
{
    // Stitches that are being edited by hand must not be replaced by generated ones.
    if (m_nEditingStitches != 0)
        return;
    // The parameters reach the stitches and lines through pointers, which are set again before
    // generating so that they name this object's own arrays.
    m_stitchParam.m_pStitches = &m_stitches;
    m_stitchParam.m_pOutlinePts1 = &m_outlinePts0;
    m_stitchParam.m_pOutlinePts2 = &m_outlinePts2;
    COutlines::GenerateStitches(notify);
    m_bBoundsValid = 0;
}

int CManual::TakeBackLastPoint()
{
    if (m_mainPoints.empty())
        return 0;
    m_mainPoints.RemoveBack();
    // Answers 1 only while a point is left to continue from; with none there is no line to
    // compute.
    if (m_mainPoints.empty())
        return 0;
    CalcWireframeAt({}, kRecalculate);
    m_rubberBandEnd = m_mainPoints.back()->GetPoint();
    return 1;
}

void CManual::DrawRubberBand(Surface& surface, const CPoint2D& cursor, int zoomPercent)
{
    if (m_outlinePts0.empty())
        return;
    const CPoint2D last = RunEditing::ToDevice(m_outlinePts0.back().GetPoint(), zoomPercent);
    // Inverting the same line twice restores the picture, so the first call removes the old band
    // and the next one draws the new. The end is kept in device units because the erasing line
    // must match the drawn one exactly.
    RunEditing::DrawInvertedLine(surface, last, m_rubberBandEnd);
    const CPoint2D end = RunEditing::ToDevice(cursor, zoomPercent);
    RunEditing::DrawInvertedLine(surface, last, end);
    m_rubberBandEnd = end;
}

void CManual::EraseRubberBand(Surface& surface, int zoomPercent)
{
    if (m_outlinePts0.empty())
        return;
    // One more inversion over the last band removes it. This works only with the zoom and line end
    // it was drawn with.
    RunEditing::DrawInvertedLine(
        surface, RunEditing::ToDevice(m_outlinePts0.back().GetPoint(), zoomPercent), m_rubberBandEnd);
}

void CManual::CalcVectorBounds()
{
    CRect2D stitchRect;
    // While stitches are edited by hand they may have left the line, so they give the bounds.
    // Without a stitch rectangle the line is used after all.
    if (m_nEditingStitches != 0 && GetTransformedStitchRect(stitchRect, nullptr)) {
        m_bounds = stitchRect;
        m_bBoundsValid = 1;
        return;
    }
    m_bounds = TruncatedBounds(m_outlinePts0);
    m_bBoundsValid = 1;
}

int CManual::GetBoundingRect(CRect2D& rect, int flags)
{
    constexpr double kGrowth = 10.0;
    if (!m_bBoundsValid)
        CalcVectorBounds();
    rect = m_bounds;
    // Only the caller's rectangle grows, never the cached one. Top is the larger y here, so it
    // goes up and bottom goes down.
    if (flags) {
        rect.left -= kGrowth;
        rect.right += kGrowth;
        rect.top += kGrowth;
        rect.bottom -= kGrowth;
    }
    // A straight upright or level run has no width or height, and is given 2 units: an x of 5 on
    // both sides becomes 4 to 6.
    if (rect.left == rect.right) {
        rect.left -= 1;
        rect.right += 1;
    }
    if (rect.top == rect.bottom) {
        rect.top += 1;
        rect.bottom -= 1;
    }
    return 1;
}

int CManual::HitTestPoint(const CPoint2D& position, int zoomPercent)
{
    // A line needs two points to have a segment, and the zoom is a divisor below.
    if (m_outlinePts0.size() < 2 || zoomPercent <= 0)
        return 0;
    // The reach in design units shrinks with the zoom and doubles at the step: 20 at 100 percent,
    // about 10 at 199, 20 again at 200 and 10 at 400.
    const double tolerance = zoomPercent < kCloseZoom ? kHitTolerance / zoomPercent : kCloseHitTolerance / zoomPercent;
    for (std::size_t i = 1; i < m_outlinePts0.size(); ++i) {
        CPoint2D nearest;
        if (PointToSegmentDistance(m_outlinePts0[i - 1].GetPoint(), m_outlinePts0[i].GetPoint(), position, nearest)
            < tolerance)
            return 1;
    }
    return 0;
}

std::vector<IntPoint> CManual::CreateHitBand() const
{
    const DigitizePtArray& line = m_outlinePts0;
    if (line.empty())
        return {};
    const int w = static_cast<int>(kRegionHalfWidth);
    // One point has no direction, so it gets a square of 40 by 40 around it.
    if (line.size() == 1) {
        const IntPoint p = Rounded(line.front().GetPoint());
        return {{p.x + w, p.y - w}, {p.x - w, p.y - w}, {p.x - w, p.y + w}, {p.x + w, p.y + w}};
    }
    std::vector<IntPoint> left;
    std::vector<IntPoint> right;
    const std::size_t n = line.size();
    for (std::size_t i = 0; i < n; ++i) {
        const IntPoint p = Rounded(line[i].GetPoint());
        // The direction at a point runs from its predecessor to its successor, which evens out the
        // band at bends; an end point stands in for its missing neighbour.
        const IntPoint from = Rounded(line[i == 0 ? 0 : i - 1].GetPoint());
        const IntPoint to = Rounded(line[i + 1 == n ? n - 1 : i + 1].GetPoint());
        const double dx = to.x - from.x;
        const double dy = to.y - from.y;
        const double length = std::hypot(dx, dy);
        int ox = 0, oy = 0;
        // Where the line turns straight back the two neighbours coincide and the length is 0. The
        // offset then stays 0, which avoids the division and narrows the band to the point itself.
        if (length > 0.0) {
            ox = TruncateToInt(kRegionHalfWidth * dy / length);
            oy = TruncateToInt(-kRegionHalfWidth * dx / length);
        }
        left.push_back({p.x + ox, p.y + oy});
        right.push_back({p.x - ox, p.y - oy});
    }
    // The second side is added backwards so that the points go round the band without crossing. A
    // line from (0, 0) to (100, 0) gives (0, -20), (100, -20), (100, 20), (0, 20).
    left.insert(left.end(), right.rbegin(), right.rend());
    return left;
}

void CManual::Transform(const CGeneralTransformation& transformation, int pointsOnly)
{
    COutlines::Transform(transformation, pointsOnly);
    // Moving only the computed line must not be undone by computing it again from the points.
    if (!pointsOnly)
        CalcWireframeAt({}, kRecalculate);
}

int CManual::DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& selection)
{
    // In stitch editing mode a selection of stitches takes precedence, and the points of the path
    // are left alone. The bounds are cleared because they may come from those stitches.
    if (document && document->GetEditingMode() == RunEditing::kStitchEditingMode
        && !document->SelectedStitches().empty()) {
        m_bBoundsValid = 0;
        return RunEditing::DeleteSelectedStitches(*this, *document);
    }
    const auto isSelected = [&](const DigitizePoint* point) {
        return std::find(selection.begin(), selection.end(), point) != selection.end();
    };
    std::size_t selectedOnPath = 0;
    for (const DigitizePoint* point : m_mainPoints)
        selectedOnPath += isSelected(point) ? 1 : 0;
    // A run must keep two points. With five points and four selected only one would remain, so
    // nothing is deleted and the user hears a beep.
    if (selectedOnPath == 0 || m_mainPoints.size() - selectedOnPath < 2) {
        CurrentPrompts().Beep();
        return 0;
    }
    DigitizePoint* following = nullptr;
    bool lastSelectedSeen = false;
    // Going backwards, a removal does not shift the indices still to be visited. It also finds the
    // point after the last selected one: with B and D chosen from A B C D E, that is E.
    for (std::size_t i = m_mainPoints.size(); i-- > 0;) {
        DigitizePoint* point = m_mainPoints[i];
        if (!isSelected(point)) {
            if (!lastSelectedSeen)
                following = point;
            continue;
        }
        lastSelectedSeen = true;
        m_mainPoints.Remove(point);
    }
    // The selection still points at removed points, so it is emptied before anything can use it.
    // If the end of the run was deleted, the new last point is selected instead.
    selection.clear();
    selection.push_back(following ? following : m_mainPoints.back());
    // The old first point may be gone, and the one that takes its place can be of another kind,
    // but a run starts with a corner.
    m_mainPoints.front()->SetType(PointKind::Corner);
    CalcWireframeAt({}, kRecalculate);
    GenerateStitches(1);
    return 1;
}

COutlines::SplitResult CManual::SplitAtSelection(std::vector<DigitizePoint*>& selection)
{
    if (selection.size() != 1 || !HasEditableOutline(true))
        return {};
    const int index = m_mainPoints.IndexOf(selection.front());
    // A point that is not on the path and the two end points are refused, since a part would be
    // left with a single point. Of five points, indices 1 to 3 can be split.
    if (index <= 0 || index + 1 >= static_cast<int>(m_mainPoints.size())) {
        CurrentPrompts().Tell(LookupText(TextId::CannotSplit), PromptIcon::Warning);
        return {};
    }
    auto second = std::make_unique<CManual>();
    second->m_stitchParam.m_nValue7 = m_stitchParam.m_nValue7;
    second->m_stitchParam.m_dStitchLength = m_stitchParam.m_dStitchLength;
    second->m_stitchParam.m_nRetrace = m_stitchParam.m_nRetrace;
    DigitizePoint* split = m_mainPoints[index];
    // The split point is copied, so that both parts have it and meet there.
    second->m_mainPoints.Append(std::make_unique<DigitizePoint>(*split));
    // Points come off the end and go in right behind the copy, which keeps their order. Splitting
    // A B C D E at C gives C E, then C D E, and leaves A B C here.
    while (m_mainPoints.back() != split)
        second->m_mainPoints.InsertAt(1, m_mainPoints.RemoveBack());
    second->CopySettingsFrom(*this);
    // Both parts have changed points, so each gets a new line and then new stitches.
    for (CManual* part : {this, second.get()}) {
        part->CalcWireframeAt({}, kRecalculate);
        part->GenerateStitches(1);
    }
    // The plain pointer is read while this function still owns the new run, whose ownership then
    // passes to the result.
    COutlines* created = second.get();
    return {created, std::move(second)};
}

int CManual::GetColumnOutline(CondensedList& list)
{
    const CStitchParam& p = m_stitchParam;
    // The order of the entries is the order of sewing: connector, tie-in, settings, path, tie-off.
    // A run without a connector simply starts with the next part.
    if (m_pConnector)
        m_pConnector->GetColumnOutline(list);
    if (m_nLockFlags & LockFlag::TieIn)
        AppendCondensedStitches(list, true);
    list.push_back(std::make_unique<CDavFunc06>());
    if (p.m_nRetrace == 1)
        list.push_back(std::make_unique<CDavFunc23>(kRetraceSetting, 1));
    // Settings are written only where they differ from the values named here, so an ordinary run
    // stays short. The length loses its fraction: 25.9 is written as 25.
    if (p.m_dStitchLength != kCondensedStitchLength)
        list.push_back(std::make_unique<CDavFunc20>(kStitchLengthCode, TruncateToInt(p.m_dStitchLength)));
    if (p.m_nValue7 != kDefaultMaxStitchLength)
        list.push_back(std::make_unique<CDavFunc25>(DavOutputStruct::MaxStitchValue(p.m_nValue7)));
    DavOutputStruct().WriteManualOutline(list, PointsOf(m_mainPoints));
    if (m_nLockFlags & LockFlag::TieOff)
        AppendCondensedStitches(list, false);
    list.push_back(std::make_unique<CDavFunc10>());
    // Retracing was switched on before the path, so it is switched off again and does not carry
    // over to what follows in the list.
    if (p.m_nRetrace == 1)
        list.push_back(std::make_unique<CDavFunc23>(kRetraceSetting, 0));
    return 1;
}

} // namespace corvantia
