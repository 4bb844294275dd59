/* The file scrambler: copies a file with every byte after its head scrambled or unscrambled through a key that
   the caller gives with each call. The first 74 bytes pass unchanged, so a file's head stays readable. */
#ifndef CORVANTIA_TOOLS_QAVEL_H
#define CORVANTIA_TOOLS_QAVEL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Results of both copies. */
enum { QAVEL_DONE = 0, QAVEL_SOURCE_NOT_OPENED = 1, QAVEL_DESTINATION_NOT_CREATED = 2 };

/* The packed key: bits 0 and 1 hold the rotation (0 to 3 bit positions), bits 2 to 9 the first mask and bits 10
   to 17 the second; the byte mask is the first XOR the second, and bits 18 to 31 are ignored. */

/* Writes a scrambled copy of `source` to `destination` (UTF-8 paths): each byte after the head is XORed with the
   byte mask and then rotated right. The destination appears only once it is complete, so a failed copy leaves
   what was there, and a source named as its own destination is read whole before it is replaced. Returns 0, 1
   when the source cannot be opened for reading and writing or cannot be read, 2 when the destination cannot be
   created or written. Each call adds a line to "qavel.log" in the current folder when that file can be opened. */
int qavel(const char* source, const char* destination, int32_t key);

/* Writes an unscrambled copy: each byte after the head is rotated left and then XORed with the byte mask, which
   undoes `qavel` with the same key. Results as for `qavel`. */
int alu(const char* source, const char* destination, int32_t key);

#ifdef __cplusplus
}
#endif

#endif
