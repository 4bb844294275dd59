/*
 * Cuts a column at its split marks into pieces and sews them so that the piece nearest the exit
 * comes last. CutIntoPieces deals both rails out to the pieces and sets where each is entered and
 * left. GeneratePieces needs at least one piece in place; it travels along the column, lets the
 * pieces generate and gathers everything in one array that replaces the column's stitches. A piece
 * has its own stitch record, filled from the owner's when it is built.
 */
#include "generator/params/ObjectTypeCodes.h"
#include "geometry/points/SegmentIntersection.h"
#include "geometry/points/VectorMath.h"
#include "objects/columns/Column.h"
#include "objects/columns/ColumnCorners.h"
#include "objects/core/SewingSequence.h"

#include <algorithm>

namespace corvantia {

namespace {

/// Column end modes that make the generator only travel along the column's centre from the entry.
namespace ColumnEndMode {
inline constexpr int kCentreRunToStart = 1;
inline constexpr int kCentreRunToEnd = 2;
} // namespace ColumnEndMode

/// Pieces never reach an archive.
constexpr std::uint16_t kNotStored[] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

/// The first index after `from` whose point is of a corner kind; the size when there is none.
std::size_t NextCorner(const DigitizePtArray& rail, std::size_t from)
{
    for (std::size_t j = from + 1; j < rail.size(); ++j)
        if (IsPointKindGroupA(rail[j].GetKind()))
            return j;
    return rail.size();
}

void PointAtRails(CCol1Piece& piece)
{
    piece.m_stitchParam.m_pStitches = &piece.m_stitches;
    piece.m_stitchParam.m_pOutlinePts1 = &piece.m_outlinePts1;
    piece.m_stitchParam.m_pOutlinePts2 = &piece.m_outlinePts2;
}

} // namespace

const CRuntimeClass CCol1Piece::classRecord{
    "CCol1Piece", 0xFFFF, &CreateInstance<CCol1Piece>, &CColumn1::classRecord, kNotStored};

const CRuntimeClass* CCol1Piece::GetRuntimeClass() const
{
    return &classRecord;
}

CCol1Piece::CCol1Piece()
{
    PointAtRails(*this);
}

CCol1Piece::CCol1Piece(const CColumn& owner) : m_pOwnerColumn(&owner)
{
    // The pointers are set after this copy, so that the record names the piece's own arrays
    // whatever the copy left in it.
    m_stitchParam.CopyParams(owner.m_stitchParam);
    m_stitchParam.m_nObjectType = ObjectTypeCode::kColumnMatched;
    m_nCornerFlags = 0;
    PointAtRails(*this);
}

void CCol1Piece::GenerateStitches(int /*reason*/)
{
    if (!IsStitchGenerationEnabled() || m_outlinePts1.empty() || m_outlinePts2.empty())
        return;
    const StitchGeneratorEntry generate = GetStitchGenerator();
    if (!generate)
        return;
    const CPoint2D entry = IsSet(m_EntryPoint) ? m_EntryPoint.GetPoint() : m_outlinePts1.front().GetPoint();
    const CPoint2D exit = IsSet(m_ExitPoint) ? m_ExitPoint.GetPoint() : m_outlinePts2.back().GetPoint();
    PointAtRails(*this);
    // The record takes the addresses of two locals, so both are taken out again once the generator
    // has returned; otherwise it would keep pointers to points that no longer exist.
    m_stitchParam.m_pEntryPoint = &entry;
    m_stitchParam.m_pExitPoint = &exit;
    generate(&m_stitchParam);
    m_stitchParam.m_pEntryPoint = nullptr;
    m_stitchParam.m_pExitPoint = nullptr;
}

void CColumn::CutIntoPieces(const DigitizePtArray& rail1, const DigitizePtArray& rail2, const CornerCuts& cuts)
{
    m_pPieces.clear();
    if (!cuts.split)
        return;
    m_pPieces.push_back(std::make_unique<CCol1Piece>(*this));
    // A split mark ends a piece; the points up to the next corner belong to neither piece.
    for (std::size_t i = 0; i < rail1.size(); ++i) {
        DigitizePt copy = rail1[i];
        const bool mark = copy.GetKind() == ColumnPointKind::kSplitMark;
        if (mark)
            copy.SetType(PointKind::Corner);
        m_pPieces.back()->m_outlinePts1.push_back(copy);
        if (!mark)
            continue;
        m_pPieces.push_back(std::make_unique<CCol1Piece>(*this));
        // The loop's own increment then lands on the corner. With a mark at index 2 and the next
        // corner at 4, the old piece keeps points 0 to 2, point 3 is dropped and the new piece
        // begins at 4. Without a later corner the loop ends and the new piece stays empty.
        i = NextCorner(rail1, i) - 1;
    }
    std::size_t piece = 0;
    // The second rail fills the pieces that the first rail made. Points beyond the last piece are
    // ignored, and with fewer marks here the later pieces get no second rail.
    for (std::size_t i = 0; i < rail2.size() && piece < m_pPieces.size(); ++i) {
        DigitizePt copy = rail2[i];
        const bool mark = copy.GetKind() == ColumnPointKind::kSplitMark;
        if (mark)
            copy.SetType(PointKind::Corner);
        m_pPieces[piece]->m_outlinePts2.push_back(copy);
        if (!mark)
            continue;
        ++piece;
        i = NextCorner(rail2, i) - 1;
    }
    // A piece is empty only when a rail ran out before it, so only pieces at the tail go and
    // joints[n - 1] still belongs to the gap before piece n.
    std::erase_if(m_pPieces, [](const auto& p) { return p->m_outlinePts1.empty() || p->m_outlinePts2.empty(); });

    // Consecutive pieces join where their legs meet, so that no long jump runs between them.
    for (std::size_t n = 0; n < m_pPieces.size(); ++n) {
        CCol1Piece& current = *m_pPieces[n];
        current.m_EntryPoint.SetPoint(current.m_outlinePts1.front().GetPoint());
        current.m_ExitPoint.SetPoint(current.m_outlinePts2.back().GetPoint());
        if (n == 0 || n - 1 >= cuts.joints.size())
            continue;
        CCol1Piece& previous = *m_pPieces[n - 1];
        if (const auto& joint = cuts.joints[n - 1]) {
            previous.m_ExitPoint.SetPoint(*joint);
            current.m_EntryPoint.SetPoint(*joint);
            continue;
        }
        const CPoint2D start1 = current.m_outlinePts1.front().GetPoint();
        const CPoint2D start2 = current.m_outlinePts2.front().GetPoint();
        const CPoint2D end1 = previous.m_outlinePts1.back().GetPoint();
        const CPoint2D end2 = previous.m_outlinePts2.back().GetPoint();
        CPoint2D crossing;
        double t1 = 0.0;
        double t2 = 0.0;
        // If the previous end edge crosses this start edge, this piece starts on the second rail,
        // where the previous one ends. Otherwise the previous exit may change rails: with start1
        // at (0, 0), end1 at (0, 5) and end2 at (0, 20), 20 exceeds 5 and the exit moves to end1.
        if (IntersectSegments(start1, start2, end1, end2, crossing, t1, t2))
            current.m_EntryPoint.SetPoint(start2);
        else if (PointDistance(end2, start1) > PointDistance(end1, start1))
            previous.m_ExitPoint.SetPoint(end1);
    }
}

void CColumn::GeneratePieces(const CPoint2D& entry, const CPoint2D& exit)
{
    CStitchParam& p = m_stitchParam;
    const int underlay = p.m_nUnderlay1Type;
    const int endMode = p.m_nColumnEndMode;
    // Switched off in the column's own record for the travel passes and put back at the end. The
    // kept value also decides below whether the first travel stays.
    p.m_nUnderlay1Type = UnderlayType::kNone;
    StitchArray collected;
    const double entryDistance = DistanceToRail(entry, nullptr, true, false);
    const double exitDistance = DistanceToRail(exit, nullptr, true, false);

    std::size_t nearest = 0;
    double best = 0.0;
    for (std::size_t i = 0; i < m_pPieces.size(); ++i) {
        CCol1Piece& piece = *m_pPieces[i];
        const double d = DistanceToRail(exit, &piece, true, false);
        if (i == 0 || d < best) {
            best = d;
            nearest = i;
        }
        if (!IsSet(piece.m_EntryPoint))
            piece.m_EntryPoint.SetPoint(piece.m_outlinePts1.front().GetPoint());
        if (!IsSet(piece.m_ExitPoint))
            piece.m_ExitPoint.SetPoint(piece.m_outlinePts2.back().GetPoint());
    }
    const bool backward = exitDistance < entryDistance;

    // A pass over the whole column that only travels along its centre, from its entry to the column's start or
    // end, so that the pieces sewn next begin where the travel ends.
    CPoint2D passEntry = entry;
    CPoint2D passExit = exit;
    const StitchGeneratorEntry generate = GetStitchGenerator();
    const auto travel = [&](bool towardsStart) {
        if (!generate)
            return;
        p.m_pEntryPoint = &passEntry;
        p.m_pExitPoint = &passExit;
        p.m_nColumnEndMode = towardsStart ? ColumnEndMode::kCentreRunToStart : ColumnEndMode::kCentreRunToEnd;
        p.m_pStitches = &m_stitches;
        // m_stitches is only scratch space here, emptied for each travel, so earlier stitches have
        // to be kept in `collected`.
        m_stitches.clear();
        generate(&p);
        collected.insert(collected.end(), m_stitches.begin(), m_stitches.end());
        p.m_nColumnEndMode = endMode;
    };

    CPoint2D last = entry;
    const auto generatePiece = [&](CCol1Piece& piece, bool reversed) {
        if (reversed) {
            const CPoint2D in = piece.m_EntryPoint.GetPoint();
            piece.m_EntryPoint.SetPoint(piece.m_ExitPoint.GetPoint());
            piece.m_ExitPoint.SetPoint(in);
        }
        // When no travel has left stitches, the first piece starts at the column's entry instead
        // of its own.
        if (collected.empty())
            piece.m_EntryPoint.SetPoint(entry);
        piece.SetTransformation(m_pTransformation);
        piece.GenerateStitches(1);
        piece.SetTransformation(nullptr);
        // Read before the points are swapped back, so it is where this piece ends in sewing order;
        // the nearest piece starts from the last such point.
        last = piece.m_ExitPoint.GetPoint();
        if (reversed) {
            const CPoint2D in = piece.m_EntryPoint.GetPoint();
            piece.m_EntryPoint.SetPoint(piece.m_ExitPoint.GetPoint());
            piece.m_ExitPoint.SetPoint(in);
        }
        collected.insert(collected.end(), piece.m_stitches.begin(), piece.m_stitches.end());
    };
    // The pieces on the entry's side first, then those beyond the piece nearest the exit, which comes last.
    travel(!backward);
    // With five pieces and the nearest at 2, the forward order is 0, 1, then 4, 3 with entry and
    // exit swapped, then 2. The backward order is 4, 3 swapped, then 0, 1, then 2.
    const std::size_t count = m_pPieces.size();
    std::size_t generated = 0;
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t i = backward ? count - 1 - step : step;
        if (i == nearest)
            break;
        generatePiece(*m_pPieces[i], backward);
        ++generated;
    }
    // With three pieces, the nearest at 0 and forward order, nothing is generated yet and 0 + 1 <
    // 3. Without underlay the first travel is then dropped, as it led to a side with no piece to
    // sew, and the second one starts at the entry itself.
    if (generated + 1 < count) {
        // Pieces lie beyond the nearest one: travel on from where the stitches stand to the far end.
        if (generated == 0 && underlay == UnderlayType::kNone)
            collected.clear();
        else if (!collected.empty())
            passEntry = collected.back().GetPoint2D();
        travel(backward);
        passEntry = entry;
    }
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t i = backward ? step : count - 1 - step;
        if (i == nearest)
            break;
        generatePiece(*m_pPieces[i], !backward);
    }
    CCol1Piece& final = *m_pPieces[nearest];
    // With a single piece, `last` is still the column's entry.
    final.m_EntryPoint.SetPoint(last);
    final.m_ExitPoint.SetPoint(exit);
    final.SetTransformation(m_pTransformation);
    final.GenerateStitches(1);
    final.SetTransformation(nullptr);
    collected.insert(collected.end(), final.m_stitches.begin(), final.m_stitches.end());

    m_stitches = std::move(collected);
    p.m_pStitches = &m_stitches;
    p.m_nUnderlay1Type = underlay;
}

} // namespace corvantia
