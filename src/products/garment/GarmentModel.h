#pragma once

#include "archive/XObject.h"
#include "geometry/transform/AffineTransformation.h"
#include "platform/graphics/ColorRef.h"
#include "products/archive/GarmentArchiving.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CDesign;
class CGPColorComboData;
class CImage;
class COutlines;
class IGarmentDocument;
class Picture;

/// The target colour of a colour set that sets none: the layer keeps the colours of the picture.
inline constexpr ColorRef kNoGarmentColor = 0xFFFFFFFFu;

/// A rectangle of whole pixels, right and bottom exclusive where it bounds pixels.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const PixelRect&) const = default;
};

struct PixelPoint {
    int x = 0;
    int y = 0;
};

/// The texture areas of one colour set in one view.
class CGPViewGraphics : public CXObject {
public:
    CGPViewGraphics();
    ~CGPViewGraphics() override;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;
    static const CRuntimeClass classRecord;

    std::string ViewName;
    std::vector<std::unique_ptr<COutlines>> Outlines;
};

/// One colour choice of one layer.
class CGPColorSet : public CXObject {
public:
    CGPColorSet();
    ~CGPColorSet() override;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;
    static const CRuntimeClass classRecord;

    /// A copy of the set's own values and a clone of its texture area, without its per-view graphics.
    std::unique_ptr<CGPColorSet> Duplicate() const;

    /// Percent, 0 to 100, of the picture's own saturation variation that recolouring keeps.
    int SaturationVar = 0;
    std::string ColorName;
    std::string LayerName;
    ColorRef TargetColor = kNoGarmentColor;
    std::vector<std::unique_ptr<CGPViewGraphics>> ViewGraphics;
    /// The texture area applied in every view, or null.
    std::unique_ptr<COutlines> TexturePtr;
    std::string ColorCode;
};

/// One colour layer of the garment.
class CGPColorLayer : public CXObject {
public:
    CGPColorLayer();
    ~CGPColorLayer() override;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;
    static const CRuntimeClass classRecord;

    std::string LayerName;
    std::vector<std::unique_ptr<CGPColorSet>> Colors;
    /// 1-based index into Colors of the chosen set; 0 keeps the colours of the picture.
    int CurrSelected = 0;
    /// 1 or 2 for the first or second garment colour, 0 for none.
    int ColorNumber = 0;
};

/// One valid colour combination: at most one set of each layer, and the sizes in which it is sold.
class CGPValidColor : public CXObject {
public:
    CGPValidColor();

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;
    static const CRuntimeClass classRecord;

    bool Uses(const CGPColorSet* set) const;
    /// Sets that a damaged file named here first, which no layer owns; kept as long as the combination.
    std::vector<std::unique_ptr<CObject>> Unowned;

    /// Sets owned by the layers.
    std::vector<CGPColorSet*> Colors;
    int IsDefault = 0;
    std::vector<std::string> Sizes;
};

/// A texture picture cached with the garment, so that it travels with the design.
class CGPStoredImages : public CXObject {
public:
    CGPStoredImages();

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;
    static const CRuntimeClass classRecord;

    std::string Path;
    std::vector<std::uint8_t> ImageData;
    int RefCount = 0;
};

/// The data of one view: its picture, its layers' mask and average colours, and where it lies in the design.
class CGPColorChangeImageData : public CXObject {
public:
    static constexpr int kDefaultEdgeSmooth = 7;

    CGPColorChangeImageData();
    ~CGPColorChangeImageData() override;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;
    static const CRuntimeClass classRecord;

    /// Per pixel: 0 outside every layer, n inside layer n - 1 of LayerNames.
    std::vector<std::uint8_t> LayerMask;
    std::vector<std::uint8_t> SecondBlock;
    int ImageWidth = 0;
    int ImageHeight = 0;
    int EdgeSmooth = kDefaultEdgeSmooth;
    CAffineTransformation ImageTransformation;
    std::vector<ColorRef> LayerColors;
    std::vector<std::string> LayerNames;
    /// Sets that override a layer's set in this view. The view keeps them, since no layer does.
    std::vector<std::unique_ptr<CGPColorSet>> StoredColors;
    /// The layer groups while the view is not being edited.
    std::vector<std::unique_ptr<CDesign>> OutlineData;
    std::string ViewName;
    int Default = 0;
    CAffineTransformation PointsToPixels;
    /// The picture's pixels, three bytes each in blue, green, red order, rows end to end.
    std::vector<std::uint8_t> PixelData;
    /// Hue, saturation and value bytes per pixel, computed as recolouring needs them.
    std::vector<std::uint8_t> HsvCache;
    PixelRect ClipRect;
    /// The bytes of the view's picture file.
    std::vector<std::uint8_t> JpegData;
    std::string JpegFileName;

    /// Takes the picture file as the view's JpegData and JpegFileName and its picture as the view's pixels; the
    /// picture made from it, or null when the file cannot be read or holds no bitmap.
    std::unique_ptr<CImage> LoadJpegFile(const std::filesystem::path& path);
    /// The view's picture made from JpegData, its pixels loaded into PixelData, for use without a document.
    std::unique_ptr<CImage> LoadPicture();
    /// Frees the pixel buffers a loaded picture left.
    void ReleasePixels();
    /// Rebuilds PointsToPixels, ClipRect and LayerNames from the layer groups, and with a picture of the view's
    /// size also LayerMask and LayerColors.
    void BuildLayerMask(const std::vector<std::unique_ptr<CDesign>>& groups, const Picture* picture,
        const CAffineTransformation& pointsToPixels);

    /// The view's part of a recolouring pass: what to rewrite and from what.
    struct RecolorRequest {
        /// Source pixels as PixelData holds them: of the target's size, or with an origin of the whole picture.
        const std::vector<std::uint8_t>* Source = nullptr;
        /// The cache of the source's hue, saturation and value, made on first use; null for none.
        std::vector<std::uint8_t>* HsvCache = nullptr;
        /// The target is a reduced copy of the picture: the mask is sampled and borders stay sharp.
        bool Reduced = false;
        /// A set shown in place of its layer's chosen set.
        const CGPColorSet* Preview = nullptr;
        /// The target's top-left pixel in the whole picture, when it shows only a part.
        const PixelPoint* Origin = nullptr;
        /// No layer changes colour and no texture applies.
        bool KeepColors = false;
    };
    /// Rewrites the target from the source pixels, each layer in the colour of its chosen set, with textures and
    /// smoothed borders. False, the target untouched, when the source does not fit the request.
    bool Recolor(const CGPColorComboData& garment, Picture& target, const RecolorRequest& request) const;
    /// Writes the view's element of the product export into the open element: its name, sizes in pixels and
    /// millimetres, its drop zones with their services and suggested areas, and its 3-D zones.
    void WriteDropZones(CXArchive& ar);
    /// Takes the picture's pixels as the view's PixelData, its size and its placement.
    void SetPicture(const CImage& picture);

    // The view as the document's content (GarmentActivation.cpp).
    /// Makes the view the document's content: its layer groups become the document's design objects (each with
    /// its layer's colour number), the texture areas of the chosen colour sets join their groups, its picture
    /// becomes the only background picture with PixelData loaded, and the layer mask is rebuilt. The picture, or
    /// null when the view holds none.
    CImage* Activate(IGarmentDocument& document, CGPColorComboData& garment);
    /// Takes the view's content back from the document: the picture's placement, the texture areas into their
    /// colour sets and the layer groups into OutlineData. With release the pixel buffers are freed.
    void Deactivate(IGarmentDocument& document, CGPColorComboData& garment, bool release);
    /// Moves the texture areas of the document's layer groups into the colour set each layer has chosen for this
    /// view: the first repeating area becomes the set's texture, the others go to the set's graphics of this
    /// view. The layers take the groups' colour numbers. True when an area moved.
    bool StoreTextures(CGPColorComboData& garment, IGarmentDocument& document);
    /// The reverse: the chosen sets' texture areas for this view become children of their layer groups again,
    /// pictures restored from the garment's stored pictures where they lack one. True when an area moved.
    bool RestoreTextures(CGPColorComboData& garment, IGarmentDocument& document);
};

/// Design points to picture pixels for a placed picture, and its inverse.
void ComputePictureTransforms(
    const CImage& picture, CAffineTransformation& pointsToPixels, CAffineTransformation& pixelsToPoints);

/// One view of the garment.
class CGPGarmentImage : public CXObject {
public:
    CGPGarmentImage();
    ~CGPGarmentImage() override;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;
    static const CRuntimeClass classRecord;

    std::unique_ptr<CGPColorChangeImageData> ImageData;
};

} // namespace corvantia
