// Listing one folder of the design database, as the open dialog does: every design with its preview; and filing
// design files, each read for its facts and its picture.

#include "designdb/BenchHome.h"
#include "designdb/DDatabase.h"
#include "designdb/DesignList.h"
#include "designdb/PackedDib.h"
#include "document/Oru4Doc.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "platform/db/SqlDatabase.h"
#include "platform/graphics/Picture.h"
#include "platform/serial/TextCodec.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace corvantia {
namespace {

using bench::BenchHome;

constexpr int kFolder = 1;
// Counted in char16_t, not bytes: the arrays below have this length, and it is passed along with
// each of them.
constexpr int kBuffer = 260;

/// Files designs with previews of the catalogue's size straight into the table.
void FillFolder(int designs)
{
    // Packed once and bound to every row, so filling does not repeat the conversion.
    const SqlBlob preview
        = PackedDibFromPicture(Picture(CDDesignList::kPictureWidth, CDDesignList::kPictureHeight, 0xffe0c0a0));
    SqlDatabase& sql = CDDatabase::Shared()->Sql();
    // One transaction around the inserts spares a commit for each row.
    sql.Execute("BEGIN");
    for (int i = 0; i < designs; ++i)
        sql.Execute("INSERT INTO DDESIGN (NAME, FILE_PATH, STITCH_COUNT, COLOR_COUNT, WIDTH, HEIGHT, BMP_VIEW, "
                    "ITEM_ID) VALUES (?, ?, 12000, 6, 900, 700, ?, ?)",
            {"Design " + std::to_string(i), "/designs/Design " + std::to_string(i) + ".dst", preview,
                std::int64_t{kFolder}});
    sql.Execute("COMMIT");
}

void BM_ListFolderOfDesigns(benchmark::State& state)
{
    // Declared before the list so that it is destroyed after it; the database has to exist before
    // FillFolder asks for it.
    BenchHome home;
    CDDesignList list;
    FillFolder(static_cast<int>(state.range(0)));
    std::array<char16_t, kBuffer> name{}, path{}, notes{}, idName{};
    for (auto _ : state) {
        // Restarts the listing of the folder in each round; GetNextData below then fills the
        // variables with one design per call until it returns false.
        list.GetFirstData(CDDesignList::NameAsc, kFolder);
        long id = 0, stitches = 0, colours = 0, width = 0, height = 0, count = 0;
        double updated = 0.0;
        std::vector<std::uint8_t> picture;
        while (list.GetNextData(id, name.data(), kBuffer, path.data(), kBuffer, notes.data(), kBuffer, stitches,
            colours, updated, picture, width, height, idName.data(), kBuffer))
            ++count;
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_ListFolderOfDesigns)->Arg(1000)->Unit(benchmark::kMillisecond);

/// A stitch file of a zigzag run of a few hundred stitches.
std::filesystem::path WriteStitchFile(const std::filesystem::path& folder, int index)
{
    constexpr int kStitches = 400;
    CZIVDesignDocument document;
    auto design = std::make_unique<CDesign>(0);
    auto run = std::make_unique<CExpStitch>();
    // Stitches advance 2.5 units and alternate between 0 and 40: stitch 3 is at (7.5, 40).
    for (int i = 0; i < kStitches; ++i)
        run->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(2.5 * i, (i % 2) ? 40.0 : 0.0));
    design->AddChild(std::move(run));
    document.InsertDesign(false, std::move(design));
    const std::filesystem::path path = folder / ("design " + std::to_string(index) + ".dst");
    document.WriteDstFile(path);
    return path;
}

// Writes the stitch files untimed, times filing them, then lists folder 1 to check the outcome. A
// benchmark body may be run several times with different iteration counts; each run has a home and
// a folder count of its own.
void BM_AddDesignFiles(benchmark::State& state)
{
    BenchHome home;
    std::vector<std::u16string> paths;
    for (int i = 0; i < state.range(0); ++i)
        paths.push_back(Utf8ToUtf16(WriteStitchFile(home.Folder(), i).string()));
    CDDesignList list;
    // Raised before use, so the first round files into folder 1, the one that is read back after
    // the loop.
    long folder = 0;
    for (auto _ : state) {
        // Each round files the designs in a folder of its own, where none of them is filed yet.
        ++folder;
        for (const std::u16string& path : paths)
            benchmark::DoNotOptimize(list.AddDesign(folder, path.c_str()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::array<char16_t, kBuffer> name{}, path{}, notes{}, idName{};
    long id = 0, stitches = 0, colours = 0, width = 0, height = 0, filed = 0;
    double updated = 0.0;
    list.GetFirstData(CDDesignList::NameAsc, 1);
    // This call takes no picture, unlike the one in the listing benchmark; a design without
    // stitches is passed over in the count and so trips the check below.
    while (list.GetNextData(id, name.data(), kBuffer, path.data(), kBuffer, notes.data(), kBuffer, stitches, colours,
        updated, width, height, idName.data(), kBuffer))
        filed += stitches > 0 ? 1 : 0;
    if (filed != state.range(0))
        state.SkipWithError("not every design was filed with its stitches");
}
BENCHMARK(BM_AddDesignFiles)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace corvantia
