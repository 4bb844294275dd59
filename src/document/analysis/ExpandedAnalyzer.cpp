/*
 * Turns needle penetrations into a byte map of density and uses that map to drop or shift
 * penetrations where they crowd. Analyze builds the map: records with function code 0 add a cone
 * of weight to the cells around them, and the other records are kept only as neighbours.
 * ThinAndMove then edits the records and the map together, so each move takes a record's weight
 * off its old place and puts it on the new one. Records hands back the result. Draw paints from
 * the map itself, while DrawPixels paints a colour image that is refilled after both Analyze and
 * ThinAndMove.
 */
#include "document/analysis/ExpandedAnalyzer.h"

#include "geometry/points/Point2D.h"
#include "platform/graphics/Picture.h"
#include "platform/host/Surface.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

namespace corvantia {

namespace {

/// The weight of a penetration at distance 0 is this times the radius; it falls off by this a unit.
constexpr double kWeightSlope = 5.0;
constexpr int kMaxDensity = 255;
/// The plot reaches this far beyond the outermost stitches.
constexpr int kPlotMargin = 3;
/// The largest plot held, in cells; a design that reaches farther is not plotted.
constexpr long long kLargestPlot = 64LL * 1024 * 1024;
// Lets in offsets whose computed distance lands a hair beyond the radius through rounding.
constexpr double kDiscSlack = 0.01;
/// The colour ramp of the plot, ten densities a colour.
constexpr std::array<std::array<int, 3>, 10> kRamp{{{255, 255, 255}, {185, 255, 255}, {132, 255, 255}, {132, 255, 243},
    {132, 255, 180}, {132, 240, 118}, {132, 178, 55}, {120, 115, 0}, {120, 53, 0}, {100, 0, 0}}};
constexpr int kRampStep = 10;
/// The thinning pass: a penetration this close to a neighbour, or nearly in line and a little farther, goes.
constexpr double kTooClose = 2.0;
constexpr double kInLineReach = 4.0;
constexpr double kInLineTurn = 25.0;
/// The moving pass: the thresholds of the three sensitivities, how nearly straight a stitch line must run to slide
/// along it, and the cost factors of sliding and of moving aside.
constexpr int kThresholds[] = {50, 25, 10};
constexpr double kSlideTurn = 15.0;
constexpr double kSlideLimit = 3.0;
// A sliding penetration stops this far short of the neighbour it moves towards.
constexpr double kSlideClearance = 5.0;
constexpr double kSlideFactor = 200.0;
constexpr double kAsideFactor = 750.0;
constexpr double kAsidePenalty = 500.0;
constexpr double kAlongNeighbour = 30.0;
constexpr double kDegreesPerRadian = 180.0 / 3.141592654;

int Rounded(double v)
{
    // Halves go up on both sides of zero, so -2.5 becomes -2.
    return static_cast<int>(std::floor(v + 0.5));
}

/// Every whole offset within the radius, x in the outer loop.
template <typename Visit> void ForEachInDisc(double radius, Visit visit)
{
    // The square is rounded outwards, so a radius of 2.5 scans -3 to 3 and the distance test drops
    // the excess. The visiting order matters to MoveCrowded, which keeps the first of equally
    // cheap places.
    const int low = static_cast<int>(std::floor(-radius));
    const int high = static_cast<int>(std::ceil(radius));
    for (int dx = low; dx <= high; ++dx)
        for (int dy = low; dy <= high; ++dy)
            if (std::sqrt(static_cast<double>(dx * dx + dy * dy)) <= radius + kDiscSlack)
                visit(dx, dy);
}

double AngleDegrees(double ax, double ay, double bx, double by)
{
    return Vector2(ax, ay).AngleTo(Vector2(bx, by)) * kDegreesPerRadian;
}

} // namespace

double CExpandedAnalyzer::GetWeight(const CPoint2D& cell, const CPoint2D& p) const
{
    return std::max(0.0, kWeightSlope * (m_radius - cell.Distance(p)));
}

// Takes design coordinates and gives null outside the plot or when there is none. With m_left at
// -7, x = -5 is column 2. The pointer holds only until m_density is resized.
std::uint8_t* CExpandedAnalyzer::Cell(int x, int y)
{
    const int cx = x - m_left;
    const int cy = y - m_top;
    if (m_density.empty() || cx < 0 || cx >= Width() || cy < 0 || cy >= Height())
        return nullptr;
    return &m_density[static_cast<std::size_t>(cy) * Stride() + cx];
}

int CExpandedAnalyzer::DensityAt(int x, int y) const
{
    // The casts let const callers share Cell's bounds test; nothing is written. Places outside the
    // plot read as 0, so a cost can be worked out near the edge.
    return const_cast<CExpandedAnalyzer*>(this)->Cell(x, y) ? *const_cast<CExpandedAnalyzer*>(this)->Cell(x, y) : 0;
}

void CExpandedAnalyzer::GetPlotRect(int& left, int& top, int& right, int& bottom) const
{
    left = m_left;
    top = m_top;
    right = m_right;
    bottom = m_bottom;
}

// Sign 1 adds a penetration and -1 takes it away. Both use the same truncated weight: with a
// radius of 4, a cell at distance 1 changes by 15 and a diagonal one by 12. The clamp stops a byte
// from wrapping round.
void CExpandedAnalyzer::Spread(int x, int y, int sign)
{
    ForEachInDisc(m_radius, [&](int dx, int dy) {
        std::uint8_t* cell = Cell(x + dx, y + dy);
        if (!cell)
            return;
        const int weight = static_cast<int>(GetWeight(CPoint2D(x + dx, y + dy), CPoint2D(x, y)));
        *cell = static_cast<std::uint8_t>(std::clamp(*cell + sign * weight, 0, kMaxDensity));
    });
}

// The old results are cleared first, so neither an empty input (true) nor an oversized plot
// (false) leaves earlier records or densities behind.
bool CExpandedAnalyzer::Analyze(const std::vector<CExpandedPoint>& records, const std::vector<CColorInfo>& blockColours)
{
    m_records.clear();
    m_density.clear();
    m_colourImage.clear();
    m_blockColours = blockColours;
    if (records.empty())
        return true;
    int minX = INT32_MAX;
    int minY = INT32_MAX;
    int maxX = INT32_MIN;
    int maxY = INT32_MIN;
    for (const CExpandedPoint& record : records) {
        const IntPoint p = record.GetPoint();
        const int x = static_cast<std::int16_t>(p.x);
        const int y = static_cast<std::int16_t>(p.y);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    m_left = minX - kPlotMargin;
    m_top = minY - kPlotMargin;
    m_right = maxX + kPlotMargin;
    m_bottom = maxY + kPlotMargin;
    // The product is widened before multiplying, as two int sides could overflow. Testing before
    // the allocation leaves m_density empty, which Cell and Draw take as no plot.
    if (static_cast<long long>(Stride()) * Height() > kLargestPlot)
        return false;
    m_density.assign(static_cast<std::size_t>(Stride()) * Height(), 0);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const IntPoint p = records[i].GetPoint();
        const int function = records[i].GetFunctionCode();
        m_records.push_back({p.x, p.y, static_cast<int>(i), function});
        if (function == 0)
            Spread(p.x, p.y, 1);
    }
    FillColourImage();
    return true;
}

std::int32_t CExpandedAnalyzer::RampColour(int density) const
{
    // With a scale of 1, density 37 gives step 3. From 100 on the ramp is exceeded and the colour
    // is black. Red lies in the low byte of the result.
    const int step = static_cast<int>(density * m_rampScale / kRampStep);
    if (step >= static_cast<int>(kRamp.size()))
        return 0;
    const auto& c = kRamp[step];
    return c[0] | (c[1] << 8) | (c[2] << 16);
}

void CExpandedAnalyzer::FillColourImage()
{
    m_colourImage.assign(static_cast<std::size_t>(Width()) * Height() * 4, 0);
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x) {
            // The two buffers have different row lengths: density rows are Stride() cells long,
            // image rows exactly Width() pixels.
            const int density = m_density[static_cast<std::size_t>(y) * Stride() + x];
            const std::int32_t colour = RampColour(density);
            std::uint8_t* pixel = &m_colourImage[(static_cast<std::size_t>(y) * Width() + x) * 4];
            pixel[0] = colour & 0xFF;
            pixel[1] = (colour >> 8) & 0xFF;
            pixel[2] = (colour >> 16) & 0xFF;
            // Cells without density are transparent here, although the ramp gives them white.
            pixel[3] = density == 0 ? 0 : 255;
        }
}

// Slides a window of three successive records along the list and judges the middle one. The first
// and last records are never the middle, so they stay.
void CExpandedAnalyzer::ThinOut()
{
    if (m_records.size() < 3)
        return;
    std::size_t a = 0;
    std::size_t b = 1;
    std::size_t c = 2;
    while (c < m_records.size()) {
        const DensityStruct& pa = m_records[a];
        const DensityStruct& pb = m_records[b];
        const DensityStruct& pc = m_records[c];
        const double d1 = std::hypot(pb.x - pa.x, pb.y - pa.y);
        const double d2 = std::hypot(pb.x - pc.x, pb.y - pc.y);
        const double turn = AngleDegrees(pa.x - pb.x, pa.y - pb.y, pc.x - pb.x, pc.y - pb.y);
        // A record with another function code anywhere in the three protects the middle one.
        const bool plain = pa.function == 0 && pb.function == 0 && pc.function == 0;
        // One near neighbour is enough. On a straight line, x = 0, 3, 8 loses the 3, while 0, 5,
        // 10 stays whole.
        const bool inLine = (d1 < kInLineReach || d2 < kInLineReach) && std::abs(turn - 180.0) < kInLineTurn;
        if (plain && (inLine || d1 < kTooClose || d2 < kTooClose)) {
            // The weight must come off before the erase, while pb still refers to this record. The
            // indices then stay put, so the same first record is tested against the next two.
            Spread(pb.x, pb.y, -1);
            m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(b));
            continue;
        }
        ++a;
        ++b;
        ++c;
    }
}

// Adds the price of the distance moved to the squared densities the place would have. Squaring
// makes crowded cells dear: a weight of 10 costs 100 on an empty cell but 2500 on one holding 40.
// The record's own weight must be off the plot first, or it counts twice.
double CExpandedAnalyzer::PlacementCost(int x, int y, int fromX, int fromY, double factor) const
{
    double cost = factor * std::hypot(x - fromX, y - fromY);
    ForEachInDisc(m_radius, [&](int dx, int dy) {
        const double weight = static_cast<int>(GetWeight(CPoint2D(x + dx, y + dy), CPoint2D(x, y)));
        const double total = weight + DensityAt(x + dx, y + dy);
        cost += total * total;
    });
    return cost;
}

void CExpandedAnalyzer::MoveCrowded(double offset, int threshold)
{
    // Running from the last record to the first, each one sees its next neighbour already moved
    // and its previous one still in place.
    for (std::size_t l = m_records.size(); l-- > 0;) {
        DensityStruct& record = m_records[l];
        if (record.function != 0 || DensityAt(record.x, record.y) <= threshold)
            continue;
        // From here until the closing Spread the plot lacks this record, so its old place competes
        // fairly with the others.
        Spread(record.x, record.y, -1);
        const bool hasPrevious = l > 0;
        const bool hasNext = l + 1 < m_records.size();
        const double ux = hasPrevious ? m_records[l - 1].x - record.x : 0.0;
        const double uy = hasPrevious ? m_records[l - 1].y - record.y : 0.0;
        const double vx = hasNext ? m_records[l + 1].x - record.x : 0.0;
        const double vy = hasNext ? m_records[l + 1].y - record.y : 0.0;

        // DBL_MAX also marks that no place has been considered yet, which decides below whether
        // the search aside runs.
        double best = DBL_MAX;
        int bestX = record.x;
        int bestY = record.y;
        auto consider = [&](int x, int y, double cost) {
            if (cost < best) {
                best = cost;
                bestX = x;
                bestY = y;
            }
        };
        if (hasPrevious && hasNext && std::abs(AngleDegrees(ux, uy, vx, vy) - 180.0) < kSlideTurn) {
            for (const auto& [dx, dy] : {std::pair{ux, uy}, {vx, vy}}) {
                const double length = std::hypot(dx, dy);
                // A neighbour 7 away gives a limit of 2 and four half-unit steps; one nearer than
                // 6 leaves too little room and is skipped. Step 0 is the present place, so staying
                // can win.
                const double limit = std::min(length - kSlideClearance, kSlideLimit);
                const int steps = static_cast<int>(2.0 * limit);
                if (length <= 0.0 || steps <= 1)
                    continue;
                for (int t = 0; t <= steps; ++t) {
                    const int x = Rounded(record.x + static_cast<double>(t) / steps * limit * dx / length);
                    const int y = Rounded(record.y + static_cast<double>(t) / steps * limit * dy / length);
                    consider(x, y, PlacementCost(x, y, record.x, record.y, kSlideFactor));
                }
            }
        }
        // Reached when the line bends, a neighbour is missing or neither side has room to slide.
        // The disc includes the present place, so a choice is always made.
        if (best == DBL_MAX) {
            ForEachInDisc(offset, [&](int dx, int dy) {
                const int x = record.x + dx;
                const int y = record.y + dy;
                double cost = PlacementCost(x, y, record.x, record.y, kAsideFactor) + kAsidePenalty;
                const bool stays = dx == 0 && dy == 0;
                const bool alongPrevious = hasPrevious && AngleDegrees(dx, dy, ux, uy) < kAlongNeighbour;
                const bool alongNext = !alongPrevious && hasNext && AngleDegrees(dx, dy, vx, vy) < kAlongNeighbour;
                // Staying, or heading within 30 degrees of a neighbour, is spared the penalty.
                // Before density, one unit sideways costs 1250 and one unit along the thread 750.
                if (stays || alongPrevious || alongNext)
                    cost -= kAsidePenalty;
                consider(x, y, cost);
            });
        }
        record.x = bestX;
        record.y = bestY;
        Spread(record.x, record.y, 1);
    }
}

// Thinning comes first because it lowers the densities that decide which records must move. A
// higher sensitivity means a lower threshold, so more records move; values outside 0 to 2 are
// clamped.
void CExpandedAnalyzer::ThinAndMove(double maxOffset, int sensitivity)
{
    const int threshold = kThresholds[std::clamp(sensitivity, 0, 2)];
    ThinOut();
    MoveCrowded(std::max(maxOffset, 1.0), threshold);
    FillColourImage();
}

std::vector<CExpandedPoint> CExpandedAnalyzer::Records() const
{
    std::vector<CExpandedPoint> records;
    records.reserve(m_records.size());
    for (const DensityStruct& record : m_records) {
        // Only position and function are carried over; the stored index into the analysed input is
        // not.
        CExpandedPoint point;
        point.SetPoint(IntPoint{record.x, record.y});
        point.SetFunction(record.function);
        records.push_back(point);
    }
    return records;
}

void CExpandedAnalyzer::Draw(Surface& surface, int left, int top, int right, int bottom, int zoom) const
{
    if (m_density.empty())
        return;
    // The corners may come in either order. They are clipped to the plot, and right and bottom are
    // exclusive.
    const int il = std::max(std::min(left, right), m_left);
    const int ir = std::min(std::max(left, right), m_right);
    const int it = std::max(std::min(top, bottom), m_top);
    const int ib = std::min(std::max(top, bottom), m_bottom);
    if (il >= ir || it >= ib)
        return;
    Picture picture(ir - il, ib - it, 0);
    for (int y = it; y < ib; ++y)
        for (int x = il; x < ir; ++x) {
            const std::int32_t colour = RampColour(DensityAt(x, y));
            // Swaps red and blue, as the ramp keeps red lowest and the picture wants it above
            // green: 0xF3FF84 becomes 0xFF84FFF3.
            const std::uint32_t argb = 0xFF000000u | static_cast<std::uint32_t>((colour & 0xFF) << 16)
                | static_cast<std::uint32_t>(colour & 0xFF00) | static_cast<std::uint32_t>((colour >> 16) & 0xFF);
            picture.SetPixel(x - il, y - it, argb);
        }
    // Zoom is in percent. Shifting by half a scaled cell, 2 at zoom 400, centres each cell on its
    // coordinate.
    const int half = static_cast<int>(zoom * 0.5 / 100.0 + 0.5);
    const SurfaceRect target{il * zoom / 100 - half, it * zoom / 100 - half,
        il * zoom / 100 - half + (ir - il) * zoom / 100, it * zoom / 100 - half + (ib - it) * zoom / 100};
    surface.DrawPicture(picture, target);
}

// Paints the whole plot with the image's own alpha, so what lies beneath shows through where there
// is no density. Unlike Draw, it applies no half-cell shift.
void CExpandedAnalyzer::DrawPixels(Surface& surface, int zoom) const
{
    if (m_colourImage.empty())
        return;
    Picture picture(Width(), Height(), 0);
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x) {
            const std::uint8_t* p = &m_colourImage[(static_cast<std::size_t>(y) * Width() + x) * 4];
            picture.SetPixel(x, y,
                static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16
                    | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
        }
    surface.DrawPicture(
        picture, SurfaceRect{m_left * zoom / 100, m_top * zoom / 100, m_right * zoom / 100, m_bottom * zoom / 100});
}

} // namespace corvantia
