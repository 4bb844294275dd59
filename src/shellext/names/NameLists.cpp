#include "shellext/names/NameLists.h"

#include "platform/numbers/NumberText.h"
#include "platform/serial/TextCodec.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>

namespace corvantia::shellext {

namespace {

/// A row number as two digits: the row counted from 1, modulo 100.
std::string RowDigits(std::size_t row)
{
    const std::size_t number = (row + 1) % 100;
    return std::string(1, static_cast<char>('0' + number / 10)) + static_cast<char>('0' + number % 10);
}

/// A field reads back what fits its buffer of ten characters with the terminator.
constexpr std::size_t kFieldChars = 9;

std::string WithoutTrailingSpaces(const std::string& text)
{
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

bool IsBlank(const std::string& name)
{
    return name.find_first_not_of(' ') == std::string::npos;
}

/// Rows in descending order without repeats, so that deleting them one by one leaves the rest where they were.
std::vector<int> Descending(std::vector<int> rows, std::size_t size)
{
    std::erase_if(rows, [size](int row) { return row < 0 || static_cast<std::size_t>(row) >= size; });
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace

bool UsesStepAndRepeat(int outputOption)
{
    return outputOption == kStepAndRepeat || outputOption == kStepAndRepeatNoNames;
}

std::string ShortenName(const std::string& name, int mode)
{
    const std::size_t space = name.find(' ');
    if (space == std::string::npos)
        return name;
    if (mode == kFirstName)
        return name.substr(0, space);
    if (mode == kLastName) {
        const std::size_t after = name.find_first_not_of(' ', space);
        return after == std::string::npos ? std::string() : name.substr(after);
    }
    return name;
}

void CNameLists::AddSelected(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows)
        if (row >= 0 && static_cast<std::size_t>(row) < m_available.size() && m_selected.size() < MaxNames)
            m_selected.push_back({ShortenName(m_available[static_cast<std::size_t>(row)], m_nameMode), row});
}

void CNameLists::AddAll()
{
    for (std::size_t row = 0; row < m_available.size() && m_selected.size() < MaxNames; ++row)
        m_selected.push_back({ShortenName(m_available[row], m_nameMode), static_cast<int>(row)});
}

void CNameLists::RemoveSelected(std::vector<int> rows)
{
    for (const int row : Descending(std::move(rows), m_selected.size()))
        m_selected.erase(m_selected.begin() + row);
}

bool CNameLists::SetNameMode(int mode)
{
    if (mode < 0 || mode >= kNameModeCount)
        return false;
    const bool changed = mode != m_nameMode;
    m_nameMode = mode;
    ReShorten();
    return changed;
}

bool CNameLists::SetOutputOption(int option)
{
    if (option < 0 || option >= kOutputOptionCount || option == m_outputOption)
        return false;
    m_outputOption = option;
    return true;
}

void CNameLists::ClearAvailable(std::vector<int> rows)
{
    for (const int row : Descending(std::move(rows), m_available.size())) {
        std::erase_if(m_selected, [row](const SelectedName& entry) { return entry.position == row; });
        for (SelectedName& entry : m_selected)
            if (entry.position > row)
                --entry.position;
        m_available.erase(m_available.begin() + row);
    }
}

void CNameLists::AppendName(const std::string& name)
{
    if (IsBlank(name) || m_available.size() >= MaxNames)
        return;
    if (name.size() <= MaxNameBytes) {
        m_available.push_back(name);
        return;
    }
    // A name that is too long is cut where a character begins.
    std::size_t end = MaxNameBytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    m_available.push_back(name.substr(0, end));
}

void CNameLists::ParseNames(const std::string& text)
{
    const std::size_t before = m_available.size();
    std::string name;
    bool bareCarriageReturn = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i++];
        if (c == '\r') {
            AppendName(name);
            name.clear();
            if (i < text.size() && text[i++] != '\n')
                bareCarriageReturn = true;
        } else if (c == ',') {
            AppendName(name);
            name.clear();
            if (i < text.size() && text[i] == ' ')
                ++i;
        } else if (c == '(') {
            // The part up to the next ")" or "," is a note on the name, not part of it.
            while (i < text.size() && text[i] != ')' && text[i] != ',')
                ++i;
            if (i < text.size())
                ++i;
        } else {
            // Beyond its longest a name keeps only what finds where to cut it.
            if (name.size() < MaxNameBytes + 4)
                name.push_back(c);
        }
    }
    AppendName(name);
    if (bareCarriageReturn)
        m_available.resize(before);
}

bool CNameLists::ChangeSelectedText(const std::string& before, const std::string& after, int* row)
{
    const auto entry = std::find_if(
        m_selected.begin(), m_selected.end(), [&before](const SelectedName& e) { return e.text == before; });
    if (entry == m_selected.end())
        return false;
    entry->text = after;
    if (entry->position >= 0 && static_cast<std::size_t>(entry->position) < m_available.size())
        m_available[static_cast<std::size_t>(entry->position)] = after;
    if (row)
        *row = static_cast<int>(entry - m_selected.begin());
    return true;
}

std::string CNameLists::ClipboardText() const
{
    std::string text;
    for (std::size_t row = 0; row < m_selected.size(); ++row) {
        text += WithoutTrailingSpaces(m_selected[row].text);
        if (m_outputOption == kFileForEachName) {
            const auto position = static_cast<std::size_t>(m_selected[row].position);
            const std::string name = position < m_available.size() ? m_available[position] : std::string();
            text += "(" + RowDigits(row) + WithoutTrailingSpaces(name) + ")";
        }
        text += "\r\n";
    }
    return text;
}

std::string CNameLists::SelectedNameFile(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_selected.size())
        return {};
    const auto position = static_cast<std::size_t>(m_selected[static_cast<std::size_t>(row)].position);
    const std::string name = position < m_available.size() ? m_available[position] : std::string();
    return RowDigits(static_cast<std::size_t>(row)) + name;
}

GroupNamesRecord CNameLists::ToRecord(const StepRepeat& stepRepeat) const
{
    GroupNamesRecord record;
    record.nameMode = m_nameMode;
    record.outputOption = m_outputOption;
    for (const SelectedName& entry : m_selected)
        record.selection.push_back(entry.position);
    for (const std::string& name : m_available)
        record.names += Utf8ToCp1252(WithoutTrailingSpaces(name)) + ",";
    record.stepRepeat = stepRepeat;
    return record;
}

void CNameLists::Load(const GroupNamesRecord& record)
{
    m_available.clear();
    m_selected.clear();
    m_nameMode = record.nameMode >= 0 && record.nameMode < kNameModeCount ? record.nameMode : kFirstName;
    m_outputOption = record.outputOption >= 0 && record.outputOption < kOutputOptionCount ? record.outputOption
                                                                                          : kDesignNameDesignName;
    ParseNames(Cp1252ToUtf8(record.names));
    for (const std::int32_t position : record.selection)
        if (position >= 0 && static_cast<std::size_t>(position) < m_available.size() && m_selected.size() < MaxNames)
            m_selected.push_back({std::string(), position});
    ReShorten();
}

void CNameLists::ReShorten()
{
    for (SelectedName& entry : m_selected)
        if (entry.position >= 0 && static_cast<std::size_t>(entry.position) < m_available.size())
            entry.text = ShortenName(m_available[static_cast<std::size_t>(entry.position)], m_nameMode);
}

bool SpacingInCentimetres()
{
    const char* language = nullptr;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            language = value;
            break;
        }
    }
    if (!language)
        return false;
    const std::string code(language, std::min<std::size_t>(2, std::char_traits<char>::length(language)));
    return code == "de" || code == "es" || code == "fr" || code == "it" || code == "pt";
}

int SpacingPointsPerUnit()
{
    return SpacingInCentimetres() ? 100 : 254;
}

std::string SpacingText(float points, int pointsPerUnit)
{
    std::string text = FormatFixed(static_cast<double>(points) / pointsPerUnit, 3);
    const bool negative = !text.empty() && text[0] == '-';
    const std::size_t digits = negative ? 1 : 0;
    if (text.compare(digits, 2, "0.") == 0)
        text.erase(digits, 1);
    if (text == "-.000")
        text = ".000";
    return text;
}

int FieldInteger(const std::string& text)
{
    return LeadingInteger(std::string_view(text).substr(0, std::min(text.size(), kFieldChars)));
}

float FieldSpacing(const std::string& text, int pointsPerUnit)
{
    const std::string_view field = std::string_view(text).substr(0, std::min(text.size(), kFieldChars));
    std::size_t start = field.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return 0.0f;
    std::size_t end = start;
    if (end < field.size() && (field[end] == '-' || field[end] == '+'))
        ++end;
    bool point = false;
    while (
        end < field.size() && (std::isdigit(static_cast<unsigned char>(field[end])) || (field[end] == '.' && !point))) {
        point = point || field[end] == '.';
        ++end;
    }
    std::string number(field.substr(start, end - start));
    if (!number.empty() && (number.back() == '.'))
        number.push_back('0');
    if (number.find('.') == 0 || number.rfind("-.", 0) == 0 || number.rfind("+.", 0) == 0)
        number.insert(number.find('.'), "0");
    const std::optional<double> value = ParseNumber(number);
    return value ? static_cast<float>(*value * pointsPerUnit) : 0.0f;
}

} // namespace corvantia::shellext
