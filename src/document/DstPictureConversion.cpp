#include "document/DstPictureConversion.h"

#include "colors/ColorInfo.h"
#include "document/Oru4Doc.h"
#include "platform/db/Recordset.h"
#include "platform/host/Host.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSystemFolder = "System";
constexpr const char* kErrorLogName = "WdErrors.txt";
constexpr std::size_t kExtensionLength = 3;

/// The error log's lines, each after the file's name.
constexpr const char* kNoListLine = ", Cannot locate associated .nst file\r\n";
constexpr const char* kUnreadableLine = ", cannot open .dst file\r\n";
constexpr const char* kTooFewLine = ", .nst file color count too low\r\n";
constexpr const char* kPictureFailedLine = ", Unable to save .png file\r\n";

/// A thread number of a list: the digit that starts it, how many characters it takes and its range.
struct NumberRule {
    char first;
    std::size_t length;
    int lowest;
    int highest;
};

constexpr NumberRule kLongNumbers{'5', 5, 50000, 51999};
constexpr NumberRule kTwoThousands{'2', 4, 2201, 2998};
constexpr NumberRule kLastRules[] = {{'5', 4, 5501, 5998}, {'7', 4, 7701, 7998}, {'9', 4, 9001, 9199}};

class CWdColorTable final : public CDaoRecordset {
public:
    explicit CWdColorTable(SqlDatabase& database) : CDaoRecordset(database) { }
    std::string GetDefaultSQL() const override { return "[WdColors]"; }
    void DoFieldExchange(CFieldExchange& exchange) override
    {
        exchange.Text("[Color Number]", m_record.number);
        exchange.Text("[Color Name]", m_record.name);
        exchange.Text("[Red]", m_record.red);
        exchange.Text("[Green]", m_record.green);
        exchange.Text("[Blue]", m_record.blue);
    }
    CWdColorData m_record;
};

/// The first number of the line that the rule finds, as the characters read.
std::optional<std::string> FindNumber(const std::string& line, const NumberRule& rule)
{
    for (auto at = line.find(rule.first); at != std::string::npos; at = line.find(rule.first, at + 1)) {
        const std::string text = line.substr(at, rule.length);
        int value = 0;
        // Read as the C library reads a decimal: the digits from the start, whatever follows them.
        std::from_chars(text.data(), text.data() + text.size(), value);
        if (value >= rule.lowest && value <= rule.highest)
            return text;
    }
    return std::nullopt;
}

std::vector<std::string> NumbersByRule(const std::vector<std::string>& lines, const NumberRule& rule)
{
    std::vector<std::string> numbers;
    for (const std::string& line : lines)
        if (auto number = FindNumber(line, rule))
            numbers.push_back(std::move(*number));
    return numbers;
}

std::string ExtensionOf(const fs::path& path)
{
    const std::string name = path.filename().string();
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

/// A Tajima file to render, with the name its list entry and log lines carry.
struct PictureFile {
    fs::path path;
    std::string name;
};

std::vector<PictureFile> FilesOf(const BatchRun& run)
{
    std::vector<PictureFile> files;
    if (run.selected.size() == 1) {
        const fs::path& path = run.selected.front();
        if (ExtensionOf(path).size() == kExtensionLength)
            files.push_back({path, fs::path(path).replace_extension().string()});
        return files;
    }
    for (const fs::path& path : MatchingFiles(run.sourceFolder, "*.dst"))
        if (ExtensionOf(path).size() <= kExtensionLength)
            files.push_back({path, path.filename().string()});
    return files;
}

int Channel(const std::string& text)
{
    int value = 0;
    const auto first = text.find_first_not_of(" \t");
    if (first != std::string::npos)
        std::from_chars(text.data() + first, text.data() + text.size(), value);
    return std::clamp(value, 0, 255);
}

/// The colours of the list's numbers that the database knows, in list order; unknown numbers are passed over.
std::vector<CColorInfo> ListColours(const fs::path& list, const std::vector<CWdColorData>& records)
{
    std::ifstream in(list);
    std::vector<CColorInfo> colours;
    for (const std::string& number : ReadThreadNumbers(in)) {
        const auto record
            = std::find_if(records.begin(), records.end(), [&](const CWdColorData& r) { return r.number == number; });
        if (record == records.end())
            continue;
        CColorInfo colour;
        colour.m_nColor = Channel(record->red) | (Channel(record->green) << 8) | (Channel(record->blue) << 16);
        colour.m_strName = record->name;
        colour.m_nCode = 0;
        colours.push_back(std::move(colour));
    }
    return colours;
}

/// Renders one file; the problem's log line, or an empty text when the picture was written.
std::string RenderFile(const PictureFile& file, const fs::path& destination, const std::vector<CWdColorData>& records,
    const CPrjDefaults* defaults)
{
    const fs::path list = fs::path(file.path).replace_extension(".nst");
    std::error_code error;
    if (!fs::exists(list, error))
        return file.name + kNoListLine;
    const std::vector<CColorInfo> colours = ListColours(list, records);
    COru4Doc document;
    if (defaults)
        document.GetPrjDefaults() = *defaults;
    if (!document.ImportDstFile(file.path, false))
        return file.name + kUnreadableLine;
    const int needed = document.CountColorChanges() + 1;
    if (static_cast<int>(colours.size()) < needed)
        return file.name + kTooFewLine;
    for (int i = 0; i < needed; ++i)
        document.SetProjectColor(i, colours[static_cast<std::size_t>(i)]);
    const fs::path picture = destination / (file.path.stem().string() + ".png");
    if (!document.SaveDesignImage(picture))
        return file.name + kPictureFailedLine;
    return {};
}

} // namespace

CWdColorDAO::CWdColorDAO(fs::path file) : m_file(std::move(file))
{
}

fs::path CWdColorDAO::DefaultLocation()
{
    return CurrentHost().UserFolder(DataKind::Program, false) / kSystemFolder / kFileName;
}

bool CWdColorDAO::ReadAll(std::vector<CWdColorData>& records) const
{
    std::error_code error;
    if (!fs::is_regular_file(m_file, error))
        return false;
    SqlDatabase database;
    if (!database.Open(m_file))
        return false;
    CWdColorTable table(database);
    if (!table.Open())
        return false;
    for (; !table.IsEOF(); table.MoveNext())
        records.push_back(table.m_record);
    return true;
}

std::vector<std::string> ReadThreadNumbers(std::istream& list)
{
    std::vector<std::string> lines;
    for (std::string line; std::getline(list, line);)
        lines.push_back(std::move(line));
    for (const NumberRule& rule : {kLongNumbers, kTwoThousands}) {
        std::vector<std::string> numbers = NumbersByRule(lines, rule);
        if (!numbers.empty())
            return numbers;
    }
    std::vector<std::string> numbers;
    for (const std::string& line : lines) {
        for (const NumberRule& rule : kLastRules) {
            if (auto number = FindNumber(line, rule)) {
                numbers.push_back(std::move(*number));
                break;
            }
        }
    }
    return numbers;
}

fs::path DstPictureErrorLog()
{
    return CurrentHost().UserFolder(DataKind::Program, true) / kSystemFolder / kErrorLogName;
}

bool ConvertDstNstToPng(
    const BatchRun& run, CBatchProgress& progress, const CPrjDefaults* defaults, const fs::path& database)
{
    return ConvertDstNstToPng(std::span<const BatchRun>(&run, 1), progress, defaults, database);
}

bool ConvertDstNstToPng(
    std::span<const BatchRun> runs, CBatchProgress& progress, const CPrjDefaults* defaults, const fs::path& database)
{
    std::vector<CWdColorData> records;
    if (!CWdColorDAO(database).ReadAll(records))
        return false;
    std::string log;
    bool finished = true;
    for (const BatchRun& run : runs) {
        for (const PictureFile& file : FilesOf(run)) {
            const std::string problem = RenderFile(file, run.destinationFolder, records, defaults);
            if (problem.empty())
                progress.CountConverted();
            else
                progress.AddUnconverted(file.name);
            log += problem;
            progress.PumpWaitingMessages();
            if (progress.CancelRequested()) {
                finished = false;
                break;
            }
        }
        if (!finished)
            break;
    }
    const fs::path logFile = DstPictureErrorLog();
    std::error_code error;
    fs::create_directories(logFile.parent_path(), error);
    std::ofstream(logFile, std::ios::binary | std::ios::trunc) << log;
    return finished;
}

} // namespace corvantia
