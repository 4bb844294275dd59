#include "app/view/Oru4View.h"
#include "app/view/ViewRenderer.h"
#include "document/Oru4Doc.h"
#include "styles/PrjDefaults.h"

namespace corvantia {

namespace {

/// The plain refresh: every view of the document redraws all it shows.
constexpr int kHintRefresh = 0;

} // namespace

bool COru4View::ShowsIn3D() const
{
    return CViewRenderer::ShowsThreads(m_document);
}

void COru4View::ToggleShowIn3D()
{
    CPrjDefaults& defaults = m_document.GetPrjDefaults();
    defaults.ShowIn3D = defaults.ShowIn3D != 0 ? 0 : 1;
    // The design file keeps the switch with the project.
    m_document.SetModifiedFlag(true);
    m_document.UpdateViews(nullptr, kHintRefresh);
    InputStateChanged();
}

} // namespace corvantia
