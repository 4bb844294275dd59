#include "objects/core/DecorativeOutput.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/fills/FillOutline.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr int kWireframeFinished = 4;
constexpr int kGenerateAll = 1;

/// Sets the record of one outline, then of the outlines below it: its parent, its points, the vectors of its
/// tile frame and its children. A child of a parent outline that has a parent of its own repeats on that
/// parent's lattice.
void PrepareOutlineRecord(CCmplxFillOutline& outline, CCmplxFillOutline* parent)
{
    CFillOutlineParams& record = outline.m_Params;
    record.m_pParentParams = parent ? &parent->m_Params : nullptr;
    record.m_pOutlinePoints = &outline.CurvePoints();
    const CPoint2D origin = outline.m_CenterTilePoint.GetPoint();
    const CPoint2D first = outline.m_XTilePoint.GetPoint() - origin;
    const CPoint2D second = outline.m_YTilePoint.GetPoint() - origin;
    outline.CalcVectorBounds();
    record.m_fillDoubles = {first.x, first.y, second.x, second.y};
    if (parent && parent->GetOutlineKind() == OutlineType::kParent && parent->GetParentOutline()) {
        record.m_fillDoubles = parent->m_Params.m_fillDoubles;
        record.m_bTiled = parent->m_Params.m_bTiled;
    }
    record.m_children.clear();
    for (const auto& child : outline.ChildOutlines()) {
        record.m_children.push_back(&child->m_Params);
        PrepareOutlineRecord(*child, &outline);
    }
}

/// Parent outlines stitch nothing of their own: their children move to the end of the list of the record above
/// them, which becomes their parent.
void FlattenParentRecords(CFillOutlineParams& record)
{
    std::vector<CFillOutlineParams*>& children = record.m_children;
    for (std::size_t i = 0; i < children.size();) {
        CFillOutlineParams* child = children[i];
        if (child->m_nOutlineType != OutlineType::kParent) {
            FlattenParentRecords(*child);
            ++i;
            continue;
        }
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
        for (CFillOutlineParams* moved : child->m_children) {
            moved->m_pParentParams = &record;
            children.push_back(moved);
        }
        child->m_children.clear();
    }
}

} // namespace

void COutlines::CollectPieceStitches()
{
    // The building state stays: the object's tracker then moves the object as a whole.
    if (m_pSequin)
        m_nStitchState = kBuildingDecorations;
    if (CCmplxFillOutline::PieceList* pieces = m_pRootFillOutline ? m_pRootFillOutline->Pieces() : nullptr) {
        m_stitches.clear();
        for (const auto& piece : *pieces) {
            piece->CalcWireframeAt(CPoint2D(), kWireframeFinished);
            piece->GenerateStitches(kGenerateAll);
            if (piece->ObjectType() == ObjectTypeCode::kDecorativeWalk)
                piece->AppendStitches(m_stitches);
            else
                m_stitches.insert(m_stitches.end(), piece->Stitches().begin(), piece->Stitches().end());
        }
    }
    if (m_pSequin)
        UpdateSequinOutput();
}

void COutlines::PrepareOutlineTree()
{
    if (!m_pRootFillOutline) {
        m_stitchParam.m_pAreaParams = nullptr;
        return;
    }
    m_stitchParam.m_pAreaParams = &m_pRootFillOutline->m_Params;
    PrepareOutlineRecord(*m_pRootFillOutline, nullptr);
    FlattenParentRecords(m_pRootFillOutline->m_Params);
}

} // namespace corvantia
