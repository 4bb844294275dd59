#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace corvantia::interpreter {

/// Numbers of the library's own texts.
namespace InterpreterText {
inline constexpr int kEditBitmapDone = 5016;
inline constexpr int kConvertToVector = 5017;
inline constexpr int kConvertToEmbroidery = 5018;
} // namespace InterpreterText

/// The language table for a language identifier (its primary language is the low 8 bits), or an empty name
/// for a language that uses the library's own English texts.
std::string_view LanguageResourceFile(unsigned languageId);

/// The user's language as an identifier with the primary language in its low 8 bits, from the locale settings
/// of the environment (LC_ALL, LC_MESSAGES, LANG); 0x0409 when none names a language.
unsigned UserDefaultLanguage();

/// The library as one application: its own texts, and the translations of them from the language table that the
/// user's language selects. A table is a text file of lines "number<TAB>text"; a missing table is no fault.
class CInterpreterApp {
public:
    /// The one instance of the library, set up on first use for the user's language.
    static CInterpreterApp& Instance();

    /// Looks for the table of the language below folder (ignoring case) and reads it; true when one was loaded.
    bool InitInstance(unsigned languageId, const std::filesystem::path& folder);
    /// Forgets the loaded table.
    void ExitInstance();
    bool HasLanguageTable() const { return !m_languageFile.empty(); }
    const std::filesystem::path& LanguageFile() const { return m_languageFile; }

    /// A text of the library in the loaded language, else in English; empty for an unknown number.
    std::string Text(int id) const;

private:
    std::filesystem::path m_languageFile;
    std::map<int, std::string> m_texts;
};

} // namespace corvantia::interpreter
