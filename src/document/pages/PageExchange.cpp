#include "document/pages/PageExchange.h"

#include "platform/host/Prompts.h"
#include "platform/numbers/NumberText.h"
#include "platform/text/StringTable.h"

#include <cctype>
#include <cstdio>

namespace corvantia {

namespace {

constexpr std::uint8_t kUnusedPartition = 9;
/// A first byte that means "no sequence".
constexpr std::uint8_t kNoSequence = 255;

bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void Warn(int textId)
{
    CurrentPrompts().Tell(LookupText(textId), PromptIcon::Warning);
}

} // namespace

std::string FormatPartitionSequence(const PartitionSequence& sequence)
{
    if (sequence[0] == kNoSequence)
        return {};
    std::string text;
    for (std::uint8_t partition : sequence)
        text.push_back(static_cast<char>('0' + partition));
    const auto last = text.find_last_not_of('9');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

PartitionSequence ParsePartitionSequence(const std::string& text)
{
    PartitionSequence sequence;
    sequence.fill(kUnusedPartition);
    for (std::size_t i = 0; i < sequence.size() && i < text.size(); ++i)
        sequence[i] = static_cast<std::uint8_t>(text[i] - '0');
    return sequence;
}

std::string FormatIntOrMixed(int value)
{
    return value == PageMixed::kInt ? std::string() : std::to_string(value);
}

std::string FormatDoubleOrMixed(double value)
{
    return value == PageMixed::kDouble ? std::string() : FormatGeneral(value);
}

std::optional<int> ParseIntOrMixed(const std::string& text)
{
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty())
        return PageMixed::kInt;
    const auto value = ParseInteger(trimmed);
    if (!value || *value < INT_MIN || *value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<double> ParseDoubleOrMixed(const std::string& text)
{
    const std::string trimmed = Trimmed(text);
    if (trimmed.empty())
        return PageMixed::kDouble;
    return ParseNumber(trimmed);
}

TextCheck CheckPartitionSequence(const std::string& text, int count)
{
    if (count >= 0 && text.size() > static_cast<std::size_t>(count)) {
        CurrentPrompts().Beep();
        return {false, text.substr(0, static_cast<std::size_t>(count))};
    }
    for (char c : text) {
        if (!IsDigit(c)) {
            Warn(PageText::kDigitsOnly);
            return {false, std::nullopt};
        }
        if (c - '0' >= count) {
            const PromptMessage question{
                LookupText(PageText::kPartitionsIgnored), PromptButtons::OkCancel, PromptIcon::Information, 0, {}};
            return {CurrentPrompts().Ask(question) == PromptAnswer::Ok, std::nullopt};
        }
    }
    return {};
}

bool CheckNumberText(const std::string& text)
{
    for (char c : text)
        if (!IsDigit(c) && c != '-' && c != '.' && c != ',') {
            Warn(PageText::kValidNumber);
            return false;
        }
    return true;
}

bool CheckMinFloat(float value, float minimum)
{
    if (value >= minimum)
        return true;
    char text[128];
    std::snprintf(text, sizeof text, LookupText(PageText::kMinimumValue).c_str(), static_cast<double>(minimum));
    CurrentPrompts().Tell(text, PromptIcon::Warning);
    return false;
}

bool CheckRange(double value, double minimum, double maximum)
{
    if (value >= minimum && value <= maximum)
        return true;
    char text[128];
    std::snprintf(text, sizeof text, LookupText(PageText::kRange).c_str(), minimum, maximum);
    CurrentPrompts().Tell(text, PromptIcon::Warning);
    return false;
}

bool CheckDensitiesDecrease(const double* densities, int count)
{
    for (int row = 1; row < count; ++row)
        if (densities[row] > densities[row - 1]) {
            CurrentPrompts().Tell(LookupText(PageText::kDensitiesMustDecrease), PromptIcon::Warning);
            return false;
        }
    return true;
}

void RegisterPageTexts()
{
    static constexpr TextEntry kTexts[] = {
        {PageText::kDigitsOnly, "You must enter a series of digits 0-9."},
        {PageText::kPartitionsIgnored, "Any values NOT less than the number of partitions will be ignored."},
        {PageText::kMinimumValue, "Value must be at least %.2f"},
        {PageText::kValidNumber, "Enter a valid number"},
        {PageText::kSameAngles, "Cap and Miter Angles cannot be same value."},
        {PageText::kRange, "Enter a number between %g and %g."},
        {PageText::kDensitiesMustDecrease, "Values must decrease as column width increases, adjust values then exit"},
    };
    AddTexts(kTexts);
}

} // namespace corvantia
