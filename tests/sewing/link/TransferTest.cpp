#include "SimulatedMachineFixture.h"

#include "formats/io/StitchFileIO.h"
#include "sewing/link/KavoUsbA.h"
#include "sewing/link/protocol/CancelEvent.h"
#include "sewing/link/protocol/MachineCodes.h"
#include "sewing/link/transfer/TransferJob.h"
#include "sewing/link/ui/DriverSearchDialog.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <fstream>
#include <functional>

namespace corvantia::sewing {
namespace {

namespace fs = std::filesystem;

struct RecordingView final : TransferView {
    std::vector<int> progress;
    std::vector<std::string> counters;
    std::vector<std::string> files;
    std::vector<std::string> messages;
    std::function<void()> onProgress;

    void ShowState(const std::string&) override { }
    void ShowFileName(const std::string& name) override { files.push_back(name); }
    void ShowCounter(int done, int count) override
    {
        counters.push_back(std::to_string(done) + "/" + std::to_string(count));
    }
    void SetProgress(int position) override
    {
        progress.push_back(position);
        if (onProgress)
            onProgress();
    }
    int ShowMessage(const MachineMessage& message) override
    {
        messages.push_back(message.text);
        return kAnswerOk;
    }
};

MachineFileEntry Entry(const std::string& name, int slot, const std::vector<std::uint8_t>* image = nullptr)
{
    MachineFileEntry entry{};
    entry.recordLength = sizeof(MachineFileEntry);
    entry.slot = slot;
    std::strncpy(entry.fileName, name.c_str(), sizeof entry.fileName - 1);
    if (image) {
        entry.imageLength = static_cast<std::uint32_t>(image->size());
        entry.image = image->data();
    }
    return entry;
}

class TransferTest : public SimulatedMachineTest {
protected:
    void SetUp() override
    {
        Application();
        SimulatedMachineTest::SetUp();
    }
};

TEST_F(TransferTest, SendsCountFilesAndStopAtACancel)
{
    const fs::path machine = AddMachine("a", 1);
    const std::vector<std::uint8_t> image(1500, 9);
    std::vector<TransferFile> files = {{"a.jef", 1, image}, {"b.jef", 2, image}, {"c.jef", 3, image}};
    CancelEvent cancel;
    RecordingView view;
    TransferJob job(TransferKind::SendImages, files, kBuiltInMemory, "\\EMB", cancel, view);
    EXPECT_EQ(job.Run(), kStatusOk);
    EXPECT_EQ(job.FilesDone(), 3);
    EXPECT_EQ(view.progress.back(), 30);
    EXPECT_EQ(view.counters, (std::vector<std::string>{"1/3", "2/3", "3/3"}));
    EXPECT_TRUE(fs::exists(machine / "memory1" / "EMB" / "002=b.jef"));

    // A cancel during the first file lets it finish; no further file starts and nothing is said.
    RecordingView cancelled;
    cancelled.onProgress = [&] { cancel.Signal(); };
    TransferJob stopped(TransferKind::SendImages, files, kBuiltInMemory, "\\EMB", cancel, cancelled);
    EXPECT_EQ(stopped.Run(), kStatusCancelled);
    EXPECT_EQ(stopped.FilesDone(), 1);
    EXPECT_EQ(cancelled.files, (std::vector<std::string>{"a.jef"}));
    EXPECT_TRUE(cancelled.messages.empty());
}

TEST_F(TransferTest, FailuresAreToldOnceUnderTheCaptionOfTheTransfer)
{
    const fs::path machine = AddMachine("a", 1);
    Script(machine, "0x80002018 0\n");
    const std::vector<std::uint8_t> image(10, 9);
    CancelEvent cancel;
    RecordingView view;
    TransferJob job(
        TransferKind::SendImages, {{"a.jef", 1, image}, {"b.jef", 2, image}}, kBuiltInMemory, "\\EMB", cancel, view);
    EXPECT_EQ(job.Run(), kStatusRefused);
    EXPECT_EQ(job.FilesDone(), 0);
    EXPECT_EQ(view.messages, (std::vector<std::string>{"Cannot be registered."}));
    EXPECT_EQ(TransferJob::MachineNameOfPcFile("/home/u/Rose.EXP"), "Rose.jef");
    EXPECT_EQ(TransferJob::MachineNameOfPcFile("/home/u/Rose.JEF"), "Rose.JEF");
    EXPECT_EQ(TransferJob::MachineNameOfPcFile("/home/u/Ros\u00e9.dst"), "Ros\xE9.jef") << "machine names are Latin-1";
}

TEST_F(TransferTest, ReceiveReplacesFilesAndKeepsToTheFolder)
{
    const fs::path machine = AddMachine("a", 1);
    ASSERT_TRUE(WriteFileBytes(machine / "memory1" / "EMB" / "004=rose.jef", std::vector<std::uint8_t>(700, 4)));
    const fs::path pc = m_root / "pc";
    fs::create_directories(pc);
    ASSERT_TRUE(WriteFileBytes(pc / "rose.jef", std::vector<std::uint8_t>(3, 1)));
    const MachineFileEntry entries[] = {Entry("\\EMB\\rose.jef", 4)};
    EXPECT_EQ(ReceiveMachineFiles(entries, 1, kBuiltInMemory, pc.c_str(), nullptr), 1);
    EXPECT_EQ(ReadFileBytes(pc / "rose.jef"), std::vector<std::uint8_t>(700, 4));

    // The machine's Latin-1 name arrives as the file name the user sees here.
    ASSERT_TRUE(WriteFileBytes(machine / "memory1" / "EMB" / "005=Ros\xE9.jef", std::vector<std::uint8_t>(600, 5)));
    const MachineFileEntry accented[] = {Entry("\\EMB\\Ros\xE9.jef", 5)};
    EXPECT_EQ(ReceiveMachineFiles(accented, 1, kBuiltInMemory, pc.c_str(), nullptr), 1);
    EXPECT_EQ(ReadFileBytes(pc / "Ros\u00e9.jef"), std::vector<std::uint8_t>(600, 5));

    const MachineFileEntry outside[] = {Entry("\\EMB\\..", 0)};
    EXPECT_EQ(ReceiveMachineFiles(outside, 1, kBuiltInMemory, pc.c_str(), nullptr), 0);
}

TEST_F(TransferTest, DialogsSendAndDeleteOnlyWhenAsked)
{
    const fs::path machine = AddMachine("a", 1);
    QWidget owner;
    const std::vector<std::uint8_t> image(600, 5);
    const MachineFileEntry send[] = {Entry("a.jef", 1, &image), Entry("b.jef", 7, &image)};
    EXPECT_EQ(SendData(send, 2, kBuiltInMemory, "\\EMB", &owner), 2);
    EXPECT_EQ(ReadFileBytes(machine / "memory1" / "EMB" / "007=b.jef"), image);

    const MachineFileEntry del[] = {Entry("\\EMB\\a.jef", 1)};
    PressWhenOpen("dialog9002", "cancel");
    EXPECT_EQ(DeleteMachineFiles(del, 1, kBuiltInMemory, &owner), 0);
    EXPECT_TRUE(fs::exists(machine / "memory1" / "EMB" / "001=a.jef"));
    PressWhenOpen("dialog9002", "button9015");
    EXPECT_EQ(DeleteMachineFiles(del, 1, kBuiltInMemory, &owner), 1);
    EXPECT_FALSE(fs::exists(machine / "memory1" / "EMB" / "001=a.jef"));

    std::uint8_t* listing = nullptr;
    EXPECT_EQ(GetMachineFileList(kBuiltInMemory, "\\EMB\\", &listing, &owner), 1);
    ASSERT_NE(listing, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(listing + 8), "b.jef");
    FreeData(&listing);
}

TEST_F(TransferTest, RenameChecksTheNewName)
{
    const fs::path machine = AddMachine("a", 1);
    const fs::path emb = machine / "memory1" / "EMB";
    ASSERT_TRUE(WriteFileBytes(emb / "001=ABC.jef", std::vector<std::uint8_t>(3, 1)));
    ASSERT_TRUE(WriteFileBytes(emb / "002=other.jef", std::vector<std::uint8_t>(3, 1)));
    {
        MachinePort port;
        ASSERT_EQ(port.Open(), kStatusOk);
        ASSERT_EQ(port.SetCurrentFolder(kBuiltInMemory, "\\EMB\\"), kStatusOk);
    }
    QWidget owner;
    const auto typeAndOk = [](const char* text) {
        QTimer::singleShot(50, [text] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->objectName() == "dialog9004" && window->isVisible()) {
                    window->findChild<QLineEdit*>("edit9019")->setText(text);
                    QTest::keyClick(window->findChild<QLineEdit*>("edit9019"), Qt::Key_Return);
                    QTimer::singleShot(50, window, [window] { static_cast<QDialog*>(window)->reject(); });
                }
        });
    };
    MachineFileEntry entry = Entry("\\EMB\\ABC.jef", 1);
    typeAndOk("abc");
    EXPECT_FALSE(RenameFile(kBuiltInMemory, &entry, &owner)); // the same name in other letters
    EXPECT_TRUE(ui.messages.empty());
    typeAndOk("x:y");
    EXPECT_FALSE(RenameFile(kBuiltInMemory, &entry, &owner));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(
        ui.messages.back().text, "A file name cannot contain any of the following characters:\n \\ / : * ? \" < > |");
    EXPECT_TRUE(fs::exists(emb / "001=ABC.jef"));
    typeAndOk("other");
    EXPECT_FALSE(RenameFile(kBuiltInMemory, &entry, &owner));
    EXPECT_EQ(ui.messages.back().text,
        "Cannot rename other.jef :\n A file with the name you specified already exists. Specify a different file "
        "name.");
    typeAndOk("new");
    EXPECT_TRUE(RenameFile(kBuiltInMemory, &entry, &owner));
    EXPECT_STREQ(entry.name, "new.jef");
    EXPECT_TRUE(fs::exists(emb / "001=new.jef"));
}

TEST_F(TransferTest, TheDriverSearchDialogReportsWhatItFound)
{
    const fs::path tree = m_root / "system";
    fs::create_directories(tree / "rules");
    fs::create_directories(tree / "sys");
    const DriverLocations locations{{tree / "rules" / "70-corvantia-sewing-machine.rules"}, tree / "sys", tree / "dev"};
    bool shown = false;
    QTimer::singleShot(100, [&] { shown = OpenWindow("dialog9006") != nullptr; });
    QWidget owner;
    EXPECT_EQ(RunDriverSearch(&owner, locations), kDriverMissing);
    EXPECT_TRUE(shown);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Search USB Driver");
    EXPECT_EQ(ui.messages[0].text, "The USB driver was not found. Install the USB driver.");

    // A damaged rule is offered for removal, which needs root.
    std::ofstream(locations.ruleFiles[0]) << "SUBSYSTEM==\"usb\"\n";
    ui.messages.clear();
    EXPECT_EQ(RunDriverSearch(&owner, locations), kDriverDamaged);
    ASSERT_GE(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].caption, "Delete USB Driver");
}

TEST(MachineMessages, NamesOfThisComputerAndOfTheMachineReadAsTheUserWroteThem)
{
    Application();
    InstallMachineUi(nullptr);
    QWidget owner;
    struct Case {
        std::string text;
        QString shown;
    };
    const Case cases[] = {
        {"/home/j\u00fcrgen/Rose.jef already exists.", QString::fromUtf8("/home/j\u00fcrgen/Rose.jef already exists.")},
        {"A file Ros\xE9.jef already exists.", QString::fromUtf8("A file Ros\u00e9.jef already exists.")},
    };
    for (const Case& c : cases) {
        QString shown;
        QTimer::singleShot(100, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        CurrentMachineUi().Message(&owner, {c.text, "Attention", MachineIcon::Information});
        EXPECT_EQ(shown, c.shown);
    }
}

} // namespace
} // namespace corvantia::sewing
