#include "ViewTesting.h"

#include "app/view/InputKinds.h"
#include "app/view/Oru4View.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/runs/Walk.h"
#include "platform/input/InputSource.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace corvantia::testing {
namespace {

/// Dark pixels round a point that its marker gives at the least, and that filling it adds at the least.
constexpr int kOutlinedMarkerPixels = 30;
constexpr int kFilledMarkerPixels = 20;

/// A design window with the input and the bands of the point band tests.
struct BandFixture : DesignWindow {
    /// Clicks out an object of the input kind and finishes it with Enter, then leaves input for editing, which
    /// selects it.
    COutlines* Digitize(int inputKind, std::initializer_list<QPoint> clicks)
    {
        view.StartInputMethod(inputKind);
        for (const QPoint at : clicks)
            QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        QTest::keyClick(&view, Qt::Key_Return);
        view.StartEditMode();
        CDesign* design = document.GetDesign(0);
        return design->GetChild(design->GetChildCount() - 1);
    }
    /// A band dragged with the keys held from one corner to the other, through the middle.
    void Band(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers)
    {
        const QPoint middle = (from + to) / 2;
        script.Add({InputEventKind::MouseMove, double(middle.x()), double(middle.y()), 0, 0, 150});
        script.Add({InputEventKind::MouseMove, double(to.x()), double(to.y()), 0, 0, 300});
        script.Add({InputEventKind::LeftUp, double(to.x()), double(to.y()), 0, 0, 350});
        script.SetTime(0);
        view.SetInputSource(&script);
        QTest::mousePress(view.viewport(), Qt::LeftButton, modifiers, from);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, modifiers, to);
        view.SetInputSource(nullptr);
    }
    /// Dark pixels of the window as drawn now round a device point, as far as a point's marker reaches.
    int DarkPixelsAround(QPoint at)
    {
        constexpr int kMarkerReach = 7;
        constexpr int kDark = 96;
        view.DrawAll();
        const QImage seen = view.grab().toImage();
        int count = 0;
        for (int dy = -kMarkerReach; dy <= kMarkerReach; ++dy)
            for (int dx = -kMarkerReach; dx <= kMarkerReach; ++dx)
                if (seen.rect().contains(at + QPoint(dx, dy))
                    && QColor(seen.pixel(at + QPoint(dx, dy))).lightness() < kDark)
                    ++count;
        return count;
    }
    QPoint Device(const CPoint2D& point) const
    {
        double x = 0;
        double y = 0;
        view.DeviceFromDesign(point, x, y);
        return {static_cast<int>(std::floor(x + 0.5)), static_cast<int>(std::floor(y + 0.5))};
    }
};

/// The digitised points an object was made from: a fill's are those of its outline.
const DigitizePointList& PointsOf(COutlines* object)
{
    if (object->ObjectType() == ObjectTypeCode::kOutlineGroup)
        return static_cast<CDesign*>(object)->GetChild(0)->MainPoints();
    return object->MainPoints();
}

TEST(ViewPointBands, AShiftBandSelectsThePointsOfTheOneSelectedObjectWhateverItsKind)
{
    // Every object is clicked out through the same corners; the band, drawn from outside the object, holds the
    // upper two.
    const QPoint a(150, 130);
    const QPoint b(450, 130);
    const QPoint c(450, 350);
    const QPoint d(150, 350);
    struct Case {
        const char* name;
        int inputKind;
        std::initializer_list<QPoint> clicks;
        int objectType;
    };
    const Case cases[] = {
        {"walk", InputKind::kWalk, {a, b, c}, ObjectTypeCode::kWalk},
        {"manual", InputKind::kManual, {a, b, c}, InputKind::kManual},
        {"vector-line", InputKind::kVectorLine, {a, b, c}, ObjectTypeCode::kVectorLine},
        {"vector-fill", InputKind::kVectorFill, {a, b, c, d}, ObjectTypeCode::kOutlineGroup},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        BandFixture f;
        ASSERT_TRUE(IsInputKindAvailable(entry.inputKind));
        COutlines* object = f.Digitize(entry.inputKind, entry.clicks);
        ASSERT_EQ(object->ObjectType(), entry.objectType);
        ASSERT_EQ(f.document.Selection(), std::vector<COutlines*>{object});

        f.Band({60, 60}, {520, 200}, Qt::ShiftModifier);
        EXPECT_EQ(f.document.Selection(), std::vector<COutlines*>{object}) << "the object stays selected";
        const DigitizePointList& points = PointsOf(object);
        std::vector<DigitizePoint*> expected;
        for (DigitizePoint* point : points) {
            const QPoint at = f.Device(point->GetPoint());
            if (at.y() < 200)
                expected.push_back(point);
        }
        ASSERT_EQ(expected.size(), 2u);
        EXPECT_EQ(f.view.SelectedPoints(), expected);
        f.Screenshot(std::string("band-points-") + entry.name + ".png");
        f.Screenshot(std::string("band-points-") + entry.name + "-close.png", QRect(120, 100, 360, 60));
        // The second point is no end of the object, where a run also shows its entry or exit mark.
        const QPoint second = f.Device(points[1]->GetPoint());
        const int picked = f.DarkPixelsAround(second);

        // A band that holds none of its points lets them go again.
        f.Band({60, 400}, {600, 460}, Qt::ShiftModifier);
        EXPECT_TRUE(f.view.SelectedPoints().empty());
        EXPECT_EQ(f.document.Selection(), std::vector<COutlines*>{object});
        f.Screenshot(std::string("band-points-") + entry.name + "-none-close.png", QRect(120, 100, 360, 60));
        // Markers invert what lies under them, so one drawn twice would be gone: each point keeps one, filled
        // while it is picked.
        const int unpicked = f.DarkPixelsAround(second);
        EXPECT_GT(unpicked, kOutlinedMarkerPixels) << "the point shows its marker";
        EXPECT_GT(picked, unpicked + kFilledMarkerPixels) << "the picked point's marker is filled";
    }
}

TEST(ViewPointBands, AShiftBandTakesAPlacedRunsPointsWhereTheyAreShown)
{
    BandFixture f;
    COutlines* run = f.Digitize(InputKind::kWalk, {QPoint(150, 130), QPoint(450, 130), QPoint(450, 350)});
    ASSERT_EQ(f.document.Selection(), std::vector<COutlines*>{run});
    // Shown 100 pixels lower than where its points are kept.
    CAffineTransformation placement;
    const CPoint2D lower = f.view.DesignFromDevice(0, 100) - f.view.DesignFromDevice(0, 0);
    placement.Translate(lower.x, lower.y);
    run->SetTransformation(&placement);
    run->CalcWireframeAt({}, 4);
    run->GenerateStitches(1);
    f.view.InvalidateDevice(nullptr);

    // A band round where the upper two points are kept holds none of the marks.
    f.Band({60, 60}, {520, 200}, Qt::ShiftModifier);
    EXPECT_TRUE(f.view.SelectedPoints().empty());
    // One round where they are shown takes them.
    f.Band({60, 180}, {520, 300}, Qt::ShiftModifier);
    const std::vector<DigitizePoint*> upper{run->MainPoints()[0], run->MainPoints()[1]};
    EXPECT_EQ(f.view.SelectedPoints(), upper);
    f.Screenshot("band-points-placed-run.png");
    EXPECT_EQ(f.document.Selection(), std::vector<COutlines*>{run});
    f.document.SetEditMode(1);
    f.view.InvalidateDevice(nullptr);
    f.Screenshot("placed-run-ends.png");
    run->SetTransformation(nullptr);
}

TEST(ViewPointBands, ACtrlShiftBandMarksTheStitchesOfTheObjectInStitchEditing)
{
    for (const int kind : {InputKind::kWalk, InputKind::kVectorFill}) {
        SCOPED_TRACE(kind);
        BandFixture f;
        COutlines* object = f.Digitize(kind, {{150, 130}, {450, 130}, {450, 350}, {150, 350}});
        f.view.ToggleExpandedEditing();
        ASSERT_EQ(f.document.GetEditMode(), 3);

        const QPoint from(60, 60);
        const QPoint to(520, 200);
        f.Band(from, to, Qt::ShiftModifier | Qt::ControlModifier);
        const CPoint2D upperLeft = f.view.DesignFromDevice(from.x(), from.y());
        const CPoint2D lowerRight = f.view.DesignFromDevice(to.x(), to.y());
        std::vector<const CExpandedPoint*> inside;
        for (int i = 0; i < object->GetStitchCount(); ++i) {
            const CPoint2D p = object->GetStitch(i)->GetPoint2D();
            if (p.x > upperLeft.x && p.x < lowerRight.x && p.y < upperLeft.y && p.y > lowerRight.y)
                inside.push_back(object->GetStitch(i));
        }
        ASSERT_GT(inside.size(), 2u);
        // The first stitch in the band is the current one, and every stitch in it is marked.
        const std::vector<CExpandedPoint*>& current = f.document.CurrentStitches();
        const std::vector<CExpandedPoint*>& marked = f.document.SelectedStitches();
        ASSERT_EQ(current.size(), 1u);
        EXPECT_EQ(current.front(), inside.front());
        EXPECT_EQ(marked.size(), inside.size());
        for (const CExpandedPoint* stitch : marked)
            EXPECT_TRUE(std::find(inside.begin(), inside.end(), stitch) != inside.end());
        EXPECT_TRUE(f.view.SelectedPoints().empty()) << "no points are chosen in stitch editing";
        f.Screenshot("band-stitches-" + std::to_string(kind) + ".png");
    }
}

/// Dark pixels of the window around a device point that lie off a horizontal line through it: what a stitch's
/// symbol adds to the thread of a straight run.
int DarkPixelsOffTheLine(const QImage& image, QPoint at)
{
    constexpr int kReach = 10;
    constexpr int kLineClearance = 3;
    int count = 0;
    for (int dy = -kReach; dy <= kReach; ++dy)
        for (int dx = -kReach; dx <= kReach; ++dx)
            if (std::abs(dy) >= kLineClearance && image.rect().contains(at + QPoint(dx, dy))
                && QColor(image.pixel(at + QPoint(dx, dy))).lightness() < 96)
                ++count;
    return count;
}

TEST(ViewPointBands, ExpandedEditingDrawsTheSymbolsOfTheSelectedWalksStitches)
{
    // The walk goes straight along the top from x 150 to 450; the band picks the stitches left of x 300.
    BandFixture f;
    COutlines* walk = f.Digitize(InputKind::kWalk, {{150, 130}, {450, 130}, {450, 350}, {150, 350}});
    f.view.ToggleExpandedEditing();
    ASSERT_EQ(f.document.GetEditMode(), 3);
    f.Band({60, 60}, {300, 420}, Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_EQ(f.document.CurrentStitches().size(), 1u);
    ASSERT_GT(f.document.SelectedStitches().size(), 2u);
    f.Screenshot("expanded-stitches-walk.png");

    // Close up on a stitch that the band left out, between two digitised points, its symbol a ring round it.
    const CExpandedPoint* unmarked = nullptr;
    for (int i = 0; i < walk->GetStitchCount() && !unmarked; ++i) {
        const QPoint at = f.Device(walk->GetStitch(i)->GetPoint2D());
        if (std::abs(at.y() - 130) <= 1 && at.x() > 320 && at.x() < 430)
            unmarked = walk->GetStitch(i);
    }
    ASSERT_NE(unmarked, nullptr);
    const std::vector<CExpandedPoint*>& marked = f.document.SelectedStitches();
    ASSERT_TRUE(std::find(marked.begin(), marked.end(), unmarked) == marked.end());
    const CPoint2D centre = unmarked->GetPoint2D();
    f.view.SetZoom(1000, &centre);
    f.Screenshot("expanded-stitches-walk-close.png");
    EXPECT_GT(DarkPixelsOffTheLine(f.view.grab().toImage(), f.Device(centre)), 8) << "the stitch shows its symbol";
}

TEST(ViewPointBands, ExpandedEditingDrawsTheSymbolsOfStoredStitchesSelectedAlone)
{
    // Stitches as a machine file brings them: a straight run, then one up, so that the tracker's edges and
    // handles keep away from the stitch looked at.
    BandFixture f;
    auto stored = std::make_unique<CExpStitch>();
    for (int i = 0; i <= 20; ++i)
        stored->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(-500.0 + i * 50.0, 0.0));
    stored->m_stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D(500.0, 400.0));
    COutlines* object = stored.get();
    f.document.GetDesign(0)->AddChild(std::move(stored));
    f.view.StartEditMode();
    f.document.Selection() = {object};
    f.document.UpdateViews(nullptr, HintSelectionChanged);
    f.Screenshot("expanded-stitches-stored-selected.png");
    f.view.ToggleExpandedEditing();
    ASSERT_EQ(f.document.GetEditMode(), 3);
    f.Screenshot("expanded-stitches-stored.png");

    const CPoint2D centre(-250.0, 0.0);
    f.view.SetZoom(1000, &centre);
    f.Screenshot("expanded-stitches-stored-close.png");
    // The tracker's lower edge runs just under the stitches, so only what lies above them is counted.
    const QImage seen = f.view.grab().toImage();
    const QPoint at = f.Device(centre);
    int above = 0;
    for (int dy = -10; dy <= -3; ++dy)
        for (int dx = -10; dx <= 10; ++dx)
            above += QColor(seen.pixel(at + QPoint(dx, dy))).lightness() < 96;
    EXPECT_GT(above, 4) << "the stitch shows its symbol";
}

TEST(ViewPointBands, DeleteRemovesTheBandedStitchesOfTheObjectInStitchEditingAndUndoGivesThemBack)
{
    struct Case {
        const char* name;
        int inputKind;
        std::initializer_list<QPoint> clicks;
    };
    const Case cases[] = {
        {"walk", InputKind::kWalk, {{150, 130}, {450, 130}, {450, 350}, {150, 350}}},
        {"column", InputKind::kColumn1, {{150, 300}, {170, 200}, {300, 320}, {310, 210}, {450, 300}, {440, 190}}},
        {"fill", InputKind::kVectorFill, {{150, 130}, {450, 130}, {450, 350}, {150, 350}}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        BandFixture f;
        COutlines* object = f.Digitize(entry.inputKind, entry.clicks);
        f.view.ToggleExpandedEditing();
        ASSERT_EQ(f.document.GetEditMode(), 3);
        const int before = object->GetStitchCount();

        // The band holds the left part of the object.
        f.Band({60, 60}, {300, 460}, Qt::ShiftModifier | Qt::ControlModifier);
        const int banded = static_cast<int>(f.document.SelectedStitches().size());
        ASSERT_GT(banded, 2);
        ASSERT_LT(banded, before);
        QTest::keyClick(&f.view, Qt::Key_Delete);

        ASSERT_EQ(f.document.GetDesignCount(), 1) << "the object and its design stay";
        CDesign* design = f.document.GetDesign(0);
        ASSERT_EQ(design->GetChildCount(), 1) << "the object stays";
        ASSERT_EQ(design->GetChild(0), object);
        EXPECT_EQ(object->GetStitchCount(), before - banded);
        EXPECT_EQ(f.document.GetEditMode(), 3);
        EXPECT_EQ(f.document.Selection(), std::vector<COutlines*>{object});
        // One stitch of the object stays chosen, and it is the current one.
        ASSERT_EQ(f.document.SelectedStitches().size(), 1u);
        EXPECT_EQ(f.document.CurrentStitches(), f.document.SelectedStitches());
        bool own = false;
        for (int i = 0; i < object->GetStitchCount(); ++i)
            own = own || object->GetStitch(i) == f.document.SelectedStitches().front();
        EXPECT_TRUE(own);
        f.Screenshot(std::string("delete-stitches-") + entry.name + ".png");

        // One undo step gives the stitches back, and redoing it takes them again.
        f.document.Undo();
        ASSERT_EQ(f.document.GetDesign(0)->GetChildCount(), 1);
        EXPECT_EQ(f.document.GetDesign(0)->GetChild(0)->GetStitchCount(), before);
        f.Screenshot(std::string("delete-stitches-") + entry.name + "-undone.png");
        f.document.Redo();
        EXPECT_EQ(f.document.GetDesign(0)->GetChild(0)->GetStitchCount(), before - banded);
    }
}

/// An object that answers with the cross stitch's type code, for the press rules that go by it alone.
class CrossStitchStandIn : public CWalk {
public:
    int ObjectType() const override { return ObjectTypeCode::kCrossStitchWalk; }
};

TEST(ViewPointBands, ASingleSelectedCrossStitchDrawsNoSelectionBandUnlessShiftIsHeld)
{
    BandFixture f;
    COutlines* walk = f.Digitize(InputKind::kWalk, {{420, 300}, {520, 400}});
    auto standIn = std::make_unique<CrossStitchStandIn>();
    COutlines* crossStitch = standIn.get();
    f.document.GetDesign(0)->AddChild(std::move(standIn));
    // A band from beside the walk round it, played to the selection's own press handling.
    const auto bandRoundTheWalk = [&f](Qt::KeyboardModifiers modifiers) {
        f.script.Add({InputEventKind::MouseMove, 480, 350, 0, 0, 150});
        f.script.Add({InputEventKind::MouseMove, 580, 450, 0, 0, 300});
        f.script.Add({InputEventKind::LeftUp, 580, 450, 0, 0, 350});
        f.script.SetTime(0);
        f.view.SetInputSource(&f.script);
        f.view.SelectAt({360, 250}, modifiers);
        f.view.SetInputSource(nullptr);
    };

    f.document.Selection() = {crossStitch};
    bandRoundTheWalk(Qt::NoModifier);
    EXPECT_EQ(f.document.Selection(), std::vector<COutlines*>{crossStitch}) << "a click on nothing, not a band";

    f.script = ScriptedInputSource();
    bandRoundTheWalk(Qt::ShiftModifier);
    EXPECT_EQ(f.document.Selection(), std::vector<COutlines*>{walk});
}

} // namespace
} // namespace corvantia::testing
