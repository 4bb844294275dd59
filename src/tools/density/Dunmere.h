/* The density changer: re-stitches the satin columns and back-and-forth fills of a flat stitch list denser or
   sparser and returns the new list. */
#ifndef CORVANTIA_TOOLS_DENSITY_DUNMERE_H
#define CORVANTIA_TOOLS_DENSITY_DUNMERE_H

#include "tools/geometry/FlatStitch.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Which runs `ChangeDensity` may change; any other value changes none. */
enum { DUNMERE_SATIN = 1, DUNMERE_FILL = 2, DUNMERE_SATIN_AND_FILL = 3 };

/* Returns a new list of `*count` records (in: the records of `stitches`, out: those of the result) in which each
   satin or fill run of the kinds that `kind` names is re-stitched: a positive `density` makes it denser, a
   negative one sparser, by a magnitude of 4 to 99. Every other record is copied as it came; `stitches` is only
   read. The result comes from malloc and is released with free. Null, with `*count` as it was, when the density
   is out of range or memory runs out. */
FlatStitch* ChangeDensity(const FlatStitch* stitches, int32_t* count, int32_t density, int32_t kind);

#ifdef __cplusplus
}
#endif

#endif
