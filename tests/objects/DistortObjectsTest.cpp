/*
 * Bends several kinds of object between two curved rails and back again, and checks that their
 * points return to where they were. Each kind is made by a factory in a table, its point positions
 * are read as plain values, and ApplyDistortion is called first with the forward envelope and then
 * with the backward one. In between, the bent points must lie in the ring that the rails enclose.
 * A second test moves a walk's stitches through TransformParts and then switches that off with an
 * editing flag.
 */
#include "geometry/transform/DistortionTransformation.h"
#include "objects/columns/Column.h"
#include "objects/fills/FillOutline.h"
#include "objects/runs/Walk.h"
#include "objects/vectors/VectorLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace corvantia {
namespace {

/// The inverse search of the rail grid finds positions along the rails to 0.0005 of their span.
constexpr double kMapBackTolerance = 0.2;

/// Rails that bend a 200 x 100 rectangle into a ring segment between radii 300 and 400.
DistortionEnvelope Arch(bool backward)
{
    // The angle falls from 135 degrees at i = 0 to 45 degrees at i = 32, so both rails run from
    // left to right over the top: i = 16 gives (0, 400) and (0, 300). The bounds name the
    // rectangle that is mapped between them, and `backward` asks for the same mapping in reverse.
    DistortionEnvelope envelope;
    for (int i = 0; i <= 32; ++i) {
        const double a = std::numbers::pi * (0.75 - 0.5 * i / 32.0);
        envelope.firstRail.push_back({400 * std::cos(a), 400 * std::sin(a)});
        envelope.secondRail.push_back({300 * std::cos(a), 300 * std::sin(a)});
    }
    envelope.bounds = {0, 200, 0, 100};
    envelope.backward = backward;
    return envelope;
}

// Values are copied out, so a list taken before a distortion is not changed by it. The points of
// the lists come first and the handles after them, and either handle of a pair may be null.
// Callers compare the results index by index, so the order must be the same from call to call.
std::vector<CPoint2D> Positions(const COutlines& object)
{
    std::vector<DigitizePoint*> points;
    object.GetAllPointLists(points);
    std::vector<CPoint2D> positions;
    for (const DigitizePoint* p : points)
        positions.push_back(p->GetPoint());
    for (const auto& [id, handles] : object.m_pointObjects)
        for (const DigitizePoint* h : {handles->m_pIn.get(), handles->m_pOut.get()})
            if (h)
                positions.push_back(h->GetPoint());
    return positions;
}

// x runs from 10 to 190 and the height alternates between y and y + 15, so even the highest start
// used here, 70, keeps the points inside the 200 x 100 rectangle.
void AddZigzag(DigitizePointList& list, double y)
{
    for (int i = 0; i < 6; ++i)
        list.Append({10.0 + 36 * i, y + (i % 2 ? 15 : 0)}, PointKind::Corner);
}

struct Kind {
    const char* name;
    std::function<std::unique_ptr<COutlines>()> make;
};

std::vector<Kind> Kinds()
{
    return {
        {"object with handles",
            [] {
                auto o = std::make_unique<COutlines>();
                DigitizePoint* a = o->MainPoints().Append({20, 20}, PointKind::Corner);
                o->MainPoints().Append({180, 80}, PointKind::SmoothBezier);
                const DigitizePoint out({60, 90}, PointKind::BezierHandle);
                o->AttachAtPoint(a, nullptr, &out);
                return o;
            }},
        {"walk",
            [] {
                auto walk = std::make_unique<CWalk>();
                AddZigzag(walk->MainPoints(), 40);
                return walk;
            }},
        {"two-rail column",
            [] {
                auto column = std::make_unique<CColumn2>();
                AddZigzag(column->Rail1Points(), 20);
                AddZigzag(column->Rail2Points(), 70);
                return column;
            }},
        {"vector line",
            [] {
                auto line = std::make_unique<CVectorLine>();
                AddZigzag(line->MainPoints(), 5);
                return line;
            }},
        {"fill outline",
            [] {
                auto outline = std::make_unique<CCmplxFillOutline>(OutlineType::kFill);
                for (const CPoint2D& p : {CPoint2D{10, 10}, CPoint2D{190, 10}, CPoint2D{190, 90}, CPoint2D{10, 90}})
                    outline->MainPoints().Append(p, PointKind::Corner);
                return outline;
            }},
    };
}

TEST(DistortObjectsTest, ObjectsBentBetweenRailsAndBackReturnToTheirPoints)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<COutlines> object = kind.make();
        const std::vector<CPoint2D> before = Positions(*object);
        ASSERT_FALSE(before.empty());
        object->ApplyDistortion(Arch(false));
        const std::vector<CPoint2D> bent = Positions(*object);
        ASSERT_EQ(bent.size(), before.size());
        for (std::size_t i = 0; i < bent.size(); ++i) {
            // Every point of the rectangle lies in the ring between the rails; unplaced entry and exit points
            // stay far outside.
            if (before[i].x < 0 || before[i].x > 200 || before[i].y < 0 || before[i].y > 100)
                continue;
            const double radius = std::hypot(bent[i].x, bent[i].y);
            EXPECT_GE(radius, 300 - 1e-6);
            EXPECT_LE(radius, 400 + 1e-6);
        }
        object->ApplyDistortion(Arch(true));
        const std::vector<CPoint2D> after = Positions(*object);
        for (std::size_t i = 0; i < after.size(); ++i) {
            // There is no exception here for points outside the rectangle: they must come back
            // too. 0.0005 of the 200 wide span is 0.1, half of what the tolerance allows.
            EXPECT_NEAR(after[i].x, before[i].x, kMapBackTolerance);
            EXPECT_NEAR(after[i].y, before[i].y, kMapBackTolerance);
        }
    }
}

TEST(DistortObjectsTest, PartsFollowTheTransformationUnlessStitchesStayInPlace)
{
    CWalk walk;
    walk.m_stitches = {CExpandedPoint(0, {50, 50}), CExpandedPoint(0, {150, 50})};
    CDistortionTransformation bend;
    bend.SetupGrid(Arch(false));
    walk.TransformParts(bend);
    // (50, 50) lies halfway up the rectangle, so it lands halfway between the radii 300 and 400.
    EXPECT_NEAR(std::hypot(walk.m_stitches[0].GetPoint2D().x, walk.m_stitches[0].GetPoint2D().y), 350, 1e-6);
    const CPoint2D placed = walk.m_stitches[0].GetPoint2D();
    walk.SetEditingStitches(COutlines::kKeepStitchesInPlace);
    walk.TransformParts(bend);
    EXPECT_EQ(walk.m_stitches[0].GetPoint2D(), placed);
}

} // namespace
} // namespace corvantia
