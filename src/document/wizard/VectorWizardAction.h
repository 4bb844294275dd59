#pragma once

#include "document/Undo.h"

#include <memory>
#include <vector>

namespace corvantia {

class CDesign;
class COru4Doc;
class CVectorDigitizingWizard;

/// Records an edit of the wizard's own state as an undo step: made before the edit, it keeps the wizard's state
/// and the marks the wizard set on the artwork's objects; Commit keeps them as they are after it and hands the
/// step to the document. An edit that is neither committed nor discarded leaves no step. Given a design, the
/// step records that design too, so that one undo takes back an edit of both.
class CActionVectorWizard {
public:
    CActionVectorWizard(COru4Doc& document, CVectorDigitizingWizard& wizard, const CDesign* design = nullptr);
    ~CActionVectorWizard();
    CActionVectorWizard(const CActionVectorWizard&) = delete;
    CActionVectorWizard& operator=(const CActionVectorWizard&) = delete;

    void Commit(int hint);
    void Discard() { m_done = true; }

    /// The wizard's state as bytes, and the state put back into a wizard.
    static std::vector<std::uint8_t> SaveState(CVectorDigitizingWizard& wizard);
    static void LoadState(CVectorDigitizingWizard& wizard, const std::vector<std::uint8_t>& bytes);
    /// The wizard marks of the artwork layer's objects, in the order of `CollectLayerObjects`.
    static std::vector<int> LayerMarks(const CVectorDigitizingWizard& wizard);
    /// Puts marks taken by `LayerMarks` back; nothing when the layer no longer holds as many objects.
    static void RestoreLayerMarks(const CVectorDigitizingWizard& wizard, const std::vector<int>& marks);

private:
    COru4Doc& m_document;
    CVectorDigitizingWizard& m_wizard;
    UndoRecord m_before;
    std::vector<int> m_marksBefore;
    std::unique_ptr<CActionOutlines> m_design;
    bool m_done = false;
};

} // namespace corvantia
