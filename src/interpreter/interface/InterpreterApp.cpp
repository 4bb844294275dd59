/*
 * Picks a language table from the locale settings, loads it into a map from number to text, and
 * answers text lookups from that map first and the built-in English second. Instance runs this
 * chain once, on first use; InitInstance can be called again to change the language. A failed load
 * is not fatal, because lookups then fall through to the English texts.
 */
#include "interpreter/interface/InterpreterApp.h"

#include "platform/files/FindIgnoringCase.h"
#include "platform/host/Host.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace corvantia::interpreter {

namespace {

struct LanguageTable {
    unsigned primaryLanguage;
    std::string_view localeCode;
    std::string_view file;
};

constexpr std::array<LanguageTable, 7> kLanguageTables{{
    {4, "zh", "LRchin.dll"},
    {7, "de", "LRgerm.dll"},
    {10, "es", "LRspan.dll"},
    {12, "fr", "LRfren.dll"},
    {16, "it", "LRital.dll"},
    {17, "ja", "LRjapa.dll"},
    {22, "pt", "LRport.dll"},
}};

constexpr unsigned kEnglishUnitedStates = 0x0409;
constexpr unsigned kPrimaryLanguageMask = 0xFF;

constexpr std::array<std::pair<int, std::string_view>, 3> kOwnTexts{{
    {InterpreterText::kEditBitmapDone, "Hit ok when you're done editing the bitmap"},
    {InterpreterText::kConvertToVector, "Convert to Vector"},
    {InterpreterText::kConvertToEmbroidery, "Convert to Embroidery"},
}};

/// The locale setting that decides the language of messages, as the C library reads them.
std::string_view MessagesLocale()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset, so the next name is tried.
        if (value && *value)
            return value;
    }
    return {};
}

} // namespace

std::string_view LanguageResourceFile(unsigned languageId)
{
    const unsigned primary = languageId & kPrimaryLanguageMask;
    for (const LanguageTable& table : kLanguageTables)
        if (table.primaryLanguage == primary)
            return table.file;
    return {};
}

unsigned UserDefaultLanguage()
{
    const std::string_view locale = MessagesLocale();
    // Cuts territory, encoding and modifier: "de_DE.UTF-8" gives "de". Without a separator the
    // whole value stays, so "C" matches no table and ends as English.
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    for (const LanguageTable& table : kLanguageTables)
        if (code == table.localeCode)
            return table.primaryLanguage;
    return kEnglishUnitedStates;
}

CInterpreterApp& CInterpreterApp::Instance()
{
    // Made on first use with the table of the user's language from the program's shipped data, as the library's
    // own application object is when the library loads.
    static CInterpreterApp app = [] {
        CInterpreterApp made;
        // The result can be ignored: without a table, Text answers in English.
        made.InitInstance(UserDefaultLanguage(), CurrentHost().ShippedFolder(DataKind::Program));
        return made;
    }();
    return app;
}

bool CInterpreterApp::InitInstance(unsigned languageId, const std::filesystem::path& folder)
{
    // The old table goes first, so a failed load leaves no texts of the previous language behind.
    ExitInstance();
    const std::string_view name = LanguageResourceFile(languageId);
    if (name.empty())
        return false;
    const std::optional<std::filesystem::path> found = FindIgnoringCase(folder, std::filesystem::path(name));
    if (!found)
        return false;
    std::ifstream in(*found);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        int id = 0;
        const auto [end, error] = std::from_chars(line.data(), line.data() + tab, id);
        // The number must fill the whole field before the tab; an empty field, a leading space or
        // trailing characters make the line be skipped.
        if (error != std::errc() || end != line.data() + tab)
            continue;
        std::string text = line.substr(tab + 1);
        // Files with CRLF line ends leave a carriage return, which getline keeps.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        // When a number occurs twice, the later line wins.
        m_texts[id] = std::move(text);
    }
    // Set only after reading, so HasLanguageTable stays false on every failing path.
    m_languageFile = *found;
    return true;
}

void CInterpreterApp::ExitInstance()
{
    m_languageFile.clear();
    m_texts.clear();
}

std::string CInterpreterApp::Text(int id) const
{
    if (const auto it = m_texts.find(id); it != m_texts.end())
        return it->second;
    for (const auto& [number, text] : kOwnTexts)
        if (number == id)
            return std::string(text);
    return {};
}

} // namespace corvantia::interpreter
