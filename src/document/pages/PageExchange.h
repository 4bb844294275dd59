#pragma once

#include <array>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>

namespace corvantia {

/// Texts of the classic pages' checks, by their numbers in the string table.
namespace PageText {
inline constexpr int kDigitsOnly = 32970;
inline constexpr int kPartitionsIgnored = 32972;
inline constexpr int kMinimumValue = 36329;
inline constexpr int kValidNumber = 36330;
inline constexpr int kSameAngles = 36325;
/// A value outside its range; formatted with the two ends.
inline constexpr int kRange = 36331;
inline constexpr int kDensitiesMustDecrease = 36389;
} // namespace PageText

/// The values that stand for "mixed" over a selection, the system's mixed markers; their edits are blank.
namespace PageMixed {
inline constexpr int kInt = INT_MAX;
inline constexpr double kDouble = DBL_MAX;
} // namespace PageMixed

/// A partition sequence: up to eight partition numbers, the unused ones 9.
using PartitionSequence = std::array<std::uint8_t, 8>;

/// The digits of a sequence without its trailing nines; empty when the first byte is 255.
std::string FormatPartitionSequence(const PartitionSequence& sequence);
/// The first eight characters as digits; the remaining places 9.
PartitionSequence ParsePartitionSequence(const std::string& text);

/// The edit text of a number that may be mixed; blank for the mixed marker.
std::string FormatIntOrMixed(int value);
std::string FormatDoubleOrMixed(double value);
/// The number of an edit text; blank gives the mixed marker, and a text that is no number nothing.
std::optional<int> ParseIntOrMixed(const std::string& text);
std::optional<double> ParseDoubleOrMixed(const std::string& text);

/// What checking an edit's text found.
struct TextCheck {
    bool accepted = true;
    /// The text the edit is to show instead, when the check cut it.
    std::optional<std::string> replacement;
};

/// Checks a partition sequence against the number of partitions, asking the user through the prompts in force:
/// a text longer than the count is cut and beeped at and fails; a non-digit fails with a warning; a digit not
/// below the count asks once whether to go on.
TextCheck CheckPartitionSequence(const std::string& text, int count);
/// A non-empty text may hold only digits, '-', '.' and ','; otherwise it fails with a warning.
bool CheckNumberText(const std::string& text);
/// A value outside min..max fails with a warning that names both ends.
bool CheckRange(double value, double minimum, double maximum);
/// A value below the minimum fails with a warning that names the minimum.
bool CheckMinFloat(float value, float minimum);

/// The densities of an automatic density table, for ever wider columns, never rise; otherwise the user is
/// told so.
bool CheckDensitiesDecrease(const double* densities, int count);

void RegisterPageTexts();

} // namespace corvantia
