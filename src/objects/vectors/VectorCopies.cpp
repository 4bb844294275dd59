/*
 * Makes independent copies of vector objects and writes a fill as path text. The general copy
 * decides between fill and line from the first point's kind and copies the main list point by
 * point, while the fill's copy goes through contours so that its sub-outlines are included. Both
 * append the finished copy to the caller's list, which then owns it, and answer 0 without touching
 * the list when there is nothing to copy.
 */
#include "objects/fills/FillOutline.h"
#include "objects/vectors/OutlinePath.h"
#include "objects/vectors/VectorFill.h"
#include "objects/vectors/VectorLine.h"

namespace corvantia {

namespace {

constexpr int kRecalculate = 4;

/// Copies of the points with their kinds and curve handles, from the owner's list into the copy's.
void CopyPoints(COutlines& owner, const DigitizePointList& points, COutlines& copy)
{
    for (const DigitizePoint* point : points)
        AppendContourPoint(copy, copy.MainPoints(), CopyContourPoint(owner, *point));
}

void TakeLook(const CVectorObject& from, CVectorObject& copy)
{
    const CColorInfo colour = from.GetColorInfoCopy();
    copy.SetColorInfo(&colour, 0);
    copy.SetFillColor(from.GetFillColor());
    copy.SetLineColor(from.GetLineColor());
    copy.SetLineWidth(from.GetLineWidth());
}

} // namespace

int CVectorObject::ConvertToStitchList(std::vector<std::unique_ptr<COutlines>>& list)
{
    if (m_mainPoints.empty())
        return 0;
    std::unique_ptr<CVectorObject> copy;
    // The kind of the first point decides the class of the copy, not the class of this object: a
    // part start makes a fill, anything else a line.
    if (m_mainPoints.front()->GetType() == PointKind::OutlineStart)
        copy = std::make_unique<CVectorFill>(nullptr);
    else
        copy = std::make_unique<CVectorLine>();
    TakeLook(*this, *copy);
    if (auto* line = dynamic_cast<CVectorLine*>(copy.get()))
        line->m_outlineParams.m_nFlag = IsClosed();
    CopyPoints(*this, m_mainPoints, *copy);
    copy->CalcWireframeAt({}, kRecalculate);
    list.push_back(std::move(copy));
    return 1;
}

int CVectorFill::ConvertToStitchList(std::vector<std::unique_ptr<COutlines>>& list)
{
    std::vector<Contour> contours = ObjectContours(*this);
    if (contours.empty())
        return 0;
    auto copy = std::make_unique<CVectorFill>(nullptr);
    TakeLook(*this, *copy);
    // TakeLook carries colours and line width only, so the fill rule is copied separately.
    copy->m_nFillRule = m_nFillRule;
    copy->SetContours(contours);
    list.push_back(std::move(copy));
    return 1;
}

bool CVectorFill::WritePath(const OutlinePathTarget& given)
{
    // The path writer takes a single point list, so the contours are gathered into the main list
    // for the duration of the call. The answer tells whether that happened, and only then is it
    // undone at the end.
    const bool merged = MergeContoursIntoMainList(true);
    OutlinePathTarget target = given;
    target.object = this;
    bool written = false;
    if (GetFillColor() != kNoColor) {
        const OutlinePathStyle area{
            GetLineColor(), GetFillColor(), m_dPenWidth, true, GetFillRule() == FillRule::kOddEven};
        // The call stands before the || so that it always runs. With the operands swapped, the
        // outline below would be skipped once the area had been written.
        written = WriteOutlinePath(m_mainPoints, area, target) || written;
    }
    if (GetLineColor() != kNoColor) {
        const OutlinePathStyle outline{GetLineColor(), kNoColor, m_dPenWidth, false, false};
        written = WriteOutlinePath(m_mainPoints, outline, target) || written;
    }
    if (merged)
        DropMergedContours();
    return written;
}

} // namespace corvantia
