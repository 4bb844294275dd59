// The text forms of an affine transformation: the PostScript operand and the stored six-number text.
#include "geometry/transform/AffineTransformation.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace corvantia {

namespace {

/// Stored entries are first brought to this many steps per unit.
constexpr double kTextSteps = 10000.0;

/// printf-style "%g" or "%.5f", without regard to the locale.
std::string FormatNumber(double value, std::chars_format format, int precision)
{
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    return std::string(buffer.data(), result.ptr);
}

/// Reads the leading number of a token; a token that does not start with one reads as 0.
double ParseToken(std::string_view token)
{
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    double value = 0.0;
    if (std::from_chars(token.data(), token.data() + token.size(), value).ec != std::errc())
        return 0.0;
    return value;
}

bool IsSeparator(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

} // namespace

std::string CAffineTransformation::GetPostScriptMatrix() const
{
    double values[6];
    GetMatrixValues(values);
    std::string text = "[";
    for (int i = 0; i < 6; ++i) {
        if (i > 0)
            text += ' ';
        text += FormatNumber(values[i], std::chars_format::fixed, 5);
    }
    return text + "]";
}

bool CAffineTransformation::SerializeAsText(bool storing, std::string& text)
{
    double* entries = &m_v[0][0];
    if (storing) {
        text.clear();
        for (int i = 0; i < 6; ++i) {
            const double stepped = std::floor(entries[i] * kTextSteps + 0.5) / kTextSteps;
            text += FormatNumber(stepped, std::chars_format::general, 6);
            text += i == 2 ? "\r\n" : (i < 5 ? " " : "");
        }
        return true;
    }
    int next = 0;
    std::size_t position = 0;
    while (next < 6 && position < text.size()) {
        while (position < text.size() && IsSeparator(text[position]))
            ++position;
        const std::size_t start = position;
        while (position < text.size() && !IsSeparator(text[position]))
            ++position;
        if (position > start)
            entries[next++] = ParseToken(std::string_view(text).substr(start, position - start));
    }
    return true;
}

} // namespace corvantia
