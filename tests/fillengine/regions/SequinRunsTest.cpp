#include "FillFixtures.h"

#include "fillengine/lines/PartitionLine.h"

#include <gtest/gtest.h>

#include <string>

namespace corvantia {

namespace {

struct CodedPoint {
    CPoint2D at;
    int code = 0;
};

/// Fills the outlines as a sequin fill does: rows a sequin apart, at the angle in degrees, on a grid through the
/// middle of the outlines' bounds, as through the pattern's centre.
std::vector<CodedPoint> SequinFill(const std::vector<fixtures::Polygon>& outlines, double degrees)
{
    const fixtures::DirectionLine line = fixtures::CutThroughMiddle(outlines, degrees);
    const auto sequinRows = [](CSGFillInformation& request) {
        CSGFillParams& fill = *request.GetFillParams();
        fill.StitchType = CSGFillParams::kSequin;
        fill.Density = 100.0;
        fill.StLength = 50.0;
    };
    const std::unique_ptr<CStitchFill> result
        = fixtures::FillFromOutlinePoints(outlines, line, (line.first + line.second) * 0.5, sequinRows);
    std::vector<CodedPoint> points(static_cast<std::size_t>(result->NumberOfStitches()));
    fixtures::RecordStitches(*result);
    for (std::size_t i = 0; i < points.size(); ++i)
        result->GetStitch(static_cast<int>(i), points[i].at.x, points[i].at.y, points[i].code);
    return points;
}

} // namespace

TEST(SequinRuns, ARowTakenRoundABendOfTheShapeStaysOneRunOfSequins)
{
    // A sequin row along the round edge of an island is taken round the edge's bends between its places. The points
    // of that way belong to the row's run: marked as plain stitches, they ended the run at the first of them, and
    // the row's closing mark began a run of its own that went on over the bridge to the next island, laying a
    // sequin on the bare fabric between the two, up to 16 units outside.
    const fixtures::Shape islands = fixtures::StressShape("islands-25");
    ASSERT_FALSE(islands.outlines.empty());
    for (const double degrees : {80.0, 260.0}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(degrees)) + " degrees");
        const std::vector<CodedPoint> points = SequinFill(islands.outlines, degrees);
        int runs = 0;
        bool inRun = false;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const int code = points[i].code;
            if (!inRun) {
                inRun = code == CPartitionLine::kSequinEnd;
                runs += inRun;
                continue;
            }
            // Within a run every point is a place of it, up to the mark that closes it.
            EXPECT_TRUE(code == CPartitionLine::kSequinStep || code == CPartitionLine::kSequinEnd)
                << "point " << i << " (" << points[i].at.x << ", " << points[i].at.y << ") code " << code;
            inRun = code == CPartitionLine::kSequinStep;
        }
        EXPECT_FALSE(inRun);
        EXPECT_GT(runs, 20);
    }
}

} // namespace corvantia
