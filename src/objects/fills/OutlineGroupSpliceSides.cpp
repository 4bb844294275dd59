#include "objects/editing/OutlineCreate.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorLine.h"
#include "platform/input/InputSource.h"

#include <algorithm>

namespace corvantia {

namespace {

/// Which end of a splice line a side path is drawn from; negative for the side on the right of the line.
constexpr int kFromFirstEnd = 1;
constexpr int kFromLastEnd = 2;
constexpr int kRecalculate = 4;

/// The end of the splice line that a selected point is linked with: 1 the first, 2 the last, 0 neither.
int LinkedEnd(const CVectorLine& splice, const std::vector<DigitizePoint*>& selection)
{
    const DigitizePointList& ends = splice.MainPoints();
    const auto linkedTo = [&selection](const DigitizePoint* end) {
        return end->GetData() != 0 && std::any_of(selection.begin(), selection.end(), [end](const DigitizePoint* p) {
            return p->GetData() == end->GetData();
        });
    };
    if (linkedTo(ends.front()))
        return kFromFirstEnd;
    if (ends.front()->GetData() != 0 && linkedTo(ends.back()))
        return kFromLastEnd;
    return 0;
}

/// Whether the position lies to the right of the line from the splice line's first end to its last.
bool RightOfSplice(const CVectorLine& splice, const CPoint2D& position)
{
    const CPoint2D first = splice.MainPoints().front()->GetPoint();
    const CPoint2D last = splice.MainPoints().back()->GetPoint();
    return (last.x - first.x) * (position.y - first.y) - (last.y - first.y) * (position.x - first.x) < 0.0;
}

/// Turns a side path round so that it runs from the splice line's first end, its curve handles swapping
/// sides; a point that starts a figure stays in front.
void ReverseSide(CVectorLine& splice, DigitizePointList& side)
{
    struct Handles {
        std::unique_ptr<DigitizePoint> in;
        std::unique_ptr<DigitizePoint> out;
    };
    std::vector<Handles> handles;
    for (DigitizePoint* point : side) {
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        splice.FindAttachedAtPoint(point, &in, &out);
        handles.push_back({in ? std::make_unique<DigitizePoint>(*in) : nullptr,
            out ? std::make_unique<DigitizePoint>(*out) : nullptr});
    }
    for (std::size_t i = 0; i < side.size(); ++i)
        splice.AttachHandles(side[i], std::move(handles[i].out), std::move(handles[i].in));
    std::unique_ptr<DigitizePoint> head;
    if (!side.empty() && side.front()->GetType() == PointKind::OutlineStart)
        head = side.Remove(side.front());
    side.Reverse();
    if (head)
        side.InsertAt(0, std::move(head));
}

} // namespace

bool COutlineGroup::DrawSpliceSide(EditContext& context, const CPoint2D& position, int& result)
{
    if (context.selection.empty() || !(context.modifiers & kModifierAlt) || m_SpliceLines.empty())
        return false;
    CVectorLine* splice = nullptr;
    int end = 0;
    for (const auto& line : m_SpliceLines)
        if (!line->MainPoints().empty() && (end = LinkedEnd(*line, context.selection)) != 0) {
            splice = line.get();
            break;
        }
    if (!splice)
        return false;
    const int mark = RightOfSplice(*splice, position) ? -end : end;
    DigitizePointList& side = mark < 0 ? splice->LeftPoints() : splice->RightPoints();
    splice->m_nActiveList = mark;
    COutlineCreate create(*splice);
    const bool complete = create.Track(context.view, nullptr, position, COutlineCreate::kModePlain);
    splice->m_nActiveList = 0;
    if (!complete) {
        for (DigitizePoint* point : side)
            splice->AttachHandles(point, nullptr, nullptr);
        side.clear();
        result = EditResult::kSubSelectionChanged;
        return true;
    }
    if (mark == kFromLastEnd || mark == -kFromLastEnd)
        ReverseSide(*splice, side);
    splice->CalcWireframeAt(CPoint2D(), kRecalculate);
    CalcWireframeAt(CPoint2D(), kRecalculate);
    result = EditResult::kWireframeChange;
    return true;
}

} // namespace corvantia
