/*
 * Writes a fill into a condensed list, either as the pieces of its satin companion or as one
 * complex fill block. For the block, the points of all non-empty outlines are strung into a single
 * list of borrowed pointers and passed on with the stitch values and the entry, exit and direction
 * positions. Outline points are retyped during the write and restored afterwards. An outline group
 * takes the same path through a temporary converted fill.
 */
#include "generator/params/ObjectTypeCodes.h"
#include "objects/columns/CmplxSatin.h"
#include "objects/condensed/DavOutput.h"
#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillOutline.h"
#include "objects/fills/OutlineGroup.h"
#include "stitches/points/PointKinds.h"

namespace corvantia {

namespace {

ComplexFillValues ValuesOf(const CStitchParam& p)
{
    ComplexFillValues v;
    v.fillType = p.m_nNumPartLines;
    v.density = p.m_dDensity;
    v.stitchLength = p.m_dStitchLength;
    v.value21 = p.m_dPartLineAngle;
    v.partitionOrder = p.m_partitionSequence;
    // Only the first underlay is carried over; its type shrinks to on or off.
    v.underlay = p.m_nUnderlay1Type != UnderlayType::kNone;
    v.underlayDensity = p.m_underlay1[CStitchParam::kUnderlaySpacing];
    v.underlayStitchLength = p.m_underlay1[CStitchParam::kUnderlayStitchLength];
    v.underlayValue21 = p.m_underlay1[CStitchParam::kUnderlayAngle];
    return v;
}

CPoint2D PositionOr(const DigitizePoint* point, const CPoint2D& fallback)
{
    return point ? point->GetPoint() : fallback;
}

} // namespace

int CCmplxFill::GetColumnOutline(CondensedList& list)
{
    // A fill sewn through its satin companion is written as the columns and runs the companion made.
    if (HasActiveComplexSatin()) {
        if (!m_pComplexSatin->IsBuilt())
            GenerateStitches(1);
        // Asked again because generation comes in between; if the companion is no longer active,
        // the plain outlines below are written.
        if (HasActiveComplexSatin()) {
            int written = 0;
            for (const std::unique_ptr<COutlines>& piece : m_pComplexSatin->Pieces())
                written |= piece->GetColumnOutline(list);
            return written;
        }
    }
    const std::vector<CCmplxFillOutline*> outlines = GetOutlines();
    corvantia::OutlinePoints points;
    // The first point of every outline is marked as an outline start while the block is written, and every
    // outline is closed on a copy of its first point, which the writer leaves out again.
    std::vector<std::pair<DigitizePoint*, short>> marked;
    // Owns the closing points, which the point list only borrows, so it has to outlive the write.
    std::vector<std::unique_ptr<DigitizePoint>> closers;
    for (CCmplxFillOutline* outline : outlines) {
        const DigitizePointList& main = outline->MainPoints();
        if (main.empty())
            continue;
        // The type is saved before the change below, or the restore would bring back the marker.
        marked.emplace_back(main.front(), main.front()->GetType());
        closers.push_back(std::make_unique<DigitizePoint>(main.front()->GetPoint(), PointKind::Corner));
        main.front()->SetType(PointKind::OutlineStart);
        for (DigitizePoint* point : main)
            points.push_back(point);
        points.push_back(closers.back().get());
    }
    if (points.empty())
        return 0;
    const CPoint2D first = points.front()->GetPoint();
    DavOutputStruct writer;
    writer.SetObject(this);
    // With no direction points and a first point at (250, 40), the direction runs from (250, 40)
    // to (350, 40).
    writer.WriteComplexFill(ValuesOf(m_stitchParam), list, points, PositionOr(m_pEntryPoint.get(), first),
        PositionOr(m_pExitPoint.get(), first), PositionOr(m_pDirectionStart, first),
        PositionOr(m_pDirectionEnd, CPoint2D(first.x + 100, first.y)), true);
    for (auto& [point, type] : marked)
        point->SetType(type);
    return 1;
}

int COutlineGroup::GetColumnOutline(CondensedList& list)
{
    std::unique_ptr<COutlines> older = ConvertToLegacyFill();
    return older ? older->GetColumnOutline(list) : 0;
}

} // namespace corvantia
