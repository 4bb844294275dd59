#include "generator/core/GeneratorContext.h"
#include "generator/params/StitchParam.h"
#include "generator/special/SimpleGenerators.h"
#include "platform/numbers/Rounding.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/DigitizePoint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

/// Holes up to this size get a single securing stitch; below `kCircleSize` a cross, from it a circle.
constexpr int kSingleStitchSize = 14;
constexpr int kCircleSize = 60;
/// Distance between the needle points of the securing figure.
constexpr int kFigureStep = 5;
/// The circle's turn ends here (5 pi / 2, as the machines expect it).
constexpr double kCircleEndAngle = 7.853981635;
constexpr int kCircleTurns = 2;

class BorerWriter {
public:
    BorerWriter(std::vector<CExpandedPoint>& output, IntPoint centre) : m_output(output), m_centre(centre) { }

    void At(int dx, int dy, int code)
    {
        CExpandedPoint stitch(code, {}, 0);
        stitch.SetPoint({m_centre.x + dx, m_centre.y + dy});
        m_output.push_back(stitch);
    }

    /// A stroke through the centre from r on one side to r on the other, in steps of the figure.
    void Stroke(int r, bool vertical)
    {
        At(vertical ? 0 : -r, vertical ? r : 0, StitchCode::kStitch);
        for (int done = 0; done < 2 * r;) {
            done = std::min(done + kFigureStep, 2 * r);
            const int offset = vertical ? r - done : -r + done;
            At(vertical ? 0 : offset, vertical ? offset : 0, StitchCode::kStitch);
        }
    }

    void Circle(int r)
    {
        const double radius = r;
        const double step = kFigureStep / radius;
        for (int turn = 0; turn < kCircleTurns; ++turn)
            for (double angle = std::numbers::pi / 2.0; angle <= kCircleEndAngle; angle += step)
                At(FloorToInt(radius * std::cos(angle) + 0.5), FloorToInt(radius * std::sin(angle) + 0.5),
                    StitchCode::kStitch);
    }

private:
    std::vector<CExpandedPoint>& m_output;
    IntPoint m_centre;
};

} // namespace

GenStatus CBorerGenerator::Generate()
{
    const auto* points = Record().m_pOutlinePts1;
    if (!points || points->empty())
        return kNoPosition;
    // Sizes beyond a metre are no hole a borer can cut; they are held there rather than overflowing.
    constexpr double kLargestSize = 10000.0;
    const double raw = Record().m_dLegacyEdgeWidth + 0.5;
    const int size
        = std::isfinite(raw) ? static_cast<int>(std::trunc(std::clamp(raw, -kLargestSize, kLargestSize))) : 0;
    const IntPoint centre = points->front().GetPoint().GetPoint();
    const int r = (size - kSingleStitchSize) / 2;

    BorerWriter writer(*Record().m_pStitches, centre);
    writer.At(0, 0, StitchCode::kBorerOpen);
    writer.At(0, 0, StitchCode::kJump);
    if (size <= kSingleStitchSize) {
        writer.At(0, 0, StitchCode::kStitch);
    } else {
        if (size < kCircleSize) {
            writer.Stroke(r, true);
            writer.Stroke(r, false);
        } else {
            writer.Circle(r);
        }
        writer.At(0, 0, StitchCode::kJump);
    }
    writer.At(0, 0, StitchCode::kBorerClose);
    return kGenOk;
}

} // namespace corvantia
