#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace corvantia {

class CShellDocument;
class CShellDocuments;
class Prompts;
class SettingsProfile;

/// The auto-save files that an earlier run left behind; entries that recovery has dealt with become empty.
using RecoveryList = std::vector<std::filesystem::path>;

/// The private folder in which documents keep their auto-save files.
std::filesystem::path DefaultAutosaveFolder();

/// Whether a file lies in the auto-save folder, which the next start empties.
bool InAutosaveFolder(const std::filesystem::path& path);

/// Looks through the auto-save folder at start-up: files whose names begin with "~AS" (case-sensitive) are
/// listed for recovery, everything else is deleted (failures ignored). A missing folder is created, readable by
/// the user alone. Nothing to recover gives no list.
std::optional<RecoveryList> ScanAutosaveFolder(const std::filesystem::path& folder);

/// A free auto-save file name in the folder: "~AS<n>.ziv", or ".gfm" for a document with garment product data.
/// The number comes from a counter of the process that grows with every name tried.
std::filesystem::path NextAutosaveName(const std::filesystem::path& folder, bool productData);

/// The name under which a recovered file lives on: the letter "H" before the extension ("~AS3.ziv" becomes
/// "~AS3H.ziv").
std::filesystem::path RecoveredAutosaveName(const std::filesystem::path& path);

/// Opens a file as the program's open command does; the document or null.
using DocumentOpener = std::function<CShellDocument*(const std::filesystem::path&)>;

/// Asks whether to recover the listed designs. Yes opens them, the last first, and renames each opened file so
/// that it is not offered again; the document then auto-saves to it. Whatever the answer, the files that were
/// not recovered are deleted and the list is emptied.
void RecoverAutosaves(RecoveryList& list, Prompts& prompts, const DocumentOpener& open);

/// "Options"/"AutosaveInterval": the minutes between two auto-saves of a modified design (default 3).
int AutosaveIntervalMinutes(const SettingsProfile& profile);

/// The minute step of auto-save: while "Options"/"AutosaveEnable" is set, every modified document counts down
/// one minute, and one whose count falls below 1 starts again from the interval and is auto-saved.
void AutosaveMinuteStep(
    CShellDocuments& documents, const SettingsProfile& profile, const std::filesystem::path& folder);

} // namespace corvantia
