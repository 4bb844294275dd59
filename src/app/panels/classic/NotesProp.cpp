#include "app/panels/classic/NotesProp.h"

#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace corvantia {

CNotesProp::CNotesProp() : COru4PropertyPage(kPageId, kCaption)
{
    auto* layout = new QVBoxLayout(this);
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName("edit1002");
    m_edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_edit);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        if (m_bActivated)
            SetModified();
    });
}

bool CNotesProp::OnSetActive()
{
    if (!COru4PropertyPage::OnSetActive())
        return false;
    if (m_bActivated)
        return true;
    if (const COru4Doc* document = PageContext().document)
        m_values.Load(*document);
    UpdateData(false);
    m_bActivated = true;
    SetModified(kUnmodified);
    return true;
}

bool CNotesProp::UpdateData(bool save)
{
    // The edit breaks lines at LF; the notes keep CR LF.
    if (save) {
        m_values.text = CNotesValues::WithCrLf(m_edit->toPlainText().toStdString());
    } else {
        QString shown = QString::fromStdString(m_values.text);
        shown.replace("\r\n", "\n");
        m_edit->setPlainText(shown);
    }
    return true;
}

bool CNotesProp::OnApply()
{
    if (IsModified()) {
        UpdateData(true);
        if (COru4Doc* document = PageContext().document)
            m_values.Store(*document);
    }
    return COru4PropertyPage::OnApply();
}

} // namespace corvantia
