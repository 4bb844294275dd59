/*
 * Replaces the project's machine values through an undo step that holds whole copies from before
 * and after, so that undoing or redoing is a plain assignment of one of them.
 */
#include "document/Oru4Doc.h"
#include "document/Undo.h"

namespace corvantia {

/// An undo step over the project's machine values, which are small enough to keep in memory.
class CActionMachineSettings final : public CAction {
public:
    CActionMachineSettings(CMachineSettings before, CMachineSettings after)
        : m_before(std::move(before)), m_after(std::move(after))
    {
        m_nCommandId = CActionPrjDefaults::kDefaultsChanged;
    }

    void Undo(COru4Doc& document) override { Restore(document, m_before); }
    void Redo(COru4Doc& document) override { Restore(document, m_after); }

private:
    static void Restore(COru4Doc& document, const CMachineSettings& settings) { document.m_project.machine = settings; }

    CMachineSettings m_before;
    CMachineSettings m_after;
};

bool COru4Doc::SetMachineSettings(const CMachineSettings& settings)
{
    if (settings == m_project.machine)
        return false;
    // Built before the assignment below, while the project still holds the old values. Equal
    // settings have already returned, so they leave neither a step nor a modified flag.
    AddUndoAction(std::make_unique<CActionMachineSettings>(m_project.machine, settings));
    m_project.machine = settings;
    SetModifiedFlag(true);
    return true;
}

} // namespace corvantia
