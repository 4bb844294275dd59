/*
 * Checks the conversion of Tajima designs into pictures coloured from thread lists. Each .dst file
 * is paired with the .nst file of the same name, the thread numbers in that list are looked up in
 * a database table, and a .png is written when there are enough colours. Designs that fail are
 * reported to the progress object and written to an error log. Small helpers write the input files
 * and read the log back.
 */
#include "DocumentFixtures.h"

#include "colors/Oru4Palette.h"
#include "document/DstPictureConversion.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "platform/db/SqlDatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> NumbersOf(const std::string& list)
{
    std::istringstream in(list);
    return ReadThreadNumbers(in);
}

// A line gives at most one number, so "2205 2206" yields 2205 alone. Once five-digit numbers such
// as 50001 and 50002 are found, the shorter 2205 is left out even where it has a line to itself.
TEST(DstPictureConversion, ThreadListsGiveTheNumbersOfTheFirstPassThatFindsAny)
{
    using Numbers = std::vector<std::string>;
    struct Case {
        const char* list;
        Numbers numbers;
    };
    for (const Case& c : {
             Case{"50001\nthread 50002 and 2205\n2205\n", {"50001", "50002"}},
             Case{"no 5 here\n2205 2206\n1 2999\n", {"2205"}},
             Case{"5510 7720\n7720\n9100 then 5501\n", {"5510", "7720", "5501"}},
             Case{"555 5\n77\n9200\n", {}},
             Case{"52000 51999x\n", {"51999"}},
         }) {
        // Adds the list to any failure message, as all cases share the same expectation line.
        SCOPED_TRACE(c.list);
        EXPECT_EQ(NumbersOf(c.list), c.numbers);
    }
}

/// A Tajima file of a design in two colours.
void WriteTwoColourDst(const fs::path& path)
{
    auto design = std::make_unique<CDesign>(0);
    auto expanded = std::make_unique<CExpStitch>();
    // The first colour zigzags from x 0 to 380 with y switching between 0 and 40. The second runs
    // back at y 100, so the design needs two thread numbers.
    for (int i = 0; i < 20; ++i)
        expanded->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(i * 20.0, (i % 2) * 40.0));
    expanded->m_stitches.emplace_back(ExpandedFunction::ColorChange, CPoint2D(380.0, 0.0));
    for (int i = 0; i < 20; ++i)
        expanded->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(380.0 - i * 20.0, 100.0));
    design->AddChild(std::move(expanded));
    COru4Doc document;
    document.InsertDesign(false, std::move(design));
    ASSERT_TRUE(document.WriteDstFile(path));
}

void WriteText(const fs::path& path, const std::string& text)
{
    // Binary mode writes the text exactly as given, without translating line ends.
    std::ofstream(path, std::ios::binary) << text;
}

std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps the number of converted designs and the names of the others for the checks. It never asks
// to cancel, so each run goes through to its end.
class ListingProgress final : public CBatchProgress {
public:
    void CountConverted() override { ++converted; }
    void AddUnconverted(const std::string& name) override { unconverted.push_back(name); }
    void AddListError(const std::string&) override { }
    bool CancelRequested() const override { return false; }
    int converted = 0;
    std::vector<std::string> unconverted;
};

TEST(DstPictureConversion, DesignsBecomePicturesInTheirListsColoursAndProblemsGoToTheLog)
{
    RegisterDocumentFixtures();
    ScratchFolder folder("dst-pictures");
    CurrentHostScope host(folder.Path());
    const fs::path source = folder.Path() / "in";
    const fs::path destination = folder.Path() / "out";
    fs::create_directories(source);
    fs::create_directories(destination);
    const fs::path threads = folder.Path() / "threads.db";
    {
        // The database lives only inside this block, so it is destroyed before the converter is
        // given the same file.
        SqlDatabase database;
        ASSERT_TRUE(database.Open(threads, true));
        ASSERT_TRUE(database.Execute("CREATE TABLE [WdColors] ([Color Number] TEXT, [Color Name] TEXT, [Red] TEXT, "
                                     "[Green] TEXT, [Blue] TEXT)"));
        for (const char* row : {"'50001', 'Scarlet', '255', '0', '0'", "'50002', 'Navy', '0', '0', '128'"})
            ASSERT_TRUE(database.Execute(std::string("INSERT INTO [WdColors] VALUES (") + row + ")"));
    }
    WriteTwoColourDst(source / "Rose.dst");
    // The leading 1 and 2 are item numbers and must be passed over. The threads are listed in the
    // reverse order of the table rows, so colours have to be found by number and not by row.
    WriteText(source / "Rose.nst", "1. 50002\n2. 50001\n");
    WriteTwoColourDst(source / "Tulip.dst");
    // The list has two numbers, but 50009 is not in the table. That leaves one colour for a design
    // that needs two.
    WriteText(source / "Tulip.nst", "50001\n50009\n");
    WriteTwoColourDst(source / "Lily.dst");
    // This design has a valid list but unreadable contents, which makes it the third failure
    // beside Tulip and Lily.
    WriteText(source / "Broken.dst", "not a design");
    WriteText(source / "Broken.nst", "50001\n");

    ListingProgress progress;
    // The run as a whole succeeds even though three of its four designs cannot be converted.
    EXPECT_TRUE(ConvertDstNstToPng({source, destination, {}, ExportCode::Native}, progress, nullptr, threads));
    EXPECT_EQ(progress.converted, 1);
    EXPECT_TRUE(fs::exists(destination / "Rose.png"));
    EXPECT_EQ(progress.unconverted.size(), 3U);
    const std::string log = FileText(DstPictureErrorLog());
    EXPECT_NE(log.find("Lily.dst, Cannot locate associated .nst file\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Tulip.dst, .nst file color count too low\r\n"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);

    // One picked file is named without its extension.
    ListingProgress single;
    EXPECT_TRUE(
        ConvertDstNstToPng({source, destination, {source / "Lily.dst"}, ExportCode::Native}, single, nullptr, threads));
    // Comparing the entire log shows that it starts anew with each run, as the three lines of the
    // previous one are gone.
    EXPECT_EQ(FileText(DstPictureErrorLog()), (source / "Lily").string() + ", Cannot locate associated .nst file\r\n");

    // Without the thread database nothing is converted and no log is written.
    fs::remove(DstPictureErrorLog());
    ListingProgress none;
    EXPECT_FALSE(
        ConvertDstNstToPng({source, destination, {}, ExportCode::Native}, none, nullptr, folder.Path() / "gone.db"));
    EXPECT_EQ(none.converted + int(none.unconverted.size()), 0);
    // The earlier log was removed before this run, so a file found here could only have been
    // written by it.
    EXPECT_FALSE(fs::exists(DstPictureErrorLog()));
}

} // namespace
} // namespace corvantia::testing
