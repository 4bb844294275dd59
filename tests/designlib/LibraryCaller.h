#ifndef CORVANTIA_TEST_LIBRARY_CALLER_H
#define CORVANTIA_TEST_LIBRARY_CALLER_H

#include "designlib/CorvantiaDLL.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What a C program read and made through the library's handles. */
typedef struct CallerReport {
    int error;
    int width;
    int height;
    int colors;
    int stitches;
    int thumbnailSize;
    BGRAQuad* thumbnail; /* thumbnailSize x thumbnailSize pixels, freed by FreeCallerReport */
    ThreadColor recoloured;
    int movedWidth;
    float left, right, top, bottom;
    int saved;
} CallerReport;

/* Opens the design file, reads its figures, renders a thumbnail into its own buffer, recolours colour 0, moves
 * the design, saves it to savePath (when not null) and frees the handle. */
void RunCaller(const CorvChar* path, const CorvChar* savePath, int thumbnailSize, CallerReport* report);
void FreeCallerReport(CallerReport* report);

/* Calls every export with null handles and null arguments; answers how many calls came back. */
int CallWithNothing(void);

#ifdef __cplusplus
}
#endif

#endif
