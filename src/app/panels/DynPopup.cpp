/*
 * Shows property groups in a popup window and writes edits back to the selected objects. Open
 * stores the property store, document and opener, then Layout builds the controls once, loads
 * their values and fits the window to them. A changed control goes through its definition in the
 * store to the selection. Closing applies typed input first, and a shared marker tells whether a
 * popup is open; it outlasts the close when the click fell on the opener.
 */
#include "app/panels/DynPopup.h"

#include "app/panels/PropertyBinding.h"
#include "app/panels/SelectionProperties.h"
#include "properties/store/PropManagerBase.h"
#include "properties/store/PropertyGroup.h"
#include "properties/values/ListDef.h"
#include "properties/values/ValueDef.h"

#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>

namespace corvantia {
namespace {

/// The size of the working area in which the controls are first laid out.
constexpr int kWorkingExtent = 500;
constexpr int kInitialExtent = 100;

} // namespace

CDynPopupOwner::~CDynPopupOwner()
{
    // The pointer is null if the popup is already gone, and deleting null does nothing.
    delete m_openPopup.data();
}

CDynPopup::CDynPopup() : QWidget(nullptr, Qt::Popup)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    SetParentWindow(this);
}

CDynPopup::~CDynPopup()
{
    // Deactivated leaves the marker set after a click on the opener, so it is cleared here, when
    // the closed popup is deleted.
    if (m_closedByOpener) {
        m_closedByOpener = false;
        PopupMarker() = 0;
    }
}

bool CDynPopup::Open(
    int x, int y, QWidget* opener, CPropManagerBase* manager, COru4Doc* document, CDynPopupOwner* owner)
{
    // The owner's guarded pointer forgets the popup by itself once it is deleted.
    if (owner)
        owner->m_openPopup = this;
    m_manager = manager;
    m_document = document;
    m_opener = opener;
    // The font must be set before Layout, because GetControlFont hands it to the controls being
    // built.
    m_font = QFont(kFontFace);
    m_font.setPixelSize(kFontPixels);
    m_font.setWeight(QFont::Normal);
    setFont(m_font);
    setGeometry(x, y, kInitialExtent, kInitialExtent);
    show();
    m_requested = QPoint(x, y);
    Layout();
    PopupMarker() = kPopupOpenMarker;
    return true;
}

void CDynPopup::Layout(CPropManagerBase* manager, COru4Doc* document)
{
    m_manager = manager;
    m_document = document;
    Layout();
}

void CDynPopup::Layout()
{
    const QPoint corner = geometry().topLeft();
    // Gives the controls room while they are arranged; the window is cut to their extent
    // afterwards.
    setGeometry(QRect(corner, QSize(kWorkingExtent, kWorkingExtent)));
    if (!IsBuilt()) {
        BuildControls();
        ArrangeControls();
        PlaceControls();
        SetBuilt(true);
    }
    ResetControlState();
    LoadValues();
    RefreshControl();

    const QRect extent = ContentExtent();
    const QSize size(extent.width() + kContentMargin, extent.height() + kContentMargin);
    if (size != this->size())
        resize(size);
    const QScreen* screen = this->screen();
    const int screenHeight = screen ? screen->geometry().height() : 0;
    // In the lower half of the screen the popup opens above its opener. On a screen 1080 high,
    // with y = 800, an opener 24 high and a popup 110 high, the top goes to 800 - 24 - 110 = 666.
    if (m_opener && m_requested.y() > screenHeight / 2)
        move(corner.x(), m_requested.y() - m_opener->height() - height());
}

bool CDynPopup::LoadValues()
{
    if (!m_manager)
        return true;
    for (const std::string& name : m_groupNames)
        if (const PropertyGroup* group = m_manager->FindGroup(name))
            for (const CValueDef* definition : group->definitions)
                if (definition)
                    LoadDefinition(*this, *definition, m_manager->GetObjectCount());
    return true;
}

int CDynPopup::GetComboItems(const std::string& key, std::vector<std::string>& names, std::vector<int>& values)
{
    if (m_manager)
        FillComboItems(*m_manager, m_groupNames, key, names, values);
    return 1;
}

void CDynPopup::OnValueChanged(const std::string& key)
{
    if (!m_manager || !m_document)
        return;
    CValueDef* definition = FindDefinition(*m_manager, m_groupNames, key);
    if (!definition)
        return;
    // A mixed value read back from a control is never written into the objects.
    if (!ReadControl(*this, key, *definition))
        return;
    // Only the changed key is passed on, so the group's other properties are not applied along
    // with it.
    ApplySelectionProperties(*m_document, *m_manager, {key});
}

void CDynPopup::Deactivated()
{
    // Moves the focus off a child control before the typed values are applied.
    setFocus();
    ApplyValues();
    if (m_opener) {
        const QRect openerRect(m_opener->mapToGlobal(QPoint(0, 0)), m_opener->size());
        if (openerRect.contains(QCursor::pos()))
            m_closedByOpener = true;
    }
    if (!m_closedByOpener)
        PopupMarker() = 0;
    // The click that closed the popup goes on to the window under it, unless it landed on the opener: that
    // click only closes the popup.
    setAttribute(Qt::WA_NoMouseReplay, m_closedByOpener);
}

void CDynPopup::closeEvent(QCloseEvent* event)
{
    // A further close event must not apply the values twice.
    if (!m_closing) {
        m_closing = true;
        Deactivated();
    }
    QWidget::closeEvent(event);
}

void CDynPopup::keyPressEvent(QKeyEvent* event)
{
    // Enter applies without closing. If ApplyValues fails, the key goes on to the base class,
    // which also closes a popup on Escape.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && ApplyValues()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CDynPopup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = 2;
    frame.state |= QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
}

} // namespace corvantia
