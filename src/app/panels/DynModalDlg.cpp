/*
 * Hosts controls built at run time in a content widget above a fixed row of buttons. The first
 * show event builds, places and loads them, so the overrides of a subclass are in force by then,
 * which they would not be in the constructor. Help is looked up by the key of the control under a
 * screen position, from either a What's This request or F1.
 */
#include "app/panels/DynModalDlg.h"

#include "app/panels/PropertyHelp.h"

#include <QCursor>
#include <QDialogButtonBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvantia {

CDynModalDlg::CDynModalDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Modal Dialog"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    m_content = new QWidget(this);
    // The controls go into the content widget, which keeps them apart from the button row.
    SetParentWindow(m_content);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The reset role emits neither accepted nor rejected, so this button leaves the dialog open.
    m_saveAsDefaults = buttons->addButton(tr("Save As Defaults"), QDialogButtonBox::ResetRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_saveAsDefaults, &QPushButton::clicked, this, [this] { OnSaveAsDefaults(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_content, 1);
    layout->addWidget(buttons);
}

CDynModalDlg::~CDynModalDlg() = default;

void CDynModalDlg::InitControls()
{
    BuildControls();
    ArrangeControls();
    PlaceControls();
    SetBuilt(true);
    // The dialog grows to its controls and never shrinks below the size it was given.
    const QRect extent = ContentExtent();
    // An extent of 300 by 200 gives a minimum of 320 by 220. It can be measured only after the
    // controls are placed.
    m_content->setMinimumSize(extent.width() + kContentMargin, extent.height() + kContentMargin);
    ResetControlState();
    LoadValues();
    RefreshControl();
}

void CDynModalDlg::showEvent(QShowEvent* event)
{
    // A later show keeps the controls and their values and does not load again.
    if (!IsBuilt())
        InitControls();
    QDialog::showEvent(event);
}

bool CDynModalDlg::ShowHelpAt(const QPoint& globalPosition)
{
    const std::string key = KeyAt(m_content->mapFromGlobal(globalPosition));
    return ShowHelpPopup(this, globalPosition, key.empty() ? key : WrapHelpText(HelpText(key)));
}

bool CDynModalDlg::event(QEvent* event)
{
    if (event->type() == QEvent::WhatsThis && ShowHelpAt(static_cast<QHelpEvent*>(event)->globalPos()))
        return true;
    return QDialog::event(event);
}

/// F1 asks for the help of the control under the mouse.
void CDynModalDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && ShowHelpAt(QCursor::pos()))
        return;
    QDialog::keyPressEvent(event);
}

} // namespace corvantia
