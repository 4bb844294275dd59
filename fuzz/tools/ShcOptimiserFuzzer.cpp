// Any bytes as a schiffli pattern file through each file wrapper of the pattern optimiser, through every pass of
// its driver, or through the thread optimiser's file run with its log: nothing crashes, hangs or leaks.
#include "FuzzFile.h"

#include "tools/shcoptimiser/ShcOpti.h"
#include "tools/threadoptimiser/ThOptimizer.h"

#include <cstdio>
#include <string>

namespace {

using corvantia::fuzzing::FuzzFile;

/// The input: a choice byte, the size of a side part (two bytes), the side part (borer table or lock pattern),
/// then the pattern.
constexpr std::size_t kHead = 3;
// How many choices each group takes, nine in all. The case labels follow this order (0 to 2, 3 to
// 6, 7, then 8 as the default), so a changed count means renumbering them.
enum Choice { kBoreWrappers = 3, kStreamWrappers = 4, kDriver = 1, kThreadRun = 1 };

// The record callbacks take no user pointer, so the pattern and the read position reach Read
// through these globals, which RunDriver sets.
const std::uint8_t* g_pattern = nullptr;
std::size_t g_size = 0;
std::size_t g_next = 0;

// Hands out one five-byte record: a code, then two values with the high byte first. Bytes 03 01 2C
// FF FE give code 3, 300 and 65534. Returns 1 at the end; a tail shorter than five bytes is
// dropped.
std::int16_t Read(std::uint16_t* code, std::uint16_t* first, std::uint16_t* second)
{
    if (g_next + 5 > g_size)
        return 1;
    const std::uint8_t* r = g_pattern + g_next;
    *code = r[0];
    *first = static_cast<std::uint16_t>((r[1] << 8) | r[2]);
    *second = static_cast<std::uint16_t>((r[3] << 8) | r[4]);
    g_next += 5;
    return 0;
}

// Accepts and discards the record, so the driver's output is never kept.
std::int16_t Write(std::uint16_t, std::uint16_t, std::uint16_t)
{
    return 0;
}

// Makes up a borer table from its number: table 10 gives a count of 3 starting at 1. The count
// stays within 1 to 8, and 0xFFFF alone reports failure.
std::int16_t Table(std::uint16_t table, std::int16_t* count, std::int16_t* first)
{
    *count = static_cast<std::int16_t>(1 + table % 8);
    *first = 1;
    return table == 0xFFFF ? -1 : 0;
}

// Odd needles have a borer and even ones have none, so both answers turn up.
std::int16_t Borer(std::uint16_t, std::uint16_t needle)
{
    return needle % 2;
}

void SetPath(std::uint16_t* field, const std::string& path)
{
    // Stores one character per 16-bit unit, 199 at most. The cast keeps a byte such as 0xC3 from
    // being sign-extended to 0xFFC3.
    for (std::size_t i = 0; i < path.size() && i < 199; ++i)
        field[i] = static_cast<unsigned char>(path[i]);
}

void RunDriver(const std::string& lockPattern, const std::uint8_t* data, std::size_t size)
{
    g_pattern = data;
    g_size = size;
    // The position outlives a run, so it is put back to the pattern's first byte here.
    g_next = 0;
    ShcOptContext* context = nullptr;
    if (shcOptGetDefaultContext(&context) != 0)
        return;
    context->readRecord = Read;
    context->writeRecord = Write;
    context->getBorerTable = Table;
    context->hasBorer = Borer;
    context->options = 0x3F;
    context->ruleAOn = context->ruleBOn = 1;
    context->lockInOn = context->lockOutPatternOn = 1;
    // One side file serves as both the lock-in and the lock-out pattern.
    SetPath(context->lockInFile, lockPattern);
    SetPath(context->lockOutFile, lockPattern);
    shcOpt(context);
    shcOptReleaseContext(context);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kHead)
        return 0;
    const int choice = data[0] % (kBoreWrappers + kStreamWrappers + kDriver + kThreadRun);
    // The claimed side size is cut to what follows the head: with 100 input bytes and a claim of
    // 512 the side part gets 97 and the pattern is empty.
    const std::size_t sideSize = std::min<std::size_t>((data[1] << 8) | data[2], size - kHead);
    const FuzzFile side(data + kHead, sideSize, ".side");
    const std::uint8_t* pattern = data + kHead + sideSize;
    const std::size_t patternSize = size - kHead - sideSize;
    const FuzzFile input(pattern, patternSize, ".shc");
    const std::string output = "/tmp/corvantia-fuzz-" + std::to_string(::getpid()) + ".out";
    // These pointers borrow from input, output and side, which must stay alive and unchanged until
    // the call below has ended.
    const char* in = input.Path().c_str();
    const char* out = output.c_str();
    const char* table = side.Path().c_str();
    switch (choice) {
    case 0:
        shcOptBoreAndStitch(in, out, table, nullptr);
        break;
    case 1:
        shcOptBohrStich(in, out, table, nullptr);
        break;
    case 2:
        shcOptSticken(in, out, table, nullptr);
        break;
    case 3:
        CutDessOptAll(in, out, nullptr);
        break;
    case 4:
        CutDessOptCut(in, out, nullptr);
        break;
    case 5:
        CutDessOptSusp(in, out, nullptr);
        break;
    case 6:
        CutDessOptMin(in, out, nullptr);
        break;
    case 7:
        RunDriver(side.Path(), pattern, patternSize);
        break;
    default: {
        corvantia::thopti::CThOptimizer optimizer;
        optimizer.Parameters().range = sideSize % 40;
        optimizer.Parameters().enableStitchType = 1;
        optimizer.Parameters().enablePragma = 1;
        optimizer.Parameters().writeLog = 1;
        optimizer.SetInputPath(input.Path());
        optimizer.RunFile();
        // The run's log is a file of its own, which FuzzFile does not remove.
        std::remove(optimizer.LogPath().c_str());
        break;
    }
    }
    // The output may not exist, as after the driver; the failed removal is then ignored.
    std::remove(out);
    return 0;
}
