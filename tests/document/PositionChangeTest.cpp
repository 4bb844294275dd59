/*
 * Mirrors one object of each listed kind through the position page and checks that it turns over
 * in its own place, and that a second mirror restores its stitches. Factories build a fresh object
 * for each orientation, which goes into the current design and is then made the whole selection.
 * Apply points the page context at the document and runs the change, so the context has to be set
 * before ApplyPositionChange. Stitches are compared point by point, and the bounding rectangles
 * show whether the centre stayed.
 */
#include "DigitizedDocumentFixture.h"

#include "document/pages/PageContext.h"
#include "document/pages/PositionChange.h"
#include "geometry/points/Rect2D.h"
#include "objects/columns/Column.h"
#include "objects/fills/Applique.h"
#include "objects/runs/Walk.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace corvantia::testing {
namespace {

/// The orientations that mirror across the vertical line, and across the horizontal one.
constexpr int kMirroredAcross[] = {4, 6};
/// What a point mirrored there and back may differ by.
constexpr double kRounding = 1e-9;

// The positions of the stitches the object generates, in sewing order. Order matters, because the
// comparison goes index by index.
std::vector<CPoint2D> SewnPoints(COutlines& object)
{
    StitchArray stitches;
    object.AppendStitches(stitches);
    std::vector<CPoint2D> points;
    for (const auto& stitch : stitches)
        points.push_back(stitch.GetPoint2D());
    return points;
}

/// Stitch by stitch, allowing for the rounding of a point mirrored there and back.
void ExpectSamePoints(
    const std::vector<CPoint2D>& actual, const std::vector<CPoint2D>& expected, const std::string& name)
{
    // A different count ends this helper here, which keeps the loop from reading past the shorter
    // list. It does not end the calling test.
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (std::size_t i = 0; i < actual.size(); ++i)
        ASSERT_LT(actual[i].Distance(expected[i]), kRounding) << name << " stitch " << i;
}

class PositionChangeOfSelection : public DigitizedDocument {
protected:
    PositionChangeOfSelection() : DigitizedDocument("position") { }
    void TearDown() override
    {
        // The context points at the fixture's document, so it is cleared before the base class
        // tears down.
        ResetPageContext();
        DigitizedDocument::TearDown();
    }

    /// Selects the object alone and applies the change to it through the page context.
    void Apply(COutlines& object, const PositionChange& change)
    {
        document.Selection().assign(1, &object);
        SetPageContext(PageMode::kSelection, &document, nullptr);
        ASSERT_EQ(ApplyPositionChange(change), PositionResult::Applied);
    }
};

TEST_F(PositionChangeOfSelection, AMirrorKeepsEveryKindInPlaceAndASecondOneGivesItsStitchesBack)
{
    document.InsertDesign(true);
    const CPrjDefaults* defaults = &document.GetNewObjectDefaults();
    // Factories and not finished objects, because Add takes ownership and the list is walked once
    // for each orientation.
    const std::vector<std::pair<std::string, std::function<std::unique_ptr<COutlines>()>>> kinds = {
        {"applique",
            [defaults] {
                auto applique = std::make_unique<CApplique>(defaults);
                // The width of 201 puts the middle at 700.5. Mirrored about it, 600 and 801 change
                // places; about a middle rounded to 700 they would land on 800 and 599, and the
                // check of the centre would fail. The fill, column and run have odd widths for the
                // same effect.
                applique->SetContours({{{{600, 0}}, {{801, 0}}, {{801, 200}}, {{600, 200}}}});
                return applique;
            }},
        {"fill",
            [defaults] {
                auto fill = std::make_unique<COutlineGroup>(defaults);
                fill->AddFillOutline({{0, 500}, {601, 500}, {601, 900}, {0, 900}});
                return fill;
            }},
        {"column",
            [defaults] {
                auto column = std::make_unique<CColumn1>(defaults);
                for (double x : {0.0, 100.0, 221.0}) {
                    column->m_rail1Points.Append(CPoint2D(x, 100), PointKind::Corner);
                    column->m_rail2Points.Append(CPoint2D(x, 140), PointKind::Corner);
                }
                column->SetDigitizingMode(kCurveForm, 0.0, 0);
                return column;
            }},
        {"run",
            [defaults] {
                auto walk = std::make_unique<CWalk>(defaults);
                AppendCorners(walk->m_mainPoints, {{0, 0}, {120, 10}, {241, -31}});
                return walk;
            }},
        {"lettering", [defaults] { return FixtureLettering(defaults); }},
    };
    for (int orientation : kMirroredAcross)
        for (const auto& [name, make] : kinds) {
            Add(make());
            CDesign& design = *document.GetCurrentDesign();
            // The object just added is the last child of the current design.
            COutlines& object = *design.GetChild(design.GetChildCount() - 1);
            const std::vector<CPoint2D> before = SewnPoints(object);
            CRect2D start;
            ASSERT_TRUE(object.GetBoundingRect(start, 0)) << name;
            ASSERT_FALSE(before.empty()) << name;

            const std::string what = name + " in orientation " + std::to_string(orientation);
            PositionChange mirror;
            mirror.orientation = orientation;
            Apply(object, mirror);
            CRect2D once;
            ASSERT_TRUE(object.GetBoundingRect(once, 0)) << what;
            // Without this a change that did nothing would pass, since an untouched object also
            // keeps its centre and its stitches.
            EXPECT_NE(SewnPoints(object), before) << what << " is mirrored";
            // Mirrored in its own place: the middle of the rectangle it turned about stays where it was.
            EXPECT_NEAR(once.left + once.right, start.left + start.right, kRounding) << what;
            // The sum of two opposite edges is twice the middle, so comparing the sums checks the
            // centre without caring which edge is the larger.
            EXPECT_NEAR(once.top + once.bottom, start.top + start.bottom, kRounding) << what;

            Apply(object, mirror);
            ExpectSamePoints(SewnPoints(object), before, what);
        }
}

} // namespace
} // namespace corvantia::testing
