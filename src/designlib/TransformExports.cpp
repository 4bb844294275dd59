#include "designlib/CorvantiaDLL.h"
#include "designlib/DesignDocument.h"
#include "designlib/ExportFrame.h"
#include "designlib/lettering/LibraryAlphabets.h"

#include "document/Oru4Doc.h"
#include "fillengine/result/FillRefusal.h"
#include "geometry/points/Rect2D.h"
#include "geometry/transform/AffineTransformation.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace corvantia;

namespace {

/// Whether the transformation keeps the document's points finite and within the coordinates that stitches can be
/// made at. The corners of the extent bound every point, as the transformation is affine.
bool KeepsDesign(const COru4Doc& document, const CAffineTransformation& transformation)
{
    double matrix[6];
    transformation.GetMatrixValues(matrix);
    if (!std::all_of(std::begin(matrix), std::end(matrix), [](double v) { return std::isfinite(v); }))
        return false;
    CRect2D extent;
    if (!DocumentExtent(document, extent))
        return true;
    for (CPoint2D corner : {CPoint2D(extent.left, extent.bottom), CPoint2D(extent.left, extent.top),
             CPoint2D(extent.right, extent.bottom), CPoint2D(extent.right, extent.top)}) {
        transformation.TransformPoint(corner);
        if (!(std::abs(corner.x) <= kLargestFillCoordinate && std::abs(corner.y) <= kLargestFillCoordinate))
            return false;
    }
    return true;
}

/// Every object of every design takes the transformation on its outline points and makes its stitches again. A
/// transformation that would leave points without a place, or beyond the largest coordinate, would lose the
/// design's stitches: the design is left as it was.
void TransformDocument(void* handle, const CAffineTransformation& transformation)
{
    CZIVDesignDocument* document = HandleDocument(handle);
    if (!document)
        return;
    if (!KeepsDesign(*document, transformation)) {
        TraceLog::WriteLine("Transformation refused: it would take the design out of range");
        return;
    }
    for (const auto& design : document->Designs()) {
        for (const auto& object : design->Children()) {
            object->Transform(transformation, 0);
            object->GenerateStitches(1);
        }
    }
    HandleCache(handle).Clear();
}

CAffineTransformation Matrix(double a, double b, double c, double d, double e, double f)
{
    CAffineTransformation t;
    // In the order of the drawing surface: x' = a x + b y + c takes the first, third and fifth place.
    t.SetMatrixValues(a, d, b, e, c, f);
    return t;
}

/// The lettering object of that number, counted over the designs in order; null past the last.
CLettering* NthLettering(COru4Doc& document, int n)
{
    for (const auto& design : document.Designs())
        for (const auto& object : design->Children())
            if (object->ObjectType() == ObjectTypeCode::kLettering && n-- == 0)
                return dynamic_cast<CLettering*>(object.get());
    return nullptr;
}

int CountLettering(const COru4Doc& document)
{
    int count = 0;
    for (const auto& design : document.Designs())
        for (const auto& object : design->Children())
            if (object->ObjectType() == ObjectTypeCode::kLettering)
                ++count;
    return count;
}

/// Takes the other handle's document into this one at the position and frees the other handle.
void MergeHandles(void* handle, void* other, int position)
{
    CZIVDesignDocument* document = HandleDocument(handle);
    CZIVDesignDocument* source = HandleDocument(other);
    if (document && source && other != handle) {
        MergeDocument(*document, *source, position);
        HandleCache(handle).Clear();
    }
    if (other != handle)
        delete DesignHandle::From(other);
}

} // namespace

extern "C" {

void MoveDesign(void* handle, float dx, float dy)
{
    RunExport("MoveDesign", [&] { TransformDocument(handle, Matrix(1, 0, dx, 0, 1, dy)); });
}

void ScaleDesign(void* handle, float sx, float sy)
{
    RunExport("ScaleDesign", [&] { TransformDocument(handle, Matrix(sx, 0, 0, 0, sy, 0)); });
}

void RotateDesign(void* handle, float angle)
{
    RunExport("RotateDesign", [&] {
        const double a = angle;
        TransformDocument(handle, Matrix(std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0));
    });
}

void TransformDesign(void* handle, float a, float b, float c, float d, float e, float f)
{
    RunExport("TransformDesign", [&] { TransformDocument(handle, Matrix(a, b, c, d, e, f)); });
}

void GetDesignRect(void* handle, float* left, float* right, float* top, float* bottom)
{
    RunExport("GetDesignRect", [&] {
        CRect2D extent;
        const CZIVDesignDocument* document = HandleDocument(handle);
        if (!document || !DocumentExtent(*document, extent))
            extent = CRect2D();
        if (left)
            *left = static_cast<float>(extent.left);
        if (right)
            *right = static_cast<float>(extent.right);
        if (top)
            *top = static_cast<float>(extent.top);
        if (bottom)
            *bottom = static_cast<float>(extent.bottom);
    });
}

int GetDesignCount(void* handle)
{
    return RunExport<>("GetDesignCount", 0, [&] {
        const CZIVDesignDocument* document = HandleDocument(handle);
        return document ? document->GetDesignCount() : 0;
    });
}

void AppendDesign(void* handle, void* other)
{
    RunExport("AppendDesign", [&] { MergeHandles(handle, other, -2); });
}

void InsertDesign(void* handle, void* other, int index)
{
    RunExport("InsertDesign", [&] { MergeHandles(handle, other, index); });
}

void* ExtractDesign(void* handle, int index)
{
    return RunExport<>("ExtractDesign", static_cast<void*>(nullptr), [&]() -> void* {
        CZIVDesignDocument* document = HandleDocument(handle);
        if (!document)
            return nullptr;
        auto extracted = ExtractDesignDocument(*document, index);
        if (!extracted)
            return nullptr;
        HandleCache(handle).Clear();
        auto record = std::make_unique<DesignHandle>();
        record->document = std::move(extracted);
        return record.release();
    });
}

int IsLetteringDesign(void* handle, int index)
{
    return RunExport<>("IsLetteringDesign", 0, [&] {
        const CZIVDesignDocument* document = HandleDocument(handle);
        if (!document || index < 0 || index >= document->GetDesignCount())
            return 0;
        const CDesign* design = document->GetDesign(index);
        const int count = design->GetChildCount();
        auto type = [&](int i) { return design->GetChild(i)->ObjectType(); };
        if (count == 1 && type(0) == ObjectTypeCode::kLettering)
            return 1;
        if (count == 2 && type(0) == ObjectTypeCode::kColorChange && type(1) == ObjectTypeCode::kLettering)
            return 1;
        return 0;
    });
}

int GetNumLetteringObjects(void* handle)
{
    return RunExport<>("GetNumLetteringObjects", 0, [&] {
        const CZIVDesignDocument* document = HandleDocument(handle);
        return document ? CountLettering(*document) : 0;
    });
}

int ModifyLetteringText(
    void* handle, int n, const CorvChar* text, const CorvChar* alphabetFolder, AlphabetList* alphabets, StyleList*)
{
    return RunExport<>("ModifyLetteringText", 0, [&] {
        CZIVDesignDocument* document = HandleDocument(handle);
        if (!document)
            return 0;
        InitAlphabetMaps(PathOf(alphabetFolder), alphabets);
        CLettering* lettering = NthLettering(*document, n);
        if (!lettering || !text)
            return 0;
        const ScopedLetterSource letters(LibraryLetterSource());
        lettering->SetText(std::u16string(text));
        lettering->RebuildLetters();
        lettering->GenerateStitches(1);
        document->UpdateDesign();
        HandleCache(handle).Clear();
        return 1;
    });
}

} // extern "C"
