#include "objects/core/ObjectTypes.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/ObjectConversion.h"
#include "objects/runs/Walk.h"

#include <algorithm>

namespace corvantia {

namespace {

/// How far inside its bounds a converted fill places missing entry and exit points.
constexpr double kEndInset = 50.0;
constexpr int kRecalculate = 4;

bool HasPlacedPoint(const DigitizePoint* point)
{
    return point && CWalk::IsSet(*point);
}

std::unique_ptr<COutlines> CreateOutlineGroup(const CPrjDefaults* defaults, int winding)
{
    auto group = std::make_unique<COutlineGroup>(defaults);
    group->m_nFillRule = winding ? COutlineGroup::kOddEvenRule : COutlineGroup::kNonZeroRule;
    return group;
}

/// The parts become fill outlines; the entry and exit come from the source, or lie just inside the fill.
void FinishOutlineGroup(COutlines& object, COutlines& source, const CPrjDefaults*, double)
{
    auto& group = static_cast<COutlineGroup&>(object);
    group.TakeOverMainPoints();
    group.CalcWireframeAt(CPoint2D(), kRecalculate);
    CRect2D rect;
    group.GetBoundingRect(rect, 0);
    const double left = std::min(rect.left, rect.right) + kEndInset;
    const double right = std::max(rect.left, rect.right) - kEndInset;
    const double low = std::min(rect.top, rect.bottom) + kEndInset;
    const double high = std::max(rect.top, rect.bottom) - kEndInset;
    const DigitizePoint* entry = source.GetExitPointPtr();
    const DigitizePoint* exit = source.GetEntryPointPtr();
    const CPoint2D entryAt = HasPlacedPoint(entry) ? entry->GetPoint() : CPoint2D(left + kEndInset, high - kEndInset);
    const CPoint2D exitAt = HasPlacedPoint(exit) ? exit->GetPoint() : CPoint2D(right - kEndInset, low + kEndInset);
    group.SetEntryPoint(entryAt.x, entryAt.y);
    group.SetExitPoint(exitAt.x, exitAt.y);
    group.CalcWireframeAt(CPoint2D(), kRecalculate);
}

int GroupWinding(COutlines& source)
{
    return static_cast<COutlineGroup&>(source).GetFillRule() == COutlineGroup::kOddEvenRule ? 1 : 0;
}

std::vector<COutlines*> GroupOutlines(COutlines& source)
{
    std::vector<COutlines*> outlines;
    for (const auto& child : static_cast<COutlineGroup&>(source).Children())
        if (dynamic_cast<CCmplxFillOutline*>(child.get()))
            outlines.push_back(child.get());
    return outlines;
}

std::unique_ptr<COutlines> CreateFillOutline(const CPrjDefaults*, int)
{
    return std::make_unique<CCmplxFillOutline>(OutlineType::kSplit);
}

} // namespace

void RegisterFillConversions()
{
    ConversionKind outline;
    outline.create = &CreateFillOutline;
    outline.fillLike = true;
    RegisterConversionKind(ConversionTarget::kFillOutline, outline);

    ConversionKind group;
    group.create = &CreateOutlineGroup;
    group.fillLike = true;
    group.finish = &FinishOutlineGroup;
    RegisterConversionKind(ConversionTarget::kOutlineGroup, group);

    ConversionSource source;
    source.winding = &GroupWinding;
    source.outlines = &GroupOutlines;
    RegisterConversionSource(ObjectTypeCode::kOutlineGroup, source);
}

} // namespace corvantia
