#include "DesignProgram.h"

#include "app/view/InputKinds.h"
#include "document/patterns/Custom.h"
#include "document/patterns/CustomFactory.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/PatternLibrary.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorFill.h"

#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <filesystem>

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::FileDialogAnswer;
using testing::NewDesignProgram;

constexpr int kCondensedFilterEntry = 4;
constexpr double kEntryExitInset = 80;

/// The program with a custom of two shapes side by side in the user's library, placed with the Custom Shape menu.
class CustomShapesProgram : public NewDesignProgram {
protected:
    void SetUp() override
    {
        NewDesignProgram::SetUp();
        auto* library = dynamic_cast<CCustomFactory*>(GetPatternLibrary());
        ASSERT_NE(library, nullptr);
        CVectorFill star(nullptr);
        CVectorFill square(nullptr);
        ASSERT_TRUE(CCustom::MakeStar(star, 0, 0, 300, 300, false));
        ASSERT_TRUE(CCustom::MakeRectangle(square, 400, 0, 600, 200));
        auto badge = std::make_unique<CPatternFill>();
        badge->SetOutlines({&star, &square}, 1.0);
        badge->SetNameAndDensity("Badge", 3.5);
        badge->m_categories = {"Emblems"};
        library->AddPatternFill(std::move(badge), nullptr);
    }

    /// Opens Custom Shape's menu and chooses the entry of the category, as the user does.
    bool ChooseFromMenu(const QString& category, const QString& entry)
    {
        bool chosen = false;
        QTimer::singleShot(200, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* item : menu->actions())
                if (item->menu() && item->text() == category)
                    for (QAction* inner : item->menu()->actions()) {
                        menu->grab().save(
                            QString::fromStdString((fs::temp_directory_path() / "custom-shape-menu.png").string()));
                        item->menu()->grab().save(
                            QString::fromStdString((fs::temp_directory_path() / "custom-shape-submenu.png").string()));
                        if (inner->text() == entry) {
                            inner->trigger();
                            chosen = true;
                        }
                    }
            menu->close();
        });
        Command(CommandId::CustomShape)->trigger();
        return chosen;
    }

    /// A press, a move and a release far from the press, through the window's own events.
    void Place(QPoint from, QPoint to, bool escape = false)
    {
        QWidget* target = view->viewport();
        QTimer::singleShot(120, target, [target, to] { QTest::mouseMove(target, to); });
        QTimer::singleShot(240, target, [target, to, escape] {
            if (escape)
                QTest::keyClick(target, Qt::Key_Escape);
            else
                QTest::mouseRelease(target, Qt::LeftButton, {}, to);
        });
        QTest::mousePress(target, Qt::LeftButton, {}, from);
        QTest::qWait(360);
    }

    std::vector<COutlines*> Objects(COru4Doc& document)
    {
        std::vector<COutlines*> objects;
        for (const auto& each : document.Designs())
            for (const auto& child : each->Children())
                objects.push_back(child.get());
        return objects;
    }

    static CRect2D Bounds(COutlines& object)
    {
        CRect2D r;
        object.GetBoundingRect(r, 0);
        return {
            std::min(r.left, r.right), std::max(r.left, r.right), std::min(r.top, r.bottom), std::max(r.top, r.bottom)};
    }

    void Screenshot(const std::string& name)
    {
        view->DrawAll();
        QTest::qWait(300);
        app.MainFrame()->grab().save(QString::fromStdString((fs::temp_directory_path() / name).string()));
    }
};

TEST_F(CustomShapesProgram, ACustomChosenFromTheMenuIsDraggedToSizeAsFillsThatUndoAndReopen)
{
    view->StartInputMethod(InputKind::kComplexFill);
    ASSERT_TRUE(Command(CommandId::CustomShape)->isVisible());
    ASSERT_TRUE(ChooseFromMenu("Emblems", "Badge"));

    // Escape while sizing places nothing.
    Place({200, 150}, {500, 400}, true);
    EXPECT_TRUE(Objects(Doc()).empty());

    ASSERT_TRUE(ChooseFromMenu("Emblems", "Badge"));
    const QPoint from(200, 150);
    const QPoint to(500, 400);
    Place(from, to);
    const std::vector<COutlines*> placed = Objects(Doc());
    ASSERT_EQ(placed.size(), 2u) << "each shape of the custom becomes an object";
    CRect2D all = Bounds(*placed[0]);
    for (COutlines* object : placed) {
        EXPECT_EQ(object->ObjectType(), ObjectTypeCode::kOutlineGroup);
        EXPECT_GT(object->GetStitchCount(), 50);
        const CRect2D box = Bounds(*object);
        all = {std::min(all.left, box.left), std::max(all.right, box.right), std::min(all.top, box.top),
            std::max(all.bottom, box.bottom)};
    }
    // The two shapes together fill the dragged box, the square on the right.
    const CPoint2D a = view->DesignFromDevice(from.x(), from.y());
    const CPoint2D b = view->DesignFromDevice(to.x(), to.y());
    EXPECT_NEAR(all.left, std::min(a.x, b.x), 3);
    EXPECT_NEAR(all.right, std::max(a.x, b.x), 3);
    EXPECT_NEAR(all.top, std::min(a.y, b.y), 3);
    EXPECT_NEAR(all.bottom, std::max(a.y, b.y), 3);
    EXPECT_NEAR(Bounds(*placed[1]).right, all.right, 0.5);
    EXPECT_LT(Bounds(*placed[0]).left, Bounds(*placed[1]).left);
    Screenshot("custom-shape-placed.png");

    Command(CommandId::EditUndo)->trigger();
    EXPECT_TRUE(Objects(Doc()).empty()) << "one undo step takes the whole custom away";
    Command(CommandId::EditRedo)->trigger();
    const std::vector<COutlines*> redone = Objects(Doc());
    ASSERT_EQ(redone.size(), 2u);

    FileDialogAnswer answer(kCondensedFilterEntry, (home.Path() / "badge").string());
    Command(CommandId::FileSaveAs)->trigger();
    ASSERT_TRUE(answer.answered);
    auto* read = static_cast<CDesignDocument*>(app.OpenDocumentFile((home.Path() / "badge.dav").string()));
    ASSERT_NE(read, nullptr);
    const std::vector<COutlines*> reopened = Objects(read->Document());
    ASSERT_EQ(reopened.size(), 2u);
    for (std::size_t i = 0; i < reopened.size(); ++i) {
        EXPECT_EQ(reopened[i]->ObjectType(), ObjectTypeCode::kOutlineGroup);
        EXPECT_NEAR(Bounds(*reopened[i]).left, Bounds(*redone[i]).left, 1);
        EXPECT_NEAR(Bounds(*reopened[i]).right, Bounds(*redone[i]).right, 1);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(CustomShapesProgram, TheShapesCategoryOffersTheBuiltInShapesWhoseFillsEnterAndLeaveInsideTheirBox)
{
    view->StartInputMethod(InputKind::kComplexFill);
    ASSERT_TRUE(ChooseFromMenu("Shapes", "Star"));
    Place({200, 150}, {500, 400});
    const std::vector<COutlines*> placed = Objects(Doc());
    ASSERT_EQ(placed.size(), 1u);
    auto* fill = dynamic_cast<COutlineGroup*>(placed[0]);
    ASSERT_NE(fill, nullptr);
    const CRect2D box = Bounds(*fill);
    // The fill keeps its entry in the point it archives as its exit.
    const CPoint2D entry = fill->GetExitPointPtr()->GetPoint();
    const CPoint2D exit = fill->GetEntryPointPtr()->GetPoint();
    EXPECT_NEAR(entry.x, box.left + kEntryExitInset, 0.5);
    EXPECT_NEAR(entry.y, box.top, 0.5);
    EXPECT_NEAR(exit.x, box.right - kEntryExitInset, 0.5);
    EXPECT_NEAR(exit.y, box.bottom, 0.5);
    Screenshot("custom-shape-star.png");
}

TEST_F(CustomShapesProgram, TheToolTipOfCustomShapeNamesTheShapeChosen)
{
    QAction* command = Command(CommandId::CustomShape);
    QToolButton* button = nullptr;
    for (QObject* associated : command->associatedObjects())
        if (auto* shown = qobject_cast<QToolButton*>(associated); shown && shown->defaultAction() == command)
            button = shown;
    ASSERT_NE(button, nullptr);
    // The tip is read as the pointer comes over the button.
    const auto tipOnHover = [button] {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(button, &enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        return button->toolTip();
    };
    view->StartInputMethod(InputKind::kComplexFill);
    ASSERT_TRUE(ChooseFromMenu("Emblems", "Badge"));
    EXPECT_EQ(tipOnHover(), "Custom Shape - Badge");
    ASSERT_TRUE(ChooseFromMenu("Shapes", "Star"));
    EXPECT_EQ(tipOnHover(), "Custom Shape - Star");
    ASSERT_TRUE(ChooseFromMenu("Shapes", "Ellipse"));
    EXPECT_EQ(tipOnHover(), "Custom Shape - Ellipse");
}

} // namespace
} // namespace corvantia
