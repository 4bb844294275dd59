// The clean-up that comes before the recognisers, and the stitch predicates the whole analysis uses.
#include "tools/blockconverter/analysis/StitchAnalyser.h"

#include "tools/blockconverter/records/StitchCodes.h"

#include <cmath>

namespace corvantia::kestrol {

namespace {

/// Legs of a back-and-forth pair are longer than this.
constexpr double kBackAndForthLeg = 10.0;
/// A jump between stitches that turn sharper than 140 degrees at it is dropped.
constexpr double kJumpTurn = 2.4434609531111113;
/// The stitches on either side of a jump that are looked at for further jumps.
constexpr int kJumpNeighbourhood = 5;
/// A plain stitch this close to the last kept stitch is dropped.
constexpr double kSameSpot = 1.0;

tools::PlanePoint PlaneOf(const StitchPoint& s)
{
    return {s.x, s.y};
}

} // namespace

bool IsPlainStitch(const StitchPoint& stitch)
{
    return IsStitchCode(stitch.flag);
}

bool IsJump(const StitchPoint& stitch)
{
    return IsJumpCode(stitch.flag);
}

bool IsStitchOrJump(const StitchPoint& stitch)
{
    return IsPlainStitch(stitch) || IsJump(stitch);
}

double StitchDistance(const StitchPoint& a, const StitchPoint& b)
{
    return std::hypot(double(a.x) - double(b.x), double(a.y) - double(b.y));
}

int StitchAnalyser::CleanStitchList()
{
    const int n = int(stitches.size());
    if (n <= 1)
        return 0;
    const PointList& s = stitches;
    PointList kept{s[0]};
    auto backAndForth = [&](int i) {
        const StitchPoint &a = s[i], &b = s[i + 1], &c = s[i + 2], &d = s[i + 3];
        return StitchDistance(a, b) > kBackAndForthLeg && StitchDistance(b, c) > kBackAndForthLeg
            && StitchDistance(c, d) > kBackAndForthLeg && IsPlainStitch(a) && IsPlainStitch(b) && IsPlainStitch(c)
            && IsPlainStitch(d) && a.x == c.x && a.y == c.y && b.x == d.x && b.y == d.y;
    };
    // A jump among other jumps is dropped where the stitches either side of it turn sharply.
    auto sharpJump = [&](int i) {
        if (!IsJump(s[i]) || i <= kJumpNeighbourhood || i >= n - kJumpNeighbourhood)
            return false;
        if (!IsStitchOrJump(s[i - 1]) || !IsStitchOrJump(s[i + 1]))
            return false;
        bool jumpsNear = false;
        for (int k = 1; k <= kJumpNeighbourhood; ++k)
            jumpsNear = jumpsNear || IsJump(s[i - k]) || IsJump(s[i + k]);
        return jumpsNear
            && std::fabs(tools::VertexAngle(PlaneOf(s[i - 1]), PlaneOf(s[i]), PlaneOf(s[i + 1]))) > kJumpTurn;
    };
    for (int i = 1; i < n;) {
        if (i + 3 < n && backAndForth(i)) {
            i += 2;
            continue;
        }
        if (sharpJump(i)) {
            ++i;
            continue;
        }
        if (StitchDistance(s[i], kept.back()) > kSameSpot || !IsPlainStitch(s[i]))
            kept.push_back(s[i]);
        ++i;
    }
    PointList cleaned;
    cleaned.reserve(kept.size());
    for (const StitchPoint& stitch : kept)
        if (!IsJump(stitch))
            cleaned.push_back(stitch);
    stitches = std::move(cleaned);
    return 1;
}

void StitchAnalyser::AppendEntry(std::unique_ptr<AnalysedBlock> block, PolygonList outline)
{
    auto entry = std::make_unique<AreaEntry>();
    entry->index = std::int32_t(entries.size());
    entry->block = std::move(block);
    entry->outline = std::move(outline);
    entries.push_back(std::move(entry));
}

void StitchAnalyser::AddFunctionBlock(float x, float y, std::uint8_t code)
{
    auto block = std::make_unique<AnalysedBlock>();
    block->position = {x, y};
    block->functionCode = code;
    block->stitches.push_back({x, y, code, 0});
    AppendEntry(std::move(block));
}

} // namespace corvantia::kestrol
