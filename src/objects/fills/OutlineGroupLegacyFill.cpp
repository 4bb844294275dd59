#include "objects/core/OutlineRects.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/SequinObject.h"
#include "objects/vectors/VectorContours.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"

#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
/// Length of the direction line of a fill that keeps its direction only as its stitch angle.
constexpr double kAngleLineLength = 100.0;

} // namespace

std::unique_ptr<COutlines> COutlineGroup::ConvertToLegacyFill() const
{
    if (m_InVectorList)
        return VectorShapeAsVectorFill();
    auto fill = std::make_unique<CCmplxFill>();
    fill->TakeParamsFrom(*this);
    for (const auto& child : m_children) {
        const auto* outline = dynamic_cast<const CCmplxFillOutline*>(child.get());
        if (!outline || outline->MainPoints().empty())
            continue;
        for (std::size_t i = 0; i < outline->MainPoints().size(); ++i) {
            DigitizePoint* point = outline->MainPoints()[i];
            const short kind = i == 0 ? static_cast<short>(PointKind::OutlineStart) : point->GetType();
            fill->AddManualPoint(std::make_unique<DigitizePoint>(point->GetPoint(), kind));
            DigitizePoint* in = nullptr;
            DigitizePoint* out = nullptr;
            const_cast<CCmplxFillOutline*>(outline)->FindAttachedAtPoint(point, &in, &out);
            CCmplxFillOutline* copy = fill->GetCurrentFillOutline();
            if ((in || out) && copy)
                copy->AttachAtPoint(copy->MainPoints().back(), in, out);
        }
        // Split pieces keep their kind and settings, so that the older form stitches them as this one does.
        CCmplxFillOutline* copy = fill->GetCurrentFillOutline();
        copy->m_bClosed = 1;
        if (outline->IsSplitLine())
            copy->m_Params.CopyFrom(outline->m_Params);
    }
    fill->SetSpecialPoint(m_exitPoint.GetPoint(), CCmplxFill::kStageExit);
    fill->SetSpecialPoint(m_entryPoint.GetPoint(), CCmplxFill::kStageEntry);
    CPoint2D start;
    CPoint2D end;
    if (!m_DirectionEnds.empty()) {
        start = m_DirectionEnds.front().end1;
        end = m_DirectionEnds.front().end2;
    } else if (const COutlines* line = FirstDirectionLine()) {
        start = line->MainPoints().front()->GetPoint();
        end = line->MainPoints().back()->GetPoint();
    } else {
        // Without a line the stitch angle gives the direction, from the centre of the outlines.
        RectUnion area;
        for (const auto& child : m_children)
            for (const DigitizePoint* point : child->MainPoints())
                area.Add(CRect2D(point->GetX(), point->GetX(), point->GetY(), point->GetY()));
        const double a = m_dStitchAngle * std::numbers::pi / 180.0;
        start = area.Get().Centre();
        end = start + CPoint2D(std::sin(a), std::cos(a)) * kAngleLineLength;
    }
    fill->SetSpecialPoint(start, CCmplxFill::kStageDirectionStart);
    fill->SetSpecialPoint(end, CCmplxFill::kStageDirectionEnd);
    HandDecorationsTo(*fill);
    fill->CalcWireframeAt({}, kRecalculate);
    return fill;
}

void COutlineGroup::HandDecorationsTo(CCmplxFill& fill) const
{
    // A decorative or sequin fill keeps its pattern in the older form: the style's pattern settings, the sequin
    // shapes and the repeat frame, which sizes the pattern there.
    const int stitchType = Style().Params.MainFill.StitchType;
    const bool sequins = stitchType == CSGFillParams::kSequin;
    if (!sequins && stitchType != CSGFillParams::kDecorative)
        return;
    CStyleDefaults style = Style();
    const CDecorativeParams* settings = sequins ? style.GetFillSequinParams() : style.GetFillDecorativeParams();
    fill.m_pDecorativeParams = std::make_unique<CDecorativeParams>(*settings);
    if (sequins && m_pSequin)
        fill.CreateSequinObject(m_pSequin->PatternObjects(), m_pSequin->ShapeObjects(), 1);
    if (m_pRootFillOutline)
        fill.SetPatternFrame(m_pRootFillOutline->m_CenterTilePoint.GetPoint(),
            m_pRootFillOutline->m_XTilePoint.GetPoint(), m_pRootFillOutline->m_YTilePoint.GetPoint());
}

std::unique_ptr<COutlines> COutlineGroup::VectorShapeAsVectorFill() const
{
    // A vector shape is a filled area without stitches: its outlines (not its splits) with their curve handles,
    // in the thread colour and without a pen.
    auto fill = std::make_unique<CVectorFill>();
    fill->SetFillColor(m_colorInfo.m_nColor);
    fill->SetLineColor(CVectorObject::kNoColor);
    std::vector<Contour> contours;
    for (const auto& child : m_children)
        if (!IsSplitLine(child.get()))
            for (Contour& contour : ReadContours(*child, child->MainPoints()))
                contours.push_back(std::move(contour));
    fill->SetContours(contours);
    fill->CalcWireframeAt({}, kRecalculate);
    return fill;
}

const COutlines* COutlineGroup::FirstDirectionLine() const
{
    for (const auto& object : m_auxList)
        if (const auto* line = dynamic_cast<const CVectorLine*>(object.get()); line && line->MainPoints().size() >= 2)
            return line;
    return nullptr;
}

} // namespace corvantia
