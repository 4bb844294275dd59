/*
 * Checks what the main frame does as design windows come, change and go: which document the docked
 * bars are attached to, whether commands still work once the documents are replaced, and how the
 * maximised state passes from a closed window to the next one. The bar test adds a page that logs
 * each attachment and reads that log; the window-state test reads the profile, which is written
 * when a window closes. The About box blocks its command, so a timer reads it and closes it from
 * inside.
 */
#include "DesignProgram.h"

#include "app/bars/SizingTabCtrlBar.h"
#include "app/frame/ChildFrame.h"
#include "app/shell/SplashWnd.h"
#include "platform/settings/SettingsProfile.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>

#include <cstdlib>

namespace corvantia {
namespace {

using testing::DesignProgram;

// The id under which the main frame finds the dock bar that the listening page joins.
constexpr int kProjectBarId = 101;

/// A page that keeps what the bar told it.
class ListeningPage final : public QLabel, public CDockedView {
public:
    // Logs the pointer without following it, so an entry can still be compared after its document
    // is gone.
    int AttachDocument(bool detach, COru4DocInterface* document) override
    {
        calls.emplace_back(detach, document);
        return 0;
    }
    std::vector<std::pair<bool, COru4DocInterface*>> calls;
};

TEST_F(DesignProgram, TheBarsFollowTheActiveDesignWindowAndLetGoAfterTheLast)
{
    ASSERT_TRUE(started);
    CSizingTabCtrlBar* bar = app.MainFrame()->DockBar(kProjectBarId);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    auto* page = new ListeningPage;
    ASSERT_TRUE(bar->AddPage("Listening", 0, page));
    // Documents returns its vector by value, so closing windows does not change the list being
    // walked.
    for (CShellDocument* open : Designs().Documents())
        static_cast<CDesignDocument*>(open)->Window()->close();
    Settle();
    // Drops what the start-up documents and the new page caused, leaving only the calls made by
    // the steps below.
    page->calls.clear();

    Command(CommandId::FileNew)->trigger();
    CDesignDocument* first = Designs().ActiveDesign();
    Command(CommandId::FileNew)->trigger();
    CDesignDocument* second = Designs().ActiveDesign();
    ASSERT_NE(first, second);
    EXPECT_NE(qobject_cast<CChildFrame*>(second->Window()), nullptr) << "a design window is a child frame";
    ASSERT_FALSE(page->calls.empty());
    // Only the latest call is compared, since the number of calls on the way there is not fixed.
    // False means attached.
    EXPECT_EQ(page->calls.back(), std::make_pair(false, second->DocumentInterface()));

    Area().setActiveSubWindow(first->Window());
    EXPECT_EQ(page->calls.back(), std::make_pair(false, first->DocumentInterface()));

    page->calls.clear();
    first->Window()->close();
    Settle();
    second->Window()->close();
    Settle();
    // Detached, with no document. Closing the first window must not produce this pair, because the
    // second is still open; closing the second must, exactly once.
    const std::pair<bool, COru4DocInterface*> letGo{true, nullptr};
    const auto released = std::count(page->calls.begin(), page->calls.end(), letGo);
    EXPECT_EQ(released, 1) << "closing the last design window lets go of it once";
    EXPECT_EQ(page->calls.back(), letGo);
}

TEST_F(DesignProgram, CommandsOfReplacedDocumentsNoLongerReachThem)
{
    ASSERT_TRUE(started);
    // Takes the documents away while the frame and its commands live on, so each command below has
    // to find out for itself that there is nothing to act on.
    app.SetDocuments(nullptr);
    EXPECT_FALSE(app.Documents().Available());
    // Nothing is compared in this loop; getting through it without a crash is the check.
    for (CommandId id :
        {CommandId::FileNew, CommandId::FileSave, CommandId::EditUndo, CommandId::EditPaste, CommandId::FilePrint})
        Command(id)->trigger();
    Area().closeAllSubWindows();
    Settle();
    EXPECT_TRUE(app.Documents().Documents().empty());
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

using testing::DesignProgram;

TEST_F(DesignProgram, DesignWindowsOpenMaximisedAsTheLastOneClosedWas)
{
    ASSERT_TRUE(started);
    app.MainFrame()->show();
    Command(CommandId::FileNew)->trigger();
    CDesignDocument* first = Designs().ActiveDesign();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Window()->isMaximized()) << "a first start opens design windows maximised";

    // The state has to change before the close, because closing is what writes it to the profile.
    first->Window()->showNormal();
    first->Window()->close();
    Settle();
    // The default of -1 differs from both stored values, so a key that was never written fails the
    // check too.
    EXPECT_EQ(app.AppHost().Profile().GetInt("ChildFrame", "Max", -1), 0);
    Command(CommandId::FileNew)->trigger();
    CDesignDocument* second = Designs().ActiveDesign();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->Window()->isMaximized()) << "the last window closed was left in its own size";

    second->Window()->showMaximized();
    second->Window()->close();
    Settle();
    EXPECT_EQ(app.AppHost().Profile().GetInt("ChildFrame", "Max", -1), 1);
}

TEST_F(DesignProgram, HelpAboutShowsTheProgramsPresentation)
{
    ASSERT_TRUE(started);
    app.MainFrame()->show();
    QString caption;
    QStringList texts;
    // Queued before the command, which does not return until the About box closes. The captured
    // locals stay alive because the test is waiting in that command.
    QTimer::singleShot(100, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* about = qobject_cast<CAboutDlg*>(window);
            if (!about || !about->isVisible())
                continue;
            caption = about->windowTitle();
            // The ids are the labels' object names. Texts are collected in this order, so texts[0]
            // comes from 1403 and texts[1] from 1402; a missing label is left out and shows up in
            // the count of 4.
            for (const char* id : {"1403", "1402", "1404", "1481"})
                if (auto* label = about->findChild<QLabel*>(id))
                    texts << label->text();
            if (const char* folder = std::getenv("CORVANTIA_SCREENSHOT_DIR"))
                about->grab().save(QString("%1/about.png").arg(folder));
            // Without this click the box would stay open and the command would never return.
            QTest::mouseClick(about->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        }
    });
    Command(CommandId::AppAbout)->trigger();
    const QString title = QString::fromStdString(app.MainFrame()->GetProductTitle());
    EXPECT_EQ(caption, "About " + title);
    EXPECT_EQ(Command(CommandId::AppAbout)->text(), "About " + title);
    ASSERT_EQ(texts.size(), 4);
    EXPECT_EQ(texts[0], title);
    EXPECT_EQ(title, "Corvantia") << "the product, not the design window that the caption names too";
    EXPECT_TRUE(texts[1].startsWith("Version ")) << texts[1].toStdString();
}

} // namespace
} // namespace corvantia
