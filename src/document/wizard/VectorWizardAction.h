#pragma once

#include "document/Undo.h"

namespace corvantia {

class COru4Doc;
class CVectorDigitizingWizard;

/// Records an edit of the wizard's own state as an undo step: made before the edit, it keeps the wizard's state;
/// Commit keeps the state after it and hands the step to the document. An edit that is neither committed nor
/// discarded leaves no step.
class CActionVectorWizard {
public:
    CActionVectorWizard(COru4Doc& document, CVectorDigitizingWizard& wizard);
    CActionVectorWizard(const CActionVectorWizard&) = delete;
    CActionVectorWizard& operator=(const CActionVectorWizard&) = delete;

    void Commit(int hint);
    void Discard() { m_done = true; }

    /// The wizard's state as bytes, and the state put back into a wizard.
    static std::vector<std::uint8_t> SaveState(CVectorDigitizingWizard& wizard);
    static void LoadState(CVectorDigitizingWizard& wizard, const std::vector<std::uint8_t>& bytes);

private:
    COru4Doc& m_document;
    CVectorDigitizingWizard& m_wizard;
    UndoRecord m_before;
    bool m_done = false;
};

} // namespace corvantia
