/*
 * Converts between numbers and text with std::to_chars and std::from_chars, which ignore the
 * locale. The formatters handle NaN and infinities first, so those have one fixed spelling.
 * ParseInteger and ParseNumber demand that the whole text is used, while LeadingInteger takes what
 * it can from the start and never reports failure.
 */
#include "platform/numbers/NumberText.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>

namespace corvantia {

namespace {

constexpr std::size_t kNumberBuffer = 400; // room for "%.Nf" of the largest double

std::string ToChars(double value, std::chars_format format, int precision)
{
    std::array<char, kNumberBuffer> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    return {buffer.data(), result.ptr};
}

std::string NonFinite(double value)
{
    // NaN must be tested first: it compares false with 0 and would otherwise come out as "inf".
    if (std::isnan(value))
        return "nan";
    return value < 0 ? "-inf" : "inf";
}

} // namespace

std::string FormatFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    return ToChars(value, std::chars_format::fixed, decimals < 0 ? 0 : decimals);
}

std::string FormatGeneral(double value)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    // 1234567 becomes "1.23457e+06".
    return ToChars(value, std::chars_format::general, 6);
}

std::string FormatExact(double value)
{
    if (!std::isfinite(value))
        return NonFinite(value);
    std::array<char, kNumberBuffer> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return {buffer.data(), result.ptr};
}

std::optional<long long> ParseInteger(std::string_view text)
{
    // from_chars accepts a leading minus but no plus, so the plus is removed here.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer must reach the end of the text: "12a" stops at the 'a' and gives nothing.
    if (text.empty() || result.ec != std::errc{} || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> ParseNumber(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc{} || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

int LeadingInteger(std::string_view text)
{
    std::size_t i = 0;
    // The range from '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage
    // return.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The cap is the magnitude of INT_MIN. Applied after each digit, it keeps the next
        // multiplication by ten well inside long long, however many digits follow.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    // "-2147483648" and anything below it reach the cap and give INT_MIN exactly.
    if (negative)
        return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

} // namespace corvantia
