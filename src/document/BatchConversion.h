#pragma once

#include "document/MachineExport.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {

/// What a batch conversion reports back to the dialog that runs it. The workers call it after every file
/// and stop starting files once it asks them to.
class CBatchProgress : public CConversionDisplay {
public:
    virtual void CountConverted() = 0;
    /// A file that could not be read or written, as the list "Unable to convert:" shows it.
    virtual void AddUnconverted(const std::string& name) = 0;
    /// A companion colour list that could not be read, as "Errors reading *.txt file:" shows it.
    virtual void AddListError(const std::string& name) = 0;
    virtual bool WantsWireframe() const { return false; }
    virtual bool CancelRequested() const = 0;
    /// Lets the waiting window messages run between two files.
    virtual void PumpWaitingMessages() { }
    void ShowConverting(const std::string&) override { }
};

/// One thread of a colour chart.
struct ChartThread {
    std::int32_t number = 0;
    std::string name;
    /// 0x00BBGGRR.
    std::int32_t rgb = 0;
};

/// A thread colour chart read from a ".clr" or ".tch" file (layout in docs/colour-charts.md). A file that
/// cannot be read gives an empty chart.
class CThreadChild {
public:
    static CThreadChild Load(const std::filesystem::path& path);
    /// A chart from the lines of a stream, under the given name.
    static CThreadChild Read(std::istream& lines, std::string chartName);

    const std::string& ChartName() const { return m_chartName; }
    const std::vector<ChartThread>& Threads() const { return m_threads; }
    /// The first thread of that name, compared without regard to case.
    const ChartThread* FindColorByName(const std::string& name) const;
    /// The thread nearest in colour as the eye sees it (by L*u*v* distance), the later of two equally near ones;
    /// none in an empty chart.
    const ChartThread* FindNearestColor(std::int32_t rgb) const;

private:
    std::string m_chartName;
    std::vector<ChartThread> m_threads;
};

/// Names the document's first design from the first line of a condensed file's colour list and sets its palette
/// from the threads of the chart that the lines after the "Colors:" line name. False when the list could not be
/// read whole; the positions set before the fault stay set.
bool ApplyColorList(COru4Doc& document, std::istream& list, const CThreadChild& table);

/// The folder that holds the colour charts.
std::filesystem::path GetColorDataPath();

/// The input formats of the batch conversion, by their format codes.
namespace BatchInput {
inline constexpr int Condensed = 0;
inline constexpr int Expanded = 1;
inline constexpr int Tajima = 2;
inline constexpr int BarudanFdr = 3;
inline constexpr int BarudanFmc = 4;
inline constexpr int Zsk = 5;
inline constexpr int Native = 17;
} // namespace BatchInput

/// The file mask of an input format code ("*.dst"), or none for a code without one.
std::optional<std::string> BatchFileMask(int inputCode);
/// The files of a folder that match a mask such as "*.dst" (extension compared without regard to case).
std::vector<std::filesystem::path> MatchingFiles(const std::filesystem::path& folder, const std::string& mask);

/// Where a batch takes its files and writes its results.
struct BatchRun {
    std::filesystem::path sourceFolder;
    std::filesystem::path destinationFolder;
    /// Exactly one path converts that file only; otherwise the matches in the source folder are converted.
    std::vector<std::filesystem::path> selected;
    int outputCode = ExportCode::Native;
};

/// The workers return true when they ran through all their files, false when the progress asked them to stop.
bool ConvertGnFiles(const BatchRun& run, int inputCode, CBatchProgress& progress);
bool ConvertDstFiles(const BatchRun& run, CBatchProgress& progress);
bool ConvertZskFiles(const BatchRun& run, CBatchProgress& progress);
bool ConvertExpFiles(const BatchRun& run, CBatchProgress& progress);
bool ConvertFdrFmcFiles(const BatchRun& run, int inputCode, CBatchProgress& progress);
bool ConvertDavFiles(const BatchRun& run, const std::string& colorTable, CBatchProgress& progress);
bool ConvertZivFiles(const BatchRun& run, const std::string& colorTable, bool mapColors, CBatchProgress& progress);
/// Turns every ".dav" file of a folder, coloured from its ".txt" list, into a native file beside it.
bool ConvertDavToZiv(
    const std::filesystem::path& sourceFolder, const std::string& colorTable, CBatchProgress& progress);

/// Runs the worker of an input code; a code without a worker converts nothing and returns true.
bool ConvertBatch(
    const BatchRun& run, int inputCode, const std::string& colorTable, bool mapColors, CBatchProgress& progress);

} // namespace corvantia
