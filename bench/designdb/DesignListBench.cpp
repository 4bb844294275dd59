// Listing one folder of the design database, as the open dialog does: every design with its preview.

#include "designdb/BenchHome.h"
#include "designdb/DDatabase.h"
#include "designdb/DesignList.h"
#include "designdb/PackedDib.h"
#include "platform/db/SqlDatabase.h"
#include "platform/graphics/Picture.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace corvantia {
namespace {

using bench::BenchHome;

constexpr int kFolder = 1;
constexpr int kBuffer = 260;

/// Files designs with previews of the catalogue's size straight into the table.
void FillFolder(int designs)
{
    const SqlBlob preview
        = PackedDibFromPicture(Picture(CDDesignList::kPictureWidth, CDDesignList::kPictureHeight, 0xffe0c0a0));
    SqlDatabase& sql = CDDatabase::Shared()->Sql();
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
    BenchHome home;
    CDDesignList list;
    FillFolder(static_cast<int>(state.range(0)));
    std::array<char16_t, kBuffer> name{}, path{}, notes{}, idName{};
    for (auto _ : state) {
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

} // namespace
} // namespace corvantia
