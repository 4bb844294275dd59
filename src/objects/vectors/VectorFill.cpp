/*
 * Keeps a filled shape as a set of contours and rebuilds everything derived from them. Points
 * first arrive in the main list or in a sub-outline under input; they end up as sub-outlines of
 * the companion, the first being the outer boundary. Edits work on those sub-outlines or on copied
 * contours passed to SetContours, and then CalcWireframeAt joins the curves into one array and
 * drops the cached bounds. The current sub-outline is a borrowed pointer into the companion and
 * must be cleared whenever the contour is finished or the companion replaced.
 */
#include "objects/vectors/VectorFill.h"

#include "objects/core/ObjectTypes.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/FillTexts.h"
#include "objects/vectors/VectorTexts.h"
#include "platform/host/Prompts.h"
#include "platform/numbers/Rounding.h"
#include "platform/text/StringTable.h"
#include "styles/PrjDefaults.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
/// A contour whose last point lies this close to its first is closed by that point.
constexpr double kClosingDistance = 0.01;
constexpr int kRebuildOnly = 35;
constexpr int kBezierMode = 1;
constexpr std::uint64_t kTemplateCapabilities = 0x0000'0000'0200'000FULL;
/// Points that a contour keeps at least.
constexpr std::size_t kContourMinimum = 3;

bool IsSelected(const std::vector<DigitizePoint*>& selection, const DigitizePoint* point)
{
    return std::find(selection.begin(), selection.end(), point) != selection.end();
}

} // namespace

CVectorFill::CVectorFill() : CVectorObject(ObjectTypeCode::kVectorFill)
{
    m_stitchParam.m_nObjectType = ObjectTypeCode::kVectorFill;
    // State 0 marks points in the older curve form, which are still to be converted; a new fill
    // starts in Bezier mode instead.
    m_nDigitizingState = 0;
    SetNameFromResource(FillTextId::VectorFill);
}

CVectorFill::CVectorFill(const CPrjDefaults* defaults) : CVectorObject(ObjectTypeCode::kVectorFill, defaults)
{
    m_stitchParam.m_nObjectType = ObjectTypeCode::kVectorFill;
    m_nDigitizingState = kBezierMode;
    m_pen.style = VectorPen::kNone;
    if (defaults) {
        const CStyleVectorParams& look = defaults->DefaultStyle.VectorParams;
        // A style width that is zero or negative counts as not set, and the general vector pen
        // width of the defaults is used.
        m_dPenWidth = look.PenWidth > 0.0 ? look.PenWidth : defaults->VectorPenWidth;
        SetLineColor(look.PenColor.m_nColor);
        SetFillColor(look.BrushColor.m_nColor);
    } else {
        // The object's own colour is its brush's, as it is once the fill is reopened.
        m_colorInfo.m_nColor = GetFillColor();
    }
    SetNameFromResource(FillTextId::VectorFill);
}

CVectorFill::~CVectorFill() = default;

// Only pen, brush and pen width are taken. The fill rule, the contours and any template settings
// stay those of a new fill.
std::unique_ptr<CVectorFill> CVectorFill::WithLookOf(const CVectorFill& other)
{
    auto fill = std::make_unique<CVectorFill>(nullptr);
    fill->m_pen = other.m_pen;
    fill->m_brush = other.m_brush;
    fill->m_dPenWidth = other.m_dPenWidth;
    return fill;
}

int CVectorFill::ObjectType() const
{
    return ObjectTypeCode::kVectorFill;
}

std::uint64_t CVectorFill::GetCapabilities() const
{
    return m_bTemplate ? kTemplateCapabilities : CVectorObject::GetCapabilities();
}

int CVectorFill::IsOwnPointList(const DigitizePointList* list) const
{
    return list == &m_mainPoints ? 1 : 0;
}

int CVectorFill::FindAttachedAtPoint(const DigitizePoint* point, DigitizePoint** in, DigitizePoint** out)
{
    if (in)
        *in = nullptr;
    if (out)
        *out = nullptr;
    // Both results are already null here, so a caller can read them even when the answer is 0. A
    // point with id 0 has no handles to look up.
    if (!point || point->GetId() == 0)
        return 0;
    if (m_mainPoints.Contains(point) || m_originalPoints.Contains(point))
        return COutlines::FindAttachedAtPoint(point, in, out);
    // Handles are kept by the outline that owns the point, so the question goes to the sub-outline
    // whose list holds it. The original points are searched too, because BuildContours attaches
    // handles to them as well.
    for (CCmplxFillOutline* sub : SubOutlines())
        if (sub->MainPoints().Contains(point) || sub->OriginalPoints().Contains(point))
            return sub->FindAttachedAtPoint(point, in, out);
    return COutlines::FindAttachedAtPoint(point, in, out);
}

int CVectorFill::GetContourCount() const
{
    if (m_pCompanion)
        return static_cast<int>(SubOutlines().size());
    return CVectorObject::GetContourCount();
}

double CVectorFill::GetColumnWidthAt(double contour)
{
    // The contour number comes as a double and is cut to an index: with two contours, 1.9 reads
    // contour 1 and 2.0 answers 0.
    if (contour < 0.0 || contour >= GetContourCount())
        return 0.0;
    const auto index = static_cast<std::size_t>(contour);
    if (m_pCompanion)
        return SubOutlines()[index]->GetColumnWidthAt(0.0);
    std::vector<Contour> contours;
    // Without a companion the contours are cut from the curve points at each part start, so the
    // area follows the drawn curve rather than the digitized points.
    for (const DigitizePt& pt : CurvePoints()) {
        if (contours.empty() || pt.GetType() == PointKind::OutlineStart)
            contours.emplace_back();
        contours.back().push_back({pt.GetPoint()});
    }
    // SignedArea answers twice the area, hence the halving; the sign still tells the direction of
    // the contour.
    return index < contours.size() ? SignedArea(contours[index]) / 2.0 : 0.0;
}

int CVectorFill::GetOutlinePoints(std::vector<DigitizePoint*>& list) const
{
    for (DigitizePoint* point : m_mainPoints)
        list.push_back(point);
    const std::vector<CCmplxFillOutline*> subs = SubOutlines();
    for (CCmplxFillOutline* sub : subs) {
        // This changes the points although the method is const. In a flat list only the part start
        // shows where the next contour begins.
        if (subs.size() > 1 && !sub->MainPoints().empty())
            sub->MainPoints().front()->SetType(PointKind::OutlineStart);
        for (DigitizePoint* point : sub->MainPoints())
            list.push_back(point);
    }
    return static_cast<int>(subs.size()) + 1;
}

void CVectorFill::GetAllPointLists(std::vector<DigitizePoint*>& list) const
{
    GetOutlinePoints(list);
}

// Counts the points of the main list and of all sub-outlines, not the outlines.
int CVectorFill::GetOutlineCount(int)
{
    std::vector<DigitizePoint*> points;
    GetOutlinePoints(points);
    return static_cast<int>(points.size());
}

int CVectorFill::HitTestPoint(const CPoint2D& position)
{
    // With no filled area to hit, the base class tests the distance to the outline instead, with
    // 100 as its limit.
    if (GetFillColor() == kNoColor || m_bTemplate)
        return CVectorObject::HitTestPoint(position, 100);
    CRect2D bounds;
    if (!GetBoundingRect(bounds, 0))
        return 0;
    // The y axis points up, so top is the larger value. This cheap test settles far clicks before
    // the contours are walked.
    if (position.x < bounds.left || position.x > bounds.right || position.y > bounds.top || position.y < bounds.bottom)
        return 0;
    // A shape whose points stand in its contours is inside by the rule it is drawn filled with.
    return IsPointInside(position, m_pCompanion ? GetFillRule() : FillRule::kOddEven) != 0 ? 1 : 0;
}

// The companion owns the new sub-outline; the pointer returned is valid only until the companion
// drops it. The sub-outline takes over the digitizing state so that its points are read in the
// same curve form as the fill's.
CCmplxFillOutline* CVectorFill::BeginSubOutline()
{
    CCmplxFillOutline& companion = EnsureCompanion();
    auto sub = std::make_unique<CCmplxFillOutline>();
    sub->m_nDigitizingState = m_nDigitizingState;
    return companion.AddChildOutline(std::move(sub));
}

void CVectorFill::CloseSubOutline(CCmplxFillOutline* sub)
{
    // Null is accepted so that callers can pass the current sub-outline without knowing whether
    // one is open.
    if (!sub)
        return;
    DigitizePointList& points = sub->MainPoints();
    // A contour is kept as a cycle: a closing point on the first point, or within the closing distance of it, goes
    // and the outline is marked closed; a last point farther away joins the first by a straight edge.
    if (points.size() > 1 && points.back()->GetPoint().Distance(points.front()->GetPoint()) <= kClosingDistance) {
        // A last point 0.008 from the first is moved exactly onto it before the outline is closed.
        // One 0.02 away stays as a point of its own.
        points.back()->SetPoint(points.front()->GetPoint());
        sub->CloseOutline(points, false);
    }
    if (!points.empty())
        points.front()->SetType(PointKind::OutlineStart);
    sub->m_bClosed = 1;
    sub->CalcWireframeAt({}, kRecalculate);
}

void CVectorFill::SetContours(const std::vector<Contour>& contours)
{
    // All existing points go before the new ones are made. The contours passed in must therefore
    // be copies, as ObjectContours gives them, and may come from this very fill.
    DeletePointObjects();
    m_mainPoints.clear();
    m_pCompanion.reset();
    // The sub-outline it pointed to went with the companion, so the pointer must not be kept.
    m_pCurrentSub = nullptr;
    for (const Contour& contour : contours) {
        if (contour.empty())
            continue;
        CCmplxFillOutline* sub = BeginSubOutline();
        for (std::size_t i = 0; i < contour.size(); ++i) {
            ContourPoint point = contour[i];
            // Exactly the first point of a contour is a part start. A start kind further along
            // becomes a corner, because ReadContours would otherwise cut the contour in two there.
            point.kind = i == 0               ? static_cast<short>(PointKind::OutlineStart)
                : IsPartStartKind(point.kind) ? static_cast<short>(PointKind::Corner)
                                              : point.kind;
            AppendContourPoint(*sub, sub->MainPoints(), point);
        }
        CloseSubOutline(sub);
    }
    CalcWireframeAt({}, kRecalculate);
}

void CVectorFill::BuildContours()
{
    if (m_mainPoints.empty())
        return;
    // Both lists are copied before DeletePointObjects runs, since the handles can be looked up
    // only while the points still exist.
    const std::vector<Contour> contours = ReadContours(*this, m_mainPoints);
    std::vector<Contour> originals = ReadContours(*this, m_originalPoints);
    DeletePointObjects();
    m_mainPoints.clear();
    std::vector<CCmplxFillOutline*> added;
    for (const Contour& contour : contours) {
        CCmplxFillOutline* sub = BeginSubOutline();
        for (const ContourPoint& point : contour)
            AppendContourPoint(*sub, sub->MainPoints(), point);
        CloseSubOutline(sub);
        added.push_back(sub);
    }
    m_pCurrentSub = nullptr;
    // The points as first digitised go with their contours, so that smoothing refits each from its own.
    if (!originals.empty() && SubOutlines().size() == originals.size()) {
        m_originalPoints.clear();
        const std::vector<CCmplxFillOutline*> subs = SubOutlines();
        // The pairing goes by index and is correct only when each sub-outline has one original
        // contour. If the companion already held a contour, two new ones make three against two
        // originals, and this step is skipped.
        for (std::size_t i = 0; i < subs.size(); ++i) {
            subs[i]->OriginalPoints().clear();
            for (const ContourPoint& point : originals[i])
                AppendContourPoint(*subs[i], subs[i]->OriginalPoints(), point);
        }
    }
}

void CVectorFill::DrawFillOutline(int, const CPrjDefaults*, int)
{
    // An open contour is closed first, so that it counts when the number of parts decides the fill
    // rule below.
    CloseSubOutline(m_pCurrentSub);
    m_pCurrentSub = nullptr;
    if (m_mainPoints.size() >= 2 && !IsPartStartKind(m_mainPoints.back()->GetType()))
        BuildContours();
    if (SubOutlines().size() > 1)
        m_nFillRule = FillRule::kOddEven;
    m_bClosed = 1;
    CalcWireframeAt({}, kRecalculate);
}

void CVectorFill::AddManualPoint(const DigitizePoint& point)
{
    // The very first point begins a contour whatever its kind: an import that opens with a corner
    // still gets a part start there.
    const bool starts = IsPartStartKind(point.GetType()) || !m_pCurrentSub;
    if (starts) {
        CloseSubOutline(m_pCurrentSub);
        m_pCurrentSub = BeginSubOutline();
    }
    const short kind = starts              ? static_cast<short>(PointKind::OutlineStart)
        : IsPartStartKind(point.GetType()) ? static_cast<short>(PointKind::Corner)
                                           : point.GetType();
    // Only position and kind are taken over; handles of the given point are not copied.
    m_pCurrentSub->MainPoints().Append(point.GetPoint(), kind);
}

void CVectorFill::AddHoles(COutlines& other)
{
    if (auto* fill = dynamic_cast<CVectorFill*>(&other); fill && fill->Companion()) {
        // The fill's own contours come first, so the outer boundary keeps index 0 and the added
        // ones follow as holes.
        std::vector<Contour> contours = ObjectContours(*this);
        for (Contour& contour : ObjectContours(*fill))
            contours.push_back(std::move(contour));
        SetContours(contours);
    } else {
        std::vector<Contour> contours = ObjectContours(*this);
        for (Contour& contour : ReadContours(other, other.MainPoints()))
            contours.push_back(std::move(contour));
        // The contours were copied above, so the other object's points can be removed without
        // losing the new holes.
        other.DeletePointObjects();
        other.MainPoints().clear();
        SetContours(contours);
    }
    GenerateStitches(1);
}

int CVectorFill::FindNearestPoint(COutlines& source, int, const CPrjDefaults*, int, int)
{
    // Adding a fill to itself would repeat each of its contours, so this case is refused.
    if (&source == this)
        return 0;
    auto* fill = dynamic_cast<CVectorFill*>(&source);
    const bool hasPoints = fill && fill->Companion() ? !fill->SubOutlines().empty() : !source.MainPoints().empty();
    if (!hasPoints)
        return 0;
    AddHoles(source);
    return 1;
}

void CVectorFill::CalcWireframeAt(const CPoint2D& position, int kind)
{
    // Two kinds ask for a rebuild; every other value is a point kind. The point is appended and
    // the method calls itself once with kRecalculate, which takes the path below.
    if (kind != kRecalculate && kind != kRebuildOnly) {
        AddManualPoint(DigitizePoint(position, static_cast<short>(kind)));
        CalcWireframeAt({}, kRecalculate);
        return;
    }
    // While a hole or the entry point is awaited, the outline in the main list is finished and
    // moves into the companion, leaving the main list free for further input.
    if (m_nDigitizingStage == kStageHoleOrEntry && !m_mainPoints.empty())
        BuildContours();
    CloseSubOutline(m_pCurrentSub);
    m_pCurrentSub = nullptr;
    // The array is emptied first because the curves of the sub-outlines are appended to it;
    // without this each recalculation would add them again.
    CurvePoints().clear();
    RebuildCurves();
    for (CCmplxFillOutline* sub : SubOutlines()) {
        const DigitizePtArray& points = sub->CurvePoints();
        for (std::size_t i = 0; i < points.size(); ++i) {
            DigitizePt pt = points[i];
            // The start kind marks the seams in the joined array. It is set on a copy, so the
            // sub-outline's own curve points keep their kinds.
            if (i == 0)
                pt.SetType(PointKind::OutlineStart);
            CurvePoints().push_back(pt);
        }
    }
    // Bounds and edge bins were computed from the old curve and must be built anew on next use.
    m_bBoundsValid = 0;
    m_edgeBins.clear();
}

void CVectorFill::OffsetPoint(DigitizePoint* point, double dx, double dy)
{
    for (CCmplxFillOutline* sub : SubOutlines())
        if (sub->MainPoints().Contains(point)) {
            sub->OffsetPoint(point, dx, dy);
            // A real move makes the points as first digitized out of date, so they are dropped and
            // smoothing returns to its default. A move of 0.3 by -0.2 rounds to zero both ways and
            // keeps them.
            if (RoundToInt(dx) != 0 || RoundToInt(dy) != 0) {
                ClearOriginalPoints();
                m_nCurveSmoothing = kDefaultSmoothing;
            }
            CalcWireframeAt({}, kRecalculate);
            return;
        }
    CVectorObject::OffsetPoint(point, dx, dy);
}

int CVectorFill::DeleteSelectedPoints(std::vector<DigitizePoint*>& selection)
{
    if (!IsEditable())
        return 0;
    std::vector<CCmplxFillOutline*> subs = SubOutlines();
    if (subs.empty())
        return CVectorObject::DeleteSelectedPoints(selection);

    std::vector<std::size_t> keeps(subs.size());
    std::vector<bool> touched(subs.size(), false);
    bool holeTooSmall = false;
    // This pass only counts and decides. Nothing is changed until every contour has been checked
    // and the user has agreed, so each early return leaves the shape whole. With 5 points and 3
    // selected, 2 remain, which is below the minimum of 3.
    for (std::size_t i = 0; i < subs.size(); ++i) {
        const DigitizePointList& points = subs[i]->MainPoints();
        const auto selected = static_cast<std::size_t>(std::count_if(
            points.begin(), points.end(), [&](const DigitizePoint* p) { return IsSelected(selection, p); }));
        touched[i] = selected > 0;
        keeps[i] = points.size() - selected;
        if (!touched[i] || keeps[i] >= kContourMinimum)
            continue;
        // The first contour is the outer boundary and cannot be dropped, so the whole deletion is
        // refused, including points selected in holes.
        if (i == 0) {
            CurrentPrompts().Beep();
            return 0;
        }
        holeTooSmall = true;
    }
    // One question covers all holes that would become too small; declining it cancels the other
    // deletions as well.
    if (holeTooSmall) {
        const PromptMessage question{
            LookupText(FillTextId::DeleteOutline), PromptButtons::YesNo, PromptIcon::Warning, 0, {}};
        if (CurrentPrompts().Ask(question) != PromptAnswer::Yes)
            return 0;
    }
    if (std::none_of(touched.begin(), touched.end(), [](bool t) { return t; }))
        return 0;

    // The selection moves to the point after the last deleted one, in the last contour that kept points.
    DigitizePoint* following = nullptr;
    for (std::size_t i = subs.size(); i-- > 0;) {
        CCmplxFillOutline* sub = subs[i];
        if (!touched[i])
            continue;
        if (keeps[i] < kContourMinimum) {
            // The whole hole goes with its remaining points, so the pointer must not be used after
            // this.
            m_pCompanion->RemoveChildOutline(sub);
            continue;
        }
        DigitizePointList& points = sub->MainPoints();
        std::size_t after = points.size();
        bool startRemoved = false;
        // Walking from the end keeps the indices of points not yet visited unchanged when one is
        // removed.
        for (std::size_t k = points.size(); k-- > 0;) {
            DigitizePoint* point = points[k];
            if (!IsSelected(selection, point))
                continue;
            if (after == points.size())
                after = k;
            startRemoved = startRemoved || k == 0;
            // The handles are detached while the point is still in the list, since the sub-outline
            // keeps them by point.
            sub->AttachHandles(point, nullptr, nullptr);
            points.Remove(point);
        }
        // The contour needs a part start again when its first point was deleted. The list cannot
        // be empty here, as at least three points were kept.
        if (startRemoved)
            points.front()->SetType(PointKind::OutlineStart);
        if (!following)
            following = after < points.size() ? points[after] : points[points.size() - 1];
        sub->CalcWireframeAt({}, kRecalculate);
    }
    // The old entries point to deleted points and must not stay in the caller's list.
    selection.clear();
    if (following)
        selection.push_back(following);
    CalcWireframeAt({}, kRecalculate);
    return 1;
}

// Object colour and brush colour are set together so that the two stay equal for a filled shape.
int CVectorFill::ApplyStitchColor(const CColorInfo& info)
{
    COutlines::SetColorInfo(&info, 0);
    SetFillColor(info.m_nColor);
    return 1;
}

void CVectorFill::SetTemplateTitle()
{
    SetNameFromResource(VectorTextId::TemplateOutline);
}

void CVectorFill::MakeTemplateOutline(bool bean, double stitchLength, const COutlines* source)
{
    constexpr double kTemplateBeanWidth = 3.0;
    CStitchParam& p = m_stitchParam;
    p.m_dStitchLength = stitchLength;
    m_bTemplate = 1;
    p.m_nStitchKind = bean ? WalkKind::kBean : WalkKind::kNormal;
    p.m_dDensity = kTemplateBeanWidth;
    p.m_nRetrace = 0;
    p.m_dRetraceOffset = 0.0;
    // The values of the source replace those set from the arguments: with a length of 2.5 given
    // and a source length of 3.0, the template is sewn at 3.0, and the bean choice is overridden
    // likewise.
    if (source) {
        const CStitchParam& from = source->StitchParam();
        p.m_dStitchLength = from.m_dStitchLength;
        p.m_nStitchKind = from.m_nStitchKind;
        p.m_nRetrace = from.m_nRetrace;
        p.m_dRetraceOffset = from.m_dRetraceOffset;
        p.m_dDensity = from.m_dDensity;
    }
    // Removing the fill colour also makes WritePath leave out the area and write the outline
    // alone.
    SetFillColor(kNoColor);
    // The line colour must be set first, because the object's colour is read back from it below.
    SetLineColor(0);
    // Without a fill colour the outline is sewn in its pen's colour, as a reopened template is.
    m_colorInfo.m_nColor = GetLineColor();
    m_pen.color = 0;
    m_pen.style = VectorPen::kDotted;
    m_pen.widthX = 1;
    SetTemplateTitle();
}

void CVectorFill::SetTemplateStitching(int value)
{
    // The switch is stored before regenerating, since whether the outline is sewn depends on it.
    m_bTemplateStitching = value;
    GenerateStitches(1);
}

void RegisterVectorTexts()
{
    // The table has static storage, so its entries outlive the call.
    static constexpr TextEntry kTexts[] = {
        {VectorTextId::VectorLine, "Vector Line"},
        {VectorTextId::TemplateOutline, "Template Outline"},
    };
    AddTexts(kTexts);
}

} // namespace corvantia
