#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace corvantia {

/// A design file format whose files keep their icon and statistics for the file manager in a shadow file.
struct IconFormat {
    /// The extension with its dot, in small letters.
    std::string_view extension;
    /// The caption of the format's counter.
    std::string_view label;
};

/// The formats the icon update counts, in the order of its counters.
inline constexpr int kIconFormatCount = 20;
inline constexpr std::array<IconFormat, kIconFormatCount> kIconFormats{{
    {".ziv", "ZIV:"},
    {".dav", "DAV:"},
    {".exp", "EXP:"},
    {".dst", "DST:"},
    {".fdr", "FDR:"},
    {".fmc", "FMC:"},
    {".zsk", "ZSK:"},
    {".pes", "PES:"},
    {".pec", "PEC:"},
    {".sew", "SEW:"},
    {".pcs", "PCS:"},
    {".pcm", "PCM:"},
    {".csd", "CSD:"},
    {".hus", "HUS:"},
    {".xxx", "XXX:"},
    {".oef", "OEF:"},
    {".jef", "JEF:"},
    {".emd", "EMD:"},
    {".shv", "SHV:"},
    {".gnc", "GNC:"},
}};

/// The counter of a design file by the extension after the last "." of its name, in any case; -1 when it is none
/// of the formats.
int IconFormatOf(const std::filesystem::path& file);

/// The folder of a pass as the user typed it: a "/" is appended unless the text is empty or ends with one.
std::string PassFolder(std::string text);

/// What the look at a design file's shadow file found.
struct ShadowState {
    /// The shadow file is missing or not newer than the design, so the design's icon data is out of date.
    bool stale = false;
    /// The shadow file could not be opened.
    bool missing = false;
};
/// The shadow file is stale when it cannot be opened, or when the design was written at the same time or later;
/// a shadow file whose time cannot be read counts as up to date.
ShadowState CheckShadowFile(const std::filesystem::path& shadowFile, std::filesystem::file_time_type designTime);

/// Whether a native or object design file carries its own picture: the present native form (beginning with
/// "RIFF"), or a compound file with a "Design Icon" stream. False for a file that cannot be read.
bool HasOwnIcon(const std::filesystem::path& file);

/// The free blocks of the folder's file system that the user may write, none on a read-only one; nothing when the
/// file system cannot be asked.
std::optional<std::uintmax_t> FreeBlocks(const std::filesystem::path& folder);
/// Whether the missing shadow files fit: each needs at least one free block. A count that cannot be read is no
/// reason to stop.
bool HasRoomForShadows(std::optional<std::uintmax_t> freeBlocks, int missing);

/// What refreshing the icon data of one design file came to.
enum class IconRefresh {
    Written,
    /// The file cannot be read as a design.
    Unreadable,
    /// The design was read but its icon data could not be written, as on a full disk or in a folder the user may
    /// not write.
    NotWritten,
};

/// Reads a design file into a document of its own, without asking anything, and writes its icon data (the
/// picture inside a present native file, else its shadow file).
IconRefresh RefreshIconData(const std::filesystem::path& file);

/// What the icon update shows while it runs, and the user's wish to stop it.
class IconUpdateListener {
public:
    virtual ~IconUpdateListener() = default;
    /// The folder a run walks, as given.
    virtual void ShowFolder(const std::string& folder) = 0;
    /// A format's counter of files still to update.
    virtual void ShowCount(int format, int count) = 0;
    /// The status line: the folder being listed, the file being updated, or the end of a run.
    virtual void ShowStatus(const std::string& text) = 0;
    virtual void SetProgressRange(int low, int high) = 0;
    virtual void SetProgress(int position) = 0;
    /// Asked before every folder entry; the listener may let the user work meanwhile. True ends the run.
    virtual bool StopRequested() = 0;
    /// A design whose icon data failed with an error the reader did not expect; the run goes on.
    virtual void Warn(const std::string& text) = 0;
};

/// The end of one run.
struct IconUpdateResult {
    std::string text;
    int processed = 0;
    bool stopped = false;
};

/// The status line at the end of a run: the result text, eight spaces and the number processed.
std::string IconUpdateStatusLine(const IconUpdateResult& result);

/// Brings the icons and statistics of the design files in a folder tree up to date. A run counts, per format, the
/// files whose shadow file is missing or older than the design, checks that the missing ones fit on the disk, then
/// walks again and refreshes them one by one. Native and object files that carry their own picture are left out.
class CIconUpdate {
public:
    /// Refreshes the icon data of one design file.
    using IconWriter = std::function<IconRefresh(const std::filesystem::path& file)>;

    explicit CIconUpdate(IconUpdateListener& listener, IconWriter writer = RefreshIconData);

    /// One run over the folder (the text of the folder field), to the end or until the listener asks to stop. The
    /// status line shows the result when it ends; a run in which icon data could not be written ends as one that
    /// found no room.
    IconUpdateResult Run(const std::string& folderText);

    /// A format's files still to update.
    int Count(int format) const { return m_counts[static_cast<std::size_t>(format)]; }
    /// Design files found without a shadow file, in both passes of the last run.
    int Missing() const { return m_missing; }
    /// Files of the last run that could not be read or whose icon data could not be written.
    int Failures() const { return m_failures; }

private:
    enum class WalkEnd { Done, BadPath, Stopped };

    void BeginPass(const std::string& folderText);
    /// After a complete count: checks the room for the missing shadow files and runs the processing pass.
    void UpdateCounted(IconUpdateResult& result);
    static void NoteWalkEnd(IconUpdateResult& result, WalkEnd end);
    /// Walks the folder of the run, each real folder once however links join them.
    WalkEnd WalkTree();
    /// Whether the folder, wherever links lead, has not been walked yet in this pass; it counts as walked now.
    bool FirstWalkOf(const std::filesystem::path& folder);
    WalkEnd WalkFolder(const std::filesystem::path& folder);
    void VisitFile(const std::filesystem::path& file, std::filesystem::file_time_type writeTime);
    void CountOrUpdate(int format, const std::filesystem::path& file, bool missing);
    void UpdateFile(const std::filesystem::path& file);
    int CountTotal() const;

    IconUpdateListener& m_listener;
    IconWriter m_writer;
    std::string m_folder;
    std::set<std::filesystem::path> m_walked;
    std::array<int, kIconFormatCount> m_counts{};
    int m_total = 0;
    int m_missing = 0;
    int m_failures = 0;
    int m_unwritten = 0;
    bool m_counting = true;
};

} // namespace corvantia
