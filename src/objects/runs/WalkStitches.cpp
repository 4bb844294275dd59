/*
 * Turns the points of a run into its wireframe and stitches, and keeps its ends, bounds, splitting
 * and condensed output in step with them. CalcWireframeAt computes the wireframe from the path
 * points and moves it to where the run is placed, while the path points and the stored ends stay
 * unplaced. GenerateStitches then works from that wireframe, so it has to follow CalcWireframeAt
 * after a change of the path, and it hands decorative and sequin runs to their own generators.
 * Changes of shape or stitches clear m_bBoundsValid, and the bounds are measured again when next
 * asked for.
 */
#include "generator/params/ObjectTypeCodes.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/condensed/DavOutput.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/RunTexts.h"
#include "objects/runs/SequinObject.h"
#include "objects/runs/Walk.h"
#include "platform/host/Prompts.h"
#include "platform/numbers/Rounding.h"
#include "platform/text/StringTable.h"
#include "stitches/condensed/DavFunc.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"
#include "styles/TieParams.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace corvantia {

namespace {

/// Curve resolution of the wireframe: one design point.
constexpr double kWireframeResolution = 1.0;
constexpr int kRecalculate = 4;
/// Growth of the wireframe array per path point, and its cap.
constexpr std::size_t kWireframeGrowthPerPoint = 100;
constexpr std::size_t kWireframeGrowthCap = 1000;
constexpr int kFullSpacingPercent = 100;
/// How far short of its former place the last point of a closed run ends after the run is opened.
constexpr double kOpenedGap = 10.0;

/// The point kinds that a wireframe call appends to the path before it recomputes.
bool AppendsPoint(int kind)
{
    // Only the low 16 bits tell the kind; higher bits are ignored here.
    switch (kind & 0xFFFF) {
    case PointKind::Corner:
    case PointKind::Curve:
    case PointKind::LegacyNode9:
    case PointKind::LegacyNode10:
    case PointKind::BezierHandle:
    case PointKind::SmoothBezier:
    case PointKind::CuspBezier:
        return true;
    default:
        return false;
    }
}

} // namespace

void CWalk::AddManualPoint(const DigitizePoint& point)
{
    m_mainPoints.Append(std::make_unique<DigitizePoint>(point));
}

// Appends the point if its kind is one of the path kinds, then computes the whole wireframe
// afresh. With another kind, such as kRecalculate, the point is ignored, which is why callers pass
// an empty one. No path points means an empty wireframe.
void CWalk::CalcWireframeAt(const CPoint2D& point, int kind)
{
    m_bBoundsValid = 0;
    if (AppendsPoint(kind)) {
        // The first point of a path is a corner whatever kind was asked for.
        const short pointKind = m_mainPoints.empty() ? static_cast<short>(PointKind::Corner) : static_cast<short>(kind);
        m_mainPoints.Append(point, pointKind);
    }
    m_outlinePts0.clear();
    // Three path points reserve 300 places; from ten points on the reserve stays at 1000. It only
    // saves reallocation, and the array can still grow beyond it.
    m_outlinePts0.reserve(std::min(kWireframeGrowthPerPoint * m_mainPoints.size(), kWireframeGrowthCap));
    if (m_mainPoints.empty())
        return;
    // The list is closed just for the calculation and opened again afterwards. Both calls must
    // stay paired, or the path would keep its closed form and the next recalculation would start
    // from it.
    if (IsClosed()) {
        ClosePointList(true, nullptr, true);
        CalcWireframePoints(m_mainPoints, m_outlinePts0, kWireframeResolution, false);
        ClosePointList(false, nullptr, true);
    } else {
        CalcWireframePoints(m_mainPoints, m_outlinePts0, kWireframeResolution, false);
    }
    m_outlinePts0.shrink_to_fit();
    // The wireframe is what is shown and sewn: it lies where the run's placement puts the path. Only the
    // computed points move, so the base transformation is the one wanted here.
    if (const CAffineTransformation* placement = GetTransformation())
        COutlines::Transform(*placement, 1);
}

// Gives the point where the run's placement puts it, to match the wireframe, and leaves the
// original unplaced. An unset point is not transformed, since its coordinates are a marker and
// moving them would make it look set.
DigitizePoint CWalk::PlacedCopy(const DigitizePoint& point) const
{
    DigitizePoint copy = point;
    if (const CAffineTransformation* placement = GetTransformation(); placement && IsSet(point))
        placement->TransformDigitizePoint2(copy);
    return copy;
}

// Entry comes before exit, because a closed run takes its exit from the entry. Ends that are
// already set are kept, so code that moves the ends of the path has to reset them or set them
// itself.
void CWalk::FillUnsetEnds()
{
    if (m_mainPoints.empty())
        return;
    if (!IsSet(m_entryPoint))
        m_entryPoint.SetPoint(m_mainPoints.front()->GetPoint());
    if (!IsSet(m_exitPoint))
        m_exitPoint.SetPoint(IsClosed() ? m_entryPoint.GetPoint() : m_mainPoints.back()->GetPoint());
}

void CWalk::GenerateStitches(int notify)
{
    m_nStitchState = 0;
    FillUnsetEnds();
    // A retraced run comes back to where it began, so its exit follows the entry even if the user
    // had set another. The entry has been filled in by now.
    if (m_stitchParam.m_nRetrace)
        m_exitPoint.SetPoint(m_entryPoint.GetPoint());
    if (m_stitchParam.m_nStitchKind == WalkKind::kDecorative) {
        GenerateDecorations();
        return;
    }
    if (m_stitchParam.m_nStitchKind == WalkKind::kSequin) {
        GenerateSequins();
        return;
    }
    if (m_mainPoints.empty()) {
        m_stitches.clear();
        return;
    }
    // The ends are stored unplaced while the wireframe is placed, so they are brought to the same
    // position before being handed on.
    const CPoint2D entry = PlacedCopy(m_entryPoint).GetPoint();
    const CPoint2D exit = PlacedCopy(m_exitPoint).GetPoint();
    CStitchParam& p = m_stitchParam;
    p.m_pStitches = &m_stitches;
    p.m_pOutlinePts1 = &m_outlinePts0;
    p.m_pOutlinePts2 = &m_outlinePts2;
    p.m_pEntryPoint = IsSet(m_entryPoint) ? &entry : nullptr;
    p.m_pExitPoint = IsSet(m_exitPoint) ? &exit : nullptr;
    COutlines::GenerateStitches(notify);
    // Both pointers lead to local variables of this call and must not outlive it.
    p.m_pEntryPoint = nullptr;
    p.m_pExitPoint = nullptr;
    m_bBoundsValid = 0;
}

// The order matters: the named pattern is loaded first, its frame is laid out if the record is
// marked as not current, and only then are the objects scaled to the run's percentages. Scaling
// earlier would be lost when a load replaces the objects.
void CWalk::GenerateDecorations()
{
    constexpr double kDecorationSpacing = 50.0;
    constexpr int kDecorationsEdited = 2;
    LoadNamedPattern();
    CDecorativeParams& record = PatternRecord();
    if (!record.IsPatternCurrent()) {
        record.SetPatternCurrent(true);
        LayOutPatternFrame(record);
    }
    CDecorativePattern::ScaleTo(record, m_patternWidthPercent / kFullPercent, m_patternHeightPercent / kFullPercent);
    // The copies are laid out as the run's decorative record says, which the user edits.
    DecorationLayout& layout = m_decorative.layout;
    layout.autoAdjust = record.m_nAutoAdjust;
    // A spacing percentage of zero or below counts as the full 100 percent.
    layout.spacingPercent = record.m_nScalePercent > 0 ? record.m_nScalePercent : static_cast<int>(kFullPercent);
    layout.widthPercent = m_patternWidthPercent;
    layout.sequinMode = false;
    m_stitches.clear();
    const PatternLists lists = DecorationLists();
    // A run that carries a sequin spaces its copies by the sequin's width.
    const double spacing = m_pSequin ? m_pSequin->m_shapeRect.Width() : kDecorationSpacing;
    // While the decorations are being edited their path is kept, as setting it again would lay the
    // copies out anew.
    if (m_nEditingStitches != kDecorationsEdited)
        m_decorations.SetPath(m_outlinePts0, lists, &m_decorative.layout, spacing);
    m_decorations.m_minStitch = m_stitchParam.m_filter.m_dMinStitchLength;
    m_decorations.m_maxStitch = m_stitchParam.m_nValue7;
    const DigitizePoint entry = PlacedCopy(m_entryPoint);
    const DigitizePoint exit = PlacedCopy(m_exitPoint);
    m_decorations.Generate(m_stitches, lists, IsSet(entry) ? &entry : nullptr, IsSet(exit) ? &exit : nullptr);
    m_bBoundsValid = 0;
}

CDecorativeParams& CWalk::PatternRecord()
{
    return *Style().GetWalkDecorativeParams();
}

PatternLists CWalk::DecorationLists()
{
    if (m_stitchParam.m_nStitchKind != WalkKind::kDecorative)
        return {};
    return {OutlinesOf(PatternRecord().m_pattern)};
}

PatternLists CWalk::StoredPatternLists()
{
    // A run without a walk decorative record stores an empty pattern; storing makes none.
    if (!Style().HasWalkDecorativeParams())
        return {PatternView{}};
    return {OutlinesOf(PatternRecord().m_pattern)};
}

// Builds the frame from the measured pattern and centres it on the run. For a pattern width of 40
// at a scale of 150 percent the length is 60. A pattern height of 20 gives a half height of 20,
// which 50 percent brings to 10, and the offset is then 5.
void CWalk::LayOutPatternFrame(const CDecorativeParams& record)
{
    // The frame of one pattern repeat, whose handles show and set its period along the run and across it.
    double length = m_decorative.layout.patternWidth;
    const double height = 2.0 * m_decorative.patternHeight;
    // Zero stands for no scaling, as 100 does. Without this test a zero would shrink the frame to
    // no length.
    if (record.m_nScalePercent != 0 && record.m_nScalePercent != kFullSpacingPercent)
        length *= record.m_nScalePercent / kFullPercent;
    double halfHeight = height / 2.0;
    if (record.m_dHeightPercent != 0.0 && record.m_dHeightPercent != kFullPercent)
        halfHeight *= record.m_dHeightPercent / kFullPercent;
    const bool offsetRows
        = record.m_nKind != CDecorativeParams::kSequinKind || record.m_nAutoAdjust == DecorationLayout::kNone;
    const double offset = offsetRows ? halfHeight / 2.0 : 0.0;
    if (!m_pRootFillOutline)
        m_pRootFillOutline = std::make_unique<CCmplxFillOutline>(OutlineType::kParent);
    CCmplxFillOutline& frame = *m_pRootFillOutline;
    frame.SetSplitType(offsetRows ? SplitKind::kPatternFrame : SplitKind::kPatternFrameB, CPoint2D(length, 0.0),
        CPoint2D(offset, halfHeight), nullptr);
    CRect2D bounds;
    // The bounds are asked for with their margin, which is equal on all sides and so leaves the
    // centre where it is. All three handles move by the same shift, which keeps the distances
    // between them and with that the period.
    if (GetBoundingRect(bounds, 1)) {
        const CPoint2D centre((bounds.left + bounds.right) / 2.0, (bounds.top + bounds.bottom) / 2.0);
        const CPoint2D shift = centre - frame.m_CenterTilePoint.GetPoint();
        for (DigitizePoint* handle : {&frame.m_CenterTilePoint, &frame.m_XTilePoint, &frame.m_YTilePoint})
            handle->SetPoint(handle->GetPoint() + shift);
    }
    // The bean passes keep their value: the style stores them as one of a few pass counts, which a pattern
    // height is not.
    CalcWireframeAt(CPoint2D(), kRecalculate);
}

// Takes over the pattern lists that loading left with the decorations and brings the record to the
// state it would have after a normal load and scaling. Only the first list is used, and objects
// already in the record take precedence over it.
void CWalk::TakeLoadedPattern()
{
    std::vector<std::unique_ptr<PatternObjectList>> loaded = m_decorations.TakeLoadedLists();
    if (loaded.empty())
        return;
    CDecorativeParams& record = PatternRecord();
    // Files that kept the pattern with the decorations alone bring it into the record.
    if (record.m_pattern.empty())
        InstallObjects(record.m_pattern, std::move(*loaded.front()));
    // The stored objects were scaled already; the copy length gives back the pattern's own width.
    record.m_dSpacingX = m_patternWidthPercent / kFullPercent;
    record.m_dSpacingY = m_patternHeightPercent / kFullPercent;
    const int spacing = record.m_nScalePercent;
    const double spacingPercent = spacing > 0 ? spacing : kFullPercent;
    // Undoes the scaling of the copy length. With a spacing of 150 percent and a width of 200
    // percent the factor is 3, so a stored space of 90 means a pattern 30 wide. A factor or space
    // that is not positive leaves the width as it was.
    const double factor = spacingPercent / kFullPercent * m_patternWidthPercent / kFullPercent;
    if (factor > 0.0 && m_decorations.m_space > 0.0)
        m_decorative.layout.patternWidth = m_decorations.m_space / factor;
    // With equal names LoadNamedPattern does not fetch the pattern again, and the current mark
    // keeps GenerateDecorations from laying out the frame again.
    record.m_strPattern1 = record.m_strDecorativePattern;
    record.SetPatternCurrent(true);
}

// Sets entry and exit afresh from the ends of the path, dropping positions set before; the
// rectangle of the run is not touched. A closed run gets its first point for both. With swap the
// positions change places while each point keeps its type, and the new exit is rounded to whole
// units.
void CWalk::UpdateVectorBounds(bool swap)
{
    if (m_mainPoints.empty())
        return;
    m_entryPoint = DigitizePoint(m_mainPoints.front()->GetPoint(), kEntryPointType);
    const CPoint2D exit = IsClosed() ? m_entryPoint.GetPoint() : m_mainPoints.back()->GetPoint();
    m_exitPoint = DigitizePoint(exit, kExitPointType);
    if (swap) {
        const CPoint2D formerEntry = m_entryPoint.GetPoint();
        m_entryPoint.SetPoint(m_exitPoint.GetPoint());
        m_exitPoint.SetPoint(CPoint2D(std::round(formerEntry.x), std::round(formerEntry.y)));
    }
}

// A negative value asks which end the given point lies on: 1 for the first, 2 for the last, 0 for
// neither. With 1 or 2 the position of that end is copied into the point instead, and the result
// is 1. Zero, a null point or an empty path gives 0.
int CWalk::GetEntryExitPoints(DigitizePoint* point, int which) const
{
    if (!point || which == 0 || m_mainPoints.empty())
        return 0;
    const CPoint2D first = m_mainPoints.front()->GetPoint();
    const CPoint2D last = m_mainPoints.back()->GetPoint();
    if (which < 0) {
        // Where the first and last points coincide the position alone cannot decide, so a point of
        // the exit type is matched with the last one first.
        if (point->GetType() == kExitPointType && point->GetPoint() == last)
            return 2;
        if (point->GetPoint() == first)
            return 1;
        return point->GetPoint() == last ? 2 : 0;
    }
    if (which == 1)
        point->SetPoint(first);
    else if (which == 2)
        point->SetPoint(last);
    return 1;
}

// Pattern runs are measured by their stitches, because the copies reach beyond the path; without
// stitches, or for other kinds, the wireframe is used. The y axis points up here: top takes the
// largest value and bottom the smallest.
void CWalk::CalcVectorBounds()
{
    if (IsPatternKind() && !m_stitches.empty()) {
        double left = INT_MAX, right = INT_MIN, top = INT_MIN, bottom = INT_MAX;
        for (const CExpandedPoint& stitch : m_stitches) {
            left = std::min(left, stitch.GetX2D());
            right = std::max(right, stitch.GetX2D());
            top = std::max(top, stitch.GetY2D());
            bottom = std::min(bottom, stitch.GetY2D());
        }
        m_bounds = CRect2D(TruncateToInt(left), TruncateToInt(right), TruncateToInt(top), TruncateToInt(bottom));
        m_bBoundsValid = 1;
        return;
    }
    int left = INT_MAX, right = INT_MIN, top = INT_MIN, bottom = INT_MAX;
    for (const DigitizePt& point : m_outlinePts0) {
        const int x = TruncateToInt(point.GetPoint().x);
        const int y = TruncateToInt(point.GetPoint().y);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::max(top, y);
        bottom = std::min(bottom, y);
    }
    m_bounds = CRect2D(left, right, top, bottom);
    m_bBoundsValid = 1;
}

// Measures again only when the kept bounds are no longer valid. Runs with m_alwaysRecalcBounds set
// on a decorative kind are measured at every call, and their mark is cleared again so that no
// later caller relies on it. A nonzero flags value adds 10 on each side.
int CWalk::GetBoundingRect(CRect2D& rect, int flags)
{
    constexpr double kGrowth = 10.0;
    const bool recalcAlways = m_stitchParam.m_nStitchKind == WalkKind::kDecorative && m_alwaysRecalcBounds;
    if (recalcAlways || !m_bBoundsValid)
        CalcVectorBounds();
    if (recalcAlways)
        m_bBoundsValid = 0;
    rect = m_bounds;
    if (flags) {
        rect.left -= kGrowth;
        rect.right += kGrowth;
        rect.top += kGrowth;
        rect.bottom -= kGrowth;
    }
    // A straight level or upright run has no extent in one direction. It is given some, so that
    // left and right both at 5 become 4 and 6.
    if (rect.left == rect.right) {
        rect.right += 1;
        rect.left -= 1;
    }
    if (rect.top == rect.bottom) {
        rect.top += 1;
        rect.bottom -= 1;
    }
    return 1;
}

// Covers all that is drawn for the run: its bounds, the path points and the markers at entry and
// exit, with a margin around them.
int CWalk::GetFullBoundingRect(CRect2D& rect)
{
    constexpr double kGrowth = 10.0;
    constexpr double kHandEditGrowth = 20.0;
    GetBoundingRect(rect, 0);
    std::vector<DigitizePoint*> points;
    for (DigitizePoint* point : m_mainPoints)
        points.push_back(point);
    rect = ExtendRectByPoints(points, rect);
    const double s = m_nPointSize;
    for (const DigitizePoint* end : {&m_entryPoint, &m_exitPoint}) {
        if (!IsSet(*end))
            continue;
        const CPoint2D p = end->GetPoint();
        // A marker needs 3 point sizes around it, and where that is lacking the side moves out to
        // 6. With a size of 2, a point at 10 and a left side at 5, 5 is more than 4, so left
        // becomes -2.
        if (rect.left > p.x - 3 * s)
            rect.left = p.x - 6 * s;
        if (rect.right < p.x + 3 * s)
            rect.right = p.x + 6 * s;
        if (rect.top < p.y + 3 * s)
            rect.top = p.y + 6 * s;
        if (rect.bottom > p.y - 3 * s)
            rect.bottom = p.y - 6 * s;
    }
    // The margin is 10, or 30 while stitches are being edited.
    double growth = kGrowth + (m_nEditingStitches != 0 ? kHandEditGrowth : 0.0);
    rect.left -= growth;
    rect.right += growth;
    rect.top += growth;
    rect.bottom -= growth;
    return 1;
}

// Expects exactly one selected point and a path of at least two. An empty result means that
// nothing was split.
CWalk::SplitResult CWalk::SplitAtSelection(std::vector<DigitizePoint*>& selection)
{
    // Splitting gives up stitches edited by hand, so the user is asked first.
    if (!HasEditableOutline(false) || m_mainPoints.size() < 2 || selection.size() != 1)
        return {};
    DigitizePoint* point = selection.front();
    const int index = m_mainPoints.IndexOf(point);
    if (index >= 0 && IsClosed())
        return SplitClosedAt(index);
    // An open run can be cut only between its ends: of five points, those at 1 to 3 qualify. A
    // curve point is refused, since both halves would have to begin or end on it.
    const bool inner = index > 0 && index + 1 < static_cast<int>(m_mainPoints.size());
    if (inner && point->GetType() != PointKind::Curve)
        return SplitOpenAt(index);
    CurrentPrompts().Tell(LookupText(TextId::CannotSplit), PromptIcon::Warning);
    return {};
}

// Opens a closed run at the chosen point without making a second run, so the result holds this run
// and no new one. Points A B C D opened at index 2 become C D A B, so the path starts at C and
// closes there.
CWalk::SplitResult CWalk::SplitClosedAt(int index)
{
    DigitizePointList reordered;
    std::vector<std::unique_ptr<DigitizePoint>> before;
    while (static_cast<int>(before.size()) < index)
        before.push_back(m_mainPoints.Remove(m_mainPoints.front()));
    while (!m_mainPoints.empty())
        reordered.Append(m_mainPoints.Remove(m_mainPoints.front()));
    for (auto& point : before)
        reordered.Append(std::move(point));
    m_mainPoints = std::move(reordered);
    // Closing comes after the reordering, so that the last segment leads back to the new first
    // point. That segment then stays in the open path.
    ClosePointList(true, nullptr, true);
    m_mainPoints.front()->SetType(PointKind::Corner);

    DigitizePoint* last = m_mainPoints.back();
    const CPoint2D previous = m_mainPoints[m_mainPoints.size() - 2]->GetPoint();
    const CPoint2D delta = last->GetPoint() - previous;
    const double distance = std::hypot(delta.x, delta.y);
    // Pulls the last point back along its segment so that start and end do not coincide. A segment
    // of (30, 40) has length 50, and 40 / 50 of it leaves (24, 32). A segment without length has
    // no direction and is left alone.
    if (distance > 0.0)
        last->SetPoint(previous
            + CPoint2D(delta.x * (distance - kOpenedGap) / distance, delta.y * (distance - kOpenedGap) / distance));
    m_entryPoint.SetPoint(m_mainPoints.front()->GetPoint());
    m_exitPoint.SetPoint(last->GetPoint());
    // Cleared before the recalculation, which would otherwise treat the list as closed once more.
    m_bClosed = 0;
    CalcWireframeAt({}, kRecalculate);
    GenerateStitches(1);
    return {this, nullptr};
}

// Cuts an open run in two at an inner point, which both runs then have. With five points and index
// 2, this run keeps 0 to 2 and the new one gets 2 to 4. The caller receives ownership of the new
// run.
CWalk::SplitResult CWalk::SplitOpenAt(int index)
{
    auto second = std::make_unique<CWalk>();
    // The new run sews like this one: it starts from this run's style record, brought up to date first.
    GetParamsRecord(Style(), ObjectTypeCode::kWalk, 1, 0);
    second->Style() = Style();
    second->GetParamsRecord(second->Style(), ObjectTypeCode::kWalk, 0, 0);
    // The old exit lay on a point that now goes to the other run. Unset ends let GenerateStitches
    // take them from the shortened path.
    const CPoint2D unset(kUnsetCoordinate, kUnsetCoordinate);
    m_entryPoint.SetPoint(unset);
    m_exitPoint.SetPoint(unset);
    second->m_stitchParam.m_nValue7 = m_stitchParam.m_nValue7;
    second->m_stitchParam.m_nRetrace = m_stitchParam.m_nRetrace;
    second->m_patternWidthPercent = m_patternWidthPercent;
    second->m_patternHeightPercent = m_patternHeightPercent;
    second->m_stitchParam.m_dDensity = m_stitchParam.m_dDensity;
    second->m_stitchParam.m_dStitchLength = m_stitchParam.m_dStitchLength;
    second->m_stitchParam.m_nStitchKind = m_stitchParam.m_nStitchKind;
    if (m_stitchParam.m_nStitchKind == WalkKind::kDecorative && m_pPatternId)
        second->m_pPatternId = std::make_unique<CCustomID>(*m_pPatternId);
    second->ValidateStitchType();

    DigitizePoint* split = m_mainPoints[index];
    second->m_mainPoints.Append(std::make_unique<DigitizePoint>(*split));
    // Points come off the back and each goes in right after the copy of the split point, which
    // pushes the earlier ones along and keeps their order: 4 goes in first, then 3 ahead of it.
    // The loop stops at the split point itself, compared by address.
    while (m_mainPoints.back() != split)
        second->m_mainPoints.InsertAt(1, m_mainPoints.RemoveBack());
    second->CopySettingsFrom(*this);
    CalcWireframeAt({}, kRecalculate);
    GenerateStitches(1);
    second->CalcWireframeAt({}, kRecalculate);
    second->GenerateStitches(1);
    // Taken before ownership moves into the result, when second becomes empty.
    COutlines* created = second.get();
    return {created, std::move(second)};
}

// Writes the run as condensed records in the order they take effect: connector, tie-in, stitch
// kind, settings, outline, tie-off. Stitch length and longest stitch are written only when they
// differ from their defaults.
int CWalk::GetColumnOutline(CondensedList& list)
{
    constexpr int kRetraceSetting = 11;
    constexpr int kStitchLengthCode = 0;
    if (m_pConnector)
        m_pConnector->GetColumnOutline(list);
    if (m_nLockFlags & LockFlag::TieIn)
        AppendCondensedStitches(list, true);
    const CStitchParam& p = m_stitchParam;
    switch (p.m_nStitchKind) {
    case WalkKind::kBean:
        list.push_back(std::make_unique<CDavFunc21>(0));
        list.push_back(std::make_unique<CDavFunc12>());
        break;
    case WalkKind::kJump:
        list.push_back(std::make_unique<CDavFunc09>());
        break;
    default:
        list.push_back(std::make_unique<CDavFunc10>());
        break;
    }
    // Retrace is switched on ahead of the outline and off again as the last record, so that it
    // does not carry over to what follows.
    if (p.m_nRetrace == 1)
        list.push_back(std::make_unique<CDavFunc23>(kRetraceSetting, 1));
    if (p.m_dStitchLength != kDefaultStitchLength)
        list.push_back(std::make_unique<CDavFunc20>(kStitchLengthCode, TruncateToInt(p.m_dStitchLength)));
    if (p.m_nValue7 != kDefaultMaxStitchLength)
        list.push_back(std::make_unique<CDavFunc25>(DavOutputStruct::MaxStitchValue(p.m_nValue7)));
    DavOutputStruct writer;
    writer.SetObject(this);
    // A closed run is written ending at its start, as it is sewn: the records have no form for the closing.
    const bool closed = IsClosed() != 0;
    if (closed)
        ClosePointList(true, nullptr, true);
    writer.WriteWalkOutline(list, PointsOf(m_mainPoints), true, p.m_dStitchLength);
    // Takes back the closing done for writing, so that the stored path is the same after output as
    // before.
    if (closed)
        ClosePointList(false, nullptr, true);
    if (m_nLockFlags & LockFlag::TieOff)
        AppendCondensedStitches(list, false);
    if (p.m_nStitchKind == WalkKind::kDecorative)
        list.push_back(std::make_unique<CDavFunc10>());
    if (p.m_nRetrace == 1)
        list.push_back(std::make_unique<CDavFunc23>(kRetraceSetting, 0));
    return 1;
}

} // namespace corvantia
