/* The flat interface of the design library, for programs written in C or C++.
 *
 * Designs are reached through opaque handles: a handle belongs to the caller from the call that made it until
 * FreeDesignHandle (or FreeImageHandle for a picture handle). Every buffer, record and text the caller passes
 * stays the caller's and is only read or filled during the call. Lengths and coordinates are design units of
 * 0.1 mm, y growing upwards. Texts are zero-terminated UTF-16. No call throws; a failed call reports it through
 * its error argument or its result. Calls must not overlap: the library keeps process-wide state. */
#ifndef CORVANTIA_DESIGN_LIBRARY_H
#define CORVANTIA_DESIGN_LIBRARY_H

#ifdef __cplusplus
#include <cstdint>
typedef char16_t CorvChar;
extern "C" {
#else
#include <stdint.h>
#include <uchar.h>
typedef char16_t CorvChar;
#endif

#if defined(__GNUC__)
#define CORV_EXPORT __attribute__((visibility("default")))
#else
#define CORV_EXPORT
#endif

/* Error codes of the error arguments. */
enum {
    CORV_OK = 0,
    CORV_LAYOUT_WITHOUT_DATA = -1,
    CORV_STYLE_NOT_FOUND = -2,
    CORV_DESIGN_NOT_OPENED = -3,
    CORV_LETTERING_NOT_GENERATED = -4,
    CORV_DESIGN_NOT_SAVED = -5,
    CORV_BUFFER_NOT_READ = -1000
};

/* Services of a design information request (RetDataStruct.flags). */
enum {
    CORV_REQUEST_COLOR_DATA = 1,
    CORV_REQUEST_BITMAP = 2,
    CORV_REQUEST_THUMBNAIL = 4,
    CORV_REQUEST_DESIGN_DATA = 8,
    CORV_REQUEST_SAVE = 16
};

/* Design format codes of buffers and design data. */
enum {
    CORV_FORMAT_EXP = 0,
    CORV_FORMAT_DAV = 1,
    CORV_FORMAT_DST = 2,
    CORV_FORMAT_FDR = 3,
    CORV_FORMAT_FMC = 4,
    CORV_FORMAT_ZSK = 5,
    CORV_FORMAT_PAT = 6,
    CORV_FORMAT_OEF = 7,
    CORV_FORMAT_PES = 8,
    CORV_FORMAT_CSD = 9,
    CORV_FORMAT_HUS = 10,
    CORV_FORMAT_PCS = 11,
    CORV_FORMAT_PCM = 12,
    CORV_FORMAT_JEF = 13,
    CORV_FORMAT_XXX = 14,
    CORV_FORMAT_SEW = 15,
    CORV_FORMAT_GNC = 16,
    CORV_FORMAT_EMD = 17,
    CORV_FORMAT_SHV = 18,
    CORV_FORMAT_PEC = 19,
    CORV_FORMAT_ZTR = 20,
    CORV_FORMAT_NATIVE = 50,
    CORV_FORMAT_EPS = 101
};

/* One pixel of a caller's picture buffer; rows run from the top, width pixels each, without padding. */
typedef struct BGRAQuad {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t alpha;
} BGRAQuad;

/* A colour; spare is 0 in every colour the library returns and ignored on input. */
typedef struct ThreadColor {
    uint8_t spare;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
} ThreadColor;

/* A design information request: the caller sets flags and the inputs of the services asked for, and zeroes the
 * rest. The summary fields are always filled. */
typedef struct RetDataStruct {
    uint32_t flags;
    int32_t stitchCount;
    int32_t colorCount;
    int32_t width;
    int32_t height;
    int32_t colorDataLength;
    CorvChar* colorData;
    int32_t bitmapResolution;
    int32_t bitmapWidth;
    int32_t bitmapHeight;
    BGRAQuad* bitmapPixels;
    int32_t thumbnailSize;
    BGRAQuad* thumbnailPixels;
    int32_t designDataFormat;
    int32_t designDataSize;
    unsigned char* designData;
    const CorvChar* outputPath;
} RetDataStruct;

/* A node of a list of alphabet or style files that the caller builds and owns. */
typedef struct AlphabetList {
    const CorvChar* name;
    const void* data;
    int32_t size;
    struct AlphabetList* next;
} AlphabetList;
typedef AlphabetList StyleList;

/* The measures of one letter, in design units at the height asked for, from the point where the letter starts. */
typedef struct LetterInfo {
    double minX;
    double maxX;
    double maxY;
    double minY;
    double advance;
} LetterInfo;

/* A lettering to stitch: the text and how it is placed about its centre. */
typedef struct LetteringRequest {
    CorvChar text[256];
    int32_t rotation; /* whole degrees, counter-clockwise */
    int32_t xScale; /* percent */
    int32_t yScale;
    int32_t mirrorX;
    int32_t mirrorY;
    int32_t slant; /* whole degrees */
    /* The spacing of the lettering's stitches and their length, in design units; 0 or less keeps the style's. */
    int32_t stitchValueA;
    int32_t stitchValueB;
} LetteringRequest;

/* Design handles */
CORV_EXPORT int EnableLogging(const CorvChar* path);
CORV_EXPORT void* GetDesignHandleFromFile(const CorvChar* path, const CorvChar* folder, int* error);
CORV_EXPORT void* GetDesignHandleFromDesignDataBuffer(
    unsigned char* data, int size, int format, const CorvChar* name, int* error);
CORV_EXPORT void GetDesignData(void* handle, int* width, int* height, int* colors, int* stitches);
CORV_EXPORT void FreeDesignHandle(void* handle);

/* Rendering and writing */
CORV_EXPORT void GetBitmapDataDimensions(void* handle, int* width, int* height, int resolution);
CORV_EXPORT void WriteBitmapto32bppBuffer(void* handle, BGRAQuad* pixels, int resolution);
CORV_EXPORT void WriteDesignToThumbnailBitmap(void* handle, BGRAQuad* pixels, int size);
CORV_EXPORT int GetDesignDataSize(void* handle, int format);
CORV_EXPORT void WriteDesignToDesignData(void* handle, unsigned char* buffer, int format);
CORV_EXPORT int GetColorDataSize(void* handle);
CORV_EXPORT void WriteColorData(void* handle, CorvChar* buffer);
CORV_EXPORT int SaveThumbnail(void* handle, const CorvChar* path, int size);
CORV_EXPORT int SavePNGGraphicFile(void* handle, const CorvChar* path, int resolution);
/* 0 when the design was written; CORV_DESIGN_NOT_SAVED when the path's extension names no format the library
   writes ("ziv", "dav", "exp", "dst", "fdr", "fmc", "zsk", "ztr") or the file could not be written. */
CORV_EXPORT int SaveDesignFile(void* handle, const CorvChar* path);
CORV_EXPORT int GetDesignHandleInfo(void* handle, RetDataStruct* request, int* error);
/* A save the request asks for that writes nothing sets the error to CORV_DESIGN_NOT_SAVED. */
CORV_EXPORT int ProcessDesignHandle(void* handle, RetDataStruct* request, int* error);

/* Colours */
CORV_EXPORT int IsVectorDesign(void* handle);
CORV_EXPORT int NumberOfColors(void* handle);
CORV_EXPORT ThreadColor GetDesignColor(void* handle, int index);
CORV_EXPORT void SetDesignColor(void* handle, int index, ThreadColor* color);
CORV_EXPORT int GetNumSequins(void* handle);
CORV_EXPORT ThreadColor GetSequinColor(void* handle, int run);
CORV_EXPORT int SetSequinColor(void* handle, int run, ThreadColor* color);
CORV_EXPORT int GetNumAppliques(void* handle);
CORV_EXPORT ThreadColor GetAppliqueColor(void* handle, int run);
CORV_EXPORT int SetAppliqueColor(void* handle, int run, ThreadColor* color, const CorvChar* fabric);

/* Picture handles */
CORV_EXPORT void* GetImageHandle(const CorvChar* path);
CORV_EXPORT int CalcNumColors(void* handle, int tolerance, int least);
CORV_EXPORT ThreadColor GetColor(void* handle, int index);
CORV_EXPORT int ReplaceColor(void* handle, int index, ThreadColor* color, void* mapHandle);
CORV_EXPORT int SaveColorMap(void* handle, const CorvChar* path);
CORV_EXPORT int SaveImage(void* handle, const CorvChar* path);
CORV_EXPORT void FreeImageHandle(void* handle);

/* Transforms and combining */
CORV_EXPORT void MoveDesign(void* handle, float dx, float dy);
CORV_EXPORT void ScaleDesign(void* handle, float sx, float sy);
CORV_EXPORT void RotateDesign(void* handle, float angle);
CORV_EXPORT void TransformDesign(void* handle, float a, float b, float c, float d, float e, float f);
CORV_EXPORT void GetDesignRect(void* handle, float* left, float* right, float* top, float* bottom);
CORV_EXPORT int GetDesignCount(void* handle);
CORV_EXPORT void AppendDesign(void* handle, void* other);
CORV_EXPORT void InsertDesign(void* handle, void* other, int index);
CORV_EXPORT void* ExtractDesign(void* handle, int index);
CORV_EXPORT int IsLetteringDesign(void* handle, int index);
CORV_EXPORT int GetNumLetteringObjects(void* handle);
CORV_EXPORT int ModifyLetteringText(void* handle, int n, const CorvChar* text, const CorvChar* alphabetFolder,
    AlphabetList* alphabets, StyleList* styles);

/* Layouts. Layouts are XML text, one element a line, in UTF-16 with its byte-order mark or in 8-bit text. The data
 * folder holds the alphabets and the "STYLES" folder of their styles; alphabets and styles may be handed in as lists
 * instead. The alphabets are taken once in the process, from the first call that names any. A build answers the
 * stitch count, or CORV_STYLE_NOT_FOUND, CORV_DESIGN_NOT_OPENED or CORV_LETTERING_NOT_GENERATED. */
CORV_EXPORT void* GetDesignHandleFromXMLLayoutFile(const CorvChar* layoutPath, const CorvChar* dataFolder,
    const CorvChar* colorChart, AlphabetList* alphabets, StyleList* styles, int* error);
CORV_EXPORT void* GetDesignHandleFromXMLLayoutFileBuffer(unsigned char* data, int size, const CorvChar* dataFolder,
    const CorvChar* colorChart, AlphabetList* alphabets, StyleList* styles, int* error);
CORV_EXPORT int GetXMLLayoutInfo(unsigned char* data, int size, const CorvChar* dataFolder, const CorvChar* colorChart,
    AlphabetList* alphabets, StyleList* styles, RetDataStruct* request);
CORV_EXPORT int ProcessXMLLayoutFile(unsigned char* data, int size, const CorvChar* dataFolder,
    const CorvChar* colorChart, AlphabetList* alphabets, StyleList* styles, RetDataStruct* request);
CORV_EXPORT int ProcessXML(const CorvChar* layoutPath, const CorvChar* dataFolder, const CorvChar* colorChart, int type,
    int resolution, int flags);
CORV_EXPORT int GetProjectStitchCount(
    const CorvChar* layoutPath, const CorvChar* dataFolder, const CorvChar* colorChart, int type);
CORV_EXPORT int BuildVrsProject(
    const CorvChar* layoutPath, const CorvChar* dataFolder, const CorvChar* colorChart, int type);

/* Lettering. InitiateLettering stitches the request in the style (the bytes of a style file) and keeps the expanded
 * stitches; RetrieveLettering copies them into the caller's buffer of the size reported, once. errorText receives
 * at least 27 characters. */
CORV_EXPORT int InitiateLettering(int* size, int blobSize, const char* blob, const CorvChar* alphabetFolder,
    CorvChar* errorText, const LetteringRequest* request, double height);
CORV_EXPORT int RetrieveLettering(void* buffer, int* width, int* height, int* reserved, CorvChar* errorText);
CORV_EXPORT int GetCharInfo(const CorvChar* alphabetName, CorvChar character, LetterInfo* info, double height,
    const CorvChar* alphabetFolder, AlphabetList* alphabets, StyleList* styles);
/* The characters the alphabet can stitch, written to letters (when not null, without a terminating zero); answers
 * their count. */
CORV_EXPORT int GetValidLetters(const CorvChar* alphabetName, CorvChar* letters, const CorvChar* alphabetFolder,
    AlphabetList* alphabets, StyleList* styles);

/* Whole files */
CORV_EXPORT int ProcessDesign(const CorvChar* designPath, const CorvChar* outputFolder, CorvChar* colorText,
    int* stitches, int* width, int* height, int pictureResolution, int thumbnailSize, int flags);
CORV_EXPORT int GetDesignInfo(const CorvChar* designPath, const CorvChar* outputFolder, CorvChar* colorText,
    int* stitches, int* width, int* height);
CORV_EXPORT int GetDesignFileInfo(unsigned char* buffer, int size, int format, RetDataStruct* request);
CORV_EXPORT int ProcessDesignFile(unsigned char* buffer, int size, int format, RetDataStruct* request);
/* kind 1 or 2 makes the background of a raster picture transparent. */
CORV_EXPORT int ConvertImage(const CorvChar* sourcePath, const CorvChar* targetPath, int kind);
CORV_EXPORT int SaveScaledImage(
    const CorvChar* sourcePath, const CorvChar* targetPath, int width, int height, int keepFrame);

#ifdef __cplusplus
}
#endif

#endif
