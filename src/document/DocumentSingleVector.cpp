#include "document/Oru4Doc.h"

#include "document/SingleVectorTool.h"
#include "document/UpdateHints.h"

namespace corvantia {

void COru4Doc::StartSingleVector(
    bool start, bool keepOwnColours, int requestedType, bool complexFill, bool flatten, double overlap)
{
    m_pSingleVectorTool.reset();
    if (!start)
        return;
    m_pSingleVectorTool = std::make_unique<CSingleVectorTool>();
    const CSingleVectorTool::Outcome outcome
        = m_pSingleVectorTool->Convert(*this, nullptr, keepOwnColours, requestedType, complexFill, flatten, overlap);
    if (outcome == CSingleVectorTool::Outcome::End)
        m_pSingleVectorTool.reset();
    UpdateViews(nullptr, HintDesignChanged);
}

void COru4Doc::SingleVectorCommand(const std::string& command)
{
    if (!m_pSingleVectorTool)
        return;
    // The tool is let go only once it has finished with the command.
    if (m_pSingleVectorTool->OnCommand(*this, command) == CSingleVectorTool::Outcome::End) {
        m_pSingleVectorTool.reset();
        UpdateViews(nullptr, HintDesignChanged);
    }
}

void COru4Doc::UpdateSingleVectorTool()
{
    if (!m_pSingleVectorTool)
        return;
    if (m_pSingleVectorTool->OnSelectionChanged(*this) == CSingleVectorTool::Outcome::End) {
        m_pSingleVectorTool.reset();
        UpdateViews(nullptr, HintDesignChanged);
    }
}

} // namespace corvantia
