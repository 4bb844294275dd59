// The tree of parameter areas: where a line crosses their borders, and which area holds each stretch.

#include "generator/cmplxfill/AreaTree.h"
#include "generator/core/GeneratorContext.h"
#include "generator/params/FillOutlineParams.h"
#include "generator/params/StitchParam.h"
#include "stitches/points/DigitizePoint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvantia {
namespace {

// The first corner is repeated as the last point, which closes the outline.
std::vector<DigitizePt> Square(double x0, double y0, double side)
{
    std::vector<DigitizePt> points;
    for (const CPoint2D& p : {CPoint2D(x0, y0), CPoint2D(x0 + side, y0), CPoint2D(x0 + side, y0 + side),
             CPoint2D(x0, y0 + side), CPoint2D(x0, y0)})
        points.emplace_back(p, 2);
    return points;
}

/// The area tree of a fill square of side 100 holding one parameter area, a square of the given corner and side.
struct AreaInSquare {
    // The parameter records keep the addresses of outer, inner and area, all members of this
    // object, so a copied instance would still point into the old one. The child is linked before
    // Build, which gets the finished root.
    AreaInSquare(double corner, double side) : inner(Square(corner, corner, side))
    {
        root.m_nOutlineType = OutlineType::kFill;
        root.m_pOutlinePoints = &outer;
        area.m_nOutlineType = OutlineType::kFill;
        area.m_pOutlinePoints = &inner;
        root.m_children.push_back(&area);
        tree = CAreaNode::Build(context, root, true);
        tree->RotateTree(0.0);
    }

    // The order of the members matters: context is built from record, and tree, declared last, is
    // destroyed first, while the outlines and records it was built from still exist.
    CStitchParam record;
    CGeneratorContext context{record};
    const std::vector<DigitizePt> outer = Square(0, 0, 100);
    const std::vector<DigitizePt> inner;
    CFillOutlineParams root;
    CFillOutlineParams area;
    std::unique_ptr<CAreaNode> tree;
};

// The inner square spans 40 to 60 on both axes. The level line is cut at x = 40 and 60 in the
// order of travel, so the reversed line lists 60 first. The diagonal meets two borders at each of
// the corners 40,40 and 60,60, yet gets one crossing for each corner.
TEST(AreaTree, ALineIsCutAtTheBordersOfTheAreaInsideItWhateverItsDirection)
{
    const AreaInSquare nested(40, 20);
    const std::unique_ptr<CAreaNode>& tree = nested.tree;
    ASSERT_EQ(tree->Children().size(), 1u);
    const CAreaNode* child = tree->Children().front().get();
    EXPECT_TRUE(child->ContainsPoint(50, 50));
    EXPECT_FALSE(child->ContainsPoint(30, 50));

    struct Case {
        CPoint2D from;
        CPoint2D to;
        std::vector<CPoint2D> crossings;
    };
    const Case cases[] = {
        {{0, 50}, {100, 50}, {{0, 50}, {40, 50}, {60, 50}, {100, 50}}},
        {{100, 50}, {0, 50}, {{100, 50}, {60, 50}, {40, 50}, {0, 50}}},
        {{0, 0}, {100, 100}, {{0, 0}, {40, 40}, {60, 60}, {100, 100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y);
        std::vector<CPoint2D> out;
        AreaPieces pieces;
        CrossLine(*tree, out, pieces, c.from, c.to);
        ASSERT_EQ(out.size(), c.crossings.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out[i].x, c.crossings[i].x, 1e-6);
            EXPECT_NEAR(out[i].y, c.crossings[i].y, 1e-6);
        }
        // The stretch in the middle belongs to the inner area, the others to the root.
        auto piece = pieces.begin();
        EXPECT_EQ(piece->area, tree.get());
        EXPECT_EQ((++piece)->area, child);
        EXPECT_TRUE(piece->entering);
        EXPECT_EQ(tree->TreeAngle(), 0.0);
    }

    // A line that begins inside the area belongs to it up to its border, and to the root beyond.
    for (const auto& [from, to] :
        {std::pair{CPoint2D(50, 50), CPoint2D(100, 50)}, std::pair{CPoint2D(50, 50), CPoint2D(50, 0)}}) {
        std::vector<CPoint2D> out;
        AreaPieces pieces;
        CrossLine(*tree, out, pieces, from, to);
        // Replays the pieces to find the owner of each stretch: an entering piece puts its area on
        // top, a leaving one takes the top off, and the root stays at the bottom because the stack
        // is not popped below one entry.
        std::vector<const CAreaNode*> stack{tree.get()};
        std::vector<std::pair<double, const CAreaNode*>> stretches;
        auto piece = pieces.begin();
        // Piece i applies to the stretch from point i to point i + 1, so the two lists advance
        // together and the last point starts no stretch.
        for (std::size_t i = 0; i + 1 < out.size(); ++i, ++piece) {
            if (piece->entering)
                stack.push_back(piece->area);
            else if (stack.size() > 1)
                stack.pop_back();
            // A crossing that coincides with an end of the line gives a stretch of no length. It
            // still changes the stack above, but is not recorded.
            if (out[i].Distance(out[i + 1]) > 0.0)
                stretches.emplace_back(out[i].Distance(out[i + 1]), stack.back());
        }
        // From 50,50 the border is 10 away in both directions tried, at x = 60 and at y = 40; the
        // rest of the line is the root's.
        ASSERT_EQ(stretches.size(), 2u);
        EXPECT_EQ(stretches[0].second, child);
        EXPECT_NEAR(stretches[0].first, 10.0, 1e-6);
        EXPECT_EQ(stretches[1].second, tree.get());
    }
}

// The area spans 30 to 70, so the rungs tried lie wholly within it and reach no border. One
// stretch with a length must remain, owned by the child, and its ends must be those of the rung
// itself.
TEST(AreaTree, ALineThatBeginsAndEndsInsideAnAreaBelongsToItWhole)
{
    const AreaInSquare nested(30, 40);
    const std::unique_ptr<CAreaNode>& tree = nested.tree;
    const CAreaNode* child = tree->Children().front().get();
    // Rungs across a column inside a nested area, upright and slanted, either way.
    for (const auto& [from, to] : {std::pair{CPoint2D(50, 40), CPoint2D(50, 60)},
             std::pair{CPoint2D(45, 60), CPoint2D(48, 40)}, std::pair{CPoint2D(60, 50), CPoint2D(40, 52)}}) {
        SCOPED_TRACE(::testing::Message() << from.x << "," << from.y << " to " << to.x << "," << to.y);
        std::vector<CPoint2D> out;
        AreaPieces pieces;
        CrossLine(*tree, out, pieces, from, to);
        std::vector<const CAreaNode*> stack{tree.get()};
        std::vector<const CAreaNode*> owners;
        auto piece = pieces.begin();
        for (std::size_t i = 0; i + 1 < out.size() && piece != pieces.end(); ++i, ++piece) {
            if (piece->entering)
                stack.push_back(piece->area);
            else if (stack.size() > 1)
                stack.pop_back();
            if (out[i].Distance(out[i + 1]) > 0.0)
                owners.push_back(stack.back());
        }
        ASSERT_EQ(owners.size(), 1u);
        EXPECT_EQ(owners.front(), child);
        EXPECT_NEAR(out.front().Distance(from), 0.0, 1e-6);
        EXPECT_NEAR(out.back().Distance(to), 0.0, 1e-6);
    }
}

} // namespace
} // namespace corvantia
