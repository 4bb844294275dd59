/*
 * Builds pattern records and provides the callbacks through which shcOpt reads and writes them.
 * Records go from the input in Callbacks() through ReadOne to the optimiser and come back through
 * WriteOne into the output. That state is one object for the whole process, so runs must not
 * overlap, and Optimise resets it before each one.
 */
#include "ShcOptimiserSupport.h"

#include <fstream>
#include <iterator>

namespace corvantia::shcopt::testing {

namespace {

std::int16_t ReadOne(std::uint16_t* code, std::uint16_t* first, std::uint16_t* second)
{
    CallbackRecords& c = Callbacks();
    // A result of 1 means that the input is used up; the three targets are then left as they were.
    if (c.next >= c.input.size())
        return 1;
    const ShcRecord& record = c.input[c.next++];
    *code = static_cast<std::uint16_t>(record.Code());
    *first = record.First();
    *second = record.Second();
    return 0;
}

std::int16_t WriteOne(std::uint16_t code, std::uint16_t first, std::uint16_t second)
{
    CallbackRecords& c = Callbacks();
    // With refuseAfter at 2, two records are taken and the third is refused. A negative value
    // refuses none.
    if (c.refuseAfter >= 0 && static_cast<int>(c.output.size()) >= c.refuseAfter)
        return 1;
    c.output.emplace_back(code, first, second);
    return 0;
}

void Progress(std::int32_t state)
{
    Callbacks().progress.push_back(state);
}

} // namespace

Records Header()
{
    return {ShcRecord(code::kHeader, 0xFF00, 0xA7E5), ShcRecord(code::kUnit, 0x05F5, 0xE100)};
}

// Negative steps wrap into 16 bits, so -3 is stored as 0xFFFD.
ShcRecord Move(int dx, int dy)
{
    return ShcRecord(code::kMove, static_cast<std::uint16_t>(dx), static_cast<std::uint16_t>(dy));
}

ShcRecord Stitch(int dx, int dy, int code)
{
    return ShcRecord(code, static_cast<std::uint16_t>(dx), static_cast<std::uint16_t>(dy));
}

ShcRecord Mark(int code, int first, int second)
{
    return ShcRecord(code, static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(second));
}

CallbackRecords& Callbacks()
{
    // The callbacks get no context argument, so their state has to be reachable through a
    // function.
    static CallbackRecords records;
    return records;
}

void UseCallbacks(ShcOptContext& context)
{
    context.readRecord = ReadOne;
    context.writeRecord = WriteOne;
    context.progress = Progress;
}

Run Optimise(const Records& input, std::uint16_t options)
{
    return Optimise(input, options, [](ShcOptContext&) {});
}

void WriteRecords(const std::filesystem::path& path, const Records& records)
{
    std::ofstream out(path, std::ios::binary);
    for (const ShcRecord& record : records)
        out.write(reinterpret_cast<const char*>(record.Bytes().data()), 5);
}

Records ReadRecords(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    Records records;
    // A rest of fewer than five bytes is left out: 12 bytes give two records.
    for (std::size_t at = 0; at + 5 <= bytes.size(); at += 5) {
        ShcRecord record;
        record.CopyFrom(reinterpret_cast<const std::uint8_t*>(bytes.data() + at));
        records.push_back(record);
    }
    return records;
}

} // namespace corvantia::shcopt::testing
