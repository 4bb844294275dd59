/*
 * Writes design files in older layouts, opens them in the program and checks that their letterings
 * come back whole and can be retyped. The first test checks text, letter count and stitches after
 * opening. The second stores a straight and a bent lettering, gives both new text through the
 * properties sheet and compares size, place and bend with values measured before the file was
 * written.
 */
#include "DesignProgram.h"

#include "app/panels/LetterTreePages.h"
#include "app/panels/ObjectPropertiesDlg.h"
#include "document/NativeDesignFile.h"
#include "document/UpdateHints.h"
#include "formats/io/StitchFileIO.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/Letter.h"
#include "lettering/object/Lettering.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PngFile.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "styles/PrjDefaults.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

/// A design file of the oldest older version holding a two-line lettering in an installed font.
void WriteOlderLetteringDesign(const fs::path& path)
{
    // Declared first and so destroyed last: the lettering is given a pointer to these defaults.
    const CPrjDefaults defaults;
    auto lettering = std::make_unique<CLettering>(&defaults);
    CAlphabetIdentifier font;
    font.AlphabetName = "DejaVu Sans";
    font.AlphabetType = CAlphabetMap::trueTypeType;
    // The layout is locked while font, height and text are set, and released before the stitches
    // are generated from the finished settings.
    lettering->LockLayout(true);
    lettering->SetAlphabet(font, false);
    lettering->SetHeight(150.0);
    lettering->SetText(u"Abc\n^Sew");
    lettering->LockLayout(false);
    lettering->GenerateStitches(0);
    NativeProject project;
    project.designs.push_back(std::make_unique<CDesign>(0));
    project.designs[0]->AddChild(std::move(lettering));
    // A failed assertion leaves only this helper. The test goes on and stops at its own check of
    // the opened document.
    ASSERT_TRUE(WriteFileBytes(path, WriteNativeDesignFile(project, 0, &defaults)));
}

// A design saved for an older version, whose letterings are stored in the older layout, opens with its letters.
TEST_F(DesignProgram, ADesignOfAnOlderVersionOpensWithItsLettering)
{
    ASSERT_TRUE(started);
    app.MainFrame()->resize(1024, 768);
    app.MainFrame()->show();
    const fs::path path = home.Path() / "Older.ziv";
    WriteOlderLetteringDesign(path);
    CShellDocument* opened = app.OpenDocumentFile(path.string());
    ASSERT_NE(opened, nullptr);
    auto& design = *static_cast<CDesignDocument*>(opened);
    const CDesign& read = *design.Document().GetDesign(design.Document().GetDesignCount() - 1);
    ASSERT_EQ(read.GetChildCount(), 1);
    const auto* lettering = dynamic_cast<const CLettering*>(read.Children().front().get());
    ASSERT_NE(lettering, nullptr);
    EXPECT_EQ(lettering->GetText(), u"Abc\n^Sew");
    // A, b, c, S, e and w make six; the line break and the caret are not counted.
    EXPECT_EQ(lettering->CountLetters(true), 6);
    EXPECT_GT(lettering->Stitches().size(), 500u);
    // Opening the older file must not have put a message before the user.
    EXPECT_TRUE(prompts.messages.empty());
    design.Window()->showMaximized();
    Command(CommandId::ViewFitWindow)->trigger();
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR")) {
        QTest::qWait(300);
        design.View()->DrawAll();
        QTest::qWait(300);
        app.MainFrame()->grab().save(
            QString::fromStdString((fs::path(folder) / "older-lettering-opened.png").string()));
    }
}

/// A lettering "HIH" 200 high in an installed font, moved by the offset; with `arched` on the distortion
/// baseline, its envelope's upper rail raised in the middle.
std::unique_ptr<CLettering> HihLettering(const CPrjDefaults& defaults, const CPoint2D& offset, bool arched)
{
    auto lettering = std::make_unique<CLettering>(&defaults);
    CAlphabetIdentifier font;
    font.AlphabetName = "DejaVu Sans";
    font.AlphabetType = CAlphabetMap::trueTypeType;
    lettering->LockLayout(true);
    lettering->SetAlphabet(font, false);
    lettering->SetHeight(200.0);
    lettering->SetText(u"HIH");
    lettering->LockLayout(false);
    if (arched) {
        lettering->SetBaselineType(BaselineKind::Distortion);
        CRect2D box;
        lettering->GetBoundingRect(box, 0);
        // The envelope stands 20 units clear of the letters on each side. For a box from 0 to 600
        // across and 0 to 200 up, the upper rail runs from (-20, 220) through (300, 370) to (620,
        // 220), and the lower one from (-20, -20) to (620, -20).
        const double left = std::min(box.left, box.right) - 20.0;
        const double right = std::max(box.left, box.right) + 20.0;
        const double bottom = std::min(box.top, box.bottom) - 20.0;
        const double top = std::max(box.top, box.bottom) + 20.0;
        DistortionEnvelope arch;
        arch.firstRail = {{left, top}, {(left + right) / 2.0, top + 150.0}, {right, top}};
        arch.secondRail = {{left, bottom}, {right, bottom}};
        arch.bounds = CRect2D(left, right, top, bottom);
        lettering->ApplyDistortion(arch);
    }
    // The move comes after the bending, because the envelope was worked out around the letters at
    // their first place. Stitches are generated last, from the final outlines.
    CAffineTransformation move;
    move.Translate(offset.x, offset.y);
    lettering->Transform(move, 0);
    lettering->GenerateStitches(0);
    return lettering;
}

// Puts the sides in a fixed order with top as the larger y, so that top minus bottom is a positive
// height whichever way round the rectangle came.
CRect2D UprightBox(CLettering& lettering)
{
    CRect2D box;
    lettering.GetBoundingRect(box, 0);
    return {std::min(box.left, box.right), std::max(box.left, box.right), std::max(box.top, box.bottom),
        std::min(box.top, box.bottom)};
}

/// How far apart the tops of the letters stand, in the design: straight, the capitals reach one height.
double TopSpread(const CLettering& lettering)
{
    std::vector<CLetter*> letters;
    lettering.GetLetters(letters);
    std::vector<double> tops;
    // Each letter contributes the highest y found in the three outline lists of its objects. Tops
    // of 200, 350 and 200 give a spread of 150, while capitals on a straight line give nearly 0.
    for (const CLetter* letter : letters) {
        double high = -1e9;
        for (const auto& object : letter->GetObjects())
            for (int list = 0; list < 3; ++list)
                for (const DigitizePt& point : object->OutlinePoints(list))
                    high = std::max(high, point.GetPoint().y);
        tops.push_back(high);
    }
    if (tops.empty())
        return 0.0;
    const auto [low, high] = std::minmax_element(tops.begin(), tops.end());
    return *high - *low;
}

/// The stitches of the design's letterings, drawn into a picture file of the render folder.
void RenderStitches(const std::vector<const CLettering*>& letterings, const std::string& name)
{
    const char* folder = std::getenv("CORVANTIA_RENDER_DIR");
    if (!folder)
        return;
    Picture picture(1000, 900, 0xffffffff);
    const std::uint32_t colours[] = {0xff2040c0u, 0xffc03020u};
    for (std::size_t i = 0; i < letterings.size(); ++i) {
        // Starts again as null for each lettering, so no line is drawn to its first stitch or from
        // one lettering to the next.
        const CExpandedPoint* last = nullptr;
        for (const CExpandedPoint& stitch : letterings[i]->Stitches()) {
            if (last)
                for (int k = 0; k <= 40; ++k) {
                    // Each stitch is drawn as 41 evenly spaced dots, both ends included.
                    const CPoint2D p = last->GetPoint2D() + (stitch.GetPoint2D() - last->GetPoint2D()) * (k / 40.0);
                    // The design's origin lies at pixel (500, 500) and y is flipped, since picture
                    // rows count downwards: design point (100, 200) lands on pixel (600, 300).
                    // Dots outside the picture are skipped.
                    const int px = static_cast<int>(500 + p.x);
                    const int py = static_cast<int>(500 - p.y);
                    if (picture.Contains(px, py))
                        picture.SetPixel(px, py, colours[i % 2]);
                }
            last = &stitch;
        }
    }
    WritePng(picture, (fs::path(folder) / name).string());
}

// Letterings of an older version's file, one straight and one bent by its envelope, keep their size, place and
// bend when the user gives them new text on the "Letters" page.
TEST_F(DesignProgram, OlderLetteringsKeepTheirSizeAndBendWhenRetyped)
{
    ASSERT_TRUE(started);
    app.MainFrame()->resize(1024, 768);
    app.MainFrame()->show();
    const CPrjDefaults defaults;
    auto straight = HihLettering(defaults, {0, -250}, false);
    auto arched = HihLettering(defaults, {0, 150}, true);
    // Measured now, because the lettering is moved into the project below and the local pointer is
    // then empty.
    const CRect2D straightBox = UprightBox(*straight);
    // Makes sure the envelope really bends the letters before saving; otherwise the same check at
    // the end would mean little.
    ASSERT_GT(TopSpread(*arched), 10.0);
    NativeProject project;
    project.designs.push_back(std::make_unique<CDesign>(0));
    project.designs[0]->AddChild(std::move(straight));
    project.designs[0]->AddChild(std::move(arched));
    const fs::path path = home.Path() / "OlderHIH.ziv";
    ASSERT_TRUE(WriteFileBytes(path, WriteNativeDesignFile(project, 3, &defaults)));

    CShellDocument* opened = app.OpenDocumentFile(path.string());
    ASSERT_NE(opened, nullptr);
    auto& design = *static_cast<CDesignDocument*>(opened);
    COru4Doc& doc = design.Document();
    // The opened design is taken as the last one in the document, and its children keep the order
    // in which they were added: straight first, bent second.
    CDesign& read = *doc.GetDesign(doc.GetDesignCount() - 1);
    ASSERT_EQ(read.GetChildCount(), 2);
    auto* plain = dynamic_cast<CLettering*>(read.Children()[0].get());
    auto* bent = dynamic_cast<CLettering*>(read.Children()[1].get());
    ASSERT_TRUE(plain && bent);
    EXPECT_EQ(bent->BaseLine().GetKind(), BaselineKind::Distortion);
    design.Window()->showMaximized();
    Command(CommandId::ViewFitWindow)->trigger();

    // New text through the "Letters" page of the properties, as the user types it.
    const auto retype = [&](CLettering* lettering, const QString& text) {
        // The properties sheet works on the selection, so the lettering is selected and the views
        // are told before the sheet is opened. A failed assertion in here ends only the lambda,
        // which is why the text is checked again after each call.
        doc.Selection() = {lettering};
        doc.UpdateViews(nullptr, HintSelectionChanged);
        QTest::qWait(50);
        Command(CommandId::EditProperties)->trigger();
        CObjectPropertiesDlg* sheet = ShownPropertiesSheet();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        ASSERT_TRUE(sheet->SelectPageByName(CLetterTreeProp::kTreePath));
        CDynTreePageBase& page = *sheet->ListedPage(CLetterTreeProp::kTreePath);
        auto* edit = qobject_cast<QPlainTextEdit*>(page.Window(page.FindControl("lettering.TextString")->controlId));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        // Everything is selected first, so the typed keys replace the old text instead of adding
        // to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QPushButton* ok = nullptr;
        for (QPushButton* button : sheet->findChildren<QPushButton*>())
            if (button->text() == "OK")
                ok = button;
        ASSERT_NE(ok, nullptr);
        // Focus leaves the edit field and the page is told of the change before OK is clicked, so
        // the new text is already known to the page when the sheet closes.
        ok->setFocus();
        page.OnValueChanged("lettering.TextString");
        ok->click();
        QTest::qWait(100);
    };
    retype(plain, "HIE");
    // Fetched again from the design, so the checks look at the object it holds now, even if
    // applying the text put another one in place.
    plain = dynamic_cast<CLettering*>(doc.GetDesign(doc.GetDesignCount() - 1)->Children()[0].get());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetText(), u"HIE");
    const CRect2D retyped = UprightBox(*plain);
    // The new last letter has another width than the old one, so the left and right sides may
    // differ. Centre, bottom and height are compared instead.
    EXPECT_NEAR(retyped.Centre().x, straightBox.Centre().x, 2.0) << "the new text is centred where the old was";
    EXPECT_NEAR(retyped.bottom, straightBox.bottom, 2.0) << "on the same baseline";
    EXPECT_NEAR(retyped.top - retyped.bottom, straightBox.top - straightBox.bottom, 2.0) << "at the same height";

    retype(bent, "HIHIH");
    bent = dynamic_cast<CLettering*>(doc.GetDesign(doc.GetDesignCount() - 1)->Children()[1].get());
    ASSERT_NE(bent, nullptr);
    EXPECT_EQ(bent->GetText(), u"HIHIH");
    // Five letters now stand where three did. Both the baseline kind and the spread of the tops
    // are checked, as the kind alone would not show that the new letters follow the envelope.
    EXPECT_EQ(bent->BaseLine().GetKind(), BaselineKind::Distortion);
    EXPECT_GT(TopSpread(*bent), 10.0) << "the letters stand bent by the envelope";
    EXPECT_TRUE(prompts.messages.empty());

    RenderStitches({plain, bent}, "older-letterings-retyped-stitches.png");
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR")) {
        // Clears the selection before the window is captured, so the picture shows the letterings
        // unselected.
        doc.Selection().clear();
        doc.UpdateViews(nullptr, HintSelectionChanged);
        Command(CommandId::ViewFitWindow)->trigger();
        QTest::qWait(300);
        design.View()->DrawAll();
        QTest::qWait(300);
        app.MainFrame()->grab().save(
            QString::fromStdString((fs::path(folder) / "older-letterings-retyped.png").string()));
    }
}
} // namespace
} // namespace corvantia::testing
