/*
 * Checks how UpdateSequinOutput thins out stitches that run over a dropped sequin. Sequin()
 * assembles a sequin object from a pattern of walks around a CSequin plus a square shape, and
 * StitchesOverADrop() supplies a fixed list of six stitches with one sequin drop. The first test
 * puts both into a COutlines whose type code decides the outcome: a complex fill loses the
 * straight stitch over the sequin, a walk keeps it. Without a sequin object the list stays as it
 * was.
 */
#include "objects/core/KindRegistry.h"
#include "objects/core/ObjectTypes.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/SequinObject.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorFill.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/PointKinds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvantia {
namespace {

std::unique_ptr<CWalk> PatternWalk(std::initializer_list<CPoint2D> points)
{
    auto walk = std::make_unique<CWalk>();
    for (const CPoint2D& p : points)
        walk->MainPoints().Append(p, PointKind::Corner);
    walk->CalcWireframeAt({}, 4);
    return walk;
}

/// A sequin with a square shape 50 wide about its drop.
std::unique_ptr<CSequinObject> Sequin()
{
    auto shape = std::make_unique<CVectorFill>(nullptr);
    for (const CPoint2D& p : {CPoint2D(-25, -25), CPoint2D(25, -25), CPoint2D(25, 25), CPoint2D(-25, 25)})
        shape->MainPoints().Append(p, PointKind::Corner);
    shape->MainPoints().front()->SetType(PointKind::OutlineStart);
    shape->CalcWireframeAt({}, 4);
    // The pattern is a run into the drop at (0, 0), the sequin itself, and a run out to (20, 0)
    // and back to the drop.
    SequinObjectList pattern;
    pattern.push_back(PatternWalk({{-30, 0}, {0, 0}}));
    pattern.push_back(std::make_unique<CSequin>());
    pattern.push_back(PatternWalk({{0, 0}, {20, 0}, {0, 0}}));
    SequinObjectList shapes;
    shapes.push_back(std::move(shape));
    auto sequin = std::make_unique<CSequinObject>();
    sequin->BuildFromPattern(pattern, shapes, 50.0, nullptr, nullptr, false, true);
    return sequin;
}

/// Stitches that drop a sequin at (100, 100), then run on straight through it in steps of 10 with a turn of 170
/// degrees at (110, 100), and on to the right.
StitchArray StitchesOverADrop()
{
    StitchArray stitches;
    stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D{60, 100});
    stitches.emplace_back(ExpandedFunction::Sequin, CPoint2D{100, 100}, 4);
    stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D{100, 100});
    const double turn = 10.0 * std::numbers::pi / 180.0;
    stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D{110, 100});
    // This step is 40 long at 10 degrees off the line and ends near (149.4, 106.9), beyond the
    // right edge of the 50 wide shape, which lies at x = 125.
    stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D{110 + 40 * std::cos(turn), 100 + 40 * std::sin(turn)});
    stitches.emplace_back(ExpandedFunction::Stitch, CPoint2D{300, 300});
    return stitches;
}

TEST(SequinOutput, StraightStitchesOverADroppedSequinLeaveFillsButNotWalks)
{
    struct Case {
        const char* name;
        int type;
        std::size_t kept;
    };
    RegisterDesignCoreClasses();
    // Six stitches go in. The fill drops the one at (110, 100), which leaves five, and the walk
    // keeps all six.
    for (const Case& c : {Case{"fill", ObjectTypeCode::kComplexFill, 5u}, Case{"walk", ObjectTypeCode::kWalk, 6u}}) {
        SCOPED_TRACE(c.name);
        COutlines object(c.type);
        object.m_stitches = StitchesOverADrop();
        object.m_pSequin = Sequin();
        object.UpdateSequinOutput();
        EXPECT_EQ(object.m_stitches.size(), c.kept);
        const bool kept110
            = std::any_of(object.m_stitches.begin(), object.m_stitches.end(), [](const CExpandedPoint& s) {
                  // An exact comparison is enough because the stitch was set from the same literal
                  // coordinates, not from the computed turn.
                  return s.GetPoint2D() == CPoint2D{110, 100};
              });
        EXPECT_EQ(kept110, c.type == ObjectTypeCode::kWalk);
    }
}

TEST(SequinOutput, WithoutASequinTheStitchesStay)
{
    COutlines object(ObjectTypeCode::kComplexFill);
    object.m_stitches = StitchesOverADrop();
    object.UpdateSequinOutput();
    EXPECT_EQ(object.m_stitches.size(), 6u);
    std::vector<CSequinObject*> list;
    object.UpdateSequinList(list);
    EXPECT_TRUE(list.empty());
}

} // namespace
} // namespace corvantia
