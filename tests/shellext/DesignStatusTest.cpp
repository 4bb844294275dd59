/*
 * Checks how the statistics of a design are found for a file on disk, how lengths are shown, and
 * how one stream inside a native file is replaced. FindDesignStatus takes a path and reads the
 * record from a RIFF form, from the "Design Status" stream of a compound file, or from a side file
 * next to a machine file. The tests build these files byte by byte, then repeat the lookup on
 * files written by the program's own export code.
 */
#include "ShellFixtures.h"
#include "support/TempFolder.h"

#include "document/DocumentClasses.h"
#include "document/NativeDesignFile.h"
#include "document/Oru4Doc.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "shellext/status/DesignStatus.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

using shellext::FindDesignStatus;

TEST(DesignStatus, LengthsShowTwoTruncatedDecimalsOfTheUnit)
{
    struct Case {
        std::int32_t points;
        int perUnit;
        const char* shown;
    };
    // 1205 / 254 is 4.744, shown as 4.74. Small values are padded with zeros (5 / 100 is 0.05),
    // and the sign stays in front.
    for (const Case& c : {Case{1205, 100, "12.05"}, Case{1205, 254, "4.74"}, Case{0, 100, "0.00"}, Case{5, 100, "0.05"},
             Case{-1205, 100, "-12.05"}, Case{254, 254, "1.00"}}) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(shellext::FormatLength(c.points, c.perUnit), c.shown);
    }
}

// Builds a RIFF form with a version chunk and an st32 chunk holding the given status. The RIFF
// length itself stays zero.
std::vector<std::uint8_t> FormWithStatus(std::vector<std::uint8_t> status)
{
    std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'Z', 'I', 'V', '8', 'v', 'r', 's', 'n', 4, 0, 0,
        0, '9', '.', '0', '0', 's', 't', '3', '2', 0, 0, 0, 0};
    // The last four of the 32 fixed bytes are the chunk size. They are addressed from the end, so
    // they must be filled in before the status is appended.
    Put32At(file, file.size() - 4, static_cast<std::int32_t>(status.size()));
    file.insert(file.end(), status.begin(), status.end());
    return file;
}

TEST(DesignStatus, RecordsComeFromTheFormTheStreamOrTheSideFile)
{
    TempFolder folder;
    const std::vector<std::uint8_t> riff = FormWithStatus(NativeStatusRecord());
    const std::vector<std::uint8_t> compound
        = NativeFileWithStreams({{"Design Status", Marked(NativeStatusRecord(), 4, 0)}});
    const std::vector<std::uint8_t> withNames = WithStream(compound, "Group Names", {2, 0, 0, 0});
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        const char* sideName;
        std::vector<std::uint8_t> side;
        bool found;
        bool groupNames;
    };
    // One byte short of a full record, which must be refused as a whole.
    std::vector<std::uint8_t> shortRecord = NativeStatusRecord();
    shortRecord.pop_back();
    // Machine files hold a single meaningless byte, so a record can come only from the side file.
    // Its name is the file name plus "s", except that .exp goes with .epf. The two marks in front
    // of a record must match its place: 4, 0 in the stream and 1, 1 in a side file. A .txt file
    // has no status even with a well-formed side file beside it.
    for (const Case& c : {
             Case{"riff.ziv", riff, nullptr, {}, true, false},
             Case{"old.ZIV", compound, nullptr, {}, true, false},
             Case{"names.ziv", withNames, nullptr, {}, true, true},
             Case{"short.ziv", FormWithStatus(shortRecord), nullptr, {}, false, false},
             Case{"badmark.ziv", NativeFileWithStreams({{"Design Status", Marked(NativeStatusRecord(), 5, 0)}}),
                 nullptr, {}, false, false},
             Case{"machine.dst", {1}, "machine.dsts", Marked(SideStatusRecord(), 1, 1), true, false},
             Case{"machine.exp", {1}, "machine.epf", Marked(SideStatusRecord(), 1, 1), true, false},
             Case{"other.o23", {1}, "other.o23s", Marked(SideStatusRecord(), 1, 1), true, false},
             Case{"marks.dst", {1}, "marks.dsts", Marked(SideStatusRecord(), 1, 2), false, false},
             Case{"missing.jef", {1}, nullptr, {}, false, false},
             Case{"text.txt", {1}, "text.txts", Marked(SideStatusRecord(), 1, 1), false, false},
         }) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(folder / c.name, c.file);
        if (c.sideName)
            WriteFileBytes(folder / c.sideName, c.side);
        const shellext::DesignStatusFound found = FindDesignStatus(folder / c.name);
        ASSERT_EQ(found.record != nullptr, c.found);
        EXPECT_EQ(found.groupNames, c.groupNames);
        // A refused case ends here, since there is no record to question.
        if (!found.record)
            continue;
        // Native and side records describe the same design, so one set of numbers serves both. The
        // colours add up to the total: 1000 + 234 = 1234.
        const shellext::IDesignStatus& status = *found.record;
        EXPECT_EQ(status.GetTotal(), 1234);
        EXPECT_EQ(status.GetShortest(), 3);
        EXPECT_EQ(status.GetLongest(), 120);
        EXPECT_EQ(status.GetMinimum(false), -50);
        EXPECT_EQ(status.GetMinimum(true), 10);
        EXPECT_EQ(status.GetMaximum(false), 1155);
        EXPECT_EQ(status.GetEnd(true), 8);
        EXPECT_EQ(status.GetColorCount(), 2);
        EXPECT_EQ(status.GetColorStitches(0), 1000);
        EXPECT_EQ(status.GetColorStitches(1), 234);
        // A colour index outside the record gives 0, whether it is too high or negative.
        EXPECT_EQ(status.GetColorStitches(20), 0);
        EXPECT_EQ(status.GetColorStitches(-1), 0);
    }
}

TEST(DesignStatus, FilesTheProgramWritesCarryTheirStatistics)
{
    TempFolder folder;
    RegisterDocumentClasses();
    CZIVDesignDocument document;
    auto design = std::make_unique<CDesign>(0);
    auto stitches = std::make_unique<CExpStitch>();
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(300, 0), CPoint2D(300, 200)})
        stitches->m_stitches.emplace_back(ExpandedFunction::Stitch, p);
    // The pointer is given away here, so the stitches have to be filled in before.
    design->AddChild(std::move(stitches));
    document.InsertDesign(false, std::move(design));
    ASSERT_TRUE(document.ExportDesignFile(folder / "job.dst"));
    // The exported DST has its statistics in the side file, so this call must come before the
    // lookup.
    document.WriteShadowFile(folder / "job.dst", true);
    const shellext::DesignStatusFound machine = FindDesignStatus(folder / "job.dst");
    ASSERT_TRUE(machine.record);
    // Comparing the difference, 300 - 0, keeps the check independent of where the export places
    // the design.
    EXPECT_EQ(machine.record->GetMaximum(false) - machine.record->GetMinimum(false), 300);

    NativeProject project;
    // Even a design without stitches gets a status record in the native file.
    project.designs.push_back(std::make_unique<CDesign>(0));
    WriteFileBytes(folder / "job.ziv", WriteNativeDesignFile(project));
    const shellext::DesignStatusFound native = FindDesignStatus(folder / "job.ziv");
    EXPECT_TRUE(native.record);
    EXPECT_FALSE(native.groupNames);
}

TEST(NativeCompoundPart, OneStreamIsReplacedAndTheFormKept)
{
    const std::vector<std::uint8_t> file = WithStream(
        NativeFileWithStreams({{"Design Status", Marked(NativeStatusRecord(), 4, 0)}}), "Group Names", {1, 0, 0, 0});
    // The new content is far longer than the four bytes it replaces, so the form behind the
    // compound part moves.
    const std::vector<std::uint8_t> content(5000, 0x5A);
    const auto replaced = ReplaceCompoundStream(file, "Group Names", content);
    ASSERT_TRUE(replaced);
    const auto before = FindCompoundPart(file);
    const auto after = FindCompoundPart(*replaced);
    ASSERT_TRUE(after);
    // Each file is read at its own offsets, because the form's bytes must stay the same although
    // its position changes.
    EXPECT_TRUE(std::equal(file.begin() + before->formOffset, file.begin() + before->formEnd,
        replaced->begin() + after->formOffset, replaced->begin() + after->formEnd));
    // The compound file is the leading compoundBytes bytes; what follows belongs to the form and
    // is cut off before reading.
    const auto streams
        = ReadCompoundFile(std::vector<std::uint8_t>(replaced->begin(), replaced->begin() + after->compoundBytes));
    ASSERT_TRUE(streams);
    EXPECT_EQ(streams->at("Group Names"), content);
    EXPECT_EQ(streams->at("Design Status"), Marked(NativeStatusRecord(), 4, 0));

    // Replacing never adds: an unknown stream, a bare RIFF form and bytes of neither kind are
    // refused.
    EXPECT_FALSE(ReplaceCompoundStream(file, "Missing", content));
    EXPECT_FALSE(ReplaceCompoundStream(FormWithStatus(NativeStatusRecord()), "Group Names", content));
    EXPECT_FALSE(ReplaceCompoundStream({1, 2, 3}, "Group Names", content));
}

} // namespace
} // namespace corvantia::testing
