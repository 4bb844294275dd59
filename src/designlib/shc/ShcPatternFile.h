#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace corvantia {

class CDesign;
class COru4Doc;

/// The design library's schiffli pattern files: the machine program as 5-byte records, its design blocks and the
/// arrangement that places them, with the needle pattern file ".npf" beside it.
namespace designlib {

class CBelrodSHCFile {
public:
    /// An entry of the colour list for a colour of borers rather than of a needle pattern.
    static constexpr int kBoreColour = -255;

    /// The document whose designs the file is read for; without one, the program's scale, rotation and mirror
    /// records reshape nothing.
    explicit CBelrodSHCFile(COru4Doc* document = nullptr);
    ~CBelrodSHCFile();

    /// Writes the groups, in design order, as a pattern file at the path, and the default needle pattern file
    /// beside it (even when the pattern file is then refused). Groups that begin with a design block keep their
    /// own blocks; without any, every group is written into one default block. False when the file name is too
    /// long for the machine, a move between two records is beyond the file's reach, or the file cannot be
    /// written; an older file is then left whole.
    bool Write(const std::vector<CDesign*>& groups, const std::filesystem::path& path);

    /// Reads the whole pattern file. False when its name is one the machine refuses, when its needle pattern file
    /// is missing (a path without an extension needs none) or when the file cannot be read.
    bool Load(const std::filesystem::path& path);

    /// Carries out the loaded program as the machine would: design blocks are kept, the arrangement places them,
    /// repeats copy them and transformation records reshape them, and every stitch run is laid over the needles
    /// of its needle pattern. The placed groups are appended to `groups`; `colours` receives one entry per colour
    /// in sewing order, a needle pattern number or `kBoreColour`. False when nothing is loaded, the needle
    /// pattern file cannot be read or the file is no pattern file; groups placed before a bad record stay.
    bool Read(std::vector<std::unique_ptr<CDesign>>& groups, std::vector<int>& colours);

    const std::filesystem::path& GetFileName() const { return m_path; }
    /// The needle count of the widest needle pattern that the last program read selects.
    int WidestNeedleCount() const { return m_widestNeedles; }
    COru4Doc* Document() const { return m_document; }

private:
    COru4Doc* m_document = nullptr;
    std::filesystem::path m_path;
    std::vector<std::uint8_t> m_data;
    int m_widestNeedles = 0;
    /// The width that the last bore width record set, given to every borer read after it.
    int m_boreWidth = 0;
};

/// The side file of a pattern file: its path with the extension ".npf" in place of its own.
std::filesystem::path NeedleFilePath(const std::filesystem::path& patternFile);

/// The machine's rule for pattern file names: at most eight letters before the last ".", and a name without one is
/// taken as it is.
bool IsValidPatternName(const std::filesystem::path& path);

} // namespace designlib
} // namespace corvantia
