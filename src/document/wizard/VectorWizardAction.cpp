#include "document/wizard/VectorWizardAction.h"

#include "document/Oru4Doc.h"
#include "document/wizard/VectorWizard.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

namespace corvantia {
namespace {

/// The wizard's state before and after an edit, kept in the undo file.
class CVectorWizardStep : public CAction {
public:
    CVectorWizardStep(UndoRecord before, UndoRecord after, int hint)
        : m_before(before), m_after(after), m_hint(hint) { }
    void Undo(COru4Doc& document) override { Restore(document, m_before); }
    void Redo(COru4Doc& document) override { Restore(document, m_after); }

private:
    void Restore(COru4Doc& document, const UndoRecord& record) const
    {
        CVectorDigitizingWizard* wizard = document.GetVectorWizard();
        if (!wizard)
            return;
        CActionVectorWizard::LoadState(*wizard, document.UndoFile().Read(record));
        if (wizard->GetStep() >= WizardStep::kSequence)
            wizard->RefreshTempLines();
        document.SetModifiedFlag();
        document.UpdateViews(nullptr, m_hint);
    }

    UndoRecord m_before;
    UndoRecord m_after;
    int m_hint;
};

} // namespace

std::vector<std::uint8_t> CActionVectorWizard::SaveState(CVectorDigitizingWizard& wizard)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        wizard.Serialize(ar);
        ar.Flush();
    }
    return file.Detach();
}

void CActionVectorWizard::LoadState(CVectorDigitizingWizard& wizard, const std::vector<std::uint8_t>& bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    wizard.Serialize(ar);
}

CActionVectorWizard::CActionVectorWizard(COru4Doc& document, CVectorDigitizingWizard& wizard)
    : m_document(document), m_wizard(wizard), m_before(document.UndoFile().Write(SaveState(wizard)))
{
}

void CActionVectorWizard::Commit(int hint)
{
    if (m_done)
        return;
    m_done = true;
    const UndoRecord after = m_document.UndoFile().Write(SaveState(m_wizard));
    m_document.AddUndoAction(std::make_unique<CVectorWizardStep>(m_before, after, hint));
    m_document.SetModifiedFlag();
    m_document.UpdateViews(nullptr, hint);
}

} // namespace corvantia
