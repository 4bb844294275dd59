#ifndef CORVANTIA_TOOLS_BLOCKCONVERTER_KESTROL_H
#define CORVANTIA_TOOLS_BLOCKCONVERTER_KESTROL_H

/* The block converter's exports: a flat stitch list in, editable blocks out (machine functions, runs, fill areas
   with their outline, holes and stitch direction, satin columns). The converter reads the low byte of a
   record's code: 0 and 125 are stitches, 1 and 126 jumps, anything else a machine function. No exception leaves
   these functions. */

#include "tools/geometry/FlatStitch.h"

#include <cstdint>
#include <vector>

struct BlockPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    /// Bit value 1 marks a sharp corner.
    std::int32_t flag = 0;
};

/// One block handed to the caller. `type`: 1 function, 2 fill area, 3 run, 4 satin column.
class CVarnoBlock {
public:
    CVarnoBlock();
    ~CVarnoBlock();

    std::int32_t type;
    /// The machine function code of a type 1 block; 0 otherwise.
    std::int32_t function;
    /// The stitch spacing of a fill or column, the stitch length of a run.
    float spacing;
    /// The row stitch length of a fill or split column; 0 otherwise.
    std::int32_t stitchLength;
    /// 1: the block covers an earlier fill or column; 2: it covers an earlier run.
    std::int32_t flags;
    std::int32_t entryX;
    std::int32_t entryY;
    std::int32_t exitX;
    std::int32_t exitY;
    /// All points of the block, group after group: a fill's direction line (2 points) then its contours; a
    /// run's points; a column's rungs as left end, right end pairs.
    std::vector<BlockPoint> points;
    std::vector<std::int32_t> groups;
};

extern "C" {

/// Appends the blocks of the stitch list to `blocks` after freeing those it held. 0, with the list untouched,
/// when `stitches` is null or `count` below 1; 1 otherwise, also when no block could be made.
std::int32_t ConvertToBlocks(const FlatStitch* stitches, std::int32_t count, std::vector<CVarnoBlock*>* blocks);
/// Frees every block of the list and empties it; 1.
std::int32_t ClearBlocks(std::vector<CVarnoBlock*>* blocks);
}

#endif
