/*
 * Checks that stitches edited by hand survive transformations and saving in several kinds of
 * object. HandEdited builds an object, generates its stitches, shifts one of them and marks the
 * object as edited. The test then moves, turns and mirrors it, comparing every stitch with the
 * same transformation applied to its earlier position, and finally writes and reads it in binary
 * and XML form. Stitches generated anew would lose the shift and stitches transformed twice would
 * land elsewhere, so both show up as differences.
 */
#include "ArchiveHelpers.h"
#include "ObjectKindSamples.h"

#include "geometry/transform/AffineTransformation.h"
#include "objects/columns/Column.h"
#include "objects/columns/Singleline.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/design/Design.h"
#include "objects/fills/Applique.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/runs/Manual.h"
#include "objects/runs/Walk.h"
#include "stitches/points/PointKinds.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>

namespace corvantia::testing {
namespace {

using namespace samples;

/// The editing mode of an object whose stitches were edited by hand.
constexpr int kStitchesEditedByHand = 1;

std::unique_ptr<COutlines> Walk()
{
    auto walk = std::make_unique<CWalk>(&Defaults());
    for (const CPoint2D& p : {CPoint2D(0, 0), CPoint2D(120, 10), CPoint2D(240, -30)})
        walk->m_mainPoints.Append(p, PointKind::Corner);
    return walk;
}

// Builds either column kind from two rails 40 apart, whose points face each other at equal x. The
// digitising mode is set once both rails are filled.
template <class Kind> std::unique_ptr<COutlines> Column()
{
    auto column = std::make_unique<Kind>(&Defaults());
    for (double x : {0.0, 100.0, 220.0}) {
        column->m_rail1Points.Append(CPoint2D(x, 100), PointKind::Corner);
        column->m_rail2Points.Append(CPoint2D(x, 140), PointKind::Corner);
    }
    column->SetDigitizingMode(kCurveForm, 0.0, 0);
    return column;
}

std::unique_ptr<COutlines> Applique()
{
    auto applique = std::make_unique<CApplique>(&Defaults());
    applique->SetContours({{{{600, 0}}, {{800, 0}}, {{800, 200}}, {{600, 200}}}});
    return applique;
}

struct Kind {
    const char* name;
    std::function<std::unique_ptr<COutlines>()> make;
};

// The table holds functions and not objects, so every use starts from a new object.
const Kind kKinds[] = {
    {"walk", Walk},
    {"column", Column<CColumn1>},
    {"column with two rails", Column<CColumn2>},
    {"single line", Singleline},
    {"manual", Manual},
    {"fill", Fill},
    {"applique", Applique},
};

/// Every stitch the object sews, ties included, in order.
std::vector<CPoint2D> AllStitches(COutlines& object)
{
    std::vector<CPoint2D> points;
    // The parts of an applique come first, ties included through the recursive call, and then the
    // object's own three arrays. Stitches are later matched by index, so the order has to be the
    // same on every call.
    if (auto* applique = dynamic_cast<CApplique*>(&object))
        for (const auto& part : applique->Parts())
            for (const CPoint2D& p : AllStitches(*part))
                points.push_back(p);
    for (const StitchArray* array : {&object.TieInStitches(), &object.Stitches(), &object.TieOffStitches()})
        for (const CExpandedPoint& stitch : *array)
            points.push_back(stitch.GetPoint2D());
    return points;
}

std::unique_ptr<COutlines> HandEdited(const Kind& kind)
{
    auto object = kind.make();
    // Stitches have to be generated before one can be shifted, and generating them after the shift
    // would overwrite it.
    object->Regenerate();
    auto* applique = dynamic_cast<CApplique*>(object.get());
    // For an applique the edited stitch lies in its first part. The middle stitch is shifted by
    // (7, -5), which is index 4 of nine; an array of two or fewer is left as it is.
    StitchArray& stitches = applique ? applique->Parts().front()->Stitches() : object->Stitches();
    if (stitches.size() > 2)
        stitches[stitches.size() / 2].SetPoint2D(stitches[stitches.size() / 2].GetPoint2D() + CPoint2D(7, -5));
    object->SetArchiveContext(kStitchesEditedByHand);
    return object;
}

/// Files keep stitch coordinates to a tenth of a unit.
constexpr double kStoredPrecision = 0.05;

void ExpectAt(const std::vector<CPoint2D>& at, const std::vector<CPoint2D>& expected, const std::string& what,
    double tolerance = 1e-6)
{
    // The sizes have to agree before the loop indexes both lists; on a mismatch the function
    // returns here.
    ASSERT_EQ(at.size(), expected.size()) << what;
    for (std::size_t i = 0; i < at.size(); ++i) {
        EXPECT_NEAR(at[i].x, expected[i].x, tolerance) << what << " stitch " << i;
        EXPECT_NEAR(at[i].y, expected[i].y, tolerance) << what << " stitch " << i;
    }
}

class HandEditedStitches : public ::testing::Test {
protected:
    void SetUp() override { RegisterDesignCoreClasses(); }
};

TEST_F(HandEditedStitches, FollowEveryMoveTurnAndMirrorOnceInEveryKind)
{
    // Static, so that the lambdas below can use it without capturing it.
    static const CPoint2D centre(50.0, 80.0);
    // A step pairs a change of the object with the same change as a plain transformation, from
    // which the expected positions are worked out.
    struct Step {
        const char* name;
        std::function<void(COutlines&)> change;
        std::function<void(CAffineTransformation&)> same;
    };
    const Step steps[] = {
        {"moved", [](COutlines& o) { o.Move(10.0, 20.0); }, [](CAffineTransformation& t) { t.Translate(10, 20); }},
        {"turned", [](COutlines& o) { o.Rotate(std::numbers::pi / 2, &centre); },
            [](CAffineTransformation& t) { t.RotateAbout(std::numbers::pi / 2, centre); }},
        {"mirrored", [](COutlines& o) { o.MirrorAt(30.0); }, [](CAffineTransformation& t) { t.MirrorX(30.0); }},
    };
    for (const Kind& kind : kKinds) {
        auto object = HandEdited(kind);
        ASSERT_FALSE(AllStitches(*object).empty()) << kind.name;
        for (const Step& step : steps) {
            // The second pass starts from the result of the first, and the steps follow one
            // another on the same object, so the changes add up.
            for (int time = 1; time <= 2; ++time) {
                CAffineTransformation same;
                step.same(same);
                // The positions are read before the change, because afterwards the old ones are
                // gone. A stitch at (50, 100) moved by (10, 20) belongs at (60, 120); shifted
                // twice in one call it would be at (70, 140).
                std::vector<CPoint2D> expected = AllStitches(*object);
                for (CPoint2D& p : expected)
                    same.TransformPoint(p);
                step.change(*object);
                ExpectAt(AllStitches(*object), expected,
                    std::string(kind.name) + " " + step.name + " " + std::to_string(time));
            }
        }
        // An applique sews through parts that it builds again from its outline; files keep only its own stitches.
        if (dynamic_cast<CApplique*>(object.get()))
            continue;
        for (const KeyedForm form : {KeyedForm::Binary, KeyedForm::Xml}) {
            // The copy is made from the runtime class of the object, so one loop serves all kinds,
            // and the unique_ptr takes ownership of it.
            std::unique_ptr<COutlines> copy(static_cast<COutlines*>(object->GetRuntimeClass()->CreateObject()));
            KeyedRoundTrip(*object, *copy, form);
            ExpectAt(AllStitches(*copy), AllStitches(*object), std::string(kind.name) + " reopened", kStoredPrecision);
        }
    }
}

} // namespace
} // namespace corvantia::testing
