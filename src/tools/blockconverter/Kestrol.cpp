/*
 * Turns a flat stitch list into blocks owned by the caller. ConvertToBlocks copies the records
 * into a CRefDesign, runs its conversion and has FillBlock translate each analysed block, rounding
 * coordinates to integers. Blocks that FillBlock turns down are dropped, so the list can be
 * shorter than the design's block count. The list holds raw pointers that ClearBlocks frees, and
 * ConvertToBlocks calls it before refilling, so a pointer kept from an earlier conversion dangles
 * after the next.
 */
#include "tools/blockconverter/Kestrol.h"

#include "platform/numbers/Rounding.h"
#include "tools/blockconverter/design/RefDesign.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <new>

using namespace corvantia::kestrol;

namespace {

enum BlockType : std::int32_t { kFunctionType = 1, kFillType = 2, kRunType = 3, kColumnType = 4 };
constexpr float kFunctionSpacing = 5.0f;

std::int32_t Rounded(float v)
{
    return corvantia::RoundToInt(v);
}

void AddPoint(CVarnoBlock& out, float x, float y, std::int32_t flag)
{
    out.points.push_back({Rounded(x), Rounded(y), flag});
}

/// Fills the caller's block from an analysed one; false when the block has nothing to show.
bool FillBlock(CVarnoBlock& out, const AnalysedBlock& block)
{
    // A block without geometry or parameters keeps the constructor's values, such as a spacing of
    // 5. The fill, run and column cases below still dereference the geometry, and the run case the
    // parameters, so those kinds must come with both.
    if (block.geometry && block.params) {
        const BlockGeometry& g = *block.geometry;
        out.spacing = block.params->Spacing();
        out.entryX = Rounded(g.entryPoint.x);
        out.entryY = Rounded(g.entryPoint.y);
        out.exitX = Rounded(g.exitPoint.x);
        out.exitY = Rounded(g.exitPoint.y);
        // Drops the lowest bit and moves the others down: 2 becomes 1, 4 becomes 2, and 6 becomes
        // 3.
        out.flags = block.params->UnderlayFlags() >> 1;
        const std::int16_t kind = block.params->StitchKind();
        out.stitchLength = kind == StitchParams::kFill || kind == StitchParams::kSplitColumn
            ? corvantia::TruncateToInt(block.params->Length())
            : 0;
    }
    out.function = 0;
    switch (block.kind) {
    case AnalysedBlock::kSingle:
        out.type = kFunctionType;
        out.function = block.functionCode;
        AddPoint(out, block.position.x, block.position.y, 0);
        out.groups = {1};
        return true;
    case AnalysedBlock::kFillArea: {
        out.type = kFillType;
        const BlockGeometry& g = *block.geometry;
        if (g.rungCount.empty() || g.rungs.empty())
            return false;
        // The first rung is the fill's direction line and forms the first group of two points,
        // ahead of the contours.
        AddPoint(out, g.rungs[0].leftX, g.rungs[0].leftY, 0);
        AddPoint(out, g.rungs[0].rightX, g.rungs[0].rightY, 0);
        out.groups.push_back(2);
        bool complete = true;
        std::size_t start = 0;
        for (std::int32_t size : g.contourSizes) {
            // A contour that would run past the points spoils the whole block. With 10 points and
            // sizes 4 and 9, the first fits, but 4 + 9 = 13 exceeds 10, so the result is false and
            // the caller discards the block.
            if (size <= 0 || start + std::size_t(size) > g.points.size()) {
                complete = false;
                continue;
            }
            for (std::size_t i = start; i < start + std::size_t(size); ++i)
                AddPoint(out, g.points[i].x, g.points[i].y, g.points[i].Word());
            out.groups.push_back(size);
            start += std::size_t(size);
        }
        return complete;
    }
    case AnalysedBlock::kRun: {
        out.type = kRunType;
        // Replaces the spacing set in the common part above, so it must come after it.
        out.spacing = block.params->Length();
        const PointList& points = block.geometry->points;
        if (points.empty())
            return false;
        for (const StitchPoint& p : points)
            AddPoint(out, p.x, p.y, p.Word());
        out.groups = {std::int32_t(points.size())};
        return true;
    }
    case AnalysedBlock::kColumn: {
        out.type = kColumnType;
        const std::vector<Rung>& rungs = block.geometry->rungs;
        if (rungs.empty())
            return false;
        for (const Rung& r : rungs) {
            AddPoint(out, r.leftX, r.leftY, r.leftMark);
            AddPoint(out, r.rightX, r.rightY, r.rightMark);
        }
        // Each rung gave two points, so 5 rungs make one group of 10.
        out.groups = {std::int32_t(2 * rungs.size())};
        return true;
    }
    default:
        return false;
    }
}

} // namespace

CVarnoBlock::CVarnoBlock()
    : type(0), function(0), spacing(kFunctionSpacing), stitchLength(0), flags(0), entryX(0), entryY(0), exitX(0),
      exitY(0)
{
}

CVarnoBlock::~CVarnoBlock() = default;

extern "C" std::int32_t ClearBlocks(std::vector<CVarnoBlock*>* blocks)
{
    if (!blocks)
        return 1;
    for (CVarnoBlock* block : *blocks)
        delete block;
    blocks->clear();
    return 1;
}

extern "C" std::int32_t ConvertToBlocks(
    const FlatStitch* stitches, std::int32_t count, std::vector<CVarnoBlock*>* blocks)
{
    if (!stitches || count < 1 || !blocks)
        return 0;
    try {
        CRefDesign design;
        PointList& raw = design.RawStitches();
        raw.reserve(std::size_t(count));
        for (std::int32_t i = 0; i < count; ++i) {
            FlatStitch record;
            // Copying by bytes means the caller's array need not be aligned for FlatStitch.
            std::memcpy(&record, reinterpret_cast<const unsigned char*>(stitches) + std::size_t(i) * sizeof(FlatStitch),
                sizeof record);
            // Just the low byte of the code counts: 381 (0x17D) is taken as 125, a stitch.
            raw.push_back({record.x, record.y, std::uint8_t(record.code & 0xff), 0});
        }
        design.RunConversion();
        ClearBlocks(blocks);
        for (int i = 0; i < design.GetBlockCount(); ++i) {
            const AnalysedBlock* block = design.GetBlock(i);
            if (!block)
                continue;
            auto out = std::make_unique<CVarnoBlock>();
            if (FillBlock(*out, *block)) {
                // The unique_ptr lets go only after push_back has succeeded; if the list can't
                // grow, the block is still freed.
                blocks->push_back(out.get());
                out.release();
            }
        }
        return 1;
    } catch (...) {
        // Out of memory: the caller gets an empty list rather than part of one.
        ClearBlocks(blocks);
        return 0;
    }
}
