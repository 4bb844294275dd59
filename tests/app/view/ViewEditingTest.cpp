#include "../AppTesting.h"

#include "app/view/InputKinds.h"
#include "app/view/Oru4View.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"

#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace corvantia::testing {
namespace {

/// The application and the program's object classes, before any window.
struct ProgramClasses {
    ProgramClasses()
    {
        TestApplication();
        RegisterDocumentClasses();
    }
};

/// A design window of its own on an empty project.
struct ViewFixture : ProgramClasses {
    ViewFixture()
    {
        document.SetProjectSize(2000, 2000);
        document.InsertDesign(false);
        view.resize(640, 480);
        view.show();
        view.DrawAll();
    }
    void Click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(view.viewport(), button, {}, at);
    }
    void Screenshot(const char* name)
    {
        view.DrawAll();
        view.grab().save(QString::fromStdString((std::filesystem::path(::testing::TempDir()) / name).string()));
    }

    COru4Doc document;
    COru4View view{document};
};

TEST(ViewEditing, TheWalkInputDigitizesARealWalkFromTheProjectDefaults)
{
    ViewFixture f;
    ASSERT_TRUE(IsInputKindAvailable(InputKind::kWalk));
    f.view.StartInputMethod(InputKind::kWalk);
    EXPECT_EQ(f.document.GetEditMode(), 0);
    for (const QPoint at : {QPoint(120, 360), QPoint(260, 120), QPoint(400, 360), QPoint(540, 120)})
        f.Click(at);
    QTest::keyClick(&f.view, Qt::Key_Return);
    ASSERT_EQ(f.view.ObjectBeingDigitized(), nullptr);
    CDesign* design = f.document.GetDesign(0);
    ASSERT_EQ(design->GetChildCount(), 1);
    COutlines* walk = design->GetChild(0);
    EXPECT_EQ(walk->ObjectType(), InputKind::kWalk);
    EXPECT_EQ(walk->MainPoints().size(), 4u);
    EXPECT_GT(walk->GetStitchCount(), 20);
    f.Screenshot("view-walk.png");
}

} // namespace
} // namespace corvantia::testing
