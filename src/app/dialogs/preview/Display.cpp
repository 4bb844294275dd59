/*
 * Draws stitch files into a rectangle of a surface for a preview. Render lends the surface to the
 * object for one call, and Draw fills the background, asks the subclass for the design's extent,
 * sets a transform that fits it into the target and lets the subclass draw its stitches.
 * CDisplayExp walks two-byte records and tracks position and pen itself, while CDisplayDav loads
 * design objects and lets each draw itself. SetFile must have accepted a file before a drawing can
 * succeed. The loops check the abort flag at each step, so a drawing can end early and leave part
 * of the design on the surface.
 */
#include "app/dialogs/preview/Display.h"

#include "colors/ColorInfo.h"
#include "formats/dav/CondensedFile.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"

#include <cmath>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace corvantia {

namespace {

// The design's extent is enlarged to this percentage: a width of 1000 units is mapped as 1100,
// which leaves 50 units free on either side.
constexpr int kMarginPercent = 110;
// Extents start inside out, with left at this value and right at its negative, so the first point
// replaces all four sides; an extent still inside out at the end means that nothing was found.
constexpr int kExtentStart = 32000;
constexpr int kCoordinateLimit = 0x4000;
// As a signed byte this is -128, so a record whose first byte is -128 is read as a function and
// not as a movement.
constexpr signed char kFunction = static_cast<signed char>(0x80);
constexpr unsigned char kJumpCode = 0x80;
constexpr unsigned char kNoArgumentCode = 0x10;
constexpr signed char kPenUpArgument = 7;
constexpr ColorRef kWindowColor = kWhite;

bool EndsWithIgnoringCase(const std::string& text, std::string_view ending)
{
    // Keeps the start iterator below from lying before the beginning of the text.
    if (text.size() < ending.size())
        return false;
    return std::equal(
        ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()), [](char a, char b) {
            // toupper is undefined for negative values, which a plain char can hold for letters
            // outside ASCII.
            return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
        });
}

bool SamePathIgnoringCase(const std::filesystem::path& a, const std::filesystem::path& b)
{
    const std::string x = a.string();
    const std::string y = b.string();
    // With equal lengths, the ending is the whole text. Only the spelling is compared, so two
    // different spellings of one file count as different paths.
    return x.size() == y.size() && EndsWithIgnoringCase(x, y);
}

/// Walks the two-byte records of an expanded file.
class RecordWalk {
public:
    // Keeps only a reference, so the records must stay alive and unchanged during the walk.
    explicit RecordWalk(const std::vector<signed char>& records) : m_records(records) { }

    // A record needs two bytes, so an odd last byte is ignored: five bytes give two records.
    // Adding to the position instead of subtracting from the size also keeps an empty vector from
    // wrapping around.
    bool AtEnd() const { return m_at + 1 >= m_records.size(); }
    bool Next(signed char& first, signed char& second)
    {
        if (AtEnd())
            return false;
        first = m_records[m_at];
        second = m_records[m_at + 1];
        m_at += 2;
        return true;
    }

private:
    const std::vector<signed char>& m_records;
    std::size_t m_at = 0;
};

} // namespace

// The order is the order of use, as drawing starts with the first entry. The third and seventh
// entries are the same colour.
std::vector<ColorRef> DefaultPreviewColors()
{
    return {0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0x7F7F7F, 0x00FFFF, 0xFFFF00, 0x000000};
}

bool CDisplay::Render(
    Surface& surface, const SurfaceRect& target, const AbortFlag& abort, std::optional<ColorRef> background)
{
    // The surface belongs to the caller and is held only during this call; Draw and DrawStitches
    // rely on it being set.
    m_surface = &surface;
    m_target = target;
    const bool drawn = Draw(abort, background);
    m_surface = nullptr;
    return drawn;
}

bool CDisplay::Draw(const AbortFlag& abort, std::optional<ColorRef> background)
{
    if (background) {
        // The target is given in the surface's own coordinates, so it is filled under the identity
        // transform. This happens before the extent is measured, so the area is cleared even when
        // no design can be shown.
        m_surface->SetTransform({});
        m_surface->SetPen({*background, 0, PenStyle::None});
        m_surface->SetBrush({*background, BrushStyle::Solid});
        m_surface->Rectangle(m_target);
    }
    DisplayRect extent;
    if (!GetExtent(extent, abort))
        return false;
    // An isotropic mapping: the design fills the target with a margin, y pointing up.
    const double windowWidth = static_cast<double>((extent.right - extent.left) * kMarginPercent / 100);
    // Top is the larger y, so this height is negative; the scale below therefore uses absolute
    // values.
    const double windowHeight = static_cast<double>((extent.bottom - extent.top) * kMarginPercent / 100);
    const int viewportWidth = m_target.right - m_target.left;
    const int viewportHeight = m_target.bottom - m_target.top;
    // Rejects the zero sizes that would be divided by, and empty or reversed targets.
    if (windowWidth == 0 || windowHeight == 0 || viewportWidth <= 0 || viewportHeight <= 0)
        return false;
    // The smaller ratio fits both directions without distortion. An enlarged design of 1100 by
    // 1100 in a target of 200 by 110 gives 0.18 and 0.1, so 0.1 is used.
    const double scale = std::min(viewportWidth / std::abs(windowWidth), viewportHeight / std::abs(windowHeight));
    const double centreX = (extent.left + extent.right) / 2;
    const double centreY = (extent.top + extent.bottom) / 2;
    SurfaceMatrix matrix;
    matrix.m11 = scale;
    matrix.m22 = -scale;
    matrix.dx = m_target.left + viewportWidth / 2 - centreX * scale;
    // Puts the design's centre in the middle of the target. With scale 0.1, centre y 500 and a
    // target from 0 to 100, dy is 50 + 50 = 100, and y = 500 lands at 100 - 50 = 50.
    matrix.dy = m_target.top + viewportHeight / 2 + centreY * scale;
    m_surface->SetTransform(matrix);
    const bool drawn = DrawStitches(abort);
    // Restored after an aborted drawing as well, so the caller does not inherit the design's
    // scale.
    m_surface->SetTransform({});
    return drawn;
}

ColorRef CDisplayExp::GetBackgroundColor() const
{
    return kWindowColor;
}

// Judges the path by its ending alone; the file is first opened in Draw. A path of four characters
// or fewer is refused because nothing would stand before the extension. A refusal clears the
// stored path, so a later Draw fails instead of showing the previous file.
bool CDisplayExp::SetFile(const std::filesystem::path& path, const AbortFlag&)
{
    if (!m_path.empty() && SamePathIgnoringCase(path, m_path))
        return true;
    const std::string text = path.string();
    if (text.size() <= 4 || !(EndsWithIgnoringCase(text, ".EXP") || EndsWithIgnoringCase(text, ".ASD"))) {
        m_path.clear();
        return false;
    }
    m_path = path;
    return true;
}

bool CDisplayExp::Draw(const AbortFlag& abort, std::optional<ColorRef> background)
{
    if (m_path.empty())
        return false;
    std::ifstream file(m_path, std::ios::binary);
    if (!file)
        return false;
    // The file is read again for each drawing, and the content replaces any records set earlier.
    // The stream buffer iterators keep every byte, including those that formatted input would skip
    // as white space.
    m_records.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return CDisplay::Draw(abort, background);
}

// Follows the records as DrawStitches does, but without pen or colour. Only plain records widen
// the rectangle; movements inside functions shift the position and count once a plain record
// follows.
bool CDisplayExp::GetExtent(DisplayRect& rect, const AbortFlag& abort)
{
    rect = {kExtentStart, -kExtentStart, -kExtentStart, kExtentStart};
    int x = 0, y = 0;
    RecordWalk walk(m_records);
    signed char first = 0, second = 0;
    while (walk.Next(first, second)) {
        if (abort.load() == 1)
            return false;
        if (first == kFunction) {
            const unsigned char code = static_cast<unsigned char>(second);
            // This function is a single record, while the others are followed by an argument
            // record that must be consumed here, or it would be taken for a stitch.
            if (code == kNoArgumentCode)
                continue;
            signed char dx = 0, dy = 0;
            // A file cut off inside a function still yields the extent measured so far.
            if (!walk.Next(dx, dy))
                break;
            // The argument of a jump code is not a movement, so the position stays.
            if (code != kJumpCode) {
                x += dx;
                y += dy;
            }
            continue;
        }
        x += first;
        y += second;
        rect.left = std::min(rect.left, x);
        rect.right = std::max(rect.right, x);
        rect.top = std::max(rect.top, y);
        rect.bottom = std::min(rect.bottom, y);
    }
    if (rect.right < rect.left || rect.top < rect.bottom)
        return false;
    // A design without width or height is widened by one unit on each side, since Draw rejects an
    // empty window: a single x of 5 becomes 4 to 6.
    if (rect.right == rect.left) {
        --rect.left;
        ++rect.right;
    }
    if (rect.top == rect.bottom) {
        ++rect.top;
        --rect.bottom;
    }
    return true;
}

bool CDisplayExp::DrawStitches(const AbortFlag& abort)
{
    // Protects both the first colour access and the remainder taken at a colour change.
    if (m_colors.empty())
        return false;
    std::size_t color = 0;
    m_surface->SetPen({m_colors[color], 0, PenStyle::Solid});
    // The pen starts up, so the first plain record only sets the starting point.
    bool penDown = false;
    int x = 0, y = 0;
    RecordWalk walk(m_records);
    signed char first = 0, second = 0;
    while (walk.Next(first, second)) {
        if (abort.load() == 1)
            return false;
        if (first == kFunction) {
            const unsigned char code = static_cast<unsigned char>(second);
            signed char dx = 0, dy = 0;
            if (code == kJumpCode) {
                if (!walk.Next(dx, dy))
                    return false;
                if (dx == kPenUpArgument)
                    penDown = false;
            } else if (code != kNoArgumentCode) {
                // An odd code steps to the next colour, returning to the first after the last. The
                // pen is lifted so that no line joins the two colours.
                if (code & 1) {
                    color = (color + 1) % m_colors.size();
                    m_surface->SetPen({m_colors[color], 0, PenStyle::Solid});
                    penDown = false;
                }
                if (!walk.Next(dx, dy))
                    return false;
                // Moves the position without drawing. If the pen is still down, the next line runs
                // from the last drawn point to the position that includes this movement.
                x += dx;
                y += dy;
            }
        } else {
            x += first;
            y += second;
            // With the pen up, the records (10, 0) and (5, 5) give a move to (10, 0) and then a
            // line to (15, 5).
            if (penDown) {
                m_surface->LineTo({x, y});
            } else {
                m_surface->MoveTo({x, y});
                penDown = true;
            }
        }
        // Positions are sums of many small steps, so the limit is tested after each record; beyond
        // 16384 in either direction the drawing stops and counts as failed.
        if (std::abs(x) > kCoordinateLimit || std::abs(y) > kCoordinateLimit)
            return false;
    }
    return true;
}

namespace {

/// The style key of the objects that change the thread.
constexpr std::string_view kColorChangeKey = "function.ColorChange";
constexpr int kPreviewZoom = 100;

} // namespace

// Starts with an empty design, and SetFile only ever replaces it with another, so m_design is
// never null and the other methods use it without a test.
CDisplayDav::CDisplayDav(ColorRef background) : m_background(background), m_design(std::make_unique<CDesign>(0))
{
}

// Defined here because the header only declares CDesign, and the unique_ptr needs the complete
// type to delete it.
CDisplayDav::~CDisplayDav() = default;

bool CDisplayDav::HasObjects() const
{
    return !m_design->Children().empty();
}

bool CDisplayDav::SetFile(const std::filesystem::path& path, const AbortFlag& abort)
{
    // The same path is not read again, and the answer comes from the design already loaded.
    if (!m_path.empty() && SamePathIgnoringCase(path, m_path))
        return HasObjects();
    // Forgotten before loading, so that a failed attempt is not mistaken for a loaded file when
    // the same path is given again.
    m_path.clear();
    m_design = std::make_unique<CDesign>(0);
    // The bytes are read here, so that a file that cannot be opened shows nothing rather than a message from the
    // preview's thread.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!ReadDavBytes(bytes, *m_design) || abort.load() == 1) {
        // Drops whatever a failed or aborted read may have put into the design.
        m_design = std::make_unique<CDesign>(0);
        return false;
    }
    // Stored even when the file held no objects, so asking for it again returns false without
    // another read.
    m_path = path;
    return HasObjects();
}

bool CDisplayDav::GetExtent(DisplayRect& rect, const AbortFlag& abort)
{
    rect = {kExtentStart, -kExtentStart, -kExtentStart, kExtentStart};
    for (const auto& object : m_design->Children()) {
        if (abort.load() == 1)
            return false;
        CRect2D bounds;
        if (!object->GetBoundingRect(bounds, 0))
            continue;
        // Rounds outward so that no edge is cut off: bounds from 10.3 to 20.1 give 10 to 21. The
        // inner minimum and maximum make the result independent of which side of the bounds is
        // larger.
        rect.left = std::min(rect.left, static_cast<int>(std::floor(std::min(bounds.left, bounds.right))));
        rect.right = std::max(rect.right, static_cast<int>(std::ceil(std::max(bounds.left, bounds.right))));
        rect.top = std::max(rect.top, static_cast<int>(std::ceil(std::max(bounds.top, bounds.bottom))));
        rect.bottom = std::min(rect.bottom, static_cast<int>(std::floor(std::min(bounds.top, bounds.bottom))));
    }
    if (rect.right < rect.left || rect.top < rect.bottom)
        return false;
    if (rect.right == rect.left) {
        --rect.left;
        ++rect.right;
    }
    if (rect.top == rect.bottom) {
        ++rect.top;
        --rect.bottom;
    }
    return true;
}

bool CDisplayDav::DrawStitches(const AbortFlag& abort)
{
    COutlineDrawParams params(*m_surface, kPreviewZoom, m_colors);
    params.Set3DMode(false);
    std::size_t colour = 0;
    for (const auto& object : m_design->Children()) {
        if (abort.load() == 1)
            return false;
        CColorInfo thread;
        // The counter keeps growing and is reduced to the table size here, so with nine colours
        // the tenth thread uses the first again.
        thread.m_nColor = static_cast<std::int32_t>(m_colors[colour % m_colors.size()]);
        object->SetColorInfo(&thread, 0);
        // Every object shows its stitches and no wireframe, as new objects do.
        object->m_bShowStitches = 1;
        object->m_bShowWireframeLines = 0;
        object->Draw(params);
        // Tested after drawing, so the colour change object itself still gets the old colour and
        // the objects after it get the next one.
        if (object->GetStyleKey() == kColorChangeKey)
            ++colour;
    }
    return true;
}

} // namespace corvantia
