/*
 * Traces a walk round a drawn disc with the mouse in edge-snap mode and checks that the resulting
 * points lie on its rim. The fixture adds the picture to the document and fits the view before a
 * test converts design positions to mouse positions. Mouse moves run a little outside the rim and
 * a click ends each stretch, which the picture's edge detector keeps as a segment. Backspace drops
 * the last segment, and Return turns the trace into the walk that is measured.
 */
#include "DesignProgram.h"

#include "artwork/picture/Image.h"
#include "artwork/picture/ImageEdgeDetector.h"
#include "objects/runs/Walk.h"
#include "platform/graphics/Picture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace corvantia::testing {
namespace {

namespace fs = std::filesystem;

// The centre is at 200, so a disc of radius 120 covers 80 to 320 and leaves a white margin of 80
// pixels on every side.
constexpr int kPictureSize = 400;
constexpr double kDiscRadius = 120.0;

/// A design window over a picture of a dark disc on white, a design unit a pixel, centred on the origin.
class EdgeSnapProgram : public NewDesignProgram {
protected:
    void SetUp() override
    {
        NewDesignProgram::SetUp();
        Picture pixels(kPictureSize, kPictureSize, 0xFFFFFFFF);
        const double centre = kPictureSize / 2.0;
        // A pixel is judged by its middle, hence the added half: columns 199 and 200 lie at -0.5
        // and +0.5 from the centre, which keeps the disc symmetric.
        for (int y = 0; y < kPictureSize; ++y)
            for (int x = 0; x < kPictureSize; ++x)
                if (std::hypot(x + 0.5 - centre, y + 0.5 - centre) < kDiscRadius)
                    pixels.SetPixel(x, y, 0xFF303030);
        auto picture = std::make_unique<CImage>();
        picture->SetBitmap(std::move(pixels));
        picture->Show(true);
        Doc().AddPicture(std::move(picture));
        Doc().UpdateViews(nullptr, 0);
        // Changes the mapping that `Device` uses, so it has to come before the first position is
        // worked out.
        Command(CommandId::ViewFitWindow)->trigger();
        QTest::qWait(30);
    }

    // Turns an angle in radians and a radius about the origin into a viewport position, rounded to
    // whole pixels.
    QPoint Device(double angle, double radius) const
    {
        double x = 0, y = 0;
        view->DeviceFromDesign({radius * std::cos(angle), radius * std::sin(angle)}, x, y);
        return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    }
    /// Moves the mouse a little outside the rim, then clicks on the rim.
    void TraceTo(double from, double to)
    {
        constexpr int kSteps = 6;
        for (int i = 1; i <= kSteps; ++i) {
            // From 0.0 to 1.2 the stops are 0.2 apart, the last one at `to`. They lie 4 units off
            // the rim, so a trace that merely copied the mouse would miss it.
            QTest::mouseMove(view->viewport(), Device(from + (to - from) * i / kSteps, kDiscRadius + 4));
            QTest::qWait(5);
        }
        Click(Device(to, kDiscRadius));
    }
    void Screenshot(const std::string& name)
    {
        QTest::qWait(50);
        if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR"))
            app.MainFrame()->grab().save(QString::fromStdString((fs::path(folder) / (name + ".png")).string()));
    }
};

// In edge-snap mode a walk digitised round a dark disc follows its rim, and Backspace takes a segment back.
TEST_F(EdgeSnapProgram, AWalkFollowsTheRimOfADisc)
{
    QAction* edgeSnap = Command(CommandId::EdgeSnapDigitizing);
    ASSERT_TRUE(edgeSnap->isVisible());
    edgeSnap->trigger();
    EXPECT_EQ(Doc().GetDigitizingMode(), COru4Doc::kEdgeSnapDigitizing);
    Command(CommandId::InsertWalk)->trigger();
    // Starts the trace; the three calls below then add one segment each.
    Click(Device(0.0, kDiscRadius));
    TraceTo(0.0, 1.2);
    TraceTo(1.2, 2.4);
    TraceTo(2.4, 3.4);
    // Expected to hand back the detector the trace is using, with its segments, and the same
    // reference is read again after Backspace.
    CImageEdgeDetector& detector = Doc().Pictures().front()->CreateEdgeDetector();
    ASSERT_EQ(detector.Segments().size(), 3u);
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(detector.Segments().size(), 2u) << "Backspace takes the last segment back";
    // Starts again at 2.4, where the second segment ends now that the third is gone.
    TraceTo(2.4, 3.6);
    TraceTo(3.6, 4.8);
    Screenshot("edge-snap-tracing");
    QTest::keyClick(view, Qt::Key_Return);
    QTest::qWait(30);

    auto* walk = First<CWalk>();
    ASSERT_NE(walk, nullptr);
    // The clicks alone would give five points, at 0.0, 1.2, 2.4, 3.6 and 4.8, so more than eight
    // means the trace added points between them.
    ASSERT_GT(walk->MainPoints().size(), 8u);
    double farthest = 0.0;
    for (const DigitizePoint* point : walk->MainPoints())
        farthest = std::max(farthest, std::abs(std::hypot(point->GetPoint().x, point->GetPoint().y) - kDiscRadius));
    // The limit is half the 4 units by which the mouse was held off the rim.
    EXPECT_LE(farthest, 2.0) << "every point keeps to the rim";
    Screenshot("edge-snap-walk");
}

} // namespace
} // namespace corvantia::testing
