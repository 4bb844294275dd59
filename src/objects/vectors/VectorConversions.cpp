/*
 * Connects vector fills and lines to object conversion, in both directions. The registration at
 * the end hands the conversion code callbacks that create vector objects as targets and callbacks
 * that read fill rule, sub-outlines and line width from them as sources. Turning a fill into an
 * outline group takes its own path: the fill's look is copied first, then each contour becomes a
 * child outline, and the group is recalculated once all children are in.
 */
#include "objects/core/ObjectTypes.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/FillTexts.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/ObjectConversion.h"
#include "objects/vectors/VectorClasses.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"
#include "platform/text/StringTable.h"
#include "styles/StyleDefaults.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
constexpr int kBezierMode = 1;
constexpr double kSmallestSingleLineWidth = 10.0;
constexpr double kUnsetCoordinate = 32000.0;

std::unique_ptr<COutlines> CreateVectorFill(const CPrjDefaults* defaults, int winding)
{
    auto fill = std::make_unique<CVectorFill>(defaults);
    fill->m_nFillRule = winding;
    return fill;
}

std::unique_ptr<COutlines> CreateVectorLine(const CPrjDefaults* defaults, int)
{
    return std::make_unique<CVectorLine>(defaults);
}

// The cast is unchecked. It relies on this callback being registered in the same kind as
// CreateVectorLine, which makes the objects passed here.
void CloseLine(COutlines& object, int, const CPrjDefaults*)
{
    auto& line = static_cast<CVectorLine&>(object);
    line.m_outlineParams.m_nFlag = 1;
    line.m_bClosed = 1;
}

/// The fill rule of a vector fill, resolved and kept when automatic; other kinds of that code count as odd-even.
int FillWinding(COutlines& source)
{
    auto* fill = dynamic_cast<CVectorFill*>(&source);
    if (!fill)
        return 1;
    // A fill with three contours resolves to 1, odd-even, and one with a single contour to 0. The
    // result is written back, so the source object itself is changed by the query.
    if (fill->m_nFillRule == CVectorObject::kAutomaticFillRule)
        fill->m_nFillRule = fill->GetContourCount() > 1 ? 1 : 0;
    return fill->m_nFillRule;
}

std::vector<COutlines*> FillOutlines(COutlines& source)
{
    std::vector<COutlines*> outlines;
    if (const auto* vector = dynamic_cast<const CVectorObject*>(&source))
        for (CCmplxFillOutline* sub : vector->SubOutlines())
            outlines.push_back(sub);
    return outlines;
}

double VectorSingleLineWidth(COutlines& source, const CPrjDefaults*)
{
    const auto* vector = dynamic_cast<const CVectorObject*>(&source);
    // A source that is not a vector object counts as width 0 and gets the minimum: a width of 4
    // gives 10, a width of 25 stays 25.
    return std::max(vector ? vector->GetLineWidth() : 0.0, kSmallestSingleLineWidth);
}

/// A fill outline of the group holding the contour's points with their handles.
void AddGroupOutline(COutlineGroup& group, const Contour& contour)
{
    auto outline = std::make_unique<CCmplxFillOutline>(OutlineType::kHole);
    outline->SetName("Outline");
    for (std::size_t i = 0; i < contour.size(); ++i) {
        ContourPoint point = contour[i];
        // Each contour becomes an outline of its own, so a part start has no meaning inside it and
        // is turned into a plain corner. The change is made on a copy, leaving the contour as it
        // was.
        if (i == 0 || IsPartStartKind(point.kind))
            point.kind = PointKind::Corner;
        AppendContourPoint(*outline, outline->MainPoints(), point);
    }
    outline->m_bClosed = 1;
    // The curve is calculated after the last point is in and before ownership passes to the group,
    // since the local pointer is empty after the move.
    outline->CalcWireframeAt({}, kRecalculate);
    group.AddChild(std::move(outline));
}

} // namespace

std::unique_ptr<COutlines> CVectorFill::ConvertLegacy(const CPrjDefaults* defaults, int)
{
    // A template outline has no group form; callers must be ready for null.
    if (m_bTemplate)
        return nullptr;
    auto group = std::make_unique<COutlineGroup>(defaults);
    const CColorInfo colour = GetColorInfoCopy();
    group->SetColorInfo(&colour, 0);
    group->SetNeedlePattern(GetNeedlePattern(0), 0);
    group->SetName(LookupText(FillTextId::ComplexFill));
    group->m_bVectorOrigin = 1;
    group->m_vectorFillColor = Style().VectorParams.BrushColor;
    group->m_vectorLineColor = Style().VectorParams.PenColor;
    group->m_dVectorLineWidth = m_dPenWidth;
    group->m_nVectorSmoothing = m_nCurveSmoothing;
    // Rule 0 becomes the non-zero rule and every other value odd-even, so a rule still automatic
    // at this point is not resolved by contour count as FillWinding does.
    group->m_nFillRule = m_nFillRule == 0 ? COutlineGroup::kNonZeroRule : COutlineGroup::kOddEvenRule;
    // State 0 means the points are still in the older curve form. They must be converted before
    // the contours are read below, or the group would receive the old form.
    if (m_nDigitizingState == 0)
        SetDigitizingMode(kBezierMode, 0.0, 0);
    // Contours can stand in the main list, in the sub-outlines or in both, so both are read, the
    // main list first.
    for (const Contour& contour : ReadContours(*this, m_mainPoints))
        AddGroupOutline(*group, contour);
    for (CCmplxFillOutline* sub : SubOutlines())
        for (const Contour& contour : ReadContours(*sub, sub->MainPoints()))
            AddGroupOutline(*group, contour);
    // The group is recalculated only now because its shape comes from the children added above.
    group->CalcWireframeAt({}, kRecalculate);
    group->SetEntryPoint(kUnsetCoordinate, kUnsetCoordinate);
    group->SetExitPoint(kUnsetCoordinate, kUnsetCoordinate);
    group->ValidateStitchType();
    return group;
}

void RegisterVectorConversions()
{
    ConversionKind fill;
    fill.create = &CreateVectorFill;
    fill.fillLike = true;
    RegisterConversionKind(ConversionTarget::kVectorFill, fill);

    ConversionKind line;
    line.create = &CreateVectorLine;
    line.closePart = &CloseLine;
    RegisterConversionKind(ConversionTarget::kVectorLine, line);

    ConversionSource fillSource;
    fillSource.winding = &FillWinding;
    fillSource.outlines = &FillOutlines;
    fillSource.singleLineWidth = &VectorSingleLineWidth;
    RegisterConversionSource(ObjectTypeCode::kVectorFill, fillSource);

    // A line supplies only its width; it has no fill rule or sub-outlines to report, so those
    // callbacks stay unset.
    ConversionSource lineSource;
    lineSource.singleLineWidth = &VectorSingleLineWidth;
    RegisterConversionSource(ObjectTypeCode::kVectorLine, lineSource);
}

} // namespace corvantia
