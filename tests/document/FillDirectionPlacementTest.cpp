#include "DigitizedDocumentFixture.h"

#include "objects/fills/CmplxFill.h"
#include "objects/fills/FillOutline.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace corvantia::testing {
namespace {

struct FillCase {
    const char* name;
    int stitchType;
    bool withLine;
};

/// Left edges of the square at which its corners round differently; which of its equally wide rows comes first
/// must not differ with them. At some, rounding cuts slivers off the bottom edge; at others it makes a row inside
/// the fill wider by a hair.
constexpr double kPlaces[] = {684.0, 700.0, 716.0, 724.0};
/// More such places, where a decorative fill's rows round otherwise than a plain fill's.
constexpr double kDecorativePlaces[] = {636.0, 696.0, 1388.0};
/// Mirror axes that carry those squares to other such places.
constexpr double kAxes[] = {908.0, 1000.0, 1016.0};

/// How near two mirrors must bring a pattern frame's points back: far below a stitch, above the rounding of a flip.
constexpr double kSameSpot = 1e-6;

/// Freshly digitised 400-unit square fills, each stitched and inserted into a new design as the user makes it.
class PlacedFill : public DigitizedDocument {
protected:
    PlacedFill() : DigitizedDocument("placed-fill") { }

    COutlineGroup& Square(const FillCase& kind, double left, bool clockwise = false)
    {
        auto fill = PatternedFill(kind.stitchType, {left, 0});
        if (clockwise) {
            auto turned = std::make_unique<COutlineGroup>(nullptr);
            turned->AddFillOutline({{left, 0}, {left, 400}, {left + 400, 400}, {left + 400, 0}});
            turned->Style() = fill->Style();
            fill = std::move(turned);
        }
        if (kind.withLine)
            fill->AddDirectionLine({left, 0}, {left + 300, 400});
        document.InsertDesign(true);
        Add(std::move(fill));
        return static_cast<COutlineGroup&>(*document.GetCurrentDesign()->Children().front());
    }

    /// What two mirrors must give back: the direction records, the pattern frame and the number of stitches.
    struct FillState {
        std::vector<DirectionPoints> records;
        CPoint2D tileX;
        CPoint2D tileY;
        std::size_t stitches = 0;
    };

    static FillState StateOf(const COutlineGroup& fill)
    {
        FillState state{fill.m_directionPoints, {}, {}, fill.Stitches().size()};
        if (const CCmplxFillOutline* frame = fill.GetRootFillOutline()) {
            state.tileX = frame->m_XTilePoint.GetPoint();
            state.tileY = frame->m_YTilePoint.GetPoint();
        }
        return state;
    }

    static void Mirror(COutlineGroup& fill, double axis)
    {
        fill.MirrorAt(axis);
        fill.CalcWireframeAt({}, 4);
        fill.GenerateStitches(1);
    }
};

TEST_F(PlacedFill, AFillWithoutALineGetsTheSameDirectionWhereverItLies)
{
    std::vector<double> places(std::begin(kPlaces), std::end(kPlaces));
    places.insert(places.end(), std::begin(kDecorativePlaces), std::end(kDecorativePlaces));
    for (const FillCase& kind :
        {FillCase{"plain", CSGFillParams::kFill, false}, FillCase{"sequin", CSGFillParams::kSequin, false},
            FillCase{"decorative", CSGFillParams::kDecorative, false}}) {
        for (const bool clockwise : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (clockwise ? ", drawn clockwise" : ", drawn anticlockwise"));
            for (const double left : places) {
                SCOPED_TRACE(left);
                EXPECT_TRUE(Square(kind, left, clockwise).m_directionPoints.empty())
                    << "the widest row lies on the square's edge, across no part of the fill";
            }
        }
    }
}

TEST_F(PlacedFill, MirroredTwiceAFillComesBackAsItWas)
{
    for (const FillCase& kind :
        {FillCase{"plain", CSGFillParams::kFill, false}, FillCase{"plain with a line", CSGFillParams::kFill, true},
            FillCase{"sequin", CSGFillParams::kSequin, false},
            FillCase{"sequin with a line", CSGFillParams::kSequin, true},
            FillCase{"decorative", CSGFillParams::kDecorative, false},
            FillCase{"decorative with a line", CSGFillParams::kDecorative, true}}) {
        for (const double left : kPlaces) {
            for (const double axis : kAxes) {
                SCOPED_TRACE(std::string(kind.name) + " at " + std::to_string(left) + " about " + std::to_string(axis));
                COutlineGroup& fill = Square(kind, left);
                const FillState before = StateOf(fill);
                Mirror(fill, axis);
                Mirror(fill, axis);
                const FillState after = StateOf(fill);
                EXPECT_EQ(after.records, before.records);
                EXPECT_NEAR(after.tileX.Distance(before.tileX), 0.0, kSameSpot);
                EXPECT_NEAR(after.tileY.Distance(before.tileY), 0.0, kSameSpot);
                EXPECT_EQ(after.stitches, before.stitches);
            }
        }
    }
}

} // namespace
} // namespace corvantia::testing
