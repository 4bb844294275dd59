/*
 * Runs arbitrary bytes through the garment view as its picture file. A picture that decodes and is
 * not too large gets two rectangular layers, converted from pixels to design points; the mask is
 * then built from them with the opposite transform, and one layer is recoloured into a separate
 * target picture.
 */
#include "artwork/picture/Image.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/design/Design.h"
#include "objects/vectors/VectorFill.h"
#include "platform/graphics/Picture.h"
#include "products/garment/ColorComboData.h"
#include "stitches/points/PointKinds.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using namespace corvantia;

/// A layer group with one rectangular fill over the picture's middle, in design points of the picture.
std::unique_ptr<CDesign> Layer(
    const char* name, const CAffineTransformation& toPoints, double inset, const Picture& bits)
{
    auto fill = std::make_unique<CVectorFill>(nullptr);
    // The inset is taken from the width by the callers but applied to the height too: a 90 by 20
    // picture with inset 30 gives right 60 and bottom -10, so a flat picture turns the rectangle
    // over.
    const double right = bits.Width() - inset;
    const double bottom = bits.Height() - inset;
    // The first corner is repeated at the end to close the outline.
    const CPoint2D corners[] = {{inset, inset}, {right, inset}, {right, bottom}, {inset, bottom}, {inset, inset}};
    for (std::size_t i = 0; i < std::size(corners); ++i) {
        CPoint2D point = corners[i];
        toPoints.TransformPoint(point);
        fill->MainPoints().Append(point, static_cast<short>(i == 0 ? PointKind::OutlineStart : PointKind::Corner));
    }
    fill->RebuildCurves();
    auto group = std::make_unique<CDesign>();
    group->SetName(name);
    group->AddChild(std::move(fill));
    return group;
}

} // namespace

/// The bytes are the picture file of a garment view: it is loaded, its layers laid over it and recoloured.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RegisterDesignCoreClasses();
    RegisterProductClasses();
    CGPColorComboData garment;
    auto& image = garment.Views.emplace_back(std::make_unique<CGPGarmentImage>())->ImageData;
    image = std::make_unique<CGPColorChangeImageData>();
    CGPColorChangeImageData& view = *image;
    view.JpegData.assign(data, data + size);
    const std::unique_ptr<CImage> picture = view.LoadPicture();
    const Picture* bits = picture ? picture->GetBitmap() : nullptr;
    // Widening before the multiplication keeps large dimensions from overflowing int; the limit
    // bounds the time and memory one input can take.
    if (!bits || static_cast<long long>(bits->Width()) * bits->Height() > 4'000'000)
        return 0;
    CAffineTransformation toPixels;
    CAffineTransformation toPoints;
    ComputePictureTransforms(*picture, toPixels, toPoints);
    // On a 240 by 240 picture Body spans 30 to 210 and Collar 80 to 160, so the layers overlap.
    view.OutlineData.push_back(Layer("Body", toPoints, bits->Width() / 8.0, *bits));
    view.OutlineData.push_back(Layer("Collar", toPoints, bits->Width() / 3.0, *bits));
    view.BuildLayerMask(view.OutlineData, bits, toPixels);
    CGPColorLayer* body = garment.FindLayer("Body", true);
    auto& set = body->Colors.emplace_back(std::make_unique<CGPColorSet>());
    set->LayerName = "Body";
    set->TargetColor = 0x2040C0;
    body->CurrSelected = 1;
    Picture target = *bits;
    CGPColorChangeImageData::RecolorRequest request;
    // The request points into the view, which the garment keeps alive until the function returns.
    request.Source = &view.PixelData;
    request.HsvCache = &view.HsvCache;
    view.Recolor(garment, target, request);
    return 0;
}
