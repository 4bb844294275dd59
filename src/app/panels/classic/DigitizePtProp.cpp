/*
 * Lets the user set one wireframe point's coordinates and kind by hand. The point is read from the
 * page context into m_edit on first activation, and UpdateData then carries values between m_edit
 * and the widgets in both directions. OnApply runs m_edit's own Apply only once the boxes have
 * been read without error.
 */
#include "app/panels/classic/DigitizePtProp.h"

#include "app/panels/classic/PageControls.h"
#include "document/pages/PageContext.h"
#include "document/pages/PageExchange.h"
#include "platform/host/Prompts.h"
#include "platform/text/StringTable.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvantia {

CDigitizePtProp::CDigitizePtProp() : COru4PropertyPage(kPageId, kCaption)
{
    auto* layout = new QVBoxLayout(this);
    auto* kinds = new QHBoxLayout;
    m_kinds = new QButtonGroup(this);
    for (const auto& [text, kind] :
        {std::pair{"Straight", WireframePointEdit::kStraight}, std::pair{"Curve", WireframePointEdit::kCurve}}) {
        auto* radio = new QRadioButton(text, this);
        // The kind constant doubles as the button id, so checkedId and KindButton need no mapping.
        m_kinds->addButton(radio, kind);
        kinds->addWidget(radio);
    }
    kinds->addStretch();
    layout->addLayout(kinds);
    connect(m_kinds, &QButtonGroup::idClicked, this, [this] { SetModified(); });
    auto* form = new QFormLayout;
    m_x = new QLineEdit(this);
    m_y = new QLineEdit(this);
    form->addRow("X:", m_x);
    form->addRow("Y:", m_y);
    layout->addLayout(form);
    layout->addStretch();
    // textEdited fires for typing but not for setText, so filling the boxes does not mark the page
    // modified. Leaving a box reads both at once, which reports a bad number before Apply.
    for (QLineEdit* edit : {m_x, m_y}) {
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
        connect(edit, &QLineEdit::editingFinished, this, [this] { UpdateData(true); });
    }
}

// The kind has to be kStraight or kCurve, since the group holds no button under another id.
QRadioButton& CDigitizePtProp::KindButton(int kind) const
{
    return *static_cast<QRadioButton*>(m_kinds->button(kind));
}

bool CDigitizePtProp::IsPageSkipped() const
{
    const CPageContext& context = PageContext();
    return context.mode != PageMode::kSelectionByPage || !context.selectedPoint || context.objects.empty();
}

bool CDigitizePtProp::OnSetActive()
{
    if (!COru4PropertyPage::OnSetActive())
        return false;
    // Loading happens once; coming back to the page later keeps what the user has typed.
    if (!m_bActivated) {
        m_edit = WireframePointEdit::FromPageContext();
        UpdateData(false);
        m_bActivated = true;
        SetModified(kUnmodified);
    }
    return true;
}

bool CDigitizePtProp::UpdateData(bool save)
{
    if (!save) {
        m_x->setText(QString::number(m_edit.x));
        m_y->setText(QString::number(m_edit.y));
        const bool choosable = m_edit.kind != WireframePointEdit::kFixedKind;
        for (QAbstractButton* button : m_kinds->buttons())
            button->setVisible(choosable);
        if (choosable)
            KindButton(m_edit.kind).setChecked(true);
        return true;
    }
    // The boxes are read into a copy, so a refused Y also discards an X that was already read, and
    // m_edit stays consistent.
    WireframePointEdit edit = m_edit;
    for (auto [box, value] : {std::pair{m_x, &edit.x}, std::pair{m_y, &edit.y}}) {
        if (!ExchangeWholeNumber(*box, true, *value))
            return false;
        // A position cannot be left blank.
        if (*value == PageMixed::kInt) {
            CurrentPrompts().Tell(LookupText(PageText::kValidNumber), PromptIcon::Warning);
            PrepareEdit(*box);
            return false;
        }
    }
    // checkedId is -1 while no button is checked, and the loaded kind then stays.
    if (edit.kind != WireframePointEdit::kFixedKind && m_kinds->checkedId() >= 0)
        edit.kind = m_kinds->checkedId();
    m_edit = edit;
    return true;
}

bool CDigitizePtProp::OnApply()
{
    if (IsModified()) {
        if (!UpdateData(true))
            return false;
        if (!m_edit.Apply())
            return false;
    }
    return COru4PropertyPage::OnApply();
}

} // namespace corvantia
