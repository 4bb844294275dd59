/*
 * Runs a disk session over images in a temporary folder, from finding the kind of a disk to
 * listing, importing, deleting and exporting designs. The remembered kind and the image of drive A
 * reach the session through a settings profile, so a test stores them before it makes the session.
 * EnsureDiskKind settles which disk object the session holds, and listing, rows and imports rest
 * on that choice. Questions go to a scripted prompts object installed for the length of a test,
 * which gives the chosen answer and keeps the message.
 */
#include "formats/disks/DiskImport.h"
#include "DiskImageFixture.h"
#include "formats/disks/fdr/FdrDisk.h"
#include "formats/disks/fmc/FmcDisk.h"
#include "formats/disks/tajima/TajimaDisk.h"
#include "formats/exp/ExpFile.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace corvantia {
namespace {

/// Answers questions with the answer set, and tells with OK, keeping every message.
class ScriptedPrompts final : public Prompts {
public:
    PromptAnswer Ask(const PromptMessage& message) override
    {
        // Kept before the answer is given, so a test can read the text of a question it declined.
        // A message with only an OK button gets Ok whatever the answer field holds; setting No
        // therefore changes real questions alone.
        messages.push_back(message);
        return message.buttons == PromptButtons::Ok ? PromptAnswer::Ok : answer;
    }
    // Takes the default choice and keeps no record of it, so a test cannot see that a choice was
    // offered.
    int Choose(const std::string&, const std::vector<std::string>&, int defaultIndex) override { return defaultIndex; }
    void BeginProgress(const std::string&) override { }
    bool Progress(long long, long long) override { return true; }
    void EndProgress() override { }
    void BeginWait() override { }
    void EndWait() override { }
    void Beep() override { }

    PromptAnswer answer = PromptAnswer::Yes;
    std::vector<PromptMessage> messages;
};

class DiskImportTest : public ::testing::Test {
protected:
    void SetUp() override { SetCurrentPrompts(&m_prompts); }
    // The installed pointer leads to a member of the fixture, so it is taken back before the
    // fixture is destroyed.
    void TearDown() override { SetCurrentPrompts(nullptr); }

    /// A disk image of the kind in drive A:, formatted and holding a one-walk design under each name.
    template <typename Disk> std::filesystem::path Image(const std::vector<std::string>& names)
    {
        const std::filesystem::path image = m_folder / "a.img";
        // This disk object lives only inside the helper. What a session finds later comes from the
        // image file, not from an object shared with the test.
        Disk disk;
        disk.InsertImage(0, image);
        EXPECT_EQ(disk.Format(0), 0);
        CDesign design;
        auto walk = testing::Stitched(testing::kRed, {});
        // Twenty stitches zigzag between x 0 and 50 while y climbs by one: i = 3 gives (50, 3).
        // The FMC import test uses this count as its lower bound.
        for (int i = 0; i < 20; ++i)
            walk->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D((i % 2) * 50.0, i));
        design.AddChild(std::move(walk));
        disk.SetTargetDesigns({&design});
        for (const std::string& name : names)
            EXPECT_EQ(disk.WriteDesign(0, 0, name, false), 0) << name;
        // The session finds drive A through this key, so the tests call Image before they
        // construct the session.
        m_profile.WriteString("Ixport", "DriveA", image.string());
        return image;
    }

    // Gives the names in the order of the listing, so an index here is the row that ImportEntry
    // and Delete take.
    std::vector<std::string> Names(const CDiskImport& session) const
    {
        std::vector<std::string> names;
        for (const CIXDirEntry* entry : session.Entries())
            names.push_back(entry->GetName());
        return names;
    }

    testing::TempFolder m_folder;
    SettingsProfile m_profile;
    ScriptedPrompts m_prompts;
};

TEST_F(DiskImportTest, TheStoredKindOpensTheDialogAndNumbersOfNoKindOpenOnUnknown)
{
    // Each pair is the number stored and the kind expected. The last two, 9 and -1, stand for no
    // kind and have to open on Unknown.
    const std::pair<int, int> stored[] = {{DiskKind::Varno, DiskKind::Varno}, {DiskKind::Tajima, DiskKind::Tajima},
        {DiskKind::Solvane, DiskKind::Solvane}, {DiskKind::Unknown, DiskKind::Unknown}, {9, DiskKind::Unknown},
        {-1, DiskKind::Unknown}};
    for (const auto& [value, kind] : stored) {
        m_profile.WriteInt("Ixport", "LastDiskType", value);
        CDiskImport session(m_profile);
        EXPECT_EQ(session.Kind(), kind) << value;
        // The session holds a disk object exactly when a kind is chosen; callers have to expect
        // null while it is Unknown.
        EXPECT_EQ(session.Disk() != nullptr, kind != DiskKind::Unknown) << value;
    }
    CDiskImport fresh(m_profile);
    fresh.ChooseKind(DiskKind::Zsk);
    // The loop left -1 in the profile and -1 is also the fallback here, so reading Zsk back shows
    // that ChooseKind stored it at once.
    EXPECT_EQ(m_profile.GetInt("Ixport", "LastDiskType", -1), DiskKind::Zsk);
}

TEST_F(DiskImportTest, ADriveWithoutAnImageAnswersAsAnEmptyDriveAndForgetsTheKind)
{
    m_profile.WriteInt("Ixport", "LastDiskType", DiskKind::Fmc);
    // No image path was stored for the drive, so the first call fails with Fmc chosen and the
    // second starts from Unknown. The two calls cover both ways into the empty drive.
    CDiskImport session(m_profile);
    EXPECT_EQ(session.EnsureDiskKind(), DiskStatus::NoDiskette);
    EXPECT_EQ(session.Kind(), DiskKind::Unknown);
    EXPECT_EQ(m_profile.GetInt("Ixport", "LastDiskType", -1), DiskKind::Unknown);
    // Probing stops at the empty drive too.
    EXPECT_EQ(session.EnsureDiskKind(), DiskStatus::NoDiskette);
    EXPECT_EQ(DiskStatusText(DiskStatus::NoDiskette), "Controller timeout");

    session.SetDriveImage(1, m_folder / "missing.img");
    session.SetDrive(1);
    EXPECT_EQ(session.EnsureDiskKind(), DiskStatus::NoDiskette) << "an image file that is not there";
}

TEST_F(DiskImportTest, ABlankFdrDiskIsFoundByProbingWhenTheChosenKindFails)
{
    // No names means a formatted image without designs, so the kind has to be found from the
    // layout alone.
    Image<CBarFDR>({});
    m_profile.WriteInt("Ixport", "LastDiskType", DiskKind::Zsk);
    CDiskImport session(m_profile);
    ASSERT_EQ(session.EnsureDiskKind(), DiskStatus::Detected);
    EXPECT_EQ(session.Kind(), DiskKind::Fdr);
    EXPECT_EQ(m_profile.GetInt("Ixport", "LastDiskType", -1), DiskKind::Fdr);
    session.ShowDirectory();
    EXPECT_TRUE(session.DirectoryShown());
    // A listing without entries still counts as shown, so DirectoryShown and an empty Entries have
    // to be told apart.
    EXPECT_TRUE(session.Entries().empty());
}

TEST_F(DiskImportTest, AnImageNoKindKnowsLeavesNoKindChosen)
{
    const std::filesystem::path image = m_folder / "odd.img";
    std::ofstream(image, std::ios::binary) << std::string(12345, 'x');
    m_profile.WriteString("Ixport", "DriveA", image.string());
    CDiskImport session(m_profile);
    // The file is there but fits no kind. Kind and Disk, checked next, show that the session is
    // left without a disk.
    EXPECT_EQ(session.EnsureDiskKind(), 0);
    EXPECT_EQ(session.Kind(), DiskKind::Unknown);
    EXPECT_EQ(session.Disk(), nullptr);
}

TEST_F(DiskImportTest, ATypedNameWithOrWithoutItsColonImportsTheDesignOfAnFmcDisk)
{
    Image<CBarFMC>({"5", "12"});
    for (const char* typed : {"5:", "5"}) {
        // Both passes share one profile, and a found kind is stored there. The second session
        // therefore starts on the kind that the first one found.
        CDiskImport session(m_profile);
        ASSERT_EQ(session.EnsureDiskKind(), DiskStatus::Detected) << typed;
        EXPECT_EQ(session.Kind(), DiskKind::Fmc);
        std::vector<std::uint8_t> expanded, condensed;
        // No ShowDirectory comes first: the import fills the listing itself, as the names checked
        // next show. They carry a colon although they were written without one.
        ASSERT_TRUE(session.ImportByName(typed, expanded, condensed)) << typed;
        EXPECT_EQ(Names(session), (std::vector<std::string>{"5:", "12:"}));
        std::vector<CExpandedPoint> points;
        ASSERT_EQ(ReadExpStitches(expanded, points), ExpReadFault::None);
        EXPECT_GE(points.size(), 20u);
        EXPECT_TRUE(condensed.empty());
    }
    CDiskImport session(m_profile);
    ASSERT_EQ(session.EnsureDiskKind(), DiskStatus::Detected);
    std::vector<std::uint8_t> expanded, condensed;
    // A name that is not on the disk fails and leaves the buffer empty, so no earlier design can
    // be taken for the result.
    EXPECT_FALSE(session.ImportByName("6", expanded, condensed));
    EXPECT_TRUE(expanded.empty());
}

TEST_F(DiskImportTest, ListedDesignsAreReadAndDeletedByTheirRowEvenAfterTheKindWasFoundAnew)
{
    Image<CTajimaFD>({"ROSE", "TULIP"});
    CDiskImport session(m_profile);
    ASSERT_EQ(session.EnsureDiskKind(), DiskStatus::Detected);
    session.ShowDirectory();
    ASSERT_EQ(Names(session).size(), 2u);
    const std::string second = Names(session)[1];

    std::vector<std::uint8_t> expanded, condensed;
    // Rows count from 0: with two designs, row 1 is the last and row 2 is refused.
    ASSERT_TRUE(session.ImportEntry(1, expanded, condensed));
    EXPECT_FALSE(expanded.empty());
    EXPECT_FALSE(session.ImportEntry(2, expanded, condensed)) << "no third row";

    // Another kind chosen by hand: the disk is taken for a Tajima disk again, and the row still names its design.
    session.ChooseKind(DiskKind::Varno);
    EXPECT_FALSE(session.Delete(0)) << "the listing went with the kind";
    session.ShowDirectory();
    EXPECT_TRUE(session.Entries().empty());
    // Varno is still chosen here and does not fit, so the call has to find Tajima again. The rows
    // are back only after the ShowDirectory that follows.
    ASSERT_EQ(session.EnsureDiskKind(), DiskStatus::Detected);
    session.ShowDirectory();
    ASSERT_TRUE(session.Delete(0));
    // The name was taken from the first listing. Finding it alone after row 0 is deleted shows
    // that the new listing has the same order.
    EXPECT_EQ(Names(session), (std::vector<std::string>{second}));
}

TEST_F(DiskImportTest, AnExportAnsweredNoLeavesTheDiskAsItWasAndAYesReplacesTheDesign)
{
    const std::filesystem::path image = Image<CBarFMC>({"7"});
    // Reads the whole image anew at each call, so a change to any byte shows, not just one in the
    // directory.
    const auto bytes = [&] {
        std::ifstream in(image, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::vector<char> before = bytes();

    CDesign design;
    auto walk = testing::Stitched(testing::kRed, {});
    for (int i = 0; i < 300; ++i)
        walk->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D((i % 2) * 30.0, i));
    design.AddChild(std::move(walk));
    int binds = 0;
    // The session calls this to have the design set on its disk before a write; the count shows
    // how often it asked.
    CDiskImport session(m_profile, [&](CFDisk& disk) {
        ++binds;
        disk.SetTargetDesigns({&design});
    });
    ASSERT_EQ(session.EnsureDiskKind(), DiskStatus::Detected);
    m_prompts.answer = PromptAnswer::No;
    EXPECT_EQ(session.Export("7", 0), DiskStatus::Declined);
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(m_prompts.messages.back().text, "File already exists.  Replace it?");

    m_prompts.answer = PromptAnswer::Yes;
    EXPECT_EQ(session.Export("8:rose", 0), DiskStatus::Ok);
    // The session was not told to list the disk. The text after the colon in "8:rose" is not part
    // of the listed name.
    EXPECT_EQ(Names(session), (std::vector<std::string>{"7:", "8:"})) << "the disk is listed again after a write";
    // The refused export counts too: the design is bound before the question about replacing is
    // answered.
    EXPECT_EQ(binds, 2) << "each write takes the document's design as it is then";
}

} // namespace
} // namespace corvantia
