/* One record of a flat stitch list as the stitch tools exchange it with their callers: 10 bytes, packed, little
   endian, records back to back. */
#ifndef CORVANTIA_TOOLS_GEOMETRY_FLATSTITCH_H
#define CORVANTIA_TOOLS_GEOMETRY_FLATSTITCH_H

#include <stdint.h>

#pragma pack(push, 1)
typedef struct FlatStitch {
    int16_t code; /* machine function: 0 and 125 stitch, 1 and 126 jump, others colour changes, trims and ends */
    float x; /* position in design units */
    float y;
} FlatStitch;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(FlatStitch) == 10, "a flat stitch is 10 bytes");
#endif

#endif
