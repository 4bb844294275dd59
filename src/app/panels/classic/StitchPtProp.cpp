/*
 * Edits one stitch through a StitchPointEdit that is read from the page context on first
 * activation and written back by Apply(). A click on a radio button changes the edit's kind at
 * once, while X and Y stay in their boxes until UpdateData(true) collects them in OnApply(). The
 * page is offered just for a selection of exactly one object.
 */
#include "app/panels/classic/StitchPtProp.h"

#include "document/pages/PageContext.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace corvantia {

CStitchPtProp::CStitchPtProp() : COru4PropertyPage(kPageId, kCaption)
{
    auto* position = new QGroupBox("Position", this);
    auto* form = new QFormLayout(position);
    m_x = new QSpinBox(position);
    m_y = new QSpinBox(position);
    // The position is held in 16 bits: the boxes take nothing beyond.
    for (QSpinBox* box : {m_x, m_y}) {
        box->setRange(StitchPointEdit::kLowest, StitchPointEdit::kHighest);
        connect(box, &QSpinBox::valueChanged, this, [this] { SetModified(); });
    }
    form->addRow("X:", m_x);
    form->addRow("Y:", m_y);
    m_kinds = new QButtonGroup(this);
    auto* normal = new QRadioButton("Normal Stitch", this);
    auto* jump = new QRadioButton("Jump Stitch", this);
    m_kinds->addButton(normal, StitchPointEdit::kNormal);
    m_kinds->addButton(jump, StitchPointEdit::kJump);
    connect(m_kinds, &QButtonGroup::idClicked, this, [this](int kind) {
        m_edit.kind = kind;
        SetModified();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(position);
    layout->addWidget(normal);
    layout->addWidget(jump);
    layout->addStretch();
}

QRadioButton& CStitchPtProp::KindButton(int kind) const
{
    return *static_cast<QRadioButton*>(m_kinds->button(kind));
}

bool CStitchPtProp::IsPageSkipped() const
{
    const CPageContext& context = PageContext();
    return context.mode != PageMode::kSelectionByPage || context.objects.size() != 1;
}

bool CStitchPtProp::OnSetActive()
{
    COru4PropertyPage::OnSetActive();
    // Coming back to the page skips this block, so values typed but not yet applied survive a
    // visit to another page.
    if (!m_bActivated) {
        m_bActivated = true;
        m_edit = StitchPointEdit::FromPageContext();
        UpdateData(false);
        m_nModified = kUnmodified;
        NotifySheet();
    }
    return true;
}

bool CStitchPtProp::UpdateData(bool save)
{
    if (save) {
        m_edit.x = m_x->value();
        m_edit.y = m_y->value();
        return true;
    }
    // Without the blockers, setValue() would reach SetModified() and mark the page as edited
    // merely by showing it.
    const QSignalBlocker quietX(m_x);
    const QSignalBlocker quietY(m_y);
    m_x->setValue(m_edit.x);
    m_y->setValue(m_edit.y);
    // An exclusive group refuses to uncheck its checked button; lifting that lets both go off when
    // the kind matches neither.
    m_kinds->setExclusive(false);
    for (QAbstractButton* button : m_kinds->buttons())
        button->setChecked(m_kinds->id(button) == m_edit.kind);
    m_kinds->setExclusive(true);
    return true;
}

bool CStitchPtProp::OnApply()
{
    if (IsModified() && UpdateData(true))
        m_edit.Apply();
    return COru4PropertyPage::OnApply();
}

} // namespace corvantia
