#pragma once

#include <array>

namespace corvantia {

/// The numbers of the top-level rules of the command grammar ("commands.gram"), by what the phrases of each ask.
namespace CommandRule {
constexpr int kSleep = 1;
constexpr int kInput = 1000;
constexpr int kDisplay = 1401;
constexpr int kEditing = 1500;
constexpr int kMachine = 1600;
constexpr int kSheet = 1700;
constexpr int kKeys = 1800;
constexpr int kSelecting = 1900;
constexpr int kSelectObject = 1902;
constexpr int kReserved = 2000;
constexpr int kTypeNumber = 2100;
constexpr int kColorNumber = 2200;
constexpr int kColorPage = 2300;
constexpr int kCheckerColor = 2400;
constexpr int kColorEntry = 2500;
} // namespace CommandRule

/// The rules listened for from start-up on, and those loaded but waiting until a window asks for them.
inline constexpr std::array kRulesActiveAtStart{CommandRule::kSleep, CommandRule::kInput, CommandRule::kEditing,
    CommandRule::kDisplay, CommandRule::kMachine, CommandRule::kSelecting, CommandRule::kSelectObject,
    CommandRule::kColorNumber};
inline constexpr std::array kRulesInactiveAtStart{CommandRule::kKeys, CommandRule::kSheet, CommandRule::kColorPage,
    CommandRule::kCheckerColor, CommandRule::kColorEntry, CommandRule::kReserved, CommandRule::kTypeNumber};

} // namespace corvantia
