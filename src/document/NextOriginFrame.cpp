// The letter frame that the alphabet editor hands the document, and the commands that work on it.
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/design/Design.h"
#include "objects/special/NextOrigin.h"

namespace corvantia {

void COru4Doc::SetNextOriginFrame(std::unique_ptr<CNextOrigin> frame)
{
    m_pNextOrigin = std::move(frame);
    UpdateViews(nullptr, HintReplacedElements);
}

std::unique_ptr<CNextOrigin> COru4Doc::TakeNextOriginFrame()
{
    std::unique_ptr<CNextOrigin> frame = std::move(m_pNextOrigin);
    if (frame)
        UpdateViews(nullptr, HintReplacedElements);
    return frame;
}

void COru4Doc::ReplaceDesignObjects(CDesign& design, std::vector<std::unique_ptr<COutlines>> objects)
{
    // The selection and the insertion point may lie among the objects that go.
    ClearSelection();
    design.DeleteChildren();
    for (std::unique_ptr<COutlines>& object : objects)
        design.AddChild(std::move(object));
}

bool COru4Doc::ConvertFrameObjectsToWireframe()
{
    if (!m_pNextOrigin || m_pNextOrigin->Objects().empty())
        return false;
    CDesign* design = m_pCurrentDesign ? m_pCurrentDesign : GetDesign(0);
    if (!design)
        return false;
    BeginUndoAction(ActionMode::DesignSet);
    std::vector<std::unique_ptr<COutlines>> objects = std::move(m_pNextOrigin->Objects());
    m_pNextOrigin->ReleaseObjects();
    ReplaceDesignObjects(*design, std::move(objects));
    EndUndoAction(false, 0, HintWireframesReplaced);
    return true;
}

} // namespace corvantia
