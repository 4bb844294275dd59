#include "document/Oru4Doc.h"

#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "document/analysis/ExpandedAnalyzer.h"
#include "formats/save/ExpandedFileSave.h"
#include "objects/core/ExpandedFilter.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/editing/SelGroups.h"
#include "platform/host/Prompts.h"

#include <algorithm>

namespace corvantia {

namespace {

constexpr const char* kConvertQuestion = "This operation will convert wireframe data to expanded.   Continue?";
constexpr const char* kPlotTooLarge = "The stitches reach too far to plot how closely they crowd.";
/// Objects that answer this to `GetEditFlags` are wireframe objects, which the filter turns into stitches.
constexpr int kWireframeEditFlags = 5;

bool IsStitchDesign(const CDesign& design)
{
    return design.GetDesignType() != DesignType::Vector;
}

} // namespace

void COru4Doc::ToggleProximityPlot()
{
    if (m_pAnalyzer) {
        m_pAnalyzer.reset();
        UpdateViews(nullptr, HintAll);
        return;
    }
    m_pAnalyzer = std::make_unique<CExpandedAnalyzer>();
    AnalyzeProximity();
}

void COru4Doc::AnalyzeProximity()
{
    if (!m_pAnalyzer)
        return;
    Prompts& prompts = m_pPrompts ? *m_pPrompts : CurrentPrompts();
    prompts.BeginWait();
    // Every thread takes its place in the colour sequence first, as for a machine file, so that each colour block
    // knows its thread.
    NumberColorSequence();
    StitchArray records;
    CExpandedFileSave saver;
    const bool collected = saver.CollectDesign(records, DesignList(), nullptr, StitchFilter::Off);
    prompts.EndWait();
    // A plot too large to hold is told once and not shown, so that later edits do not ask again.
    if (collected && !m_pAnalyzer->Analyze(records, saver.Palette())) {
        m_pAnalyzer.reset();
        prompts.Tell(kPlotTooLarge, PromptIcon::Warning);
    }
    UpdateViews(nullptr, HintAll);
}

bool COru4Doc::FilterProximity(double maxOffset, int sensitivity)
{
    Prompts& prompts = m_pPrompts ? *m_pPrompts : CurrentPrompts();
    const bool wireframe = std::any_of(m_project.designs.begin(), m_project.designs.end(), [](const auto& design) {
        return std::any_of(design->Children().begin(), design->Children().end(),
            [](const auto& child) { return child->GetEditFlags() == kWireframeEditFlags; });
    });
    PromptMessage question;
    question.text = kConvertQuestion;
    question.buttons = PromptButtons::OkCancel;
    question.icon = PromptIcon::Question;
    if (wireframe && prompts.Ask(question) != PromptAnswer::Ok) {
        UpdateViews(nullptr, HintAll);
        return false;
    }
    if (!m_pAnalyzer)
        m_pAnalyzer = std::make_unique<CExpandedAnalyzer>();
    AnalyzeProximity();
    if (!m_pAnalyzer || m_pAnalyzer->DensityRecords().empty())
        return false;

    prompts.BeginWait();
    m_pAnalyzer->ThinAndMove(maxOffset, sensitivity);
    BeginUndoAction(ActionMode::DesignSet);
    const std::vector<CExpandedPoint> records = m_pAnalyzer->Records();
    ClearSelection();
    for (auto it = m_project.designs.begin(); it != m_project.designs.end();) {
        if (!IsStitchDesign(**it)) {
            ++it;
            continue;
        }
        OutlineList children;
        for (const auto& child : (*it)->Children())
            children.push_back(child.get());
        SelGroups().RemoveObjects(children);
        if (it->get() == m_pCurrentDesign)
            m_pCurrentDesign = nullptr;
        it = m_project.designs.erase(it);
    }
    m_pCurrentDesign = nullptr;
    m_pCurrentObject = nullptr;
    CDesign* design = InsertDesign(false);
    CExpToWf().Convert(records, *design, false);

    const std::vector<CColorInfo>& colours = m_pAnalyzer->BlockColours();
    int block = 0;
    for (int k = 0; k < design->GetChildCount();) {
        COutlines* child = design->GetChild(k);
        if (child->ObjectType() == ObjectTypeCode::kColorChange) {
            design->TakeChild(child);
            ++block;
            continue;
        }
        if (!colours.empty())
            child->SetColorInfo(&colours[std::min<std::size_t>(block, colours.size() - 1)], 0);
        ++k;
    }
    m_selectedStitches.clear();
    m_currentStitches.clear();
    EndUndoAction(false, ProximityFilterCommand, HintAll);
    m_pAnalyzer->FillColourImage();
    prompts.EndWait();
    return true;
}

} // namespace corvantia
