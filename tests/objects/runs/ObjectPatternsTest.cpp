/*
 * Checks how runs, fills and columns load a decorative or sequin pattern into their record, and
 * how a run then lays copies of it along its path. The fixture fills a fake library with small
 * patterns built by the helper functions. Tests pick a pattern either by id through
 * CreateDecorativeParams, which loads it at once, or by writing its name into the run's record,
 * which takes effect when GenerateStitches runs. No call hands the library to the objects, so it
 * has to stay alive while a test loads patterns.
 */
#include "generator/params/ObjectTypeCodes.h"
#include "objects/FakePatternLibrary.h"
#include "objects/columns/Column.h"
#include "objects/core/KindRegistry.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/DecorativePattern.h"
#include "objects/runs/Manual.h"
#include "objects/runs/SequinObject.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "stitches/points/PointKinds.h"
#include "styles/DecorativeParams.h"
#include "styles/StyleDefaults.h"
#include "styles/TieParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace corvantia {
namespace {

// The types under which the fixture files its patterns. Zigzag and Tall share one type, so a test
// can swap one for the other and stay in decorative mode.
constexpr int kDecorativeType = 2;
constexpr int kShapeType = 3;
constexpr int kSequinPatternType = 4;

using Objects = std::vector<std::unique_ptr<COutlines>>;

/// A zigzag of manual stitches from x = 10 to 10 + length, `height` high.
std::unique_ptr<COutlines> Zigzag(double length, double height)
{
    // Five points alternate between y = 0 and y = height: length 40 and height 20 give (10, 0),
    // (20, 20), (30, 0), (40, 20) and (50, 0). Because the shape starts at x = 10, a test can tell
    // whether loading moved it to the origin.
    auto zigzag = std::make_unique<CManual>();
    for (int i = 0; i <= 4; ++i)
        zigzag->CalcWireframeAt(CPoint2D(10 + length * i / 4, (i % 2) * height), 2);
    return zigzag;
}

// A run through the given corner points. The points go in before the wireframe is calculated, and
// no stitches are requested here.
std::unique_ptr<COutlines> Line(std::initializer_list<CPoint2D> points)
{
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D& p : points)
        walk->MainPoints().Append(p, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    return walk;
}

// A square centred on the origin: width 50 puts its corners at -25 and 25 on both axes.
std::unique_ptr<COutlines> Square(double width)
{
    auto shape = std::make_unique<CVectorFill>(nullptr);
    const double low = -width / 2.0;
    const double high = width / 2.0;
    for (const CPoint2D& p : {CPoint2D(low, low), CPoint2D(high, low), CPoint2D(high, high), CPoint2D(low, high)})
        shape->MainPoints().Append(p, PointKind::Corner);
    // The first point changes from a corner to the start of the outline, before the wireframe is
    // calculated from the points.
    shape->MainPoints().front()->SetType(PointKind::OutlineStart);
    shape->CalcWireframeAt({}, 4);
    return shape;
}

using testing::FakePattern;

// Owns the library and keeps plain pointers to its patterns, whose ids the tests pass on. The
// pointers live exactly as long as the library member does.
class ObjectPatterns : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The object classes are registered before any pattern builds an object.
        RegisterDesignCoreClasses();
        // Each pattern is given as a function that builds new objects on every call, so two loads
        // never share an object. The returned address is kept while more patterns are added, so
        // Add must not move earlier ones.
        m_zigzag = &m_library.Add(kDecorativeType, "Zigzag", [] {
            Objects objects;
            objects.push_back(Zigzag(40, 20));
            return objects;
        });
        m_tall = &m_library.Add(kDecorativeType, "Tall", [] {
            Objects objects;
            objects.push_back(Zigzag(40, 60));
            return objects;
        });
        // The order of the three objects is the sewing order: a run into (0, 0), the sequin drop
        // there, and a run away from it.
        m_sequinPattern = &m_library.Add(kSequinPatternType, "Fixing", [] {
            Objects objects;
            objects.push_back(Line({{-100, 0}, {0, 0}}));
            objects.push_back(std::make_unique<CSequin>());
            objects.push_back(Line({{0, 0}, {100, 0}}));
            return objects;
        });
        // The lambda copies the size, because it can be called long after this loop variable is
        // gone.
        for (int size : {50, 100})
            m_shapes[size] = &m_library.Add(kShapeType, "Square" + std::to_string(size), [size] {
                Objects objects;
                objects.push_back(Square(size));
                return objects;
            });
    }
    testing::FakePatternLibrary m_library;
    FakePattern* m_zigzag = nullptr;
    FakePattern* m_tall = nullptr;
    FakePattern* m_sequinPattern = nullptr;
    // Square shapes by their width, 50 and 100.
    std::map<int, FakePattern*> m_shapes;
};

TEST_F(ObjectPatterns, ADecorativePatternIsCopiedMeasuredAndGivesTheStitchLength)
{
    CWalk walk;
    walk.CreateDecorativeParams(&m_zigzag->Id(), nullptr);
    ASSERT_NE(walk.GetDecorativeParams(), nullptr);
    // This reference is read again after Tall replaces Zigzag, so a new pattern has to be written
    // into the same CDecorativePattern rather than into a fresh one.
    const CDecorativePattern& loaded = *walk.GetDecorativePattern();
    CDecorativeParams& record = *walk.GetDecorativeParams();
    const PatternView objects = OutlinesOf(record.m_pattern);
    ASSERT_EQ(objects.size(), 1u);
    // The zigzag was drawn from x = 10, so a first stitch at the origin shows that the loaded copy
    // was moved.
    EXPECT_EQ(objects.front()->Stitches().front().GetPoint2D(), CPoint2D(0, 0));
    // The measured size is 2 less than the drawn one in both directions: 20 high gives 18, and 40
    // long gives a stitch length of 38. Tall follows the same rule, with 60 giving 58.
    EXPECT_DOUBLE_EQ(loaded.patternHeight, 18.0);
    EXPECT_DOUBLE_EQ(walk.m_stitchParam.m_dStitchLength, 38.0);
    EXPECT_EQ(walk.GetDecorativePatternName(), "Zigzag");
    EXPECT_FALSE(record.IsPatternCurrent());

    // The same pattern again, once current, changes nothing.
    record.SetPatternCurrent(true);
    // The address serves as the mark of a reload: the library function would have built another
    // object.
    const CObject* installed = record.m_pattern.front().get();
    walk.CreateDecorativeParams(&m_zigzag->Id(), nullptr);
    EXPECT_EQ(record.m_pattern.front().get(), installed);
    // Another one is installed.
    walk.CreateDecorativeParams(&m_tall->Id(), nullptr);
    EXPECT_DOUBLE_EQ(loaded.patternHeight, 58.0);
    EXPECT_EQ(walk.GetDecorativePatternName(), "Tall");
}

// Density follows the height of the first pattern: 18 * 2.2 = 39.6 for the edge-filled column, and
// half of that, 19.8, for the other two. Tall has a height of 58 and would give 63.8 for a fill,
// so an unchanged value proves that the second pattern left the spacing alone.
TEST_F(ObjectPatterns, AFillTakesItsRowSpacingFromItsFirstPatternOnly)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<COutlines>()> make;
        double spacing;
    };
    const Case cases[] = {
        {"fill", [] { return std::make_unique<COutlineGroup>(); }, 18.0 * 2.2 / 2},
        {"satin column", [] { return std::make_unique<CColumn1>(); }, 18.0 * 2.2 / 2},
        {"edge-filled column",
            [] {
                auto column = std::make_unique<CColumn1>();
                // The stitch kind is set before the pattern is loaded, since the spacing is
                // derived during loading and depends on it.
                column->m_stitchParam.m_nStitchKind = 4;
                return column;
            },
            18.0 * 2.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<COutlines> object = c.make();
        object->CreateDecorativeParams(&m_zigzag->Id(), nullptr);
        EXPECT_NEAR(object->m_stitchParam.m_dDensity, c.spacing, 1e-9);
        object->CreateDecorativeParams(&m_tall->Id(), nullptr);
        EXPECT_NEAR(object->m_stitchParam.m_dDensity, c.spacing, 1e-9);
    }
    // A run has no rows to space, so loading a pattern must leave its density exactly as it was.
    CWalk walk;
    const double before = walk.m_stitchParam.m_dDensity;
    walk.CreateDecorativeParams(&m_zigzag->Id(), nullptr);
    EXPECT_EQ(walk.m_stitchParam.m_dDensity, before);
}

TEST_F(ObjectPatterns, ASequinPatternWithItsShapeBuildsTheSequinObject)
{
    // Collects the measured width per shape size, so that the two can be compared once the loop is
    // over.
    std::map<int, double> widths;
    for (int size : {50, 100}) {
        SCOPED_TRACE(size);
        CWalk walk;
        // Passing a shape id as well as a pattern id is what selects sequin mode; the other tests
        // pass null for the shape.
        walk.CreateDecorativeParams(&m_sequinPattern->Id(), &m_shapes[size]->Id());
        const CDecorativeParams& record = *walk.GetDecorativeParams();
        const CDecorativePattern& loaded = *walk.GetDecorativePattern();
        EXPECT_EQ(record.m_nKind, CDecorativeParams::kSequinKind);
        // The shape is kept in m_sequinPattern and the three stitched objects in m_pattern. The
        // sequin object must hold the same numbers of each.
        ASSERT_EQ(record.m_sequinPattern.size(), 1u);
        ASSERT_EQ(record.m_pattern.size(), 3u);
        ASSERT_NE(walk.GetSequinObject(), nullptr);
        EXPECT_EQ(walk.GetSequinObject()->PatternObjects().size(), 3u);
        EXPECT_EQ(walk.GetSequinObject()->ShapeObjects().size(), 1u);
        EXPECT_EQ(walk.GetDecorativePatternName(), "Fixing");
        widths[size] = loaded.layout.patternWidth;
    }
    // The width is measured for a sequin of 50: a shape twice as high doubles it.
    EXPECT_NEAR(widths[100], 2.0 * widths[50], 1e-9);
}

TEST_F(ObjectPatterns, LeavingSequinModeDropsTheShapeAndLoadsTheDecorativePatternAgain)
{
    CWalk walk;
    walk.CreateDecorativeParams(&m_sequinPattern->Id(), &m_shapes[50]->Id());
    // Marking the sequin pattern as current must not stop the next call from loading, because that
    // call names another pattern and no shape.
    walk.GetDecorativeParams()->SetPatternCurrent(true);
    walk.CreateDecorativeParams(&m_zigzag->Id(), nullptr);
    const CDecorativePattern& loaded = *walk.GetDecorativePattern();
    const CDecorativeParams& record = *walk.GetDecorativeParams();
    EXPECT_EQ(record.m_nKind, 0);
    EXPECT_TRUE(record.m_sequinPattern.empty());
    EXPECT_EQ(walk.GetSequinObject(), nullptr);
    ASSERT_EQ(record.m_pattern.size(), 1u);
    EXPECT_DOUBLE_EQ(loaded.patternHeight, 18.0);
    EXPECT_EQ(walk.GetDecorativePatternName(), "Zigzag");

    // An empty shape list keeps the object in decorative mode.
    walk.ApplyDecorativePattern({});
    EXPECT_EQ(record.m_nKind, 0);
    EXPECT_TRUE(record.m_sequinPattern.empty());
}

TEST_F(ObjectPatterns, WithoutARecordThereIsNoPattern)
{
    CWalk walk;
    EXPECT_EQ(walk.GetDecorativePatternName(), "");
    EXPECT_EQ(walk.GetDecorativePatternId(), nullptr);
    // A pattern the library lacks leaves the record without objects.
    CCustomID missing;
    // The id carries a name that no pattern in the library has. The record still keeps that name,
    // although no objects are loaded for it.
    missing.m_strName = "Missing";
    walk.CreateDecorativeParams(&missing, nullptr);
    EXPECT_EQ(walk.GetDecorativePatternName(), "Missing");
    EXPECT_TRUE(walk.GetDecorativeParams()->m_pattern.empty());
}

// A run of the given kind from (0, 0) to (length, 0), ready but not yet stitched. Callers still
// have to fill in the pattern record, and only then call GenerateStitches.
std::unique_ptr<CWalk> StraightRun(int kind, double length)
{
    auto walk = std::make_unique<CWalk>();
    walk->SetWalkType(kind);
    walk->ValidateStitchType();
    walk->MainPoints().Append(CPoint2D(0, 0), PointKind::Corner);
    walk->MainPoints().Append(CPoint2D(length, 0), PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    return walk;
}

TEST_F(ObjectPatterns, ARunLaysItsPatternOutInTheModeItsRecordNames)
{
    // The zigzag is 38 long; the run is 400.
    struct Case {
        const char* name;
        int mode;
        std::size_t copies;
        double step;
        double scale;
    };
    // 400 / 38 is about 10.5 copies. Space and Size both fit 11 copies, one every 36.36; Space
    // keeps them at full size, while Size shrinks them by 36.36 / 38, about 0.957. None keeps the
    // true length of 38, so 10 copies cover 380 and the rest of the run stays without a copy.
    const Case cases[] = {
        {"Space", DecorationLayout::kSpace, 11, 400.0 / 11, 1.0},
        {"Size", DecorationLayout::kSize, 11, 400.0 / 11, 400.0 / 11 / 38.0},
        {"None", DecorationLayout::kNone, 10, 38.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto walk = StraightRun(WalkKind::kDecorative, 400.0);
        // The reference points into the run's own style, so these edits are what GenerateStitches
        // reads afterwards.
        CDecorativeParams& record = *walk->Style().GetWalkDecorativeParams();
        record.m_strDecorativePattern = "Zigzag";
        record.m_nAutoAdjust = c.mode;
        walk->GenerateStitches(1);
        const auto& copies = walk->m_decorations.m_copies;
        ASSERT_EQ(copies.size(), c.copies);
        for (std::size_t i = 0; i < copies.size(); ++i) {
            // Sending the origin through a copy's transformation yields the place where that copy
            // starts.
            CPoint2D origin;
            copies[i]->m_transform.TransformPoint(origin);
            EXPECT_NEAR(origin.x, c.step * static_cast<double>(i), 1e-6) << i;
            EXPECT_NEAR(copies[i]->m_transform.GetScaleX(), c.scale, 1e-9) << i;
        }
        // The peaks show that the scale acts on the height too: 20 stays 20 in Space and None, and
        // becomes about 19.1 in Size.
        double highest = 0.0;
        for (const CExpandedPoint& stitch : walk->Stitches())
            highest = std::max(highest, stitch.GetY2D());
        EXPECT_NEAR(highest, 20.0 * c.scale, 1e-6);
    }
}

TEST_F(ObjectPatterns, ASequinRunDropsItsSequinsAsItsRecordSays)
{
    struct Case {
        const char* name;
        int mode;
    };
    for (const Case& c : {Case{"Space", DecorationLayout::kSpace}, Case{"None", DecorationLayout::kNone}}) {
        SCOPED_TRACE(c.name);
        auto walk = StraightRun(WalkKind::kSequin, 400.0);
        CDecorativeParams& record = *walk->Style().GetWalkSequinParams();
        record.m_strSequinPattern = "Fixing";
        record.m_strSequinShape = "Square50";
        record.m_nAutoAdjust = c.mode;
        walk->GenerateStitches(1);
        ASSERT_NE(walk->GetSequinObject(), nullptr);
        const StitchArray& stitches = walk->Stitches();
        std::vector<double> drops;
        // The position of a drop is taken from the stitch that follows the sequin code, so the
        // loop stops one short of the end to keep i + 1 in range.
        for (std::size_t i = 0; i + 1 < stitches.size(); ++i)
            if (stitches[i].GetFunctionCode() == ExpandedFunction::Sequin) {
                EXPECT_NEAR(stitches[i + 1].GetY2D(), 0.0, 1e-6);
                drops.push_back(stitches[i + 1].GetX2D());
            }
        ASSERT_EQ(drops.size(), walk->m_decorations.m_copies.size());
        // At least two drops are needed, because the step is the distance between the first two.
        ASSERT_GE(drops.size(), 2u);
        const double step = drops[1] - drops[0];
        for (std::size_t i = 1; i < drops.size(); ++i)
            EXPECT_NEAR(drops[i] - drops[i - 1], step, 1e-6) << i;
        EXPECT_GE(drops.front(), 0.0);
        EXPECT_LE(drops.back(), 400.0);
        // Every sequin is fixed by the pattern's stitches on either side of its drop.
        for (double x : drops) {
            // Looks for a stitch on the run's line more than 1 unit to the left of the drop. The
            // first drop is the strict case, since no earlier copy can supply that stitch.
            const bool before = std::any_of(stitches.begin(), stitches.end(),
                [x](const CExpandedPoint& s) { return s.GetX2D() < x - 1.0 && std::abs(s.GetY2D()) < 1e-6; });
            EXPECT_TRUE(before) << x;
        }
        // None keeps the pattern's own spacing. Space centres the row instead, leaving equal gaps
        // at both ends: a first drop at 20 would require the last one at 380, and the two always
        // add up to 400.
        if (c.mode == DecorationLayout::kNone)
            EXPECT_NEAR(step, walk->m_decorations.m_space, 1e-6);
        else
            EXPECT_NEAR(drops.back() + drops.front(), 400.0, 1e-6);
    }
}

} // namespace
} // namespace corvantia
