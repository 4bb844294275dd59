/*
 * Turns the colour texts of SVG attributes and style declarations into colour numbers with red in
 * the low byte. ParseSvgColor first makes sure the shared name table is loaded, then ResolveColor
 * tries "none", the # form, the rgb form and last the table, whose entries may name further
 * entries. The table is filled under a once flag and read without a lock afterwards, so loading
 * has to come before a lookup. A text that can't be resolved leaves the caller's colour as it was,
 * which lets an inherited colour stand.
 */
#include "artwork/vector/VectorConversion.h"

#include "platform/files/FindIgnoringCase.h"
#include "platform/host/Host.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>

namespace corvantia {

namespace {

constexpr const char* kColorNameFile = "SVGColors.txt";
/// A colour name leads to at most this many further names before the lookup gives up: a cycle resolves to
/// nothing.
constexpr int kLongestNameChain = 16;

// The map is written inside the call guarded by the flag and read after it. The transparent
// comparison lets a string_view be looked up without building a string.
struct ColorNameTable {
    std::once_flag loaded;
    std::map<std::string, std::string, std::less<>> names;
};

ColorNameTable& Table()
{
    static ColorNameTable table;
    return table;
}

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Each part must already lie in 0 to 255, since a larger one would spill into its neighbour's
// bits. Red 255, green 128 and blue 0 give 0x0080FF.
int MakeColorRef(int red, int green, int blue)
{
    return red | (green << 8) | (blue << 16);
}

/// The hexadecimal number of the text, read as far as it goes.
std::optional<std::uint32_t> LeadingHex(std::string_view text)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (end == text.data() || error != std::errc())
        return std::nullopt;
    return value;
}

bool ParseHexColor(std::string_view digits, int& color)
{
    if (digits.size() == 3) {
        int parts[3];
        for (int i = 0; i < 3; ++i) {
            parts[i] = HexDigit(digits[static_cast<std::size_t>(i)]);
            if (parts[i] < 0)
                return false;
        }
        // Times 17 repeats a digit: A is 10 and 170 is 0xAA, so "#FA0" gives the same colour as
        // "#FFAA00".
        color = MakeColorRef(parts[0] * 17, parts[1] * 17, parts[2] * 17);
        return true;
    }
    if (digits.size() != 6)
        return false;
    const auto value = LeadingHex(digits);
    if (!value)
        return false;
    color = MakeColorRef((*value >> 16) & 0xFF, (*value >> 8) & 0xFF, *value & 0xFF);
    return true;
}

/// The leading whole number of the text after blanks, 0 without one.
int LeadingInt(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return 0;
    text.remove_prefix(start);
    // from_chars accepts a minus sign but neither a plus sign nor leading blanks, so both are
    // taken off first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    // The limit keeps the percentage product in ParseRgbColor within an int: 1000000 * 255 is
    // 255000000. A number too long for long long leaves the value at 0.
    return static_cast<int>(std::clamp<long long>(value, -1000000, 1000000));
}

bool ParseRgbColor(std::string_view text, int& color)
{
    const std::size_t open = text.find('(');
    if (open == std::string_view::npos)
        return false;
    const std::string_view inside = text.substr(open + 1);
    const std::size_t firstComma = inside.find(',');
    const std::size_t secondComma
        = firstComma == std::string_view::npos ? std::string_view::npos : inside.find(',', firstComma + 1);
    const std::size_t percent = inside.find('%');
    // One percent sign after the first character makes all three parts percentages:
    // "rgb(50%,0%,100%)" gives 50 * 255 / 100 = 127, then 0 and 255.
    const bool percentages = percent != std::string_view::npos && percent > 0;
    const auto component = [&](std::size_t from, bool present) {
        int value = present ? LeadingInt(inside.substr(from)) : 0;
        if (percentages)
            value = value * 255 / 100;
        return std::clamp(value, 0, 255);
    };
    const int red = component(0, true);
    // Without a comma the position wraps round to 0, but the flag beside it keeps it from being
    // used and the part becomes 0.
    const int green = component(firstComma + 1, firstComma != std::string_view::npos);
    const int blue = component(secondComma + 1, secondComma != std::string_view::npos);
    color = MakeColorRef(red, green, blue);
    return true;
}

/// Sets the colour and answers true for a value that names one; a chain of names longer than the limit, as a
/// name that leads round to itself gives, names none.
bool ResolveColor(std::string_view text, int& color, int chain)
{
    text = Trimmed(text);
    if (text.empty())
        return false;
    if (text == "none") {
        color = -1;
        return true;
    }
    if (text.front() == '#')
        return ParseHexColor(text.substr(1), color);
    if (text.substr(0, 3) == "rgb")
        return ParseRgbColor(text, color);
    if (chain >= kLongestNameChain)
        return false;
    const auto& names = Table().names;
    const auto found = names.find(text);
    return found != names.end() && ResolveColor(found->second, color, chain + 1);
}

void ReadColorNames(const std::filesystem::path& path, std::map<std::string, std::string, std::less<>>& names)
{
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        const std::string_view trimmed = Trimmed(line);
        const std::size_t tab = trimmed.find('\t');
        const std::string_view name = tab == std::string_view::npos ? std::string_view() : trimmed.substr(0, tab);
        std::string_view value = tab == std::string_view::npos ? trimmed : trimmed.substr(tab + 1);
        if (value.size() <= 1)
            continue;
        if (value.front() == '"')
            value.remove_prefix(1);
        if (!value.empty() && value.back() == '"')
            value.remove_suffix(1);
        // A line of red, a tab and "#FF0000" in quotes stores #FF0000 under red. A later line with
        // the same name replaces the earlier one.
        names.insert_or_assign(std::string(name), std::string(value));
    }
}

} // namespace

void LoadSvgColorNames()
{
    ColorNameTable& table = Table();
    std::call_once(table.loaded, [&table] {
        const Host& host = CurrentHost();
        for (const auto& folder : {host.UserFolder(DataKind::Program, false), host.ShippedFolder(DataKind::Program)}) {
            // The user's folder is searched first and the first file found is used alone, not
            // merged with the other. If neither folder has one, the flag is still set and the
            // search isn't repeated.
            if (const auto path = FindIgnoringCase(folder, kColorNameFile)) {
                ReadColorNames(*path, table.names);
                return;
            }
        }
    });
}

void ParseSvgColor(std::string_view text, int& color)
{
    LoadSvgColorNames();
    ResolveColor(text, color, 0);
}

} // namespace corvantia
