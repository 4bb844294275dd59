/*
 * Saves a design with one complex fill that sews as satin columns, opens it in the program and
 * expects columns where the fill was. The file is made with a separate document, so the program
 * learns of the fill only through the file. An image of the result is written only when a render
 * folder is set in the environment.
 */
#include "DesignProgram.h"

#include "objects/columns/CmplxSatin.h"
#include "objects/fills/CmplxFill.h"
#include "styles/PrjDefaults.h"

#include <cstdlib>
#include <filesystem>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

/// A design file holding one complex fill, a Y, sewn through its satin companion.
void WriteSatinDesign(const fs::path& path)
{
    COru4Doc source;
    const CPrjDefaults defaults;
    auto fill = std::make_unique<CCmplxFill>(&defaults);
    // Nine corners: a stem 60 wide rising from y = 0 to 300, then two arms that part at (0, 354).
    const std::vector<CPoint2D> y{
        {-30, 0}, {30, 0}, {30, 300}, {250, 520}, {208, 562}, {0, 354}, {-208, 562}, {-250, 520}, {-30, 300}};
    for (std::size_t i = 0; i < y.size(); ++i)
        fill->AddManualPoint(
            std::make_unique<DigitizePoint>(y[i], i == 0 ? PointKind::OutlineStart : PointKind::Corner));
    fill->SetEntryPoint({0, 0});
    // The middle of the right arm's end, between (250, 520) and (208, 562); the entry is the
    // middle of the stem's foot.
    fill->SetExitPoint({229, 541});
    // The outline and both end points are in place by now, and stitches are generated only after
    // the satin has been switched on.
    fill->CalcWireframeAt({}, 4);
    fill->UseComplexSatin(true, &defaults, SatinKind::kColumns);
    fill->GenerateStitches(1);
    auto design = std::make_unique<CDesign>(0);
    design->AddChild(std::move(fill));
    source.InsertDesign(false, std::move(design));
    ASSERT_TRUE(source.SaveDesignFile(path));
}

// A design whose complex fill sews as satin columns opens with those columns in the fill's place.
TEST_F(DesignProgram, AComplexSatinOpensAsItsColumns)
{
    ASSERT_TRUE(started);
    app.MainFrame()->resize(1024, 768);
    app.MainFrame()->show();
    const fs::path path = home.Path() / "Satin.ziv";
    WriteSatinDesign(path);
    CShellDocument* opened = app.OpenDocumentFile(path.string());
    ASSERT_NE(opened, nullptr);
    auto& design = *static_cast<CDesignDocument*>(opened);
    // The opened design is taken from the end of the document's list.
    const CDesign& read = *design.Document().GetDesign(design.Document().GetDesignCount() - 1);
    // One fill was saved, so two or more children show that it was split up.
    ASSERT_GE(read.GetChildCount(), 2);
    for (const auto& child : read.Children())
        EXPECT_EQ(child->IsColumnObject(), 1);
    EXPECT_TRUE(prompts.messages.empty());
    design.Window()->showMaximized();
    Command(CommandId::ViewFitWindow)->trigger();
    if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR")) {
        QTest::qWait(300);
        design.View()->DrawAll();
        QTest::qWait(300);
        app.MainFrame()->grab().save(QString::fromStdString((fs::path(folder) / "complex-satin-opened.png").string()));
    }
}

} // namespace
} // namespace corvantia::testing
