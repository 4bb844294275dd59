/*
 * Turns a picture of the document into stitches. The picture is first rendered upright on white,
 * the pixel fill makes a stitch stream from that rendering, and the stream is read back as
 * expanded points, moved onto the picture and imported. A border column may follow, and the
 * picture may be hidden. Whatever can fail up to the reading of the stream does so before the
 * document is touched, and the changes after it share one undo step.
 */
#include "document/Oru4Doc.h"

#include "artwork/picture/Image.h"
#include "artwork/pixelfill/PixelFill.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "document/wizard/VectorWizardParts.h"
#include "formats/exp/ExpFile.h"
#include "objects/columns/Singleline.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/runs/ObjectConversion.h"
#include "objects/vectors/VectorLine.h"
#include "platform/graphics/Picture.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <cmath>

namespace corvantia {
namespace {

/// The picture is laid out at a pixel a design unit, but never larger than this on its longer side: the fill
/// shrinks it to its element counts anyway.
constexpr int kLargestRendering = 2000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// Blends each channel with white by its alpha and returns an opaque colour. A channel of 100 at
// alpha 128 gives (100 * 128 + 255 * 127) / 255 = 177; alpha 0 gives plain white.
std::uint32_t OverWhite(std::uint32_t argb)
{
    const std::uint32_t alpha = argb >> 24;
    const auto channel = [alpha](std::uint32_t value) { return (value * alpha + 255u * (255u - alpha)) / 255u; };
    return 0xFF000000u | (channel((argb >> 16) & 0xFF) << 16) | (channel((argb >> 8) & 0xFF) << 8)
        | channel(argb & 0xFF);
}

/// The picture as it shows in the design, over its bounding rectangle on a white ground, top row first.
Picture RenderOnWhite(const CImage& picture, const CRect2D& bounds)
{
    const Picture* pixels = picture.GetDisplayPicture();
    const double width = std::abs(bounds.right - bounds.left);
    const double height = std::abs(bounds.top - bounds.bottom);
    if (!pixels || pixels->IsEmpty() || width < 1.0 || height < 1.0)
        return {};
    // Only ever shrinks: 4000 by 1000 units get a scale of 0.5 and become 2000 by 500 pixels,
    // while 300 by 200 stay at 1.0.
    const double scale = std::min(1.0, kLargestRendering / std::max(width, height));
    const int columns = std::max(1, static_cast<int>(width * scale));
    const int rows = std::max(1, static_cast<int>(height * scale));
    const double left = std::min(bounds.left, bounds.right);
    const double top = std::max(bounds.top, bounds.bottom);
    Picture rendered(columns, rows, kWhite);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            // Samples at the middle of each target pixel. Rows run down while y in the design runs
            // up, so y is subtracted from the top.
            const CPoint2D at(left + (x + 0.5) / scale, top - (y + 0.5) / scale);
            const IntPoint pixel = wizard::PixelUnder(picture, *pixels, at);
            // Places where the picture has no pixel, such as the corners round a turned one, keep
            // the white ground.
            if (pixels->Contains(pixel.x, pixel.y))
                rendered.SetPixel(x, y, OverWhite(pixels->Pixel(pixel.x, pixel.y)));
        }
    return rendered;
}

/// A single-line column round the rectangle, in design units.
std::unique_ptr<COutlines> BorderColumn(const CRect2D& rect, int width, const CPrjDefaults& defaults)
{
    CVectorLine line;
    // The first corner is repeated at the end to close the outline.
    for (const CPoint2D& corner : {CPoint2D(rect.left, rect.bottom), CPoint2D(rect.right, rect.bottom),
             CPoint2D(rect.right, rect.top), CPoint2D(rect.left, rect.top), CPoint2D(rect.left, rect.bottom)})
        line.MainPoints().Append(corner, PointKind::Corner);
    line.CalcWireframeAt({}, wizard::kWireframeFinished);
    std::vector<std::unique_ptr<COutlines>> made;
    constexpr int kCloseAsDigitised = 2;
    if (!ConvertOutlineObject(line, &defaults, ObjectTypeCode::kSingleLineColumn, made, kCloseAsDigitised, 0)
        || made.empty())
        return nullptr;
    // The width has to be set before the stitches are generated, as they are laid out from it.
    if (auto* column = dynamic_cast<CSingleline*>(made.front().get()))
        column->SetWidth(width);
    made.front()->GenerateStitches(1);
    return std::move(made.front());
}

} // namespace

bool COru4Doc::PhotoFillPicture(CImage& picture)
{
    CRect2D bounds;
    if (!HoldsPicture(&picture) || !picture.GetBoundRect(bounds))
        return false;
    const Picture rendered = RenderOnWhite(picture, bounds);
    CPixelFill fill;
    if (!fill.BuildFromImage(rendered.IsEmpty() ? nullptr : &rendered) || fill.Stream().empty())
        return false;
    std::vector<CExpandedPoint> stitches;
    const auto& stream = fill.Stream();
    // Only a view of the fill's own stream, so fill must stay alive and unchanged until the
    // stitches are read.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
    if (ReadExpStitches(bytes, stitches) != ExpReadFault::None || stitches.empty())
        return false;
    // The block is centred on its start, which goes to the middle of the picture.
    const CPoint2D centre((bounds.left + bounds.right) / 2.0, (bounds.top + bounds.bottom) / 2.0);
    // Rounds to whole units, halves upwards: 10.5 becomes 11 and -10.5 becomes -10.
    const CPoint2D origin(std::floor(centre.x + 0.5), std::floor(centre.y + 0.5));
    for (CExpandedPoint& stitch : stitches)
        stitch.SetPoint2D(stitch.GetPoint2D() + origin);

    // Made before the import, so that the step starts from the project without the new stitches.
    auto step = std::make_unique<CActionOutlines>(*this, ActionMode::Project);
    ImportStitches(std::move(stitches), false);
    if (fill.ColumnBorder()) {
        const CPixelFill::Extents& extents = fill.GetExtents();
        // The extents are relative to the start of the block, so they need the same shift as the
        // stitches.
        const CRect2D outline(
            extents.left + origin.x, extents.right + origin.x, extents.top + origin.y, extents.bottom + origin.y);
        if (CDesign* design = GetCurrentDesign())
            if (auto column = BorderColumn(outline, fill.ColumnWidth(), GetNewObjectDefaults())) {
                design->AddChild(std::move(column));
                // Added only together with a column, directly after it.
                design->AddChild(std::make_unique<CReturnOrigin>(&GetPrjDefaults()));
            }
    }
    if (fill.HidePicture())
        picture.Show(false);
    UpdateDesign();
    Commit(std::move(step), HintAll, kPhotoFillCommand);
    return true;
}

} // namespace corvantia
