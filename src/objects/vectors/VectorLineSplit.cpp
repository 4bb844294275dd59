/*
 * Splits a line at its one selected point. SplitAtSelection chooses the way: a closed line goes to
 * OpenAt, which reorders the points and answers the same object with nothing to own, and an inner
 * point of an open line goes to SplitAt, which moves the tail into a new line and hands it over.
 * Both end by rebuilding curves and then stitches.
 */
#include "objects/runs/RunTexts.h"
#include "objects/vectors/VectorLine.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"
#include "stitches/points/PointKinds.h"

#include <cmath>

namespace corvantia {

namespace {

/// How much shorter the last segment of an opened line is than the closing one, so that its ends part.
constexpr double kOpenedGap = 10.0;
/// Entry and exit coordinates of a line whose ends are not placed.
constexpr double kUnsetCoordinate = 32000.0;
constexpr int kRecalculate = 4;

} // namespace

COutlines::SplitResult CVectorLine::SplitAtSelection(std::vector<DigitizePoint*>& selection)
{
    if (selection.size() != 1)
        return {};
    DigitizePoint* point = selection.front();
    const int index = m_mainPoints.IndexOf(point);
    if (index >= 0 && IsClosed())
        return OpenAt(index);
    // The ends do not qualify: in a line of five points the indices 1 to 3 do. A point outside the
    // main list gets the warning below.
    const bool inner = index > 0 && index + 1 < static_cast<int>(m_mainPoints.size());
    if (inner && point->GetType() != PointKind::Curve)
        return SplitAt(index);
    CurrentPrompts().Tell(LookupText(TextId::CannotSplit), PromptIcon::Warning);
    return {};
}

COutlines::SplitResult CVectorLine::OpenAt(int index)
{
    // Turns the list until the selected point leads: 0 1 2 3 with index 2 becomes 2 3 0 1.
    for (int i = 0; i < index; ++i)
        m_mainPoints.Append(m_mainPoints.Remove(m_mainPoints.front()));
    ClosePointList(true, nullptr, true);
    m_mainPoints.front()->SetType(PointKind::Corner);

    DigitizePoint* last = m_mainPoints.back();
    const CPoint2D previous = m_mainPoints[m_mainPoints.size() - 2]->GetPoint();
    const CPoint2D delta = last->GetPoint() - previous;
    // With a last segment of 50 the factor is 0.8, so an end at (50, 0) after (0, 0) moves to (40,
    // 0).
    const double length = std::hypot(delta.x, delta.y);
    if (length > 0.0)
        last->SetPoint(
            previous + CPoint2D(delta.x * (length - kOpenedGap) / length, delta.y * (length - kOpenedGap) / length));
    m_entryPoint.SetPoint(m_mainPoints.front()->GetPoint());
    m_exitPoint.SetPoint(last->GetPoint());
    // Both closed fields are cleared before the rebuild, which would otherwise close the curve
    // again.
    m_outlineParams.m_nFlag = 0;
    m_bClosed = 0;
    CalcWireframeAt({}, kRecalculate);
    GenerateStitches(1);
    return {this, nullptr};
}

COutlines::SplitResult CVectorLine::SplitAt(int index)
{
    auto second = std::make_unique<CVectorLine>();
    const CPoint2D unset(kUnsetCoordinate, kUnsetCoordinate);
    m_entryPoint.SetPoint(unset);
    m_exitPoint.SetPoint(unset);
    second->CopyVectorAttributes(*this);

    DigitizePoint* split = m_mainPoints[index];
    auto shared = std::make_unique<DigitizePoint>(split->GetPoint(), split->GetType());
    DigitizePoint* sharedPoint = shared.get();
    second->m_mainPoints.Append(std::move(shared));
    while (m_mainPoints.back() != split) {
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        FindAttachedAtPoint(m_mainPoints.back(), &in, &out);
        const std::unique_ptr<DigitizePoint> left = in ? std::make_unique<DigitizePoint>(*in) : nullptr;
        const std::unique_ptr<DigitizePoint> right = out ? std::make_unique<DigitizePoint>(*out) : nullptr;
        auto moved = m_mainPoints.RemoveBack();
        moved->SetId(0);
        DigitizePoint* node = moved.get();
        // Points come off the back and go in right behind the shared point C, so C E becomes C D E
        // and the order is kept.
        second->m_mainPoints.InsertAt(1, std::move(moved));
        second->AttachAtPoint(node, left.get(), right.get());
    }
    // The shared point keeps its handle on the new line's side.
    DigitizePoint* in = nullptr;
    DigitizePoint* out = nullptr;
    FindAttachedAtPoint(split, &in, &out);
    if (out)
        second->AttachAtPoint(sharedPoint, nullptr, out);
    second->CopySettingsFrom(*this);
    CalcWireframeAt({}, kRecalculate);
    GenerateStitches(1);
    second->CalcWireframeAt({}, kRecalculate);
    second->GenerateStitches(1);
    // Taken before the move, which leaves second empty.
    COutlines* created = second.get();
    return {created, std::move(second)};
}

} // namespace corvantia
