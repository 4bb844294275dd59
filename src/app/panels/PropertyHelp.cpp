/*
 * Turns a property's key and raw help text into what the user sees: the key is reduced to its help
 * key, the text is wrapped, and the result is shown in a popup.
 */
#include "app/panels/PropertyHelp.h"

#include <QLabel>

#include <string_view>

namespace corvantia {

namespace {

constexpr std::string_view kWrittenLineBreak = "&#10;";
constexpr std::string_view kLineBreak = "\r\n";
constexpr std::size_t kHelpLineLength = 64;
constexpr const char* kHelpStyle = "QLabel { background: rgb(255, 255, 208); padding: 10px; }";
constexpr std::string_view kAutomaticLevels[]
    = {"auto0.", "auto1.", "auto2.", "auto3.", ".auto0", ".auto1", ".auto2", ".auto3"};

} // namespace

std::string PropertyHelpKey(std::string key, const std::string& prefix)
{
    if (!prefix.empty() && key.starts_with(prefix))
        key.erase(0, prefix.size());
    // The "auto2." form removes a level at the start or middle of a key, and the ".auto2" form one
    // at the end: "underlay.auto2" becomes "underlay".
    for (const std::string_view level : kAutomaticLevels)
        for (std::size_t at = key.find(level); at != std::string::npos; at = key.find(level))
            key.erase(at, level.size());
    return key;
}

std::string WrapHelpText(const std::string& text)
{
    std::string wrapped;
    std::size_t sinceBreak = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (std::string_view(text).substr(at).starts_with(kWrittenLineBreak)) {
            wrapped += kLineBreak;
            sinceBreak = 0;
            // The loop's own increment skips the fifth character of the mark.
            at += kWrittenLineBreak.size() - 1;
            continue;
        }
        const char c = text[at];
        // The space gives way to the break, so a word longer than the limit stays whole.
        if (c == ' ' && sinceBreak > kHelpLineLength) {
            wrapped += kLineBreak;
            sinceBreak = 0;
            continue;
        }
        wrapped += c;
        sinceBreak = c == '\r' || c == '\n' ? 0 : sinceBreak + 1;
    }
    return wrapped;
}

bool ShowHelpPopup(QWidget* parent, const QPoint& globalPosition, const std::string& text)
{
    if (text.empty())
        return false;
    auto* help = new QLabel(QString::fromStdString(text), parent, Qt::Popup);
    // The popup deletes itself when closed, so no pointer to it is kept.
    help->setAttribute(Qt::WA_DeleteOnClose);
    help->setObjectName(kHelpPopupName);
    help->setStyleSheet(kHelpStyle);
    help->adjustSize();
    help->move(globalPosition);
    help->show();
    return true;
}

} // namespace corvantia
