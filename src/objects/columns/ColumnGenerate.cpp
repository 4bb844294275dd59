#include "generator/params/ObjectTypeCodes.h"
#include "objects/columns/Column.h"
#include "objects/core/SewingSequence.h"

namespace corvantia {

namespace {

constexpr int kCustomEdgeFillKind = 7;

} // namespace

void CColumn::FillDefaultEnds()
{
    // Objects that build their rail arrays from other points take the array ends.
    if (!IsSet(m_EntryPoint))
        m_EntryPoint.SetPoint(
            m_rail1Points.empty() ? m_outlinePts1.front().GetPoint() : m_rail1Points.front()->GetPoint());
    if (!IsSet(m_ExitPoint) && !m_rail2Points.empty())
        m_ExitPoint.SetPoint(m_rail2Points.back()->GetPoint());
    else if (!IsSet(m_ExitPoint) && !m_outlinePts2.empty())
        m_ExitPoint.SetPoint(m_outlinePts2.back().GetPoint());
}

bool CColumn::GenerateEdgeFill()
{
    return false;
}

void CColumn::GenerateStitches(int /*reason*/)
{
    CStitchParam& p = m_stitchParam;
    const int underlay1 = p.m_nUnderlay1Type;
    const int underlay2 = p.m_nUnderlay2Type;
    m_bBoundsValid = 0;
    // An empty first rail keeps the stitches the column had.
    if (!HasRails())
        return;
    FillDefaultEnds();
    const CPoint2D entry = m_EntryPoint.GetPoint();
    const CPoint2D exit = m_ExitPoint.GetPoint();
    if (!IsStitchGenerationEnabled() || !IsStitchGenerationAllowed())
        return;
    // The edge fill kinds are filled through the polygon fill engine, never by the column generator.
    if (p.m_nStitchKind == ColumnKind::kEdgeFill || p.m_nStitchKind == kCustomEdgeFillKind) {
        GenerateEdgeFill();
        return;
    }
    const StitchGeneratorEntry generate = GetStitchGenerator();
    if (!generate)
        return;
    m_pPieces.clear();

    const int objectType = p.m_nObjectType;
    if (m_bHasDirectionPoints && objectType == ObjectTypeCode::kColumnFree)
        p.m_nObjectType = ObjectTypeCode::kColumnMatched;
    p.m_pStitches = &m_stitches;
    p.m_pOutlinePts1 = &m_outlinePts1;
    p.m_pOutlinePts2 = &m_outlinePts2;
    p.m_pEntryPoint = &entry;
    p.m_pExitPoint = &exit;
    if (m_nCornerFlags & CornerFlag::kAnyTreatment) {
        // Corners are treated on copies; the digitised rails never change for them.
        DigitizePtArray rail1 = m_outlinePts1;
        DigitizePtArray rail2 = m_outlinePts2;
        PrepareRails(rail1, rail2);
        if (!m_pPieces.empty()) {
            m_stitches.clear();
            GeneratePieces();
        } else {
            p.m_pOutlinePts1 = &rail1;
            p.m_pOutlinePts2 = &rail2;
            generate(&p);
        }
        p.m_pOutlinePts1 = &m_outlinePts1;
        p.m_pOutlinePts2 = &m_outlinePts2;
    } else {
        generate(&p);
    }
    p.m_pEntryPoint = nullptr;
    p.m_pExitPoint = nullptr;
    p.m_nObjectType = objectType;
    p.m_nUnderlay1Type = underlay1;
    p.m_nUnderlay2Type = underlay2;
}

} // namespace corvantia
