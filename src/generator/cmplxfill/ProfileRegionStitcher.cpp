/*
 * Sews fill rows whose penetrations lie where the row crosses the lines of a tiled profile.
 * Prepare has to run before rows are sewn: it loads the outlines into a new tile and decides
 * whether the tile can be used. StitchSegment then goes from crossing to crossing up to the row's
 * end, or sews one plain run when there is no usable tile.
 */
#include "generator/cmplxfill/PatternTile.h"
#include "generator/cmplxfill/RegionStitcher.h"
#include "generator/core/GeneratorContext.h"
#include "generator/core/StitchSplitter.h"
#include "generator/params/StitchParam.h"
#include "generator/path/StitchPath.h"

#include <cmath>

namespace corvantia {

namespace {

// A step shorter than this would not advance the row, so it ends the loop.
constexpr double kNoDistance = 1e-6;
/// A row never takes more penetrations than this, whatever the pattern.
constexpr int kMostPenetrations = 100000;

} // namespace

CProfileRegionStitcher::CProfileRegionStitcher(CGeneratorContext& context, const CFillOutlineSet* set)
    : CRegionStitcher(context, set)
{
    SetSplitter(std::make_unique<CPlainSplitter>(context));
}

CProfileRegionStitcher::~CProfileRegionStitcher() = default;

int CProfileRegionStitcher::Prepare()
{
    m_tile = std::make_unique<CPatternTile>();
    std::vector<CStitchPath> outlines;
    Context().LoadProfileOutlines(outlines);
    for (const CStitchPath& outline : outlines) {
        std::vector<CPoint2D> shape;
        for (int i = 0; i < outline.PointCount(); ++i)
            shape.push_back(outline.Point(i));
        m_tile->shapes.push_back(std::move(shape));
    }
    const CStitchParam& record = Record();
    const double width = record.m_dLegacyEdgeWidth;
    const double height = record.m_dValue8;
    // Build also answers false for sizes that are not positive, so its answer alone does not tell
    // that a tile exists; the sizes are tested here as well.
    m_tileBuilt = width > 0.0 && height > 0.0 && m_spacingValue > 0.0;
    const bool empty = m_tile->Build(width, height, m_spacingValue);
    if (!empty)
        return 0;
    // The pattern crosses no tile row. Rows become plain runs, which the splitter then divides at
    // its longest stitch.
    m_tileBuilt = false;
    CStitchSplitter& splitter = Splitter();
    splitter.SetScaledStitchLength(splitter.GetMaxLength());
    return 1;
}

double CProfileRegionStitcher::NextPenetration(double x, double y)
{
    return m_tileBuilt ? m_tile->NextCrossingRight(x, y) : x;
}

double CProfileRegionStitcher::PrevPenetration(double x, double y)
{
    return m_tileBuilt ? m_tile->NextCrossingLeft(x, y) : x;
}

GenStatus CProfileRegionStitcher::StitchSegment(
    double y, double x1, double x2, const std::vector<CPoint2D>* path, int, const CFillRegion*, int, int, int, int)
{
    const bool forward = x1 < x2;
    if (path && !path->empty()) {
        StitchPath(*path);
        m_lastRowPoint = path->back();
    } else {
        MoveTo({x1, y}, StitchCode::kPlainEnd, CStitchSplitter::kPlainMoves);
        m_lastRowPoint = {x1, y};
    }
    if (!m_tileBuilt) {
        // Without a tile the row is one straight run, divided by the splitter.
        const GenStatus status = MoveTo({x2, y}, StitchCode::kPlainEnd, CStitchSplitter::kPlainMoves);
        m_lastRowPoint = {x2, y};
        return status;
    }
    // Row and direction have to be set before the first distance is asked for, as the tile keeps
    // both between calls.
    m_tile->SelectRow(y);
    m_tile->SetForward(forward);
    double d = m_tile->DistanceToNextCrossing(x1, y);
    double x = x1;
    for (int count = 0; std::fabs(d) >= kNoDistance && count < kMostPenetrations; ++count) {
        // The distance is positive both ways, so its sign comes from the direction. A step that
        // reaches or passes the end is cut to it: from 0 to 25 with crossings every 10, stitches
        // fall at 10, 20 and 25.
        x = forward ? x + d : x - d;
        const bool last = forward ? x >= x2 : x <= x2;
        if (last)
            x = x2;
        MoveTo({x, y}, StitchCode::kPlainEnd, CStitchSplitter::kPlainMoves);
        m_lastRowPoint = {x, y};
        if (last)
            break;
        d = m_tile->DistanceToNextCrossing(x, y);
    }
    return kGenOk;
}

} // namespace corvantia
