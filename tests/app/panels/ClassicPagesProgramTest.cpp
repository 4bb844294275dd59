#include "app/DesignProgram.h"
#include "app/frame/CommandActions.h"
#include "app/frame/Commands.h"
#include "app/panels/classic/CornersProp.h"
#include "app/panels/classic/PropertySheet.h"
#include "document/pages/PageContext.h"
#include "objects/columns/Column.h"
#include "objects/core/design/Design.h"

#include <QContextMenuEvent>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

class ClassicPagesProgram : public NewDesignProgram { };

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
    Doc().Selection() = columns;

    QToolButton* button = nullptr;
    for (QObject* associated : Command(CommandId::InsertColumn1)->associatedObjects())
        if (auto* each = qobject_cast<QToolButton*>(associated); each && each->isVisible())
            button = each;
    ASSERT_NE(button, nullptr);
    int tabs = 0;
    Qt::CheckState miter = Qt::Unchecked;
    QTimer::singleShot(50, [&] {
        auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        tabs = sheet->PageCount();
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
    EXPECT_EQ(tabs, 2) << "position and corners";
    EXPECT_EQ(miter, Qt::PartiallyChecked) << "one column mitred, one not";
    EXPECT_EQ(static_cast<CColumn*>(columns[1])->m_nCornerFlags, 0x2) << "cancel changes nothing";
}

} // namespace
} // namespace corvantia::testing
