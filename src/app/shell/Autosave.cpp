/*
 * Keeps copies of modified designs in a private folder and offers them again after a run that left
 * some behind. At start-up ScanAutosaveFolder sorts the leftovers from the rubbish, and
 * RecoverAutosaves consumes its list, opening or deleting each file. While the program runs,
 * AutosaveMinuteStep counts every modified document down and lets it write itself. The file
 * counter is shared by the whole process.
 */
#include "app/shell/Autosave.h"

#include "app/shell/DesignDocuments.h"
#include "app/shell/ShellTexts.h"
#include "platform/files/RenameWithoutReplacing.h"
#include "platform/files/UserFolders.h"
#include "platform/host/Prompts.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/text/StringTable.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace corvantia {

namespace {

constexpr std::string_view kAutosavePrefix = "~AS";
constexpr const char* kAutosaveFolderName = "Temp";

// Starts at 0 in each run, so its numbers can meet files left by an earlier one; NextAutosaveName
// steps over those.
std::atomic<int> g_autosaveCounter{0};

constexpr std::string_view kAutosaveEnable = "AutosaveEnable";
constexpr std::string_view kAutosaveInterval = "AutosaveInterval";
constexpr int kDefaultAutosaveInterval = 3;

} // namespace

std::filesystem::path DefaultAutosaveFolder()
{
    return UserDataFolder() / kAutosaveFolderName;
}

bool InAutosaveFolder(const std::filesystem::path& path)
{
    std::error_code error;
    // Only the direct parent counts, so a file in a subfolder is not in the auto-save folder. A
    // parent that cannot be examined, such as the empty one of a bare file name, sets the error
    // and gives false.
    return !path.empty() && std::filesystem::equivalent(path.parent_path(), DefaultAutosaveFolder(), error);
}

std::optional<RecoveryList> ScanAutosaveFolder(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        fs::create_directories(folder, error);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
        return std::nullopt;
    }
    std::optional<RecoveryList> list;
    std::vector<fs::path> entries;
    // The names are collected before anything is deleted, because removing entries during the walk
    // leaves it unspecified whether the iterator still reports them. A read error ends the walk
    // with the entries found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    // The order is that of the text, not of the numbers: "~AS10.ziv" sorts before "~AS2.ziv", so
    // recovery, which runs backwards, opens "~AS2.ziv" first.
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries) {
        if (entry.filename().string().starts_with(kAutosavePrefix)) {
            if (!list)
                list.emplace();
            list->push_back(entry);
        } else {
            // Subfolders go with all their contents, so nothing else may be kept in this folder.
            fs::remove_all(entry, error);
        }
    }
    return list;
}

std::filesystem::path NextAutosaveName(const std::filesystem::path& folder, bool productData)
{
    const char* extension = productData ? ".gfm" : ".ziv";
    for (;;) {
        // The atomic step gives each caller its own number, even from several threads. The file is
        // not created here, and only the full name is tested: an existing "~AS0.ziv" does not stop
        // "~AS0.gfm".
        const int number = g_autosaveCounter.fetch_add(1);
        std::filesystem::path candidate = folder / (std::string(kAutosavePrefix) + std::to_string(number) + extension);
        std::error_code error;
        if (!std::filesystem::exists(candidate, error))
            return candidate;
    }
}

std::filesystem::path RecoveredAutosaveName(const std::filesystem::path& path)
{
    std::filesystem::path renamed = path;
    // The prefix stays, so ScanAutosaveFolder still recognises the file if it remains in the
    // folder; recovering it once more would give "~AS3HH.ziv".
    renamed.replace_filename(path.stem().string() + "H" + path.extension().string());
    return renamed;
}

void RecoverAutosaves(RecoveryList& list, Prompts& prompts, const DocumentOpener& open)
{
    const PromptMessage question{LookupText(IDS_RECOVER_AUTOSAVES), PromptButtons::YesNo, PromptIcon::Question, 0, {}};
    if (prompts.Ask(question) == PromptAnswer::Yes) {
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            CShellDocument* document = open(*it);
            if (!document)
                continue;
            // The recovered design lives only in the auto-save folder, so closing it asks whether to keep it.
            if (!document->ReadFailed())
                document->SetModified(true);
            // A file already under the new name (an earlier recovery that was never saved) is kept: the
            // recovered file then stays under its own name.
            const std::filesystem::path renamed = RecoveredAutosaveName(*it);
            if (!RenameWithoutReplacing(*it, renamed))
                document->SetAutosaveFileName(renamed);
            // An empty entry shields the file from the deleting loop below, and this happens even
            // when the rename did not succeed. A file that could not be opened keeps its entry and
            // is deleted there.
            it->clear();
        }
    }
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        std::error_code ignored;
        if (!it->empty())
            std::filesystem::remove(*it, ignored);
    }
    list.clear();
}

int AutosaveIntervalMinutes(const SettingsProfile& profile)
{
    return profile.GetInt(ProfileSection::kOptions, kAutosaveInterval, kDefaultAutosaveInterval);
}

void AutosaveMinuteStep(CShellDocuments& documents, const SettingsProfile& profile, const std::filesystem::path& folder)
{
    // Read anew at each step, so switching auto-save on or off takes effect within a minute. While
    // it is off, the countdowns stand still.
    if (profile.GetInt(ProfileSection::kOptions, kAutosaveEnable, 0) == 0)
        return;
    for (CShellDocument* document : documents.Documents()) {
        if (!document->IsModified())
            continue;
        const int left = document->AutosaveCountdown() - 1;
        document->SetAutosaveCountdown(left);
        // With an interval of 3 the count goes 3, 2, 1, 0 and the third step saves, then it starts
        // at 3 again. A changed interval is first used at that restart, and one of 0 or less makes
        // a modified document save at every step.
        if (left < 1) {
            document->SetAutosaveCountdown(AutosaveIntervalMinutes(profile));
            document->Autosave(folder);
        }
    }
}

} // namespace corvantia
