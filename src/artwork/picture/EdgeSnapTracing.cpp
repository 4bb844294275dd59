/*
 * Turns pointer moves over a picture into an outline that follows the picture's edges. From an
 * anchor, a pointer move searches the overview map for a live path to the cursor; a click, or
 * staying unchanged long enough, turns the front of that path into a segment, whose last point
 * becomes the next anchor. Where a full-resolution map exists, pieces are traced again on it and
 * the finer copies are kept beside the overview ones by index. Paths hold grid pixels without the
 * margin while the anchor includes it, so conversions between them add or subtract kMargin.
 * PrepareForView has to run before a trace, since it resets the trace and sets the mapping between
 * design units and picture pixels.
 */
#include "artwork/picture/ImageEdgeDetector.h"

#include "artwork/picture/Image.h"
#include "objects/core/OutlineDrawParams.h"
#include "platform/numbers/Rounding.h"
#include "platform/time/Clock.h"
#include "stitches/points/DigitizePointList.h"
#include "stitches/points/PointKinds.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace corvantia {

namespace {

constexpr int kMargin = CImageEdgeDetector::kMargin;
/// Refinement on the full-resolution map pays below this many picture pixels a screen inch.
constexpr double kRefineDensity = 125.0;
/// Design units in an inch.
constexpr double kDesignPerInch = 254.0;
/// A vertex has stayed on the live path long enough after this many milliseconds and searches.
constexpr int kCoolingMs = 300;
constexpr int kCoolingSearches = 20;
/// A bend flatter than this (175 degrees) is no corner of the collected path.
constexpr double kStraightAngle = 3.0543261909900767;
/// Gradients weaker than this are no edge to cut a segment at.
constexpr float kWeakestEdge = 0.01f;
/// A cut point this weak ends the search for a better one.
constexpr float kGoodEnoughCut = 0.1f;
/// Design units between the points whose pixel distance sets the snap radius.
constexpr double kSnapSpan = 15.0;
constexpr int kWireframeFinished = 4;

int NowMs()
{
    using namespace std::chrono;
    return static_cast<int>(duration_cast<milliseconds>(CurrentClock().Elapsed().time_since_epoch()).count());
}

IntPoint Scaled(const IntPoint& point, double sx, double sy)
{
    return {static_cast<int>(point.x * sx), static_cast<int>(point.y * sy)};
}

CPoint2D RoundedPixel(const CPoint2D& point)
{
    return {double(RoundToInt(point.x)), double(RoundToInt(point.y))};
}

IntPoint Divided(const IntPoint& point, double sx, double sy)
{
    return {RoundToInt(point.x / sx), RoundToInt(point.y / sy)};
}

} // namespace

// Gives the unsigned angle between two vectors, from 0 to pi. A vector of length zero has no
// direction and yields 0, which CollectPath reads as a sharp corner and not as a straight run.
double AngleBetween(const CPoint2D& a, const CPoint2D& b)
{
    const double lengths = std::hypot(a.x, a.y) * std::hypot(b.x, b.y);
    if (lengths == 0.0)
        return 0.0;
    // Rounding can push the cosine of parallel vectors just past 1 or -1, where acos returns NaN.
    return std::acos(std::clamp((a.x * b.x + a.y * b.y) / lengths, -1.0, 1.0));
}

void CImageEdgeDetector::Reset()
{
    m_anchorX = m_anchorY = kNoAnchor;
    m_cursorHistory.clear();
    m_displayedPath.clear();
    m_livePath.clear();
    m_refinedLivePath.clear();
    m_segments.clear();
    m_refinedSegments.clear();
}

// Builds the mapping between design units and picture pixels for one zoom and derives the snap
// radius from it. The old trace is thrown away first, and a zoom of zero or less counts as 100.
void CImageEdgeDetector::PrepareForView(int zoomPercent)
{
    Reset();
    m_nZoomPercent = zoomPercent > 0 ? zoomPercent : 100;
    m_designToPixel = {};
    if (m_pPicture) {
        CRect2D rect;
        CAffineTransformation placement;
        // The picture's scale is folded into the rectangle here, so the pixel scale below can come
        // from the rectangle's size alone.
        m_pPicture->GetImageRect(rect, placement, true);
        const double left = std::min(rect.left, rect.right);
        const double top = std::min(rect.top, rect.bottom);
        const double width = std::abs(rect.Width());
        const double height = std::abs(rect.Height());
        // The steps act in the order of the calls: undo the placement, move the low corner to 0,0,
        // then stretch to pixel counts. A rectangle 1000 units wide over 500 pixels gives half a
        // pixel a unit.
        m_designToPixel = placement;
        m_designToPixel.Invert();
        m_designToPixel.Translate(-left, -top);
        if (width > 0.0 && height > 0.0)
            m_designToPixel.Scale(m_pictureWidth / width, m_pictureHeight / height);
        // Puts whole numbers at pixel centres: at half a pixel a unit, pixel 0 covers units 0 to
        // 2, its centre at 1 gives 0.5, and the shift makes that 0.
        m_designToPixel.Translate(-0.5, -0.5);
    }
    m_pixelToDesign = m_designToPixel;
    m_pixelToDesign.Invert();
    CPoint2D origin{0.0, 0.0};
    CPoint2D span{kSnapSpan, kSnapSpan};
    m_designToPixel.TransformPoint(origin);
    m_designToPixel.TransformPoint(span);
    const double d = origin.Distance(span);
    // At half a pixel a unit the 15 by 15 span is about 10.6 pixels, and 5.3 at zoom 200. The last
    // factor converts to overview pixels, the unit CommitAt measures in.
    m_dSnapRadius = std::max(1.0, d * 100.0 / m_nZoomPercent) * m_overview.scaleX;
}

CPoint2D CImageEdgeDetector::ToPicture(const CPoint2D& design) const
{
    CPoint2D point = design;
    m_designToPixel.TransformPoint(point);
    return point;
}

CPoint2D CImageEdgeDetector::ToDesign(const CPoint2D& picture) const
{
    CPoint2D point = picture;
    m_pixelToDesign.TransformPoint(point);
    return point;
}

CPoint2D CImageEdgeDetector::SnapToEdge(const CPoint2D& picture, double radius)
{
    const IntPoint snapped = SnapPixel(RoundToInt(picture.x), RoundToInt(picture.y), radius);
    return {double(snapped.x), double(snapped.y)};
}

// Starts a new trace at a design point. The point is kept unsnapped in m_start, because
// DigitizeComplete leads the outline back to it. Reset has to come first, since it wipes the
// anchor.
void CImageEdgeDetector::BeginTrace(const CPoint2D& design)
{
    Reset();
    m_start = design;
    SnapToEdge(RoundedPixel(ToPicture(design)), m_dSnapRadius);
}

void CImageEdgeDetector::ToggleStraightLine()
{
    m_livePath.clear();
    m_refinedLivePath.clear();
    m_bStraightLine = !m_bStraightLine;
}

// Estimates picture pixels to a screen inch by comparing a grid's diagonal in pixels with the same
// diagonal in design units. 1000 pixels across 2540 units, which is 10 inches, give 100 at zoom
// 100 and 50 at zoom 200.
double CImageEdgeDetector::Density() const
{
    const auto density = [this](const VertexGrid& grid, double sx, double sy) {
        const CPoint2D corner = ToDesign({0.0, 0.0});
        const CPoint2D far = ToDesign({(grid.width) / sx, (grid.height) / sy});
        const double design = corner.Distance(far);
        const double pixels = std::hypot(double(grid.width), double(grid.height));
        return design > 0.0 ? pixels / (design / kDesignPerInch) * 100.0 / m_nZoomPercent : 0.0;
    };
    if (HasFullResolution()) {
        const double full = density(m_full, 1.0, 1.0);
        if (full < kRefineDensity)
            return full;
    }
    return std::sqrt(m_overview.scaleX) * density(m_overview, m_overview.scaleX, m_overview.scaleY);
}

// Searches a new path from the anchor to the cursor, given in picture pixels. Returns true when
// cooling fixed a segment on the way, which DigitizeMovePoint reports as kTraceSegmentFixed; a
// missing anchor, a failed search and straight-line mode return false.
bool CImageEdgeDetector::UpdateLivePath(int x, int y)
{
    if (m_anchorX == kNoAnchor)
        return false;
    IntPoint cursor = Scaled({x, y}, m_overview.scaleX, m_overview.scaleY);
    m_cursorHistory.push_back(cursor);
    // The inner max keeps the upper bound from falling below 0 on a tiny map, since std::clamp
    // needs its bounds in order.
    cursor.x = std::clamp(cursor.x, 0, std::max(0, m_overview.width - 13));
    cursor.y = std::clamp(cursor.y, 0, std::max(0, m_overview.height - 13));
    const int anchorX = m_anchorX;
    const int anchorY = m_anchorY;
    std::vector<IntPoint> path;
    if (!TracePath(cursor.x, cursor.y, path, 0.0, m_overview))
        return false;
    m_anchorX = anchorX;
    m_anchorY = anchorY;
    if (m_bStraightLine) {
        m_livePath = {{m_anchorX - kMargin, m_anchorY - kMargin}, cursor};
        if (HasFullResolution())
            m_refinedLivePath = FullResolutionPoints(m_livePath);
        return false;
    }
    const double density = Density();
    const bool refine = HasFullResolution() && density < kRefineDensity;
    if (refine) {
        if (m_full.heap)
            m_full.heap->Clear();
        m_full.heap.reset();
        // The list is scratch: the call is made for the refined copies it leaves in
        // m_refinedSegments and m_refinedLivePath, which DisplayedPieces prefers.
        std::vector<IntPoint> refined;
        RefineSegments(refined, true, nullptr, false);
    }
    m_displayedPath.clear();
    for (const auto& segment : m_segments)
        m_displayedPath.insert(m_displayedPath.end(), segment.begin(), segment.end());
    m_displayedPath.insert(m_displayedPath.end(), path.begin(), path.end());
    if (refine)
        for (const IntPoint& point : path) {
            m_full.restriction = -2 * m_full.generation;
            const IntPoint full = Divided(point, m_overview.scaleX, m_overview.scaleY);
            EnsureFullResolution(full.x + kMargin, full.y + kMargin);
        }
    // Cooling comes before the path is stored because it cuts the fixed part off the front, and
    // m_livePath should get what is left.
    const bool cooled = m_displayedPath.size() >= 2 && CoolPath(path, density);
    m_livePath = path;
    if (cooled && refine) {
        if (m_full.heap)
            m_full.heap->Clear();
        m_full.heap.reset();
        std::vector<IntPoint> refined;
        RefineSegments(refined, true, nullptr, false);
    }
    return cooled;
}

/// Path cooling: the part of the path that has stayed put long enough becomes a segment by itself.
bool CImageEdgeDetector::CoolPath(const std::vector<IntPoint>& path, double density)
{
    // Counted in path points: a density of 100 gives 69, so at least 70 vertices must have cooled
    // before a segment is fixed.
    const int threshold = static_cast<int>(density * 50.0 / 72.0);
    const int now = NowMs();
    std::size_t stable = 0;
    bool unbroken = true;
    for (std::size_t i = 1; i < path.size(); ++i) {
        CImageVertex* vertex = m_overview.At(path[i].x + kMargin, path[i].y + kMargin);
        if (!vertex)
            continue;
        if (unbroken && vertex->firstTime != -1) {
            // stableCount counts the searches that had this vertex on the path, age the searches
            // since it was stamped. Stamped at search 40 and met again at 41, it has 2 and 41 - 40
            // + 1 = 2; a search that missed it leaves the count behind, and the stamp starts
            // afresh.
            ++vertex->stableCount;
            const int age = m_overview.searchCount - vertex->firstFrame + 1;
            if (vertex->stableCount == age) {
                if (now - vertex->firstTime > kCoolingMs && age > kCoolingSearches)
                    ++stable;
                continue;
            }
            vertex->firstTime = -1;
        }
        // From the first changed vertex on, the rest of the path is stamped anew, because a
        // stretch cools from the anchor outwards.
        unbroken = false;
        vertex->stableCount = 1;
        vertex->firstFrame = m_overview.searchCount;
        vertex->firstTime = now;
    }
    if (static_cast<int>(stable) <= threshold)
        return false;
    m_bFullRedrawPending = true;
    // With 71 cooled vertices the segment takes points 0 to 69 of the path, and the point at 69
    // becomes the anchor.
    const std::size_t moved = stable - 1;
    m_segments.emplace_back(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(moved));
    const IntPoint last = m_segments.back().back();
    m_anchorX = last.x + kMargin;
    m_anchorY = last.y + kMargin;
    // UpdateLivePath passes a non-const vector, which is what permits this cast; erasing from a
    // truly const one would be undefined.
    auto& live = const_cast<std::vector<IntPoint>&>(path);
    live.erase(live.begin(), live.begin() + static_cast<std::ptrdiff_t>(moved));
    return true;
}

// Fixes the live path up to the best cut point near the click and moves the anchor there. The
// click comes in picture pixels, while radius is compared with distances in overview pixels. With
// an empty live path nothing is fixed.
void CImageEdgeDetector::CommitAt(int x, int y, double radius)
{
    if (m_anchorX == kNoAnchor)
        SnapPixel(x, y, m_dSnapRadius);
    const IntPoint click
        = {static_cast<int>(x * m_overview.scaleX) + kMargin, static_cast<int>(y * m_overview.scaleY) + kMargin};
    // Without a usable edge point in reach, the cut stays at the full length and the live path is
    // fixed whole.
    std::size_t cut = m_livePath.size();
    float best = FLT_MAX;
    for (std::size_t i = m_livePath.size(); i-- > 0;) {
        const IntPoint& point = m_livePath[i];
        if (std::hypot(double(point.x + kMargin - click.x), double(point.y + kMargin - click.y)) >= radius)
            break;
        const CImageVertex* vertex = m_overview.At(point.x + kMargin, point.y + kMargin);
        if (!vertex || vertex->magnitude <= kWeakestEdge)
            continue;
        // Lower is better: a magnitude of 0.9 with an edge cost of 0.05 gives 0.15. The cut is i +
        // 1 so that the point itself stays in the segment.
        const float u = 1.0f - vertex->magnitude + vertex->edgeCost;
        if (u < best) {
            best = u;
            cut = i + 1;
            if (u > kGoodEnoughCut)
                break;
        }
    }
    m_livePath.resize(cut);
    if (m_livePath.empty())
        return;
    m_segments.push_back(m_livePath);
    m_anchorX = m_livePath.back().x + kMargin;
    m_anchorY = m_livePath.back().y + kMargin;
    m_livePath.clear();
    if (!m_refinedLivePath.empty()) {
        // Sizing to m_segments keeps the two lists paired by index. Earlier segments without a
        // refined copy get an empty entry, which RefineSegments takes as still to be traced.
        m_refinedSegments.resize(m_segments.size());
        m_refinedSegments.back() = m_refinedLivePath;
        m_refinedLivePath.clear();
    }
}

void CImageEdgeDetector::TraceAndCommit(int x, int y, double radius)
{
    UpdateLivePath(x, y);
    CommitAt(x, y, radius);
}

// Takes back the last segment and puts the anchor where it began: at the end of the one before, or
// at its own first point if it stood alone. The live path goes too, since it hung from the old
// anchor.
bool CImageEdgeDetector::RemoveLastSegment()
{
    if (m_segments.empty())
        return false;
    const IntPoint anchor
        = m_segments.size() == 1 ? m_segments.front().front() : m_segments[m_segments.size() - 2].back();
    if (m_refinedSegments.size() > m_segments.size() - 1)
        m_refinedSegments.resize(m_segments.size() - 1);
    // Clears the cooling stamps, so the removed stretch must earn its time again and is not fixed
    // at once by the next move.
    for (const IntPoint& point : m_segments.back())
        if (CImageVertex* vertex = m_overview.At(point.x + kMargin, point.y + kMargin))
            vertex->firstTime = -1;
    m_segments.pop_back();
    m_anchorX = anchor.x + kMargin;
    m_anchorY = anchor.y + kMargin;
    m_livePath.clear();
    m_refinedLivePath.clear();
    return true;
}

std::vector<IntPoint> CImageEdgeDetector::FullResolutionPoints(const std::vector<IntPoint>& overview) const
{
    std::vector<IntPoint> points;
    for (const IntPoint& point : overview)
        points.push_back(Divided(point, m_overview.scaleX, m_overview.scaleY));
    return points;
}

// Retraces pieces on the full-resolution map and caches the results for later calls. With closing
// set, the live path is left out; with onlyLive set, missing copies of segments are still made.
// The anchor is borrowed for the searches and put back at the end.
void CImageEdgeDetector::RefineSegments(
    std::vector<IntPoint>& list, bool onlyLive, std::vector<int>* ends, bool closing)
{
    list.clear();
    if (!HasFullResolution())
        return;
    const int anchorX = m_anchorX;
    const int anchorY = m_anchorY;
    const std::size_t count = m_segments.size();
    // With three segments the loop runs over 0 to 3, where 3 is the live path, or over 0 to 2 when
    // closing. The second half of the loop test stops a closing call without segments from reading
    // m_segments[0].
    const std::size_t last = closing ? (count == 0 ? 0 : count - 1) : count;
    // The picture pixels one overview pixel covers, plus one: 5 at a scale of 0.25.
    const int reach = static_cast<int>(std::floor(1.0 / m_overview.scaleX + 1.0));
    for (std::size_t i = 0; i <= last && (i < count || !closing); ++i) {
        const bool live = i == count;
        const std::vector<IntPoint>& piece = live ? m_livePath : m_segments[i];
        std::vector<IntPoint>* refined = live ? &m_refinedLivePath : nullptr;
        if (!live) {
            if (m_refinedSegments.size() < count)
                m_refinedSegments.resize(count);
            refined = &m_refinedSegments[i];
        }
        const bool wanted = !onlyLive || live;
        if (!refined->empty()) {
            if (wanted) {
                list.insert(list.end(), refined->begin(), refined->end());
                if (ends)
                    ends->push_back(static_cast<int>(refined->size()) + 1);
            }
            continue;
        }
        // A straight line needs its points converted and no search, which could bend it towards
        // the edges.
        if (live && m_bStraightLine) {
            *refined = FullResolutionPoints(piece);
            list.insert(list.end(), refined->begin(), refined->end());
            continue;
        }
        if (piece.size() <= 1)
            continue;
        m_full.restriction = -2 * m_full.generation;
        for (const IntPoint& point : piece) {
            const IntPoint full = Divided(point, m_overview.scaleX, m_overview.scaleY);
            EnsureFullResolution(full.x + kMargin, full.y + kMargin);
        }
        const auto toGrid = [this](const IntPoint& point) {
            const IntPoint full = Divided(point, m_overview.scaleX, m_overview.scaleY);
            return IntPoint{full.x + kMargin, full.y + kMargin};
        };
        IntPoint start = SnapOnFullResolution(toGrid(piece.front()), reach);
        // Starting at the previous refined end, and not at a snap of its own, keeps neighbouring
        // pieces joined without a gap.
        if (i > 0 && !m_refinedSegments.empty() && i - 1 < m_refinedSegments.size()
            && !m_refinedSegments[i - 1].empty()) {
            const IntPoint previous = m_refinedSegments[i - 1].back();
            start = {previous.x + kMargin, previous.y + kMargin};
        }
        const IntPoint end = SnapOnFullResolution(toGrid(piece.back()), reach);
        EnsureFullResolution(start.x, start.y);
        EnsureFullResolution(end.x, end.y);
        // Read after the EnsureFullResolution calls, so that whatever they add to the largest
        // magnitude counts. A map without gradients keeps 1 and avoids a division by zero.
        m_magnitudeScale = m_full.largestMagnitude > 0.0f ? 1.0f / m_full.largestMagnitude : 1.0f;
        m_anchorX = start.x;
        m_anchorY = start.y;
        std::vector<IntPoint> traced;
        if (m_full.heap)
            m_full.heap->Clear();
        m_full.heap.reset();
        if (TracePath(end.x - kMargin, end.y - kMargin, traced, 0.0, m_full)) {
            if (wanted)
                list.insert(list.end(), traced.begin(), traced.end());
            *refined = std::move(traced);
        } else {
            // A failed search falls back on the scaled overview points. They are not cached, so
            // the next call tries the search again.
            const std::vector<IntPoint> plain = FullResolutionPoints(piece);
            list.insert(list.end(), plain.begin(), plain.end());
        }
        m_magnitudeScale = 1.0f;
    }
    m_anchorX = anchorX;
    m_anchorY = anchorY;
}

// Joins the pieces into one path of picture pixels and thins it to its corners. With closing set
// the segments stay for CloseToStart to add to; otherwise they are cleared once read.
std::vector<CPoint2D> CImageEdgeDetector::CollectPath(int x, int y, double radius, bool closing)
{
    std::vector<IntPoint> list;
    for (const auto& segment : m_segments)
        list.insert(list.end(), segment.begin(), segment.end());
    if (!closing)
        list.insert(list.end(), m_livePath.begin(), m_livePath.end());
    bool fullResolution = false;
    if (closing) {
        if (HasFullResolution()) {
            RefineSegments(list, false, nullptr, true);
            fullResolution = true;
        }
    } else {
        if (m_bStraightLine && !m_livePath.empty()) {
            m_livePath.back() = {RoundToInt(x * m_overview.scaleX), RoundToInt(y * m_overview.scaleY)};
            if (!m_refinedLivePath.empty())
                m_refinedLivePath.back() = {x, y};
        } else {
            m_livePath.clear();
            m_refinedLivePath.clear();
        }
        if (HasFullResolution()) {
            RefineSegments(list, false, nullptr, false);
            fullResolution = true;
        }
        m_cursorHistory.clear();
        m_displayedPath.clear();
        m_segments.clear();
        m_refinedSegments.clear();
    }
    const double sx = fullResolution ? 1.0 : m_overview.scaleX;
    const double sy = fullResolution ? 1.0 : m_overview.scaleY;
    std::vector<CPoint2D> pixels;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A repeated point would make a leg of length zero, whose angle of 0 would keep it as a
        // corner.
        if (i > 0 && list[i] == list[i - 1])
            continue;
        pixels.push_back({double(static_cast<int>(list[i].x / sx)), double(static_cast<int>(list[i].y / sy))});
    }
    // Points in a straight run go, so that the outline keeps its corners only.
    std::vector<CPoint2D> kept;
    CPoint2D secondBefore;
    for (const CPoint2D& point : pixels) {
        if (kept.size() >= 2) {
            const CPoint2D& before = kept.back();
            double angle = AngleBetween(point - before, secondBefore - before);
            if (angle < 0.0)
                angle += 2.0 * M_PI;
            // For 0,0 then 1,0 then 2,0 the angle at 1,0 is pi, so 2,0 replaces 1,0 and the run
            // grows from the same start. A next point 3,1 makes 135 degrees at 2,0, which stays as
            // a corner.
            if (angle > kStraightAngle) {
                secondBefore = kept[kept.size() - 2];
                kept.pop_back();
                kept.push_back(point);
                continue;
            }
        }
        if (!kept.empty())
            secondBefore = kept.back();
        kept.push_back(point);
    }
    return kept;
}

void CImageEdgeDetector::CloseToStart()
{
    const std::vector<CPoint2D> path = CollectPath(0, 0, m_dSnapRadius, true);
    if (path.empty())
        return;
    const int x = RoundToInt(path.front().x);
    const int y = RoundToInt(path.front().y);
    UpdateLivePath(x, y);
    CommitAt(x, y, m_dSnapRadius);
}

CPoint2D CImageEdgeDetector::GridPointToDesign(const IntPoint& point, const VertexGrid& grid) const
{
    return ToDesign({point.x / grid.scaleX, point.y / grid.scaleY});
}

// Gives one piece for each segment and a last one, possibly empty, for the live path. Refined and
// overview pieces can stand side by side, since both are converted to design units with the scale
// of their own grid.
std::vector<std::vector<CPoint2D>> CImageEdgeDetector::DisplayedPieces() const
{
    std::vector<std::vector<CPoint2D>> pieces;
    const auto add = [&](const std::vector<IntPoint>& refined, const std::vector<IntPoint>& overview) {
        std::vector<CPoint2D>& piece = pieces.emplace_back();
        if (!refined.empty())
            for (const IntPoint& point : refined)
                piece.push_back(GridPointToDesign(point, m_full));
        else
            for (const IntPoint& point : overview)
                piece.push_back(GridPointToDesign(point, m_overview));
    };
    static const std::vector<IntPoint> none;
    for (std::size_t i = 0; i < m_segments.size(); ++i)
        add(i < m_refinedSegments.size() ? m_refinedSegments[i] : none, m_segments[i]);
    add(m_refinedLivePath, m_livePath);
    return pieces;
}

void CImageEdgeDetector::DrawDigitizeState3d(COutlineDrawParams& params)
{
    (void)params;
}

// Bounds the displayed pieces in design units with y upwards, so top is the largest y. Returns 0
// when there is no point to bound.
int CImageEdgeDetector::GetBoundingRect(CRect2D& rect, int)
{
    rect = {};
    bool first = true;
    for (const std::vector<CPoint2D>& piece : DisplayedPieces())
        for (const CPoint2D& point : piece) {
            if (first) {
                rect = {point.x, point.x, point.y, point.y};
                first = false;
                continue;
            }
            rect.left = std::min(rect.left, point.x);
            rect.right = std::max(rect.right, point.x);
            rect.top = std::max(rect.top, point.y);
            rect.bottom = std::min(rect.bottom, point.y);
        }
    return first ? 0 : 1;
}

int CImageEdgeDetector::DigitizeAddPoint(const CPoint2D& position, DigitizePointList*)
{
    BeginTrace(position);
    return 1;
}

int CImageEdgeDetector::DigitizeMovePoint(const CPoint2D& position, int, DigitizePointList*)
{
    const CPoint2D pixel = RoundedPixel(ToPicture(position));
    return UpdateLivePath(static_cast<int>(pixel.x), static_cast<int>(pixel.y)) ? kTraceSegmentFixed : 1;
}

int CImageEdgeDetector::DigitizeSetLastPoint(const CPoint2D& position, short, DigitizePointList*)
{
    const CPoint2D pixel = RoundedPixel(ToPicture(position));
    CommitAt(static_cast<int>(pixel.x), static_cast<int>(pixel.y), m_dSnapRadius);
    return 1;
}

int CImageEdgeDetector::DigitizeStepBack(DigitizePointList*, DigitizePointList*)
{
    RemoveLastSegment();
    return 1;
}

/// Closes the trace back to where it started and gives the path to the object being digitised.
int CImageEdgeDetector::DigitizeComplete(COru4ViewInterface*, int, DigitizePointList*, int, int)
{
    const CPoint2D start = RoundedPixel(ToPicture(m_start));
    const int x = static_cast<int>(start.x);
    const int y = static_cast<int>(start.y);
    if (!m_bStraightLine)
        TraceAndCommit(x, y, m_dSnapRadius);
    const std::vector<CPoint2D> path = CollectPath(x, y, m_dSnapRadius, false);
    // Without a target the segments are gone all the same, since CollectPath has cleared them.
    if (!m_pTarget)
        return 1;
    bool first = true;
    for (const CPoint2D& pixel : path) {
        m_pTarget->MainPoints().Append(ToDesign(pixel), first ? PointKind::OutlineStart : PointKind::Corner);
        first = false;
    }
    m_pTarget->CalcWireframeAt({}, kWireframeFinished);
    return 1;
}

} // namespace corvantia
