/* The schiffli pattern optimiser. A caller takes the library's one context, fills in its callbacks, pass bits and
   settings, runs shcOpt, which reads every record through the read callback, runs the chosen passes and hands
   the result to the write callback, and gives the context back. Results are 0 on success and -1 on failure
   unless said otherwise. One optimisation runs at a time; callers serialise their calls. */
#ifndef CORVANTIA_TOOLS_SHCOPTI_H
#define CORVANTIA_TOOLS_SHCOPTI_H

#include <stdint.h>

#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Pass bits of `options`, run in this order: lock stitches (lock-in, then lock-out), the suspension rule, the
   minimum rules A and B, the bore and stitch pass (bore crossing marks, stitch classification) and the thread
   pass. */
enum {
    SHCOPT_BORES = 0x0001,
    SHCOPT_STITCHES = 0x0002,
    SHCOPT_LOCK_STITCHES = 0x0004,
    SHCOPT_MINIMUM = 0x0008,
    SHCOPT_SUSPENSION = 0x0010,
    SHCOPT_THREAD = 0x0020
};

/* Delivers the next record: 0 when one was delivered, anything else ends the input. */
typedef int16_t (*ShcReadRecord)(uint16_t* code, uint16_t* first, uint16_t* second);
/* Takes one record: 0 when accepted, anything else makes the optimisation fail. */
typedef int16_t (*ShcWriteRecord)(uint16_t code, uint16_t first, uint16_t second);
/* The needle count and first borer needle of a borer table: 0 when done, anything else fails the bore pass. */
typedef int16_t (*ShcGetBorerTable)(uint16_t table, int16_t* needleCount, int16_t* firstNeedle);
/* Whether needle `needle` (from 1) of the borer table carries a borer: non-zero when it does. */
typedef int16_t (*ShcHasBorer)(uint16_t table, uint16_t needle);
/* Told 0 when shcOpt starts and after a failed pass, 1 after a pass that succeeded. */
typedef void (*ShcProgress)(int32_t state);

/* The context, with its byte offsets on 64-bit systems. Lengths are in the pattern's unit, angles in radians. */
typedef struct ShcOptContext {
    ShcReadRecord readRecord; /* 0x000, required */
    ShcWriteRecord writeRecord; /* 0x008, required */
    ShcGetBorerTable getBorerTable; /* 0x010, required by the bore and stitch pass */
    ShcHasBorer hasBorer; /* 0x018, required by the bore and stitch pass */
    ShcProgress progress; /* 0x020, optional */
    uint16_t options; /* 0x028, 0 */
    float boreHullBulge; /* 0x02c, 0.0 */
    float boreHullElongationLimit; /* 0x030, 5.0 */
    float groupSplitTurn; /* 0x034, 2pi/5 */
    float zigzagTurnLimit; /* 0x038, 2pi/3 */
    float longStitchLimit; /* 0x03c, 400.0, a squared length */
    float hysteresisStep; /* 0x040, 6.25 */
    float hysteresis; /* 0x044, 6.25 */
    float turnChangeLimit; /* 0x048, 2pi/6 */
    uint16_t qstiMoveCount; /* 0x04c, 2 */
    float flatnessTurnLimit; /* 0x050, 2pi/5 */
    float flatnessTurnChangeLimit; /* 0x054, 2pi/3 */
    uint16_t thChangeThreshold; /* 0x058, 5 */
    uint16_t geflMoveCount; /* 0x05a, 1 */
    uint16_t bstiRunLength; /* 0x05c, 6 */
    float nearPiTolerance; /* 0x060, 0.05 */
    uint16_t borerRowMode; /* 0x064, 2 */
    uint8_t lockSkipBlockEnds; /* 0x066, 0 */
    const uint8_t* lockNeedleTable; /* 0x068, null */
    uint8_t lockInOn; /* 0x070, 0 */
    uint16_t lockInReuse; /* 0x072, 0 */
    double lockInScale; /* 0x078, 1.0 */
    uint16_t lockInFile[200]; /* 0x080, empty, UTF-16 */
    uint16_t lockInMinStitches; /* 0x210, 4 */
    uint8_t lockOutPatternOn; /* 0x212, 0 */
    uint16_t lockOutReuse; /* 0x214, 0 */
    double lockOutScale; /* 0x218, 1.0 */
    uint16_t lockOutFile[200]; /* 0x220, empty, UTF-16 */
    uint16_t lockOutMinStitches; /* 0x3b0, 4 */
    uint8_t tieOn; /* 0x3b2, 1 */
    uint32_t tie1; /* 0x3b4, 8 */
    uint32_t tie2; /* 0x3b8, 4 */
    int32_t tie3; /* 0x3bc, 4 */
    uint8_t tieRestyle; /* 0x3c0, 1 */
    uint16_t ruleALengthLow; /* 0x3c2, 3: rule A below the angle window */
    uint16_t ruleALengthHigh; /* 0x3c4, 7: rule A above the angle window */
    uint8_t ruleAOn; /* 0x3c6, 0 */
    uint8_t ruleBOn; /* 0x3c7, 0 */
    uint16_t ruleBLength; /* 0x3c8, 10 */
    uint16_t ruleBAngle; /* 0x3ca, 30 degrees */
    uint16_t ruleBMode; /* 0x3cc, 1 */
    uint16_t suspMinStitches; /* 0x3ce, 1 */
    uint16_t suspMaxStitches; /* 0x3d0, 4 */
    int32_t thRange; /* 0x3d4, the thread optimiser's */
    int32_t thValue; /* 0x3d8 */
    int32_t psValue; /* 0x3dc */
    int32_t stitchType; /* 0x3e0 */
    uint8_t enableTh; /* 0x3e4 */
    uint8_t enablePs; /* 0x3e5 */
    uint8_t enableStitchType; /* 0x3e6 */
    int32_t enableRange; /* 0x3e8 */
    uint8_t enablePragma; /* 0x3ec */
} ShcOptContext;

/* Hands out the context with every field at its default and the thread fields from the thread optimiser: 0. When
   it is handed out already, stores null and returns 65535. */
int16_t shcOptGetDefaultContext(ShcOptContext** context);
/* Takes the context back; its callbacks and pass bits are cleared. */
void shcOptReleaseContext(ShcOptContext* context);
/* The library's version, major * 100 + minor, from its file name (libbrvoShcOpti.so.2.20.285 gives 220); 0 when the
   name carries none. */
uint16_t shcOptGetVersion(void);

/* Reads every record, runs the passes of `options` and writes the result; when no pass is chosen (or only the
   minimum rules, both off) the records are written as they were read. On a failed pass the records as they
   entered it are written. */
int16_t shcOpt(ShcOptContext* context);
/* The bore and stitch pass alone over the records that shcOpt read. */
int16_t shcOptStitchBore(ShcOptContext* context);
/* Keeps the context's thread settings as the thread optimiser's parameters. True. */
bool SaveThOptiParams(ShcOptContext* context);

/* Bore and stitch sequencing of an SHC file into another, with a borer table file: both, bores only, stitches
   only. */
int16_t shcOptBoreAndStitch(const char* input, const char* output, const char* borerTable, ShcProgress progress);
int16_t shcOptBohrStich(const char* input, const char* output, const char* borerTable, ShcProgress progress);
int16_t shcOptSticken(const char* input, const char* output, const char* borerTable, ShcProgress progress);
/* Lock stitches, suspension and minimum rules; lock stitches; suspension; minimum rules, of an SHC file into
   another. */
int16_t CutDessOptAll(const char* input, const char* output, ShcProgress progress);
int16_t CutDessOptCut(const char* input, const char* output, ShcProgress progress);
int16_t CutDessOptSusp(const char* input, const char* output, ShcProgress progress);
int16_t CutDessOptMin(const char* input, const char* output, ShcProgress progress);

#ifdef __cplusplus
}
#endif

#endif
