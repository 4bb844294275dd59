#include "app/ui/MenuDecoration.h"

#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/ui/VirtualKeys.h"

#include <QAction>
#include <QKeySequence>

namespace corvantia {

namespace {

std::string KeyText(const AccelEntry& entry)
{
    std::string text;
    if (entry.flags & FALT)
        text += "Alt+";
    if (entry.flags & FCONTROL)
        text += "Ctrl+";
    if (entry.flags & FSHIFT)
        text += "Shift+";
    if (entry.flags & FVIRTKEY)
        text += VirtualKeyName(entry.key);
    else
        text += static_cast<char>(entry.key);
    return text;
}

} // namespace

std::string AppendAccelName(const std::string& text, int command, const AccelTable& table)
{
    std::string result = text;
    if (const std::size_t tab = result.find('\t'); tab != std::string::npos && tab > 0)
        result.erase(tab);
    bool first = true;
    for (auto entry = table.rbegin(); entry != table.rend(); ++entry) {
        if (entry->command != command)
            continue;
        result += first ? "\t" : ", ";
        result += KeyText(*entry);
        first = false;
    }
    return result;
}

void InstallActionShortcuts(const std::map<int, QAction*>& actions, const AccelTable& table)
{
    std::map<int, QList<QKeySequence>> keys;
    for (const AccelEntry& entry : table) {
        int qtKey = (entry.flags & FVIRTKEY) ? QtKeyFromVirtualKey(entry.key) : QChar(entry.key).toUpper().unicode();
        if (qtKey == 0)
            continue;
        if (entry.flags & FCONTROL)
            qtKey |= Qt::ControlModifier;
        if (entry.flags & FALT)
            qtKey |= Qt::AltModifier;
        if (entry.flags & FSHIFT)
            qtKey |= Qt::ShiftModifier;
        QList<QKeySequence>& list = keys[entry.command];
        if (!list.contains(QKeySequence(qtKey)))
            list.append(QKeySequence(qtKey));
    }
    for (const auto& [id, action] : actions) {
        const auto found = keys.find(id);
        action->setShortcuts(found == keys.end() ? QList<QKeySequence>{} : found->second);
        // Menus show every key of a command, not only the first.
        const std::string menuText = action->property(kMenuTextProperty).toString().toStdString();
        action->setText(QString::fromStdString(AppendAccelName(menuText, id, table)));
    }
}

} // namespace corvantia
