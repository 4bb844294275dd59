/*
 * Drives the media dialog through a whole session between a PC folder and a simulated card: write,
 * receive, erase and close. ConnectMediaDialog blocks, so the steps run from a timer queued
 * beforehand, and the files are compared once the call has returned.
 */
#include "sewing/link/SimulatedMachineFixture.h"
#include "support/TempFolder.h"

#include "formats/io/StitchFileIO.h"
#include "formats/jef/JefConvert.h"
#include "formats/jef/JefDesign.h"
#include "sewing/dialogs/pc/PcLists.h"
#include "sewing/dialogs/pc/TransferPanels.h"
#include "sewing/media/KavoMediaA.h"
#include "sewing/media/connect/MediaDialog.h"
#include "sewing/media/drives/MediaDrives.h"

namespace corvantia::sewing {
namespace {

namespace fs = std::filesystem;

const std::vector<std::uint8_t> kExp = {0x0A, 0x00, 0x00, 0x0A, 0x80, 0x01, 0, 0, 0xF6, 0x00, 0x80, 0x10};

// A DST file opens with a 512-byte header, left blank here; the stitch data follows it.
std::vector<std::uint8_t> Dst()
{
    std::vector<std::uint8_t> dst(512, 0x20);
    dst.insert(dst.end(), {0x01, 0x00, 0x03, 0x00, 0x00, 0xC3, 0x02, 0x00, 0x83, 0x00, 0x00, 0xF3});
    return dst;
}

class MediaDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application();
        InstallMachineUi(&ui);
        fs::create_directories(medium);
        fs::create_directories(pc);
        SetMediaDrivesForTesting(std::vector<PcDrive>{{medium, "CARD", 8}});
    }
    void TearDown() override
    {
        SetMediaDrivesForTesting(std::nullopt);
        InstallMachineUi(nullptr);
    }

    testing::TempFolder folder;
    fs::path medium = folder.Path() / "card";
    fs::path pc = folder.Path() / "pc";
    RecordingMachineUi ui;
};

TEST_F(MediaDialogTest, DesignsAreWrittenReceivedAndErased)
{
    ASSERT_TRUE(WriteFileBytes(pc / "a.exp", kExp));
    ASSERT_TRUE(WriteFileBytes(pc / "b.dst", Dst()));
    // The source is made read-only to check that its copy on the card can still be written to.
    fs::permissions(pc / "b.dst", fs::perms::owner_read);
    QTimer::singleShot(100, [this] {
        auto* dialog = static_cast<CMediaDlg*>(OpenWindow("dialog7002"));
        ASSERT_NE(dialog, nullptr);
        CPcListCtrl* list = dialog->Pc()->List();
        dialog->OnPcClicked(list->RowOf("a.exp"));
        dialog->OnPcClicked(list->RowOf("b.dst"));
        EXPECT_EQ(dialog->PcTicked(), 2);
        EXPECT_FALSE(dialog->WriteButton()->isEnabled()) << "nothing is written at the machine root";
        dialog->OpenMediaFolder(dialog->Media()->RowOf("Embf"));
        EXPECT_TRUE(dialog->WriteButton()->isEnabled());
        dialog->OnWrite();
        // Writing clears the ticks. The card then lists two files: a.exp converted to a.jef, and
        // b.dst copied byte for byte.
        EXPECT_EQ(dialog->PcTicked(), 0);
        ASSERT_EQ(dialog->Media()->count(), 2);

        // This copy is made without the dialog's knowledge, so the folder is left and opened again
        // to list it. Row -1 stands for no row.
        ASSERT_TRUE(fs::copy_file(medium / "EMB" / "Embf" / "a.jef", medium / "EMB" / "Embf" / "c.jef+"));
        dialog->OpenMediaFolder(-1);
        dialog->MediaUp();
        dialog->OpenMediaFolder(dialog->Media()->RowOf("Embf"));
        dialog->OnMediaClicked(dialog->Media()->RowOf("c.jef+"));
        EXPECT_TRUE(dialog->ReceiveButton()->isEnabled());
        if (const char* shots = std::getenv("CORVANTIA_SCREENSHOTS"))
            dialog->grab().save(QString(shots) + "/media-dialog.png");
        // The "+" is dropped on receiving: c.jef+ arrives in the PC folder as c.jef.
        dialog->OnReceive();
        dialog->OnMediaClicked(dialog->Media()->RowOf("a.jef"));
        dialog->OnDelete();
        EXPECT_EQ(dialog->Media()->RowOf("a.jef"), -1);
        // Closes the modal dialog, without which ConnectMediaDialog below would not return.
        dialog->reject();
    });
    EXPECT_EQ(ConnectMediaDialog(pc.c_str(), nullptr), 2);
    EXPECT_EQ(ReadFileBytes(medium / "EMB" / "Embf" / "b.dst"), Dst());
    EXPECT_NE(fs::status(medium / "EMB" / "Embf" / "b.dst").permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_FALSE(fs::exists(medium / "EMB" / "Embf" / "a.jef"));
    CJefDocument received;
    EXPECT_TRUE(received.LoadFromFile(pc / "c.jef"));
    fs::permissions(pc / "b.dst", fs::perms::owner_all);
}

} // namespace
} // namespace corvantia::sewing
