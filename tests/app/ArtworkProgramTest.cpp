/*
 * Opens drawings and pictures through the application's own call for opening a file and checks
 * what arrives in the document: shapes become objects of a vector layer, while pixels and
 * metafiles become background pictures. Each test first writes its input into its own home folder,
 * then reads the document behind the returned window. Dialogs that hold up a call are answered by
 * timers set before that call. Messages to the user are collected in `prompts`, so a test can
 * demand a certain text or none at all. The screenshots serve the eye only; no check depends on
 * them.
 */
#include "DesignProgram.h"

#include "app/dialogs/ImageOptionsDlg.h"
#include "artwork/metafile/EmfFormat.h"
#include "artwork/metafile/EmfWriter.h"
#include "artwork/picture/Image.h"
#include "objects/core/ObjectTypes.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureFiles.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

/// Leaves a picture of the main window where CORVANTIA_RENDER_DIR names a folder.
void Screenshot(COru4App& app, CDesignDocument& design, const std::string& name)
{
    const char* folder = std::getenv("CORVANTIA_RENDER_DIR");
    if (!folder)
        return;
    // The redraw and the short run of the event loop let pending layout and paint work finish, so
    // the grab does not show an earlier state of the window.
    design.View()->DrawAll();
    QTest::qWait(50);
    app.MainFrame()->grab().save(QString::fromStdString((fs::path(folder) / name).string()));
}

// A drawing opened as a user opens any file becomes a vector layer of its own in a design window, with a unit per
// user unit where the drawing says so: a filled shape, strokes of two widths and a text.
TEST_F(DesignProgram, AnSvgDrawingOpensAsAVectorLayer)
{
    ASSERT_TRUE(started);
    app.MainFrame()->resize(1024, 768);
    app.MainFrame()->show();
    const fs::path path = home.Path() / "Drawing.svg";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // program opens the file. The page is 100 mm over 1000 user units, so one user unit is a tenth
    // of a millimetre.
    std::ofstream(path)
        << "<svg width=\"100mm\" height=\"100mm\" viewBox=\"0 0 1000 1000\" "
           "xmlns=\"http://www.w3.org/2000/svg\">"
           "<path fill=\"#3a6\" d=\"M100 100 h400 v300 h-400 z\"/>"
           "<path fill=\"none\" stroke=\"#a0a\" stroke-width=\"3\" d=\"M100 600 C300 450 500 750 700 600\"/>"
           "<path fill=\"none\" stroke=\"#036\" stroke-width=\"8\" d=\"M100 800 L700 800\"/>"
           "<text x=\"550\" y=\"350\" fill=\"#c03\" style=\"font-size:120px\">Team</text></svg>";
    CShellDocument* opened = app.OpenDocumentFile(path.string());
    // The cast below checks nothing at run time, so a failed opening has to end the test here.
    ASSERT_NE(opened, nullptr);
    auto& design = *static_cast<CDesignDocument*>(opened);
    ASSERT_EQ(design.Document().GetDesignCount(), 1);
    const CDesign& layer = *design.Document().GetDesign(0);
    EXPECT_EQ(layer.GetDesignType(), DesignType::Vector);
    // Four drawn elements give four children in the order of the file. The indices below rely on
    // both: the filled path is 0, the strokes are 1 and 2, the text is 3.
    ASSERT_EQ(layer.GetChildCount(), 4);
    EXPECT_EQ(layer.GetChild(0)->ObjectType(), ObjectTypeCode::kOutlineGroup);
    EXPECT_EQ(layer.GetChild(1)->ObjectType(), ObjectTypeCode::kVectorLine);
    EXPECT_EQ(layer.GetChild(2)->ObjectType(), ObjectTypeCode::kVectorLine);
    EXPECT_EQ(layer.GetChild(3)->ObjectType(), ObjectTypeCode::kVectorLettering) << "the text stays text";
    CRect2D bounds;
    layer.GetChild(0)->GetBoundingRect(bounds, 0);
    // The path runs `h400`, so the width must be 400 with no scaling. The absolute value keeps the
    // check independent of which side holds the larger number.
    EXPECT_NEAR(std::abs(bounds.right - bounds.left), 400.0, 1e-6);
    EXPECT_TRUE(prompts.messages.empty());
    design.Window()->showMaximized();
    Command(CommandId::ViewFitWindow)->trigger();
    Screenshot(app, design, "artwork-svg-opened.png");
}

// A drawing written back out as ".svg" and ".svgz" opens again as the same shapes in the same places.
TEST_F(DesignProgram, AnExportedDrawingOpensAgainAsTheSameShapes)
{
    ASSERT_TRUE(started);
    app.MainFrame()->resize(1024, 768);
    app.MainFrame()->show();
    const fs::path path = home.Path() / "Shapes.svg";
    // The small square lies inside the large one and is a hole under the even-odd rule. Both
    // belong to one path, so they count as one object and the drawing has three.
    std::ofstream(path) << "<svg width=\"100mm\" height=\"100mm\" viewBox=\"0 0 1000 1000\" "
                           "xmlns=\"http://www.w3.org/2000/svg\">"
                           "<path fill=\"#3a6\" fill-rule=\"evenodd\" d=\"M100 100 h400 v300 h-400 z "
                           "M200 200 h100 v100 h-100 z\"/>"
                           "<path fill=\"none\" stroke=\"#a0a\" stroke-width=\"3\" d=\"M100 600 L700 650\"/>"
                           "<path fill=\"none\" stroke=\"#036\" stroke-width=\"8\" d=\"M100 800 L700 800\"/></svg>";
    auto* opened = static_cast<CDesignDocument*>(app.OpenDocumentFile(path.string()));
    ASSERT_NE(opened, nullptr);
    // Both copies are compared with this layer, which belongs to the first document; nothing in
    // the test closes that document while the reference is in use.
    CDesign& original = *opened->Document().GetDesign(0);
    ASSERT_EQ(original.GetChildCount(), 3);

    for (const char* name : {"Copy.svg", "Copy.svgz"}) {
        SCOPED_TRACE(name);
        const fs::path copy = home.Path() / name;
        // The path is all that the export is given, so its extension alone tells the plain form
        // from the compressed one.
        ASSERT_TRUE(opened->ExportTo(copy));
        if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
            fs::copy_file(copy, fs::path(folder) / name, fs::copy_options::overwrite_existing);
        auto* again = static_cast<CDesignDocument*>(app.OpenDocumentFile(copy.string()));
        ASSERT_NE(again, nullptr);
        // Were the document that is already open handed back, the comparison below would hold the
        // drawing against itself and prove nothing.
        ASSERT_NE(again, opened);
        ASSERT_EQ(again->Document().GetDesignCount(), 1);
        again->Window()->showMaximized();
        Command(CommandId::ViewFitWindow)->trigger();
        Screenshot(app, *again, std::string(name) + ".png");
        CDesign& layer = *again->Document().GetDesign(0);
        // The loop uses one index for both layers, so a differing count must stop the test before
        // it.
        ASSERT_EQ(layer.GetChildCount(), original.GetChildCount());
        for (int i = 0; i < layer.GetChildCount(); ++i) {
            EXPECT_EQ(layer.GetChild(i)->ObjectType(), original.GetChild(i)->ObjectType()) << i;
            CRect2D before;
            CRect2D after;
            original.GetChild(i)->GetBoundingRect(before, 0);
            layer.GetChild(i)->GetBoundingRect(after, 0);
            // x stays; y moves by the same amount for every shape (the box of the page written round the drawing).
            EXPECT_NEAR(after.left, before.left, 0.01) << i;
            EXPECT_NEAR(after.right, before.right, 0.01) << i;
            // Heights are compared instead of positions because of that shift: a box from 100 to
            // 400 and one from 150 to 450 both give 300.
            EXPECT_NEAR(std::abs(after.top - after.bottom), std::abs(before.top - before.bottom), 0.01) << i;
        }
    }
    EXPECT_TRUE(prompts.messages.empty());
}

// A picture file that cannot be read says so by name; Retry offers another file, and cancelling that leaves no
// picture. Opened as the program starts, the file dialog outlives the start-up window that closes under it.
TEST_F(DesignProgram, AnUnreadablePictureSaysSoAndLeavesNoPicture)
{
    ASSERT_TRUE(started);
    const fs::path path = home.Path() / "Broken.PNG";
    // The text begins with the eight bytes of the PNG signature, so both the name and the start of
    // the file promise a PNG, but no image data follows.
    std::ofstream(path, std::ios::binary) << "\x89PNG\r\n\x1a\n not a picture";
    bool offered = false;
    // The timer is set first because the opening call does not return while the file dialog is up;
    // it fires inside the dialog's own event loop. Half a second is added to the recovery delay so
    // that the look for the dialog comes after that delay has run out.
    QTimer::singleShot(COru4App::kRecoveryDelay + std::chrono::milliseconds(500), [&offered] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            offered = true;
            // Rejecting the dialog is the user's Cancel, and it lets the opening call return.
            dialog->reject();
        }
    });
    CShellDocument* opened = app.OpenDocumentFile(path.string());
    EXPECT_TRUE(offered);
    ASSERT_FALSE(prompts.messages.empty());
    EXPECT_EQ(prompts.messages.front(), "Unable to load image--" + path.string());
    // Two results are accepted: no document at all, or a document that holds no picture.
    if (opened)
        EXPECT_TRUE(static_cast<CDesignDocument*>(opened)->Document().Pictures().empty());
}

// A picture file opened the same way becomes the design's background picture, shown, and the picture commands Save
// As and Edit Graphic are offered.
TEST_F(DesignProgram, APictureOpensAsABackgroundPicture)
{
    ASSERT_TRUE(started);
    app.MainFrame()->resize(1024, 768);
    app.MainFrame()->show();
    Picture picture(120, 80);
    // The picture is split at x = 60 into two opaque halves of different colours, which gives the
    // conversion further down two clear areas to trace.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            picture.SetPixel(x, y, x < 60 ? 0xff3366cc : 0xffcc6633);
    // The extension is in capitals, so opening this file also shows that the letter case of the
    // name does not matter.
    const fs::path path = home.Path() / "PHOTO.PNG";
    const auto encoded = EncodePicture(picture, "image/png");
    ASSERT_TRUE(encoded);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(encoded->data()), static_cast<std::streamsize>(encoded->size()));
    CShellDocument* opened = app.OpenDocumentFile(path.string());
    ASSERT_NE(opened, nullptr);
    auto& design = *static_cast<CDesignDocument*>(opened);
    // The checks that follow take the first picture of the list, which must not be empty.
    ASSERT_EQ(design.Document().Pictures().size(), 1u);
    EXPECT_TRUE(design.Document().Pictures().front()->IsShown());
    EXPECT_TRUE(Command(CommandId::PictureSaveAs)->isVisible());
    EXPECT_TRUE(Command(CommandId::EditGraphic)->isVisible());
    design.Window()->showMaximized();
    Command(CommandId::ViewFitWindow)->trigger();
    Screenshot(app, design, "artwork-picture-opened.png");

    // Converted to embroidery after the image processing options, the two colour areas become stitch objects of a
    // new design beside the picture, which stays.
    design.Document().SelectPicture(design.Document().Pictures().front().get());
    // The event loop has to run once after the selection, so that the state of the commands can
    // follow it before it is read.
    QTest::qWait(30);
    QAction* convert = Command(CommandId::ConvertVectorEmbroidery);
    ASSERT_TRUE(convert->isVisible());
    ASSERT_TRUE(convert->isEnabled());
    // The object bar offers the trace and the assistant, as no menu does.
    constexpr int kObjectBarId = 145;
    const QList<QAction*> objectBar = app.MainFrame()->ToolBar(kObjectBarId)->actions();
    EXPECT_TRUE(objectBar.contains(convert));
    EXPECT_TRUE(objectBar.contains(Command(CommandId::GraphicToEmbroidery)));
    bool optionsShown = false;
    // Triggering the conversion does not return until the modal options dialog is closed, so its
    // answer is arranged beforehand. The timer fires while the dialog is up, notes that it was
    // seen and accepts it.
    QTimer::singleShot(200, [&optionsShown] {
        auto* options = qobject_cast<CImageOptionsDlg*>(QApplication::activeModalWidget());
        // The cast gives null when no modal window is up or when it is of another kind; the flag
        // then stays false and the expectation after the trigger fails.
        if (!options)
            return;
        optionsShown = true;
        if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
            options->grab().save(QString::fromStdString((fs::path(folder) / "artwork-trace-options.png").string()));
        options->accept();
    });
    convert->trigger();
    QTest::qWait(50);
    EXPECT_TRUE(optionsShown);
    ASSERT_EQ(design.Document().GetDesignCount(), 1);
    CDesign& traced = *design.Document().GetDesign(0);
    // The lower bound leaves open into how many objects the trace divides the two areas.
    EXPECT_GE(traced.GetChildCount(), 1);
    EXPECT_EQ(design.Document().Pictures().size(), 1u);
    // Stitches and picture cover the same place, so the picture is hidden to leave the stitches
    // visible in the screenshot. Hiding does not remove it, and the count was checked before.
    design.Document().Pictures().front()->Show(false);
    design.Document().UpdateViews(nullptr, 0);
    Command(CommandId::ViewFitWindow)->trigger();
    Screenshot(app, design, "artwork-picture-traced.png");
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
        design.Document().SaveDesignImage(fs::path(folder) / "artwork-picture-traced-stitches.png", 512);
}

// Illustrator artwork opens as a vector layer too, in its paints.
TEST_F(DesignProgram, IllustratorArtworkOpensAsAVectorLayer)
{
    ASSERT_TRUE(started);
    app.MainFrame()->resize(1024, 768);
    app.MainFrame()->show();
    const fs::path path = home.Path() / "Artwork.ai";
    // In this format `k` sets the CMYK fill paint and `K` the stroke paint; `f` fills the path
    // before it and `S` strokes it. The file therefore holds two objects, a filled rectangle and a
    // stroked curve. Binary mode keeps the line ends as written.
    std::ofstream(path, std::ios::binary)
        << "%!PS-Adobe-3.0 EPSF-3.0\r\n%%Creator: Adobe Illustrator(R) 8.0\r\n%%BoundingBox: 0 0 300 200\r\n"
           "%%BeginSetup\r\n%%EndSetup\r\n0.8 0.1 0.6 0 k\r\n20 20 m\r\n280 20 L\r\n280 180 L\r\n20 180 L\r\nf\r\n"
           "0 0 0 1 K\r\n4 w\r\n20 100 m\r\n100 200 200 0 280 100 c\r\nS\r\n%%EOF\r\n";
    CShellDocument* opened = app.OpenDocumentFile(path.string());
    ASSERT_NE(opened, nullptr);
    auto& design = *static_cast<CDesignDocument*>(opened);
    ASSERT_EQ(design.Document().GetDesignCount(), 1);
    const CDesign& layer = *design.Document().GetDesign(0);
    EXPECT_EQ(layer.GetDesignType(), DesignType::Vector);
    ASSERT_EQ(layer.GetChildCount(), 2);
    // The curve is painted second, so it is child 1 and must arrive as a line, not as a filled
    // outline.
    EXPECT_EQ(layer.GetChild(1)->ObjectType(), ObjectTypeCode::kVectorLine);
    EXPECT_TRUE(prompts.messages.empty());
    design.Window()->showMaximized();
    Command(CommandId::ViewFitWindow)->trigger();
    Screenshot(app, design, "artwork-illustrator-opened.png");
}

// An enhanced metafile opens as a background picture that shows what the metafile draws.
TEST_F(DesignProgram, AMetafileOpensAsAPictureOfItsDrawing)
{
    ASSERT_TRUE(started);
    app.MainFrame()->resize(1024, 768);
    app.MainFrame()->show();
    EmfWriter writer;
    writer.CreateBrush(1, EmfStyle::BrushSolid, MakeColorRef(40, 160, 90));
    writer.Select(1);
    writer.Poly(EmfRecordType::Polygon, std::vector<CPoint2D>{{0, 0}, {600, 0}, {600, 400}, {0, 400}});
    writer.CreateBrush(2, EmfStyle::BrushSolid, MakeColorRef(230, 200, 40));
    // The ellipse takes the brush selected last. Without this call it would have the rectangle's
    // colour, and the pixel check below could not tell the two shapes apart.
    writer.Select(2);
    // The ellipse's centre is (300, 200), which is also the centre of the 600 by 400 rectangle
    // beneath it.
    writer.Box(EmfRecordType::Ellipse, 100, 50, 500, 350);
    const std::vector<std::uint8_t> bytes = writer.Finish();
    const fs::path path = home.Path() / "Drawing.emf";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    CShellDocument* opened = app.OpenDocumentFile(path.string());
    ASSERT_NE(opened, nullptr);
    auto& design = *static_cast<CDesignDocument*>(opened);
    ASSERT_EQ(design.Document().Pictures().size(), 1u);
    const CImage& picture = *design.Document().Pictures().front();
    EXPECT_TRUE(picture.IsShown());
    EXPECT_TRUE(picture.IsVectorImage());
    // Even a vector image needs pixels for display, and a null here means that none were made.
    const Picture* pixels = picture.GetDisplayPicture();
    ASSERT_NE(pixels, nullptr);
    // Half the width and half the height meet the ellipse at whatever size the metafile was turned
    // into pixels. A picture that lacked the ellipse would show 40, 160, 90 here.
    EXPECT_EQ(pixels->Pixel(pixels->Width() / 2, pixels->Height() / 2), ArgbOf(MakeColorRef(230, 200, 40)));
    design.Window()->showMaximized();
    Command(CommandId::ViewFitWindow)->trigger();
    Screenshot(app, design, "artwork-metafile-opened.png");
}

} // namespace
} // namespace corvantia::testing
