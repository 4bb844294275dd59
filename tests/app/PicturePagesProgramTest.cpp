/*
 * Opens the property sheet for two selected pictures in a running program and checks what a mixed
 * selection shows and changes. The fixture adds the pictures to the document; the test selects
 * both and triggers the properties command. That call stays inside the modal sheet until it
 * closes, so a timer armed beforehand works the sheet from within. Its findings travel back
 * through captured locals, which are compared once the command has returned.
 */
#include "DesignProgram.h"

#include "app/panels/classic/PicturePages.h"
#include "app/panels/classic/PropertySheet.h"
#include "artwork/picture/Image.h"
#include "platform/graphics/Picture.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

class PicturePagesProgram : public NewDesignProgram {
protected:
    CImage* Add(int dx, const char* name, bool shown)
    {
        auto picture = std::make_unique<CImage>();
        picture->SetBitmap(Picture(120, 80, 0xFF60A060));
        picture->Show(true);
        picture->SetTitle(name);
        picture->SetPathName(std::string("/pictures/") + name + ".png");
        picture->Move(dx, 0);
        picture->Show(shown);
        // Ownership moves into the document; the caller keeps a plain pointer for selecting and
        // measuring.
        return Doc().AddPicture(std::move(picture));
    }
    static double CentreX(const CImage& picture)
    {
        CRect2D rect;
        picture.GetBoundRect(rect);
        return rect.Centre().x;
    }
};

// Two pictures, one hidden: the sheet shows the three picture pages without the name, "Hide" mixed; scaled to
// 200 % the pictures lie twice as far apart.
TEST_F(PicturePagesProgram, TwoPicturesShowTheirPagesAndScaleApart)
{
    CImage* left = Add(-150, "left", true);
    CImage* right = Add(150, "right", false);
    Doc().SelectedPictures() = {left, right};
    Doc().UpdateViews(nullptr, 0);
    QAction* properties = Command(CommandId::PictureProperties);
    ASSERT_TRUE(properties->isVisible());
    const double before = CentreX(*right) - CentreX(*left);

    QStringList captions;
    // The start values of nameShown and hide are ones the expectations reject, so a callback that
    // never reaches the general page makes the test fail.
    bool nameShown = true;
    Qt::CheckState hide = Qt::Unchecked;
    // Must be armed before trigger(), which does not return while the sheet is open. A failing
    // ASSERT in here leaves just the lambda, not the test.
    QTimer::singleShot(150, [&] {
        auto* sheet = dynamic_cast<COru4PropertySheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        for (int i = 0; i < sheet->PageCount(); ++i)
            captions << QString::fromStdString(sheet->Page(i)->Caption());
        CGeneralPropGfx* general = nullptr;
        for (int i = 0; i < sheet->PageCount() && !general; ++i)
            if ((general = dynamic_cast<CGeneralPropGfx*>(sheet->Page(i))) != nullptr)
                sheet->SetActivePage(i);
        // Without closing the sheet here, its modal loop would keep trigger() from returning and
        // the test would hang.
        if (!general) {
            sheet->reject();
            return;
        }
        QTest::qWait(30);
        nameShown = general->findChild<QLineEdit*>()->isVisible();
        for (QCheckBox* box : general->findChildren<QCheckBox*>())
            if (box->text() == "Hide")
                hide = box->checkState();
        if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
            sheet->grab().save(QString::fromStdString((fs::path(folder) / "picture-general.png").string()));
        for (int i = 0; i < sheet->PageCount(); ++i)
            if (auto* scale = dynamic_cast<CScalePropGfx*>(sheet->Page(i))) {
                sheet->SetActivePage(i);
                QTest::qWait(30);
                // Typed as a user does: the proportional page makes the vertical follow.
                QLineEdit& horizontal = scale->HorizontalEdit();
                horizontal.setFocus();
                // Selecting the old value lets the typed digits replace it; Tab then takes the
                // focus away, which ends the edit as it does for a user.
                horizontal.selectAll();
                QTest::keyClicks(&horizontal, "200");
                QTest::keyClick(&horizontal, Qt::Key_Tab);
                QTest::qWait(30);
                if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
                    sheet->grab().save(QString::fromStdString((fs::path(folder) / "picture-scale.png").string()));
            }
        sheet->accept();
    });
    properties->trigger();
    QTest::qWait(50);
    EXPECT_EQ(captions.size(), 3) << captions.join(", ").toStdString();
    EXPECT_FALSE(nameShown) << "several pictures keep their own names";
    EXPECT_EQ(hide, Qt::PartiallyChecked);
    // At 200 % the distance between the centres doubles, with two units of tolerance for rounding.
    EXPECT_NEAR(CentreX(*right) - CentreX(*left), 2.0 * before, 2.0);
    EXPECT_FALSE(right->IsShown()) << "the mixed Hide changes neither";
}

} // namespace
} // namespace corvantia::testing
