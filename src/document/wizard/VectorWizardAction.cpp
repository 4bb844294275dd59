/*
 * Turns an edit of the vector wizard into one undo step of the document. The recorder writes the
 * wizard's serialised state to the undo file and copies the layer marks when it is made; Commit
 * takes the same pair after the edit and hands both, with the design action if there is one, to
 * the step object. Undo and Redo share one restore path: the design first, then the wizard's
 * state, the marks, the temp lines and the views.
 */
#include "document/wizard/VectorWizardAction.h"

#include "document/Oru4Doc.h"
#include "document/wizard/VectorWizard.h"
#include "objects/core/Outlines.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

namespace corvantia {
namespace {

/// One side of a wizard step: the wizard's state in the undo file and the artwork marks beside it.
struct WizardSide {
    UndoRecord state;
    std::vector<int> marks;
};

/// The wizard's state before and after an edit, kept in the undo file, with the design the edit changed as well.
class CVectorWizardStep : public CAction {
public:
    CVectorWizardStep(WizardSide before, WizardSide after, std::unique_ptr<CActionOutlines> design, int hint)
        : m_before(std::move(before)), m_after(std::move(after)), m_design(std::move(design)), m_hint(hint)
    {
    }
    void Undo(COru4Doc& document) override
    {
        if (m_design)
            m_design->Undo(document);
        Restore(document, m_before);
    }
    void Redo(COru4Doc& document) override
    {
        if (m_design)
            m_design->Redo(document);
        Restore(document, m_after);
    }
    void AppendRecordedPatterns(std::vector<PatternName>& names) const override
    {
        if (m_design)
            m_design->AppendRecordedPatterns(names);
    }

private:
    void Restore(COru4Doc& document, const WizardSide& side) const
    {
        CVectorDigitizingWizard* wizard = document.GetVectorWizard();
        // Without a wizard in the document the design part has still been undone or redone; the
        // wizard part is passed over.
        if (!wizard)
            return;
        // The design step may have put new designs in place: the wizard finds its own again before it reads
        // its state, which names the layer by its place.
        wizard->FollowRestoredProject();
        CActionVectorWizard::LoadState(*wizard, document.UndoFile().Read(side.state));
        CActionVectorWizard::RestoreLayerMarks(*wizard, side.marks);
        // From the sequence step on, the fills follow the temp group's lines, so the fills must be
        // given the lines again after a load.
        if (wizard->GetStep() >= WizardStep::kSequence)
            wizard->RefreshTempLines();
        document.SetModifiedFlag();
        document.UpdateViews(nullptr, m_hint);
    }

    WizardSide m_before;
    WizardSide m_after;
    std::unique_ptr<CActionOutlines> m_design;
    int m_hint;
};

} // namespace

std::vector<std::uint8_t> CActionVectorWizard::SaveState(CVectorDigitizingWizard& wizard)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        wizard.Serialize(ar);
        // Flushed inside the scope, which ends the archive before the file gives up its bytes.
        ar.Flush();
    }
    return file.Detach();
}

void CActionVectorWizard::LoadState(CVectorDigitizingWizard& wizard, const std::vector<std::uint8_t>& bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    // The same Serialize writes and reads; the archive's mode sets the direction.
    wizard.Serialize(ar);
}

std::vector<int> CActionVectorWizard::LayerMarks(const CVectorDigitizingWizard& wizard)
{
    std::vector<COutlines*> objects;
    wizard.CollectLayerObjects(objects);
    std::vector<int> marks;
    marks.reserve(objects.size());
    for (const COutlines* object : objects)
        marks.push_back(object->m_nVectWizardState);
    return marks;
}

void CActionVectorWizard::RestoreLayerMarks(const CVectorDigitizingWizard& wizard, const std::vector<int>& marks)
{
    std::vector<COutlines*> objects;
    wizard.CollectLayerObjects(objects);
    // Marks go back by index, so 5 marks for 4 objects would land on the wrong ones; none is
    // applied then.
    if (objects.size() != marks.size())
        return;
    for (std::size_t i = 0; i < objects.size(); ++i)
        objects[i]->m_nVectWizardState = marks[i];
}

CActionVectorWizard::CActionVectorWizard(COru4Doc& document, CVectorDigitizingWizard& wizard, const CDesign* design)
    : m_document(document), m_wizard(wizard), m_before(document.UndoFile().Write(SaveState(wizard))),
      m_marksBefore(LayerMarks(wizard))
{
    if (design)
        m_design = std::make_unique<CActionDesign>(document, design);
}

CActionVectorWizard::~CActionVectorWizard() = default;

void CActionVectorWizard::Commit(int hint)
{
    // A second Commit, or one after Discard, does nothing: the marks and the design action are
    // moved out below and can be handed over once.
    if (m_done)
        return;
    m_done = true;
    WizardSide after{m_document.UndoFile().Write(SaveState(m_wizard)), LayerMarks(m_wizard)};
    // The design action is closed here by itself, not through the document, so that it becomes
    // part of the wizard's step and not a step of its own.
    if (m_design)
        m_design->Commit(hint, 0);
    m_document.AddUndoAction(std::make_unique<CVectorWizardStep>(
        WizardSide{m_before, std::move(m_marksBefore)}, std::move(after), std::move(m_design), hint));
    m_document.SetModifiedFlag();
    m_document.UpdateViews(nullptr, hint);
}

} // namespace corvantia
