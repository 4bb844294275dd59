#include "app/frame/FabricStyleBoxLink.h"

#include "app/frame/MainFrame.h"
#include "document/UpdateHints.h"

namespace corvantia {
namespace {

/// The hints that follow a change of the project's style: its own step and the restored project of Undo or Redo.
bool MayChangeStyle(int hint)
{
    return hint == HintAll || hint == HintObjectsChanged || hint == HintReplacedElements || hint == HintDocumentOpened;
}

} // namespace

CFabricStyleBoxLink::CFabricStyleBoxLink(CDesignDocuments& documents, CMainFrame& frame)
    : QObject(&frame), CActiveDesignObserver(documents), m_frame(&frame)
{
    Refresh();
}

void CFabricStyleBoxLink::Refresh()
{
    FollowActiveDesign();
}

void CFabricStyleBoxLink::OnUpdate(COru4Doc&, const CDocumentObserver*, int hint, COutlines*)
{
    if (m_frame && MayChangeStyle(hint))
        m_frame->SelectDocumentFabricStyle();
}

} // namespace corvantia
