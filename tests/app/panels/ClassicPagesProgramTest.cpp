#include "app/DesignProgram.h"
#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/panels/classic/ColumnProp.h"
#include "app/panels/classic/CornersProp.h"
#include "app/panels/classic/FillProp.h"
#include "app/panels/classic/PropertySheet.h"
#include "app/panels/classic/StitchProp.h"
#include "document/pages/PageContext.h"
#include "objects/columns/Column.h"
#include "objects/core/design/Design.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Walk.h"
#include "styles/StyleDefaults.h"

#include <QContextMenuEvent>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

class ClassicPagesProgram : public NewDesignProgram {
protected:
    QToolButton* VisibleButton(CommandId command)
    {
        for (QObject* associated : Command(command)->associatedObjects())
            if (auto* each = qobject_cast<QToolButton*>(associated); each && each->isVisible())
                return each;
        return nullptr;
    }
    void RightClick(QToolButton& button)
    {
        const QPoint centre = button.rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, centre, button.mapToGlobal(centre));
        QApplication::sendEvent(&button, &event);
    }
    /// Shows the sheet's fill page and answers it; null when the sheet has none.
    static CFillProp* ShowFillPage(COru4PropertySheet& sheet)
    {
        for (int index = 0; index < sheet.PageCount(); ++index)
            if (dynamic_cast<CFillProp*>(sheet.Page(index))) {
                sheet.SetActivePage(index);
                return static_cast<CFillProp*>(sheet.ActivePage());
            }
        return nullptr;
    }
    static void Shot(QWidget& widget, const char* name)
    {
        const auto shot = std::filesystem::temp_directory_path() / name;
        widget.grab().save(QString::fromStdString(shot.string()));
    }
};

TEST_F(ClassicPagesProgram, ARightClickOnTheWalkToolEditsTheSelectedWalkOnTheStitchPage)
{
    if (!Command(CommandId::ViewInputBar)->isChecked())
        Command(CommandId::ViewInputBar)->trigger();
    Command(CommandId::InsertWalk)->trigger();
    for (const QPoint at : {QPoint(150, 150), QPoint(600, 180), QPoint(700, 500)})
        Click(at);
    QTest::keyClick(view, Qt::Key_Return);
    Command(CommandId::EditMode)->trigger();
    CWalk* walk = First<CWalk>();
    ASSERT_NE(walk, nullptr);
    Doc().Selection() = {walk};
    const std::size_t normalStitches = walk->Stitches().size();
    const int steps = Doc().GetUndoCount();

    QToolButton* button = VisibleButton(CommandId::InsertWalkStitch);
    ASSERT_NE(button, nullptr);
    std::string shownType;
    QTimer::singleShot(50, [&] {
        auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        auto* page = dynamic_cast<CStitchProp*>(sheet->ActivePage());
        ASSERT_NE(page, nullptr);
        shownType = page->TypeList().currentText().toStdString();
        QComboBox& type = page->TypeList();
        type.setCurrentIndex(type.findText("Bean"));
        emit type.activated(type.currentIndex());
        QComboBox& bean = page->BeanList();
        bean.setCurrentIndex(bean.findText("5"));
        emit bean.activated(bean.currentIndex());
        QTest::qWait(20);
        Shot(*sheet, "classic-stitch-sheet.png");
        sheet->accept();
    });
    RightClick(*button);
    EXPECT_EQ(shownType, "Normal");
    walk = First<CWalk>();
    EXPECT_EQ(walk->GetWalkType(), RunKind::kBean);
    EXPECT_EQ(walk->GetBeanPasses(), 5.0);
    EXPECT_GT(walk->Stitches().size(), normalStitches * 3) << "every stitch is sewn five times";
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    QTest::qWait(50);
    Shot(*view, "classic-stitch-bean-view.png");
    Doc().Undo();
    EXPECT_EQ(First<CWalk>()->GetWalkType(), RunKind::kNormal);
    EXPECT_EQ(First<CWalk>()->Stitches().size(), normalStitches);
}

TEST_F(ClassicPagesProgram, ARightClickOnTheFillToolChangesTheSelectedFillsStandardFillInOneStep)
{
    if (!Command(CommandId::ViewInputBar)->isChecked())
        Command(CommandId::ViewInputBar)->trigger();
    DigitizeFill();
    Command(CommandId::EditMode)->trigger();
    COutlineGroup* fill = First<COutlineGroup>();
    ASSERT_NE(fill, nullptr);
    Doc().Selection() = {fill};
    const int stitches = fill->GetStitchCount();
    const int steps = Doc().GetUndoCount();
    QToolButton* button = VisibleButton(CommandId::InsertComplexFill);
    ASSERT_NE(button, nullptr);

    // Cancel first: nothing changes.
    QTimer::singleShot(50, [&] {
        auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        CFillProp* page = ShowFillPage(*sheet);
        if (!page)
            sheet->reject();
        ASSERT_NE(page, nullptr);
        page->DensityEdit().setText("1");
        emit page->DensityEdit().textEdited("1");
        sheet->reject();
    });
    RightClick(*button);
    Command(CommandId::EditMode)->trigger();
    fill = First<COutlineGroup>();
    EXPECT_EQ(fill->GetStitchCount(), stitches);
    EXPECT_EQ(Doc().GetUndoCount(), steps);

    Doc().Selection() = {fill};
    QString shownType;
    QTimer::singleShot(50, [&] {
        auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        CFillProp* page = ShowFillPage(*sheet);
        if (!page)
            sheet->reject();
        ASSERT_NE(page, nullptr);
        shownType = page->StitchTypeList().currentText();
        QComboBox& fills = page->FillList();
        fills.setCurrentIndex(fills.findText("5) Fill 5"));
        emit fills.activated(fills.currentIndex());
        QTest::qWait(20);
        Shot(*sheet, "classic-fill-sheet.png");
        sheet->accept();
    });
    RightClick(*button);
    EXPECT_EQ(shownType, "Standard");
    fill = First<COutlineGroup>();
    EXPECT_EQ(fill->Style().Params.MainFill.NumPartLine, 5);
    EXPECT_DOUBLE_EQ(fill->Style().Params.MainFill.Density, 3.0);
    EXPECT_NE(fill->GetStitchCount(), stitches);
    EXPECT_EQ(Doc().GetUndoCount(), steps + 1);
    QTest::qWait(50);
    Shot(*view, "classic-fill-view.png");
}

TEST_F(ClassicPagesProgram, ARightClickOnColumnOneOpensTheCornersOfTheSelectedColumns)
{
    if (!Command(CommandId::ViewInputBar)->isChecked())
        Command(CommandId::ViewInputBar)->trigger();
    // Two columns digitised with the mouse, the second with a mitred corner.
    for (const int top : {150, 450}) {
        Command(CommandId::InsertColumn1)->trigger();
        for (const QPoint at : {QPoint(150, top), QPoint(150, top + 60), QPoint(450, top), QPoint(450, top + 60),
                 QPoint(700, top + 150), QPoint(700, top + 210)})
            Click(at);
        QTest::keyClick(view, Qt::Key_Return);
    }
    Command(CommandId::EditMode)->trigger();
    std::vector<COutlines*> columns;
    for (const auto& child : Doc().GetDesign(0)->Children())
        if (dynamic_cast<CColumn*>(child.get()))
            columns.push_back(child.get());
    ASSERT_EQ(columns.size(), 2u);
    static_cast<CColumn*>(columns[1])->m_nCornerFlags = 0x2;
    columns[1]->m_stitchParam.m_dDensity += 1.0;
    Doc().Selection() = columns;

    QToolButton* button = nullptr;
    for (QObject* associated : Command(CommandId::InsertColumn1)->associatedObjects())
        if (auto* each = qobject_cast<QToolButton*>(associated); each && each->isVisible())
            button = each;
    ASSERT_NE(button, nullptr);
    int tabs = 0;
    Qt::CheckState miter = Qt::Unchecked;
    QString density;
    QTimer::singleShot(50, [&] {
        auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        tabs = sheet->PageCount();
        auto* column = dynamic_cast<CColumnProp*>(sheet->ActivePage());
        ASSERT_NE(column, nullptr) << "the set opens on the column page";
        density = column->DensityEdit().text();
        sheet->SetActivePage(1);
        miter = static_cast<CCornersProp&>(*sheet->ActivePage()).MiterCheck(false).checkState();
        QTest::qWait(20);
        const auto shot = std::filesystem::temp_directory_path() / "classic-corners-sheet.png";
        sheet->grab().save(QString::fromStdString(shot.string()));
        sheet->reject();
    });
    const QPoint centre = button->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, centre, button->mapToGlobal(centre));
    QApplication::sendEvent(button, &event);
    EXPECT_EQ(tabs, 8) << "column, corners, lock, view, position, scale, status and align";
    EXPECT_EQ(density, "0") << "the densities differ";
    EXPECT_EQ(miter, Qt::PartiallyChecked) << "one column mitred, one not";
    EXPECT_EQ(static_cast<CColumn*>(columns[1])->m_nCornerFlags, 0x2) << "cancel changes nothing";
}

} // namespace
} // namespace corvantia::testing
