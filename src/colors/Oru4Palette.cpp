#include "colors/Oru4Palette.h"

#include "platform/serial/Archive.h"
#include "platform/serial/RuntimeClass.h"

#include <algorithm>
#include <stdexcept>

namespace corvantia {

namespace {

constexpr std::int32_t Rgb(int r, int g, int b)
{
    return static_cast<std::int32_t>(r | (g << 8) | (b << 16));
}

/// A colour of the default palette: fifteen hues at ten steps from light to dark, so that neighbouring
/// entries are told apart on screen.
std::int32_t DefaultColor(int index)
{
    constexpr int Hues = 15;
    constexpr int Steps = COru4Palette::DefaultEntryCount / Hues;
    const int hue = index % Hues;
    const int step = index / Hues;
    // Hue on the colour wheel in sixths, value falling with the step.
    const double h = 6.0 * hue / Hues;
    const double value = 1.0 - 0.07 * step;
    const double saturation = step == 0 ? 0.35 : 0.85;
    const int sector = static_cast<int>(h);
    const double f = h - sector;
    const double p = value * (1 - saturation);
    const double q = value * (1 - saturation * f);
    const double t = value * (1 - saturation * (1 - f));
    double r = 0, g = 0, b = 0;
    switch (sector) {
    case 0:
        r = value, g = t, b = p;
        break;
    case 1:
        r = q, g = value, b = p;
        break;
    case 2:
        r = p, g = value, b = t;
        break;
    case 3:
        r = p, g = q, b = value;
        break;
    case 4:
        r = t, g = p, b = value;
        break;
    default:
        r = value, g = p, b = q;
        break;
    }
    static_assert(Steps * Hues == COru4Palette::DefaultEntryCount);
    return Rgb(static_cast<int>(r * 255 + 0.5), static_cast<int>(g * 255 + 0.5), static_cast<int>(b * 255 + 0.5));
}

CObject* CreatePaletteColor()
{
    return new CPaletteColor();
}
CObject* CreatePalette()
{
    return new COru4Palette();
}

} // namespace

const CRuntimeClass CPaletteColor::classRecord{
    "CPaletteColor", VersionableSchema | CPaletteColor::CurrentSchema, &CreatePaletteColor, &CObject::classRecord, {}};
const CRuntimeClass COru4Palette::classRecord{
    "COru4Palette", VersionableSchema | COru4Palette::CurrentSchema, &CreatePalette, &CObject::classRecord, {}};

const CRuntimeClass* CPaletteColor::GetRuntimeClass() const
{
    return &classRecord;
}

void CPaletteColor::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_nColor << m_nCode << m_strChart << m_strName << m_nFlags;
    else
        ar >> m_nColor >> m_nCode >> m_strChart >> m_strName >> m_nFlags;
}

COru4Palette::COru4Palette()
{
    m_entries.reserve(DefaultEntryCount);
    for (int i = 0; i < DefaultEntryCount; ++i)
        m_entries.emplace_back(DefaultColor(i), i + 1, std::string(), std::string());
    m_nNumColors = DefaultEntryCount;
}

COru4Palette::COru4Palette(const COru4Palette& other) = default;
COru4Palette& COru4Palette::operator=(const COru4Palette& other) = default;
COru4Palette::~COru4Palette() = default;

bool COru4Palette::operator==(const COru4Palette& other) const
{
    return m_strName == other.m_strName && m_entries == other.m_entries && m_nNumColors == other.m_nNumColors
        && m_nBackground == other.m_nBackground && m_nCurrent == other.m_nCurrent
        && m_bCustomCurrent == other.m_bCustomCurrent && m_custom.IsEqual(other.m_custom);
}

const CRuntimeClass* COru4Palette::GetRuntimeClass() const
{
    return &classRecord;
}

void COru4Palette::SetArraySize(int size)
{
    if (size > GetArraySize())
        m_entries.resize(static_cast<std::size_t>(size));
}

void COru4Palette::SetNumColors(int count)
{
    if (count == m_nNumColors)
        return;
    count = std::max(count, 0);
    const int first = GetArraySize();
    const int cycle = std::min(first, DefaultEntryCount);
    for (int i = first; i < count; ++i)
        m_entries.push_back(cycle > 0 ? m_entries[static_cast<std::size_t>(i % cycle)] : CPaletteColor());
    m_nNumColors = count;
}

int COru4Palette::CheckedIndex(int n) const
{
    if (n < 0 || n >= GetArraySize())
        throw std::invalid_argument("palette index out of range");
    return n;
}

int COru4Palette::InUseIndex(int n) const
{
    if (n >= m_nNumColors && m_nNumColors > 0)
        return n % m_nNumColors;
    return n;
}

std::int32_t COru4Palette::BackgroundOrWindow() const
{
    return m_nBackground == SystemBackground ? WindowColor : m_nBackground;
}

std::int32_t COru4Palette::GetColor(int n) const
{
    if (n == BackgroundIndex)
        return BackgroundOrWindow();
    if (n < 0)
        throw std::invalid_argument("negative palette index");
    if (n >= GetArraySize())
        return White;
    return m_entries[static_cast<std::size_t>(n)].m_nColor;
}

std::int32_t COru4Palette::GetColorRGB(int n) const
{
    if (n == BackgroundIndex)
        return BackgroundOrWindow();
    return m_entries[static_cast<std::size_t>(CheckedIndex(InUseIndex(n)))].m_nColor;
}

bool COru4Palette::GetColorInfo(int n, CColorInfo& out) const
{
    if (m_nNumColors <= 0 || m_entries.empty())
        return false;
    if (n == BackgroundIndex) {
        out.m_nColor = BackgroundOrWindow();
        out.m_nCode = 0;
        out.m_strType.clear();
        out.m_strName.clear();
        out.m_nColorIndex = BackgroundIndex;
        return true;
    }
    const int index = std::clamp(((n % m_nNumColors) + m_nNumColors) % m_nNumColors, 0, GetArraySize() - 1);
    const CPaletteColor& entry = m_entries[static_cast<std::size_t>(index)];
    out.m_nColor = entry.m_nColor;
    out.m_nCode = entry.m_nCode;
    out.m_strType = entry.m_strChart;
    out.m_strName = entry.m_strName;
    out.m_nColorIndex = index;
    out.m_nColorRefIdx = index;
    return true;
}

std::int32_t COru4Palette::GetThreadNumber(int n) const
{
    return n == BackgroundIndex ? 0 : Entry(n).m_nCode;
}

const std::string& COru4Palette::GetChartName(int n) const
{
    static const std::string none;
    return n == BackgroundIndex ? none : Entry(n).m_strChart;
}

std::string COru4Palette::GetColorText(int n) const
{
    if (n == CustomIndex)
        return m_custom.FormatText();
    CColorInfo info;
    if (!GetColorInfo(n, info))
        return std::string();
    return info.FormatText();
}

const CPaletteColor& COru4Palette::Entry(int n) const
{
    return m_entries[static_cast<std::size_t>(CheckedIndex(n))];
}

void COru4Palette::SetColor(int n, std::int32_t rgb, const char* chart, const char* name, std::int32_t code)
{
    if (n == BackgroundIndex) {
        m_nBackground = rgb;
        return;
    }
    if (n < 0)
        throw std::invalid_argument("negative palette index");
    if (n >= GetArraySize())
        SetArraySize(n + 1);
    CPaletteColor& entry = m_entries[static_cast<std::size_t>(n)];
    entry.m_nColor = rgb;
    entry.m_strChart = chart ? chart : "";
    entry.m_strName = name ? name : "";
    entry.m_nCode = code;
}

void COru4Palette::RemoveColors(int index, int count)
{
    const int size = GetArraySize();
    if (index < 0 || count <= 0 || index >= size)
        return;
    count = std::min(count, size - index);
    std::move(m_entries.begin() + index + count, m_entries.end(), m_entries.begin() + index);
    std::fill(m_entries.end() - count, m_entries.end(), CPaletteColor());
}

bool COru4Palette::IsEntryFlagged(int n) const
{
    return n >= 0 && n < GetArraySize() && (m_entries[static_cast<std::size_t>(n)].m_nFlags & CPaletteColor::UsedFlag);
}

void COru4Palette::SetEntryFlagged(int n, bool flagged)
{
    CPaletteColor& entry = m_entries[static_cast<std::size_t>(CheckedIndex(n))];
    entry.m_nFlags = flagged ? (entry.m_nFlags | CPaletteColor::UsedFlag) : (entry.m_nFlags & ~CPaletteColor::UsedFlag);
}

void COru4Palette::ClearFlags()
{
    for (CPaletteColor& entry : m_entries)
        entry.m_nFlags &= ~CPaletteColor::UsedFlag;
}

CColorInfo COru4Palette::GetCurrentColorInfo(int /*index*/) const
{
    if (m_bCustomCurrent)
        return m_custom;
    CColorInfo info;
    GetColorInfo(m_nCurrent, info);
    return info;
}

bool COru4Palette::SetCurrentColorInfo(const CColorInfo& colour)
{
    for (int i = 0; i < std::min(m_nNumColors, GetArraySize()); ++i) {
        const CPaletteColor& entry = m_entries[static_cast<std::size_t>(i)];
        if (entry.m_nColor == colour.m_nColor && entry.m_nCode == colour.m_nCode && entry.m_strChart == colour.m_strType
            && entry.m_strName == colour.m_strName) {
            const bool changed = m_bCustomCurrent || m_nCurrent != i;
            m_bCustomCurrent = false;
            m_nCurrent = i;
            return changed;
        }
    }
    const bool changed = !m_bCustomCurrent || !m_custom.IsEqual(colour);
    m_bCustomCurrent = true;
    m_custom = colour;
    return changed;
}

void COru4Palette::SetCurrentIndex(int index)
{
    m_nCurrent = CheckedIndex(index);
    m_bCustomCurrent = false;
}

void COru4Palette::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strName;
        ar.WriteCount(m_entries.size());
        for (CPaletteColor& entry : m_entries)
            entry.Serialize(ar);
        ar << static_cast<std::int32_t>(m_nNumColors) << m_nBackground << static_cast<std::int32_t>(m_nCurrent)
           << static_cast<std::int32_t>(m_bCustomCurrent ? 1 : 0);
        ar << static_cast<std::uint32_t>(CColorInfo::CurrentSchema);
        m_custom.Serialize(ar);
        return;
    }
    ar >> m_strName;
    // An entry holds at least its three numbers and two empty texts.
    constexpr std::size_t MinEntryBytes = 14;
    const std::size_t count = ar.ReadCount(MinEntryBytes);
    m_entries.assign(count, CPaletteColor());
    for (CPaletteColor& entry : m_entries)
        entry.Serialize(ar);
    std::int32_t numColors = 0, current = 0, custom = 0;
    ar >> numColors >> m_nBackground >> current >> custom;
    // A file never holds fewer entries than colours in use; a damaged one that claims more wraps at its entries.
    m_nNumColors = std::clamp(numColors, 0, GetArraySize());
    m_nCurrent = (current >= 0 && current < GetArraySize()) ? current : 0;
    m_bCustomCurrent = custom != 0;
    ar.SetObjectSchema(ar.ReadValue<std::uint32_t>());
    m_custom.Serialize(ar);
}

void RegisterPaletteClasses()
{
    RegisterRuntimeClass(CPaletteColor::classRecord);
    RegisterRuntimeClass(COru4Palette::classRecord);
    RegisterRuntimeClass(CNeedlePattern::classRecord);
}

} // namespace corvantia
