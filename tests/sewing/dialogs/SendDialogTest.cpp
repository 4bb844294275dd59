/*
 * Tests how designs get their destination numbers, how large ones are split, and how the direct
 * send dialog behaves from opening to closing. The first tests work on DestinationNumbers and
 * SendList alone. The fixture tests call DirectDownload, which blocks while its dialog is open, so
 * button presses and checks are queued before the call. Its return value, the caller's group mark,
 * the recorded messages and the files in the machine folder then show the outcome.
 */
#include "sewing/link/SimulatedMachineFixture.h"

#include "formats/io/StitchFileIO.h"
#include "formats/jef/JefConvert.h"
#include "formats/jef/JefDesign.h"
#include "sewing/dialogs/KavoDlgA.h"
#include "sewing/dialogs/lists/DesignLists.h"
#include "sewing/dialogs/send/ChangeNumberDialog.h"
#include "sewing/dialogs/send/DirectSendDialog.h"
#include "sewing/dialogs/send/SendList.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace corvantia::sewing {
namespace {

namespace fs = std::filesystem;

/// A JEF image of count stitch units in small zigzags, a move every thousand stitches and a colour change every
/// hundred thousand.
std::vector<std::uint8_t> DesignOfUnits(int units)
{
    std::vector<std::uint8_t> exp;
    // made counts units, where a move or a colour change is worth 2, while stitches serves to
    // alternate the direction. The total can end one above the request when the last record is
    // worth 2.
    int made = 0, stitches = 0;
    for (int i = 0; made < units; ++i) {
        // This test comes first because every multiple of 100000 is also one of 1000 and would
        // otherwise end as a plain move. Excluding 0 makes the design begin with a stitch.
        if (i > 0 && i % 100000 == 0) {
            exp.insert(exp.end(), {0x80, 0x01, 0, 0});
            made += 2;
        } else if (i > 0 && i % 1000 == 0) {
            exp.insert(exp.end(), {0x80, 0x04, 0, 0});
            made += 2;
        } else {
            // As a signed byte 0xEC is -20, so the needle goes 20 out and 20 back and the design
            // stays narrow however many units it has.
            exp.insert(exp.end(), {static_cast<std::uint8_t>(stitches++ % 2 ? 0xEC : 20), 0});
            ++made;
        }
    }
    exp.insert(exp.end(), {0x80, 0x10});
    std::vector<std::uint8_t> jef(
        static_cast<std::size_t>(ComputeJefSizeFromExp(exp.data(), static_cast<int>(exp.size()))));
    int size = 0;
    ConvertExpToJef(exp.data(), static_cast<int>(exp.size()), jef.data(), &size);
    // The buffer was sized ahead of the conversion; it is cut to the length actually written.
    jef.resize(static_cast<std::size_t>(size));
    return jef;
}

std::vector<SendRecord> Records(int count)
{
    return std::vector<SendRecord>(static_cast<std::size_t>(count));
}

TEST(DestinationNumbers, RecordsTakeTheFreeNumbersInTurn)
{
    DestinationNumbers numbers;
    // With 1, 2 and 4 in use the free numbers start 3, 5, 6, and the records must take them in
    // that order.
    for (int used : {1, 2, 4})
        numbers.MarkOnMachine(used);
    std::vector<SendRecord> records = Records(3);
    numbers.Number(records);
    EXPECT_EQ(records[0].number, 3);
    EXPECT_EQ(records[1].number, 5);
    EXPECT_EQ(records[2].number, 6);
    EXPECT_EQ(numbers.At(3), DestinationNumbers::kInSendList);

    DestinationNumbers full;
    // Leaves number 1 as the one free slot for two records. The second has to share number 2 with
    // a design already on the machine, which its state kBoth records.
    for (int used = 2; used <= 100; ++used)
        full.MarkOnMachine(used);
    std::vector<SendRecord> two = Records(2);
    full.Number(two);
    EXPECT_EQ(two[0].number, 1);
    EXPECT_EQ(two[1].number, 2); // nothing is free, so the next follows in sequence
    EXPECT_EQ(full.At(2), DestinationNumbers::kBoth);
    // Zero means that no number is free.
    EXPECT_EQ(full.SearchFrom(100), 0);

    DestinationNumbers oneFree;
    for (int used = 2; used <= 100; ++used)
        oneFree.MarkOnMachine(used);
    // The search goes past 100 and continues at 1.
    EXPECT_EQ(oneFree.SearchFrom(100), 1);
}

TEST(SendList, LargeDesignsGoInNumberedPieces)
{
    // Large enough to need three pieces. All pieces carry the list's mark '9', and the mark for
    // the next group wraps round to '1'.
    const std::vector<std::uint8_t> image = DesignOfUnits(450000);
    SendList list('9');
    ASSERT_TRUE(list.AddSplitDesign(image.data(), static_cast<int>(image.size()), "Flower.jef"));
    ASSERT_EQ(list.Records().size(), 3u);
    EXPECT_EQ(list.Records()[0].name, "Flower#1.jef");
    EXPECT_EQ(list.Records()[2].name, "Flower#3.jef");
    EXPECT_TRUE(list.WasSplit());
    EXPECT_EQ(list.NextGroupMark(), '1');
    int units = 0;
    for (const SendRecord& record : list.Records()) {
        CJefDocument piece;
        ASSERT_TRUE(piece.LoadWithEnhancement(record.image.data(), static_cast<int>(record.image.size())));
        // A piece may run a few units over the limit, so the check allows 4 more.
        EXPECT_LE(piece.StitchUnits(), kMaxSendUnits + 4);
        EXPECT_EQ(piece.Header().groupMark, '9');
        units += piece.StitchUnits();
    }
    // The sum may exceed the original but must not fall below it, or stitches were lost in the
    // split.
    EXPECT_GE(units, 450000);

    SendList small('3');
    const std::vector<std::uint8_t> little = DesignOfUnits(500);
    ASSERT_TRUE(small.AddSplitDesign(little.data(), static_cast<int>(little.size()), "Rose.jef"));
    EXPECT_EQ(small.Records().size(), 1u);
    EXPECT_FALSE(small.WasSplit());
    EXPECT_EQ(small.NextGroupMark(), '3');
    // AddDesign does not split, so the image that AddSplitDesign cut up above is refused here.
    EXPECT_FALSE(small.AddDesign(image.data(), static_cast<int>(image.size()), "x.jef", 'a', 1)); // over the limit
    ASSERT_TRUE(small.AddDesign(little.data(), static_cast<int>(little.size()), "Rose.jef", 'b', 2));
    EXPECT_EQ(small.Records().back().name, "Rose#2.jef");
    SendList lettered('c');
    ASSERT_TRUE(lettered.AddDesign(little.data(), static_cast<int>(little.size()), "Rose.jef", 'c', 2));
    // The list opened with a letter puts the piece number in the name and the mark after the hash.
    // The list opened with '3' wrote Rose#2.jef for the same piece number, even with 'b' passed as
    // the mark.
    EXPECT_EQ(lettered.Records().back().name, "Rose02#c.jef");
}

// Fills slots 1, 2 and 4 of a simulated machine. The gap at 3 lets the tests tell the first free
// number from the one after the last, and several pieces must go to 3, 5 and 6.
class SendDialogTest : public SimulatedMachineTest {
protected:
    void SetUp() override
    {
        Application();
        SimulatedMachineTest::SetUp();
        m_machine = AddMachine("a", 1, "Home machine");
        for (const char* used : {"001=a.jef", "002=b.jef", "004=d.jef"})
            EXPECT_TRUE(WriteFileBytes(m_machine / "memory1" / "EMB" / used, DesignOfUnits(40)));
    }

    // Folder of the simulated machine, where sent designs appear under memory1/EMB.
    fs::path m_machine;
};

TEST_F(SendDialogTest, DirectDownloadSendsIntoTheFirstFreeSlot)
{
    const std::vector<std::uint8_t> image = DesignOfUnits(300);
    std::uint8_t mark = 'A';
    // Runs inside the dialog's event loop, since DirectDownload below does not return before the
    // dialog closes. The click at the end starts the send and so ends the call with 1.
    QTimer::singleShot(100, [] {
        QWidget* dialog = OpenWindow("dialog8001");
        ASSERT_NE(dialog, nullptr);
        const auto* list = dialog->findChild<QTreeWidget*>("list8145");
        // The design was passed as Flower.exp, but it is sent as JEF and listed with that
        // extension.
        EXPECT_EQ(list->topLevelItem(0)->text(0), "Flower.jef");
        EXPECT_EQ(list->topLevelItem(0)->text(1), "-> 003");
        EXPECT_EQ(dialog->findChild<CSwListCtrl*>("list8108")->count(), 3);
        if (const char* shots = std::getenv("CORVANTIA_SCREENSHOTS"))
            dialog->grab().save(QString(shots) + "/send-a-design.png");
        dialog->findChild<QPushButton*>("button1")->click();
    });
    EXPECT_EQ(DirectDownload(image.data(), static_cast<std::int32_t>(image.size()), "Flower.exp", &mark, nullptr), 1);
    EXPECT_EQ(mark, 'A'); // not split: the caller's mark stays
    EXPECT_TRUE(fs::exists(m_machine / "memory1" / "EMB" / "003=Flower.jef"));
    CJefDocument sent;
    EXPECT_TRUE(sent.LoadFromFile(m_machine / "memory1" / "EMB" / "003=Flower.jef"));
    // A design sent whole carries no group mark, whatever mark the caller passed.
    EXPECT_EQ(sent.Header().groupMark, 0);

    // Without a design the dialog says so and sends nothing.
    EXPECT_EQ(DirectDownload(nullptr, 0, "", &mark, nullptr), 2);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text, "No design.");
}

TEST_F(SendDialogTest, LargeDesignsGoAsPiecesAndTheMarkMovesOn)
{
    const std::vector<std::uint8_t> image = DesignOfUnits(450000);
    std::uint8_t mark = '9';
    // Queued first, because DirectDownload blocks until this button is pressed.
    PressWhenOpen("dialog8001", "button1", 100);
    EXPECT_EQ(DirectDownload(image.data(), static_cast<std::int32_t>(image.size()), "Big", &mark, nullptr), 1);
    EXPECT_EQ(mark, '1');
    // The pieces step over slot 4, which is taken, and the bare name Big gets its extension.
    for (const char* piece : {"003=Big#1.jef", "005=Big#2.jef", "006=Big#3.jef"})
        EXPECT_TRUE(fs::exists(m_machine / "memory1" / "EMB" / piece)) << piece;
}

TEST_F(SendDialogTest, UnpluggingTheMachineClosesTheDialog)
{
    const std::vector<std::uint8_t> image = DesignOfUnits(300);
    std::uint8_t mark = '1';
    // A file named unplugged in the machine's folder makes the simulation treat the machine as
    // gone. No button is pressed, so the test ends only if the dialog closes by itself.
    QTimer::singleShot(100, [this] { std::ofstream(m_machine / "unplugged").flush(); });
    EXPECT_EQ(DirectDownload(image.data(), static_cast<std::int32_t>(image.size()), "", &mark, nullptr), 2);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(
        ui.messages.back().text, "Communication between the machine and PC is disconnected. Close this dialog box.");
    EXPECT_EQ(ui.messages.back().caption, "Communication Error");
}

TEST_F(SendDialogTest, ANameOfAnotherSlotStopsTheSend)
{
    const std::vector<std::uint8_t> image = DesignOfUnits(300);
    std::uint8_t mark = '1';
    // The first press tries to send and is refused, because d.jef is already in slot 4 although
    // slot 3 is free. The dialog stays open after that, so the later press on the other button is
    // needed to close it and gives the result 2.
    PressWhenOpen("dialog8001", "button1", 100);
    PressWhenOpen("dialog8001", "button2", 400);
    EXPECT_EQ(DirectDownload(image.data(), static_cast<std::int32_t>(image.size()), "d.jef", &mark, nullptr), 2);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(
        ui.messages.back().text, "A file d.jef already exists under Destination Number 004.\nChange the file name.");
    EXPECT_FALSE(fs::exists(m_machine / "memory1" / "EMB" / "003=d.jef"));
}

TEST_F(SendDialogTest, DestinationNumbersAreSearchedAndChecked)
{
    DestinationNumbers numbers;
    for (int used = 2; used <= 100; ++used)
        numbers.MarkOnMachine(used);
    // Number 50 is now both on the machine and in the send list, while 1 remains the one free
    // number.
    numbers.Take(50);
    CChangeNumDlg dialog(100, 0, &numbers, nullptr);
    dialog.findChild<QPushButton*>("button8143")->click();
    // The search starts from 100, the number the dialog was opened with, and wraps round to 1.
    EXPECT_EQ(dialog.findChild<QLineEdit*>("edit8141")->text(), "001");
    dialog.findChild<QLineEdit*>("edit8141")->setText("050");
    dialog.accept();
    EXPECT_EQ(dialog.result(), 0); // a number of the send list is refused in mode 0
    EXPECT_EQ(ui.messages.back().caption, "Attention");
    dialog.findChild<QLineEdit*>("edit8141")->setText("101");
    // A number outside 1 to 100 is refused with its own message, which replaces the earlier one as
    // the last in the list.
    dialog.accept();
    EXPECT_EQ(ui.messages.back().text, "Select a Destination Number between 1 - 100.");
}

} // namespace
} // namespace corvantia::sewing
