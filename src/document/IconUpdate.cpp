#include "document/IconUpdate.h"

#include "document/DesignCounters.h"
#include "document/NativeDesignFile.h"
#include "document/Oru4Doc.h"
#include "nativefile/CompoundFile.h"
#include "platform/host/Prompts.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sys/statvfs.h>
#include <vector>

namespace corvantia {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCompleteText = "Update Complete";
constexpr const char* kBadPathText = "Bad command line path";
constexpr const char* kNoRoomText = "Insufficient disk space or non-writeable media";
constexpr const char* kProcessedText = "Total processed:  ";
constexpr const char* kConnectionErrorText = "Corvantia connection error.\nTry opening named file with Corvantia.";
constexpr std::string_view kResultGap = "        ";

constexpr std::string_view kRiffMark = "RIFF";
constexpr std::string_view kNativeExtension = ".ziv";
constexpr std::string_view kObjectFileExtension = ".oef";

std::string LowerText(std::string text)
{
    std::transform(
        text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// The extension from the last "." of the file's name, so that a name like ".dst" has one too.
std::string LowerExtensionOf(const fs::path& file)
{
    const std::string name = file.filename().string();
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : LowerText(name.substr(dot));
}

/// Native and object design files may carry their picture inside; they need a shadow file only when they do not.
bool MayCarryOwnIcon(int format)
{
    const std::string_view extension = kIconFormats[static_cast<std::size_t>(format)].extension;
    return extension == kNativeExtension || extension == kObjectFileExtension;
}

bool IsMissingFolder(const std::error_code& error)
{
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

std::vector<std::uint8_t> FileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A folder's entries in the order of their names, so that a run walks the same way every time.
std::vector<fs::directory_entry> SortedEntries(fs::directory_iterator listing)
{
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    for (auto end = fs::directory_iterator(); listing != end; listing.increment(error)) {
        if (error)
            break;
        entries.push_back(*listing);
    }
    std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
        return a.path().filename() < b.path().filename();
    });
    return entries;
}

} // namespace

int IconFormatOf(const fs::path& file)
{
    const std::string extension = LowerExtensionOf(file);
    const auto found = std::find_if(kIconFormats.begin(), kIconFormats.end(),
        [&extension](const IconFormat& format) { return format.extension == extension; });
    return found == kIconFormats.end() ? -1 : static_cast<int>(found - kIconFormats.begin());
}

std::string PassFolder(std::string text)
{
    if (!text.empty() && text.back() != '/')
        text += '/';
    return text;
}

ShadowState CheckShadowFile(const fs::path& shadowFile, fs::file_time_type designTime)
{
    std::ifstream shadow(shadowFile, std::ios::binary);
    if (!shadow)
        return {true, true};
    std::error_code error;
    const fs::file_time_type shadowTime = fs::last_write_time(shadowFile, error);
    if (error)
        return {false, false};
    // Equal times count as stale: the shadow may have been written before the design in the same instant.
    return {!(designTime < shadowTime), false};
}

bool HasOwnIcon(const fs::path& file)
{
    const std::vector<std::uint8_t> bytes = FileBytes(file);
    if (bytes.size() >= kRiffMark.size() && std::equal(kRiffMark.begin(), kRiffMark.end(), bytes.begin()))
        return true;
    const std::optional<CompoundStreams> streams = ReadCompoundFile(bytes);
    return streams && streams->count(NativeFile::IconStream) > 0;
}

std::optional<std::uintmax_t> FreeBlocks(const fs::path& folder)
{
    struct statvfs volume { };
    if (statvfs(folder.c_str(), &volume) != 0)
        return std::nullopt;
    if (volume.f_flag & ST_RDONLY)
        return 0;
    return static_cast<std::uintmax_t>(volume.f_bavail);
}

bool HasRoomForShadows(std::optional<std::uintmax_t> freeBlocks, int missing)
{
    return !freeBlocks || *freeBlocks > static_cast<std::uintmax_t>(std::max(missing, 0));
}

IconRefresh RefreshIconData(const fs::path& file)
{
    RecordingPrompts quiet;
    COru4Doc document(&quiet);
    const bool read
        = LowerExtensionOf(file) == kNativeExtension ? document.LoadDesignFile(file) : document.ImportFile(file);
    if (!read || document.GetDesignCount() == 0)
        return IconRefresh::Unreadable;
    return document.WriteIconData(file) ? IconRefresh::Written : IconRefresh::NotWritten;
}

std::string IconUpdateStatusLine(const IconUpdateResult& result)
{
    return result.text + std::string(kResultGap) + kProcessedText + std::to_string(result.processed);
}

CIconUpdate::CIconUpdate(IconUpdateListener& listener, IconWriter writer)
    : m_listener(listener), m_writer(std::move(writer))
{
}

IconUpdateResult CIconUpdate::Run(const std::string& folderText)
{
    BeginPass(folderText);
    IconUpdateResult result{kCompleteText};
    const WalkEnd counted = WalkTree();
    if (counted == WalkEnd::Done)
        UpdateCounted(result);
    else
        NoteWalkEnd(result, counted);
    m_listener.ShowStatus(IconUpdateStatusLine(result));
    return result;
}

void CIconUpdate::UpdateCounted(IconUpdateResult& result)
{
    m_total = CountTotal();
    m_listener.SetProgressRange(m_total, 2 * m_total);
    m_listener.ShowStatus(std::string());
    if (m_total == 0)
        return;
    if (!HasRoomForShadows(FreeBlocks(m_folder), m_missing)) {
        result.text = kNoRoomText;
        return;
    }
    m_counting = false;
    const int before = m_total;
    const WalkEnd updated = WalkTree();
    result.processed = m_total - before;
    NoteWalkEnd(result, updated);
    if (m_unwritten > 0)
        result.text = kNoRoomText;
}

void CIconUpdate::NoteWalkEnd(IconUpdateResult& result, WalkEnd end)
{
    if (end == WalkEnd::BadPath)
        result.text = kBadPathText;
    result.stopped = end == WalkEnd::Stopped;
}

void CIconUpdate::BeginPass(const std::string& folderText)
{
    m_counts.fill(0);
    m_total = 0;
    m_missing = 0;
    m_failures = 0;
    m_unwritten = 0;
    m_counting = true;
    for (int format = 0; format < kIconFormatCount; ++format)
        m_listener.ShowCount(format, 0);
    m_listener.SetProgress(0);
    m_folder = PassFolder(folderText);
    m_listener.ShowFolder(m_folder);
}

CIconUpdate::WalkEnd CIconUpdate::WalkTree()
{
    m_walked.clear();
    FirstWalkOf(m_folder);
    return WalkFolder(m_folder);
}

bool CIconUpdate::FirstWalkOf(const fs::path& folder)
{
    std::error_code error;
    const fs::path real = fs::canonical(folder, error);
    return !error && m_walked.insert(real).second;
}

CIconUpdate::WalkEnd CIconUpdate::WalkFolder(const fs::path& folder)
{
    if (folder.empty())
        return WalkEnd::BadPath;
    std::error_code error;
    fs::directory_iterator listing(folder, error);
    if (error)
        return IsMissingFolder(error) ? WalkEnd::BadPath : WalkEnd::Done;
    for (const fs::directory_entry& entry : SortedEntries(std::move(listing))) {
        if (m_listener.StopRequested())
            return WalkEnd::Stopped;
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(error)) {
            if (name.front() == '.' || !FirstWalkOf(entry.path()))
                continue;
            m_listener.ShowStatus(PassFolder(entry.path().string()));
            const WalkEnd end = WalkFolder(entry.path());
            if (end != WalkEnd::Done)
                return end;
        } else if (entry.is_regular_file(error)) {
            const fs::file_time_type writeTime = entry.last_write_time(error);
            if (!error)
                VisitFile(entry.path(), writeTime);
        }
    }
    return WalkEnd::Done;
}

void CIconUpdate::VisitFile(const fs::path& file, fs::file_time_type writeTime)
{
    const int format = IconFormatOf(file);
    if (format < 0)
        return;
    const ShadowState shadow = CheckShadowFile(ShadowFilePath(file), writeTime);
    if (!shadow.stale || (MayCarryOwnIcon(format) && HasOwnIcon(file)))
        return;
    CountOrUpdate(format, file, shadow.missing);
}

void CIconUpdate::CountOrUpdate(int format, const fs::path& file, bool missing)
{
    int& count = m_counts[static_cast<std::size_t>(format)];
    if (m_counting) {
        m_listener.ShowCount(format, ++count);
    } else {
        m_listener.ShowCount(format, --count);
        m_listener.ShowStatus(file.string());
        UpdateFile(file);
        m_listener.SetProgress(++m_total);
    }
    if (missing)
        ++m_missing;
}

void CIconUpdate::UpdateFile(const fs::path& file)
{
    try {
        const IconRefresh refreshed = m_writer(file);
        if (refreshed != IconRefresh::Written)
            ++m_failures;
        if (refreshed == IconRefresh::NotWritten)
            ++m_unwritten;
    } catch (const std::exception&) {
        ++m_failures;
        m_listener.Warn(kConnectionErrorText);
    }
}

int CIconUpdate::CountTotal() const
{
    int total = 0;
    for (const int count : m_counts)
        total += count;
    return total;
}

} // namespace corvantia
