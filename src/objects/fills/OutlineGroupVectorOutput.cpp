/*
 * Turns an outline group into vector artwork in two ways. One overload clones the group, strips
 * the clone and marks it through m_InVectorList; the other writes the group's contours to a path
 * target as one area. The mark links the two: a marked group is written with its own artwork
 * colours and line width, an unmarked one with its thread colour.
 */
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/OutlinePath.h"
#include "objects/vectors/VectorContours.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;
constexpr double kThreadLineWidth = 1.0;

/// The path colour of a colour record of the artwork: none where it has no colour index.
int ArtColour(const CColorInfo& colour)
{
    return colour.m_nColorIndex == -1 ? -1 : static_cast<int>(colour.m_nColor);
}

} // namespace

std::vector<Contour> COutlineGroup::FillContours()
{
    std::vector<Contour> contours;
    for (const auto& child : m_children)
        if (!IsSplitLine(child.get()))
            for (Contour& contour : ReadContours(*child, child->MainPoints()))
                contours.push_back(std::move(contour));
    return contours;
}

// On success the clone moves into `created` and 1 is returned; if the clone is not a
// COutlineGroup, `created` stays as it was and the result is 0.
int COutlineGroup::ConvertToVectorObjects(std::vector<std::unique_ptr<COutlines>>& created)
{
    std::unique_ptr<COutlines> clone = Clone();
    auto* copy = dynamic_cast<COutlineGroup*>(clone.get());
    if (!copy)
        return 0;
    // The copy keeps its outlines and nothing that only steers the stitches.
    copy->m_stitches.clear();
    // Runs from the last child down because taking a child shifts those behind it: with split
    // lines at 1 and 2, an upward loop would take the first and step over the second.
    for (int index = copy->GetChildCount(); index-- > 0;)
        if (IsSplitLine(copy->GetChild(index)))
            copy->TakeChild(copy->GetChild(index));
    copy->m_auxList.clear();
    copy->m_directionPoints.clear();
    copy->m_bHasDirectionPoints = 0;
    copy->m_DirectionMarkers.clear();
    copy->m_DirectionEnds.clear();
    copy->m_SpliceLines.clear();
    copy->m_UndoInsertPoints.clear();
    copy->m_PointPairs.clear();
    copy->m_pRootFillOutline.reset();
    for (DigitizePoint* point : {&copy->m_entryPoint, &copy->m_exitPoint})
        point->SetPoint(CPoint2D(UnsetPosition, UnsetPosition));
    copy->m_InVectorList = 1;
    copy->ValidateStitchType();
    copy->CalcWireframeAt({}, kRecalculate);
    created.push_back(std::move(clone));
    return 1;
}

int COutlineGroup::ConvertToVectorObjects(const OutlinePathTarget& target)
{
    const bool vectorShape = m_InVectorList != 0;
    const CColorInfo thread = GetColorInfoCopy();
    // The colour goes out before the contours are checked, so a target can receive it even when
    // the group turns out empty and the result is 0.
    if (target.elements && !vectorShape)
        target.elements(PathElement::kColorGroup, &thread);
    const std::vector<Contour> contours = FillContours();
    if (contours.empty())
        return 0;
    OutlinePathStyle style{static_cast<int>(thread.m_nColor), static_cast<int>(thread.m_nColor), kThreadLineWidth, true,
        m_nFillRule == kOddEvenRule};
    if (vectorShape) {
        // Pen and fill are decided separately: a colour index of -1 gives path colour -1, so a
        // shape may have a line without a fill or the reverse.
        style.penColor = ArtColour(m_vectorLineColor);
        style.fillColor = ArtColour(m_vectorFillColor);
        style.penWidth = m_dVectorLineWidth;
    }
    // The outlines are written as one area, with their closing points, so that the fill rule leaves the holes.
    CVectorFill art(nullptr);
    art.SetContours(contours);
    art.MergeContoursIntoMainList(true);
    OutlinePathTarget through = target;
    // `art` is local, so the pointer holds only while WriteOutlinePath runs; the caller's target
    // is left unchanged because a copy carries it.
    through.object = &art;
    const bool written = WriteOutlinePath(art.MainPoints(), style, through);
    art.DropMergedContours();
    return written ? 1 : 0;
}

} // namespace corvantia
