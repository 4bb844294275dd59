#pragma once

#include <filesystem>
#include <vector>

namespace corvantia {

class CDesign;

/// The design library's schiffli pattern files: the machine program as 5-byte records, its design blocks and the
/// arrangement that places them, with the needle pattern file ".npf" beside it.
namespace designlib {

class CBelrodSHCFile {
public:
    /// Writes the groups, in design order, as a pattern file at the path, and the default needle pattern file
    /// beside it (even when the pattern file is then refused). Groups that begin with a design block keep their
    /// own blocks; without any, every group is written into one default block. False when the file name is too
    /// long for the machine, a move between two records is beyond the file's reach, or the file cannot be
    /// written; an older file is then left whole.
    bool Write(const std::vector<CDesign*>& groups, const std::filesystem::path& path);

    const std::filesystem::path& GetFileName() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// The side file of a pattern file: its path with the extension ".npf" in place of its own.
std::filesystem::path NeedleFilePath(const std::filesystem::path& patternFile);

} // namespace designlib
} // namespace corvantia
