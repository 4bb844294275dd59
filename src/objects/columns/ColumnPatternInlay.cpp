#include "geometry/transform/AffineTransformation.h"
#include "geometry/transform/DistortionTransformation.h"
#include "objects/columns/Column.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/PatternLibrary.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/ObjectConversion.h"
#include "styles/PrjDefaults.h"

#include <cmath>
#include <optional>

namespace corvantia {

namespace {

/// The library category whose pattern fills columns inlay.
constexpr char kInlayCategory[] = "Patterns";
constexpr int kRecalculate = 4;
constexpr int kConvertCloseMode = 0;
constexpr int kConvertEveryPart = 1;

/// The centre of an object's rectangle, each coordinate the whole-number mean of its two sides, carried back
/// from where the placement shows it to where the object's points lie.
std::optional<CPoint2D> WholeCentre(COutlines& object, const CAffineTransformation* placement)
{
    CRect2D rect;
    if (!object.GetBoundingRect(rect, 0))
        return std::nullopt;
    return UnplacedPoint(
        placement, CPoint2D(std::trunc((rect.left + rect.right) / 2.0), std::trunc((rect.top + rect.bottom) / 2.0)));
}

bool CameFromPattern(const CCmplxFillOutline& outline)
{
    return outline.GetSplitKind() != SplitKind::kNone && outline.GetOutlineKind() != OutlineType::kHole;
}

/// The pattern's objects as fill outlines: outlines as they are, other objects converted, as splits.
std::vector<std::unique_ptr<CCmplxFillOutline>> PatternOutlines(ILibraryPattern& pattern)
{
    std::vector<std::unique_ptr<COutlines>> objects;
    pattern.CopyPatternObjects(objects);
    std::vector<std::unique_ptr<CCmplxFillOutline>> outlines;
    const CPrjDefaults defaults;
    for (auto& object : objects) {
        if (object->ObjectType() == ObjectTypeCode::kComplexFillOutline) {
            if (auto* outline = dynamic_cast<CCmplxFillOutline*>(object.get())) {
                object.release();
                outlines.emplace_back(outline);
            }
            continue;
        }
        std::vector<std::unique_ptr<COutlines>> converted;
        ConvertOutlineObject(
            *object, &defaults, ConversionTarget::kFillOutline, converted, kConvertCloseMode, kConvertEveryPart);
        for (auto& part : converted)
            if (auto* outline = dynamic_cast<CCmplxFillOutline*>(part.get())) {
                part.release();
                outline->SetOutlineKind(OutlineType::kSplit);
                outlines.emplace_back(outline);
            }
    }
    return outlines;
}

/// Turns the outlines so that the pattern's direction runs along x, places them under the column's placement and
/// makes them splits.
void AlignOutlines(std::vector<std::unique_ptr<CCmplxFillOutline>>& outlines, const CAffineTransformation* placement)
{
    CPoint2D direction(1.0, 0.0);
    for (const auto& outline : outlines)
        if (outline->m_RelativeDirection.x != 0.0 || outline->m_RelativeDirection.y != 0.0)
            direction = outline->m_RelativeDirection;
    const double angle = std::atan2(direction.y, direction.x);
    const CPoint2D none;
    for (auto& outline : outlines) {
        outline->Rotate(-angle, nullptr);
        outline->SetTransformation(placement);
        outline->CalcWireframeAt(CPoint2D(), kRecalculate);
        const int split = outline->GetSplitKind();
        const CCmplxFillOutline* parent = outline->GetParentOutline();
        const bool underSplitParent
            = parent && parent->GetOutlineKind() == OutlineType::kParent && parent->GetSplitKind() != SplitKind::kNone;
        if (split == SplitKind::kNone
            || (split != SplitKind::kPatternFrame && split != SplitKind::kPatternFrameB && underSplitParent))
            outline->SetSplitType(SplitKind::kTiled, none, none, nullptr);
    }
}

/// Moves the outlines so that the centre of their united rectangle lies on the anchor, in whole units.
void CentreOutlines(std::vector<std::unique_ptr<CCmplxFillOutline>>& outlines, const CPoint2D& anchor)
{
    std::optional<CRect2D> united;
    for (const auto& outline : outlines) {
        CRect2D rect;
        if (!outline->GetBoundingRect(rect, 0))
            continue;
        rect = CRect2D(std::min(rect.left, rect.right), std::max(rect.left, rect.right),
            std::min(rect.top, rect.bottom), std::max(rect.top, rect.bottom));
        if (!united) {
            united = rect;
            continue;
        }
        united->left = std::min(united->left, rect.left);
        united->right = std::max(united->right, rect.right);
        united->top = std::min(united->top, rect.top);
        united->bottom = std::max(united->bottom, rect.bottom);
    }
    if (!united || united->left == united->right || united->top == united->bottom)
        return;
    const double dx = std::floor(anchor.x - (united->left + united->right) / 2.0 + 0.5);
    const double dy = std::floor(anchor.y - (united->top + united->bottom) / 2.0 + 0.5);
    for (auto& outline : outlines) {
        outline->Move(dx, dy);
        outline->CalcWireframeAt(CPoint2D(), kRecalculate);
    }
}

/// Shrinks the outlines about the anchor by the scale of the column's placement, so that the pattern shows at its
/// own size however the column is scaled. A placement that collapses a unit length leaves them as they are.
void CancelPlacementScale(
    std::vector<std::unique_ptr<CCmplxFillOutline>>& outlines, const CAffineTransformation& placement, CPoint2D anchor)
{
    CPoint2D origin = anchor;
    CPoint2D unit = anchor + CPoint2D(1.0, 0.0);
    placement.TransformPoint(origin);
    placement.TransformPoint(unit);
    const double scale = std::hypot(unit.x - origin.x, unit.y - origin.y);
    if (!(scale > 0.0))
        return;
    CAffineTransformation shrink;
    shrink.Translate(-anchor.x, -anchor.y);
    shrink.Scale(1.0 / scale, 1.0 / scale);
    shrink.Translate(anchor.x, anchor.y);
    for (auto& outline : outlines) {
        outline->Transform(shrink, 0);
        outline->CalcWireframeAt(CPoint2D(), kRecalculate);
    }
}

} // namespace

bool CColumn::ApplyPattern(const std::string& name)
{
    CPoint2D anchor = WholeCentre(*this, m_pTransformation).value_or(CPoint2D());
    // A new pattern replaces the outlines of the one before, in its place.
    if (m_pRootFillOutline) {
        std::vector<const CCmplxFillOutline*> earlier;
        for (const auto& child : m_pRootFillOutline->ChildOutlines())
            if (CameFromPattern(*child))
                earlier.push_back(child.get());
        for (const CCmplxFillOutline* child : earlier) {
            std::unique_ptr<CCmplxFillOutline> removed = m_pRootFillOutline->RemoveChildOutline(child);
            // An outline's rectangle is that of its own points, which need no carrying back.
            if (std::optional<CPoint2D> centre = WholeCentre(*removed, nullptr))
                anchor = *centre;
        }
    }
    ILibraryPattern* pattern = FindLibraryPatternInCategory(name, kInlayCategory);
    if (!pattern)
        return false;
    std::vector<std::unique_ptr<CCmplxFillOutline>> outlines = PatternOutlines(*pattern);
    if (!outlines.empty()) {
        AlignOutlines(outlines, m_pTransformation);
        CentreOutlines(outlines, anchor);
        if (m_pTransformation)
            CancelPlacementScale(outlines, *m_pTransformation, anchor);
    }
    if (!m_pRootFillOutline) {
        m_pRootFillOutline = std::make_unique<CCmplxFillOutline>(OutlineType::kParent);
        m_pRootFillOutline->SetTransformation(m_pTransformation);
    }
    for (auto& outline : outlines)
        m_pRootFillOutline->AddChildOutline(std::move(outline));
    CalcWireframeAt(CPoint2D(), kRecalculate);
    GenerateStitches(1);
    return true;
}

void CColumn::AddInlaidOutlines(COutlineGroup& group, double width, double height) const
{
    if (!m_pRootFillOutline || m_pDecorativeParams || m_pRootFillOutline->ChildOutlines().empty())
        return;
    // The outlines are carried from the column into the straightened rectangle that the fill fills.
    std::vector<CPoint2D> first;
    std::vector<CPoint2D> second;
    for (const DigitizePt& p : m_outlinePts1)
        first.push_back(p.GetPoint());
    for (const DigitizePt& p : m_outlinePts2)
        second.push_back(p.GetPoint());
    const CRect2D rect(0.0, width, 0.0, height);
    CDistortionTransformation distortion;
    CDistortionTransformation::GridSetup setup;
    setup.firstPoints = &first;
    setup.secondPoints = &second;
    setup.rect = &rect;
    distortion.SetupGrid(setup);

    std::unique_ptr<COutlines> copy = m_pRootFillOutline->Clone();
    auto* handles = dynamic_cast<CCmplxFillOutline*>(copy.get());
    if (!handles)
        return;
    std::vector<const CCmplxFillOutline*> children;
    for (const auto& child : handles->ChildOutlines())
        children.push_back(child.get());
    for (const CCmplxFillOutline* child : children) {
        std::unique_ptr<CCmplxFillOutline> taken = handles->RemoveChildOutline(child);
        std::vector<DigitizePoint*> points;
        taken->GetAllPointLists(points);
        for (DigitizePoint* point : points) {
            CPoint2D p = Placed(*point);
            distortion.InverseTransform(p);
            point->SetPoint(p);
        }
        for (DigitizePoint* handle : {&taken->m_CenterTilePoint, &taken->m_XTilePoint, &taken->m_YTilePoint}) {
            CPoint2D p = Placed(*handle);
            distortion.InverseTransform(p);
            handle->SetPoint(p);
        }
        taken->CalcWireframeAt(CPoint2D(), kRecalculate);
        group.InsertChild(group.GetChildCount(), std::move(taken));
    }
}

} // namespace corvantia
