#include "DesignProgram.h"

#include "app/bars/SizingTabCtrlBar.h"
#include "app/frame/ChildFrame.h"

#include <QLabel>
#include <QMdiSubWindow>

namespace corvantia {
namespace {

using testing::DesignProgram;

constexpr int kProjectBarId = 101;

/// A page that keeps what the bar told it.
class ListeningPage final : public QLabel, public CDockedView {
public:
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
    for (CShellDocument* open : Designs().Documents())
        static_cast<CDesignDocument*>(open)->Window()->close();
    Settle();
    page->calls.clear();

    Command(CommandId::FileNew)->trigger();
    CDesignDocument* first = Designs().ActiveDesign();
    Command(CommandId::FileNew)->trigger();
    CDesignDocument* second = Designs().ActiveDesign();
    ASSERT_NE(first, second);
    EXPECT_NE(qobject_cast<CChildFrame*>(second->Window()), nullptr) << "a design window is a child frame";
    ASSERT_FALSE(page->calls.empty());
    EXPECT_EQ(page->calls.back(), std::make_pair(false, second->DocumentInterface()));

    Area().setActiveSubWindow(first->Window());
    EXPECT_EQ(page->calls.back(), std::make_pair(false, first->DocumentInterface()));

    page->calls.clear();
    first->Window()->close();
    Settle();
    second->Window()->close();
    Settle();
    const std::pair<bool, COru4DocInterface*> letGo{true, nullptr};
    const auto released = std::count(page->calls.begin(), page->calls.end(), letGo);
    EXPECT_EQ(released, 1) << "closing the last design window lets go of it once";
    EXPECT_EQ(page->calls.back(), letGo);
}

TEST_F(DesignProgram, CommandsOfReplacedDocumentsNoLongerReachThem)
{
    ASSERT_TRUE(started);
    app.SetDocuments(nullptr);
    EXPECT_FALSE(app.Documents().Available());
    for (CommandId id :
        {CommandId::FileNew, CommandId::FileSave, CommandId::EditUndo, CommandId::EditPaste, CommandId::FilePrint})
        Command(id)->trigger();
    Area().closeAllSubWindows();
    Settle();
    EXPECT_TRUE(app.Documents().Documents().empty());
}

} // namespace
} // namespace corvantia
