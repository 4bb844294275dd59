#include "geometry/transform/AffineTransformation.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/fills/OutlineWireframes.h"
#include "objects/vectors/VectorLine.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleSubRecords.h"

#include <algorithm>

namespace corvantia {

namespace {

/// What the user is digitising into a fill, as the view names it.
constexpr int kStitchDirectionElement = 1;
constexpr int kSpliceDragElement = 3;
constexpr int kDirectionLineElement = 7;
constexpr int kSpliceLineElement = 8;
constexpr int kWireframeFinished = 4;
/// A new splice line must span more than this many pixels, and so must the outline places of its ends.
constexpr int kLeastSplicePixels = 5;
constexpr ColorRef kSpliceLineColor = 0x00FF00;

/// Parts of a group are placed as they are drawn while the group takes a new element in: tile frames keep
/// their turn.
class GroupTransformScope {
public:
    GroupTransformScope() { g_bGroupTransformActive = 1; }
    ~GroupTransformScope() { g_bGroupTransformActive = 0; }
    GroupTransformScope(const GroupTransformScope&) = delete;
    GroupTransformScope& operator=(const GroupTransformScope&) = delete;
};

/// Moves the source's main points into the target with copies of the curve handles the source keeps for them;
/// the source is left without points.
void MovePoints(COutlines& source, COutlines& target)
{
    DigitizePointList& from = source.MainPoints();
    for (DigitizePoint* point : from) {
        DigitizePoint* in = nullptr;
        DigitizePoint* out = nullptr;
        source.FindAttachedAtPoint(point, &in, &out);
        auto copy = std::make_unique<DigitizePoint>(*point);
        copy->SetId(0); // the target keeps its own handle records
        DigitizePoint* moved = target.MainPoints().Append(std::move(copy));
        if (in || out)
            target.AttachHandles(moved, in ? std::make_unique<DigitizePoint>(*in) : nullptr,
                out ? std::make_unique<DigitizePoint>(*out) : nullptr);
    }
    for (DigitizePoint* point : from)
        source.AttachHandles(point, nullptr, nullptr);
    from.clear();
}

std::unique_ptr<CVectorLine> LineFrom(COutlines& source)
{
    auto line = std::make_unique<CVectorLine>();
    MovePoints(source, *line);
    line->CalcWireframeAt({}, kWireframeFinished);
    return line;
}

/// Whether new split outlines take the fill's stitch direction under these defaults: tiled splits turn with it.
bool SplitsFollowDirection(CStyleDefaults& style)
{
    return style.GetStitchLineParams()->Tiled != SplitKind::kNone;
}

} // namespace

int COutlineGroup::FindNearestPoint(
    COutlines& source, int flag, const CPrjDefaults* defaults, int elementKind, int zoom)
{
    GroupTransformScope scope;
    switch (elementKind) {
    case kDirectionLineElement:
        TakeDirectionLine(source);
        return 1;
    case kSpliceLineElement:
        return TakeSpliceLine(source, zoom);
    case kStitchDirectionElement:
    case kSpliceDragElement:
        return 1;
    default:
        if (flag)
            TakeFillOutline(source, defaults);
        return 1;
    }
}

void COutlineGroup::TakeDirectionLine(COutlines& source)
{
    std::unique_ptr<CVectorLine> line = LineFrom(source);
    if (!line->MainPoints().empty()) {
        line->MainPoints().front()->SetType(PointKind::DirectionStart);
        line->MainPoints().back()->SetType(PointKind::DirectionEnd);
    }
    m_auxList.push_back(std::move(line));
    Recompute();
}

int COutlineGroup::TakeSpliceLine(COutlines& source, int zoom)
{
    std::unique_ptr<CVectorLine> owned = LineFrom(source);
    owned->SetLineColor(kSpliceLineColor);
    CVectorLine& line = *owned;
    m_SpliceLines.push_back(std::move(owned));
    const auto dropLine = [this, &line] {
        const auto it = std::find_if(m_SpliceLines.begin(), m_SpliceLines.end(),
            [&line](const std::unique_ptr<CVectorLine>& l) { return l.get() == &line; });
        m_SpliceLines.erase(it);
        return 0;
    };
    DigitizePointList& points = line.MainPoints();
    if (points.size() < 2)
        return dropLine();
    OutlinePosition first;
    OutlinePosition last;
    const CAffineTransformation* placement = GetTransformation();
    if (!FindNearestOutlinePosition(PlacedPoint(placement, points.front()->GetPoint()), first, false)
        || !FindNearestOutlinePosition(PlacedPoint(placement, points.back()->GetPoint()), last, false))
        return dropLine();
    const double least = zoom * kLeastSplicePixels / 100;
    if (points.front()->GetPoint().Distance(points.back()->GetPoint()) <= least
        || first.position.Distance(last.position) <= least)
        return dropLine();
    DigitizePoint* a = FindAnchorPoint(zoom, first.position);
    DigitizePoint* b = a ? FindAnchorPoint(zoom, last.position) : nullptr;
    if (!a || !b) {
        RemoveAnchorPoint(a);
        return dropLine();
    }
    LinkSpliceEnd(*points.front(), *a);
    LinkSpliceEnd(*points.back(), *b);
    Recompute();
    return 1;
}

void COutlineGroup::LinkSpliceEnd(DigitizePoint& end, DigitizePoint& anchor)
{
    if (anchor.GetData() == 0)
        anchor.SetData(NewLinkValue());
    end.SetPoint(anchor.GetPoint());
    end.SetData(anchor.GetData());
}

void COutlineGroup::TakeFillOutline(COutlines& source, const CPrjDefaults* defaults)
{
    std::unique_ptr<CStyleDefaults> style
        = defaults ? std::make_unique<CStyleDefaults>(defaults->DefaultStyle) : nullptr;
    const int kind = defaults ? defaults->FillOutlineParams.m_nOutlineType : OutlineType::kHole;
    const bool closed = source.IsClosed() != 0;
    auto outline = std::make_unique<CCmplxFillOutline>(kind);
    MovePoints(source, *outline);
    if (style && SplitsFollowDirection(*style))
        outline->SetRelativeDirection(FirstDirection());
    const bool area = kind == OutlineType::kHole || kind == OutlineType::kFill;
    if ((area || closed) && !outline->MainPoints().empty())
        outline->DrawFillOutline(kind == OutlineType::kSplit ? 1 : 0, defaults, 0);
    CCmplxFillOutline* placed = outline.get();
    CCmplxFillOutline* selectedSplit = m_SubSelection.size() == 1 && IsSplitLine(m_SubSelection.front())
        ? static_cast<CCmplxFillOutline*>(m_SubSelection.front())
        : nullptr;
    if (selectedSplit)
        selectedSplit->AddChildOutline(std::move(outline));
    else
        AddChild(std::move(outline));
    if (style)
        placed->GetParamsRecord(*style, placed->ObjectType(), 0, 0);
    Recompute();
}

CPoint2D COutlineGroup::FirstDirection() const
{
    // Measured beside the fill outlines, as the splits that take it keep their frames.
    if (!m_DirectionEnds.empty() && !m_directionPoints.empty()) {
        const DirectionPoints& record = m_directionPoints.front();
        const DirectionEnds& ends = m_DirectionEnds.front();
        return BesideFillOutlines(record.second, ends.end2) - BesideFillOutlines(record.first, ends.end1);
    }
    for (const auto& object : m_auxList)
        if (const COutlines* line = DirectionLineOf(object.get()); line && !line->MainPoints().empty())
            return line->MainPoints().back()->GetPoint() - line->MainPoints().front()->GetPoint();
    return {};
}

} // namespace corvantia
