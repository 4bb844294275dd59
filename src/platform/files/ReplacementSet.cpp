#include "platform/files/ReplacementSet.h"

#include "platform/files/RenameWithoutReplacing.h"
#include "platform/files/ReplacementFile.h"

#include "platform/serial/Archive.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace corvantia {

namespace fs = std::filesystem;

namespace {

/// The list opens with this line; each rename after it is the temporary's name and the target's name, each ended by
/// a zero byte. Both are plain names in the list's own folder.
constexpr std::string_view kListHeader = "pending renames 1\n";
/// A list longer than this, or with more renames, was not written here.
constexpr std::size_t kMaxListSize = 64 * 1024;
constexpr std::size_t kMaxRenames = 64;
/// A temporary is named "." + its target's name + "." + this many characters.
constexpr std::size_t kTemporarySuffixLength = 6;

struct PendingRename {
    std::string temporary;
    std::string target;
};

bool IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('\0') == std::string::npos;
}

/// Whether `temporary` is a name that a replacement file of `target` takes, so a list can rename nothing else.
bool IsTemporaryOf(const std::string& temporary, const std::string& target)
{
    const std::string prefix = "." + target + ".";
    return temporary.size() == prefix.size() + kTemporarySuffixLength && temporary.starts_with(prefix)
        && IsPlainName(temporary);
}

std::vector<std::uint8_t> ListBytes(const std::vector<PendingRename>& renames)
{
    std::vector<std::uint8_t> bytes(kListHeader.begin(), kListHeader.end());
    for (const PendingRename& rename : renames) {
        for (const std::string* name : {&rename.temporary, &rename.target}) {
            bytes.insert(bytes.end(), name->begin(), name->end());
            bytes.push_back(0);
        }
    }
    return bytes;
}

/// The renames of a list; none when it is missing, and none with `valid` false when it is not a list written here.
std::vector<PendingRename> ReadList(const fs::path& list, bool& valid)
{
    valid = true;
    std::ifstream in(list, std::ios::binary);
    if (!in)
        return {};
    std::string bytes;
    bytes.resize(kMaxListSize + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    valid = bytes.size() <= kMaxListSize && bytes.starts_with(kListHeader);
    if (!valid)
        return {};

    std::vector<std::string> names;
    for (std::size_t at = kListHeader.size(); at < bytes.size();) {
        const std::size_t end = bytes.find('\0', at);
        if (end == std::string::npos) {
            valid = false;
            return {};
        }
        names.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    valid = names.size() % 2 == 0 && names.size() / 2 <= kMaxRenames;
    std::vector<PendingRename> renames;
    for (std::size_t i = 0; valid && i < names.size(); i += 2) {
        valid = IsPlainName(names[i + 1]) && IsTemporaryOf(names[i], names[i + 1]);
        renames.push_back({names[i], names[i + 1]});
    }
    return valid ? renames : std::vector<PendingRename>{};
}

/// Gives each temporary that is still there its target's name, in order; the target of the first that cannot have
/// it, or none.
std::optional<fs::path> DoRenames(const fs::path& folder, const std::vector<PendingRename>& renames)
{
    for (const PendingRename& rename : renames) {
        const fs::path temporary = folder / rename.temporary;
        std::error_code error;
        if (!fs::is_regular_file(fs::symlink_status(temporary, error)))
            continue;
        PassCommitGate();
        if (std::rename(temporary.c_str(), (folder / rename.target).c_str()) != 0)
            return folder / rename.target;
    }
    SyncFolder(folder);
    return std::nullopt;
}

void RemoveList(const fs::path& list)
{
    std::error_code ignored;
    fs::remove(list, ignored);
    SyncFolder(list.parent_path());
}

fs::path FolderOf(const fs::path& file)
{
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

/// Completed temporaries that are removed again unless the set is committed to them.
struct Temporaries {
    std::vector<fs::path> paths;
    bool kept = false;
    ~Temporaries()
    {
        std::error_code ignored;
        if (!kept)
            for (const fs::path& path : paths)
                fs::remove(path, ignored);
    }
};

} // namespace

fs::path PendingRenamesPath(const fs::path& lastFile)
{
    return FolderOf(lastFile) / ("." + lastFile.filename().string() + ".renames");
}

bool FinishReplacingTogether(const fs::path& lastFile)
{
    const fs::path list = PendingRenamesPath(lastFile);
    bool valid = true;
    const std::vector<PendingRename> renames = ReadList(list, valid);
    if (!valid) {
        // Not a list of ours: leave it, and everything it names, alone.
        return true;
    }
    if (renames.empty()) {
        std::error_code error;
        if (fs::exists(list, error))
            RemoveList(list);
        return true;
    }
    if (DoRenames(FolderOf(lastFile), renames))
        return false;
    RemoveList(list);
    return true;
}

std::optional<fs::path> ReplaceFilesTogether(const std::vector<FileToWrite>& files)
{
    if (files.empty())
        return std::nullopt;
    const fs::path& lastFile = files.back().path;
    const fs::path folder = FolderOf(lastFile);
    // A set that was stopped before is completed first, so that its temporaries are not left behind.
    FinishReplacingTogether(lastFile);

    Temporaries temporaries;
    std::vector<PendingRename> renames;
    for (const FileToWrite& file : files) {
        if (FolderOf(file.path) != folder || !IsPlainName(file.path.filename().string()))
            return file.path;
        CReplacementFile replacement(file.path);
        if (!replacement.Open())
            return file.path;
        try {
            replacement.Write(file.bytes.data(), file.bytes.size());
        } catch (const CArchiveException&) {
            return file.path;
        }
        if (!replacement.Complete())
            return file.path;
        temporaries.paths.push_back(replacement.Release());
        renames.push_back({temporaries.paths.back().filename().string(), file.path.filename().string()});
    }

    // From the moment the list has its name, the new set is the one that a later open completes.
    CReplacementFile list(PendingRenamesPath(lastFile));
    const std::vector<std::uint8_t> listBytes = ListBytes(renames);
    try {
        if (!list.Open())
            return lastFile;
        list.Write(listBytes.data(), listBytes.size());
    } catch (const CArchiveException&) {
        return lastFile;
    }
    if (!list.Commit())
        return lastFile;
    temporaries.kept = true;

    if (const std::optional<fs::path> failed = DoRenames(folder, renames))
        return failed;
    RemoveList(PendingRenamesPath(lastFile));
    return std::nullopt;
}

} // namespace corvantia
