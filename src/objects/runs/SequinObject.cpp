/*
 * Gives one sequin its stitches, extent and picture out of two lists, the pattern objects that sew
 * it down and the shape objects that outline it. Stitches are pulled from the pattern in list
 * order, and the one after the drop marker becomes the point on which the shape is centred. The
 * extent is worked out on demand and cached behind a validity flag that recalculating the
 * wireframe clears. The shapes stay in their own coordinates; single drops and repeated placements
 * both draw copies moved to the drop by the same free function.
 */
#include "objects/runs/SequinObject.h"

#include "geometry/transform/AffineTransformation.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/OutlineGeometry.h"
#include "objects/core/design/Design.h"
#include "objects/core/drawing/AreaFill.h"
#include "objects/core/drawing/Renderer3d.h"
#include "objects/fills/FillOutline.h"
#include "objects/vectors/VectorObject.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "styles/DecorativeParams.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
constexpr int kBoundsGrowth = 10;
/// Feed directions of the decorative record and the turn they give the drawn shape, in degrees.
constexpr int kFeedDiagonal = 0;
constexpr int kFeedBackward = 1;
constexpr double kDiagonalTurn = -40.0;
constexpr double kBackwardTurn = 180.0;
constexpr double kDegreesToRadians = 3.141592653589793 / 180.0;
/// A pierced sequin is marked over this many units around the piercing stitch in the 3-D view.
constexpr int kHitMarkHalf = 2;
constexpr std::int32_t kMarkBlack = 0;
constexpr std::int32_t kMarkWhite = 0xFFFFFF;
constexpr std::int32_t kHitColour = 0xFFFF;

// Matches the drop function inside a pattern, whose type code differs from kSequinObject, the code
// CSequinObject itself answers.
bool IsSequinFunction(const COutlines& object)
{
    return object.ObjectType() == ObjectTypeCode::kSequin;
}

/// The curve arrays that make up a shape: a vector object's own, an outline group's outlines'.
std::vector<const DigitizePtArray*> ShapeFigures(const COutlines& shape)
{
    // The pointers are borrowed from the shape, so they hold only while it lives and its curves
    // are unchanged. A design is searched one level deep: a group inside it adds nothing, and a
    // shape of another type gives an empty list.
    std::vector<const DigitizePtArray*> figures;
    if (const auto* vector = dynamic_cast<const CVectorObject*>(&shape)) {
        figures.push_back(&vector->CurvePoints());
    } else if (const auto* design = dynamic_cast<const CDesign*>(&shape)) {
        for (const auto& child : design->Children())
            if (const auto* outline = dynamic_cast<const CVectorObject*>(child.get()))
                figures.push_back(&outline->CurvePoints());
    }
    return figures;
}

SequinRect NormalisedBounds(COutlines& object, bool& found)
{
    CRect2D rect;
    found = object.GetBoundingRect(rect, 0) != 0;
    return found ? SequinRect::FromBounds(rect) : SequinRect{};
}

} // namespace

SequinRect SequinRect::CentredOn(const CPoint2D& p) const
{
    const CPoint2D centre = Centre();
    // Twice the farthest side is enough to carry a rectangle from one limit to the other, and
    // keeps the sums below within 30,000,000, well inside an int32. A rectangle 0, 0, 50, 50
    // centred on (100, 40) moves by 75 and 15 to 75, 15, 125, 65. Near the limit the final clamp
    // can make it narrower.
    const int reach = 2 * kFarthestSide;
    const int dx = std::clamp(RoundToInt(p.x - centre.x), -reach, reach);
    const int dy = std::clamp(RoundToInt(p.y - centre.y), -reach, reach);
    SequinRect moved{left + dx, top + dy, right + dx, bottom + dy};
    moved.KeepWithinReach();
    return moved;
}

void SequinRect::KeepWithinReach()
{
    for (std::int32_t* side : {&left, &top, &right, &bottom})
        *side = std::clamp(*side, -kFarthestSide, kFarthestSide);
}

// An all-zero rectangle counts here as a real one at the origin and would stretch the union to it.
// Callers therefore assign their first rectangle and unite from the second on.
void SequinRect::Unite(const SequinRect& other)
{
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

std::optional<SequinRect> ShapeRectangle(const std::vector<std::unique_ptr<COutlines>>& shapes)
{
    std::optional<SequinRect> united;
    for (const auto& shape : shapes) {
        CRect2D bounds;
        if (!shape->GetBoundingRect(bounds, 0) || shape->GetEditFlags() == 0)
            continue;
        const SequinRect rect = SequinRect::FromBounds(bounds);
        // Rounding outwards comes before this test: a level line at y = 2.5 becomes 2 to 3 and
        // counts, while one at y = 2 has height 0 and is left out.
        if (rect.Width() == 0 || rect.Height() == 0)
            continue;
        if (united)
            united->Unite(rect);
        else
            united = rect;
    }
    return united;
}

SequinRect SequinRect::FromBounds(const CRect2D& rect)
{
    // The sides may come in either order, so each pair is sorted first. Rounding goes outwards so
    // that nothing is cut off: 1.2 to 3.7 becomes 1 to 4.
    SequinRect whole{FloorToInt(std::min(rect.left, rect.right)), FloorToInt(std::min(rect.top, rect.bottom)),
        CeilToInt(std::max(rect.left, rect.right)), CeilToInt(std::max(rect.top, rect.bottom))};
    whole.KeepWithinReach();
    return whole;
}

CSequinObject::CSequinObject() : COutlines(ObjectTypeCode::kSequinObject)
{
    m_stitchParam.m_nObjectType = ObjectTypeCode::kSequinObject;
    SetName("Sequin");
}

CSequinObject::~CSequinObject() = default;

int CSequinObject::ObjectType() const
{
    return ObjectTypeCode::kSequinObject;
}

void CSequinObject::GenerateStitches(int mode)
{
    m_stitches.clear();
    for (auto& object : m_patternObjects) {
        object->GenerateStitches(mode);
        object->AppendStitches(m_stitches);
    }
    // The first marker decides. Writing the bound as i + 1 keeps the read of the following stitch
    // in range and copes with an empty list, where size() - 1 would wrap. With no marker, or with
    // one at the very end, m_dropPosition keeps its earlier value.
    for (std::size_t i = 0; i + 1 < m_stitches.size(); ++i)
        if (m_stitches[i].GetFunctionCode() == ExpandedFunction::Sequin) {
            m_dropPosition = m_stitches[i + 1].GetPoint2D();
            break;
        }
}

// Both arguments are ignored. The pattern objects get the current link before they recalculate,
// and the cached bounds are given up because their geometry may change.
void CSequinObject::CalcWireframeAt(const CPoint2D&, int)
{
    m_bPierced = 0;
    m_bBoundsValid = 0;
    for (auto& object : m_patternObjects) {
        object->SetLinkedObject(m_pLinkedObject);
        object->CalcWireframeAt({}, kRecalculate);
    }
}

// The pattern moves, but the shape objects and m_shapeRect do not: the sequin follows its drop
// without being scaled or turned. The closing recalculation also drops the cached bounds.
void CSequinObject::Transform(const CGeneralTransformation& transformation, int pointsOnly)
{
    for (auto& object : m_patternObjects)
        object->Transform(transformation, pointsOnly);
    CalcWireframeAt({}, kRecalculate);
}

void CSequinObject::CalcVectorBounds()
{
    m_bounds = {};
    CRect2D edited;
    // While stitches are being edited their own rectangle is the extent, and the pattern is not
    // looked at unless that rectangle cannot be had.
    if (m_nEditingStitches && GetTransformedStitchRect(edited, nullptr)) {
        m_bounds = SequinRect::FromBounds(edited);
        m_bBoundsValid = 1;
        return;
    }
    bool any = false;
    bool sequinFollows = false;
    const auto unite = [&](const SequinRect& rect) {
        // The first rectangle replaces the zeroed bounds; uniting with them would pull the origin
        // into the extent.
        if (!any)
            m_bounds = rect;
        else
            m_bounds.Unite(rect);
        any = true;
    };
    for (auto& object : m_patternObjects) {
        object->SetLinkedObject(m_pLinkedObject);
        if (IsSequinFunction(*object)) {
            sequinFollows = true;
            continue;
        }
        bool found = false;
        if (object->GetEditFlags() & 1) {
            SequinRect rect = NormalisedBounds(*object, found);
            if (found) {
                // A straight level run has no height, so it is widened by a unit: 0, 10, 50, 10
                // becomes -1, 9, 51, 11.
                if (rect.Width() == 0 || rect.Height() == 0)
                    rect = rect.Grown(1);
                unite(rect);
            }
        }
        // The sequin lies on the first stitch of the object after the drop.
        if (sequinFollows && !object->Stitches().empty()) {
            // This needs the pattern's stitches to be generated already; without them the sequin's
            // own area is missing from the extent. Clearing the flag makes later objects count
            // with their own rectangles alone until another drop comes.
            unite(m_shapeRect.CentredOn(object->Stitches().front().GetPoint2D()));
            sequinFollows = false;
        }
    }
    m_bBoundsValid = 1;
}

int CSequinObject::GetBoundingRect(CRect2D& rect, int flags)
{
    if (!m_bBoundsValid)
        CalcVectorBounds();
    SequinRect bounds = m_bounds;
    // An empty extent must not grow: it would become -10, -10, 10, 10, no longer be null, and be
    // answered as found.
    if ((flags & 1) && !bounds.IsNull())
        bounds = bounds.Grown(kBoundsGrowth);
    rect = CRect2D(bounds.left, bounds.right, bounds.bottom, bounds.top);
    return bounds.IsNull() ? 0 : 1;
}

int CSequinObject::HitTestPoint(const CPoint2D& position)
{
    for (const SequinObjectList* list : {&m_patternObjects, &m_shapeObjects})
        for (const auto& object : *list)
            if (object->HitTestPoint(position))
                return 1;
    return 0;
}

void CSequinObject::DrawSequin(COutlineDrawParams& params, int colour, int x, int y, int sizeCode, int zoom, int flag3d)
{
    const SeqHit* hit = m_dropGrid.empty() ? nullptr : FindHit(CPoint2D(x, y));
    // A record colour of -1 leaves the caller's colour in force; any other value replaces it.
    if (m_pDecorative && m_pDecorative->m_nSequinColor != -1)
        colour = m_pDecorative->m_nSequinColor;
    // With no outlines to draw, the base class draws the sequin, sized by the shape rectangle's
    // width or by the caller's size code when that width is 0.
    if (m_shapeObjects.empty()) {
        COutlines::DrawSequin(
            params, colour, x, y, m_shapeRect.Width() > 0 ? m_shapeRect.Width() : sizeCode, zoom, flag3d);
        return;
    }
    DrawSequinShapes(params, colour, x, y, m_shapeObjects, m_shapeRect, hit != nullptr, m_pDecorative.get());
    if (hit)
        if (CRenderer3d* renderer = params.GetViewFlags()) {
            // A small square around the piercing stitch: for a hit at (100, 200) it runs from (98,
            // 198) to (102, 202). It is drawn after the shapes so that it lies over them.
            const DigitizePtArray mark{
                {CPoint2D(hit->x - kHitMarkHalf, hit->y - kHitMarkHalf), PointKind::OutlineStart},
                {CPoint2D(hit->x + kHitMarkHalf, hit->y - kHitMarkHalf), PointKind::Corner},
                {CPoint2D(hit->x + kHitMarkHalf, hit->y + kHitMarkHalf), PointKind::Corner},
                {CPoint2D(hit->x - kHitMarkHalf, hit->y + kHitMarkHalf), PointKind::Corner}};
            for (std::int32_t markColour : {kMarkBlack, kMarkWhite})
                renderer->DrawOutline3d(params, markColour, markColour, 1.0, mark, nullptr, 0, nullptr, nullptr, false);
        }
}

void CSequinObject::DrawDecorations(COutlineDrawParams& params)
{
    for (auto& object : m_patternObjects)
        object->Draw(params);
    if (m_bShowWireframePoints)
        DrawEntryExitMarks(params, 1, nullptr);
}

void CSequinObject::DrawEntryExitMarks(
    COutlineDrawParams& params, int force, const CGeneralTransformation* transformation)
{
    if (!force)
        return;
    // The pattern objects see nothing selected while they draw their marks; the caller's selection
    // is put back afterwards because the parameters are shared.
    const int selected = params.m_nSelected;
    params.m_nSelected = 0;
    for (auto& object : m_patternObjects)
        object->DrawEntryExitMarks(params, force, transformation);
    params.m_nSelected = selected;
}

void CSequinObject::DrawPlaced(COutlineDrawParams& params, const std::vector<const CGeneralTransformation*>& placements)
{
    for (const CGeneralTransformation* placement : placements) {
        // Add and RemoveLast must stay paired in each pass. The break further down leaves only the
        // loop over objects, so the placement is still taken off.
        params.m_transformation.Add(const_cast<CGeneralTransformation*>(placement), false);
        bool sequinSeen = false;
        for (auto& object : m_patternObjects) {
            object->Draw(params);
            if (IsSequinFunction(*object)) {
                sequinSeen = true;
                continue;
            }
            if (!sequinSeen || object->Stitches().empty())
                continue;
            // The shapes lie on the first stitch after the drop, moved there but not turned.
            CPoint2D at = object->Stitches().front().GetPoint2D();
            placement->TransformPoint(at);
            DrawSequinShapes(params, static_cast<int>(params.GetColor()), RoundToInt(at.x), RoundToInt(at.y),
                m_shapeObjects, m_shapeRect, false, nullptr);
            break;
        }
        params.m_transformation.RemoveLast();
    }
}

void DrawSequinShapes(COutlineDrawParams& params, int colour, int x, int y, const SequinObjectList& shapes,
    const SequinRect& shapeRect, bool hit, const CDecorativeParams* record)
{
    // The shape's centre goes to the drop, turned by the direction in which the machine feeds the sequins.
    CAffineTransformation placement;
    const CPoint2D centre = shapeRect.Centre();
    const bool turned
        = record && (record->m_nFeedDirection == kFeedDiagonal || record->m_nFeedDirection == kFeedBackward);
    if (turned) {
        // Moving the centre to the origin first makes the shape turn about itself. With centre
        // (25, 25), a backward feed and a drop at (100, 40), the point (50, 25) goes to (25, 0),
        // then (-25, 0), then (75, 40).
        placement.Translate(-centre.x, -centre.y);
        placement.Rotate(
            (record->m_nFeedDirection == kFeedDiagonal ? kDiagonalTurn : kBackwardTurn) * kDegreesToRadians);
        placement.Translate(x, y);
    } else {
        // An unturned shape is centred half a unit past the whole drop coordinates, at (100.5,
        // 40.5) for a drop at (100, 40).
        placement.Translate(x + 0.5 - centre.x, y + 0.5 - centre.y);
    }
    CRenderer3d* renderer = params.GetViewFlags();
    Surface* surface = params.m_pSurface;
    const double scale = params.m_nZoom / 100.0;
    for (const auto& shape : shapes) {
        for (const DigitizePtArray* figure : ShapeFigures(*shape)) {
            // The points are moved in a copy, because the same shapes serve for the next drop as
            // well.
            DigitizePtArray placed = *figure;
            for (DigitizePt& p : placed) {
                CPoint2D at = p.GetPoint();
                placement.TransformPoint(at);
                p.SetPoint(at);
            }
            if (renderer) {
                if (hit) {
                    renderer->DrawOutline3d(
                        params, kMarkBlack, kMarkBlack, 1.0, placed, nullptr, 0, nullptr, nullptr, false);
                    renderer->DrawOutline3d(
                        params, kHitColour, kHitColour, 1.0, placed, nullptr, 0, nullptr, nullptr, false);
                } else {
                    // In 3-D the sequin's face catches the light and sparkles.
                    renderer->DrawOutline3d(
                        params, colour, colour, 1.0, placed, nullptr, 0, nullptr, nullptr, params.m_b3D != 0);
                }
                renderer->DrawOutline3d(params, colour, -1, 1.0, placed, nullptr, 0, nullptr, nullptr, false);
                continue;
            }
            if (!surface || placed.empty())
                continue;
            // The edges of all outlines in one array go into a single fill, so that the rule is
            // applied to inner and outer outlines together.
            std::vector<AreaEdge> edges;
            std::size_t start = 0;
            // Adds the edges of points start to end - 1 and the one back to the start: four points
            // give 0-1, 1-2, 2-3 and 3-0, a lone point gives none. It reads start by reference, so
            // it must run before start is moved on.
            const auto closeFigure = [&](std::size_t end) {
                for (std::size_t i = start; i + 1 < end; ++i)
                    edges.push_back({placed[i].GetPoint() * scale, placed[i + 1].GetPoint() * scale});
                if (end > start + 1)
                    edges.push_back({placed[end - 1].GetPoint() * scale, placed[start].GetPoint() * scale});
            };
            for (std::size_t i = 1; i < placed.size(); ++i)
                if (placed[i].GetType() == PointKind::OutlineStart) {
                    closeFigure(i);
                    start = i;
                }
            // No start point follows the last outline, so it is closed here.
            closeFigure(placed.size());
            FillAreaByRule(*surface, edges, true, static_cast<ColorRef>(colour));
        }
    }
}

bool IsSpecialPointType(int type)
{
    return type == 30 || type == 35 || type == 37 || type == 42;
}

} // namespace corvantia
