#pragma once

#include "objects/core/KindRegistry.h"
#include "objects/core/design/Design.h"
#include "objects/vectors/VectorFill.h"
#include "platform/graphics/Picture.h"
#include "products/garment/ColorComboData.h"
#include "stitches/points/PointKinds.h"

#include <memory>
#include <string>

namespace corvantia::testing {

inline void RegisterGarmentFixtures()
{
    RegisterDesignCoreClasses();
    RegisterProductClasses();
}

/// A layer group holding one rectangular vector fill, in pixels of a view whose points are its pixels. The
/// rectangle is handed over point by point and finished, as a drawn or imported layer is, so that its contour
/// lies in the fill's outline as the program keeps it.
inline std::unique_ptr<CDesign> RectangleLayer(
    const std::string& name, double left, double top, double right, double bottom)
{
    auto fill = std::make_unique<CVectorFill>(nullptr);
    const CPoint2D corners[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    for (std::size_t i = 0; i < std::size(corners); ++i)
        fill->AddManualPoint(
            DigitizePoint(corners[i], static_cast<short>(i == 0 ? PointKind::OutlineStart : PointKind::Corner)));
    fill->DrawFillOutline(0, nullptr, 0);
    auto group = std::make_unique<CDesign>();
    group->SetName(name);
    group->AddChild(std::move(fill));
    return group;
}

/// The 200 x 160 garment picture: a blue body, a pale collar band across the top.
inline Picture GarmentPicture()
{
    Picture picture(200, 160, 0xFF3050A0);
    for (int y = 10; y < 40; ++y)
        for (int x = 60; x <= 140; ++x)
            picture.SetPixel(x, y, 0xFFE0E0D0);
    return picture;
}

inline CGPColorSet* AddSet(CGPColorLayer& layer, const std::string& name, const std::string& code, ColorRef color)
{
    auto& set = layer.Colors.emplace_back(std::make_unique<CGPColorSet>());
    set->ColorName = name;
    set->ColorCode = code;
    set->LayerName = layer.LayerName;
    set->TargetColor = color;
    return set.get();
}

/// A garment of one view with the layers "Body" (sets RD, BL) and "Collar" (set WH), two valid combinations and
/// a product sold in two sizes.
inline std::unique_ptr<CGPColorComboData> SampleGarment()
{
    auto garment = std::make_unique<CGPColorComboData>();
    auto& view = garment->Views.emplace_back(std::make_unique<CGPGarmentImage>());
    view->ImageData = std::make_unique<CGPColorChangeImageData>();
    CGPColorChangeImageData& data = *view->ImageData;
    data.ViewName = "Front";
    data.Default = 1;
    data.ImageWidth = 200;
    data.ImageHeight = 160;
    data.JpegFileName = "front.jpg";
    data.JpegData = {0xFF, 0xD8, 0xFF, 0xD9};
    data.OutlineData.push_back(RectangleLayer("Body", 20, 30, 180, 150));
    data.OutlineData.push_back(RectangleLayer("Collar", 60, 10, 140, 40));
    data.BuildLayerMask(data.OutlineData, nullptr, CAffineTransformation());

    CGPColorLayer* body = garment->FindLayer("Body", true);
    CGPColorLayer* collar = garment->FindLayer("Collar", true);
    CGPColorSet* red = AddSet(*body, "Red", "RD", 0x0000C0);
    CGPColorSet* blue = AddSet(*body, "Blue", "BL", 0xC00000);
    CGPColorSet* white = AddSet(*collar, "White", "WH", 0xFFFFFF);
    body->CurrSelected = 1;
    garment->RebuildColorOrder();

    for (CGPColorSet* first : {red, blue}) {
        auto combination = std::make_unique<CGPValidColor>();
        combination->Colors = {first, white};
        combination->Sizes = {"L", "M"};
        garment->ValidColors.push_back(std::move(combination));
    }
    garment->ValidColors.front()->IsDefault = 1;

    CProductMaster& master = *garment->ProductMaster;
    master.Supplier = "Acme";
    master.SupplierCode = "AC";
    master.MillCode = "M1";
    master.Product = "T-Shirt";
    master.ProductCode = "TS";
    master.SizeData = {{}, {}};
    master.SizeData[0].Size = "Large";
    master.SizeData[0].SizeCode = "L";
    master.SizeData[0].Price = 12.5;
    master.SizeData[1].Size = "Medium";
    master.SizeData[1].SizeCode = "M";
    master.SizeData[1].Weight = 0.2;
    master.SizeData[1].Default = 1;

    auto& stored = garment->StoredImages.emplace_back(std::make_unique<CGPStoredImages>());
    stored->Path = "/textures/checker.png";
    stored->ImageData = {1, 2, 3};
    stored->RefCount = 2;
    return garment;
}

} // namespace corvantia::testing
