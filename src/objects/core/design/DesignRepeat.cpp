#include "objects/core/design/Design.h"

#include "objects/core/SewingSequence.h"

#include "objects/core/ObjectTypes.h"

#include <cmath>

namespace corvantia {

namespace {

/// A repeat direction shorter than this falls back to the default direction.
constexpr double kShortestDirection = 0.00001;

CPoint2D Difference(const DigitizePoint& to, const DigitizePoint& from)
{
    return to.GetPoint() - from.GetPoint();
}

CPoint2D ToPoint2D(IntPoint p)
{
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

} // namespace

int CDesign::GetRepeatCount() const
{
    if (m_repeat.counted == 0)
        return 1;
    switch (m_repeat.mode) {
    case RepeatMode::StepAndRepeat:
        return m_repeat.rows * m_repeat.columns;
    case RepeatMode::FirstToLast:
    case RepeatMode::AlongPath:
        return m_repeat.rows;
    default:
        return 1;
    }
}

void CDesign::UpdateRepeatSpacing()
{
    if (m_repeat.mode != RepeatMode::StepAndRepeat)
        return;
    m_repeat.rowSpacing = m_repeatOrigin.GetPoint().Distance(m_rowPoint.GetPoint());
    m_repeat.columnSpacing = m_repeatOrigin.GetPoint().Distance(m_columnPoint.GetPoint());
}

void CDesign::ApplyRepeatSpacing()
{
    if (m_repeat.mode == RepeatMode::StepAndRepeat) {
        const auto place = [this](DigitizePoint& point, double spacing, CPoint2D fallback) {
            CPoint2D direction = Difference(point, m_repeatOrigin);
            const double length = std::hypot(direction.x, direction.y);
            direction = length < kShortestDirection ? fallback : direction.Scale(1.0 / length);
            point.SetPoint(m_repeatOrigin.GetPoint() + direction.Scale(spacing));
        };
        place(m_rowPoint, m_repeat.rowSpacing, CPoint2D(0, -1));
        place(m_columnPoint, m_repeat.columnSpacing, CPoint2D(1, 0));
    }
    m_bRepeatListValid = 0;
    CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
    GenerateStitches(1);
}

CPoint2D CDesign::RowStep() const
{
    return Difference(m_rowPoint, m_repeatOrigin);
}

CPoint2D CDesign::ColumnStep() const
{
    return Difference(m_columnPoint, m_repeatOrigin);
}

bool CDesign::RepeatAddsCopies() const
{
    switch (m_repeat.mode) {
    case RepeatMode::StepAndRepeat:
        return m_repeat.columns > 1 || m_repeat.rows > 1;
    case RepeatMode::FirstToLast:
        return m_repeat.rows > 1;
    case RepeatMode::AlongPath:
        return true;
    default:
        return false;
    }
}

void CDesign::CalcWireframeAt(const CPoint2D& offset, int flags)
{
    m_bBoundsValid = 0;
    for (auto& child : m_children)
        child->CalcWireframeAt(offset, flags);
    for (auto& copy : m_repeatList) {
        copy->SetBaseDesign(this);
        copy->SetLinkedObject(GetLinkedObject());
        copy->CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
    }
    if (!m_bRepeatListValid)
        RebuildRepeatList(flags);
}

void CDesign::RebuildRepeatList(int /*flags*/)
{
    m_repeatList.clear();
    if (m_repeat.mode == RepeatMode::AlongPath && m_repeat.pathObject) {
        // Placing copies along a path belongs to the path objects, which this build does not carry:
        // the design then stands alone.
        m_bRepeatListValid = 1;
        return;
    }

    const bool grid = m_repeat.mode == RepeatMode::StepAndRepeat;
    const bool rowsCount = grid || m_repeat.mode == RepeatMode::FirstToLast;
    const int rows = rowsCount && m_repeat.rows > 0 ? m_repeat.rows : 1;
    const int columns = grid && m_repeat.columns > 0 ? m_repeat.columns : 1;
    if (columns <= 1 && rows < 2) {
        m_bRepeatListValid = 1;
        return;
    }

    const CPoint2D columnStep(m_repeat.columnSpacing, 0);
    CPoint2D rowStep(0, -m_repeat.rowSpacing);
    if (m_repeat.mode == RepeatMode::FirstToLast) {
        const CPoint2D first = ToPoint2D(GetFirstStitchPoint());
        const CPoint2D last = ToPoint2D(GetLastStitchPoint());
        rowStep = last - first;
        m_repeat.rowSpacing = rowStep.x + rowStep.y;
    }

    auto identity = std::make_unique<CLinkedDesign>(this);
    m_repeatList.push_back(std::move(identity));
    const std::size_t templates = m_repeatList.size();
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            if (i == 0 && j == 0)
                continue;
            const CPoint2D shift = rowStep.Scale(j) + columnStep.Scale(i);
            for (std::size_t t = 0; t < templates; ++t) {
                auto copy = std::make_unique<CLinkedDesign>(this);
                CAffineTransformation translation;
                translation.Translate(shift.x, shift.y);
                copy->Placement() = m_repeatList[t]->Placement().Multiply(translation);
                m_repeatList.push_back(std::move(copy));
            }
        }
    }
    m_bRepeatListValid = 1;
}

CLinkedDesign::CLinkedDesign(CDesign* base) : m_pBase(base)
{
}

void CLinkedDesign::CalcWireframeAt(const CPoint2D&, int)
{
}

void CLinkedDesign::Transform(const CGeneralTransformation& transformation, int /*pointsOnly*/)
{
    if (const auto* affine = dynamic_cast<const CAffineTransformation*>(&transformation))
        m_placement = affine->Multiply(m_placement);
}

int CLinkedDesign::GetBoundingRect(CRect2D& rect, int /*flags*/)
{
    if (!m_pBase)
        return 0;
    return m_pBase->GetTransformedStitchRect(rect, &m_placement);
}

} // namespace corvantia
