/*
 * Works out the rectangles a design covers, tests points against it and transforms it, largely by
 * asking its children and combining their answers. A filled repeat list takes the children's
 * place: its copies and the linked objects give the bounds, and the path object alone answers hit
 * tests. CalcVectorBounds refills the stored rectangle that GetBoundingRect hands out, and
 * Transform clears the validity flag afterwards.
 */
#include "objects/core/design/Design.h"

#include "objects/core/SewingSequence.h"

#include "objects/core/OutlineRects.h"

#include <cmath>

namespace corvantia {

namespace {

/// Widening of a design rectangle asked for with inflation: a flat side opens by 10, then every side moves out by 20.
constexpr int kInflationStep = 10;

CRect2D Shifted(const CRect2D& rect, CPoint2D by)
{
    return {rect.left + by.x, rect.right + by.x, rect.top + by.y, rect.bottom + by.y};
}

} // namespace

void CDesign::CalcVectorBounds()
{
    RectUnion bounds;
    if (!m_repeatList.empty()) {
        for (auto& copy : m_repeatList) {
            CRect2D r;
            if (copy->GetBoundingRect(r, 0))
                bounds.Add(Normalized(r));
        }
        OutlineList linked;
        CollectLinkedObject(linked);
        for (COutlines* object : linked) {
            CRect2D r;
            if (object->GetBoundingRect(r, 0))
                bounds.Add(Normalized(r));
        }
    } else {
        for (auto& child : m_children) {
            CRect2D r;
            if (child->GetBoundingRect(r, 0))
                bounds.Add(Normalized(r));
        }
    }
    m_boundingRect = Normalized(bounds.Get());
    m_bBoundsValid = 1;
}

// The rectangle is recalculated on every call, whatever m_bBoundsValid says. An all-zero result
// counts as no bounds, so it gives 0 and is not inflated. Inflation touches only the caller's
// copy; m_boundingRect keeps the plain values.
int CDesign::GetBoundingRect(CRect2D& rect, int flags)
{
    CalcVectorBounds();
    rect = m_boundingRect;
    const bool any = !IsAllZero(rect);
    if (flags != 0 && any)
        InflateEmptyRect(rect, kInflationStep);
    return any ? 1 : 0;
}

int CDesign::GetFullBoundingRect(CRect2D& rect)
{
    const int any = GetBoundingRect(rect, 1);
    if (!RepeatAddsCopies())
        return any;
    RectUnion full;
    full.Add(rect);
    CRect2D own;
    if (COutlines::GetBoundingRect(own, 0))
        full.Add(Normalized(own));
    // The steps lose their fractions before they are multiplied: a step of 10.7 puts row 3 at 30,
    // not at 32.
    const CPoint2D rowStep(std::trunc(RowStep().x), std::trunc(RowStep().y));
    const CPoint2D columnStep(std::trunc(ColumnStep().x), std::trunc(ColumnStep().y));
    // Counts below 1 work as 1. The pair 0, 0 is already in the union, so 3 rows by 2 columns add
    // 5 shifted rectangles.
    for (int i = 0; i < std::max(1, m_repeat.rows); ++i)
        for (int j = 0; j < std::max(1, m_repeat.columns); ++j)
            if (i != 0 || j != 0)
                full.Add(Shifted(rect, rowStep.Scale(i) + columnStep.Scale(j)));
    rect = Normalized(full.Get());
    return 1;
}

int CDesign::GetInvalidateRect(CRect2D& rect)
{
    RectUnion area;
    CRect2D own;
    if (COutlines::GetInvalidateRect(own))
        area.Add(own);
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        CRect2D r;
        if ((*it)->GetInvalidateRect(r))
            area.Add(r);
    }
    rect = area.Get();

    // Asking for the rectangle also updates the repeat points. Here they go to the last stitch of
    // the last child that has stitches and the first stitch of the first such child; without one
    // they stay where they are.
    if (m_repeat.mode == RepeatMode::FirstToLast) {
        for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
            if ((*it)->GetStitchCount() > 0) {
                const IntPoint last = (*it)->GetLastStitchPoint();
                m_rowPoint.SetPoint(CPoint2D(last.x, last.y));
                break;
            }
        for (auto& child : m_children)
            if (child->GetStitchCount() > 0) {
                const IntPoint first = child->GetFirstStitchPoint();
                m_repeatOrigin.SetPoint(CPoint2D(first.x, first.y));
                break;
            }
    } else if (m_repeat.mode == RepeatMode::StepAndRepeat) {
        CRect2D bounds;
        GetBoundingRect(bounds, 0);
        const CPoint2D centre(
            std::trunc((bounds.left + bounds.right) / 2), std::trunc((bounds.top + bounds.bottom) / 2));
        // Both points move by the same shift, which keeps the offset between them. With the origin
        // at 0, 0, the row point at 50, 0 and a centre of 20, 10, the row point lands on 70, 10; a
        // repeated call with unchanged bounds shifts by zero.
        const CPoint2D shift = centre - m_repeatOrigin.GetPoint();
        m_repeatOrigin.SetPoint(centre);
        m_rowPoint.SetPoint(m_rowPoint.GetPoint() + shift);
    }
    return area.Any() ? 1 : 0;
}

int CDesign::HitTestPoint(const CPoint2D& position)
{
    if (!m_repeatList.empty()) {
        auto* path = dynamic_cast<COutlines*>(m_repeat.pathObject);
        return path ? path->HitTestPoint(position) : 0;
    }
    for (auto& child : m_children)
        if (!child->m_bLocked && child->HitTestPoint(position))
            return 1;
    return 0;
}

void CDesign::Transform(const CGeneralTransformation& transformation, int pointsOnly)
{
    OutlineList linked;
    CollectLinkedObject(linked);
    for (COutlines* object : linked)
        object->Transform(transformation, pointsOnly);

    // An affine transformation can be applied to the finished copies directly. Any other has the
    // copies laid out anew, after the linked objects have been transformed.
    if (!m_repeatList.empty() && m_repeat.mode == RepeatMode::AlongPath && m_repeat.pathObject) {
        if (transformation.IsAffine()) {
            for (auto& copy : m_repeatList)
                copy->Transform(transformation, pointsOnly);
        } else {
            m_bRepeatListValid = 0;
            CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
        }
    } else if (m_nReferenceIndex == -1) {
        // With a reference index of -1 the geometry itself changes, so the repeat list made from
        // the old geometry becomes invalid. With any other index the children stay untouched and
        // an affine transformation is multiplied into the design's matrix.
        for (auto& child : m_children)
            child->Transform(transformation, pointsOnly);
        for (DigitizePoint* point : {&m_entryPoint, &m_exitPoint})
            point->SetPoint(transformation.TransformCopy(point->GetPoint()));
        m_bRepeatListValid = 0;
    } else if (const auto* affine = dynamic_cast<const CAffineTransformation*>(&transformation)) {
        m_transformation = affine->Multiply(m_transformation);
    }
    m_bBoundsValid = 0;
}

// Only children with edit flags count, and a single one supplies both points. If none has them,
// both points take the default IntPoint; a design without children keeps the points it has.
void CDesign::SetDefaultEntryExit(int /*flag*/)
{
    if (m_children.empty())
        return;
    const COutlines* first = nullptr;
    const COutlines* last = nullptr;
    for (const auto& child : m_children)
        if (child->HasEditFlags()) {
            if (!first)
                first = child.get();
            last = child.get();
        }
    const IntPoint entry = first ? first->GetFirstStitchPoint() : IntPoint{};
    const IntPoint exit = last ? last->GetLastStitchPoint() : IntPoint{};
    m_entryPoint.SetPoint(CPoint2D(entry.x, entry.y));
    m_exitPoint.SetPoint(CPoint2D(exit.x, exit.y));
}

} // namespace corvantia
