#include "app/ui/MenuDecoration.h"

#include "app/frame/Commands.h"
#include "app/ui/VirtualKeys.h"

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

} // namespace corvantia
