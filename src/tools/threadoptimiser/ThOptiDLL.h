/* The thread optimiser of schiffli patterns: ahead of every move that follows a long enough run of stitches, a
   stretch of stitches gets a chosen stitch type, and thread feed (TH), speed (PS) and a pragma are set at its
   start and restored just before the move. The exports work on one optimiser that the library keeps for the
   process; callers serialise their calls. */
#ifndef CORVANTIA_TOOLS_THOPTIDLL_H
#define CORVANTIA_TOOLS_THOPTIDLL_H

#include <stdint.h>

#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The optimiser's parameters, 32 bytes. */
typedef struct ThOptiParams {
    int32_t range; /* stitch records before an optimised move that are rewritten: 0 to 50, below enableRange */
    int32_t thValue; /* value of the thread feed records set at the stretch's start: 0 to 255 */
    int32_t psValue; /* speed in percent, 0 to 100; the records carry it times 100 */
    int32_t pragmaValue; /* checked only: the pragma set is always 97 */
    int32_t stitchType; /* the record code that the stretch's stitches take: 0, 1, 4, 5, 6 or 7 */
    uint8_t enableTh;
    uint8_t enablePs;
    uint8_t enableStitchType;
    uint8_t enablePragma;
    int32_t enableRange; /* a move is optimised only after more stitch records than this */
    uint8_t writeLog; /* the dialog's file runs append their log beside the file */
    uint8_t checkFile; /* the argument check first tries to open the file */
    uint8_t reserved[2];
} ThOptiParams;

/* One pattern record: the code, then two 16-bit values, most significant byte first. */
typedef struct ThOptiRec {
    uint8_t bytes[5];
} ThOptiRec;

/* Takes all 32 bytes as the parameters, unchecked; with `save` also keeps them in the settings. True. */
bool SetParamter(const ThOptiParams* params, bool save);
/* The current parameters. True. */
bool GetParamter(ThOptiParams* params);
/* Optimises the record list in place. False, with the list as it was, when a parameter is out of its range (it
   is then set to a substitute) or the list holds fewer than five records. */
bool Optimize(void);
/* Empties the record list. */
void ClearList(void);
/* Puts the cursor on the first record. */
void ToFirst(void);
/* Appends the record's five bytes to the list; the cursor stays. */
void PushBack(const ThOptiRec* record);
/* The record under the cursor, which moves on; false, leaving the record alone, at the end. */
bool GetNextRec(ThOptiRec* record);

/* Shows the optimiser's dialog for the pattern file `path` (UTF-8; a folder stands for "shc.pat" in it), with
   parameters of its own from the settings, which each start keeps there. Makes an application object when the
   caller has none. */
void StartThDialog(const char* path);

#ifdef __cplusplus
}
#endif

#endif
