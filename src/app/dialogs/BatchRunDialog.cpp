#include "app/dialogs/BatchRunDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvantia {

QLabel* CBatchRunDialog::Caption(const char* text)
{
    return new QLabel(QString::fromUtf8(text), this);
}

QPushButton* CBatchRunDialog::MakeCancelButton()
{
    m_cancel = new QPushButton(tr("Cancel"), this);
    connect(m_cancel, &QPushButton::clicked, this, &CBatchRunDialog::OnCancel);
    return m_cancel;
}

void CBatchRunDialog::Browse(QLineEdit& edit)
{
    const QString chosen = QFileDialog::getExistingDirectory(this, QString(), edit.text());
    if (!chosen.isEmpty())
        edit.setText(chosen);
}

void CBatchRunDialog::BeginRun()
{
    m_bCancel = false;
    m_bRunning = true;
}

void CBatchRunDialog::PumpWaitingMessages()
{
    QApplication::processEvents(QEventLoop::AllEvents);
    // A program that is quitting stops the run after this file.
    if (QCoreApplication::closingDown())
        m_bCancel = true;
}

void CBatchRunDialog::OnCancel()
{
    m_bCancel = true;
    m_cancel->setEnabled(false);
}

void CBatchRunDialog::reject()
{
    // Escape during a run asks it to stop; otherwise it closes the dialog.
    if (m_bRunning)
        OnCancel();
    else
        QDialog::reject();
}

void CBatchRunDialog::closeEvent(QCloseEvent* event)
{
    if (m_bRunning) {
        OnCancel();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace corvantia
