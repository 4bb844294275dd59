/*
 * Drives the library from plain C, so the exported header has to compile and link without C++. One
 * routine takes a single design handle through reading, drawing, recolouring, moving and saving,
 * and leaves what it saw in a report for the caller to check and later free. The other passes
 * nulls to the exports and counts the answers that match.
 */
#include "LibraryCaller.h"

#include <stdlib.h>
#include <string.h>

void RunCaller(const CorvChar* path, const CorvChar* savePath, int thumbnailSize, CallerReport* report)
{
    /* Clearing the report first means that an early return leaves zero figures and a null
       thumbnail, which FreeCallerReport can still take. */
    memset(report, 0, sizeof *report);
    void* handle = GetDesignHandleFromFile(path, NULL, &report->error);
    if (!handle)
        return;
    GetDesignData(handle, &report->width, &report->height, &report->colors, &report->stitches);
    /* A handle can come back together with an error, so this path has to free it as well. */
    if (report->error != 0) {
        FreeDesignHandle(handle);
        return;
    }
    report->thumbnailSize = thumbnailSize;
    /* The cast comes first so that the product is formed in size_t rather than int. */
    report->thumbnail = (BGRAQuad*)calloc((size_t)thumbnailSize * thumbnailSize, sizeof(BGRAQuad));
    WriteDesignToThumbnailBitmap(handle, report->thumbnail, thumbnailSize);

    ThreadColor green = {7, 0, 200, 0};
    SetDesignColor(handle, 0, &green);
    report->recoloured = GetDesignColor(handle, 0);

    /* The extent is read after both steps, so it reflects the move and the scaling together, while
       width above keeps the figure from before them. */
    MoveDesign(handle, 100.0f, 0.0f);
    ScaleDesign(handle, 2.0f, 1.0f);
    GetDesignRect(handle, &report->left, &report->right, &report->top, &report->bottom);
    int colors = 0, stitches = 0, height = 0;
    GetDesignData(handle, &report->movedWidth, &height, &colors, &stitches);
    if (savePath)
        report->saved = SaveDesignFile(handle, savePath) == 0;
    FreeDesignHandle(handle);
}

/* Clearing the pointer makes a second call on the same report harmless, since free accepts null. */
void FreeCallerReport(CallerReport* report)
{
    free(report->thumbnail);
    report->thumbnail = NULL;
}

/* The answer is 27 when the comparisons all hold: one for the opening group and 26 for the
   compared results. Calls without a compared result add nothing and show only that they return. A
   new comparison raises the total that a caller must expect. */
int CallWithNothing(void)
{
    int calls = 0;
    int error = 0, w = 0, h = 0, c = 0, s = 0;
    float l = 0, r = 0, t = 0, b = 0;
    RetDataStruct request;
    memset(&request, 0, sizeof request);
    ThreadColor colour = {0, 1, 2, 3};

    void* missing = GetDesignHandleFromFile(NULL, NULL, &error);
    GetDesignData(missing, &w, &h, &c, &s);
    FreeDesignHandle(missing);
    ++calls;
    GetDesignData(NULL, NULL, NULL, NULL, NULL);
    GetBitmapDataDimensions(NULL, &w, &h, 100);
    WriteBitmapto32bppBuffer(NULL, NULL, 100);
    WriteDesignToThumbnailBitmap(NULL, NULL, 64);
    calls += GetDesignDataSize(NULL, 0) == 0;
    WriteDesignToDesignData(NULL, NULL, 0);
    calls += GetColorDataSize(NULL) == 0;
    WriteColorData(NULL, NULL);
    SaveThumbnail(NULL, NULL, 64);
    SavePNGGraphicFile(NULL, NULL, 100);
    SaveDesignFile(NULL, NULL);
    GetDesignHandleInfo(NULL, NULL, NULL);
    ProcessDesignHandle(NULL, &request, &error);
    calls += IsVectorDesign(NULL) == 0;
    calls += NumberOfColors(NULL) == 0;
    GetDesignColor(NULL, 0);
    SetDesignColor(NULL, 0, &colour);
    calls += GetNumSequins(NULL) == 0;
    calls += GetNumAppliques(NULL) == 0;
    calls += SetAppliqueColor(NULL, 0, NULL, NULL) == 0;
    calls += GetImageHandle(NULL) == NULL;
    FreeImageHandle(NULL);
    MoveDesign(NULL, 1, 1);
    RotateDesign(NULL, 1);
    GetDesignRect(NULL, &l, &r, &t, &b);
    calls += GetDesignCount(NULL) == 0;
    AppendDesign(NULL, NULL);
    InsertDesign(NULL, NULL, 3);
    calls += ExtractDesign(NULL, 0) == NULL;
    calls += IsLetteringDesign(NULL, 0) == 0;
    calls += GetNumLetteringObjects(NULL) == 0;
    calls += ModifyLetteringText(NULL, 0, NULL, NULL, NULL, NULL) == 0;
    /* The result goes straight to FreeDesignHandle, so nothing is kept whether or not a handle
       comes back. */
    FreeDesignHandle(GetDesignHandleFromXMLLayoutFile(NULL, NULL, NULL, NULL, NULL, &error));
    calls += GetDesignHandleFromXMLLayoutFileBuffer(NULL, 0, NULL, NULL, NULL, NULL, &error) == NULL;
    calls += GetXMLLayoutInfo(NULL, 0, NULL, NULL, NULL, NULL, NULL) == CORV_LAYOUT_WITHOUT_DATA;
    calls += ProcessXMLLayoutFile(NULL, 0, NULL, NULL, NULL, NULL, NULL) == 0;
    calls += ProcessXML(NULL, NULL, NULL, 2, 72, 0) == 0;
    calls += BuildVrsProject(NULL, NULL, NULL, 2) == 1;
    calls += InitiateLettering(NULL, 0, NULL, NULL, NULL, NULL, 0) == CORV_BUFFER_NOT_READ;
    calls += RetrieveLettering(NULL, NULL, NULL, NULL, NULL) == 0;
    calls += GetCharInfo(NULL, 'A', NULL, 100, NULL, NULL, NULL) == 0;
    calls += GetValidLetters(NULL, NULL, NULL, NULL, NULL) == 0;
    calls += ProcessDesign(NULL, NULL, NULL, NULL, NULL, NULL, 72, 100, 0) == 1;
    calls += GetDesignFileInfo(NULL, 0, 0, NULL) == CORV_BUFFER_NOT_READ;
    calls += ConvertImage(NULL, NULL, 1) == 0;
    calls += SaveScaledImage(NULL, NULL, 10, 10, 1) == 0;
    FreeDesignHandle(NULL);
    return calls;
}
