#include "document/Oru4Doc.h"

#include "artwork/picture/Image.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "document/wizard/VectorWizard.h"
#include "objects/core/design/Design.h"

#include <algorithm>

namespace corvantia {

bool COru4Doc::RunVectorWizard(bool start)
{
    ClearUndoSteps();
    bool running = false;
    if (start) {
        m_pVectorWizard = std::make_unique<CVectorDigitizingWizard>(*this);
        if (!m_pVectorWizard->IsUsable())
            m_pVectorWizard.reset();
        running = m_pVectorWizard != nullptr;
    } else if (m_pVectorWizard) {
        m_pVectorWizard->Finish(true);
        m_pVectorWizard.reset();
    }
    m_nWizardTool = 0;
    ClearUndoSteps();
    UpdateViews(nullptr, HintDesignChanged);
    return running;
}

void COru4Doc::VectorWizardNext()
{
    if (!m_pVectorWizard)
        return;
    ClearSelection();
    m_nWizardTool = 0;
    SetEditMode(1);
    m_pVectorWizard->Next();
    UpdateViews(nullptr, HintDesignChanged);
}

void COru4Doc::VectorWizardPrevious()
{
    if (m_pVectorWizard)
        m_pVectorWizard->Previous();
}

void COru4Doc::VectorWizardCommand(const std::string& command)
{
    if (m_pVectorWizard)
        m_pVectorWizard->DoCommand(command);
}

int COru4Doc::GetVectorWizardState() const
{
    return m_pVectorWizard ? m_pVectorWizard->GetStep() : kNoVectorWizard;
}

void COru4Doc::ClearUndoSteps()
{
    m_pendingAction.reset();
    m_undo.clear();
    m_redo.clear();
}

void COru4Doc::ReplaceDesigns(std::vector<std::unique_ptr<CDesign>> designs)
{
    ClearSelection();
    m_pCurrentObject = nullptr;
    m_pCurrentDesign = nullptr;
    m_project.designs = std::move(designs);
}

bool COru4Doc::HoldsPicture(const CImage* picture) const
{
    return std::any_of(m_project.pictures.begin(), m_project.pictures.end(),
        [picture](const std::unique_ptr<CImage>& own) { return own.get() == picture; });
}

bool COru4Doc::RemovePicture(CImage& picture)
{
    const auto held = std::find_if(m_project.pictures.begin(), m_project.pictures.end(),
        [&picture](const std::unique_ptr<CImage>& own) { return own.get() == &picture; });
    if (held == m_project.pictures.end())
        return false;
    std::erase(m_selectedPictures, &picture);
    m_project.pictures.erase(held);
    return true;
}

} // namespace corvantia
