/*
 * Measures the storing and loading of stitches in binary archives, the compression of stitch
 * records, and the writing and reading of an XML object tree, with reference points beside them.
 * StoreBenchmark and LoadBenchmark take the layout as function pointers, either one keyed object
 * per stitch or one binary block, and relate their time to plain file I/O. The compression
 * benchmarks share one generated input and are paired with direct zlib calls. Files go to the
 * temporary folder under fixed names, and the plain I/O benchmarks use files left there by others,
 * so the order of running matters to them.
 */
#include "archive/XObject.h"
#include "archive/binary/XBinReadArchive.h"
#include "archive/binary/XBinStoreArchive.h"
#include "archive/compression/CompressData.h"
#include "archive/xml/XmlReadArchive.h"
#include "archive/xml/XmlStoreArchive.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace corvantia {
namespace {

constexpr int StitchCount = 1'000'000;
// 50 * 1,048,576 = 52,428,800 bytes; divided by 24 bytes per record this asks for 2,184,533
// stitches.
constexpr std::size_t CompressBytes = 50u << 20;
constexpr int XmlObjects = 10'000;

std::filesystem::path BenchFile(const char* name)
{
    return std::filesystem::temp_directory_path() / name;
}

/// A run of stitches as a generator leaves them: short steps with a few machine functions.
std::vector<CExpandedPoint> Stitches(int count)
{
    std::vector<CExpandedPoint> stitches;
    stitches.reserve(static_cast<std::size_t>(count));
    double x = 0, y = 0;
    for (int i = 0; i < count; ++i) {
        // Steps in x run from -10 to 11 and in y from -11 to 11.5, with periods of 7 and 11.
        // Nothing is random, so each call with the same count yields the same stitches.
        x += (i % 7) * 3.5 - 10;
        y += (i % 11) * 2.25 - 11;
        stitches.emplace_back(i % 500 == 0 ? ExpandedFunction::Trim : ExpandedFunction::Stitch, CPoint2D{x, y}, i & 3);
    }
    return stitches;
}

void StoreStitches(CXArchive& ar, std::vector<CExpandedPoint>& stitches)
{
    ar.ObjectBegin("Stitches");
    for (CExpandedPoint& s : stitches) {
        ar.ObjectBegin("S");
        // Value takes its argument by reference, for storing as well as loading, so the fields are
        // copied into locals first.
        double x = s.GetX2D(), y = s.GetY2D();
        int function = s.GetFunctionCode(), attribute = s.GetAttribute();
        ar.Value("X", x);
        ar.Value("Y", y);
        ar.Value("F", function);
        ar.Value("A", attribute);
        ar.ObjectEnd();
    }
    ar.ObjectEnd();
}

// Counterpart of StoreStitches with the same keys. The vector is not resized: its size on entry
// sets how many stitches are read at most, and elements that are not reached keep their old
// contents.
void LoadStitches(CXArchive& ar, std::vector<CExpandedPoint>& stitches)
{
    ar.ObjectBegin("Stitches");
    for (CExpandedPoint& s : stitches) {
        // ObjectEnd belongs only to an object that was begun, so the loop leaves before it when
        // there is no further stitch.
        if (!ar.ObjectBegin("S"))
            break;
        double x = 0, y = 0;
        int function = 0, attribute = 0;
        ar.Value("X", x);
        ar.Value("Y", y);
        ar.Value("F", function);
        ar.Value("A", attribute);
        s = CExpandedPoint(function, {x, y}, attribute);
        ar.ObjectEnd();
    }
    ar.ObjectEnd();
}

/// The stitches as one block in their class-archive form (24 bytes each), the way a design keeps a long stitch run.
void StoreStitchBlock(CXArchive& ar, std::vector<CExpandedPoint>& stitches)
{
    CMemFile file;
    {
        // The inner block ends the archive before the file gives up its bytes, so nothing can be
        // written after they are taken.
        CArchive points(&file, CArchive::store);
        for (CExpandedPoint& s : stitches)
            s.Serialize(points);
    }
    std::vector<std::uint8_t> bytes = file.Detach();
    ar.ObjectBegin("Stitches");
    int count = static_cast<int>(stitches.size());
    ar.Value("Count", count);
    ar.ValueBin("Points", bytes);
    ar.ObjectEnd();
}

// Reads only the points by their key and leaves the stored count alone. As in LoadStitches, the
// size of the vector decides how many points are read.
void LoadStitchBlock(CXArchive& ar, std::vector<CExpandedPoint>& stitches)
{
    ar.ObjectBegin("Stitches");
    std::vector<std::uint8_t> bytes;
    ar.ValueBin("Points", bytes);
    ar.ObjectEnd();
    // The bytes move into the file. The file is declared before the archive and so is destroyed
    // after it, which keeps the archive's pointer valid.
    CMemFile file(std::move(bytes));
    CArchive points(&file, CArchive::load);
    // The points were written by direct Serialize calls, so the schema is handed to the archive
    // here, before the first point is read.
    points.SetObjectSchema(CExpandedPoint::CurrentSchema);
    for (CExpandedPoint& s : stitches)
        s.Serialize(points);
}

/// How a benchmark lays the stitches into a keyed archive, and reads them back.
using StitchStore = void (*)(CXArchive&, std::vector<CExpandedPoint>&);
using StitchLoad = void (*)(CXArchive&, std::vector<CExpandedPoint>&);

// Keeps the order a file needs: open, header, contents through the given layout, then Finalize.
// Both the store and the load benchmarks create their files through it.
void WriteStitchFile(const std::filesystem::path& path, std::vector<CExpandedPoint>& stitches, StitchStore store)
{
    CXBinStoreArchive ar;
    ar.OpenFile(path);
    ar.WriteHeader();
    store(ar, stitches);
    ar.Finalize();
}

/// Plain buffered file I/O of the same number of bytes in stitch-sized pieces: the pace the archives are held to.
constexpr std::size_t RawPiece = 24;

void WriteRawFile(const std::filesystem::path& path, std::size_t bytes)
{
    const std::vector<char> piece(RawPiece, 'p');
    std::ofstream out(path, std::ios::binary);
    // Writes whole pieces, so the size is rounded up to a multiple of 24: a request for 100 bytes
    // writes five pieces, 120 bytes.
    for (std::size_t written = 0; written < bytes; written += piece.size())
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
}

std::size_t ReadRawFile(const std::filesystem::path& path)
{
    std::vector<char> piece(RawPiece);
    std::ifstream in(path, std::ios::binary);
    std::size_t sum = 0;
    // A last piece shorter than 24 bytes makes read fail and ends the loop, so it does not enter
    // the sum. The sum gives callers a result that depends on the data read.
    while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())))
        sum += static_cast<unsigned char>(piece[0]);
    return sum;
}

/// The mean of a few runs, in seconds.
template <class Run> double MeanSeconds(Run run)
{
    constexpr int Runs = 5;
    // A steady clock cannot jump when the system time is set.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Runs; ++i)
        run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / Runs;
}

/// How many times longer an iteration took than plain I/O of its bytes, as a counter of the benchmark.
void ReportAgainstRaw(benchmark::State& state, double seconds, double rawSeconds)
{
    // The lower bound of 1 avoids a division by zero. With 2 s over 10 iterations and 0.05 s of
    // plain I/O, an iteration takes 0.2 s and the counter shows 4.
    const double perIteration
        = seconds / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["x_raw_io"] = perIteration / rawSeconds;
}

void StoreBenchmark(benchmark::State& state, const char* fileName, StitchStore store)
{
    auto stitches = Stitches(StitchCount);
    const auto path = BenchFile(fileName);
    // The time is also summed by hand, because the ratio to plain I/O needs the seconds as a
    // number in the code.
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        WriteStitchFile(path, stitches, store);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Each iteration rewrites the same stitches to the same path, so the size of the last file
    // stands for all of them.
    const std::size_t bytes = std::filesystem::file_size(path);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    const auto raw = BenchFile("corvantia-bench-raw.bin");
    // The reference is timed after the loop and therefore does not count towards the benchmark's
    // own time.
    ReportAgainstRaw(state, seconds, MeanSeconds([&] { WriteRawFile(raw, bytes); }));
}

// The two function pointers must be a matching pair, since load has to find the keys that store
// wrote.
void LoadBenchmark(benchmark::State& state, const char* fileName, StitchStore store, StitchLoad load)
{
    auto stitches = Stitches(StitchCount);
    const auto path = BenchFile(fileName);
    // Writes its own input outside the timed loop, so it does not depend on a store benchmark
    // having run.
    WriteStitchFile(path, stitches, store);
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CXBinReadArchive ar;
        ar.OpenFile(path);
        // The vector already holds StitchCount elements, which tells the loader how many to read;
        // their values are overwritten in place.
        load(ar, stitches);
        benchmark::DoNotOptimize(stitches.back());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
    // The reference reads the very file that the archive read, in 24-byte pieces.
    ReportAgainstRaw(state, seconds, MeanSeconds([&] { benchmark::DoNotOptimize(ReadRawFile(path)); }));
}

void BM_BinaryArchiveStoreStitches(benchmark::State& state)
{
    StoreBenchmark(state, "corvantia-bench-stitches.bin", StoreStitches);
}
BENCHMARK(BM_BinaryArchiveStoreStitches)->Unit(benchmark::kMillisecond);

void BM_BinaryArchiveLoadStitches(benchmark::State& state)
{
    LoadBenchmark(state, "corvantia-bench-stitches.bin", StoreStitches, LoadStitches);
}
BENCHMARK(BM_BinaryArchiveLoadStitches)->Unit(benchmark::kMillisecond);

void BM_BinaryArchiveStoreStitchBlock(benchmark::State& state)
{
    StoreBenchmark(state, "corvantia-bench-block.bin", StoreStitchBlock);
}
BENCHMARK(BM_BinaryArchiveStoreStitchBlock)->Unit(benchmark::kMillisecond);

void BM_BinaryArchiveLoadStitchBlock(benchmark::State& state)
{
    LoadBenchmark(state, "corvantia-bench-block.bin", StoreStitchBlock, LoadStitchBlock);
}
BENCHMARK(BM_BinaryArchiveLoadStitchBlock)->Unit(benchmark::kMillisecond);

/// The reference: the same number of bytes written and read in stitch-sized pieces through buffered file I/O.
void BM_PlainFileWriteSameBytes(benchmark::State& state)
{
    // Uses the size of the stitch archive if an earlier benchmark left one; otherwise 24 *
    // 1,000,000 = 24,000,000 bytes.
    const auto archive = BenchFile("corvantia-bench-stitches.bin");
    const std::size_t bytes
        = std::filesystem::exists(archive) ? std::filesystem::file_size(archive) : RawPiece * StitchCount;
    const auto path = BenchFile("corvantia-bench-plain.bin");
    for (auto _ : state)
        WriteRawFile(path, bytes);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_PlainFileWriteSameBytes)->Unit(benchmark::kMillisecond);

void BM_PlainFileReadSameBytes(benchmark::State& state)
{
    // This file is left by BM_PlainFileWriteSameBytes, which has to run first: file_size throws if
    // the path does not exist.
    const auto path = BenchFile("corvantia-bench-plain.bin");
    const std::size_t bytes = std::filesystem::file_size(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadRawFile(path));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_PlainFileReadSameBytes)->Unit(benchmark::kMillisecond);

/// 50 MB of stitch records: compressible as real design data is.
const std::vector<std::uint8_t>& CompressInput()
{
    // Built on the first call and kept, so the compression benchmarks work on identical bytes and
    // generate them once. Each caller fetches it before its loop, which keeps the generation out
    // of the timing.
    static const std::vector<std::uint8_t> input = [] {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        auto stitches = Stitches(static_cast<int>(CompressBytes / 24));
        for (CExpandedPoint& s : stitches)
            s.Serialize(ar);
        return file.Detach();
    }();
    return input;
}

void BM_CompressData(benchmark::State& state)
{
    const auto& input = CompressInput();
    for (auto _ : state) {
        // A new compressor in each iteration makes its construction and its buffers part of the
        // measured time, whereas the direct zlib benchmark reuses one output buffer.
        CCompressData compressor;
        compressor.Compress(input.data(), input.size());
        benchmark::DoNotOptimize(compressor.GetCompressedLength());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(BM_CompressData)->Unit(benchmark::kMillisecond);

void BM_ZlibCompressDirect(benchmark::State& state)
{
    const auto& input = CompressInput();
    // compressBound gives the largest size the compressed data can take, so compress2 has room for
    // any input of this length.
    std::vector<std::uint8_t> out(compressBound(static_cast<uLong>(input.size())));
    for (auto _ : state) {
        // The length goes in as the buffer's capacity and comes back as the compressed size, so it
        // must be set again for each call.
        uLongf length = static_cast<uLongf>(out.size());
        compress2(out.data(), &length, input.data(), static_cast<uLong>(input.size()), Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(BM_ZlibCompressDirect)->Unit(benchmark::kMillisecond);

void BM_DecompressData(benchmark::State& state)
{
    const auto& input = CompressInput();
    CCompressData compressor;
    compressor.Compress(input.data(), input.size());
    // The output has exactly the size of the original input; compression happens once above, so
    // only decompression is timed.
    std::vector<std::uint8_t> out(input.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(CDecompressData::Decompress(
            compressor.GetCompressedBuffer(), compressor.GetCompressedLength(), out.data(), out.size(), 0, false));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(BM_DecompressData)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompressDirect(benchmark::State& state)
{
    const auto& input = CompressInput();
    // The data comes from CCompressData here too, so zlib decodes the same bytes as
    // BM_DecompressData.
    CCompressData compressor;
    compressor.Compress(input.data(), input.size());
    std::vector<std::uint8_t> out(input.size());
    for (auto _ : state) {
        uLongf length = static_cast<uLongf>(out.size());
        benchmark::DoNotOptimize(uncompress(out.data(), &length, compressor.GetCompressedBuffer(),
            static_cast<uLong>(compressor.GetCompressedLength())));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}
BENCHMARK(BM_ZlibUncompressDirect)->Unit(benchmark::kMillisecond);

/// A settings-like object with a handful of values.
class Entry : public CXObject {
public:
    int number = 0;
    double length = 0;
    std::string name;
    bool Serialize(CXArchive& ar) override
    {
        // The same calls serve writing and reading, depending on the archive passed in, so the
        // keys agree in both directions. Beginning and ending the surrounding object is left to
        // the caller.
        ar.Value("Number", number);
        ar.Value("Length", length);
        ar.Value("Name", name);
        return true;
    }
};

std::vector<std::uint8_t> XmlTree(std::vector<Entry>& entries)
{
    CMemFile file;
    {
        // The XML archive is destroyed first, then the archive it writes to, and only then are the
        // bytes taken from the file.
        CArchive target(&file, CArchive::store);
        CXmlStoreArchive ar(&target, true);
        ar.ObjectBegin("Tree");
        for (Entry& e : entries) {
            ar.ObjectBegin("Entry");
            e.Serialize(ar);
            ar.ObjectEnd();
        }
        ar.ObjectEnd();
    }
    return file.Detach();
}

std::vector<Entry> Entries()
{
    std::vector<Entry> entries(XmlObjects);
    for (int i = 0; i < XmlObjects; ++i) {
        entries[static_cast<std::size_t>(i)].number = i;
        // Multiples of 0.125 are exact in binary: entry 8 has length 1.0 and entry 9 has 1.125.
        entries[static_cast<std::size_t>(i)].length = i * 0.125;
        entries[static_cast<std::size_t>(i)].name = "entry " + std::to_string(i);
    }
    return entries;
}

void BM_XmlStoreTree(benchmark::State& state)
{
    auto entries = Entries();
    for (auto _ : state)
        benchmark::DoNotOptimize(XmlTree(entries).size());
    // kIsRate divides the total by the measured time: 20 iterations of 10,000 objects in 2 s give
    // 100,000 per second.
    state.counters["objects_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()) * XmlObjects, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_XmlStoreTree)->Unit(benchmark::kMillisecond);

/// Reads the tree that XmlTree wrote back into the entries.
void ReadXmlTree(const std::vector<std::uint8_t>& text, std::vector<Entry>& entries)
{
    CXmlReadArchive ar(text.data(), text.size());
    ar.ObjectBegin("Tree");
    for (Entry& e : entries) {
        // Stops at the first missing entry; the size of the vector limits the number read.
        if (!ar.ObjectBegin("Entry"))
            break;
        e.Serialize(ar);
        ar.ObjectEnd();
    }
}

void BM_XmlReadTree(benchmark::State& state)
{
    auto entries = Entries();
    // The text is made once before the loop, so the loop times parsing alone.
    const auto text = XmlTree(entries);
    for (auto _ : state) {
        ReadXmlTree(text, entries);
        benchmark::DoNotOptimize(entries.back().number);
    }
    state.counters["objects_per_s"]
        = benchmark::Counter(static_cast<double>(state.iterations()) * XmlObjects, benchmark::Counter::kIsRate);
    // Reading is held to the pace of writing the same tree, timed in turns so that both meet the same machine.
    double reading = 0;
    double writing = 0;
    // Ten turns of five runs each make 50 runs per direction. Both sums hold means of the same
    // number of runs, so their quotient is the ratio of the average times; 2 means that reading
    // takes twice as long as writing.
    for (int turn = 0; turn < 10; ++turn) {
        writing += MeanSeconds([&] { benchmark::DoNotOptimize(XmlTree(entries).size()); });
        reading += MeanSeconds([&] { ReadXmlTree(text, entries); });
    }
    state.counters["x_store"] = reading / writing;
}
BENCHMARK(BM_XmlReadTree)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
