#include "app/panels/classic/PageControls.h"

#include "document/pages/PageExchange.h"
#include "platform/host/Prompts.h"
#include "platform/numbers/NumberText.h"
#include "platform/text/StringTable.h"

#include <QLineEdit>

namespace corvantia {

void PrepareEdit(QLineEdit& edit)
{
    edit.setFocus();
    edit.selectAll();
}

bool ExchangeNumber(QLineEdit& edit, bool save, double& value, double mixed)
{
    if (!save) {
        edit.setText(value == mixed ? QString() : QString::fromStdString(FormatGeneral(value)));
        return true;
    }
    const QString text = edit.text().trimmed();
    if (text.isEmpty()) {
        value = mixed;
        return true;
    }
    const auto number = ParseNumber(text.toStdString());
    if (!number) {
        CurrentPrompts().Tell(LookupText(PageText::kValidNumber), PromptIcon::Warning);
        PrepareEdit(edit);
        return false;
    }
    value = *number;
    return true;
}

bool ExchangeNumber(QLineEdit& edit, bool save, float& value, float mixed)
{
    double wide = value;
    if (!ExchangeNumber(edit, save, wide, mixed))
        return false;
    value = static_cast<float>(wide);
    return true;
}

bool ExchangeWholeNumber(QLineEdit& edit, bool save, int& value)
{
    if (!save) {
        edit.setText(QString::fromStdString(FormatIntOrMixed(value)));
        return true;
    }
    const auto number = ParseIntOrMixed(edit.text().trimmed().toStdString());
    if (!number) {
        CurrentPrompts().Tell(LookupText(PageText::kValidNumber), PromptIcon::Warning);
        PrepareEdit(edit);
        return false;
    }
    value = *number;
    return true;
}

} // namespace corvantia
