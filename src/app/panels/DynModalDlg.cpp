#include "app/panels/DynModalDlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvantia {

CDynModalDlg::CDynModalDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Modal Dialog"));
    m_content = new QWidget(this);
    SetParentWindow(m_content);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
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
    m_content->setMinimumSize(extent.width() + kContentMargin, extent.height() + kContentMargin);
    ResetControlState();
    LoadValues();
    RefreshControl();
}

void CDynModalDlg::showEvent(QShowEvent* event)
{
    if (!IsBuilt())
        InitControls();
    QDialog::showEvent(event);
}

} // namespace corvantia
