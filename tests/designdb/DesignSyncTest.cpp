#include "DesignDatabaseFixture.h"

#include "designdb/BrakkaMessages.h"
#include "designdb/DesignList.h"
#include "designdb/DesignSync.h"
#include "platform/db/SqlDatabase.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureFiles.h"

#include <chrono>
#include <fstream>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

using Statuses = CDDesignSync::StatusMap;

/// The catalogue's rows by file name, as the engine holds them.
std::vector<SqlRow> Rows()
{
    std::vector<SqlRow> rows;
    EXPECT_TRUE(CDDatabase::Shared()->Sql().Query(
        "SELECT DESIGN_ID, NAME, WIDTH, HEIGHT, STITCH_COUNT, LAST_UPDATE FROM DDESIGN ORDER BY DESIGN_ID", {}, rows));
    return rows;
}

void WritePicture(const fs::path& path, int width, int height)
{
    const auto bytes = EncodePicture(Picture(width, height, 0xff0000ff), kPcxMimeType);
    ASSERT_TRUE(bytes);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

/// Moves the file's change time on by a minute, as saving it again would.
void Resave(const fs::path& path)
{
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::minutes(1));
}

class DesignSyncTest : public DesignDatabaseTest {
protected:
    long File(const fs::path& path)
    {
        EXPECT_TRUE(m_list.AddDesign(0, Wide(path).c_str()));
        return static_cast<long>(Rows().back().rowId);
    }

    bool Run(long& count, Statuses& statuses, const bool* cancel = nullptr)
    {
        CDDesignSync sync;
        return sync.Run(count, statuses, cancel);
    }

    CDDesignList m_list;
};

TEST_F(DesignSyncTest, ARunReportsChangedAndMissingFilesAndChangesNothing)
{
    long count = -1;
    Statuses statuses{{5, CDDesignSync::Changed}};
    EXPECT_TRUE(Run(count, statuses));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(statuses.empty());

    const long same = File(WriteDesign("same.dst"));
    const fs::path grownFile = WriteDesign("grown.dst");
    const long grown = File(grownFile);
    const fs::path goneFile = WriteDesign("gone.dst");
    const long gone = File(goneFile);
    const fs::path touchedFile = WriteDesign("touched.dst");
    const long touched = File(touchedFile);
    EXPECT_TRUE(Run(count, statuses));
    EXPECT_EQ(count, 4);
    EXPECT_TRUE(statuses.empty());

    const auto before = Rows();
    WriteDesign("grown.dst", 400.0);
    fs::remove(goneFile);
    Resave(touchedFile);
    EXPECT_TRUE(Run(count, statuses));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(statuses,
        (Statuses{
            {grown, CDDesignSync::Changed}, {gone, CDDesignSync::FileNotFound}, {touched, CDDesignSync::Changed}}));
    EXPECT_EQ(Rows().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(Rows()[i].values, before[i].values);
    EXPECT_TRUE(m_prompts.Messages().empty());

    // Bringing the rows up to date: a saved-again file rewrites its date alone.
    EXPECT_EQ(CDDesignSync::UpdateDesign(same), CDDesignSync::Current);
    EXPECT_EQ(CDDesignSync::UpdateDesign(touched), CDDesignSync::Changed);
    const auto after = Rows();
    EXPECT_EQ(after[3].values[0], before[3].values[0]);
    EXPECT_EQ(after[3].values[1], before[3].values[1]);
    EXPECT_NE(after[3].values[4], before[3].values[4]);
    EXPECT_EQ(CDDesignSync::UpdateDesign(grown), CDDesignSync::Changed);
    EXPECT_GT(std::get<std::int64_t>(Rows()[1].values[1]), std::get<std::int64_t>(before[1].values[1]));
    EXPECT_EQ(CDDesignSync::UpdateDesign(grown), CDDesignSync::Current);
    EXPECT_EQ(CDDesignSync::UpdateDesign(gone + 100), CDDesignSync::Failed);
    EXPECT_TRUE(m_prompts.Messages().empty());
    EXPECT_EQ(CDDesignSync::UpdateDesign(gone), CDDesignSync::FileNotFound);
    ASSERT_EQ(m_prompts.Messages().size(), 1u);
    EXPECT_EQ(m_prompts.Messages()[0].text, BrakkaMessageText(kMessageDesignUnreadable));

    EXPECT_TRUE(Run(count, statuses));
    EXPECT_EQ(statuses, (Statuses{{gone, CDDesignSync::FileNotFound}}));
}

TEST_F(DesignSyncTest, ARunStopsWhenCancelledOrAtAFileItCannotRead)
{
    for (const char* name : {"a.dst", "b.dst", "c.dst", "d.dst", "e.dst"})
        File(WriteDesign(name));
    long count = 0;
    Statuses statuses;
    const bool cancelled = true;
    EXPECT_TRUE(Run(count, statuses, &cancelled));
    EXPECT_EQ(count, 1);

    // A second run on the same object goes on from where the first ended.
    CDDesignSync sync;
    EXPECT_TRUE(sync.Run(count, statuses, nullptr));
    EXPECT_EQ(count, 5);
    EXPECT_FALSE(sync.Run(count, statuses, nullptr));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(m_prompts.Messages().empty());

    std::ofstream(m_folder / "d.dst", std::ios::trunc) << "x";
    EXPECT_FALSE(Run(count, statuses));
    EXPECT_EQ(count, 3);
    ASSERT_EQ(m_prompts.Messages().size(), 1u);
    EXPECT_EQ(m_prompts.Messages()[0].text, BrakkaMessageText(kMessageDesignUnreadable));
}

TEST_F(DesignSyncTest, APictureRowIsJudgedAndRewrittenByThePicturesSize)
{
    const fs::path file = m_folder / "Badge.pcx";
    WritePicture(file, 30, 20);
    const long badge = File(file);
    ASSERT_EQ(std::get<std::int64_t>(Rows()[0].values[1]), 30);
    long count = 0;
    Statuses statuses;
    EXPECT_TRUE(Run(count, statuses));
    EXPECT_TRUE(statuses.empty());

    WritePicture(file, 60, 40);
    Resave(file);
    EXPECT_TRUE(Run(count, statuses));
    EXPECT_EQ(statuses, (Statuses{{badge, CDDesignSync::Changed}}));
    EXPECT_EQ(CDDesignSync::UpdateDesign(badge), CDDesignSync::Changed);
    const auto row = Rows()[0].values;
    EXPECT_EQ(std::get<std::int64_t>(row[1]), 60);
    EXPECT_EQ(std::get<std::int64_t>(row[2]), 40);
    EXPECT_EQ(CDDesignSync::UpdateDesign(badge), CDDesignSync::Current);

    fs::remove(file);
    EXPECT_TRUE(Run(count, statuses));
    EXPECT_EQ(statuses, (Statuses{{badge, CDDesignSync::FileNotFound}}));
    EXPECT_EQ(CDDesignSync::UpdateDesign(badge), CDDesignSync::Failed);
    EXPECT_TRUE(m_prompts.Messages().empty());
}

TEST_F(DesignSyncTest, AnIdentifyingTextIsGivenOnlyAfterTheEntryIsBroughtUpToDate)
{
    const fs::path file = WriteDesign("rose.dst");
    const long rose = File(file);
    const auto idName = [] {
        std::vector<SqlRow> rows;
        EXPECT_TRUE(CDDatabase::Shared()->Sql().Query("SELECT DESIGN_ID, DESIGNIDNAME FROM DDESIGN", {}, rows));
        const auto* text = std::get_if<std::string>(&rows.front().values.front());
        return text ? *text : std::string("(null)");
    };
    EXPECT_EQ(idName(), "(null)");
    WriteDesign("rose.dst", 500.0);
    EXPECT_TRUE(m_list.EditDesignProperties(rose, u"R-100"));
    EXPECT_EQ(idName(), "R-100");
    EXPECT_EQ(std::get<std::int64_t>(Rows()[0].values[1]), 500);

    fs::remove(file);
    EXPECT_FALSE(m_list.EditDesignProperties(rose, u"R-200"));
    EXPECT_EQ(idName(), "R-100");
    EXPECT_FALSE(m_list.EditDesignProperties(rose + 1, u"R-300"));
}

TEST_F(DesignSyncTest, WithoutADatabaseNothingIsJudged)
{
    ShutDownBrakka();
    CDDesignSync sync;
    long count = 3;
    Statuses statuses{{1, CDDesignSync::Changed}};
    EXPECT_FALSE(sync.HasCursor());
    EXPECT_FALSE(sync.Run(count, statuses, nullptr));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(statuses.empty());
}

} // namespace
} // namespace corvantia::testing
