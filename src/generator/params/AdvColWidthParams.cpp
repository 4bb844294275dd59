#include "generator/params/AdvColWidthParams.h"

#include "generator/params/ParamStream.h"
#include "platform/host/Host.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/settings/SettingsProfile.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {

namespace {

constexpr double kDefaultWidthStep = 15.0;

using WidthColumn = std::array<double, CAdvColWidthParams::kRowCount>;

/// Widths of the general preset: the table stops growing at 85.
constexpr WidthColumn kGeneralWidths{14, 25, 34, 45, 54, 65, 74, 85, 85, 85, 85, 85, 85};
/// Widths of the narrow presets (kinds 1, 2, 300 and 400) and of the third preset.
constexpr WidthColumn kNarrowWidths{9, 15, 25, 35, 45, 55, 65, 75, 85, 95, 105, 115, 125};

const WidthColumn& PresetWidths(int kind)
{
    switch (kind) {
    case 1:
    case 300:
    case 2:
    case 400:
    case 3:
        return kNarrowWidths;
    default:
        return kGeneralWidths;
    }
}

/// Where the program keeps tables stored over the built-in presets, and the names of a kind's two values: the
/// byte count of the stored archive and the archive itself, written as hexadecimal digits.
constexpr std::string_view kStoredPresetSection = "Software\\Varno";
std::string StoredSizeKey(int kind)
{
    return "AdvColWidthSize" + std::to_string(kind) + "a";
}
std::string StoredDataKey(int kind)
{
    return "AdvColWidthData" + std::to_string(kind) + "a";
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

/// The bytes of a hexadecimal text, or nothing when the text is not an even run of hex digits.
std::optional<std::vector<std::uint8_t>> HexBytes(std::string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

/// The table stored for a preset kind, when the profile holds one that reads whole.
std::unique_ptr<CAdvColWidthParams> LoadStoredPreset(int kind)
{
    const SettingsProfile& profile = CurrentHost().Profile();
    const int size = profile.GetInt(kStoredPresetSection, StoredSizeKey(kind), -1);
    const std::optional<std::string> data = profile.Find(kStoredPresetSection, StoredDataKey(kind));
    if (size <= 0 || !data)
        return nullptr;
    std::optional<std::vector<std::uint8_t>> bytes = HexBytes(*data);
    if (!bytes || bytes->size() < static_cast<std::size_t>(size))
        return nullptr;
    bytes->resize(static_cast<std::size_t>(size));
    try {
        CMemFile file(bytes->data(), bytes->size());
        CArchive archive(&file, CArchive::load);
        return std::unique_ptr<CAdvColWidthParams>(archive.ReadOwnedObjectOf<CAdvColWidthParams>());
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::string HexText(const std::vector<std::uint8_t>& bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}

} // namespace

bool CAdvColWidthParams::StorePreset(int kind) const
{
    if (kind <= 0)
        return false;
    std::vector<std::uint8_t> bytes;
    try {
        CMemFile file;
        CArchive archive(&file, CArchive::store);
        archive.WriteObject(this);
        archive.Close();
        bytes = file.Detach();
    } catch (const std::exception&) {
        return false;
    }
    SettingsProfile& profile = CurrentHost().Profile();
    if (!profile.WriteInt(kStoredPresetSection, StoredSizeKey(kind), static_cast<int>(bytes.size())))
        return false;
    return profile.WriteString(kStoredPresetSection, StoredDataKey(kind), HexText(bytes));
}

CAdvColWidthParams::CAdvColWidthParams()
{
    for (int i = 0; i < kRowCount; ++i)
        m_widthTable[static_cast<std::size_t>(i)].width = kDefaultWidthStep * (i + 1);
}

void CAdvColWidthParams::Serialize(CParamStream& stream, int schema)
{
    if (schema < 1 || schema > kSchema)
        stream.Fail(stream.IsLoading() ? CParamStream::Fault::UnknownSchemaOnLoad
                                       : CParamStream::Fault::UnsupportedSchemaOnStore);
    stream.Double(m_dAdvValue);
    stream.Int32(m_nPreset);
    for (Row& row : m_widthTable) {
        stream.Double(row.width);
        stream.Double(row.percentX);
        stream.Double(row.percentY);
        stream.Double(row.amountX);
        stream.Double(row.amountY);
    }
    if (schema >= 2)
        stream.Int32(m_nLinkFlags);
}

CAdvColWidthParams::Factors CAdvColWidthParams::Lookup(double width) const
{
    // The table starts with an implicit width of 0 in front of the first row.
    constexpr double kFirstWidth = 0.0;
    constexpr double kSameWidth = 0.01;
    auto factorsOf = [](const Row& row) { return Factors{row.percentX, row.percentY, row.amountX, row.amountY}; };
    auto widthAt
        = [this](std::size_t position) { return position == 0 ? kFirstWidth : m_widthTable[position - 1].width; };

    if (width <= kFirstWidth)
        return {};
    constexpr std::size_t kLastRow = kRowCount - 1;
    std::size_t row = 0;
    while (row < kLastRow && width >= widthAt(row + 1))
        ++row;
    const Row& upper = m_widthTable[row];
    if (row == 0 && width < widthAt(1)) {
        const double share = width / widthAt(1);
        return {upper.percentX, upper.percentY, upper.amountX * share, upper.amountY * share};
    }
    double d = 1.0;
    if (width < widthAt(row + 1) && row > 0) {
        const double span = widthAt(row + 1) - widthAt(row);
        d = span < kSameWidth ? 1.0 : (width - widthAt(row)) / span;
    }
    if (d >= 1.0 || d < 0.0)
        return factorsOf(upper);
    const Factors low = factorsOf(m_widthTable[row - 1]);
    const Factors high = factorsOf(upper);
    auto mix = [d](double a, double b) { return a + d * (b - a); };
    return {mix(low.percentX, high.percentX), mix(low.percentY, high.percentY), mix(low.amountX, high.amountX),
        mix(low.amountY, high.amountY)};
}

bool CAdvColWidthParams::PercentsLinked() const
{
    return !(m_nLinkFlags & kPercentYApart)
        && std::all_of(
            m_widthTable.begin(), m_widthTable.end(), [](const Row& row) { return row.percentY == row.percentX; });
}

bool CAdvColWidthParams::AmountsLinked() const
{
    return !(m_nLinkFlags & kAmountYApart) && std::all_of(m_widthTable.begin(), m_widthTable.end(), [](const Row& row) {
        return row.amountY == row.amountX;
    });
}

void CAdvColWidthParams::SetLinks(bool linkPercents, bool linkAmounts)
{
    m_nLinkFlags = (linkPercents ? 0 : kPercentYApart) | (linkAmounts ? 0 : kAmountYApart);
}

void CAdvColWidthParams::SetPreset(int kind, bool loadOverride)
{
    m_nPreset = kind;
    const WidthColumn& widths = PresetWidths(kind);
    for (std::size_t i = 0; i < widths.size(); ++i)
        m_widthTable[i] = Row{widths[i], 100.0, 100.0, 0.0, 0.0};
    if (!loadOverride || kind <= 0)
        return;
    if (const std::unique_ptr<CAdvColWidthParams> stored = LoadStoredPreset(kind))
        *this = *stored;
}

} // namespace corvantia
