#include "hoops/merge/HoopMerge.h"
#include "hoops/HoopDatabase.h"
#include "hoops/tables/HoopTables.h"
#include "hoops/tables/MachineTables.h"
#include "platform/db/SqlDatabase.h"
#include "platform/host/WindowlessHost.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace corvantia {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::int64_t CountRows(SqlDatabase& database, const std::string& table)
{
    std::vector<SqlRow> rows;
    EXPECT_TRUE(database.Query("SELECT COUNT(*) FROM [" + table + "]", {}, rows)) << database.LastError();
    return rows.empty() ? -1 : rows.front().rowId;
}

std::int32_t AddPoints(SqlDatabase& database, std::initializer_list<std::pair<int, int>> points)
{
    CPointTable table(database);
    EXPECT_TRUE(table.Open());
    table.AddNew();
    int i = 0;
    for (const auto& point : points) {
        table.m_x[i] = point.first;
        table.m_y[i++] = point.second;
    }
    table.m_numberOfPoints = i;
    EXPECT_TRUE(table.Update()) << table.LastError();
    EXPECT_TRUE(table.MoveToLastModified());
    return table.m_uniqueId;
}

std::int32_t AddRing(SqlDatabase& database, float width, float height, std::int32_t type, std::int32_t shape = 0)
{
    CRingTable table(database);
    EXPECT_TRUE(table.Open());
    table.AddNew();
    table.m_xDimension = width;
    table.m_yDimension = height;
    table.m_xOffset = width / 4;
    table.m_ringType = type;
    table.m_ringShape = shape;
    EXPECT_TRUE(table.Update()) << table.LastError();
    EXPECT_TRUE(table.MoveToLastModified());
    return table.m_uniqueId;
}

void AddRow(SqlDatabase& database, const std::string& sql, const std::vector<SqlValue>& values)
{
    EXPECT_TRUE(database.Execute(sql, values)) << database.LastError();
}

/// Fills a new hoops file: a custom hoop with rings, machines and part numbers, a multi-ring hoop, and a shipped
/// hoop that must stay behind. Filler rows keep the file's row numbers apart from the target's.
void FillNewHoops(SqlDatabase& database)
{
    AddRing(database, 1, 1, HOOP_TYPE_OVAL);
    AddPoints(database, {{9, 9}});
    const std::int32_t shape = AddPoints(database, {{-100, -50}, {100, -50}, {0, 80}});
    const std::int32_t outer = AddRing(database, 2600, 2000, HOOP_TYPE_OVAL);
    const std::int32_t sewField = AddRing(database, 2400, 1800, HOOP_TYPE_CUSTOM_SHAPE, AddPoints(database, {{1, 2}}));
    AddRow(database,
        "INSERT INTO [Hoop] ([Hoop ID], [Hoop Name], [Metric Name], [X Dimension], [Hoop Type], [Hoop Shape], "
        "[Outer Hoop Def], [Sew Field Def], [Speed Table], [Bitmap], [Selectable]) VALUES (1001, '10x8 in', "
        "'260x200 mm', 2600, 6, ?, ?, ?, 7, 'big.bmp', 0)",
        {std::int64_t{shape}, std::int64_t{outer}, std::int64_t{sewField}});
    AddRow(database, "INSERT INTO [MachineToHoop] VALUES (3, 1001), (4, 1001)", {});
    AddRow(database, "INSERT INTO [PartNumbers] VALUES (1001, 'P-1'), (1001, 'P-2')", {});

    const std::int32_t first = AddRing(database, 1000, 1000, HOOP_TYPE_CIRCULAR);
    const std::int32_t second = AddRing(database, 800, 900, HOOP_TYPE_CUSTOM_SHAPE, AddPoints(database, {{5, 6}}));
    const std::int32_t third = AddRing(database, 600, 700, HOOP_TYPE_SQUARE);
    AddRow(database,
        "INSERT INTO [MultiRing] ([Number of rings], [Ring 1 index], [Ring 2 index], [Ring 3 index]) "
        "VALUES (3, ?, ?, ?)",
        {std::int64_t{first}, std::int64_t{second}, std::int64_t{third}});
    AddRow(database, "INSERT INTO [Hoop] ([Hoop ID], [Hoop Name], [Multi Ring Index]) VALUES (1002, 'triple', ?)",
        {std::int64_t{database.LastInsertRowId()}});
    AddRow(database, "INSERT INTO [Hoop] ([Hoop ID], [Hoop Name]) VALUES (999, 'shipped')", {});
}

std::string DescribePoints(SqlDatabase& database, std::int32_t pointId)
{
    CPointTable points(database);
    if (!points.Open("[Unique ID] = ?", {std::int64_t{pointId}}) || points.IsEOF())
        return "-";
    std::ostringstream text;
    for (int i = 0; i < points.m_numberOfPoints; ++i)
        text << "(" << points.m_x[i] << "," << points.m_y[i] << ")";
    return text.str();
}

std::string DescribeRing(SqlDatabase& database, std::int32_t ringId)
{
    CRingTable ring(database);
    if (!ring.Open("[Unique ID] = ?", {std::int64_t{ringId}}) || ring.IsEOF())
        return "-";
    std::ostringstream text;
    text << ring.m_xDimension << "x" << ring.m_yDimension << "+" << ring.m_xOffset << " type " << ring.m_ringType << " "
         << DescribePoints(database, ring.m_ringShape);
    return text.str();
}

/// A hoop with everything that hangs off it, references followed, so copies compare equal whatever their row numbers.
std::string DescribeHoop(SqlDatabase& database, const CHoopTable& hoop)
{
    std::ostringstream text;
    text << hoop.m_hoopId << " '" << hoop.m_hoopName << "' '" << hoop.m_metricName << "' " << hoop.m_xDimension
         << " type " << hoop.m_hoopType << " table " << hoop.m_speedTable << " " << hoop.m_bitmap << " margin "
         << hoop.m_defaultMargin << "; shape " << DescribePoints(database, hoop.m_hoopShape) << "; outer "
         << DescribeRing(database, hoop.m_outerHoopDef) << "; sew " << DescribeRing(database, hoop.m_sewFieldDef);
    CMultiRingTable multi(database);
    if (multi.Open("[Unique ID] = ?", {std::int64_t{hoop.m_multiRingIndex}}) && !multi.IsEOF())
        for (int i = 0; i < multi.m_numberOfRings; ++i)
            text << "; ring " << DescribeRing(database, multi.m_ringIndex[i]);
    CMachineToHoopTable links(database);
    EXPECT_TRUE(links.Open("[Hoop ID] = ?", {std::int64_t{hoop.m_hoopId}}, "[Machine ID]"));
    for (; !links.IsEOF(); links.MoveNext())
        text << "; machine " << links.m_machineId;
    CHoopPartNumberTable parts(database);
    EXPECT_TRUE(parts.Open("[Hoop ID] = ?", {std::int64_t{hoop.m_hoopId}}, "[Part Number]"));
    for (; !parts.IsEOF(); parts.MoveNext())
        text << "; part " << parts.m_partNumber;
    return text.str();
}

std::vector<std::string> DescribeHoops(SqlDatabase& database)
{
    std::vector<std::string> hoops;
    CHoopTable table(database);
    EXPECT_TRUE(table.Open({}, {}, "[Hoop ID], [Unique ID]"));
    for (; !table.IsEOF(); table.MoveNext())
        hoops.push_back(DescribeHoop(database, table));
    return hoops;
}

class HoopMergeTest : public ::testing::Test {
protected:
    HoopMergeTest() : m_host(m_folder / "config", CORVANTIA_DATA, m_folder / "data"), m_database(m_host)
    {
        EXPECT_TRUE(m_database.IsOpen()) << m_database.OpenError();
        AddPoints(Target(), {{7, 7}});
        AddRing(Target(), 5, 5, HOOP_TYPE_SQUARE);
    }

    SqlDatabase& Target() { return *m_database.Database(); }

    /// A new hoops file in the current layout, filled by the given function.
    fs::path MakeNewHoops(const std::function<void(SqlDatabase&)>& fill, const std::string& name = "new.db")
    {
        const fs::path path = m_folder / name;
        SqlDatabase database;
        EXPECT_TRUE(database.Open(path, true));
        EXPECT_TRUE(database.ExecuteScript(ReadText(fs::path(CORVANTIA_DATA) / "hoops" / "HoopSchema.sql")));
        fill(database);
        return path;
    }

    testing::TempFolder m_folder;
    WindowlessHost m_host;
    CHoopDatabase m_database;
};

TEST_F(HoopMergeTest, NewHoopsArriveWithEverythingThatHangsOffThem)
{
    const fs::path file = MakeNewHoops(FillNewHoops);
    std::vector<std::pair<int, int>> progress;
    const HoopMergeResult result
        = MergeHoopDatabase(Target(), file, [&](int position, int range) { progress.emplace_back(position, range); });
    ASSERT_TRUE(result.merged) << result.error;
    EXPECT_EQ(result.hoops, 2);
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));

    const std::vector<std::string> merged = DescribeHoops(Target());
    SqlDatabase source;
    ASSERT_TRUE(source.Open(file));
    std::vector<std::string> expected = DescribeHoops(source);
    expected.erase(expected.begin()); // hoop 999 stays behind
    EXPECT_EQ(merged, expected);
    EXPECT_NE(merged.front().find("shape (-100,-50)(100,-50)(0,80); outer 2600x2000+650 type 2 -; sew "
                                  "2400x1800+600 type 6 (1,2); machine 3; machine 4; part P-1; part P-2"),
        std::string::npos)
        << merged.front();
    EXPECT_NE(merged.back().find("ring 1000x1000+250 type 4 -; ring 800x900+200 type 6 (5,6); ring 600x700+150"),
        std::string::npos)
        << merged.back();
    EXPECT_EQ(CountRows(Target(), "MultiRing"), 1);
    EXPECT_EQ(CountRows(Target(), "Ring"), 1 + 2 + 3);

    // The merge does not write [Selectable]: the new row takes the column's default.
    EXPECT_TRUE(m_database.OpenHoop(1001)->m_selectable);
}

TEST_F(HoopMergeTest, MergingTwiceGivesTwoEqualCopiesWithRowsOfTheirOwn)
{
    const fs::path file = MakeNewHoops(FillNewHoops);
    ASSERT_TRUE(MergeHoopDatabase(Target(), file).merged);
    ASSERT_TRUE(MergeHoopDatabase(Target(), file).merged);

    const std::vector<std::string> hoops = DescribeHoops(Target());
    ASSERT_EQ(hoops.size(), 4u);
    EXPECT_EQ(hoops[0], hoops[1]);
    EXPECT_EQ(hoops[2], hoops[3]);
    auto copies = m_database.OpenHoop(1001);
    ASSERT_EQ(copies->GetRecordCount(), 2u);
    const std::int32_t firstShape = copies->m_hoopShape;
    const std::int32_t firstOuter = copies->m_outerHoopDef;
    copies->MoveNext();
    EXPECT_NE(copies->m_hoopShape, firstShape);
    EXPECT_NE(copies->m_outerHoopDef, firstOuter);
    EXPECT_EQ(CountRows(Target(), "Ring"), 1 + 2 * 5);
}

TEST_F(HoopMergeTest, OlderFileGainsTheLateColumnsAndItsHoopsTheirDefaults)
{
    const fs::path file = m_folder / "old.db";
    {
        SqlDatabase old;
        ASSERT_TRUE(old.Open(file, true));
        std::string hoop = ReadText(fs::path(CORVANTIA_DATA) / "hoops" / "HoopSchema.sql");
        ASSERT_TRUE(old.ExecuteScript(hoop));
        // The old layout: no [Selectable], [Metric Name] or [DefaultMargin], and no part numbers.
        for (const char* column : {"Selectable", "Metric Name", "DefaultMargin"})
            ASSERT_TRUE(old.Execute(std::string("ALTER TABLE [Hoop] DROP COLUMN [") + column + "]")) << old.LastError();
        ASSERT_TRUE(old.Execute("DROP TABLE [PartNumbers]"));
        AddRow(old, "INSERT INTO [Hoop] ([Hoop ID], [Hoop Name], [X Dimension]) VALUES (1005, '6x10 in', 1520)", {});
        AddRow(old, "INSERT INTO [Hoop] ([Hoop ID], [Hoop Name]) VALUES (12, 'shipped')", {});
    }
    const HoopMergeResult result = MergeHoopDatabase(Target(), file);
    ASSERT_TRUE(result.merged) << result.error;
    EXPECT_EQ(result.hoops, 1);

    auto hoop = m_database.OpenHoop(1005);
    ASSERT_NE(hoop, nullptr);
    EXPECT_EQ(hoop->m_metricName, "6x10 in");
    EXPECT_EQ(hoop->m_defaultMargin, 146);
    EXPECT_FLOAT_EQ(hoop->m_xDimension, 1520.0f) << "columns are read by name, not by their place in the table";
    EXPECT_TRUE(hoop->m_selectable);
    EXPECT_EQ(m_database.OpenHoop(12), nullptr);

    SqlDatabase old;
    ASSERT_TRUE(old.Open(file));
    std::vector<SqlRow> columns;
    ASSERT_TRUE(old.Query("SELECT 0, name FROM pragma_table_info('Hoop')", {}, columns));
    EXPECT_EQ(columns.size(), 20u);
    EXPECT_EQ(CountRows(old, "PartNumbers"), 0);
}

TEST_F(HoopMergeTest, OnlyShippedHoopsMergeNothing)
{
    const fs::path file = MakeNewHoops(
        [](SqlDatabase& database) { AddRow(database, "INSERT INTO [Hoop] ([Hoop ID]) VALUES (999), (1)", {}); });
    std::vector<std::pair<int, int>> progress;
    const HoopMergeResult result
        = MergeHoopDatabase(Target(), file, [&](int position, int range) { progress.emplace_back(position, range); });
    EXPECT_TRUE(result.merged) << result.error;
    EXPECT_EQ(result.hoops, 0);
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(CountRows(Target(), "Hoop"), 0);
}

TEST_F(HoopMergeTest, DamagedFileIsRefusedAndLeavesTheDatabaseAsItWas)
{
    const fs::path whole = MakeNewHoops(FillNewHoops, "whole.db");
    const std::string bytes = ReadText(whole);
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"text", [](const fs::path& path) { std::ofstream(path) << "these are not the hoops you are looking for"; }},
        {"truncated",
            [&bytes](const fs::path& path) { std::ofstream(path, std::ios::binary) << bytes.substr(0, 4096); }},
        {"missing", [](const fs::path&) {}},
        {"no machine links, found after the first hoop was written",
            [&](const fs::path& path) {
                fs::copy_file(whole, path);
                SqlDatabase database;
                ASSERT_TRUE(database.Open(path));
                ASSERT_TRUE(database.Execute("DROP TABLE [MachineToHoop]"));
            }},
    };
    int number = 0;
    for (const Case& damaged : cases) {
        SCOPED_TRACE(damaged.name);
        const fs::path file = m_folder / ("damaged" + std::to_string(number++) + ".db");
        damaged.make(file);
        const HoopMergeResult result = MergeHoopDatabase(Target(), file);
        EXPECT_FALSE(result.merged);
        EXPECT_EQ(result.hoops, 0);
        EXPECT_FALSE(result.error.empty());
        for (const char* table : {"Hoop", "Ring", "Point", "MultiRing", "MachineToHoop", "PartNumbers"})
            EXPECT_EQ(CountRows(Target(), table), std::string(table) == "Ring" || std::string(table) == "Point")
                << table;
    }
    // The database still takes a good file afterwards.
    EXPECT_TRUE(MergeHoopDatabase(Target(), whole).merged);
}

} // namespace
} // namespace corvantia
