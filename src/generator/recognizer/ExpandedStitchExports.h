#ifndef CORVANTIA_GENERATOR_RECOGNIZER_EXPANDEDSTITCHEXPORTS_H
#define CORVANTIA_GENERATOR_RECOGNIZER_EXPANDEDSTITCHEXPORTS_H

/* Flat exports that recognise runs, satin columns and fills in a finished array of expanded stitches and give
   them back as wireframe records, re-stitch them for a new scale, move their stitches to a new width, or count
   them. Readable by a C compiler, to which the stitch array and the width table are opaque. No exception leaves
   these functions. */

#include "stitches/wireframe/OutputNode.h"

#ifdef __cplusplus
#include <vector>
namespace corvantia {
class CExpandedPoint;
class CAdvColWidthParams;
using ExpandedStitchArray = std::vector<CExpandedPoint>;
extern "C" {
#else
typedef struct ExpandedStitchArray ExpandedStitchArray;
typedef struct CAdvColWidthParams CAdvColWidthParams;
#endif

/* The recognised structures of the stitches as a new node list headed by a node of kind 5000; never null. The
   stitches are only read. The caller deletes every node of the list. */
OIOutputStruct* ConvertExpandedToWireframe(const ExpandedStitchArray* stitches);

/* Rebuilds the stitches in place. Regenerate mode (widthMode 0): columns, fills and runs are stitched again with
   the densities and stitch-length factors (percent) at the scale factors. Width mode (widthMode non-zero): every
   stitch stays, the stitches of satin columns and fills move to the new width. Counting mode (both count pointers
   non-null): the stitch points of satin columns and of fills are added to the two counts, and the stitches are
   left as they are. */
void ProcessExpandedStitches(ExpandedStitchArray* stitches, double columnDensity, double fillDensity,
    double runStitchFactor, double fillStitchLengthFactor, double scaleX, double scaleY, int widthMode,
    double widthPercentX, double widthPercentY, double widthOffsetX, double widthOffsetY, int* columnCount,
    int* fillCount, double minimumWidth, const CAdvColWidthParams* widthTable, double pullPercent, double pullOffset);

/* Moves the stitches of satin columns and fills to a new width when any of the values differs from its neutral
   one (100 %, no offset, no minimum, no table in use, pull 100 % and 0); otherwise leaves the stitches alone. */
void ChangeExpandedColumnWidth(ExpandedStitchArray* stitches, double widthPercentX, double widthPercentY,
    double widthOffsetX, double widthOffsetY, double minimumWidth, const CAdvColWidthParams* widthTable,
    double pullPercent, double pullOffset);

#ifdef __cplusplus
} /* extern "C" */
} // namespace corvantia
#endif

#endif
