/*
 * Runs motifs, held as the letters of a CLettering, along a path and treats path, motifs, size
 * handles and the entry and exit points as one object. Transform moves them by the same
 * transformation and then recalculates the wireframe, which lays the motifs out first if that is
 * still to be done. Dragging an end of the path goes through HitTestHandles to ScaleWithPath,
 * which resizes the motifs and lays them out again. For stitching, the motifs are listed between
 * the lead-in and lead-out runs.
 */
#include "lettering/decorative/DecorativeWalk.h"

#include "geometry/transform/AffineTransformation.h"
#include "lettering/object/Letter.h"
#include "lettering/object/LetterBounds.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/runs/Manual.h"
#include "objects/runs/SequinObject.h"
#include "styles/DecorativeParams.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

/// Either coordinate at this value marks an entry or exit point as unset where the object lists or draws it.
constexpr double kUnsetCoordinate = 32000.0;
/// Capability bits that the decorative run adds to the lettering's second word.
constexpr std::uint64_t kDecorativeCapabilities = 0x2000002;
/// The point editing mode of the document, in which the ends are marked.
constexpr int kPointEditingMode = 1;

// A point is hidden only when both coordinates have the unset value; (32000, 5) is shown.
bool IsShown(const DigitizePoint& point)
{
    const CPoint2D& p = point.GetPoint();
    return !(p.x == kUnsetCoordinate && p.y == kUnsetCoordinate);
}

// Stricter than IsShown: a point still at the default position the constructor gives it does not
// count as set either.
bool IsSetEnd(const DigitizePoint& point)
{
    return IsShown(point) && !(point.GetPoint() == CPoint2D());
}

/// Moves each side of the rectangle (top the larger y) out to the point ± 2 `size` where the point ± `size`
/// reaches past it.
void KeepMargin(CRect2D& rect, const CPoint2D& p, double size)
{
    // With p.x = 10 and size 3, a left side at 8 lies inside 7 and moves out to 4, while one at 5
    // stays. The comparisons need left below right and bottom below top, hence Normalised before
    // the calls.
    if (rect.left > p.x - size)
        rect.left = p.x - 2 * size;
    if (rect.right < p.x + size)
        rect.right = p.x + 2 * size;
    if (rect.top < p.y + size)
        rect.top = p.y + 2 * size;
    if (rect.bottom > p.y - size)
        rect.bottom = p.y - 2 * size;
}

CRect2D Normalised(const CRect2D& rect)
{
    return CRect2D(std::min(rect.left, rect.right), std::max(rect.left, rect.right), std::max(rect.top, rect.bottom),
        std::min(rect.top, rect.bottom));
}

} // namespace

CDecorativeWalk::CDecorativeWalk()
    : m_entryPoint(CPoint2D(), static_cast<short>(PointKind::EntryPoint)),
      m_exitPoint(CPoint2D(), static_cast<short>(PointKind::ExitPoint))
{
    // A run of motifs takes no lettering's name.
    SetName({});
    m_stitchParam.m_nObjectType = ObjectTypeCode::kDecorativeWalk;
    m_stitchParam.m_nStitchKind = WalkKind::kDecorative;
    m_stitchParam.m_dDensity = 1.0;
    // The kind is held by the baseline and by the parameters, and both are set so that they agree.
    BaseLine().SetKind(BaselineKind::Custom);
    Params().BaselineType = BaselineKind::Custom;
}

CDecorativeWalk::~CDecorativeWalk() = default;

int CDecorativeWalk::ObjectType() const
{
    return ObjectTypeCode::kDecorativeWalk;
}

std::uint64_t CDecorativeWalk::GetCapabilities2() const
{
    return CLettering::GetCapabilities2() | kDecorativeCapabilities;
}

void CDecorativeWalk::SetEntryExit(const CPoint2D& entry, const CPoint2D& exit)
{
    m_entryPoint.SetPoint(entry);
    m_exitPoint.SetPoint(exit);
}

// Adds the handles themselves, not copies, so a change through the list changes this object. The
// entry and exit points are not added here.
void CDecorativeWalk::GetAllPointLists(std::vector<DigitizePoint*>& list) const
{
    CLettering::GetAllPointLists(list);
    for (DigitizePoint* handle : m_mainPoints)
        list.push_back(handle);
}

// Puts the entry and exit points on the path's first and last points; no rectangle is worked out.
// An empty path leaves them where they are.
void CDecorativeWalk::UpdateVectorBounds()
{
    const std::vector<CPoint2D>& points = Path().Points();
    if (points.empty())
        return;
    m_entryPoint.SetPoint(points.front());
    m_exitPoint.SetPoint(points.back());
}

void CDecorativeWalk::GetParamsRecord(CStyleDefaults& style, int objectType, int toStyle, int skipColors)
{
    // Calls the outline base directly, passing over the lettering's own handling.
    COutlines::GetParamsRecord(style, objectType, toStyle, skipColors);
}

void CDecorativeWalk::UpdateSequinList(std::vector<CSequinObject*>& list)
{
    // A sequin object alone is not enough: the decorative parameters must also say that the run
    // uses sequins.
    if (m_pSequin && m_pDecorativeParams && m_pDecorativeParams->IsSequin())
        m_pSequin->UpdateSequinList(list);
}

std::vector<DigitizePoint> CDecorativeWalk::ConvertToOutline() const
{
    std::vector<DigitizePoint> outline;
    const std::vector<CPoint2D>& points = Path().Points();
    const std::vector<int>& kinds = Path().Kinds();
    // A closed path repeats its first point at the end, and the outline leaves the repeat out: 5
    // points with equal ends give 4.
    std::size_t count = points.size();
    if (count >= 2 && points.front() == points.back())
        --count;
    for (std::size_t i = 0; i < count; ++i)
        outline.emplace_back(points[i], static_cast<short>(kinds[i]));
    // The ends follow the path's points as a pair, entry first, or not at all when one of them is
    // unset.
    if (IsSetEnd(m_entryPoint) && IsSetEnd(m_exitPoint)) {
        outline.push_back(m_entryPoint);
        outline.push_back(m_exitPoint);
    }
    return outline;
}

int CDecorativeWalk::GetBoundingRect(CRect2D& rect, int flags)
{
    LetterBounds bounds;
    CRect2D motifs;
    if (CLettering::GetBoundingRect(motifs, flags))
        bounds.Add(Normalised(motifs));
    const std::vector<CPoint2D>& points = Path().Points();
    if (!points.empty()) {
        // The path is grown by a unit on every side.
        CRect2D path(points.front().x, points.front().x, points.front().y, points.front().y);
        for (const CPoint2D& p : points)
            path = CRect2D(std::min(path.left, p.x), std::max(path.right, p.x), std::max(path.top, p.y),
                std::min(path.bottom, p.y));
        // A level path at y = 5 so still has a height, from 4 to 6.
        bounds.Add(CRect2D(path.left - 1, path.right + 1, path.top + 1, path.bottom - 1));
    }
    // With neither motifs nor path, `rect` is left untouched and the caller must go by the 0.
    if (!bounds.Any())
        return 0;
    rect = bounds.DesignRect();
    return 1;
}

int CDecorativeWalk::GetFullBoundingRect(CRect2D& rect)
{
    // Starts from the motifs alone and turns to the rectangle with the path only when they give
    // none. The path's points and the shown ends then push the sides out by the point size.
    if (!CLettering::GetBoundingRect(rect, 0))
        GetBoundingRect(rect, 0);
    rect = Normalised(rect);
    const double size = m_nPointSize;
    for (const DigitizePoint* end : {&m_entryPoint, &m_exitPoint})
        if (IsShown(*end))
            KeepMargin(rect, end->GetPoint(), size);
    for (const CPoint2D& p : Path().Points())
        KeepMargin(rect, p, size);
    return 1;
}

// With letters selected, the outline's test decides; otherwise a hit on one motif is enough.
int CDecorativeWalk::HitTestPoint(const CPoint2D& position)
{
    if (CountSelectedLetters() > 0)
        return COutlines::HitTestPoint(position);
    for (const auto& motif : LetterList())
        if (motif->HitTestPoint(position))
            return 1;
    return 0;
}

void CDecorativeWalk::DrawDecorations(COutlineDrawParams& params)
{
    if (params.GetDecorationFlag())
        DrawEntryExitMarks(params, 0, nullptr);
    else
        CLettering::DrawDecorations(params);
}

void CDecorativeWalk::DrawEntryExitMarks(
    COutlineDrawParams& params, int force, const CGeneralTransformation* transformation)
{
    // Exactly one selected letter switches to the marks of the motifs' own objects, for all motifs
    // and not just the selected one; handles and run ends are then not drawn.
    if (CountSelectedLetters() == 1) {
        for (const auto& motif : LetterList())
            for (const auto& object : motif->GetObjects())
                object->DrawEntryExitMarks(params, force, transformation);
        return;
    }
    for (DigitizePoint* handle : m_mainPoints)
        DrawPointMarker(params, *handle, 0, nullptr, transformation);
    // Without a document the mode counts as not editing, so the ends appear only when forced. The
    // handles above are drawn in either case.
    const bool editingPoints = params.m_pDocument && params.m_pDocument->GetEditingMode() == kPointEditingMode;
    if (!editingPoints && !force)
        return;
    for (DigitizePoint* end : {&m_entryPoint, &m_exitPoint})
        if (IsShown(*end))
            DrawPointMarker(params, *end, params.m_nSelected ? 1 : 0, nullptr, transformation);
}

void CDecorativeWalk::CalcWireframeAt(const CPoint2D& offset, int mode)
{
    // The layout comes first, because the lettering's wireframe below is calculated for the motifs
    // it places.
    if (!m_laidOut)
        LayoutMotifs();
    CalcWireframePoints(m_mainPoints, m_outlinePts0, 0.0, false);
    CLettering::CalcWireframeAt(offset, mode);
}

void CDecorativeWalk::Transform(const CGeneralTransformation& transformation, int pointsOnly)
{
    for (const auto& motif : LetterList())
        motif->Transform(transformation, pointsOnly);
    TransformParts(transformation);
    // Worked on as a copy and set back as a whole, with the kinds unchanged, so point and kind
    // keep the same index.
    std::vector<CPoint2D> points = Path().Points();
    for (CPoint2D& p : points)
        transformation.TransformPoint(p);
    Path().SetPoints(std::move(points), Path().Kinds());
    for (DigitizePoint* handle : m_mainPoints) {
        CPoint2D p = handle->GetPoint();
        transformation.TransformPoint(p);
        handle->SetPoint(p);
    }
    for (DigitizePoint* end : {&m_entryPoint, &m_exitPoint}) {
        CPoint2D p = end->GetPoint();
        transformation.TransformPoint(p);
        end->SetPoint(p);
    }
    if (m_leadIn)
        m_leadIn->Transform(transformation, pointsOnly);
    // Bounds from before the move no longer hold, so they are marked invalid before the wireframe
    // is recalculated.
    SetBoundsValid(0);
    CalcWireframeAt(CPoint2D(), kRecalculateWireframe);
}

void CDecorativeWalk::MirrorAt(double x)
{
    if (Path().Points().size() < 2)
        return;
    CAffineTransformation mirror;
    mirror.MirrorX(x);
    Transform(mirror, 0);
}

void CDecorativeWalk::AddManualPoint(const DigitizePoint& point)
{
    // Only the path grows here; this method neither lays out the motifs nor moves the exit point,
    // which UpdateVectorBounds puts on the last point.
    Path().AddPoint(point.GetPoint(), point.GetType());
}

int CDecorativeWalk::HitTestHandles(EditContext& context, const CPoint2D& position, int mode, int a, int b)
{
    constexpr int kDragEnd = 3;
    constexpr int kDragPoint = 2;
    const std::vector<CPoint2D>& points = Path().Points();
    const double reach = m_nPointSize;
    const bool atEnd = points.size() >= 2
        && (position.Distance(points.front()) <= reach || position.Distance(points.back()) <= reach);
    // Only an end drag within the point size of a path end, with decorative parameters present,
    // takes the scaling way below; the rest goes to the lettering unchanged.
    if (mode != kDragEnd || !atEnd || !m_pDecorativeParams)
        return CLettering::HitTestHandles(context, position, mode, a, b);
    // Measured before the lettering moves the end. The path is read again afterwards, and the
    // ratio of the two distances scales the motifs.
    const double before = points.front().Distance(points.back());
    m_editGuard = 1;
    const int answer = CLettering::HitTestHandles(context, position, kDragPoint, a, b);
    m_editGuard = 0;
    ScaleWithPath(before, Path().Points().front().Distance(Path().Points().back()));
    return answer;
}

// Takes the distance between the path's ends before and after a drag. Ends that coincided give 0
// and no ratio, so the sizes stay and only the layout is renewed.
void CDecorativeWalk::ScaleWithPath(double before, double after)
{
    if (before > 0.0 && m_pDecorativeParams) {
        CDecorativeParams& record = *m_pDecorativeParams;
        // Rounded to the nearest whole number, halves upward: 25 with the distance going from 100
        // to 150 gives 37.5 and becomes 38.
        record.m_dTargetY = std::floor(record.m_dTargetY * after / before + 0.5);
        record.m_dTargetX = std::floor(record.m_dTargetX * after / before + 0.5);
        // The handles hold the pitch, which grows with the motifs.
        if (HasSizeHandles()) {
            const CPoint2D first = m_mainPoints.front()->GetPoint();
            // The first handle stays and the last moves along the line between them: (10, 0) and
            // (30, 0) at a ratio of 1.5 put it at (40, 0).
            m_mainPoints.back()->SetPoint(first + (m_mainPoints.back()->GetPoint() - first) * (after / before));
        }
    }
    LayoutMotifs();
}

// The order of the list is the stitching order: lead-in, motifs, lead-out. The run keeps ownership
// of its leads, so their pointers must not be used after DeleteRuns.
void CDecorativeWalk::CollectStitchObjects(OutlineList& list) const
{
    if (m_leadIn)
        list.push_back(m_leadIn.get());
    std::vector<CLetter*> motifs;
    GetLettersInStitchOrder(motifs);
    for (CLetter* motif : motifs)
        motif->AppendObjectsTo(list);
    if (m_leadOut)
        list.push_back(m_leadOut.get());
}

// Takes the single selected motif, else the first. With no motifs the list is unchanged and the
// answer is still true.
bool CDecorativeWalk::GetCurrentMotifObjects(OutlineList& list) const
{
    const CLetter* current = GetSingleSelectedLetter();
    if (!current && !LetterList().empty())
        current = LetterList().front().get();
    if (current)
        current->AppendObjectsTo(list);
    return true;
}

void CDecorativeWalk::DeleteRuns()
{
    // CollectStitchObjects skips a lead that is null, so the motifs can still be collected
    // afterwards.
    m_leadIn.reset();
    m_leadOut.reset();
}

} // namespace corvantia
