#pragma once

#include <string>

class QPoint;
class QWidget;

namespace corvantia {

/// The object name of the help window.
inline constexpr const char* kHelpPopupName = "PropertyHelp";

/// The key that a property's help is kept under: without the page's key prefix, and without the level of an
/// automatic setting ("underlay.auto2.primary.Type" has the help of "underlay.primary.Type").
std::string PropertyHelpKey(std::string key, const std::string& prefix);

/// A help text as it is shown: line breaks written as "&#10;" become real ones, and a line breaks at the first
/// space after 64 characters.
std::string WrapHelpText(const std::string& text);

/// Shows a help text in a small light yellow window at a place on the screen until the next click; nothing for an
/// empty text. False when nothing was shown.
bool ShowHelpPopup(QWidget* parent, const QPoint& globalPosition, const std::string& text);

} // namespace corvantia
