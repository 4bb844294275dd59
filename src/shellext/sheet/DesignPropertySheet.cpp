/*
 * Shows the pages of a shell extension object as tabs of a dialog and has their changes written.
 * The constructor lets the extension add its pages, then hooks the change callback of its group
 * names handler. Apply and OK both go through ApplyPages, which asks that handler to write, and
 * the Apply button follows the handler's modified state. The handler can be null, so each use
 * tests for it.
 */
#include "shellext/sheet/DesignPropertySheet.h"

#include "shellext/names/NamSelBase.h"
#include "shellext/thumbnail/ShlExtn.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace corvantia::shellext {

CDesignPropertySheet::CDesignPropertySheet(std::unique_ptr<CShlExtn> extension, QWidget* parent)
    : QDialog(parent), m_extension(std::move(extension)), m_pages(new QTabWidget),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply))
{
    setObjectName(QStringLiteral("DesignPropertySheet"));
    const std::filesystem::path file(m_extension->GetPath());
    setWindowTitle(tr("%1 Properties").arg(QString::fromStdString(file.filename().string())));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(m_buttons);
    m_buttons->button(QDialogButtonBox::Apply)->setEnabled(false);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] { ApplyPages(); });
    // The tab widget becomes the page's parent and deletes it, which is why the unique pointer
    // gives it up with release.
    m_extension->AddPages([this](std::unique_ptr<QWidget> page, const QString& title) {
        m_pages->addTab(page.release(), title);
        return true;
    });
    if (CNamSelBase* names = m_extension->GroupNamesHandler())
        names->changed = [this] { PageChanged(); };
}

void CDesignPropertySheet::keyPressEvent(QKeyEvent* event)
{
    // Return in a field of a page belongs to the page (it adds a typed name); it does not close the sheet.
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // A QLineEdit signals returnPressed but leaves the key event unaccepted, so it travels up to
    // the dialog, where QDialog would press the default button.
    if (returnKey && qobject_cast<QLineEdit*>(focusWidget())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Members are destroyed before the QDialog base deletes its child widgets, so without this delete
// the pages would outlive m_extension. A deleted child leaves its parent's list, so it is not
// deleted twice.
CDesignPropertySheet::~CDesignPropertySheet()
{
    // The pages' widgets go before the handler that serves them.
    delete m_pages;
}

int CDesignPropertySheet::PageCount() const
{
    return m_pages->count();
}

bool CDesignPropertySheet::ApplyPages()
{
    CNamSelBase* names = m_extension->GroupNamesHandler();
    // A sheet without a handler has nothing to write and counts as written, so OK can close it.
    const bool written = !names || names->Apply();
    // Read again after writing: if the handler still reports changes, Apply stays enabled for
    // another try.
    m_buttons->button(QDialogButtonBox::Apply)->setEnabled(names && names->IsModified());
    return written;
}

void CDesignPropertySheet::accept()
{
    if (ApplyPages())
        QDialog::accept();
}

void CDesignPropertySheet::PageChanged()
{
    // Asks the handler instead of simply enabling the button, so Apply goes grey again once
    // nothing differs.
    const CNamSelBase* names = m_extension->GroupNamesHandler();
    m_buttons->button(QDialogButtonBox::Apply)->setEnabled(names && names->IsModified());
}

} // namespace corvantia::shellext
