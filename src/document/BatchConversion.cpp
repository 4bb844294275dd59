/*
 * Converts embroidery files one after another, from one chosen file or a whole folder.
 * ConvertBatch picks a converter by input code; the converter hands a read step to Convert, which
 * finds the files, and ConvertEach reads each into a new document and exports it. A file that
 * fails is listed and the run goes on, so a false result from a converter means cancelled, not
 * failed. Thread charts supply colours by name for condensed files and by nearest colour for
 * native ones. ConvertDavToZiv runs its own loop and saves beside the sources.
 */
#include "document/BatchConversion.h"

#include "artwork/colors/ColorReduction.h"
#include "colors/ColorInfo.h"
#include "colors/Oru4Palette.h"
#include "document/Oru4Doc.h"
#include "objects/core/design/Design.h"
#include "platform/host/Host.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <utility>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

/// The only extension length the workers convert; a mask such as "*.jef" also finds ".jef+" files.
constexpr std::size_t kExtensionLength = 3;
constexpr std::string_view kColorsLine = "colors:";

struct MaskEntry {
    int code;
    const char* mask;
};

// Searched by code and not by position, since the codes have gaps, such as the one between 15 and
// 17.
constexpr std::array kMasks{MaskEntry{0, "*.dav"}, MaskEntry{1, "*.exp"}, MaskEntry{2, "*.dst"}, MaskEntry{3, "*.fdr"},
    MaskEntry{4, "*.fmc"}, MaskEntry{5, "*.zsk"}, MaskEntry{6, "*.pes"}, MaskEntry{7, "*.pec"}, MaskEntry{8, "*.sew"},
    MaskEntry{9, "*.jef"}, MaskEntry{10, "*.pcs"}, MaskEntry{11, "*.pcm"}, MaskEntry{12, "*.csd"},
    MaskEntry{13, "*.xxx"}, MaskEntry{14, "*.hus"}, MaskEntry{15, "*.oef"}, MaskEntry{17, "*.ziv"},
    MaskEntry{26, "*.gnc"}, MaskEntry{27, "*.emd"}, MaskEntry{28, "*.shv"}, MaskEntry{33, "*.vip"}};

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Trim(const std::string& text)
{
    // The carriage return is among the blanks, so lines with Windows line ends lose it here; text
    // of blanks alone gives an empty string.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

/// The extension after the last dot of the file name, without the dot; empty without a dot.
std::string ExtensionOf(const fs::path& path)
{
    const std::string name = path.filename().string();
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

/// A file a worker converts, with the name it is listed under when it fails.
struct BatchFile {
    fs::path path;
    std::string listName;
};

// One selected file is taken by itself, without regard to folder or mask, and is listed by its
// full path. With none or several selected, the folder is searched by mask and files are listed by
// name alone.
std::vector<BatchFile> FilesOf(const BatchRun& run, const std::string& mask)
{
    std::vector<BatchFile> files;
    if (run.selected.size() == 1) {
        // A single file whose extension has another length gives an empty list, so it is neither
        // counted nor listed as unconverted.
        if (ExtensionOf(run.selected.front()).size() == kExtensionLength)
            files.push_back({run.selected.front(), run.selected.front().string()});
        return files;
    }
    for (const auto& path : MatchingFiles(run.sourceFolder, mask)) {
        // The mask already asks for at least its own three letters, so this upper limit leaves
        // exactly three: "a.jef" stays and "a.jef+" goes.
        if (ExtensionOf(path).size() <= kExtensionLength)
            files.push_back({path, path.filename().string()});
    }
    return files;
}

using ReadStep = bool (*)(COru4Doc&, const fs::path&, CBatchProgress&, const std::string&);

// The flag is set only by ConvertZivFiles; the other converters get the base document.
std::unique_ptr<COru4Doc> FreshDocument(bool native)
{
    return native ? std::make_unique<CZIVDesignDocument>() : std::make_unique<COru4Doc>();
}

/// Converts each file: read by the step, written by the export dispatcher, then counted or listed. Stops
/// starting files once the progress asks for it.
bool ConvertEach(const std::vector<BatchFile>& files, const BatchRun& run, bool native, ReadStep read,
    const std::string& colorTable, CBatchProgress& progress)
{
    for (const auto& file : files) {
        bool written = false;
        {
            // The inner block ends the document's life before the result is recorded and messages
            // are pumped, so one document is held at a time.
            auto document = FreshDocument(native);
            if (read(*document, file.path, progress, colorTable))
                written = ExportConvertedDesign(*document, file.path.string(), run.destinationFolder.string(),
                    run.outputCode, progress.WantsWireframe(), &progress);
        }
        if (written)
            progress.CountConverted();
        else
            progress.AddUnconverted(file.listName);
        // Messages are pumped before the question, so a cancel that was waiting is seen now. The
        // file in hand is already recorded by then, and a cancel during the last file still gives
        // false.
        progress.PumpWaitingMessages();
        if (progress.CancelRequested())
            return false;
    }
    return true;
}

// Fits an import method to the ReadStep signature. The method is a template argument because a
// plain function pointer cannot carry it along; progress and colour table are not used.
template <bool (COru4Doc::*Import)(const fs::path&, bool)>
bool ReadWith(COru4Doc& document, const fs::path& path, CBatchProgress&, const std::string&)
{
    return (document.*Import)(path, false);
}

CThreadChild LoadColorTable(const std::string& name)
{
    // Without a name the chart is empty, so no lookup in it finds a thread.
    return name.empty() ? CThreadChild() : CThreadChild::Load(GetColorDataPath() / name);
}

/// The count of a "Colors:" line (read like the C library's decimal conversion), or none for another line.
std::optional<long> ColorsCount(const std::string& line)
{
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || Lower(line.substr(first, kColorsLine.size())) != kColorsLine)
        return std::nullopt;
    // Reads from just after the colon: "Colors: 12" gives 12. Without digits the result is 0,
    // which ApplyColorList treats as no count yet.
    return std::strtol(line.c_str() + first + kColorsLine.size(), nullptr, 10);
}

/// The colour name of a colour line: what follows its first dot, blanks trimmed.
std::string ColorNameOf(const std::string& line)
{
    // "3. Dark Red" gives "Dark Red", and "3." gives an empty name. Later dots belong to the name,
    // and a line without a dot is the name as a whole.
    const auto dot = line.find('.');
    return Trim(dot == std::string::npos ? line : line.substr(dot + 1));
}

/// Names the design and colours the palette from the ".txt" list beside a condensed file; a missing list changes
/// nothing.
bool ApplyColorListBeside(COru4Doc& document, const fs::path& davPath, const CThreadChild& table)
{
    std::string listPath = davPath.string();
    // Replaces the last three characters and keeps the dot, so "rose.dav" becomes "rose.txt". This
    // relies on a path with a three-letter extension.
    listPath.replace(listPath.size() - kExtensionLength, kExtensionLength, "txt");
    std::ifstream list(listPath);
    // True also without a list, so callers report an error only for a list that was opened but not
    // fully applied.
    return !list || ApplyColorList(document, list, table);
}

bool ReadDavWithColors(COru4Doc& document, const fs::path& path, CBatchProgress& progress, const std::string& table)
{
    if (!document.ImportCondensedFile(path, false))
        return false;
    // A bad list is reported but does not fail the file: the design is still exported, with the
    // colours set up to that point.
    if (!ApplyColorListBeside(document, path, LoadColorTable(table)))
        progress.AddListError(path.stem().string() + ".txt");
    return true;
}

// A null mapping keeps the design's own colours; otherwise each colour table entry is replaced by
// the nearest thread of the chart.
bool ReadNative(COru4Doc& document, const fs::path& path, const CThreadChild* mapping)
{
    if (!document.LoadDesignFile(path))
        return false;
    document.RegenerateAllStitches();
    if (mapping == nullptr)
        return true;
    // The threads the design sews are those of its colour table. Each entry is read again after the one before it
    // was replaced, as two entries that take one thread may become one.
    document.UpdateColorTable();
    for (int i = 0; i < document.GetColorTableSize(); ++i) {
        const ChartThread* nearest
            = mapping->FindNearestColor(document.ColorTable()[static_cast<std::size_t>(i)].m_nColor);
        // Null comes from an empty chart, as when its file could not be opened. The colours then
        // stay as they are and the read still succeeds.
        if (nearest == nullptr)
            continue;
        CColorInfo colour;
        colour.m_nColor = nearest->rgb;
        colour.m_nCode = nearest->number;
        colour.m_strType = mapping->ChartName();
        colour.m_strName = nearest->name;
        document.SetColor(i, colour, 0, false, true);
    }
    return true;
}

bool ReadNativePlain(COru4Doc& document, const fs::path& path, CBatchProgress&, const std::string&)
{
    return ReadNative(document, path, nullptr);
}

bool ReadNativeMapped(COru4Doc& document, const fs::path& path, CBatchProgress&, const std::string& table)
{
    const CThreadChild chart = LoadColorTable(table);
    return ReadNative(document, path, &chart);
}

bool ReadFdr(COru4Doc& document, const fs::path& path, CBatchProgress& progress, const std::string& table)
{
    return ReadWith<&COru4Doc::ImportFdrFile>(document, path, progress, table);
}

bool ReadFmc(COru4Doc& document, const fs::path& path, CBatchProgress& progress, const std::string& table)
{
    return ReadWith<&COru4Doc::ImportFmcFile>(document, path, progress, table);
}

// The step for formats that cannot be read: its false makes ConvertEach list every file as
// unconverted, while messages and cancelling work as usual.
bool ReadNothing(COru4Doc&, const fs::path&, CBatchProgress&, const std::string&)
{
    return false;
}

bool Convert(const BatchRun& run, int inputCode, ReadStep read, CBatchProgress& progress,
    const std::string& colorTable = {}, bool native = false)
{
    // An unknown code becomes an empty mask, which matches no file in a folder. A single selected
    // file is still tried, as the mask plays no part there.
    const auto mask = BatchFileMask(inputCode);
    return ConvertEach(FilesOf(run, mask.value_or("")), run, native, read, colorTable, progress);
}

// Shift 0 gives red, 8 green and 16 blue, matching how CThreadChild::Read packs them.
std::int32_t Channel(std::int32_t rgb, int shift)
{
    return (rgb >> shift) & 0xFF;
}

} // namespace

// Expects the design name on the first line, later a "Colors:" line with a count, then that many
// colour lines. False means the list ended early or named a thread the table lacks; whatever was
// set before that stays set.
bool ApplyColorList(COru4Doc& document, std::istream& list, const CThreadChild& table)
{
    std::string line;
    if (!std::getline(list, line))
        return false;
    if (!Trim(line).empty() && document.GetDesignCount() > 0)
        document.GetDesign(0)->SetName(Trim(line));
    long count = 0;
    // Passes over other lines, and over counts of zero or less, until a usable count turns up.
    while (count < 1) {
        if (!std::getline(list, line))
            return false;
        count = ColorsCount(line).value_or(0);
    }
    COru4Palette& palette = *document.GetProjectPalette();
    const ChartThread* last = nullptr;
    bool whole = true;
    for (long i = 0; i < count; ++i) {
        if (!std::getline(list, line)) {
            whole = false;
            break;
        }
        const std::string name = ColorNameOf(line);
        // An empty name leaves its position unchanged but still uses it up. With "1. Red", "2."
        // and "3. Blue", positions 0 and 2 are set.
        if (name.empty())
            continue;
        const ChartThread* thread = table.FindColorByName(name);
        // Stops at the first unknown name, so the later lines are not applied. With an empty table
        // that is the first line that has a name.
        if (thread == nullptr) {
            whole = false;
            break;
        }
        CColorInfo colour;
        colour.m_nColor = thread->rgb;
        colour.m_strType = table.ChartName();
        colour.m_strName = thread->name;
        colour.m_nCode = thread->number;
        document.SetProjectColor(static_cast<int>(i), colour);
        last = thread;
    }
    // The palette takes the chart's name once at least one colour came from it, even when the list
    // broke off later.
    if (last != nullptr && !table.ChartName().empty())
        palette.SetName(table.ChartName());
    return whole;
}

CThreadChild CThreadChild::Load(const fs::path& path)
{
    std::ifstream file(path);
    // The chart is named after the file without its extension; a file that cannot be opened gives
    // an empty chart without a name.
    return file ? Read(file, path.stem().string()) : CThreadChild();
}

// Each line holds number, name, red, green and blue, parted by tabs. Blank lines, lines starting
// with "#" and lines with fewer than five fields are skipped without an error.
CThreadChild CThreadChild::Read(std::istream& file, std::string chartName)
{
    CThreadChild chart;
    chart.m_chartName = std::move(chartName);
    std::string line;
    while (std::getline(file, line)) {
        if (Trim(line).empty() || Trim(line).front() == '#')
            continue;
        std::istringstream fields(line);
        std::string number, name, red, green, blue;
        if (!std::getline(fields, number, '\t') || !std::getline(fields, name, '\t') || !std::getline(fields, red, '\t')
            || !std::getline(fields, green, '\t') || !std::getline(fields, blue))
            continue;
        ChartThread thread;
        thread.number = static_cast<std::int32_t>(std::strtol(number.c_str(), nullptr, 10));
        thread.name = Trim(name);
        const auto channel = [](const std::string& text) {
            // Text without digits counts as 0, and values outside the range are pulled to its
            // ends, so 300 becomes 255 and cannot spill into the next channel.
            return static_cast<std::int32_t>(std::clamp(std::strtol(text.c_str(), nullptr, 10), 0L, 255L));
        };
        // Red sits in the lowest byte: 255, 128, 0 gives 255 + 128 * 256 = 33023.
        thread.rgb = channel(red) | (channel(green) << 8) | (channel(blue) << 16);
        chart.m_threads.push_back(std::move(thread));
    }
    return chart;
}

// Ignores case and returns the first of several equal names. The pointer leads into the chart's
// own list, so it is valid only while the chart lives and its list is unchanged.
const ChartThread* CThreadChild::FindColorByName(const std::string& name) const
{
    const std::string wanted = Lower(name);
    for (const auto& thread : m_threads) {
        if (Lower(thread.name) == wanted)
            return &thread;
    }
    return nullptr;
}

const ChartThread* CThreadChild::FindNearestColor(std::int32_t rgb) const
{
    // From the last thread to the first, so that of two equally near threads the later one is kept.
    const ChartThread* nearest = nullptr;
    // Starting from infinity lets the first thread with a finite distance win; an empty chart
    // leaves the result null.
    double best = std::numeric_limits<double>::infinity();
    for (auto thread = m_threads.rbegin(); thread != m_threads.rend(); ++thread) {
        const double distance = CColorReduction::LuvDistance(Channel(thread->rgb, 0), Channel(thread->rgb, 8),
            Channel(thread->rgb, 16), Channel(rgb, 0), Channel(rgb, 8), Channel(rgb, 16));
        if (distance < best) {
            best = distance;
            nearest = &*thread;
        }
        // Nothing can be nearer than an exact match, and going on could not replace it, as only a
        // smaller distance does.
        if (distance == 0.0)
            break;
    }
    return nearest;
}

fs::path GetColorDataPath()
{
    return CurrentHost().ShippedFolder(DataKind::ColorData);
}

// No value for a code outside the table, which ConvertBatch also uses to test whether a code is
// known.
std::optional<std::string> BatchFileMask(int inputCode)
{
    for (const auto& entry : kMasks) {
        if (entry.code == inputCode)
            return entry.mask;
    }
    return std::nullopt;
}

std::vector<fs::path> MatchingFiles(const fs::path& folder, const std::string& mask)
{
    std::vector<fs::path> found;
    const auto star = mask.find("*.");
    if (star == std::string::npos)
        return found;
    // Keeps the dot, so "*.jef" becomes ".jef" and is compared from the dot onwards.
    const std::string wanted = Lower(mask.substr(star + 1));
    std::error_code error;
    // With an error code instead of exceptions, a folder that cannot be opened gives an empty
    // list, and an error on the way ends the search with what was found. The order is whatever the
    // file system delivers.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // A failed check only skips this entry, since the increment that follows sets the error
        // code anew before the loop tests it.
        if (!it->is_regular_file(error))
            continue;
        // Like the platform's search, "*.jef" also matches a longer extension that starts the same way.
        const std::string name = Lower(it->path().filename().string());
        const auto dot = name.rfind('.');
        // Compares from the last dot only, so "a.jef.bak" does not match "*.jef".
        if (dot != std::string::npos && name.compare(dot, wanted.size(), wanted) == 0)
            found.push_back(it->path());
    }
    return found;
}

bool ConvertGnFiles(const BatchRun& run, int inputCode, CBatchProgress& progress)
{
    // Home formats are read only through the bridge to their own program, which this system does not have.
    return Convert(run, inputCode, &ReadNothing, progress);
}

bool ConvertDstFiles(const BatchRun& run, CBatchProgress& progress)
{
    return Convert(run, BatchInput::Tajima, &ReadWith<&COru4Doc::ImportDstFile>, progress);
}

bool ConvertZskFiles(const BatchRun& run, CBatchProgress& progress)
{
    return Convert(run, BatchInput::Zsk, &ReadWith<&COru4Doc::ImportZskFile>, progress);
}

bool ConvertExpFiles(const BatchRun& run, CBatchProgress& progress)
{
    return Convert(run, BatchInput::Expanded, &ReadWith<&COru4Doc::ImportExpandedFile>, progress);
}

bool ConvertFdrFmcFiles(const BatchRun& run, int inputCode, CBatchProgress& progress)
{
    // Any code other than these two gets the step that reads nothing, so its files end up listed
    // as unconverted.
    const ReadStep read = inputCode == BatchInput::BarudanFdr ? &ReadFdr
        : inputCode == BatchInput::BarudanFmc                 ? &ReadFmc
                                                              : &ReadNothing;
    return Convert(run, inputCode, read, progress);
}

bool ConvertDavFiles(const BatchRun& run, const std::string& colorTable, CBatchProgress& progress)
{
    return Convert(run, BatchInput::Condensed, &ReadDavWithColors, progress, colorTable);
}

bool ConvertZivFiles(const BatchRun& run, const std::string& colorTable, bool mapColors, CBatchProgress& progress)
{
    // Without mapping, the colour table name is passed along but not used. The final true asks for
    // the native document type.
    return Convert(
        run, BatchInput::Native, mapColors ? &ReadNativeMapped : &ReadNativePlain, progress, colorTable, true);
}

bool ConvertDavToZiv(const fs::path& sourceFolder, const std::string& colorTable, CBatchProgress& progress)
{
    // Loaded once for the whole run, unlike in ReadDavWithColors, which loads it for each file.
    const CThreadChild table = LoadColorTable(colorTable);
    // The list is complete before the first save, so files written into the same folder do not
    // disturb the search.
    for (const auto& path : MatchingFiles(sourceFolder, "*.dav")) {
        bool written = false;
        {
            COru4Doc document;
            if (document.ImportCondensedFile(path, false)) {
                // As in the batch, a list error is only reported and the design is saved all the
                // same.
                if (!ApplyColorListBeside(document, path, table))
                    progress.AddListError(path.stem().string() + ".txt");
                std::string output = path.string();
                // "rose.dav" is saved as "rose.ziv" in the source folder.
                output.replace(output.size() - kExtensionLength, kExtensionLength, "ziv");
                // The save writes through a temporary file, so a failure keeps the file that was there.
                written = document.SaveToPath(output);
            }
        }
        if (written)
            progress.CountConverted();
        else
            progress.AddUnconverted(path.filename().string());
        progress.PumpWaitingMessages();
        if (progress.CancelRequested())
            return false;
    }
    return true;
}

bool ConvertBatch(
    const BatchRun& run, int inputCode, const std::string& colorTable, bool mapColors, CBatchProgress& progress)
{
    switch (inputCode) {
    case BatchInput::Native:
        return ConvertZivFiles(run, colorTable, mapColors, progress);
    case BatchInput::Condensed:
        return ConvertDavFiles(run, colorTable, progress);
    case BatchInput::Expanded:
        return ConvertExpFiles(run, progress);
    case BatchInput::Tajima:
        return ConvertDstFiles(run, progress);
    case BatchInput::BarudanFdr:
    case BatchInput::BarudanFmc:
        return ConvertFdrFmcFiles(run, inputCode, progress);
    case BatchInput::Zsk:
        return ConvertZskFiles(run, progress);
    default:
        // Codes that have a mask but no case above go to the converter that lists their files as
        // unconverted.
        if (BatchFileMask(inputCode))
            return ConvertGnFiles(run, inputCode, progress);
        // An unknown code does nothing and still returns true, as the run was not cancelled.
        return true;
    }
}

} // namespace corvantia
