/*
 * Tests the PC half of the transfer dialogs: fixed pictures, movement through folders, the file
 * list, renaming, and sending and receiving designs. The plain tests drive one class against a
 * temporary folder, while the PcDialogsTest cases open whole dialogs beside a simulated machine
 * whose memory is a folder on disk. Those dialogs block their caller, so the steps are queued on a
 * timer first and run inside the dialog's event loop. Afterwards the results are read from the
 * files themselves.
 */
#include "sewing/link/SimulatedMachineFixture.h"
#include "support/TempFolder.h"

#include "formats/io/StitchFileIO.h"
#include "formats/jef/JefConvert.h"
#include "sewing/dialogs/KavoDlgA.h"
#include "sewing/dialogs/lists/DesignLists.h"
#include "sewing/dialogs/lists/DesignPictures.h"
#include "sewing/dialogs/pc/PcFolderLocation.h"
#include "sewing/dialogs/pc/PcLists.h"
#include "sewing/dialogs/pc/TransferPanels.h"
#include "sewing/dialogs/receive/ReceiveFilesDialog.h"
#include "sewing/dialogs/sendfiles/SendFilesDialog.h"
#include "sewing/link/files/MachineFileNames.h"

#include <QIcon>
#include <QImage>
#include <QTreeWidget>

namespace corvantia::sewing {
namespace {

namespace fs = std::filesystem;

// Converts a tiny EXP stitch list into a JEF image that loads as a design. The 12 passed to both
// calls is the length of the byte list and must change with it.
std::vector<std::uint8_t> SmallJef()
{
    const std::vector<std::uint8_t> exp = {0x0A, 0x00, 0x00, 0x0A, 0x80, 0x01, 0, 0, 0xF6, 0x00, 0x80, 0x10};
    std::vector<std::uint8_t> jef(static_cast<std::size_t>(ComputeJefSizeFromExp(exp.data(), 12)));
    int size = 0;
    ConvertExpToJef(exp.data(), 12, jef.data(), &size);
    return jef;
}

TEST(DesignPictures, DesktopFoldersAndDrivesHavePicturesWithoutAnIconTheme)
{
    // Qt needs its application object before any pixmap is made, so this comes before the first
    // picture.
    Application();
    QIcon::setThemeName("no-such-theme");
    for (int index = 0; index < kFixedPictures; ++index) {
        SCOPED_TRACE(index);
        for (const int side : {kThumbnailSide, kSmallSide}) {
            const QImage picture = FixedPicturePixmap(index, side).toImage();
            ASSERT_FALSE(picture.isNull());
            // An image can have a size and still be fully transparent, so the scan looks for one
            // pixel with some alpha and stops at the first.
            bool drawn = false;
            for (int y = 0; y < picture.height() && !drawn; ++y)
                for (int x = 0; x < picture.width() && !drawn; ++x)
                    drawn = qAlpha(picture.pixel(x, y)) != 0;
            EXPECT_TRUE(drawn);
        }
    }
}

TEST(PcFolderLocation, MovesThroughDesktopDocumentsAndMounts)
{
    // A location is a chain of steps. My Computer counts as depth 1, the drive as 2 and a folder
    // on it as 3.
    const std::vector<PcDrive> drives = {{"/", "File System", 6}, {"/media/usb", "usb", 8}};
    CPcFolderLocation location("/home/u/Desktop", "/home/u/Documents", drives);
    location.MoveToDesktop();
    EXPECT_EQ(location.Enter("My Computer"), "My Computer");
    EXPECT_EQ(location.GetKind(), CPcFolderLocation::kComputer);
    // A drive is shown by its label, so the path to enter is passed separately. Folders further
    // down are joined to the current path by name.
    EXPECT_EQ(location.Enter("usb", "/media/usb"), "/media/usb");
    EXPECT_EQ(location.Depth(), 2);
    EXPECT_EQ(location.Enter("EMB"), "/media/usb/EMB");
    EXPECT_EQ(location.Depth(), 3);
    EXPECT_EQ(location.Up(), "/media/usb");
    // Going up from a drive lands in My Computer but still returns the path of the drive just
    // left, so the result equals that of the call before. The kind and the display name show that
    // the location did move.
    EXPECT_EQ(location.Up(), "/media/usb");
    EXPECT_EQ(location.GetKind(), CPcFolderLocation::kComputer);
    EXPECT_EQ(location.DisplayName(), "My Computer");
    EXPECT_EQ(location.Up(), "/home/u/Desktop");
    // Above the desktop there is nothing, which gives an empty string.
    EXPECT_EQ(location.Up(), "");

    location.MoveToDocuments();
    location.Enter("a");
    location.Enter("b");
    EXPECT_EQ(location.Path(), "/home/u/Documents/a/b");
    EXPECT_EQ(location.Depth(), 3);
    EXPECT_EQ(location.Up(), "/home/u/Documents/a");
    EXPECT_EQ(location.Up(), "/home/u/Documents");
    EXPECT_EQ(location.DisplayName(), "My Documents");
    // A mount point is named by its drive label, but a folder below it by its own last part.
    EXPECT_EQ(location.DisplayNameOf("/media/usb"), "usb");
    EXPECT_EQ(location.DisplayNameOf("/media/usb/Roses"), "Roses");
}

TEST(PcFolderLocation, NewFoldersAndDeletions)
{
    testing::TempFolder folder;
    // The first folder gets the plain name and numbering starts at 2. With the plain name and (2)
    // both taken, the next is (3).
    EXPECT_EQ(CPcFolderLocation::NextNewFolderName(folder.Path()), "New Folder");
    fs::create_directory(folder.Path() / "New Folder");
    fs::create_directory(folder.Path() / "New Folder(2)");
    EXPECT_EQ(CPcFolderLocation::NextNewFolderName(folder.Path()), "New Folder(3)");
    CPcFolderLocation location("/d", "/e", {{"/", "File System", 6}});
    location.SetDesignsFolder(folder.Path());
    ASSERT_TRUE(location.MoveToDesignsFolder());
    std::string failure;
    EXPECT_TRUE(location.DeleteEntry("New Folder", failure));
    // A missing entry returns false and leaves the message for the user in failure.
    EXPECT_FALSE(location.DeleteEntry("gone.jef", failure));
    EXPECT_EQ(failure, "The file 'gone.jef' is not found.");
}

TEST(PcLists, FileSizesAndThumbnails)
{
    Application();
    testing::TempFolder folder;
    const auto sized = [&](const char* name, std::size_t size) {
        // The stream is a temporary that closes at the end of this statement, so the file has its
        // full size on disk before it is measured.
        std::ofstream(folder.Path() / name) << std::string(size, 'x');
        return CPcListCtrl::FormatFileSize(folder.Path() / name);
    };
    EXPECT_EQ(sized("a", 0), "0 KB");
    // A size counts 1000 bytes to the KB and drops the rest: 1234567 gives 1,234. Smaller files
    // that are not empty show 1, and a space stands before KB only below 1000 bytes.
    EXPECT_EQ(sized("b", 999), "1 KB");
    EXPECT_EQ(sized("c", 1000), "1KB");
    EXPECT_EQ(sized("d", 1234567), "1,234KB");
    ASSERT_TRUE(WriteFileBytes(folder.Path() / "Rose.jef", SmallJef()));
    // Forty equal bytes do not load as a design, so the list must leave this file out.
    ASSERT_TRUE(WriteFileBytes(folder.Path() / "Broken.jef", std::vector<std::uint8_t>(40, 1)));
    ASSERT_TRUE(WriteFileBytes(folder.Path() / "Tulip.jef", SmallJef()));
    std::ofstream(folder.Path() / "old.exp") << "x";
    fs::create_directory(folder.Path() / "Sub");
    QWidget parent;
    CPcListCtrl list(&parent);
    // Keeps old.exp out of the list, which would otherwise make the count below differ.
    list.listExp = false;
    list.InsertListColumns();
    CPcFolderLocation location("/d", "/e", {{"/", "File System", 6}});
    location.SetDesignsFolder(folder.Path());
    location.MoveToDesignsFolder();
    list.ShowLocation(location);
    ASSERT_EQ(list.count(), 3); // the folder and the two designs that load
    EXPECT_EQ(list.TextOf(0), "Sub");
    // The two designs sit two picture indices apart.
    EXPECT_EQ(list.ImageOf(1), 13);
    EXPECT_EQ(list.ImageOf(2), 15); // the broken design left no pictures behind
    list.setCurrentRow(1);
    // The first toggle of a design gives 1 and the second 2. A folder row gives 0.
    EXPECT_EQ(list.ToggleCheck(), 1);
    EXPECT_EQ(list.ToggleCheck(), 2);
    list.setCurrentRow(0);
    EXPECT_EQ(list.ToggleCheck(), 0);
}

// Gives each test a machine with slots 1 to 3 in use, so the first free number is 4, and an empty
// PC folder. The base SetUp has to run before the folders are made, because m_root and AddMachine
// belong to it.
class PcDialogsTest : public SimulatedMachineTest {
protected:
    void SetUp() override
    {
        Application();
        SimulatedMachineTest::SetUp();
        m_machine = AddMachine("a", 1, "Home machine");
        for (const char* used : {"001=a.jef", "002=b.jef", "003=c.jef"})
            EXPECT_TRUE(WriteFileBytes(m_machine / "memory1" / "EMB" / used, SmallJef()));
        m_pc = m_root / "pc";
        fs::create_directories(m_pc);
    }

    // Folder of the simulated machine. Designs lie in memory1/EMB under names such as 001=a.jef,
    // where the digits are the slot number.
    fs::path m_machine;
    // The folder the dialogs are opened on as their PC side.
    fs::path m_pc;
};

TEST_F(PcDialogsTest, RenamingKeepsAFileThatTookTheNameMeanwhile)
{
    ASSERT_TRUE(WriteFileBytes(m_pc / "Rose.jef", SmallJef()));
    QWidget parent;
    CPcListCtrl list(&parent);
    list.InsertListColumns();
    CPcFolderLocation location("/d", "/e", {{"/", "File System", 6}});
    location.SetDesignsFolder(m_pc);
    location.MoveToDesignsFolder();
    list.ShowLocation(location);
    std::vector<std::string> renamed;
    // Collects the old names, so an empty vector later proves that a refused rename was not
    // reported.
    list.onRenamed = [&](int, const std::string& oldName) { renamed.push_back(oldName); };
    const int row = list.RowOf("Rose.jef");
    ASSERT_GE(row, 0);

    // Another program saves "Lily.jef" while the new name is being typed.
    list.BeginRename(row);
    // The file appears after the edit has begun, so the clash can be noticed only when the new
    // name is committed.
    std::ofstream(m_pc / "Lily.jef") << "kept";
    // Changing the item's text commits the rename. The typed name has no extension; the list adds
    // .jef itself, as the second attempt shows.
    list.item(row)->setText("Lily");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Error");
    EXPECT_EQ(ui.messages[0].text, GetSystemErrorText(EEXIST));
    EXPECT_EQ(list.TextOf(row), "Rose.jef");
    // Neither file may change: the newcomer keeps its four bytes and the old design its content
    // and name.
    EXPECT_EQ(ReadFileBytes(m_pc / "Lily.jef"), std::vector<std::uint8_t>({'k', 'e', 'p', 't'}));
    EXPECT_EQ(ReadFileBytes(m_pc / "Rose.jef"), SmallJef());
    EXPECT_TRUE(renamed.empty());

    // The edit restarts; a free name is taken.
    list.item(row)->setText("Tulip");
    EXPECT_EQ(list.TextOf(row), "Tulip.jef");
    EXPECT_EQ(ReadFileBytes(m_pc / "Tulip.jef"), SmallJef());
    EXPECT_FALSE(fs::exists(m_pc / "Rose.jef"));
    EXPECT_EQ(renamed, std::vector<std::string>{"Rose.jef"});
}

TEST_F(PcDialogsTest, SendDesignsNumbersTheTickedFilesAndSendsThem)
{
    ASSERT_TRUE(WriteFileBytes(m_pc / "Rose.jef", SmallJef()));
    ASSERT_TRUE(WriteFileBytes(m_pc / "Tulip.jef", SmallJef()));
    ASSERT_TRUE(WriteFileBytes(m_pc / "ROSE.jef+", SmallJef()));
    // SendFilesDialog does not return until its dialog closes, so this lambda is queued beforehand
    // and runs while the dialog is open. The reject at its end is what lets the call return.
    QTimer::singleShot(150, [this] {
        auto* dialog = static_cast<CSendFilesDlg*>(OpenWindow("dialog8002"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->CurrentNumber(), 4);
        CPcListCtrl* list = dialog->Pc()->List();
        dialog->OnPcClicked(list->RowOf("Rose.jef"));
        dialog->OnPcClicked(list->RowOf("Tulip.jef"));
        // Files take numbers in the order they are clicked: with 1 to 3 in use they get 4 and 5,
        // and 6 comes next.
        EXPECT_EQ(dialog->SendListView()->topLevelItem(0)->text(1), "-> 004");
        EXPECT_EQ(dialog->SendListView()->topLevelItem(1)->text(1), "-> 005");
        EXPECT_EQ(dialog->CurrentNumber(), 6);
        if (const char* shots = std::getenv("CORVANTIA_SCREENSHOTS"))
            dialog->grab().save(QString(shots) + "/send-designs.png");
        dialog->OnSend();
        EXPECT_EQ(dialog->SendListView()->topLevelItemCount(), 0);
        // The three designs from SetUp plus the two just sent.
        EXPECT_EQ(dialog->Machine()->Designs()->count(), 5);
        dialog->reject();
    });
    // Returns 2 although designs were sent, since the dialog was closed by reject.
    EXPECT_EQ(SendFilesDialog(m_pc.c_str(), nullptr), 2);
    EXPECT_TRUE(fs::exists(m_machine / "memory1" / "EMB" / "004=Rose.jef"));
    EXPECT_TRUE(fs::exists(m_machine / "memory1" / "EMB" / "005=Tulip.jef"));
}

TEST_F(PcDialogsTest, ReceiveAndDeleteTickedDesigns)
{
    QTimer::singleShot(150, [this] {
        auto* dialog = static_cast<CReceiveFilesDlg*>(OpenWindow("dialog8003"));
        ASSERT_NE(dialog, nullptr);
        CSwListCtrl* designs = dialog->Machine()->Designs();
        ASSERT_EQ(designs->count(), 3);
        // Ticking rows from code must not move the count. The ticks are taken back below, then
        // real clicks on the same rows set them again.
        designs->SetTicked(0, true);
        designs->SetTicked(2, true);
        dialog->findChild<QListWidget*>("list8121");
        // Ticks come from clicks; the count follows them.
        designs->SetTicked(0, false);
        designs->SetTicked(2, false);
        for (int row : {0, 2}) {
            QListWidgetItem* item = designs->item(row);
            emit designs->itemClicked(item);
        }
        EXPECT_EQ(dialog->MachineCount(), 2);
        if (const char* shots = std::getenv("CORVANTIA_SCREENSHOTS"))
            dialog->grab().save(QString(shots) + "/receive-designs.png");
        dialog->OnReceive();
        // Receiving clears the ticks, so the click on row 1 that follows leaves b.jef as the one
        // design to delete.
        EXPECT_EQ(dialog->MachineCount(), 0);
        emit designs->itemClicked(designs->item(1));
        // The deletion opens a confirmation that blocks OnDelete, so the press on its button has
        // to be arranged first.
        PressWhenOpen("dialog9002", "button9015");
        dialog->OnDelete();
        EXPECT_EQ(designs->count(), 2);
        dialog->reject();
    });
    EXPECT_EQ(ReceiveFilesDialog(m_pc.c_str(), nullptr), 2);
    // A received file loses its slot prefix: 001=a.jef arrives as a.jef.
    EXPECT_TRUE(fs::exists(m_pc / "a.jef"));
    EXPECT_TRUE(fs::exists(m_pc / "c.jef"));
    EXPECT_FALSE(fs::exists(m_machine / "memory1" / "EMB" / "002=b.jef"));
}

} // namespace
} // namespace corvantia::sewing
