/*
 * Runs the thread optimiser over the record list in memory or over a pattern file. Both runs take
 * the same path: choose the mode, check the parameters, load the records into a linked working
 * chain, mark the moves, optimise them, note their new positions, compare with the input and turn
 * the chain back into records. The list run replaces the list it read, the file run writes to the
 * file it read. The chain lives for one run only; parameters, list and cursor stay between runs.
 */
#include "tools/threadoptimiser/ThOptimizer.h"

#include "platform/files/ReplacementFile.h"

#include <exception>
#include <fstream>
#include <iterator>

namespace corvantia::thopti {

namespace {

constexpr std::size_t kRecordSize = 5;
constexpr std::size_t kFewestRecords = 5;
/// The folder a file run starts from before the dialog names a file.
constexpr const char* kStartPath = "C:/";

/// Writes the records in the file's place only once they are all written, so that a failure leaves the file as
/// it was.
void WritePatternRecords(const std::filesystem::path& path, const std::vector<RecordBytes>& records)
{
    CReplacementFile file(path);
    if (!file.Open())
        return;
    try {
        for (const RecordBytes& record : records)
            file.Write(record.data(), record.size());
        file.Commit();
    } catch (const std::exception&) {
        file.Abandon();
    }
}

} // namespace

ThOptiParams DefaultParameters()
{
    // Zeroing switches off the log and the file check, which get no value below.
    ThOptiParams params{};
    params.range = 5;
    params.thValue = 100;
    params.psValue = 100;
    params.pragmaValue = 97;
    params.stitchType = code::kQuickStitch;
    params.enableTh = 1;
    params.enablePs = 1;
    params.enableStitchType = 0;
    params.enablePragma = 0;
    // With 30, a move needs at least 31 stitches before it to be optimised.
    params.enableRange = 30;
    return params;
}

std::vector<RecordBytes> ReadPatternRecords(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<RecordBytes> records;
    records.reserve(bytes.size() / kRecordSize);
    // A file of 12 bytes gives records at 0 and 5; the last two bytes are dropped.
    for (std::size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
        RecordBytes record;
        for (std::size_t i = 0; i < kRecordSize; ++i)
            record[i] = static_cast<std::uint8_t>(bytes[at + i]);
        records.push_back(record);
    }
    return records;
}

CThOptimizer::CThOptimizer() : m_params(DefaultParameters()), m_inputPath(kStartPath)
{
    LoadParameters();
}

void CThOptimizer::ClearList()
{
    m_list.clear();
    // Records pushed after this are not read until ToFirst runs, since the end mark lies beyond
    // any list size.
    m_cursor = kAtEnd;
}

std::optional<RecordBytes> CThOptimizer::Next()
{
    if (m_cursor >= m_list.size())
        return std::nullopt;
    return m_list[m_cursor++];
}

std::filesystem::path CThOptimizer::LogPath() const
{
    std::string path = m_inputPath.string();
    // Turns "C:/x/shc.pat" into "C:/x/shc.rtf"; the dot stays because only three characters go.
    path.resize(path.size() >= 3 ? path.size() - 3 : 0);
    return path + "rtf";
}

bool CThOptimizer::LoadChain(const std::vector<RecordBytes>& records)
{
    m_chain.clear();
    std::int32_t index = 0;
    for (const RecordBytes& record : records) {
        ThWorkRecord element;
        std::copy(record.begin(), record.end(), element.bytes.begin());
        // Counts from 0 and lets SelfCheck find a record again after others were put in or taken
        // out.
        element.index = index++;
        m_chain.push_back(element);
    }
    m_log << "End: Load File \n";
    if (m_chain.size() < kFewestRecords) {
        m_log << "!!!Abbruch File hat weniger als 5 Datensätze\n";
        return false;
    }
    return true;
}

std::vector<RecordBytes> CThOptimizer::ChainRecords() const
{
    std::vector<RecordBytes> records;
    records.reserve(m_chain.size());
    for (const ThWorkRecord& element : m_chain) {
        RecordBytes record;
        for (std::size_t i = 0; i < record.size(); ++i)
            record[i] = static_cast<std::uint8_t>(element.bytes[i] & 0xFF);
        records.push_back(record);
    }
    return records;
}

bool CThOptimizer::RunList()
{
    ChooseMode();
    if (!CheckArguments())
        return false;
    m_log << "Begin: Load File  ";
    if (m_list.empty())
        return false;
    const bool loaded = LoadChain(m_list);
    if (loaded) {
        MarkMoves();
        OptimiseMoves();
        ScanPositions();
        // Must come before the list is replaced, as it compares the chain with the input.
        SelfCheck(m_list);
        m_log << "\nWrite File.........  ";
        m_list = ChainRecords();
        // The caller has to call ToFirst before it can read the result.
        m_cursor = kAtEnd;
        m_log << " End Write File \n";
    }
    m_chain.clear();
    return loaded;
}

bool CThOptimizer::RunFile()
{
    if (m_params.writeLog)
        OpenLog();
    ChooseMode();
    bool done = false;
    if (CheckArguments()) {
        m_log << "Begin: Load File  ";
        if (LoadChain(ReadPatternRecords(m_inputPath))) {
            MarkMoves();
            OptimiseMoves();
            ScanPositions();
            // Reads the file a second time, which still gives the input because the write comes
            // after.
            SelfCheck(ReadPatternRecords(m_inputPath));
            m_log << "\nWrite File.........  ";
            WritePatternRecords(m_inputPath, ChainRecords());
            m_log << " End Write File \n";
            done = true;
        }
    }
    m_chain.clear();
    if (m_params.writeLog)
        m_log.Close();
    return done;
}

CThOptimizer& SharedOptimizer()
{
    static CThOptimizer optimizer;
    return optimizer;
}

} // namespace corvantia::thopti
