#include "ViewTesting.h"

#include "app/view/OnScreenRuler.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "styles/PrjDefaults.h"

namespace corvantia {
namespace {

using testing::ProgramClasses;

/// A project of one design holding a run of stitches 300 units long.
struct RulerProject : ProgramClasses {
    RulerProject()
    {
        document.SetProjectSize(4000, 4000);
        document.InsertDesign(false);
        auto stitches = std::make_unique<CExpStitch>();
        for (int i = 0; i <= 30; ++i)
            stitches->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(100 + i * 10.0, 50.0 + i % 2));
        document.GetCurrentDesign()->AddChild(std::move(stitches));
    }
    CRect2D Bounds()
    {
        CRect2D bounds;
        document.GetDesign(0)->GetChild(0)->GetBoundingRect(bounds, 0);
        return bounds;
    }

    COru4Doc document;
};

// Rescaling to a measured length changes every object of the design at once; a wrong length typed in must be
// one Undo away from the design as it was, the grid origin and colour pattern of a schiffli repeat too.
TEST(OnScreenRuler, RescalingTheDesignToTheMeasuredLengthIsOneUndoStep)
{
    struct Case {
        const char* name;
        int repeat;
    };
    for (const Case& c : {Case{"true dimension", 0}, Case{"schiffli repeat", 4}}) {
        SCOPED_TRACE(c.name);
        RulerProject project;
        COru4Doc& document = project.document;
        const CRect2D before = project.Bounds();
        const COru4Grid gridBefore = document.GetPrjDefaults().Grid;
        const int stepsBefore = document.GetUndoCount();

        RulerRescale rescale;
        rescale.factor = 2.0;
        rescale.repeat = c.repeat;
        RescaleToRuler(document, CPoint2D(100, 50), CPoint2D(400, 50), rescale);
        const CRect2D scaled = project.Bounds();
        EXPECT_NEAR(scaled.right - scaled.left, 2 * (before.right - before.left), 1.0);
        EXPECT_TRUE(document.IsModified());
        ASSERT_EQ(document.GetUndoCount(), stepsBefore + 1);

        document.Undo();
        const CRect2D undone = project.Bounds();
        EXPECT_NEAR(undone.left, before.left, 1e-6);
        EXPECT_NEAR(undone.right, before.right, 1e-6);
        EXPECT_NEAR(undone.top, before.top, 1e-6);
        EXPECT_EQ(document.GetPrjDefaults().Grid.m_ptGridOriginX, gridBefore.m_ptGridOriginX);
        EXPECT_EQ(document.GetPrjDefaults().Grid.m_nPlaceOriginAt, gridBefore.m_nPlaceOriginAt);

        document.Redo();
        EXPECT_NEAR(project.Bounds().right, scaled.right, 1e-6);
    }
}

} // namespace
} // namespace corvantia
