/*
 * Runs the converter dialog inside a started application, from the setting that reveals its menu
 * command to the pictures and the error log it leaves behind. The helpers write real input files:
 * a small stitch design and a one-row thread colour database. The main test converts a folder
 * first and picked files second, with the same dialog, so the second run also shows that results
 * of the first do not linger. Frame and application are closed in order at the end of both tests.
 */
#include "app/DesignProgram.h"

#include "app/dialogs/WdFileConverterDlg.h"
#include "document/DstPictureConversion.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "platform/db/SqlDatabase.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <fstream>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::AnsweringPrompts;
using testing::TestHome;

// Builds a zigzag of 30 stitches: x grows by 15 and y switches between 0 and 40, giving (0,0),
// (15,40), (30,0) up to (435,40). The function returns void because ASSERT_TRUE requires that.
void WriteTajimaDesign(const fs::path& path)
{
    auto design = std::make_unique<CDesign>(0);
    auto expanded = std::make_unique<CExpStitch>();
    for (int i = 0; i < 30; ++i)
        expanded->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(i * 15.0, (i % 2) * 40.0));
    design->AddChild(std::move(expanded));
    COru4Doc document;
    // The document takes ownership of the design, so it must be complete before this call.
    document.InsertDesign(false, std::move(design));
    ASSERT_TRUE(document.WriteDstFile(path));
}

// Creates the folder first, as the database file cannot be made in one that does not exist. The
// single row's number, 50001, is the one that Rose.nst refers to.
void WriteThreadDatabase(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    SqlDatabase database;
    ASSERT_TRUE(database.Open(file, true));
    ASSERT_TRUE(database.Execute("CREATE TABLE [WdColors] ([Color Number] TEXT, [Color Name] TEXT, [Red] TEXT, "
                                 "[Green] TEXT, [Blue] TEXT)"));
    ASSERT_TRUE(database.Execute("INSERT INTO [WdColors] VALUES ('50001', 'Scarlet', '255', '0', '0')"));
}

TEST(WdFileConverter, TheSettingOffersTheConverterWhichRendersAFolderAndThenPickedFiles)
{
    testing::TestApplication();
    TestHome home;
    AnsweringPrompts prompts;
    SetCurrentPrompts(&prompts);
    // Must be written before InitInstance, since the command is expected to be visible as soon as
    // the application has started. The last test leaves it out and finds the command hidden.
    CurrentHost().Profile().WriteInt(ProfileSection::kSettings, "WdConverter", 1);
    COru4App app;
    ASSERT_TRUE(app.InitInstance({"Corvantia"}));
    QAction* command = app.MainFrame()->Actions().Action(CommandId::ToolsWdConverter);
    ASSERT_TRUE(command->isVisible());

    const fs::path source = home.Path() / "designs";
    const fs::path pictures = home.Path() / "pictures";
    fs::create_directories(source);
    fs::create_directories(pictures);
    WriteThreadDatabase(CWdColorDAO::DefaultLocation());
    WriteTajimaDesign(source / "Rose.dst");
    // Rose gets its thread list and Tulip does not. That one difference makes Rose convert and
    // Tulip land in the list of unconverted files.
    std::ofstream(source / "Rose.nst") << "1. 50001\n";
    WriteTajimaDesign(source / "Tulip.dst");

    command->trigger();
    // The command creates the dialog as a child of the main frame, which is how the test gets hold
    // of it.
    auto* dialog = app.MainFrame()->findChild<CWdFileConverter*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->SourceEdit().setText(QString::fromStdString(source.string()));
    dialog->DestinationEdit().setText(QString::fromStdString(pictures.string()));
    dialog->ConvertButton().click();
    EXPECT_EQ(dialog->StatusText(), "Conversion Complete");
    EXPECT_EQ(dialog->CountText(), "1");
    ASSERT_EQ(dialog->UnconvertedList().count(), 1);
    EXPECT_EQ(dialog->UnconvertedList().item(0)->text(), "Tulip.dst");
    EXPECT_TRUE(fs::exists(pictures / "Rose.png"));

    // Picked files run one by one into one log; what is no Tajima file is passed over.
    fs::remove(pictures / "Rose.png");
    // Of the three files, Tulip.dst fails for want of its .nst, Rose.nst is skipped and Rose.dst
    // converts, so the count is 1 again and not 2. Rose.png was deleted above, so finding it
    // proves that this run wrote it.
    dialog->SetSelectedFiles({source / "Tulip.dst", source / "Rose.nst", source / "Rose.dst"});
    dialog->ConvertButton().click();
    EXPECT_EQ(dialog->CountText(), "1");
    EXPECT_TRUE(fs::exists(pictures / "Rose.png"));
    // Opened in binary so that the \r\n ending arrives untranslated. The whole text is compared,
    // so the log may hold one line only, although Tulip failed in the folder run too.
    std::ifstream log(DstPictureErrorLog(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, (source / "Tulip").string() + ", Cannot locate associated .nst file\r\n");

    dialog->close();
    app.MainFrame()->close();
    app.ExitInstance(0);
    // The prompts object is local to this test, so the global pointer to it is cleared before it
    // goes out of scope, and after the application has ended.
    SetCurrentPrompts(nullptr);
}

TEST(WdFileConverter, IsNotOfferedWithoutTheSetting)
{
    testing::TestApplication();
    TestHome home;
    COru4App app;
    ASSERT_TRUE(app.InitInstance({"Corvantia"}));
    EXPECT_FALSE(app.MainFrame()->Actions().Action(CommandId::ToolsWdConverter)->isVisible());
    app.MainFrame()->close();
    app.ExitInstance(0);
}

} // namespace
} // namespace corvantia
