/*
 * Converts stitches and wireframe points to and from a flat text of space-separated tokens, the
 * store flag choosing the direction. Writing passes each point through AppendPoint; reading runs
 * ReadPoints, whose callback builds the element. Both directions start from code 0, which is why a
 * leading run of code 0 needs no F token. Storing appends to the text it is given, while reading
 * empties the vector first.
 */
#include "objects/core/stitching/StitchText.h"

#include "objects/core/Outlines.h"
#include "stitches/points/DigitizePoint.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace corvantia {

namespace {

constexpr std::string_view kSeparators = " \n\r\t";

/// Coordinates travel with one decimal.
double OneDecimal(double v)
{
    // Halves go upwards, also below zero: 2.25 becomes 2.3 and -2.25 becomes -2.2.
    return std::floor(v * 10.0 + 0.5) / 10.0;
}

/// printf's "%g" without regard to the locale.
void AppendNumber(std::string& text, double v)
{
    char buffer[32];
    // Six significant digits keep the decimal up to 99999.9. The longest results, such as
    // -1.23457e+100, fit the buffer easily, so the conversion has no failure to handle.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
    text.append(buffer, result.ptr);
}

void AppendPoint(std::string& text, int code, int& previousCode, double x, double y)
{
    // Codes 0, 0, 3 give a text like "1 2 3 4 F3 5 6 ".
    if (code != previousCode) {
        text += 'F';
        text += std::to_string(code);
        text += ' ';
        previousCode = code;
    }
    AppendNumber(text, OneDecimal(x));
    text += ' ';
    AppendNumber(text, OneDecimal(y));
    text += ' ';
}

std::string_view WithoutPlus(std::string_view token)
{
    // std::from_chars rejects a leading plus sign, which the C functions accept.
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    return token;
}

/// A leading integer as the C library reads it; 0 when there is none.
int LeadingInt(std::string_view token)
{
    token = WithoutPlus(token);
    int value = 0;
    // On a failed or overflowing conversion from_chars leaves value untouched, so the 0 set above
    // is the result.
    std::from_chars(token.data(), token.data() + token.size(), value);
    return value;
}

/// A leading number as the C library reads it; 0 when there is none.
double LeadingDouble(std::string_view token)
{
    token = WithoutPlus(token);
    double value = 0.0;
    std::from_chars(token.data(), token.data() + token.size(), value);
    return value;
}

/// Walks the tokens of a text, calling back for each point with the current code.
template <typename AddPoint> void ReadPoints(const std::string& text, AddPoint add)
{
    int code = 0;
    bool haveX = false;
    double x = 0.0;
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t start = rest.find_first_not_of(kSeparators);
        if (start == std::string_view::npos)
            break;
        rest.remove_prefix(start);
        // The last token may have no separator after it; the minimum turns npos into the remaining
        // length.
        const std::size_t end = std::min(rest.find_first_of(kSeparators), rest.size());
        const std::string_view token = rest.substr(0, end);
        rest.remove_prefix(end);
        // A code token does not disturb a pending x, and an x without a y at the end of the text
        // is dropped.
        if (token.front() == 'F') {
            code = LeadingInt(token.substr(1));
        } else if (!haveX) {
            x = LeadingDouble(token);
            haveX = true;
        } else {
            add(code, x, LeadingDouble(token));
            haveX = false;
        }
    }
}

} // namespace

int StitchListText(bool store, std::vector<CExpandedPoint>& stitches, std::string& text)
{
    if (store) {
        int previous = 0;
        for (const CExpandedPoint& stitch : stitches) {
            const CPoint2D p = stitch.GetPoint2D();
            AppendPoint(text, stitch.GetFunctionCode(), previous, p.x, p.y);
        }
        return 1;
    }
    stitches.clear();
    // The text carries no attribute, so stitches read back get 0.
    ReadPoints(text, [&](int code, double x, double y) { stitches.emplace_back(code, CPoint2D(x, y), 0); });
    return 1;
}

int WireframeListText(bool store, std::vector<DigitizePt>& points, std::string& text)
{
    if (store) {
        int previous = 0;
        for (const DigitizePt& point : points) {
            const CPoint2D p = point.GetPoint();
            AppendPoint(text, point.GetType(), previous, p.x, p.y);
        }
        return 1;
    }
    points.clear();
    ReadPoints(text, [&](int kind, double x, double y) { points.emplace_back(CPoint2D(x, y), kind); });
    return 1;
}

} // namespace corvantia
