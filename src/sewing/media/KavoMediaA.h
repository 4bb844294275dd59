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

/* "Write a Design": writes one JEF image to a design folder on a removable medium, cut into parts named
   "name#n.jef" when it is over the machine's limits. suffix is a digit from 1 to 9 (any other byte counts as 1);
   after a write it holds the next digit when the design was cut. window is the caller's QWidget or null. Answers
   1 after Write, 2 otherwise. */
int DirectWrite(const uint8_t* jef, int32_t jefLength, const char* name, uint8_t* suffix, void* window);
/* The same for the JEF images stored one after another in jefs, with lengths ended by a length below 1, named
   "name01#c.jef" ... with the letter suffix (a to z; any other byte counts as a), which moves on by one. */
int DirectFilesWrite(const uint8_t* jefs, const int32_t* lengths, const char* name, uint8_t* suffix, void* window);

/* "Write Designs, Read and Erase": the PC, starting in folder, beside the design folder of a removable medium;
   ticked designs are written, received or erased. Answers 2 when the dialog closes. */
int ConnectMediaDialog(const char* folder, void* window);

#ifdef __cplusplus
}
#endif

#endif
