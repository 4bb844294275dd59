/*
 * Builds the edge data of a picture and snaps points to the strongest edge nearby. BuildMaps makes
 * an overview grid, reduced when the picture is large, and for a reduced one also prepares a
 * full-size colour buffer whose vertices EnsureFullResolution fills in window by window. Both
 * grids go through the same stages, and each needs the one before: blurred colours, L*a*b*
 * conversion, gradients, local maxima. SnapPixel searches the overview and SnapOnFullResolution
 * the full grid, the latter finding only vertices that already exist. Grid coordinates include the
 * margin; picture coordinates do not.
 */
#include "artwork/picture/ImageEdgeDetector.h"

#include "artwork/picture/Image.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureScaling.h"
#include "platform/host/Prompts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace corvantia {

namespace {

constexpr int kMargin = CImageEdgeDetector::kMargin;
constexpr int kChannels = 3;
// The weights add up to 1.001, so white grows to about 1.002 over the two passes;
// ConvertPixelToLab caps the channels at 1 for that reason.
constexpr std::array<float, 7> kBlur{0.006f, 0.061f, 0.242f, 0.383f, 0.242f, 0.061f, 0.006f};
constexpr int kBlurReach = 3;
/// Rows between two progress reports.
constexpr int kProgressRows = 100;
/// Gradients weaker than this are no edge to snap to.
constexpr float kWeakestEdge = 0.01f;

/// The progress of one group of stages, shown under "Detecting Edges".
class StageProgress {
public:
    explicit StageProgress(bool show) : m_show(show)
    {
        if (m_show)
            CurrentPrompts().BeginProgress("Detecting Edges");
    }
    ~StageProgress()
    {
        if (m_show)
            CurrentPrompts().EndProgress();
    }
    // A copy would end the same progress display a second time.
    StageProgress(const StageProgress&) = delete;
    StageProgress& operator=(const StageProgress&) = delete;

    void Report(const char* stage, int row, int percent)
    {
        if (!m_show || row % kProgressRows != 0)
            return;
        CurrentPrompts().SetProgressStatus(std::string(stage) + " " + std::to_string(percent) + " %");
        CurrentPrompts().Progress(percent, 100);
    }

private:
    bool m_show;
};

// Pixels lie row by row with three floats each: at width 10, channel 1 of pixel (2, 1) is element
// 3 * 12 + 1 = 37. The channels are blue, green, red until ConvertPixelToLab replaces them with L,
// a, b. The cast comes first so that large pictures do not overflow int.
float& Channel(std::vector<float>& buffer, int width, int x, int y, int channel)
{
    return buffer[std::size_t(kChannels) * (std::size_t(y) * width + x) + channel];
}

float ChannelAt(const std::vector<float>& buffer, int width, int x, int y, int channel)
{
    return buffer[std::size_t(kChannels) * (std::size_t(y) * width + x) + channel];
}

/// The Sobel gradients of the three L*a*b* channels at an interior pixel, as one gradient per axis.
void ComputeGradient(const std::vector<float>& lab, int width, int x, int y, CImageEdgeDetector::CImageVertex& vertex)
{
    constexpr std::array<float, 3> weights{1.0f, 2.0f, 1.0f};
    double sumX = 0.0;
    double sumY = 0.0;
    // The eight neighbours must already be L*a*b*. A vertical step of 50 in L alone gives gx = (1
    // + 2 + 1) * 50 = 200 and gy = 0. The channels are joined by the root of their squares, so
    // neither component is ever negative.
    for (int c = 0; c < kChannels; ++c) {
        float gx = 0.0f;
        float gy = 0.0f;
        for (int k = -1; k <= 1; ++k) {
            const float w = weights[std::size_t(k + 1)];
            gx += w * (ChannelAt(lab, width, x + 1, y + k, c) - ChannelAt(lab, width, x - 1, y + k, c));
            gy += w * (ChannelAt(lab, width, x + k, y + 1, c) - ChannelAt(lab, width, x + k, y - 1, c));
        }
        sumX += double(gx) * gx;
        sumY += double(gy) * gy;
    }
    const double gx = std::sqrt(sumX);
    const double gy = std::sqrt(sumY);
    vertex.magnitude = static_cast<float>(std::sqrt(gx * gx + gy * gy));
    vertex.gradientX = static_cast<float>(gx);
    vertex.gradientY = static_cast<float>(gy);
    vertex.state = CImageEdgeDetector::kComplete;
    // A vertex counts as no edge until DecideLocalMaximum finds otherwise.
    vertex.edgeCost = 1.0f;
    vertex.node.x = x;
    vertex.node.y = y;
}

/// Non-maximum suppression: a vertex stronger than both neighbours across its gradient lies on an edge.
void DecideLocalMaximum(CImageEdgeDetector::VertexGrid& grid, int x, int y)
{
    CImageEdgeDetector::CImageVertex* vertex = grid.At(x, y);
    if (!vertex)
        return;
    double angle = 0.0;
    if (vertex->gradientX != 0.0f || vertex->gradientY != 0.0f)
        angle = std::atan2(vertex->gradientY, vertex->gradientX) * 180.0 / M_PI;
    if (angle < 0.0)
        angle += 180.0;
    // The angle picks the pair of neighbours to compare. Near 0 it is left and right; a gradient
    // of (1, 1) gives 45 degrees and the upper left and lower right cells; 90 degrees gives the
    // cells above and below.
    int dx1 = -1, dy1 = 0, dx2 = 1, dy2 = 0;
    if (angle > 22.5 && angle <= 67.5) {
        dx1 = -1, dy1 = -1, dx2 = 1, dy2 = 1;
    } else if (angle > 67.5 && angle <= 112.5) {
        dx1 = 0, dy1 = -1, dx2 = 0, dy2 = 1;
    } else if (angle > 112.5 && angle < 157.5) {
        dx1 = 1, dy1 = -1, dx2 = -1, dy2 = 1;
    }
    const auto* first = grid.At(x + dx1, y + dy1);
    const auto* second = grid.At(x + dx2, y + dy2);
    // Beside the rim of the grid, or of a window not yet computed, a neighbour may be missing; the
    // cost then stays as it was.
    if (!first || !second)
        return;
    // The comparison is strict, so a vertex that merely equals one of its neighbours is not an
    // edge.
    vertex->edgeCost = vertex->magnitude > first->magnitude && vertex->magnitude > second->magnitude ? 0.0f : 1.0f;
}

// Converts in place, so it must run exactly once for a pixel: a second run would read L, a and b
// as colours. The results go through locals because the references name the inputs' own slots.
void ConvertPixelToLab(std::vector<float>& buffer, int width, int x, int y)
{
    float& blue = Channel(buffer, width, x, y, 0);
    float& green = Channel(buffer, width, x, y, 1);
    float& red = Channel(buffer, width, x, y, 2);
    float l = 0, a = 0, b = 0;
    ConvertRgbToLab(std::min(red, 1.0f), std::min(green, 1.0f), std::min(blue, 1.0f), l, a, b);
    blue = l;
    green = a;
    red = b;
}

bool IsInterior(int x, int y, int width, int height)
{
    return x >= kMargin && x < width - kMargin && y >= kMargin && y < height - kMargin;
}

} // namespace

double LabCubeRoot(double t)
{
    // The straight line replaces the cube root for small values and meets it at the limit: both
    // give about 0.2069 at 0.008856.
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 0.13793103448275862;
}

void ConvertRgbToLab(float red, float green, float blue, float& l, float& a, float& b)
{
    // A red of exactly 0 is computed as 0.01, so black gets an L of about 1.9. White has y = 1 and
    // gets 116 - 16 = 100.
    const double r = red == 0.0f ? 0.01 : red;
    const double x = 0.412453 * r + 0.35758 * green + 0.180423 * blue;
    const double y = 0.212671 * r + 0.71516 * green + 0.072169 * blue;
    const double z = 0.019334 * r + 0.119193 * green + 0.950227 * blue;
    l = static_cast<float>(y <= 0.008856 ? 903.3 * y : std::max(0.0, 116.0 * std::cbrt(y) - 16.0));
    a = static_cast<float>(500.0 * (LabCubeRoot(x) - LabCubeRoot(y)));
    b = static_cast<float>(200.0 * (LabCubeRoot(y) - LabCubeRoot(z)));
}

CImageEdgeDetector::CImageEdgeDetector(const CImage& picture) : m_pPicture(&picture)
{
    const Picture* pixels = picture.GetDisplayPicture();
    BuildMaps(pixels ? *pixels : Picture());
}

CImageEdgeDetector::CImageEdgeDetector(const Picture& pixels)
{
    BuildMaps(pixels);
}

CImageEdgeDetector::~CImageEdgeDetector()
{
    // The heaps link nodes inside the vertices; they let go of them first.
    for (VertexGrid* grid : {&m_overview, &m_full})
        if (grid->heap)
            grid->heap->Clear();
}

void CImageEdgeDetector::BuildMaps(const Picture& pixels)
{
    m_pictureWidth = pixels.Width();
    m_pictureHeight = pixels.Height();
    if (m_pictureWidth <= 0 || m_pictureHeight <= 0)
        return;
    int width = m_pictureWidth;
    int height = m_pictureHeight;
    const double area = double(width) * height;
    const bool reduced = area > kOverviewPixels;
    if (reduced) {
        // The factor applies to each side, hence the root: with four times the allowed area f is
        // 0.5, and 3001 x 2000 becomes 1500 x 1001. The added 1 keeps the height of a very flat
        // picture above zero.
        const double f = std::sqrt(kOverviewPixels / area);
        width = static_cast<int>(f * m_pictureWidth);
        height = static_cast<int>(f * m_pictureHeight + 1);
    }
    // Rounding makes the two scales differ slightly, so each axis keeps its own.
    m_overview.scaleX = double(width) / m_pictureWidth;
    m_overview.scaleY = double(height) / m_pictureHeight;
    {
        // The inner block releases the overview's colours before the much larger full-size buffer
        // is made.
        std::vector<float> colours = ColourBuffer(reduced ? ScalePictureBicubic(pixels, width, height) : pixels, true);
        BuildOverview(colours, width + 2 * kMargin, height + 2 * kMargin);
    }
    // Here the overview already has the picture's own resolution. m_fullColours stays empty, which
    // EnsureFullResolution takes as the sign that it has nothing to do.
    if (!reduced)
        return;
    m_fullColours = ColourBuffer(pixels, true);
    m_full.width = m_pictureWidth + 2 * kMargin;
    m_full.height = m_pictureHeight + 2 * kMargin;
    // The inner pixels are converted window by window as the path reaches them; the margin at once.
    for (int y = 0; y < m_full.height; ++y)
        for (int x = 0; x < m_full.width; ++x)
            if (!(x > 5 && x < m_full.width - 6 && y > 5 && y < m_full.height - 6))
                ConvertPixelToLab(m_fullColours, m_full.width, x, y);
    m_full.cells.assign(std::size_t(m_full.width) * m_full.height, nullptr);
}

// Returns the blurred colours with the margin added on all sides. The 7 x 7 blur is done as a
// horizontal and a vertical pass. The picture needs at least one pixel, because the clamping below
// has no valid range otherwise; BuildMaps returns early for an empty one.
std::vector<float> CImageEdgeDetector::ColourBuffer(const Picture& pixels, bool showProgress)
{
    const int w = pixels.Width();
    const int h = pixels.Height();
    const int width = w + 2 * kMargin;
    const int height = h + 2 * kMargin;
    StageProgress progress(showProgress);
    std::vector<float> copied(std::size_t(kChannels) * width * height, 0.0f);
    for (int r = -kMargin; r < h + kMargin; ++r) {
        progress.Report("1/6 Copying", r + kMargin, 100 * (r + kMargin) / height);
        for (int c = -kMargin; c < w + kMargin; ++c) {
            // The margin repeats the picture's edge pixels.
            const std::uint32_t argb = pixels.Pixel(std::clamp(c, 0, w - 1), std::clamp(r, 0, h - 1));
            for (int channel = 0; channel < kChannels; ++channel)
                Channel(copied, width, c + kMargin, r + kMargin, channel)
                    = static_cast<float>((argb >> (8 * channel)) & 0xFF) / 255.0f;
        }
    }
    std::vector<float> along(copied.size(), 0.0f);
    // The first pass blurs every row, so that the second finds blurred rows above and below the picture's
    // outermost ones: a uniform picture stays uniform up to its edge. What the kernel cannot reach stays zero;
    // only the outer margin lies there.
    for (int y = 0; y < height; ++y) {
        progress.Report("2/6 Filtering", y, 50 * y / height);
        for (int x = kBlurReach; x <= width - kBlurReach - 1; ++x)
            for (int c = 0; c < kChannels; ++c) {
                float sum = 0.0f;
                for (int k = -kBlurReach; k <= kBlurReach; ++k)
                    sum += kBlur[std::size_t(k + kBlurReach)] * Channel(copied, width, x + k, y, c);
                Channel(along, width, x, y, c) = sum;
            }
    }
    // The buffer is reused for the result. It is cleared first, so that no unblurred colours
    // remain in the rim that the second pass leaves out.
    std::fill(copied.begin(), copied.end(), 0.0f);
    // The result covers rows and columns 5 to size - 6. EnsureFullResolution computes gradients
    // from 6 to size - 7, whose neighbours are then just inside the blurred part.
    for (int y = kBlurReach + 2; y <= height - kBlurReach - 3; ++y) {
        progress.Report("2/6 Filtering", y, 50 + 50 * y / height);
        for (int x = kBlurReach + 2; x <= width - kBlurReach - 3; ++x)
            for (int c = 0; c < kChannels; ++c) {
                float sum = 0.0f;
                for (int k = -kBlurReach; k <= kBlurReach; ++k)
                    sum += kBlur[std::size_t(k + kBlurReach)] * Channel(along, width, x, y + k, c);
                Channel(copied, width, x, y, c) = sum;
            }
    }
    return copied;
}

void CImageEdgeDetector::BuildOverview(std::vector<float>& colours, int width, int height)
{
    VertexGrid& grid = m_overview;
    grid.width = width;
    grid.height = height;
    StageProgress progress(true);
    // The cells point into this block, so it must not be resized while the grid is in use. It is
    // laid out column by column, unlike the colour buffer.
    m_overviewBlock.assign(std::size_t(width) * height, CImageVertex{});
    grid.cells.assign(m_overviewBlock.size(), nullptr);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            grid.Cell(x, y) = &m_overviewBlock[std::size_t(x) * height + y];
    // The margin is converted too: the gradients of the picture's outermost pixels read it, and colours left
    // beside L*a*b* values would make a false edge all round the picture.
    for (int y = 0; y < height; ++y) {
        progress.Report("3/6 Converting Colors", y, 100 * y / height);
        for (int x = 0; x < width; ++x)
            ConvertPixelToLab(colours, width, x, y);
    }
    for (int y = 0; y < height; ++y) {
        progress.Report("4/6 Computing Gradients", y, 100 * y / height);
        for (int x = 0; x < width; ++x) {
            if (!IsInterior(x, y, width, height)) {
                // Margin cells lose their vertex, and the later stages and searches pass over them
                // as missing.
                grid.Cell(x, y) = nullptr;
                continue;
            }
            ComputeGradient(colours, width, x, y, *grid.Cell(x, y));
            grid.largestMagnitude = std::max(grid.largestMagnitude, grid.Cell(x, y)->magnitude);
        }
    }
    // This needs a loop of its own, because each decision also reads gradients from the row below.
    for (int y = 0; y < height; ++y) {
        progress.Report("5/6 Computing Laplacian", y, 100 * y / height);
        for (int x = 0; x < width; ++x)
            DecideLocalMaximum(grid, x, y);
    }
    for (int y = 0; y < height; ++y) {
        progress.Report("6/6 Normalizing Gradients", y, 100 * y / height);
        // Magnitudes end up between 0 and 1, which SnapPixel's cost relies on. A uniform picture
        // has no gradient at all and is left alone, avoiding a division by zero.
        if (grid.largestMagnitude > 0.0f)
            for (int x = 0; x < width; ++x)
                if (CImageVertex* vertex = grid.At(x, y))
                    vertex->magnitude /= grid.largestMagnitude;
    }
}

// Makes the square window round (x, y) ready, where x and y are grid coordinates. The three loops
// shrink by one cell each, because a gradient reads converted neighbours and a maximum reads
// neighbours with gradients.
void CImageEdgeDetector::EnsureFullResolution(int x, int y)
{
    VertexGrid& grid = m_full;
    if (m_fullColours.empty())
        return;
    const double reach = std::max(5.0, 1.0 / m_overview.scaleX + 3.0);
    // At an overview scale of 0.25 the reach is 4 + 3 = 7 and e is 14; from a scale of 0.5 upwards
    // the reach stays at 5 and e at 10.
    const int e = static_cast<int>(2.0 * reach);
    const auto interior
        = [&grid](int px, int py) { return px > 5 && px < grid.width - 6 && py > 5 && py < grid.height - 6; };
    const CImageVertex* centre = grid.At(x, y);
    // A finished centre means its window was computed before, so only the stamps of the existing
    // vertices are brought up to the current restriction.
    if (!interior(x, y) || (centre && centre->state == kComplete)) {
        for (int i = -e; i <= e; ++i)
            for (int k = -e; k <= e; ++k)
                if (CImageVertex* vertex = grid.At(x + i, y + k))
                    vertex->stamp = grid.restriction;
        return;
    }
    for (int i = -e; i <= e; ++i)
        for (int k = -e; k <= e; ++k) {
            const int px = x + i;
            const int py = y + k;
            if (!interior(px, py))
                continue;
            CImageVertex*& cell = grid.Cell(px, py);
            if (!cell) {
                // Each vertex is allocated on its own, so the pointers in the grid stay valid when
                // the vector grows.
                m_fullVertices.push_back(std::make_unique<CImageVertex>());
                cell = m_fullVertices.back().get();
                cell->state = kColourConverted;
                cell->node.x = px;
                cell->node.y = py;
                // Conversion is tied to the creation of the vertex, which keeps it to once per
                // pixel. The pixels that interior refuses were converted in BuildMaps, so both
                // conditions must stay the same.
                ConvertPixelToLab(m_fullColours, grid.width, px, py);
            }
            cell->stamp = grid.restriction;
        }
    for (int i = -(e - 1); i <= e - 1; ++i)
        for (int k = -(e - 1); k <= e - 1; ++k)
            if (CImageVertex* vertex = grid.At(x + i, y + k); vertex && vertex->state == kColourConverted) {
                const int stamp = vertex->stamp;
                ComputeGradient(m_fullColours, grid.width, x + i, y + k, *vertex);
                vertex->stamp = stamp;
                // ComputeGradient leaves the state at kComplete, which would make the early return
                // above skip this vertex's own window.
                vertex->state = kGradientComputed;
                grid.largestMagnitude = std::max(grid.largestMagnitude, vertex->magnitude);
            }
    for (int i = -(e - 2); i <= e - 2; ++i)
        for (int k = -(e - 2); k <= e - 2; ++k)
            if (CImageVertex* vertex = grid.At(x + i, y + k)) {
                DecideLocalMaximum(grid, x + i, y + k);
                if (vertex->state != kComplete)
                    vertex->state = kLocalMaximumDecided;
            }
    // Only the centre is complete, since only its whole window has been worked through; its
    // neighbours still need windows of their own.
    if (CImageVertex* vertex = grid.At(x, y))
        vertex->state = kComplete;
}

IntPoint CImageEdgeDetector::SnapPixel(int x, int y, double radius)
{
    const int e = static_cast<int>(radius * m_overview.scaleX);
    // With a scale of 0.5, x = 101 becomes 50 plus the margin, and the way back gives 100. Even a
    // point that finds no edge can therefore move by the rounding.
    const int gx0 = static_cast<int>(m_overview.scaleX * x) + kMargin;
    const int gy0 = static_cast<int>(m_overview.scaleY * y) + kMargin;
    float best = 0.0f;
    bool found = false;
    IntPoint winner{gx0, gy0};
    for (int i = -e; i <= e; ++i)
        for (int k = -e; k <= e; ++k) {
            const CImageVertex* vertex = m_overview.At(gx0 + i, gy0 + k);
            if (!vertex || vertex->magnitude <= kWeakestEdge)
                continue;
            // Lower is better. Magnitudes are at most 1 here, so a vertex on an edge stays below 1
            // and others do not: an edge of 0.3 costs 0.7 and beats a magnitude of 0.9 off the
            // edge, which costs 1.1.
            const float u = 1.0f - vertex->magnitude + vertex->edgeCost;
            // Of equal costs the first found wins, which is the leftmost column and in it the
            // topmost cell.
            if (!found || u < best) {
                best = u;
                winner = {gx0 + i, gy0 + k};
                found = true;
            }
        }
    // The anchor is kept in overview grid coordinates with the margin, while the return value is
    // in picture pixels.
    m_anchorX = winner.x;
    m_anchorY = winner.y;
    return {static_cast<int>((m_anchorX - kMargin) / m_overview.scaleX),
        static_cast<int>((m_anchorY - kMargin) / m_overview.scaleY)};
}

// Takes and returns grid coordinates of the full grid, margin included. It creates no vertices, so
// EnsureFullResolution must have covered the neighbourhood first; where nothing strong enough is
// found, the point comes back unchanged.
IntPoint CImageEdgeDetector::SnapOnFullResolution(IntPoint point, int reach) const
{
    float best = 0.0f;
    bool found = false;
    IntPoint winner = point;
    for (int i = -reach; i <= reach; ++i)
        for (int k = -reach; k <= reach; ++k) {
            const CImageVertex* vertex = m_full.At(point.x + i, point.y + k);
            if (!vertex || vertex->magnitude <= kWeakestEdge)
                continue;
            const float u = 1.0f - vertex->magnitude + vertex->edgeCost;
            if (!found || u < best) {
                best = u;
                winner = {point.x + i, point.y + k};
                found = true;
            }
        }
    return winner;
}

} // namespace corvantia
