#include "app/panels/options/OptionPage.h"

#include "app/panels/classic/PageControls.h"
#include "document/pages/PageExchange.h"
#include "platform/host/Prompts.h"
#include "platform/numbers/NumberText.h"
#include "platform/text/StringTable.h"

#include <QLineEdit>

#include <climits>
#include <cmath>

namespace corvantia {

namespace {

bool RefuseText(QLineEdit& edit)
{
    CurrentPrompts().Tell(LookupText(PageText::kValidNumber), PromptIcon::Warning);
    PrepareEdit(edit);
    return false;
}

} // namespace

COptionPage::COptionPage(std::string caption) : m_caption(std::move(caption))
{
}

void COptionPage::Initialize()
{
    if (m_initialized)
        return;
    m_initialized = true;
    OnInitDialog();
}

void COptionPage::SetModified(bool modified)
{
    m_modified = modified;
    if (m_modifiedListener)
        m_modifiedListener();
}

bool COptionPage::OnApply()
{
    SetModified(false);
    return true;
}

bool COptionPage::ExchangeInt(QLineEdit& edit, bool save, int& value, int minimum, int maximum)
{
    if (!save) {
        edit.setText(QString::number(value));
        return true;
    }
    bool whole = false;
    const int number = edit.text().trimmed().toInt(&whole);
    if (!whole)
        return RefuseText(edit);
    if (!CheckRange(number, minimum, maximum)) {
        PrepareEdit(edit);
        return false;
    }
    value = number;
    return true;
}

bool COptionPage::ExchangeDouble(QLineEdit& edit, bool save, double& value, double minimum, double maximum)
{
    if (!save) {
        edit.setText(QString::fromStdString(FormatGeneral(value)));
        return true;
    }
    const auto number = ParseNumber(edit.text().trimmed().toStdString());
    if (!number || !std::isfinite(*number))
        return RefuseText(edit);
    if (!CheckRange(*number, minimum, maximum)) {
        PrepareEdit(edit);
        return false;
    }
    value = *number;
    return true;
}

} // namespace corvantia
