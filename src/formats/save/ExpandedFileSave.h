#pragma once

#include "colors/ColorInfo.h"
#include "formats/save/BaseSave.h"
#include "objects/core/OutputSinks.h"

#include <filesystem>
#include <vector>

namespace corvantia {

/// Mode of CExpandedSave::AddColor for the object that announces its colour.
namespace AddColorMode {
inline constexpr int Object = 0;
inline constexpr int Stop = 1;
inline constexpr int ColorChange = 3;
} // namespace AddColorMode

/// The saver that design objects emit their expanded stitches into, for every machine format: it keeps the
/// current thread colour and a palette of the colour runs met so far, puts one colour change between runs, and
/// writes a ".exp" file or collects the stitches into a caller's array. One saver serves one job.
class CExpandedFileSave final : public CExpandedSave, public CBaseSave {
public:
    CExpandedFileSave() = default;

    void AddColor(const CColorInfo& colour, int mode) override;
    void AddStitches(const std::vector<CExpandedPoint>& stitches) override;

    bool WriteObjects(const std::vector<COutlines*>& objects) override;
    bool OpenNextFile(const std::string& name) override;

    /// Writes the designs to a ".exp" file (the extension is added when missing). A file that cannot be written
    /// shows "Failed to write" with the path and answers false, leaving an older file whole.
    bool Save(const std::filesystem::path& path, const std::vector<CDesign*>& designs, const CSaveParams* params);
    /// Collects the designs' stitches, in sewing order, into target.
    bool CollectDesign(
        std::vector<CExpandedPoint>& target, const std::vector<CDesign*>& designs, const CSaveParams* params);
    /// Collects a list of objects; objectFlag goes unchanged to every object's stitch output.
    bool CollectObjects(const std::vector<COutlines*>& objects, std::vector<CExpandedPoint>& target, int objectFlag);

    /// One entry per colour run written so far.
    const std::vector<CColorInfo>& Palette() const { return m_palette; }

private:
    void EmitColorChange();
    bool FlushFile();

    std::vector<CColorInfo> m_palette;
    std::filesystem::path m_path;
    CColorInfo m_current;
    std::vector<CExpandedPoint>* m_target = nullptr;
    /// What goes to the current file; written as a whole when the file is complete.
    std::vector<CExpandedPoint> m_fileStitches;
    bool m_fileOpen = false;
    bool m_ok = true;
    int m_objectFlag = 1;
    int m_colorIndex = -1;
};

/// Opens nothing; adds the extension to a path without it (compared without regard to case).
std::filesystem::path WithStitchExtension(const std::filesystem::path& path, const std::string& extension);

} // namespace corvantia
