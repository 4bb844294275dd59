#include "app/bars/DynamicPropertyBar.h"

namespace corvantia {

CDynamicPropertyBar::CDynamicPropertyBar(QWidget* parent) : QWidget(parent)
{
    m_normalFont.setFamily(kNormalFontFace);
    m_normalFont.setPixelSize(kNormalFontPixels);
    m_normalFont.setWeight(QFont::Normal);
    m_normalFont.setStyleHint(QFont::SansSerif);
    SetParentWindow(this);
}

CDynamicPropertyBar::~CDynamicPropertyBar() = default;

void CDynamicPropertyBar::Create()
{
    if (IsBuilt())
        return;
    setFont(m_normalFont);
    BuildControls();
    SetBuilt(true);
    AfterBuild();
    ArrangeControls();
    PlaceControls();
}

void CDynamicPropertyBar::SetPropertyManager(CPropManagerBase* manager, COru4Doc* document)
{
    m_manager = manager;
    m_document = document;
}

void CDynamicPropertyBar::PlaceControls()
{
    const QRect extent = ContentExtent();
    setFixedSize(extent.size());
}

} // namespace corvantia
