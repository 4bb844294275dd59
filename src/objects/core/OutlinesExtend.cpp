#include "objects/core/ObjectTypes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/Outlines.h"
#include "objects/core/SewingSequence.h"
#include "objects/editing/EditView.h"
#include "objects/editing/OutlineEdit.h"
#include "objects/fills/FillOutline.h"
#include "objects/vectors/VectorLine.h"
#include "styles/PrjDefaults.h"

#include <memory>
#include <unordered_set>
#include <vector>

namespace corvantia {

namespace {

/// The view's input mode in which a drag adds a direction line to the object.
constexpr int kDirectionLineInput = 1;

/// Whether the project asks that outlines added to an object close as split lines.
bool AsksForSplits(const CPrjDefaults* defaults)
{
    return defaults && defaults->FillOutlineParams.m_nOutlineType == OutlineType::kSplit;
}
constexpr int kLeftButton = 2;

/// A point of a digitised run on its way into the object, with copies of its handles.
struct RunPoint {
    std::unique_ptr<DigitizePoint> point;
    std::unique_ptr<DigitizePoint> in;
    std::unique_ptr<DigitizePoint> out;
};

std::unique_ptr<DigitizePoint> CopyOf(const DigitizePoint* point)
{
    return point ? std::make_unique<DigitizePoint>(*point) : nullptr;
}

/// Takes the run's points out of the run in order, each with copies of its handles. A run laid in front of an
/// outline is walked the other way, so that its handles change sides.
std::vector<RunPoint> TakeRunPoints(CVectorLine& run, bool reversed)
{
    std::vector<RunPoint> taken;
    DigitizePointList& points = run.MainPoints();
    while (!points.empty()) {
        DigitizePoint* point = points.front();
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        run.FindAttachedAtPoint(point, &in, &out);
        RunPoint entry{nullptr, CopyOf(in), CopyOf(out)};
        if (reversed)
            std::swap(entry.in, entry.out);
        entry.point = points.Remove(point);
        // The identifier names the handle record of the run; the object gives the point one of its own.
        entry.point->SetId(0);
        taken.push_back(std::move(entry));
    }
    return taken;
}

} // namespace

int COutlines::AddDirectionLine(CEditView& view, const CPoint2D& position)
{
    CPoint2D start = position;
    CPoint2D end;
    if (!TrackLine(view, start, kLeftButton, end))
        return 0;
    auto line = std::make_unique<CVectorLine>();
    line->MainPoints().Append(start, PointKind::DirectionStart);
    line->MainPoints().Append(end, PointKind::DirectionEnd);
    line->CalcWireframeAt({}, WireframeMode::Recalculate);
    m_AttachedObjects.push_back(std::move(line));
    CalcWireframeAt({}, WireframeMode::Recalculate);
    GenerateStitches(1);
    return 1;
}

DigitizePoint* COutlines::MainPointUnder(EditContext& context, const CPoint2D& position)
{
    if (!m_pPointEditor)
        return nullptr;
    DigitizePoint* found = nullptr;
    m_pPointEditor->HitTest(context, position, COutlineEdit::Classify, &found, true);
    return found && m_mainPoints.Contains(found) ? found : nullptr;
}

int COutlines::ExtendOutline(
    EditContext& context, COru4ViewInterface* viewInterface, const CPoint2D& position, int mode, DigitizePoint* from)
{
    if (viewInterface && viewInterface->GetInputMode() == kDirectionLineInput)
        return AddDirectionLine(context.view, position);

    DigitizePoint* anchor = MainPointUnder(context, position);
    const bool continuesGivenPoint = !anchor && from && m_mainPoints.Contains(from);
    if (continuesGivenPoint)
        anchor = from;
    if (!anchor)
        return 0;

    auto run = std::make_unique<CVectorLine>();
    const int created = run->BeginCreateAt(context.view, viewInterface, position, mode);
    if (!created || run->MainPoints().empty())
        return 0;

    const bool wasClosed = IsClosed() != 0;
    const bool atStart = anchor == m_mainPoints.front();
    if (!atStart)
        while (m_mainPoints.back() != anchor) {
            AttachAtPoint(m_mainPoints.back(), nullptr, nullptr);
            m_mainPoints.RemoveBack();
        }
    if (run->m_nDigitizingState != 0 && m_nDigitizingState == 0)
        SetDigitizingMode(1, 0.0, 0);

    const bool runClosed = run->IsClosed() != 0;
    const int runState = run->m_nDigitizingState;
    std::vector<RunPoint> points = TakeRunPoints(*run, atStart);
    if (!continuesGivenPoint) {
        // The run begins on the point it continues: that point takes the run's first handle.
        RunPoint repeat = std::move(points.front());
        points.erase(points.begin());
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        FindAttachedAtPoint(anchor, &in, &out);
        if (atStart)
            AttachHandles(anchor, std::move(repeat.in), CopyOf(out));
        else
            AttachHandles(anchor, CopyOf(in), std::move(repeat.out));
        anchor->SetType(PointKind::CuspBezier);
    }

    if (atStart) {
        if (anchor->GetType() == PointKind::OutlineStart && !points.empty()) {
            anchor->SetType(PointKind::Corner);
            points.back().point->SetType(PointKind::OutlineStart);
        }
        for (RunPoint& entry : points) {
            DigitizePoint* placed = m_mainPoints.InsertAt(0, std::move(entry.point));
            AttachHandles(placed, std::move(entry.in), std::move(entry.out));
        }
    } else if (continuesGivenPoint) {
        if (!points.empty())
            points.front().point->SetType(PointKind::OutlineStart);
        for (RunPoint& entry : points)
            AddManualPointWithHandles(*entry.point, entry.in.get(), entry.out.get());
    } else {
        for (RunPoint& entry : points) {
            DigitizePoint* placed = m_mainPoints.Append(std::move(entry.point));
            AttachHandles(placed, std::move(entry.in), std::move(entry.out));
        }
    }
    m_nDigitizingState = runState != 0 ? 1 : 0;

    if (wasClosed || continuesGivenPoint) {
        const CPrjDefaults* defaults = context.document ? context.document->GetProjectDefaults() : nullptr;
        DrawFillOutline(runClosed || AsksForSplits(defaults) ? 1 : 0, defaults, 0);
    }
    const int type = ObjectType();
    if (type == ObjectTypeCode::kWalk || type == ObjectTypeCode::kSingleLineColumn)
        SetDefaultEntryExit(0);
    if (!continuesGivenPoint)
        DiscardLineDirectionPoints();
    CalcWireframeAt({}, WireframeMode::Recalculate);
    GenerateStitches(1);
    return created;
}

void COutlines::AddManualPoint(const DigitizePoint& /*point*/)
{
}

DigitizePoint* COutlines::AddManualPointWithHandles(
    const DigitizePoint& point, const DigitizePoint* in, const DigitizePoint* out)
{
    // The object files the point in whichever list it chooses: its new point is the one it did not hold before.
    std::vector<DigitizePoint*> before;
    GetAllPointLists(before);
    AddManualPoint(point);
    std::vector<DigitizePoint*> after;
    GetAllPointLists(after);
    const std::unordered_set<DigitizePoint*> known(before.begin(), before.end());
    for (DigitizePoint* added : after)
        if (!known.count(added)) {
            // Through the kind's own attaching, so that a fill files the handles with the outline of the point.
            if (in || out)
                AttachAtPoint(added, in, out);
            return added;
        }
    return nullptr;
}

int COutlines::TakeOverPoints(COutlines& other, bool doIt, const CPrjDefaults* defaults)
{
    if (!doIt)
        return 1;
    DigitizePointList& points = other.MainPoints();
    if (!points.empty())
        points.front()->SetType(PointKind::OutlineStart);
    for (DigitizePoint* point : points) {
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        other.FindAttachedAtPoint(point, &in, &out);
        // The identifier names the other object's handle record; the copy gets one of this object's own.
        DigitizePoint copy(*point);
        copy.SetId(0);
        AddManualPointWithHandles(copy, in, out);
    }
    m_nDigitizingState = other.m_nDigitizingState == 0 ? 0 : 1;
    while (!points.empty()) {
        other.AttachAtPoint(points.back(), nullptr, nullptr);
        points.RemoveBack();
    }

    DrawFillOutline(AsksForSplits(defaults) ? 1 : 0, defaults, 0);
    if (defaults && IsColumnObject() && m_pRootFillOutline) {
        CStyleDefaults style = defaults->DefaultStyle;
        m_pRootFillOutline->GetParamsRecord(style, m_pRootFillOutline->ObjectType(), 0, 0);
    }
    return 1;
}

} // namespace corvantia
