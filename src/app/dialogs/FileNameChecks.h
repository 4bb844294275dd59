#pragma once

#include <string>
#include <vector>

namespace corvantia {

class Prompts;
class SettingsProfile;

/// The common dialog's flags that the program's file dialogs take over as checks of their own, and the others
/// that callers pass.
enum FileDialogFlag : unsigned {
    OFN_OVERWRITEPROMPT = 0x2,
    OFN_HIDEREADONLY = 0x4,
    OFN_ALLOWMULTISELECT = 0x200,
    OFN_PATHMUSTEXIST = 0x800,
    OFN_FILEMUSTEXIST = 0x1000,
    OFN_NOREADONLYRETURN = 0x8000,
};

inline constexpr unsigned kOwnCheckFlags
    = OFN_NOREADONLYRETURN | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT;

/// One entry of a filter text: its description and its patterns.
struct FilterEntry {
    std::string description;
    std::vector<std::string> patterns;
};

/// Splits a filter text ("description|pattern;pattern|...|") into its entries.
std::vector<FilterEntry> ParseFilter(const std::string& filter);

/// The default extension of every entry of a filter text: element n (from 1) holds the single extension of
/// entry n without its dot, or nothing when the entry names several patterns or a wildcard extension; element 0
/// joins the pattern lists of the entries that name several patterns.
std::vector<std::string> DefaultExtensionTable(const std::string& filter);

/// The name checks that the program's file dialogs make in place of the common dialog's, with the program's
/// messages.
class FileNameChecks {
public:
    FileNameChecks(const std::string& filter, unsigned flags, Prompts& prompts);

    /// The filter entry in force, counted from 1.
    void SetFilterIndex(int index) { m_filterIndex = index; }
    int FilterIndex() const { return m_filterIndex; }

    /// Checks one path and completes it with the filter's extension where it has none; false after telling the
    /// user why the name is refused.
    bool CheckFileName(std::string& path);

    /// Checks every path in order; stops at the first refusal.
    bool CheckFileNames(std::vector<std::string>& paths);

    /// The extension that the dialog adds to a name without one, or empty.
    const std::string& DefaultExtension() const { return m_defaultExtension; }

    const std::vector<std::string>& Table() const { return m_table; }

private:
    bool CheckExtension(std::string& extension, std::string& path);

    std::vector<std::string> m_table;
    unsigned m_ownChecks;
    int m_filterIndex = 1;
    std::string m_defaultExtension;
    Prompts& m_prompts;
};

/// Where the picture save dialog starts: the extension it adds and the filter entry it preselects (from 1).
struct PictureSaveChoice {
    std::string defaultExtension;
    int filterIndex = 1;
};

/// The extension is the proposed name's last three characters. One the filter does not name gives "bmp" and the
/// first entry; bmp, pcx, jpg and tif preselect their own entry; with vector formats "emf" and its entry win.
PictureSaveChoice ChoosePictureSave(const std::string& filter, const std::string& name, bool vector);

/// The folder of the last accepted path, "File"/"LastOpenDir".
std::string LastOpenFolder(const SettingsProfile& profile);
void StoreLastOpenFolder(SettingsProfile& profile, const std::string& path);

} // namespace corvantia
