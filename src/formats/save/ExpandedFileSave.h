#pragma once

#include "colors/ColorInfo.h"
#include "formats/save/BaseSave.h"
#include "objects/core/OutputSinks.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace corvantia {

class CExpandedFilter;
class CReplacementFile;
class IStitchFileSource;

/// Whether a saver passes the stitches through the stitch filter (the user's "Options" for short stitches, jumps
/// and the longest move, "DF_MaxStitchLength") before they reach the file or the caller's array.
enum class StitchFilter : bool { Off, On };

/// Mode of CExpandedSave::AddColor for the object that announces its colour.
namespace AddColorMode {
inline constexpr int Object = 0;
inline constexpr int Stop = 1;
inline constexpr int ColorChange = 3;
} // namespace AddColorMode

/// Tells the user that a stitch file could not be written: "Failed to write" with the path, and that the file may
/// be read-only or the disk full. The expanded writer says it for its own failures; the callers of the condensed
/// writer, and callers that refuse a file before writing it, say it the same way.
void ShowStitchFileWriteFailure(const std::filesystem::path& path);

/// The saver that design objects emit their expanded stitches into, for every machine format: it keeps the
/// current thread colour and a palette of the colour runs met so far, puts one colour change between runs, and
/// writes a ".exp" file or collects the stitches into a caller's array. With the stitch filter on, every list of
/// objects is filtered as a whole when it has been written. One saver serves one job.
class CExpandedFileSave final : public CExpandedSave, public CBaseSave {
public:
    CExpandedFileSave();
    ~CExpandedFileSave() override;
    CExpandedFileSave(const CExpandedFileSave&) = delete;
    CExpandedFileSave& operator=(const CExpandedFileSave&) = delete;

    void AddColor(const CColorInfo& colour, int mode) override;
    void AddStitches(const std::vector<CExpandedPoint>& stitches) override;

    bool WriteObjects(const std::vector<COutlines*>& objects) override;
    /// Moves on to a file of the name beside the current one; with a file source, a current file that stayed
    /// empty is dropped.
    bool OpenNextFile(const std::string& name) override;
    /// Takes the output files from the source, which stays the caller's. Null writes them here.
    void SetFileSource(IStitchFileSource* source) { m_source = source; }

    /// Writes the designs, through the stitch filter, to a ".exp" file (the extension is added when missing). A
    /// file that cannot be written, or a design that reaches farther from its origin than a machine file can hold,
    /// shows "Failed to write" with the path and the reason and answers false, leaving an older file whole.
    bool Save(const std::filesystem::path& path, const std::vector<CDesign*>& designs, const CSaveParams* params);
    /// Collects the designs' stitches, in sewing order, into target.
    bool CollectDesign(std::vector<CExpandedPoint>& target, const std::vector<CDesign*>& designs,
        const CSaveParams* params, StitchFilter filter);
    /// Collects a list of objects; objectFlag goes unchanged to every object's stitch output.
    bool CollectObjects(const std::vector<COutlines*>& objects, std::vector<CExpandedPoint>& target, int objectFlag,
        StitchFilter filter);

    /// Hands what the filter holds on to the file or the array and empties the filter; nothing without a filter.
    void Flush();
    /// Flushes and ends the filter's job.
    void Finish();

    /// One entry per colour run written so far.
    const std::vector<CColorInfo>& Palette() const { return m_palette; }

private:
    void EmitColorChange();
    void StartFilter(StitchFilter filter);
    /// Where the stitches go: the caller's array, the current file's records, or nowhere.
    std::vector<CExpandedPoint>* Destination();
    bool OpenFile(const std::filesystem::path& path);
    /// Writes the current file; with `abort` a file from the source is dropped instead.
    bool FlushFile(bool abort = false);

    std::vector<CColorInfo> m_palette;
    std::unique_ptr<CExpandedFilter> m_filter;
    IStitchFileSource* m_source = nullptr;
    std::unique_ptr<CReplacementFile> m_file;
    std::filesystem::path m_path;
    CColorInfo m_current;
    std::vector<CExpandedPoint>* m_target = nullptr;
    /// What goes to the current file; written as a whole when the file is complete.
    std::vector<CExpandedPoint> m_fileStitches;
    bool m_fileOpen = false;
    bool m_ok = true;
    /// How far the design reached when a file was refused for reaching beyond a machine file; 0 otherwise.
    double m_beyondReach = 0.0;
    int m_objectFlag = 1;
    int m_colorIndex = -1;
};

/// Opens nothing; adds the extension to a path without it (compared without regard to case).
std::filesystem::path WithStitchExtension(const std::filesystem::path& path, const std::string& extension);

} // namespace corvantia
