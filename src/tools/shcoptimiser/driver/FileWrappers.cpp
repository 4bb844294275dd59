/*
 * Runs shcOpt over pattern files: the exported functions pick the options, and two shared routines
 * open the files and hook callbacks into the default context. shcOptBoreAndStitch, shcOptBohrStich
 * and shcOptSticken use BoreAndStitchFiles, which buffers records, copies the head record itself
 * and serves borer tables. The CutDessOpt functions use StreamFiles, which handles one record at a
 * time. The callbacks take no user pointer and find their files in the shared g_files, so one
 * wrapper can run at a time, and CloseFiles has to clear it before the next.
 */
#include "tools/shcoptimiser/ShcOpti.h"
#include "tools/shcoptimiser/driver/BorerTable.h"

#include "platform/files/ReplacementFile.h"

#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <vector>

namespace corvantia::shcopt {

namespace {

constexpr std::size_t kRecordSize = 5;
constexpr std::size_t kBufferedRecords = 512;
constexpr std::size_t kLongestTablePath = 259;
constexpr int16_t kFailed = -1;
constexpr int16_t kInputEnds = -5;
constexpr int16_t kShortWrite = -4;
constexpr std::uint16_t kBothPasses = SHCOPT_BORES | SHCOPT_STITCHES;
constexpr std::uint16_t kBorerRowMode = 2;

// Only the low byte of the code is stored. Code 5 with 0x0102 and 3 becomes 05 01 02 00 03.
void Encode(std::uint16_t code, std::uint16_t first, std::uint16_t second, std::uint8_t* out)
{
    out[0] = static_cast<std::uint8_t>(code);
    out[1] = static_cast<std::uint8_t>(first >> 8);
    out[2] = static_cast<std::uint8_t>(first);
    out[3] = static_cast<std::uint8_t>(second >> 8);
    out[4] = static_cast<std::uint8_t>(second);
}

void Decode(const std::uint8_t* in, std::uint16_t* code, std::uint16_t* first, std::uint16_t* second)
{
    *code = in[0];
    *first = static_cast<std::uint16_t>((in[1] << 8) | in[2]);
    *second = static_cast<std::uint16_t>((in[3] << 8) | in[4]);
}

/// The output of a wrapper: written under a temporary name and put in the target's place only once it holds
/// the records whole, so that a failed run leaves an older file as it was.
class OutputFile {
public:
    explicit OutputFile(const char* path) : m_file(path) { m_open = m_file.Open(); }
    ~OutputFile()
    {
        // An output that Finish has not settled is dropped here; Finish clears m_open, so the file
        // is not abandoned twice.
        if (m_open)
            m_file.Abandon();
    }
    bool IsOpen() const { return m_open; }
    bool Write(const std::uint8_t* bytes, std::size_t count)
    {
        try {
            m_file.Write(bytes, count);
            m_written += count;
            return true;
        } catch (const std::exception&) {
            // Stays set, so Finish drops the file even if later writes succeed.
            m_failed = true;
            return false;
        }
    }
    /// Keeps the file when it is whole and the run succeeded or wrote the records of a failed stage.
    bool Finish(bool succeeded)
    {
        if (!m_open)
            return false;
        m_open = false;
        // A failed run that wrote at least one byte still goes on to Commit; the wrapper reports
        // the failure through its own return value.
        if (m_failed || (!succeeded && m_written == 0)) {
            m_file.Abandon();
            return false;
        }
        return m_file.Commit();
    }

private:
    CReplacementFile m_file;
    bool m_open = false;
    bool m_failed = false;
    std::size_t m_written = 0;
};

/// The files of the wrapper that runs; the callbacks of the context reach them here.
struct WrapperFiles {
    std::ifstream input;
    std::unique_ptr<OutputFile> output;
    std::vector<std::uint8_t> readBuffer;
    std::size_t readAt = 0;
    std::vector<std::uint8_t> writeBuffer;
    BorerTableFile borers;
};

WrapperFiles g_files;

int16_t BufferedRead(std::uint16_t* code, std::uint16_t* first, std::uint16_t* second)
{
    // readBuffer holds whole records, so this is true when it is used up or still empty.
    if (g_files.readAt + kRecordSize > g_files.readBuffer.size()) {
        g_files.readBuffer.assign(kBufferedRecords * kRecordSize, 0);
        g_files.input.read(reinterpret_cast<char*>(g_files.readBuffer.data()),
            static_cast<std::streamsize>(g_files.readBuffer.size()));
        // Cuts off an incomplete record at the end: 12 bytes read leave 10, two records.
        g_files.readBuffer.resize(static_cast<std::size_t>(g_files.input.gcount()) / kRecordSize * kRecordSize);
        g_files.readAt = 0;
        if (g_files.readBuffer.empty()) {
            *code = *first = *second = 0;
            // Further calls end here too, because a stream that has hit its end reads nothing
            // more.
            return kInputEnds;
        }
    }
    Decode(g_files.readBuffer.data() + g_files.readAt, code, first, second);
    g_files.readAt += kRecordSize;
    return 0;
}

bool FlushWrites()
{
    const bool whole
        = g_files.writeBuffer.empty() || g_files.output->Write(g_files.writeBuffer.data(), g_files.writeBuffer.size());
    // Cleared even after a failed write; the output has marked itself as failed by then.
    g_files.writeBuffer.clear();
    return whole;
}

int16_t BufferedWrite(std::uint16_t code, std::uint16_t first, std::uint16_t second)
{
    // Flushes only when 512 records are held, so the last ones stay in memory until the wrapper
    // calls FlushWrites. If flushing fails, the new record is not taken.
    if (g_files.writeBuffer.size() >= kBufferedRecords * kRecordSize && !FlushWrites())
        return kShortWrite;
    std::uint8_t record[kRecordSize];
    Encode(code, first, second, record);
    g_files.writeBuffer.insert(g_files.writeBuffer.end(), record, record + kRecordSize);
    return 0;
}

int16_t StreamRead(std::uint16_t* code, std::uint16_t* first, std::uint16_t* second)
{
    std::uint8_t record[kRecordSize];
    g_files.input.read(reinterpret_cast<char*>(record), kRecordSize);
    // A short read sets both the end and the fail flag, so the end has to be tested first. A
    // partial last record counts as the end, too.
    if (g_files.input.eof())
        return 1;
    if (!g_files.input)
        return -1;
    Decode(record, code, first, second);
    return 0;
}

int16_t StreamWrite(std::uint16_t code, std::uint16_t first, std::uint16_t second)
{
    std::uint8_t record[kRecordSize];
    Encode(code, first, second, record);
    return g_files.output->Write(record, kRecordSize) ? 0 : -1;
}

int16_t ReadBorerTable(std::uint16_t table, int16_t* needleCount, int16_t* firstNeedle)
{
    return needleCount && firstNeedle && g_files.borers.Read(table, *needleCount, *firstNeedle) ? 0 : -1;
}

int16_t HasBorer(std::uint16_t table, std::uint16_t needle)
{
    return g_files.borers.HasBorer(table, needle) ? 1 : 0;
}

void CloseFiles()
{
    // A stream that is still open would refuse the next open; flags left from reading are cleared
    // when that open succeeds.
    if (g_files.input.is_open())
        g_files.input.close();
    // Destroying the output abandons it unless Finish has run.
    g_files.output.reset();
    g_files.readBuffer.clear();
    g_files.readAt = 0;
    g_files.writeBuffer.clear();
}

int16_t BoreAndStitchFiles(
    const char* input, const char* output, const char* borerTable, ShcProgress progress, std::uint16_t options)
{
    if (!input || !output || !borerTable || std::strlen(borerTable) > kLongestTablePath)
        return kFailed;
    ShcOptContext* context = nullptr;
    if (shcOptGetDefaultContext(&context) != 0 || !context)
        return kFailed;
    g_files.borers.Reset(borerTable);
    g_files.input.open(input, std::ios::binary);
    std::uint16_t code = 0;
    std::uint16_t first = 0;
    std::uint16_t second = 0;
    // The passes see the file from its second record; the first, the pattern's head, goes through as it is.
    const bool headRead
        = g_files.input && BufferedRead(&code, &first, &second) == 0 && !(code != 255 && first == 0 && second == 0);
    // The output is opened only after a usable head: a head with both values 0 is refused unless
    // its code is 255.
    if (headRead)
        g_files.output = std::make_unique<OutputFile>(output);
    // headRead has to be tested first, because without it there is no output to ask.
    if (!headRead || !g_files.output->IsOpen() || BufferedWrite(code, first, second) != 0) {
        CloseFiles();
        shcOptReleaseContext(context);
        return kFailed;
    }
    // Set after the context is fetched, since fetching it resets the callbacks and options.
    context->readRecord = BufferedRead;
    context->writeRecord = BufferedWrite;
    context->getBorerTable = ReadBorerTable;
    context->hasBorer = HasBorer;
    context->progress = progress;
    context->options = options;
    if (options & SHCOPT_BORES)
        context->borerRowMode = kBorerRowMode;
    const bool optimised = shcOpt(context) == 0;
    shcOptReleaseContext(context);
    // Has to come before Finish, which commits what has been written. The head is among these
    // records, so after a good flush m_written is at least 5 and Finish goes on to Commit even
    // when shcOpt failed.
    const bool flushed = FlushWrites();
    const bool kept = g_files.output->Finish(optimised);
    CloseFiles();
    return optimised && flushed && kept ? 0 : kFailed;
}

int16_t StreamFiles(const char* input, const char* output, ShcProgress progress, std::uint16_t options)
{
    if (!input || !output)
        return kFailed;
    g_files.input.open(input, std::ios::binary);
    g_files.output = std::make_unique<OutputFile>(output);
    ShcOptContext* context = nullptr;
    // The context is fetched last, so a file that did not open leaves no context to release.
    if (!g_files.input || !g_files.output->IsOpen() || shcOptGetDefaultContext(&context) != 0 || !context) {
        CloseFiles();
        return kFailed;
    }
    context->readRecord = StreamRead;
    context->writeRecord = StreamWrite;
    context->progress = progress;
    // No borer callbacks are set in these runs, so they stay null.
    context->options = options;
    const bool optimised = shcOpt(context) == 0;
    shcOptReleaseContext(context);
    const bool kept = g_files.output->Finish(optimised);
    CloseFiles();
    return optimised && kept ? 0 : kFailed;
}

/// No exception leaves the library.
template <class Run> int16_t Guarded(Run run)
{
    try {
        return run();
    } catch (...) {
        CloseFiles();
        return kFailed;
    }
}

} // namespace

} // namespace corvantia::shcopt

using namespace corvantia::shcopt;

extern "C" {

int16_t shcOptBoreAndStitch(const char* input, const char* output, const char* borerTable, ShcProgress progress)
{
    return Guarded([&] { return BoreAndStitchFiles(input, output, borerTable, progress, kBothPasses); });
}

int16_t shcOptBohrStich(const char* input, const char* output, const char* borerTable, ShcProgress progress)
{
    return Guarded([&] { return BoreAndStitchFiles(input, output, borerTable, progress, SHCOPT_BORES); });
}

int16_t shcOptSticken(const char* input, const char* output, const char* borerTable, ShcProgress progress)
{
    // Without SHCOPT_BORES, borerRowMode keeps the value from SetDefaults.
    return Guarded([&] { return BoreAndStitchFiles(input, output, borerTable, progress, SHCOPT_STITCHES); });
}

int16_t CutDessOptAll(const char* input, const char* output, ShcProgress progress)
{
    return Guarded([&] {
        // Combines three options in one run, so the file is read and written once.
        return StreamFiles(input, output, progress, SHCOPT_LOCK_STITCHES | SHCOPT_MINIMUM | SHCOPT_SUSPENSION);
    });
}

int16_t CutDessOptCut(const char* input, const char* output, ShcProgress progress)
{
    return Guarded([&] { return StreamFiles(input, output, progress, SHCOPT_LOCK_STITCHES); });
}

int16_t CutDessOptSusp(const char* input, const char* output, ShcProgress progress)
{
    return Guarded([&] { return StreamFiles(input, output, progress, SHCOPT_SUSPENSION); });
}

int16_t CutDessOptMin(const char* input, const char* output, ShcProgress progress)
{
    return Guarded([&] { return StreamFiles(input, output, progress, SHCOPT_MINIMUM); });
}

} // extern "C"
