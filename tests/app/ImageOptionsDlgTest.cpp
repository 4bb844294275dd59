/*
 * Checks the image options dialog against a picture whose colours are known. FourSquares paints
 * the picture, PreviewedPicture runs the interpreter over it in preview, and the options object
 * joins that result to the dialog. The test then works the dialog's controls and reads the effect
 * from the options and from the image parameters, some of it at once and some after OK.
 */
#include "AppTesting.h"

#include "app/dialogs/ColourOrderWidget.h"
#include "app/dialogs/ImageOptionsDlg.h"
#include "interpreter/interface/OIParams.h"
#include "interpreter/picture/ImageInterpreter.h"
#include "interpreter/picture/ImageOptions.h"
#include "platform/graphics/Picture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace corvantia {
namespace {

/// Four squares of colour on white.
Picture FourSquares()
{
    const ColorRef colours[]
        = {MakeColorRef(220, 20, 20), MakeColorRef(20, 160, 40), MakeColorRef(20, 40, 210), MakeColorRef(240, 200, 20)};
    Picture picture(400, 100, ArgbOf(kWhite));
    // Square i covers x from i * 100 + 20 to i * 100 + 79 and y from 20 to 79; square 2, for
    // example, spans x 220 to 279. A white margin of 20 pixels is left around each.
    for (int i = 0; i < 4; ++i)
        for (int y = 20; y < 80; ++y)
            for (int x = 20; x < 80; ++x)
                picture.SetPixel(i * 100 + x, y, ArgbOf(colours[i]));
    return picture;
}

// The image parameters point at the picture held in the same object, so an instance must stay
// where it was made: a copy would still point at the first one's picture.
struct PreviewedPicture {
    Picture picture = FourSquares();
    interpreter::OIImageParams image;
    interpreter::OITraceParams trace;
    interpreter::CImageInterpreter interpreter;

    PreviewedPicture()
    {
        // Ten units to a pixel: 400 by 100 pixels fill 4000 by 1000.
        image.rect = {0, 0, 4000, 1000};
        image.bitmap = &picture;
        image.nColors = -50;
        interpreter::CImageInterpreter::RunOptions preview;
        preview.preview = true;
        interpreter.Run(image, trace, preview);
    }
};

TEST(ImageOptionsDlg, ShowsTheColoursInSewingOrderAndReducesAgainWhenTheCountChanges)
{
    testing::TestApplication();
    PreviewedPicture previewed;
    interpreter::CImageOptions options(previewed.interpreter, previewed.image, previewed.trace, false);
    options.Load();
    options.m_nColourCount = previewed.interpreter.ColourCount();
    options.FillColourWindow();
    CImageOptionsDlg dialog(options);
    EXPECT_TRUE(dialog.OutputList()->isHidden());
    EXPECT_FALSE(dialog.SpecifyBox()->isChecked());
    EXPECT_EQ(dialog.ColourCountBox()->value(), 4);
    EXPECT_EQ(options.Grid().Count(), 4);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
        dialog.grab().save(QString::fromStdString((std::filesystem::path(folder) / "image-options.png").string()));

    // A swatch dragged from the first cell onto the third.
    const unsigned long first = options.Grid().GetColour(0);
    CColourOrderWidget* grid = dialog.ColourOrder();
    const QPoint origin = grid->contentsRect().topLeft();
    // The press lands in cell 0 and the release, 50 pixels to the right in the same row, in cell
    // 2.
    QTest::mousePress(grid, Qt::LeftButton, {}, origin + QPoint(10, 10));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, origin + QPoint(60, 10));
    EXPECT_EQ(options.Grid().GetColour(2), first);

    dialog.SpecifyBox()->click();
    // A new count acts at once: the grid goes from 4 colours to 2 and the image parameters follow.
    dialog.ColourCountBox()->setValue(2);
    EXPECT_EQ(options.Grid().Count(), 2);
    EXPECT_EQ(previewed.image.nColors, 2);

    dialog.FilterSlider()->setValue(90);
    EXPECT_EQ(previewed.image.nFilterLevel, 50) << "filtering takes effect on OK";
    // exec() blocks until the dialog is closed, so the OK is queued beforehand and runs inside its
    // event loop.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    dialog.exec();
    EXPECT_EQ(options.m_nFilterLevel, 90);
}

} // namespace
} // namespace corvantia
