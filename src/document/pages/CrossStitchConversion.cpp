/*
 * Turns a picture, or a drawing of the selected objects, into a cross stitch object. Start puts
 * the pixels and their placement into m_source, Sample fills m_grid with one colour per cell, and
 * BuildPalette derives the threads and the background from it. The setters then reduce the colours
 * again, but on copies, so m_grid keeps the sampled colours until the next sampling. Apply turns
 * such a copy into thread numbers, builds the object from them and commits it as one undo step.
 * Start has to succeed first: while the grid is empty, Apply returns null.
 */
#include "document/pages/CrossStitchConversion.h"

#include "artwork/picture/Image.h"
#include "colors/Oru4Palette.h"
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "geometry/transform/AffineTransformation.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/OutlineRects.h"
#include "objects/core/design/Design.h"
#include "objects/editing/SelGroups.h"
#include "objects/special/CrossStitchWalk.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureSurface.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kWireframeFinished = 4;
/// The depth of the colour tree in which one cell's pixels are told apart.
constexpr int kCellTreeDepth = 4;
/// Lightness quantiles of `CColorReduction::GetPercentileColour` for the filters low, median and high.
constexpr int kFilterQuantile[] = {-1, 0, 1};
/// A picture drawn from the selection reaches this far beyond it, and has at most this many pixels a side.
constexpr double kRenderMargin = 2.0;
constexpr double kLargestRenderSide = 4000.0;
// Marks a cell without any visible pixel; SyncBackgroundColor also refuses to add it as a thread.
constexpr std::int32_t kNoColour = -1;

/// A picture is sampled as it lies when, upright, it is neither turned, sheared nor mirrored.
bool OnTheAxes(const CAffineTransformation& transformation)
{
    // Picture rows run downwards while the design's y grows upwards, so a picture that looks
    // upright carries a y flip. The flip is undone on a copy before the test; without that step an
    // ordinary picture would count as mirrored.
    CAffineTransformation upright = transformation;
    upright.Scale(1.0, -1.0);
    return upright.IsAxisAligned();
}

// Grows the extent to cover the rectangle. While `any` is false the extent's old content is
// ignored, so a default rectangle does not pull the union towards itself. Normalizing first makes
// the min and max below valid for rectangles given with swapped sides.
void Widen(CRect2D& extent, const CRect2D& rect, bool& any)
{
    const CRect2D r = Normalized(rect);
    if (!any) {
        extent = r;
        any = true;
        return;
    }
    extent.left = std::min(extent.left, r.left);
    extent.right = std::max(extent.right, r.right);
    extent.bottom = std::min(extent.bottom, r.bottom);
    extent.top = std::max(extent.top, r.top);
}

std::vector<ColorRef> PaletteColours(const COru4Palette& palette)
{
    std::vector<ColorRef> colours;
    // Stops at the smaller of the two counts, and position i of the result stays palette index i.
    for (int i = 0; i < palette.GetNumColors() && i < palette.GetArraySize(); ++i)
        colours.push_back(static_cast<ColorRef>(palette.GetColor(i)));
    return colours;
}

/// The thread of a colour: the nearest colour of the project palette with its thread, or the colour alone.
CColorInfo ThreadOf(std::int32_t colour, const COru4Palette& palette, bool fromPalette)
{
    CColorInfo thread;
    thread.m_nColor = colour;
    if (!fromPalette)
        return thread;
    // The start value is never compared: `nearest < 0` lets the first colour in. The strict
    // comparison then keeps the lowest index among equally near colours, and an empty palette
    // leaves the thread with the bare colour.
    double best = 0.0;
    int nearest = -1;
    for (int i = 0; i < palette.GetNumColors(); ++i) {
        const std::int32_t p = palette.GetColor(i);
        const double d = CColorReduction::LuvDistance(
            colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF);
        if (nearest < 0 || d < best) {
            best = d;
            nearest = i;
        }
    }
    if (nearest >= 0)
        palette.GetColorInfo(nearest, thread);
    return thread;
}

/// The design a new object goes into: the current one when it is a plain design, else the first, else a new one.
CDesign* TargetDesign(COru4Doc& document)
{
    // Accepts null, so the results of the lookups below can be tested directly.
    const auto plain = [](const CDesign* design) {
        return design && design->ObjectType() == ObjectTypeCode::kDesign
            && design->GetDesignType() == DesignType::Stitch;
    };
    CDesign* target = document.GetCurrentDesign();
    if (!plain(target))
        target = document.GetDesignCount() > 0 ? document.GetDesign(0) : nullptr;
    // Only the first design is tried as a fallback; if that one is not plain either, a new design
    // is inserted even when a later one would fit.
    if (!plain(target))
        target = document.InsertDesign(false);
    document.SetCurrentDesign(target);
    return target;
}

void RemoveSelectedObjects(COru4Doc& document)
{
    // Works on a copy of the selection, so changes to the document's own list cannot disturb the
    // loop. The objects leave their selection groups before they leave their designs.
    const std::vector<COutlines*> selected = document.Selection();
    document.SelGroups().RemoveObjects(selected);
    for (COutlines* object : selected)
        for (const auto& design : document.Designs())
            if (design->IndexOfChild(object) >= 0) {
                design->TakeChild(object);
                break;
            }
}

} // namespace

/// The picture being sampled: its pixels, the rectangle they cover centred on the origin, the transformation that
/// places that rectangle in the design, and where the placed picture lies.
struct CCrossStitchConversion::Source {
    Picture pixels;
    CRect2D rect;
    CAffineTransformation transformation;
    CRect2D bounds;
};

// Constructor and destructor are defined here because Source is complete only in this file, and
// the unique_ptr that holds it needs the full type to delete it.
CCrossStitchConversion::CCrossStitchConversion() = default;
CCrossStitchConversion::~CCrossStitchConversion() = default;

// Builds the source locally and moves it into m_source only once it is complete, so a failure
// before that point leaves the earlier source and grid in place. A false after sampling means that
// the grid came out empty.
bool CCrossStitchConversion::Start(
    COru4Doc& document, const std::vector<CImage*>& pictures, double cellWidth, double cellHeight)
{
    auto source = std::make_unique<Source>();
    const CImage* given = pictures.empty() ? nullptr : pictures.front();
    const Picture* shown = given ? given->GetDisplayPicture() : nullptr;
    m_bBackgroundFixed = false;
    // Direct sampling needs real pixels and an unturned placement, because Sample reads each cell
    // as an upright block of pixels.
    if (given && shown && !given->IsVectorImage() && OnTheAxes(given->GetTransformation())) {
        source->pixels = *shown;
        given->GetImageRect(source->rect, source->transformation, false);
        if (!given->GetBoundRect(source->bounds))
            return false;
    } else {
        // What cannot be sampled as it lies is drawn first: the picture, else the selected objects.
        CRect2D extent;
        bool any = false;
        if (given) {
            CRect2D rect;
            if (given->GetBoundRect(rect))
                Widen(extent, rect, any);
        } else {
            for (COutlines* object : document.Selection()) {
                CRect2D rect;
                if (object && object->GetBoundingRect(rect, 0))
                    Widen(extent, rect, any);
            }
        }
        if (!any)
            return false;
        // The margin also makes both sides at least 4 units long, so the division for the scale
        // cannot meet a zero, even for an extent that is a single point.
        extent.left -= kRenderMargin;
        extent.bottom -= kRenderMargin;
        extent.right += kRenderMargin;
        extent.top += kRenderMargin;
        const double width = extent.right - extent.left;
        const double height = extent.top - extent.bottom;
        // One pixel per design unit, reduced only when the longer side exceeds the limit: an
        // extent of 8000 by 2000 gives scale 0.5 and 4000 by 1000 pixels.
        const double scale = std::min(1.0, kLargestRenderSide / std::max(width, height));
        const int columns = std::max(1, static_cast<int>(std::ceil(width * scale)));
        const int rows = std::max(1, static_cast<int>(std::ceil(height * scale)));
        const COru4Palette& palette = *document.GetProjectPalette();
        const auto background = static_cast<ColorRef>(palette.GetColor(COru4Palette::BackgroundIndex));
        PictureSurface surface(columns, rows, background);
        // Maps the extent's top-left corner to pixel (0, 0) and flips y: column = scale * (x -
        // left), row = scale * (top - y).
        surface.SetTransform(SurfaceMatrix{scale, 0, 0, -scale, -scale * extent.left, scale * extent.top});
        if (given) {
            given->Draw(surface, 100);
        } else {
            COutlineDrawParams params(surface, 100, PaletteColours(palette));
            for (COutlines* object : document.Selection())
                if (object)
                    object->DrawDesign(params);
        }
        source->pixels = surface.GetPicture();
        // Taken from the rounded-up pixel counts, not from the extent, so that rectangle and
        // pixels match exactly. A width of 10.4 at scale 1 gives 11 columns and a half width of
        // 5.5, and the bounds reach 11 units from the left edge.
        const double halfWidth = columns / scale / 2.0;
        const double halfHeight = rows / scale / 2.0;
        source->rect = {-halfWidth, halfWidth, halfHeight, -halfHeight};
        // Picture rows run downwards: the rectangle is turned upright where the design's y grows upwards.
        source->transformation.SetMatrixValues(1.0, 0.0, 0.0, -1.0, extent.left + halfWidth, extent.top - halfHeight);
        source->bounds = {extent.left, extent.left + 2 * halfWidth, extent.top, extent.top - 2 * halfHeight};
        // The surface was filled with this colour, so the background is known; the fixed flag
        // keeps later reductions from replacing it with a detected one.
        m_nBackground = static_cast<std::int32_t>(background);
        m_bBackgroundFixed = true;
    }
    m_source = std::move(source);
    Sample(*m_source, cellWidth, cellHeight);
    if (m_grid.empty() || m_grid.front().empty())
        return false;
    BuildPalette();
    // The count is taken before the background is synchronized, so m_colors can hold one thread
    // more or fewer than m_nColors.
    m_nColors = static_cast<int>(m_reducer.Palette().size());
    m_colors = m_reducer.Palette();
    SyncBackgroundColor();
    return true;
}

// Renews only the grid and its origin; threads, count and background stay as they are. A size that
// is not positive leaves the grid empty.
void CCrossStitchConversion::Resample(double cellWidth, double cellHeight)
{
    if (m_source)
        Sample(*m_source, cellWidth, cellHeight);
}

std::int32_t CCrossStitchConversion::CellColour(const std::vector<std::int32_t>& pixels) const
{
    if (pixels.empty())
        return kNoColour;
    // A reducer of its own keeps the cell's colours out of m_reducer, whose palette belongs to the
    // whole picture.
    CColorReduction cell;
    cell.AddColours(pixels, kCellTreeDepth);
    return cell.GetPercentileColour(kFilterQuantile[std::clamp(m_nFilter, 0, 2)]);
}

void CCrossStitchConversion::Sample(const Source& source, double a, double b)
{
    // Cleared before the checks, so unusable input leaves an empty grid, which is what the callers
    // test for.
    m_grid.clear();
    if (a <= 0.0 || b <= 0.0)
        return;
    const int width = source.pixels.Width();
    const int height = source.pixels.Height();
    const CRect2D rect = Normalized(source.rect);
    const CRect2D bounds = Normalized(source.bounds);
    const double rectWidth = rect.right - rect.left;
    const double rectHeight = rect.top - rect.bottom;
    if (width <= 0 || height <= 0 || rectWidth <= 0.0 || rectHeight <= 0.0)
        return;
    // Rounding up gives a partly covered edge a whole cell: a width of 10 with cells of 3 makes 4
    // columns, the last one reaching from 9 to 12.
    const int columns = static_cast<int>(std::ceil(std::abs((bounds.right - bounds.left) / a)));
    const int rows = static_cast<int>(std::ceil(std::abs((bounds.top - bounds.bottom) / b)));
    const double sx = width / rectWidth;
    const double sy = height / rectHeight;
    const int halfWidth = static_cast<int>(rectWidth / 2);
    const int halfHeight = static_cast<int>(rectHeight / 2);
    // The picture's own place of a design point, from its top-left corner.
    const auto local = [&](double x, double y) {
        CPoint2D p(x, y);
        source.transformation.InverseTransform(p);
        return CPoint2D(p.x + halfWidth, p.y + halfHeight);
    };
    m_grid.assign(static_cast<std::size_t>(columns), std::vector<std::int32_t>(static_cast<std::size_t>(rows)));
    std::vector<std::int32_t> pixels;
    for (int i = 0; i < columns; ++i)
        for (int j = 0; j < rows; ++j) {
            // Opposite corners of the cell; column 0 is at the left and row 0 at the bottom. The y
            // flip can swap their order in picture space, hence the min and max below.
            const CPoint2D p = local(bounds.left + a * i, bounds.bottom + b * j);
            const CPoint2D q = local(bounds.left + a * (i + 1), bounds.bottom + b * (j + 1));
            // The cell's edges are widened to whole units before scaling, low downwards and high
            // upwards. With 2 pixels per unit, a cell from 2.5 to 5 reads pixels 4 to 10
            // inclusive, and a neighbour starting at 5 reads pixel 10 as well.
            const auto first
                = [](double low, double scale) { return static_cast<int>(std::floor(std::floor(low) * scale + 0.5)); };
            const auto last
                = [](double high, double scale) { return static_cast<int>(std::floor(std::ceil(high) * scale + 0.5)); };
            // Clamping keeps the reads inside the picture. A cell wholly outside gets a reversed
            // range, collects nothing and becomes kNoColour.
            const int x0 = std::max(0, first(std::min(p.x, q.x), sx));
            const int x1 = std::min(width - 1, last(std::max(p.x, q.x), sx));
            const int y0 = std::max(0, first(std::min(p.y, q.y), sy));
            const int y1 = std::min(height - 1, last(std::max(p.y, q.y), sy));
            // Only fully transparent pixels are left out; a partly transparent one counts with its
            // plain colour.
            pixels.clear();
            for (int x = x0; x <= x1; ++x)
                for (int y = y0; y <= y1; ++y)
                    if (const std::uint32_t argb = source.pixels.Pixel(x, y); (argb >> 24) != 0)
                        pixels.push_back(static_cast<std::int32_t>(ColorOfArgb(argb)));
            m_grid[i][j] = CellColour(pixels);
        }
    // The grid's place in whole cells from the design's origin, rounded to the nearest: a left
    // edge of -7 with cells of 3 gives -2.
    m_originColumn = static_cast<int>(std::floor(bounds.left / a + 0.5));
    m_originRow = static_cast<int>(std::floor(bounds.bottom / b + 0.5));
}

void CCrossStitchConversion::BuildPalette()
{
    // Quantize gets the grid to write to, as Apply uses it, so it is handed a copy and the sampled
    // colours survive for the next reduction.
    ColourGrid grid = m_grid;
    m_reducer.Quantize(nullptr, &grid, CColorReduction::kAutomaticTarget, CColorReduction::kExcludeNothing, 0);
    if (!m_bBackgroundFixed)
        m_nBackground = m_reducer.GetBackgroundColour(m_grid);
}

// Replaces the threads with a fresh palette, which discards an order set by SetColourOrder. Counts
// below 1 become 1; without a grid only the number is stored.
void CCrossStitchConversion::SetColourCount(int count)
{
    m_nColors = std::max(1, count);
    if (m_grid.empty())
        return;
    ColourGrid grid = m_grid;
    m_reducer.Quantize(nullptr, &grid, m_nColors, CColorReduction::kExcludeNothing, 0);
    if (!m_bBackgroundFixed)
        m_nBackground = m_reducer.GetBackgroundColour(m_grid);
    m_colors = m_reducer.Palette();
    SyncBackgroundColor();
}

void CCrossStitchConversion::SetIncludeBackground(bool include)
{
    m_bIncludeBackground = include;
    // Including reduces the colours anew and so also resets the thread order; excluding just takes
    // the background out of the existing threads.
    if (include && !m_grid.empty()) {
        ColourGrid grid = m_grid;
        m_reducer.Quantize(nullptr, &grid, m_nColors, CColorReduction::kExcludeNothing, 0);
        if (!m_bBackgroundFixed)
            m_nBackground = m_reducer.GetBackgroundColour(m_grid);
        m_colors = m_reducer.Palette();
    }
    SyncBackgroundColor();
}

void CCrossStitchConversion::SyncBackgroundColor()
{
    // Looks for an exact match. An added background goes to the end, while one already present
    // keeps its place.
    const auto found = std::find(m_colors.begin(), m_colors.end(), m_nBackground);
    if (m_bIncludeBackground && found == m_colors.end() && m_nBackground != kNoColour)
        m_colors.push_back(m_nBackground);
    else if (!m_bIncludeBackground && found != m_colors.end())
        m_colors.erase(found);
}

CCrossStitchWalk* CCrossStitchConversion::Apply(
    COru4Doc& document, const std::function<void(CCrossStitchWalk&)>& store, const ApplyOptions& options)
{
    if (m_grid.empty())
        return nullptr;
    // Created before the first change to the document and handed to Commit once the object is in
    // place.
    auto step = std::make_unique<CActionOutlines>(document, ActionMode::Project);
    if (options.replaceSelection)
        RemoveSelectedObjects(document);
    document.ClearSelection(false);
    CDesign* target = TargetDesign(document);
    if (!target)
        return nullptr;
    auto object = std::make_unique<CCrossStitchWalk>(&document.GetPrjDefaults());
    if (store)
        store(*object);
    // Has to follow `store`, since the cell size is read from the new object's parameters.
    if (options.resample)
        Resample(object->Params().XGridDimensions, object->Params().YGridDimensions);
    if (m_grid.empty())
        return nullptr;

    // Each cell gets the number of its thread; without the background its cells stay empty.
    ColourGrid cells = m_grid;
    std::vector<std::int32_t> order = m_colors;
    if (!order.empty()) {
        // An excluded background joins the palette for this pass, so that its cells match it
        // instead of falling to the nearest thread; the block after the reduction removes it
        // again.
        if (!m_bIncludeBackground && m_nBackground != kNoColour)
            order.push_back(m_nBackground);
        m_reducer.SetPalette(order);
        m_reducer.Quantize(nullptr, &cells, static_cast<int>(order.size()), CColorReduction::kExcludeNothing, 2);
    } else {
        // Without threads to follow, the reducer chooses the colours, and its palette is read back
        // so that numbers and order agree.
        m_reducer.Quantize(nullptr, &cells, m_nColors, CColorReduction::kExcludeNothing, 1);
        order = m_reducer.Palette();
    }
    if (!m_bIncludeBackground) {
        const auto found = std::find(order.begin(), order.end(), m_nBackground);
        if (found != order.end()) {
            // Numbers are positions plus one, and 0 is an empty cell. If the background is number
            // 2 of 3, cells of 2 become 0, cells of 3 become 2 and cells of 1 stay; erasing the
            // entry from `order` shifts the colours the same way.
            const int number = static_cast<int>(found - order.begin()) + 1;
            for (auto& column : cells)
                for (std::int32_t& cell : column)
                    cell = cell == number ? 0 : cell > number ? cell - 1 : cell;
            order.erase(found);
        }
    }
    m_colors = order;

    const std::vector<std::uint32_t> values(order.begin(), order.end());
    // Kept because ownership moves to the design in AddChild, while the object is still needed
    // afterwards.
    CCrossStitchWalk* made = object.get();
    made->SetCellsFromBitmap(cells, m_originColumn, m_originRow, values);
    made->CalcWireframeAt({}, kWireframeFinished);
    made->GenerateStitches(1);
    target->AddChild(std::move(object));
    const COru4Palette& palette = *document.GetProjectPalette();
    // Bounded by both counts, so neither the object's colours nor `order` is indexed past its end.
    const int threads = std::min(made->GetColorCount(), static_cast<int>(order.size()));
    for (int i = 0; i < threads; ++i) {
        const CColorInfo thread = ThreadOf(order[static_cast<std::size_t>(i)], palette, options.usePaletteColours);
        made->SetColorInfo(&thread, i);
    }
    made->GenerateCrossStitches();
    document.Selection() = {made};
    document.Commit(std::move(step), HintReplacedElements, 0);
    document.UpdateViews(nullptr, HintSelectionChanged);
    return made;
}

} // namespace corvantia
