/*
 * Checks where the stitches of a custom tie land. PlaceCustomTie puts the tie's centre on a point
 * and turns or mirrors it to a direction; PlaceCustomTieAtStitch starts it a little way from an
 * end stitch toward its neighbour. Both append to a vector given by the caller, and the flag at
 * the end tells a start tie from an end tie, which runs the other way.
 */
#include "styles/TieParams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace corvantia {
namespace {

CTieParams CustomTie(std::initializer_list<CPoint2D> points, double width, int rotate)
{
    CTieParams tie;
    tie.Style = 2000;
    tie.Width = width;
    tie.RotateCustTie = rotate;
    // The points are in the tie's own coordinates; placing scales them, so just their proportions
    // matter.
    for (const CPoint2D& p : points)
        tie.m_customStitches.emplace_back(ExpandedFunction::Stitch, p);
    return tie;
}

void ExpectPlacedAt(const std::vector<CExpandedPoint>& placed, std::initializer_list<CPoint2D> expected)
{
    // Has to stop here on a wrong count, because the loop indexes placed by the expected points.
    ASSERT_EQ(placed.size(), expected.size());
    std::size_t i = 0;
    for (const CPoint2D& p : expected) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(placed[i].GetPoint2D().x, p.x, 1e-9);
        EXPECT_NEAR(placed[i].GetPoint2D().y, p.y, 1e-9);
        // Placed stitches carry attribute 1, whatever the tie's own stitches held.
        EXPECT_EQ(placed[i].GetAttribute(), 1);
        ++i;
    }
}

TEST(CustomTie, AlongADirectionItIsCentredScaledToItsLengthAndTurnedAtTheEnd)
{
    // The centre is (0, 10) and the farthest stitch lies 10 from it. Width 4 gives a scale of 0.4,
    // so the stitches land 4 before, on and 4 after the point, 8 from end to end.
    const CTieParams tie = CustomTie({{0, 0}, {0, 10}, {0, 20}}, 4, 0);
    std::vector<CExpandedPoint> start;
    tie.PlaceCustomTie({100, 100}, {0, 1}, start, true);
    ExpectPlacedAt(start, {{100, 96}, {100, 100}, {100, 104}});
    std::vector<CExpandedPoint> end;
    tie.PlaceCustomTie({100, 100}, {0, 1}, end, false);
    ExpectPlacedAt(end, {{100, 104}, {100, 100}, {100, 96}});

    // Heading along x, the tie's last stitch points the same way.
    std::vector<CExpandedPoint> across;
    tie.PlaceCustomTie({0, 0}, {1, 0}, across, true);
    ExpectPlacedAt(across, {{-4, 0}, {0, 0}, {4, 0}});
}

TEST(CustomTie, AMirroredTieIsFlippedToTheSideItHeadsButNeverTurned)
{
    // The last argument, 1, selects mirroring. Heading left just changes the sign of x; the middle
    // stitch stays above the point in both cases, where a turn would have put it below.
    const CTieParams tie = CustomTie({{0, 0}, {10, 5}, {20, 0}}, 4, 1);
    std::vector<CExpandedPoint> left;
    tie.PlaceCustomTie({100, 100}, {-1, 0}, left, true);
    // centre (10, 2), reach from it to the second stitch 3, to the last about 10.2
    const double k = 4 / std::hypot(10.0, 2.0);
    // k is about 0.392, so the first stitch lies near (103.92, 99.22) when heading left and near
    // (96.08, 99.22) when heading right.
    ExpectPlacedAt(left, {{100 + 10 * k, 100 - 2 * k}, {100, 100 + 3 * k}, {100 - 10 * k, 100 - 2 * k}});
    std::vector<CExpandedPoint> right;
    tie.PlaceCustomTie({100, 100}, {1, 0}, right, true);
    ExpectPlacedAt(right, {{100 - 10 * k, 100 - 2 * k}, {100, 100 + 3 * k}, {100 + 10 * k, 100 - 2 * k}});
}

TEST(CustomTie, AtAnEndStitchItStartsInsideTheObjectTowardTheNeighbour)
{
    const CTieParams tie = CustomTie({{0, 0}, {0, 10}}, 4, 0);
    struct Case {
        const char* name;
        bool atStart;
        CPoint2D neighbour;
        CPoint2D first;
        CPoint2D second;
    };
    // Here the width of 4 is the distance from the first stitch to the last, not from the centre.
    // With the neighbour 20 away a start tie begins at 4 and an end tie at 4 + 4 = 8, running
    // back. With the neighbour 6 away these become 6 / 2 = 3 and 6 x 2 / 3 = 4.
    const Case cases[] = {
        {"start, far neighbour: 4 in", true, {20, 0}, {4, 0}, {8, 0}},
        {"start, near neighbour: half-way", true, {6, 0}, {3, 0}, {7, 0}},
        {"end, far neighbour: the tie length and 4 in, turned back", false, {20, 0}, {8, 0}, {4, 0}},
        {"end, near neighbour: two thirds in", false, {6, 0}, {4, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CExpandedPoint> placed;
        tie.PlaceCustomTieAtStitch({0, 0}, c.neighbour, placed, c.atStart);
        ExpectPlacedAt(placed, {c.first, c.second});
    }
}

TEST(CustomTie, NeedsTwoStitchesOrNone)
{
    std::vector<CExpandedPoint> placed;
    // A tie without stitches adds nothing and does not throw.
    CustomTie({}, 4, 0).PlaceCustomTie({0, 0}, {1, 0}, placed, true);
    CustomTie({}, 4, 0).PlaceCustomTieAtStitch({0, 0}, {1, 0}, placed, true);
    EXPECT_TRUE(placed.empty());
    // A lone stitch is its own centre, so there is no reach to scale and no direction to turn;
    // both methods refuse it.
    EXPECT_THROW(CustomTie({{1, 1}}, 4, 0).PlaceCustomTie({0, 0}, {1, 0}, placed, true), std::invalid_argument);
    EXPECT_THROW(CustomTie({{1, 1}}, 4, 0).PlaceCustomTieAtStitch({0, 0}, {1, 0}, placed, true), std::invalid_argument);
}

} // namespace
} // namespace corvantia
