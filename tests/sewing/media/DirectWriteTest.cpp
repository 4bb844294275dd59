/*
 * Exercises writing JEF designs straight to a memory medium, noticing media that come and go, and
 * saving a JEF document when the file or disk refuses it. The fixture points the drive list at a
 * folder inside a temporary directory and records the program's messages. DirectWrite and
 * DirectFilesWrite block in a modal dialog, so a test calls WriteIntoDesignFolder first: its timer
 * fires while the dialog runs and presses Write, and the files and the returned suffix are checked
 * afterwards. The JefSave tests do without the fixture and use a document loaded from a generated
 * image.
 */
#include "sewing/link/SimulatedMachineFixture.h"
#include "support/FullDisk.h"
#include "support/TempFolder.h"

#include "formats/io/StitchFileIO.h"
#include "formats/jef/JefConvert.h"
#include "formats/jef/JefDesign.h"
#include "sewing/dialogs/pc/PcLists.h"
#include "sewing/media/KavoMediaA.h"
#include "sewing/media/drives/MediaDrives.h"
#include "sewing/media/drives/MediaWatcher.h"
#include "sewing/media/write/DirectWriteDialog.h"

#include <QLabel>
#include <QListWidget>

namespace corvantia::sewing {
namespace {

namespace fs = std::filesystem;

// Builds an EXP stream in memory and converts it, so a test picks the design size by one number.
// The units step 20 forth and 20 back (0xEC is -20 as a signed byte), which keeps even a huge
// design tiny in extent.
std::vector<std::uint8_t> JefOfUnits(int units)
{
    std::vector<std::uint8_t> exp;
    // Stitches are counted apart from units because every 1000th unit is a four-byte 0x80 0x04
    // record. Taking the direction from i would make units 999 and 1001 both step -20, and the
    // design would drift.
    for (int i = 0, stitches = 0; i < units; ++i) {
        if (i > 0 && i % 1000 == 0)
            exp.insert(exp.end(), {0x80, 0x04, 0, 0});
        else
            exp.insert(exp.end(), {static_cast<std::uint8_t>(stitches++ % 2 ? 0xEC : 20), 0});
    }
    exp.insert(exp.end(), {0x80, 0x10});
    std::vector<std::uint8_t> jef(
        static_cast<std::size_t>(ComputeJefSizeFromExp(exp.data(), static_cast<int>(exp.size()))));
    // The buffer is sized by the computed length, then trimmed to the length the conversion
    // reports.
    int size = 0;
    ConvertExpToJef(exp.data(), static_cast<int>(exp.size()), jef.data(), &size);
    jef.resize(static_cast<std::size_t>(size));
    return jef;
}

class MediaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application();
        InstallMachineUi(&ui);
        fs::create_directories(medium);
        // The tests see this list in place of the PC's real drives. An empty list means no medium,
        // while nullopt in TearDown takes the list away again.
        SetMediaDrivesForTesting(std::vector<PcDrive>{{medium, "CARD", 8}});
    }
    void TearDown() override
    {
        SetMediaDrivesForTesting(std::nullopt);
        InstallMachineUi(nullptr);
    }

    /// Opens the design folder and presses Write once the dialog shows.
    void WriteIntoDesignFolder()
    {
        // Must be queued before the blocking write call. An ASSERT in the lambda leaves the
        // lambda, not the test that queued it.
        QTimer::singleShot(100, [] {
            auto* dialog = static_cast<CDirectWriteDlg*>(OpenWindow("dialog7001"));
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->Depth(), 0);
            EXPECT_FALSE(dialog->findChild<QPushButton*>("button7109")->isEnabled());
            // The fixture creates just the card folder, so finding this row also shows that the
            // machine folders were made before the dialog came up.
            const int row = dialog->MediaFiles()->RowOf("Embf");
            ASSERT_GE(row, 0);
            dialog->OpenFolder(row);
            EXPECT_TRUE(dialog->findChild<QPushButton*>("button7109")->isEnabled());
            EXPECT_EQ(dialog->findChild<QLabel*>("text7108")->text(), "Embf");
            if (const char* shots = std::getenv("CORVANTIA_SCREENSHOTS"))
                dialog->grab().save(QString(shots) + "/write-a-design.png");
            dialog->OnWrite();
        });
    }

    // Members are initialised in this order: medium needs folder. The ui object is installed by
    // address, so TearDown uninstalls it before it is destroyed.
    testing::TempFolder folder;
    fs::path medium = folder.Path() / "card";
    RecordingMachineUi ui;
};

TEST_F(MediaTest, TheMachineFolderIsMadeOnlyWhenItHoldsNoFolder)
{
    std::string error;
    ASSERT_TRUE(PrepareMachineFolder({medium, "CARD", 8}, error));
    EXPECT_TRUE(fs::is_directory(medium / "EMB" / "Embf"));
    // An EMB folder that already holds some folder, here "Mine", is left as it is.
    const fs::path other = folder.Path() / "other";
    fs::create_directories(other / "EMB" / "Mine");
    ASSERT_TRUE(PrepareMachineFolder({other, "OTHER", 8}, error));
    EXPECT_FALSE(fs::exists(other / "EMB" / "Embf"));
    EXPECT_EQ(MediaDriveText({medium, "CARD", 8}), "CARD (" + medium.string() + ")");
}

TEST_F(MediaTest, LargeDesignsAreWrittenInParts)
{
    // 200001 units give 199801 stitches and 200 of the four-byte records, enough to need two
    // files.
    const std::vector<std::uint8_t> image = JefOfUnits(200001);
    // The suffix goes in and comes out: after '9' it starts over at '1'.
    std::uint8_t suffix = '9';
    WriteIntoDesignFolder();
    EXPECT_EQ(DirectWrite(image.data(), static_cast<std::int32_t>(image.size()), "abc", &suffix, nullptr), 1);
    EXPECT_EQ(suffix, '1');
    EXPECT_TRUE(fs::exists(medium / "EMB" / "Embf" / "abc#1.jef"));
    EXPECT_TRUE(fs::exists(medium / "EMB" / "Embf" / "abc#2.jef"));
}

TEST_F(MediaTest, ANameBeyondAsciiIsWrittenAsTheFileNameTheUserSees)
{
    // Machine names are Latin-1: "Ros\xE9" is "Rosé".
    const std::vector<std::uint8_t> image = JefOfUnits(60);
    std::uint8_t suffix = '1';
    WriteIntoDesignFolder();
    EXPECT_EQ(DirectWrite(image.data(), static_cast<std::int32_t>(image.size()), "Ros\xE9", &suffix, nullptr), 1);
    // Listing the folder compares the exact name and also shows that no second file, such as one
    // under a differently encoded name, was written.
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(medium / "EMB" / "Embf"))
        written.push_back(entry.path().filename().string());
    EXPECT_EQ(written, std::vector<std::string>{"Ros\u00e9.jef"});
}

TEST_F(MediaTest, SetsOfDesignsAreNumberedWithTheLetter)
{
    std::vector<std::uint8_t> images;
    std::vector<std::int32_t> lengths;
    for (int i = 0; i < 3; ++i) {
        // The designs differ in length (50, 51 and 52 units), so each must be found by adding up
        // the lengths before it.
        const std::vector<std::uint8_t> one = JefOfUnits(50 + i);
        images.insert(images.end(), one.begin(), one.end());
        lengths.push_back(static_cast<std::int32_t>(one.size()));
    }
    // DirectFilesWrite is given no count; the zero length ends the list.
    lengths.push_back(0);
    std::uint8_t suffix = 'c';
    WriteIntoDesignFolder();
    EXPECT_EQ(DirectFilesWrite(images.data(), lengths.data(), "name.jef", &suffix, nullptr), 1);
    // The set uses the letter passed in, and the caller gets the next one. The letter stands both
    // in the file names and in each header's group mark, while the extension of "name.jef" moves
    // behind the number.
    EXPECT_EQ(suffix, 'd');
    for (const char* name : {"name01#c.jef", "name02#c.jef", "name03#c.jef"}) {
        CJefDocument written;
        EXPECT_TRUE(written.LoadFromFile(medium / "EMB" / "Embf" / name)) << name;
        EXPECT_EQ(written.Header().groupMark, 'c');
    }
}

TEST_F(MediaTest, WithoutAMediumTheUserIsAsked)
{
    SetMediaDrivesForTesting(std::vector<PcDrive>{});
    ui.answer = kAnswerCancel;
    const std::vector<std::uint8_t> image = JefOfUnits(50);
    std::uint8_t suffix = '1';
    EXPECT_EQ(DirectWrite(image.data(), static_cast<std::int32_t>(image.size()), "abc", &suffix, nullptr), 2);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text, "Is a CompactFlash or USB memory inserted into the PC properly?");
    // The result is 2 here as well, so the message tells the cases apart. The drive list is still
    // empty, yet the lack of a design is what gets reported.
    EXPECT_EQ(DirectWrite(nullptr, 0, "abc", &suffix, nullptr), 2);
    EXPECT_EQ(ui.messages.back().text, "No design.");
}

TEST_F(MediaTest, AnInsertedOrRemovedMediumIsNoticed)
{
    int changes = 0;
    MediaWatcher watcher(nullptr, [&] { ++changes; });
    // The drives present at the start are the baseline and do not count as a change.
    watcher.Poll();
    EXPECT_EQ(changes, 0);
    SetMediaDrivesForTesting(std::vector<PcDrive>{{medium, "CARD", 8}, {folder.Path() / "usb", "USB", 8}});
    watcher.Poll();
    EXPECT_EQ(changes, 1);
    SetMediaDrivesForTesting(std::vector<PcDrive>{});
    watcher.Poll();
    // The second poll sees the same empty list and must not call back again, so the count stays at
    // 2.
    watcher.Poll();
    EXPECT_EQ(changes, 2);
}

TEST(JefSave, AReadOnlyFileIsNotReplaced)
{
    testing::TempFolder folder;
    const std::vector<std::uint8_t> image = JefOfUnits(40);
    CJefDocument design;
    ASSERT_TRUE(design.LoadWithEnhancement(image.data(), static_cast<int>(image.size())));
    const fs::path path = folder.Path() / "a.jef";
    ASSERT_TRUE(design.SaveFile(path));
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_FALSE(design.SaveFile(path));
    // The rights are given back because Windows refuses to delete a read-only file.
    fs::permissions(path, fs::perms::owner_all);
}

TEST(JefSave, AFullDiskOrAFolderThatIsNotThereKeepsWhatWasOnTheDisk)
{
    testing::TempFolder folder;
    const std::vector<std::uint8_t> image = JefOfUnits(40);
    CJefDocument design;
    ASSERT_TRUE(design.LoadWithEnhancement(image.data(), static_cast<int>(image.size())));
    const auto text = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    const fs::path kept = folder.Path() / "kept.jef";
    // The unnamed stream closes at the end of the statement, so the old text is on disk before the
    // save starts.
    std::ofstream(kept) << "older";
    {
        // The block ends the full-disk state before the checks below read the folder.
        testing::FullDiskScope full(16);
        EXPECT_FALSE(design.SaveFile(kept));
    }
    EXPECT_EQ(text(kept), "older");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 1) << "no temporary is left";

    // A plain file stands where the path needs a folder.
    const fs::path plain = folder.Path() / "plain";
    std::ofstream(plain) << "not a folder";
    EXPECT_FALSE(design.SaveFile(plain / "a.jef"));
    EXPECT_EQ(text(plain), "not a folder");

    const fs::path taken = folder.Path() / "taken";
    fs::create_directories(taken);
    // This save succeeds first, so the later failure can be put down to the removed folder.
    ASSERT_TRUE(design.SaveFile(taken / "a.jef"));
    fs::remove_all(taken);
    EXPECT_FALSE(design.SaveFile(taken / "a.jef"));
    EXPECT_FALSE(fs::exists(taken)) << "the folder is not made again";
}

} // namespace
} // namespace corvantia::sewing
