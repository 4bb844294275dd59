/* Flat functions that turn the bytes of an expanded stitch file into a JEF image for the home sewing machine.
   The header is plain C, so that programs in any language can call the library. */
#ifndef CORVANTIA_KAVO_MEDIA_A_H
#define CORVANTIA_KAVO_MEDIA_A_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The number of bytes that ExpToJefConvert writes for the same expanded stitch bytes. */
int32_t GetJefSizeFromExp(const uint8_t* exp, int32_t expLength);

/* Converts the expanded stitch bytes into a JEF image in jef, which holds at least GetJefSizeFromExp bytes, and
   stores the bytes written in *jefLength. The hoop code comes from the design's extents and the colours are
   numbered 1, 2, 3 ... in sewing order. Answers nonzero on success, 0 when a pointer is missing or memory runs
   out. */
uint8_t ExpToJefConvert(const uint8_t* exp, int32_t expLength, uint8_t* jef, int32_t* jefLength);

#ifdef __cplusplus
}
#endif

#endif
