/*
 * Turns the painted cells into stitches and hands these out as separate objects.
 * GenerateCrossStitches lends the cells and the entry and exit positions, taken back into grid
 * space, to the stitch generator, and GenerateStitches then places the result through the grid
 * transformation and the object's own one. SplitIntoStitchObjects cuts the finished list at colour
 * changes and trims; saving and the colour statistics both go through these parts. WriteExpanded
 * sews first when m_bStitchesValid is 0.
 */
#include "objects/core/ExpStitch.h"
#include "objects/core/OutputSinks.h"
#include "objects/core/SewingSequence.h"
#include "objects/core/StatusInfo.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/special/CrossStitchWalk.h"
#include "platform/host/Prompts.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "styles/StyleDefaults.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr int kStitch = 0;
constexpr int kJump = 4;
constexpr int kColourChange = 1;
constexpr int kTrim = 32;

} // namespace

void CCrossStitchWalk::MapEntryExit(DigitizePoint& entry, DigitizePoint& exit) const
{
    entry = m_entryPoint;
    exit = m_exitPoint;
    if (m_gridTransformation.IsIdentity())
        return;
    for (DigitizePoint* end : {&entry, &exit}) {
        // An unset end holds the marker position 32000, 32000; mapping it would turn it into an
        // ordinary position that no longer reads as unset.
        if (!IsSet(*end))
            continue;
        CPoint2D position = end->GetPoint();
        m_gridTransformation.InverseTransform(position);
        end->SetPoint(position);
    }
}

void CCrossStitchWalk::GenerateCrossStitches()
{
    UpdateColorUsage();
    WaitCursor wait;
    m_bStitchesValid = 1;
    m_params.Cells = &m_cells;
    int highest = 1;
    for (const auto& column : m_cells)
        for (const Cell& cell : column)
            for (const Leg& leg : cell)
                highest = std::max(highest, leg.Color);
    m_params.ColorTotal = highest;
    m_nHighestColor = highest;

    DigitizePoint entry;
    DigitizePoint exit;
    MapEntryExit(entry, exit);
    // The generator parameters point at these locals and at the grid, so the pointers go back to
    // null after sewing, before the locals end.
    const CPoint2D entryPosition = entry.GetPoint();
    const CPoint2D exitPosition = exit.GetPoint();
    m_stitchParam.m_pCrossStitchParams = &m_params;
    m_stitchParam.m_pEntryPoint = &entryPosition;
    m_stitchParam.m_pExitPoint = &exitPosition;
    bool sewnWhole = true;
    if (!m_cells.empty())
        sewnWhole = SewCells();
    else
        m_stitches.clear();
    m_stitchParam.m_pCrossStitchParams = nullptr;
    m_stitchParam.m_pEntryPoint = nullptr;
    m_stitchParam.m_pExitPoint = nullptr;
    m_params.Cells = nullptr;
    m_params.PointChain = nullptr;
    // Positions kept from an earlier sewing would make GenerateStitches cut or stretch the new
    // stitches to the old count and put them in the old places; an empty list makes it copy the
    // new ones.
    m_generatedPositions.clear();
    GenerateStitches(1);
    // A sewing the user stopped keeps what it sewed, but the grid is sewn whole before it reaches a machine.
    if (!sewnWhole)
        m_bStitchesValid = 0;
}

bool CCrossStitchWalk::SewCells()
{
    // As the base generation does, but the generator's answer tells a cancelled sewing.
    constexpr int kCancelled = 1;
    m_nStitchState = 0;
    // A sewing that is switched off counts as whole, as does a null generator: only a cancel gives
    // false.
    if (!IsStitchGenerationEnabled() || !IsStitchGenerationAllowed())
        return true;
    const StitchGeneratorEntry generate = GetStitchGenerator();
    return !generate || generate(&m_stitchParam) != kCancelled;
}

void CCrossStitchWalk::GenerateStitches(int)
{
    if (!m_mainPoints.empty())
        BuildCellCentres();
    // Stitches never mapped lie where the generator laid them; once mapped, they are mapped again even when the
    // grid has come back to the identity, as a second mirror or a turn back brings it.
    const bool unmapped = !m_pTransformation && m_gridTransformation.IsIdentity() && m_generatedPositions.empty();
    if (unmapped || m_stitches.empty())
        return;
    // The positions the generator laid are kept, so that a changed placement maps them afresh.
    if (m_generatedPositions.empty())
        for (const CExpandedPoint& stitch : m_stitches)
            m_generatedPositions.push_back(stitch.GetPoint2D());
    m_stitches.resize(m_generatedPositions.size());
    for (std::size_t i = 0; i < m_stitches.size(); ++i) {
        // Each pass starts from the kept position, not the stitch's present one, so repeated calls
        // do not add up: 10 under a grid scale of 2 gives 20 every time.
        CPoint2D p = m_generatedPositions[i];
        m_gridTransformation.TransformPoint(p);
        if (m_pTransformation)
            m_pTransformation->TransformPoint(p);
        m_stitches[i].SetPoint2D(p);
    }
    m_bStitchesValid = 1;
}

// The colour number is the count of colour changes passed so far. Two stitches, a colour change, a
// jump, a trim and a stitch first give four parts: the two stitches in colour 0, then the jump,
// the trim and the last stitch, each in colour 1.
void CCrossStitchWalk::SplitIntoStitchObjects(std::vector<std::unique_ptr<COutlines>>& result)
{
    int colour = 0;
    CExpStitch* current = nullptr;
    const auto colourOf = [this](int number) {
        CColorInfo info;
        if (!ApplyColorInfo(&info, number))
            info = m_colorInfo;
        return info;
    };
    for (const CExpandedPoint& stitch : m_stitches) {
        const int function = stitch.GetFunction();
        if (function == kStitch || function == kJump) {
            if (!current) {
                auto piece = std::make_unique<CExpStitch>();
                piece->CopyParamsFrom(*this);
                const CColorInfo info = colourOf(colour);
                piece->SetColorInfo(&info, 0);
                current = piece.get();
                result.push_back(std::move(piece));
            }
            current->Stitches().push_back(stitch);
        } else if (function == kTrim) {
            auto trim = std::make_unique<CTrim>(false, nullptr);
            trim->CopyParamsFrom(*this);
            trim->GenerateStitches(1);
            const CColorInfo info = colourOf(colour);
            trim->SetColorInfo(&info, 0);
            result.push_back(std::move(trim));
            current = nullptr;
        } else if (function == kColourChange) {
            // A change closes the part without opening another, so two changes in a row leave no
            // empty part.
            ++colour;
            current = nullptr;
        }
    }
    for (std::size_t i = 1; i < result.size(); ++i) {
        COutlines* previous = result[i - 1].get();
        if (result[i]->InsertTrim(previous)) {
            auto trim = std::make_unique<CTrim>(true, nullptr);
            trim->Style() = previous->Style();
            const CColorInfo last = previous->GetLastColorInfo();
            trim->SetColorInfo(&last, 0);
            trim->CopyParamsFrom(*result[i]);
            result.insert(result.begin() + static_cast<std::ptrdiff_t>(i), std::move(trim));
            // The insert moved the examined part one place on, and the index follows it: A, B
            // becomes A, trim, B, and B at 2 is then tied against the trim at 1.
            ++i;
        }
        // Each part ties in and the part before it ties off as their connection asks, as separate objects would.
        result[i]->UpdateTies(result[i - 1].get(), 0);
    }
}

void CCrossStitchWalk::WriteExpanded(CExpandedSave& saver, int withTies)
{
    if (!m_bStitchesValid)
        GenerateCrossStitches();
    // The saver receives the connector's stitches first, then the tie-in, the parts and the
    // tie-off.
    if (COutlines* connector = GetConnector())
        saver.AddStitches(connector->Stitches());
    if (withTies)
        saver.AddStitches(m_tieInStitches);
    std::vector<std::unique_ptr<COutlines>> pieces;
    SplitIntoStitchObjects(pieces);
    for (const auto& piece : pieces)
        piece->WriteExpanded(saver, withTies);
    if (withTies)
        saver.AddStitches(m_tieOffStitches);
}

void CCrossStitchWalk::AddToColorSequence(CStatusInfo& statistics)
{
    statistics.AddObject(this);
    std::vector<std::unique_ptr<COutlines>> pieces;
    SplitIntoStitchObjects(pieces);
    for (const auto& piece : pieces)
        piece->AddToColorSequence(statistics);
    statistics.EndObject(this);
}

} // namespace corvantia
