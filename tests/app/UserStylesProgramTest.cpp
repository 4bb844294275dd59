/*
 * Tests user styles from the stored file to the stitches. Styles are written to disk first, then
 * applied through the command and its dialog or by a direct call, and the document's defaults,
 * objects and undo count show the effect. The command opens modal windows, so a polling timer
 * answers them while it runs. A second fixture works on the dialog alone and replaces its name
 * dialog and its property sheet with scripted callbacks, which makes copying, editing, creating
 * and deleting testable without further windows.
 */
#include "DesignProgram.h"

#include "app/dialogs/FabricStylesSelectionDlg.h"
#include "app/dialogs/SelectNameDlg.h"
#include "app/panels/ObjectPropertiesDlg.h"
#include "app/shell/UserStylesCommand.h"
#include "fillengine/params/StitchParams.h"
#include "objects/FakePatternLibrary.h"
#include "objects/columns/Column.h"
#include "objects/core/design/Design.h"
#include "objects/runs/Manual.h"
#include "styles/DecorativeParams.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleDefaults.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cfloat>
#include <csignal>
#include <fstream>
#include <iterator>

#include <sys/resource.h>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::NewDesignProgram;

/// A user style whose "General" group trims after the given length.
void WriteTrimStyle(const std::string& name, double trimLength)
{
    // Only the General group is created, so the style file carries the trim length and no fill
    // settings.
    CStyleDefaults style;
    style.CreateGroupStyle("General")->GetTieParams()->AutoTrimLength = trimLength;
    ASSERT_TRUE(style.SaveSubStylesFile(name));
}

// Raw bytes are compared to tell whether a style file was replaced or left alone.
std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

QStringList ListedNames(const CFabricStylesSelectionDlg& dialog)
{
    QStringList names;
    for (int i = 0; i < dialog.StyleList().count(); ++i)
        names << dialog.StyleList().itemText(i);
    return names;
}

// The text must match exactly; without a match the result is null.
QPushButton* Button(QWidget& dialog, const char* text)
{
    for (auto* button : dialog.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

/// The decorative stitch of the columns below: one zigzag of four teeth.
testing::FakePattern::Objects Zigzag()
{
    testing::FakePattern::Objects objects;
    auto zigzag = std::make_unique<CManual>();
    // Gives the points (0, 0), (15, 30), (30, 0), (45, 30) and (60, 0): x grows by 15 while y
    // jumps between 0 and 30.
    for (int i = 0; i <= 4; ++i)
        zigzag->CalcWireframeAt(CPoint2D(15.0 * i, (i % 2) * 30.0), 2);
    objects.push_back(std::move(zigzag));
    return objects;
}

/// A straight column 40 mm long and 12 mm wide laying the zigzag along its rows.
std::unique_ptr<CColumn1> ZigzagColumn()
{
    auto column = std::make_unique<CColumn1>(nullptr);
    // The units are tenths of a millimetre, so 400 is 40 mm. Each rail gets five points, paired at
    // the same x.
    for (double x = 0.0; x <= 400.0; x += 100.0) {
        column->m_rail1Points.Append(CPoint2D(x, 0.0), 2);
        column->m_rail2Points.Append(CPoint2D(x, 120.0), 2);
    }
    // Kind 6 is the patterned column the tests start from; the styles below are expected to turn
    // it into 7 or 1.
    column->m_stitchParam.m_nStitchKind = 6;
    column->m_pDecorativeParams = std::make_unique<CDecorativeParams>();
    column->m_pDecorativeParams->m_strDecorativePattern = "Zigzag";
    column->CalcWireframeAt({}, 4);
    // The pattern is only named above, so the tests set up a library holding Zigzag before they
    // ask for this column.
    column->GenerateStitches(1);
    return column;
}

// The points are copied out, so they can still be compared after an undo or redo has changed the
// object.
std::vector<CPoint2D> NeedlePoints(const COutlines& object)
{
    std::vector<CPoint2D> points;
    for (const CExpandedPoint& stitch : object.Stitches())
        points.push_back(stitch.GetPoint2D());
    return points;
}

class UserStylesProgram : public NewDesignProgram {
protected:
    double DefaultTrim() { return Doc().GetPrjDefaults().DefaultStyle.GetTieParams()->AutoTrimLength; }

    /// Runs the command, letting `answer` handle each modal window that opens until it returns true for the
    /// styles dialog's last step.
    void RunCommand(const std::function<void(QWidget&)>& answer)
    {
        // The trigger below does not return while a dialog is open, so the timer must already be
        // running. It keeps firing until the command ends, which means that answer can meet the
        // same window more than once and has to cope with that.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget())
                answer(*modal);
        });
        poll.start(60);
        Command(CommandId::UserStyles)->trigger();
        poll.stop();
    }
};

TEST_F(UserStylesProgram, TheChosenStyleGoesToTheDefaultsAsOneUndoStepAndCancelChangesNothing)
{
    WriteTrimStyle("Trim Short", 80.0);
    WriteTrimStyle("Airy", 120.0);
    ASSERT_NE(Command(CommandId::UserStyles), nullptr);
    EXPECT_TRUE(Command(CommandId::UserStyles)->isVisible());
    // Value and undo count are noted before the first run, since every later check is made against
    // them.
    const double before = DefaultTrim();
    const int steps = Doc().GetUndoCount();

    QStringList listed;
    RunCommand([&](QWidget& modal) {
        auto* dialog = dynamic_cast<CFabricStylesSelectionDlg*>(&modal);
        ASSERT_NE(dialog, nullptr);
        listed = ListedNames(*dialog);
        dialog->StyleList().setCurrentIndex(dialog->StyleList().findText("Trim Short"));
        dialog->grab().save(QString::fromStdString((fs::temp_directory_path() / "corvantia-user-styles.png").string()));
        // Closing is posted, so the handler returns before the dialog goes. With the dialog as
        // context the call is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
    });
    EXPECT_EQ(listed, QStringList({"Airy", "Trim Short"})) << "the names are listed in alphabetical order";
    EXPECT_EQ(DefaultTrim(), before) << "Cancel applies nothing";
    EXPECT_EQ(Doc().GetUndoCount(), steps);

    RunCommand([&](QWidget& modal) {
        auto* dialog = dynamic_cast<CFabricStylesSelectionDlg*>(&modal);
        ASSERT_NE(dialog, nullptr);
        dialog->StyleList().setCurrentIndex(dialog->StyleList().findText("Trim Short"));
        QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
    });
    EXPECT_EQ(DefaultTrim(), 80.0);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1) << "with nothing selected only the defaults change, in one step";
    Command(CommandId::EditUndo)->trigger();
    EXPECT_EQ(DefaultTrim(), before);

    // With both boxes cleared OK applies nothing.
    RunCommand([&](QWidget& modal) {
        auto* dialog = dynamic_cast<CFabricStylesSelectionDlg*>(&modal);
        ASSERT_NE(dialog, nullptr);
        dialog->StyleList().setCurrentIndex(dialog->StyleList().findText("Airy"));
        // These are the boxes that say what the style goes to, so clearing them leaves it no
        // target.
        for (auto* box : dialog->findChildren<QCheckBox*>())
            box->setChecked(false);
        QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
    });
    EXPECT_EQ(DefaultTrim(), before);
}

TEST_F(UserStylesProgram, TheSelectedOutlinesTakeTheStyleInOneStepAndTheDefaultsStayWhenOnlyOutlinesAreAsked)
{
    WriteTrimStyle("Trim Short", 80.0);
    DigitizeFill();
    Command(CommandId::EditSelectAll)->trigger();
    ASSERT_FALSE(Doc().Selection().empty());
    const double before = DefaultTrim();
    const int steps = Doc().GetUndoCount();
    // The two flags stand for the selected outlines and the document's defaults. Here only the
    // outlines are asked for, so the default trim length must not move.
    EXPECT_TRUE(ApplyUserStyle(Doc(), "Trim Short", true, false));
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    EXPECT_EQ(DefaultTrim(), before);
    EXPECT_FALSE(ApplyUserStyle(Doc(), "Missing", true, true)) << "a style that cannot be read changes nothing";
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
}

TEST_F(UserStylesProgram, AStyleThatLaysItsPatternAlongTheEdgesMakesAPatternedColumnACustomEdgeFillInOneStep)
{
    testing::FakePatternLibrary library;
    library.Add(2, "Zigzag", Zigzag);
    {
        // The style lives only in this block; from then on the test depends on the file it saved.
        CStyleDefaults style;
        CStyleDefaults& fill = *style.CreateGroupStyle("Fill");
        fill.Params.MainFill.StitchType = CSGFillParams::kDecorative;
        fill.GetFillDecorativeParams()->m_strDecorativePattern = "Zigzag";
        fill.GetFillDecorativeParams()->m_nSubType = CDecorativeParams::kEdgeFillSubType;
        ASSERT_TRUE(style.SaveSubStylesFile("Along The Edges"));
    }
    auto made = std::make_unique<CDesign>(0);
    made->AddChild(ZigzagColumn());
    Doc().InsertDesign(true, std::move(made));
    CColumn* column = First<CColumn>();
    ASSERT_NE(column, nullptr);
    // Taken before the style is applied, as the measure for both the change and the undo.
    const std::vector<CPoint2D> alongTheRows = NeedlePoints(*column);
    Doc().Selection() = {column};
    const int steps = Doc().GetUndoCount();

    ASSERT_TRUE(ApplyUserStyle(Doc(), "Along The Edges", true, false));
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    // The column is looked up again after each apply, undo and redo, since a step may put another
    // object in its place and leave the old pointer invalid.
    column = First<CColumn>();
    EXPECT_EQ(column->m_stitchParam.m_nStitchKind, 7);
    EXPECT_EQ(column->m_pDecorativeParams->m_nSubType, CDecorativeParams::kEdgeFillSubType);
    const std::vector<CPoint2D> alongTheEdges = NeedlePoints(*column);
    EXPECT_GT(alongTheEdges.size(), 20u);
    // The kind alone could change without new stitches, so the points have to differ too.
    EXPECT_NE(alongTheEdges, alongTheRows);

    Doc().Undo();
    column = First<CColumn>();
    EXPECT_EQ(column->m_stitchParam.m_nStitchKind, 6);
    EXPECT_EQ(NeedlePoints(*column), alongTheRows);
    Doc().Redo();
    column = First<CColumn>();
    EXPECT_EQ(column->m_stitchParam.m_nStitchKind, 7);
    EXPECT_EQ(NeedlePoints(*column), alongTheEdges);
}

TEST_F(UserStylesProgram, AStyleNamingAPatternTheLibraryLacksMakesAColumnAPlainFillInOneStep)
{
    testing::FakePatternLibrary library;
    library.Add(2, "Zigzag", Zigzag);
    {
        CStyleDefaults style;
        CStyleDefaults& fill = *style.CreateGroupStyle("Fill");
        fill.Params.MainFill.StitchType = CSGFillParams::kDecorative;
        // The library holds only Zigzag, so this name cannot be found when the style is applied.
        fill.GetFillDecorativeParams()->m_strDecorativePattern = "Lost Leaves";
        ASSERT_TRUE(style.SaveSubStylesFile("Lost Pattern"));
    }
    auto made = std::make_unique<CDesign>(0);
    made->AddChild(ZigzagColumn());
    Doc().InsertDesign(true, std::move(made));
    CColumn* column = First<CColumn>();
    ASSERT_NE(column, nullptr);
    const std::vector<CPoint2D> patterned = NeedlePoints(*column);
    Doc().Selection() = {column};

    ASSERT_TRUE(ApplyUserStyle(Doc(), "Lost Pattern", true, false));
    column = First<CColumn>();
    EXPECT_EQ(column->m_stitchParam.m_nStitchKind, 1);
    // The column loses its pattern settings altogether instead of keeping a name that leads
    // nowhere.
    EXPECT_EQ(column->m_pDecorativeParams, nullptr);
    EXPECT_GT(column->Stitches().size(), 20u) << "the column sews plain rows";

    Doc().Undo();
    column = First<CColumn>();
    EXPECT_EQ(column->m_stitchParam.m_nStitchKind, 6);
    // Undo has to bring back the pattern settings as well as the kind, or the stitches would not
    // match point for point.
    EXPECT_EQ(NeedlePoints(*column), patterned);
}

TEST_F(UserStylesProgram, AStyleCreatedOnItsSheetIsStoredAndListedAfterARestart)
{
    int sheets = 0;
    std::size_t fillPages = 0;
    bool created = false;
    // One handler serves three windows. The styles dialog comes first and its create button is
    // clicked, then the name dialog and the sheet are accepted, and at last the styles dialog is
    // met again and closed.
    RunCommand([&](QWidget& modal) {
        if (auto* name = dynamic_cast<CSelectNameDlg*>(&modal)) {
            name->NameEdit().setText("Caps");
            name->accept();
        } else if (auto* sheet = dynamic_cast<CObjectPropertiesDlg*>(&modal)) {
            ++sheets;
            EXPECT_FALSE(sheet->ListedPaths().empty()) << "the sheet shows the pages of the whole style";
            const auto& keys = sheet->FilterKeys();
            const auto fill = std::find(keys.begin(), keys.end(), std::string("Fill"));
            ASSERT_NE(fill, keys.end()) << "every group of the style can be chosen";
            // The filter is chosen by its position among the keys, so the iterator is turned into
            // an index.
            sheet->OnGroupFilterChanged(static_cast<int>(fill - keys.begin()));
            fillPages = sheet->ListedPaths().size();
            sheet->grab().save(
                QString::fromStdString((fs::temp_directory_path() / "corvantia-user-style-sheet.png").string()));
            sheet->accept();
        } else if (auto* dialog = dynamic_cast<CFabricStylesSelectionDlg*>(&modal)) {
            if (!created) {
                // Set before the click, because the poll goes on and would otherwise press the
                // button again.
                created = true;
                // The click opens further modal windows. Posting it lets this handler return
                // first, so the timer is free to answer them.
                QTimer::singleShot(
                    0, dialog, [dialog] { Button(*dialog, CFabricStylesSelectionDlg::kCreateText)->click(); });
                return;
            }
            EXPECT_EQ(dialog->StyleList().currentText(), "Caps");
            QTimer::singleShot(0, dialog, [dialog] { dialog->reject(); });
        }
    });
    EXPECT_EQ(sheets, 1);
    EXPECT_GT(fillPages, 1u) << "the fill group has pages of its own";
    ASSERT_TRUE(fs::exists(UserStyleFile("Caps")));
    CStyleDefaults stored;
    EXPECT_TRUE(stored.LoadSubStylesFile("Caps"));

    // A second start of the program lists it.
    app.MainFrame()->close();
    app.ExitInstance(0);
    ASSERT_TRUE(app.InitInstance({"Corvantia"}));
    // Only the list is read, so the dialog gets no callbacks.
    CFabricStylesSelectionDlg again(nullptr, {}, {});
    EXPECT_EQ(ListedNames(again), QStringList({"Caps"}));
}

TEST_F(UserStylesProgram, AValueTypedOnANewStylesSheetIsKeptInItsFile)
{
    CObjectPropertiesDlg sheet(nullptr, CObjectPropertiesDlg::Mode::WholeStyle);
    sheet.StyleRecord().SubStyleText = "Sparse";
    sheet.SetSelection(nullptr);
    sheet.show();
    sheet.activateWindow();
    // Typed keys need a focused field, and that needs an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    const auto& keys = sheet.FilterKeys();
    const auto fill = std::find(keys.begin(), keys.end(), std::string("Fill.Fill"));
    ASSERT_NE(fill, keys.end());
    sheet.OnGroupFilterChanged(static_cast<int>(fill - keys.begin()));
    ASSERT_TRUE(sheet.SelectPageByName("Top Stitching"));
    // The field shows a tenth of the stored value with two decimals. The box is found by that
    // text, and the 1.2 typed later has to arrive in the file as 12.0.
    const QString density = QString::number(CSGFillParams().Density / 10.0, 'f', 2);
    QLineEdit* edit = nullptr;
    for (auto* line : sheet.findChildren<QLineEdit*>())
        if (line->isVisible() && line->text() == density)
            edit = line;
    ASSERT_NE(edit, nullptr) << "the density box of the fill page";
    edit->setFocus();
    // With everything selected the typed text replaces the old value instead of joining it.
    edit->selectAll();
    QTest::keyClicks(edit, "1.2");
    QTest::mouseClick(sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    ASSERT_FALSE(sheet.isVisible());

    ASSERT_TRUE(sheet.StyleRecord().SaveSubStylesFile("Sparse"));
    CStyleDefaults stored;
    ASSERT_TRUE(stored.LoadSubStylesFile("Sparse"));
    const auto group = stored.SubStyles.find("Fill.Fill");
    ASSERT_NE(group, stored.SubStyles.end());
    EXPECT_DOUBLE_EQ(group->second->Params.MainFill.Density, 12.0);
    // DBL_MAX marks a value the group leaves open, so the stitch length was not stored along with
    // the density.
    EXPECT_EQ(group->second->Params.MainFill.StLength, DBL_MAX) << "only the value typed joins the group";
}

/// The dialog's file commands, with a name dialog and a sheet that answer as scripted.
class UserStylesFiles : public UserStylesProgram {
protected:
    // The answer of the scripted name dialog; with an empty one nothing is created.
    std::string nextName;
    // The answer of the scripted sheet, standing for whether the edit is kept or cancelled.
    bool keepEdits = true;
    // The names of the styles whose sheet was opened, recorded even if the edit is then cancelled.
    std::vector<std::string> edited;
    // Declared last, so it is destroyed first, while the members its callbacks use still exist.
    CFabricStylesSelectionDlg dialog{nullptr,
        [this](CStyleDefaults& record) {
            edited.push_back(record.SubStyleText);
            return keepEdits;
        },
        [this](const std::string&) { return nextName; }};

    void Choose(const std::string& name)
    {
        // Styles written after the dialog was built are not in its list yet, so it is filled again
        // before the name is looked up. A name that is not found clears the choice.
        dialog.FillStyleList();
        dialog.StyleList().setCurrentIndex(dialog.StyleList().findText(QString::fromStdString(name)));
    }
};

TEST_F(UserStylesFiles, CopyReplacesWithoutAskingSkipsTheSameNameAndDeleteRemovesAtOnce)
{
    WriteTrimStyle("Base", 80.0);
    WriteTrimStyle("Other", 120.0);
    const std::string base = FileBytes(UserStyleFile("Base"));

    Choose("Base");
    nextName = "Other";
    dialog.OnCopy();
    EXPECT_EQ(FileBytes(UserStyleFile("Other")), base) << "an existing style is replaced without a question";
    EXPECT_EQ(dialog.StyleName, "Other");
    EXPECT_EQ(edited, std::vector<std::string>({"Other"})) << "the copy opens for editing";

    // Emptied so that the next check sees only what the second copy does.
    edited.clear();
    Choose("Base");
    nextName = "Base";
    dialog.OnCopy();
    EXPECT_TRUE(edited.empty()) << "the same name copies nothing";
    // This relies on a file system that tells upper and lower case apart.
    nextName = "base";
    dialog.OnCopy();
    EXPECT_TRUE(fs::exists(UserStyleFile("base"))) << "a name differing in case is another style";

    Choose("Other");
    dialog.OnDelete();
    EXPECT_FALSE(fs::exists(UserStyleFile("Other")));
    EXPECT_EQ(ListedNames(dialog), QStringList({"Base", "base"}));
    // The deleted style must not stay behind as the chosen one.
    EXPECT_TRUE(dialog.StyleName.empty());
}

TEST_F(UserStylesFiles, ACopyThatCannotBeWrittenWholeLeavesTheStyleItWouldReplace)
{
    WriteTrimStyle("Other", 120.0);
    const std::string other = FileBytes(UserStyleFile("Other"));
    // The content need not be a real style, since copying works on the file; only its size of 8192
    // bytes matters.
    std::ofstream(UserStyleFile("Large"), std::ios::binary) << std::string(8192, 'x');
    Choose("Large");
    nextName = "Other";
    // Files may grow to half the size of the copy only, as on a disk that fills up.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit is lowered. The hard limit stays, so the process is allowed to raise the
    // soft one again afterwards.
    small.rlim_cur = 4096;
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the copy can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    dialog.OnCopy();
    // The limit holds for the whole process, so it is lifted before anything else is written.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    // The copy breaks off halfway, and the old style must still be there byte for byte.
    EXPECT_EQ(FileBytes(UserStyleFile("Other")), other);
    EXPECT_TRUE(edited.empty()) << "no copy opens for editing";
}

TEST_F(UserStylesFiles, EditWritesOnlyWhenTheSheetIsKeptAndUnsafeNamesAreRefused)
{
    WriteTrimStyle("Base", 80.0);
    Choose("Base");
    keepEdits = false;
    // The file goes while the dialog still has the name chosen, so reading it fails only when the
    // edit starts.
    fs::remove(UserStyleFile("Base"));
    dialog.OnEdit();
    EXPECT_TRUE(edited.empty()) << "a style that cannot be read is not edited";

    WriteTrimStyle("Base", 80.0);
    // Set back by an hour, so that a rewrite shows in the time even if the clock is coarse. The
    // time is then read back from the file, because the file system may round it.
    fs::last_write_time(UserStyleFile("Base"), fs::file_time_type::clock::now() - std::chrono::hours(1));
    const auto stamp = fs::last_write_time(UserStyleFile("Base"));
    Choose("Base");
    dialog.OnEdit();
    EXPECT_EQ(edited, std::vector<std::string>({"Base"}));
    EXPECT_EQ(fs::last_write_time(UserStyleFile("Base")), stamp) << "a cancelled sheet writes nothing";

    keepEdits = true;
    // As a path this name would lead out of the styles folder into its parent, which is where the
    // next check looks.
    nextName = "../Escaped";
    dialog.OnCreate();
    EXPECT_FALSE(fs::exists(FabricStylesFolder().parent_path() / "Escaped.fabric.ST"));
    nextName.clear();
    dialog.OnCreate();
    // Neither the refused name nor the empty one has added a style.
    EXPECT_EQ(ListedNames(dialog), QStringList({"Base"}));
}

} // namespace
} // namespace corvantia
