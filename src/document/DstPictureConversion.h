#pragma once

#include "document/BatchConversion.h"

#include <filesystem>
#include <istream>
#include <span>
#include <string>
#include <vector>

namespace corvantia {

class CPrjDefaults;

/// One colour of the thread database that colours pictures of Tajima designs, as five texts.
struct CWdColorData {
    std::string number;
    std::string name;
    std::string red;
    std::string green;
    std::string blue;
};

/// The thread database beside the program's other system files: table WdColors, whose rows give each thread's
/// number, name and red, green and blue parts as texts.
class CWdColorDAO {
public:
    static constexpr const char* kFileName = "WdThread.db";

    explicit CWdColorDAO(std::filesystem::path file);
    /// The database in the program's system folder.
    static std::filesystem::path DefaultLocation();

    /// Every row in table order; false when the database or its table cannot be read.
    bool ReadAll(std::vector<CWdColorData>& records) const;

private:
    std::filesystem::path m_file;
};

/// The thread numbers of a ".nst" list, as the texts read, in file order; each line gives at most one.
std::vector<std::string> ReadThreadNumbers(std::istream& list);

/// Where the picture converter writes the problems of its last run.
std::filesystem::path DstPictureErrorLog();

/// Renders each Tajima file of the run, coloured from the ".nst" thread list beside it, to a ".png" picture in
/// the destination folder, and writes the problems met to the error log. The documents take a copy of the given
/// defaults when there are any. False when the progress asked to stop, or at once when the thread database
/// cannot be read.
bool ConvertDstNstToPng(const BatchRun& run, CBatchProgress& progress, const CPrjDefaults* defaults = nullptr,
    const std::filesystem::path& database = CWdColorDAO::DefaultLocation());
/// The runs one after the other, as one conversion with one error log: the picked files of a dialog, each a run
/// of its own.
bool ConvertDstNstToPng(std::span<const BatchRun> runs, CBatchProgress& progress,
    const CPrjDefaults* defaults = nullptr, const std::filesystem::path& database = CWdColorDAO::DefaultLocation());

} // namespace corvantia
