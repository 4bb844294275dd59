/*
 * Plays a picture's metafile into a CVectorConversion and adds the objects built from it to the
 * target design, reporting whether objects, a bitmap picture or nothing came out. Smoothing is set
 * before playback; merging and tidying come after it and before the paths are examined.
 */
#include "artwork/vector/VectorConversion.h"

#include "artwork/picture/Image.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/design/Design.h"

#include <algorithm>
#include <cctype>

namespace corvantia {

namespace {

/// Pictures read from drawing-program files are retraced outlines, which the import merges and smooths.
bool FromDrawingProgram(const CImage& picture)
{
    // The path counts only when the title is empty. "LOGO.CDR" matches after lowering, and no dot
    // is required.
    std::string name = picture.GetTitle().empty() ? picture.GetPathName() : picture.GetTitle();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.ends_with("cdr");
}

} // namespace

PictureImport ImportMetafilePicture(CImage& picture, CDesign& target, const CPrjDefaults& defaults)
{
    if (picture.GetMetafile().empty())
        return PictureImport::Nothing;
    CRect2D extent;
    CAffineTransformation placement;
    picture.GetImageRect(extent, placement, false);
    // Orders the edges, so left 80 and right 20 become 20 and 80.
    extent = {std::min(extent.left, extent.right), std::max(extent.left, extent.right),
        std::min(extent.top, extent.bottom), std::max(extent.top, extent.bottom)};

    CVectorConversion conversion;
    const bool smoothing = FromDrawingProgram(picture);
    conversion.SetSmoothing(smoothing);
    conversion.PlayMetafile(picture.GetMetafile(), extent);
    if (smoothing)
        conversion.MergeRetracedOutlines();
    conversion.TidyPlayedObjects();
    if (conversion.Paths().empty()) {
        // Bitmap records without paths convert the picture itself, and target receives nothing.
        if (conversion.BitmapRecordCount() == 0)
            return PictureImport::Nothing;
        picture.ConvertMetafileToBitmap();
        return PictureImport::BitmapPicture;
    }
    const CVectorConversion::PlaybackFrame frame = conversion.Frame();
    std::vector<std::unique_ptr<COutlines>> built;
    conversion.BuildVectorObjects(built, frame.scale, frame.origin.x, frame.origin.y, &placement, defaults);
    if (built.empty())
        return PictureImport::Nothing;
    for (auto& object : built)
        target.AddChild(std::move(object));
    return PictureImport::Objects;
}

} // namespace corvantia
