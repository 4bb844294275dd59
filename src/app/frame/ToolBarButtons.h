#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvantia {

/// A separator in a list of tool-bar buttons.
inline constexpr int kSeparatorButton = 0;

/// The commands that the customise dialog of a tool bar offers, in the order it lists them; empty for a bar
/// that cannot be customised. In shuttle mode the object bar offers the shuttle commands too.
std::vector<int> OfferedButtons(int barId, bool shuttleMode);

/// The settings form of a bar's buttons: the command numbers in order, separators as 0, joined by commas.
std::string ButtonsText(std::span<const int> buttons);
/// The buttons of a settings text; nothing when the text is not a list of numbers.
std::optional<std::vector<int>> ParseButtonsText(std::string_view text);

} // namespace corvantia
