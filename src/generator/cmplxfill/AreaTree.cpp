/*
 * Builds a tree of fill areas from outline records and works out which area owns each stretch of a
 * sewing line, as a list of entries where areas begin and end. MarkLine does this for a level line
 * by letting each node in turn split the list. CrossLine takes a line of any direction and judges
 * each stretch by its middle. RotateTree turns the stored points for good and builds the boxes and
 * bands that both need, so it must run first; SetTreeAngle only turns the view of them, and
 * CrossLine sets it back to zero.
 */
#include "generator/cmplxfill/AreaTree.h"

#include "generator/cmplxfill/RegionStitcher.h"
#include "generator/core/GeneratorContext.h"
#include "generator/params/FillOutlineParams.h"
#include "generator/path/StitchPath.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

constexpr double kBandHeight = 10.0;
constexpr int kBoxMargin = 2;
/// Lattice copies are looked at over at most this many indices in each direction.
constexpr int kMostLatticeSpan = 100;

/// The crossing of the ray from (x, y) towards +x with the segment p-q, in the frame shifted by (dx, dy):
/// +1 or -1 by the segment's direction, 0 when it is not crossed.
int EdgeCrossing(double x, double y, const CPoint2D& p, const CPoint2D& q, double& crossX, double dx, double dy)
{
    // The ray is moved back into the outline's own frame rather than moving the segment; crossX
    // gets the shift added again below. crossX means something only when the result is not 0.
    x -= dx;
    y -= dy;
    if (p.y == q.y)
        return 0;
    if (p.x <= x && q.x <= x)
        return 0;
    if ((p.y < y && q.y < y) || (p.y > y && q.y > y))
        return 0;
    crossX = p.x + (y - p.y) / (q.y - p.y) * (q.x - p.x);
    if (crossX < x)
        return 0;
    crossX += dx;
    // An end exactly on the line counts as above it, so a shared corner is not counted twice. At y
    // = 5, an outline rising through the heights 0, 5 and 10 gives +1 and then 0, and a peak of 0,
    // 5 and 0 gives +1 and -1.
    if (p.y < y)
        return 1;
    if (q.y < y)
        return -1;
    return 0;
}

bool Holds(const CAreaNode::Box& box, double x, double y)
{
    const double rx = std::floor(x + 0.5);
    const double ry = std::floor(y + 0.5);
    return rx >= box.left && rx <= box.right && ry >= box.bottom && ry <= box.top;
}

} // namespace

CAreaNode::CAreaNode(CGeneratorContext& context, const CFillOutlineParams* record, bool root)
    : m_root(root), m_record(record)
{
    if (record) {
        m_lattice[0] = {record->m_fillDoubles[0], record->m_fillDoubles[1]};
        m_lattice[1] = {record->m_fillDoubles[2], record->m_fillDoubles[3]};
    }
    // The root is the fill itself, sewn with the fill's own values; an area with values of its own gets a
    // stitcher prepared with them.
    const int kind = Kind();
    if (root || kind == OutlineType::kFill || kind == OutlineType::kParent) {
        // The override stands only while this stitcher is built and prepared. The former one is
        // put back, so building one area does not change the values that its siblings or parent
        // see.
        const CFillOutlineParams* saved = context.Override();
        context.SetOverride(root ? nullptr : record);
        m_stitcher = std::make_unique<CGridRegionStitcher>(context, nullptr);
        m_stitcher->Prepare();
        context.SetOverride(saved);
    }
}

CAreaNode::~CAreaNode() = default;

int CAreaNode::Kind() const
{
    return m_record ? m_record->m_nOutlineType : OutlineType::kHole;
}

std::unique_ptr<CAreaNode> CAreaNode::Build(CGeneratorContext& context, const CFillOutlineParams& record, bool root)
{
    auto node = std::make_unique<CAreaNode>(context, &record, root);
    // The record's own outline must go in first, because AddOutline takes m_closed from the first
    // one. Holes follow as further outlines of the same node, so counting crossings over all
    // outlines leaves them out of the area.
    node->AddOutline(record);
    for (const CFillOutlineParams* child : record.m_children) {
        if (!child)
            continue;
        if (child->m_nOutlineType == OutlineType::kHole) {
            node->AddOutline(*child);
        } else {
            std::unique_ptr<CAreaNode> sub = Build(context, *child, false);
            // The parent owns its children and outlives them, and nodes stay where they were
            // allocated, so a plain back pointer is enough.
            sub->m_parent = node.get();
            node->m_children.push_back(std::move(sub));
        }
    }
    return node;
}

void CAreaNode::AddOutline(const CFillOutlineParams& record)
{
    std::vector<CPoint2D> points;
    if (record.m_pOutlinePoints && !record.m_pOutlinePoints->empty()) {
        CStitchPath path;
        path.BuildFromDigitizePts(*record.m_pOutlinePoints, false);
        for (int i = 0; i < path.PointCount(); ++i)
            points.push_back(path.Point(i));
    }
    // An outline without points still takes its slot. A hole therefore never becomes the first
    // outline, and m_closed stays false for such an area.
    if (m_outlines.empty())
        m_closed = points.size() > 2 && points.front() == points.back();
    m_outlines.push_back(std::move(points));
}

void CAreaNode::BuildBands()
{
    m_boxes.clear();
    for (std::size_t k = 0; k < m_outlines.size(); ++k) {
        Box box;
        if (!m_outlines[k].empty()) {
            double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
            for (const CPoint2D& p : m_outlines[k]) {
                minX = std::min(minX, p.x);
                minY = std::min(minY, p.y);
                maxX = std::max(maxX, p.x);
                maxY = std::max(maxY, p.y);
            }
            // The cast cuts towards zero, which can move an edge inwards by nearly one unit, as
            // when -5.9 becomes -5. The margin makes up for that and for the rounding in Holds.
            box = {static_cast<int>(minX) - kBoxMargin, static_cast<int>(minY) - kBoxMargin,
                static_cast<int>(maxX) + kBoxMargin, static_cast<int>(maxY) + kBoxMargin};
        }
        m_boxes.push_back(box);
        if (k == 0) {
            m_bounds = box;
        } else {
            m_bounds.left = std::min(m_bounds.left, box.left);
            m_bounds.bottom = std::min(m_bounds.bottom, box.bottom);
            m_bounds.right = std::max(m_bounds.right, box.right);
            m_bounds.top = std::max(m_bounds.top, box.top);
        }
    }
    const int count = (m_bounds.top - m_bounds.bottom) / static_cast<int>(kBandHeight) + 1;
    m_bands.assign(
        m_outlines.size(), std::vector<std::vector<std::size_t>>(static_cast<std::size_t>(std::max(count, 1))));
    for (std::size_t k = 0; k < m_outlines.size(); ++k) {
        const std::vector<CPoint2D>& points = m_outlines[k];
        // A segment is listed by the index of its first point in every band that it touches. With
        // the bounds starting at 0, one from y = 12 to y = 31 goes into bands 1, 2 and 3. The
        // factor 0.1 here must stay the inverse of kBandHeight, by which SegmentsNear picks the
        // band, and any change to the points needs the bands built anew.
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const int first
                = static_cast<int>(std::floor((std::min(points[i].y, points[i + 1].y) - m_bounds.bottom) * 0.1));
            const int last
                = static_cast<int>(std::floor((std::max(points[i].y, points[i + 1].y) - m_bounds.bottom) * 0.1));
            for (int band = std::max(first, 0); band <= last && band < count; ++band)
                m_bands[k][static_cast<std::size_t>(band)].push_back(i);
        }
    }
    m_bandsBuilt = true;
}

// Turns the stored points themselves, so successive calls add up, unlike SetTreeAngle, which takes
// an absolute angle. A turn changes every y and with it the bands, which are therefore rebuilt. An
// angle of 0 only builds bands that do not exist yet.
void CAreaNode::RotateTree(double angle)
{
    if (angle != 0.0)
        for (std::vector<CPoint2D>& outline : m_outlines)
            for (CPoint2D& p : outline)
                p = p.Rotate(angle);
    if (angle != 0.0 || !m_bandsBuilt)
        BuildBands();
    if (angle != 0.0 && m_record && m_record->m_bTiled) {
        m_lattice[0] = m_lattice[0].Rotate(angle);
        m_lattice[1] = m_lattice[1].Rotate(angle);
    }
    for (const std::unique_ptr<CAreaNode>& child : m_children)
        child->RotateTree(angle);
}

std::vector<CPoint2D> CAreaNode::Shifts(double x, double right, double y) const
{
    if (!m_record || !m_record->m_bTiled)
        return {CPoint2D()};
    const CPoint2D u = m_lattice[0];
    const CPoint2D v = m_lattice[1];
    const double det = u.x * v.y - u.y * v.x;
    // Two lattice vectors that are parallel or zero span no plane, and the division below would
    // fail. The area then counts as a single unshifted copy, like one that is not tiled.
    if (std::fabs(det) < 1e-9)
        return {CPoint2D()};
    // Lattice coordinates of the corners of the bounds against both ends of the stretch give the copies that
    // can reach it.
    double lowJ = 1e300, highJ = -1e300, lowI = 1e300, highI = -1e300;
    const Box bounds = m_treeAngle != 0.0 ? RotateRectBounds(m_bounds, m_treeAngle) : m_bounds;
    for (double px : {x, right})
        for (double bx : {static_cast<double>(bounds.left), static_cast<double>(bounds.right)})
            for (double by : {static_cast<double>(bounds.bottom), static_cast<double>(bounds.top)}) {
                const double dx = px - bx;
                const double dy = y - by;
                // Solves (dx, dy) = j * u + i * v. With u = (20, 0) and v = (0, 30) the
                // determinant is 600, and an offset of (50, 60) gives j = 2.5 and i = 2.
                const double j = (dx * v.y - dy * v.x) / det;
                const double i = (u.x * dy - u.y * dx) / det;
                lowJ = std::min(lowJ, j);
                highJ = std::max(highJ, j);
                lowI = std::min(lowI, i);
                highI = std::max(highI, i);
            }
    const auto range = [](double low, double high) {
        // One index more on each side guards against rounding: 0.4 to 2.5 becomes -1 to 4. A range
        // spanning more than 100 indices falls back to index 0 alone, which bounds the work for a
        // very fine lattice.
        const int first = static_cast<int>(std::floor(low)) - 1;
        const int last = static_cast<int>(std::ceil(high)) + 1;
        return last - first > kMostLatticeSpan ? std::pair{0, 0} : std::pair{first, last};
    };
    const auto [j0, j1] = range(lowJ, highJ);
    const auto [i0, i1] = range(lowI, highI);
    std::vector<CPoint2D> shifts;
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i)
            shifts.push_back(static_cast<double>(j) * u + static_cast<double>(i) * v);
    return shifts;
}

// Gives the upright box around the turned one, rounded outwards so that it still holds every
// corner. A 10 by 10 box turned by an eighth of a full turn grows to about 14.14 each way before
// rounding. It may hold more than the outline does, which is fine for a first test.
CAreaNode::Box CAreaNode::RotateRectBounds(const Box& box, double angle)
{
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (double x : {static_cast<double>(box.left), static_cast<double>(box.right)})
        for (double y : {static_cast<double>(box.bottom), static_cast<double>(box.top)}) {
            const CPoint2D p = CPoint2D(x, y).Rotate(angle);
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    return {static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)), static_cast<int>(std::ceil(maxX)),
        static_cast<int>(std::ceil(maxY))};
}

void CAreaNode::SetTreeAngle(double angle)
{
    // The angle is absolute, but the lattice is stored already turned, so it takes only the
    // difference: going from 0.5 to 0.2 turns it by -0.3. Outline points and boxes are left as
    // they are and are turned when SegmentsNear and BoxOf read them.
    const double change = angle - m_treeAngle;
    m_lattice[0] = m_lattice[0].Rotate(change);
    m_lattice[1] = m_lattice[1].Rotate(change);
    m_treeAngle = angle;
    for (const std::unique_ptr<CAreaNode>& child : m_children)
        child->SetTreeAngle(angle);
}

CAreaNode::Box CAreaNode::BoxOf(std::size_t k) const
{
    return m_treeAngle != 0.0 ? RotateRectBounds(m_boxes[k], m_treeAngle) : m_boxes[k];
}

std::vector<std::pair<CPoint2D, CPoint2D>> CAreaNode::SegmentsNear(std::size_t k, double y) const
{
    std::vector<std::pair<CPoint2D, CPoint2D>> segments;
    const std::vector<CPoint2D>& points = m_outlines[k];
    if (m_treeAngle != 0.0) {
        // A turned tree gives up the bands: every segment is looked at, turned.
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            segments.emplace_back(points[i].Rotate(m_treeAngle), points[i + 1].Rotate(m_treeAngle));
        return segments;
    }
    // The y must be in the outline's own frame, with any tile shift already taken off. A height
    // outside the bands meets no segment.
    const int band = static_cast<int>(std::floor((y - m_bounds.bottom) / kBandHeight));
    if (band < 0 || static_cast<std::size_t>(band) >= m_bands[k].size())
        return segments;
    for (std::size_t i : m_bands[k][static_cast<std::size_t>(band)])
        segments.emplace_back(points[i], points[i + 1]);
    return segments;
}

bool CAreaNode::ContainsPoint(double x, double y) const
{
    // A kParent area below the root is not tested by its outline: it holds the whole range last
    // given to SetLineRange, whatever y is. That range must be set for the current line before
    // this is called.
    if (Kind() == OutlineType::kParent && !m_root)
        return std::min(m_lineLow, m_lineHigh) <= x && x <= std::max(m_lineLow, m_lineHigh);
    const double right = m_parent ? static_cast<double>(m_parent->m_bounds.right) : 0.0;
    int total = 0;
    for (const CPoint2D& shift : Shifts(x, right, y)) {
        for (std::size_t k = 0; k < m_outlines.size(); ++k) {
            if (!Holds(BoxOf(k), x - shift.x, y - shift.y))
                continue;
            for (const auto& [p, q] : SegmentsNear(k, y - shift.y)) {
                double crossX = 0.0;
                total += EdgeCrossing(x, y, p, q, crossX, shift.x, shift.y);
            }
        }
        // The signed sum has the same parity as the number of crossings, so a point within a hole
        // meets both borders and comes out even. The total can run on across the copies because it
        // is even each time the next copy begins.
        if (total % 2 != 0)
            return true;
    }
    return false;
}

// The ends may come in either order. The ray starts at the lower one and has no upper limit, so
// crossings beyond the higher end can be reported too; CrossLine filters those out. The results
// are in no particular order, and callers sort them.
void CAreaNode::CollectCrossings(double a, double b, double y, std::vector<double>& out) const
{
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    for (const CPoint2D& shift : Shifts(lo, hi, y))
        for (std::size_t k = 0; k < m_outlines.size(); ++k) {
            const Box box = BoxOf(k);
            if (y - shift.y < box.bottom || y - shift.y > box.top || hi - shift.x < box.left
                || lo - shift.x > box.right)
                continue;
            for (const auto& [p, q] : SegmentsNear(k, y - shift.y)) {
                double crossX = 0.0;
                if (EdgeCrossing(lo, y, p, q, crossX, shift.x, shift.y) == 0)
                    continue;
                // A split area counts only where it crosses strictly within the line and, below a
                // parent other than the root, inside that parent. This asks the parent's
                // ContainsPoint, so the parent's line range must be set first.
                if (Kind() == OutlineType::kSplit
                    && !(lo < crossX && crossX < hi
                        && (!m_parent || m_parent->m_root || m_parent->ContainsPoint(crossX, y))))
                    continue;
                out.push_back(crossX);
            }
        }
}

namespace {

bool BelongsTo(const AreaPiece& piece, const CAreaNode* node)
{
    return piece.area == node;
}

/// Gives the stretch from an entry of the node to its neighbour to the node when its middle lies inside: the
/// entries of other areas passed over go, borders of other areas are kept beside the end met.
void ResolveStretch(CAreaNode& node, AreaPieces& pieces, AreaPieces::iterator own, AreaPieces::iterator neighbour,
    bool forward, double y)
{
    if (!node.ContainsPoint((own->x + neighbour->x) * 0.5, y))
        return;
    std::vector<AreaPiece> kept;
    AreaPieces::iterator at = neighbour;
    // Walks away from own until it meets an entry of this node or its parent, or the end of the
    // list. For own at 10, another area's border at 14 and the parent at 20, the border moves to
    // 20 and the node gets 10 to 20. The next position is taken before erasing, so the list must
    // keep its other iterators valid, as std::list does.
    for (;;) {
        const bool last = forward ? std::next(at) == pieces.end() : at == pieces.begin();
        if (at->area == &node || at->area == node.Parent() || last)
            break;
        if (at->boundary)
            kept.push_back(*at);
        AreaPieces::iterator next = forward ? std::next(at) : std::prev(at);
        pieces.erase(at);
        at = next;
    }
    for (AreaPiece copy : kept) {
        // Both insertion points keep the copies in their former line order, since the backward
        // walk gathered them in reverse.
        copy.x = at->x;
        pieces.insert(forward ? at : std::next(at), copy);
    }
    own->boundary = true;
    own->entering = forward;
    at->boundary = true;
    at->area = &node;
    at->entering = !forward;
}

void SplitByArea(CAreaNode& node, AreaPieces& pieces, double a, double b, double y)
{
    const bool forward = b >= a;
    std::vector<double> crossings;
    node.CollectCrossings(a, b, y, crossings);
    std::sort(crossings.begin(), crossings.end());
    if (!forward)
        std::reverse(crossings.begin(), crossings.end());
    for (double x : crossings) {
        auto at = pieces.begin();
        // In line order; a crossing goes before the entries at its x along an increasing line, after them else.
        while (at != pieces.end() && (forward ? at->x < x : at->x >= x))
            ++at;
        // A crossing starts as neither entering nor a border. It becomes a border only when a
        // stretch next to it proves to lie inside the node.
        pieces.insert(at, {x, &node, false, false});
    }
    // A node without a stitcher takes no stretches. Its crossings stay in the list as plain
    // entries.
    if (!node.Stitcher())
        return;
    CAreaNode* parent = node.Parent();
    if (parent && parent->IsClosed()) {
        for (auto at = pieces.begin(); at != pieces.end();) {
            if (!BelongsTo(*at, &node) || parent->ContainsPoint(at->x, y)) {
                ++at;
                continue;
            }
            // A parent entry at the same x already marks the place where the parent ends, so the
            // crossing is right as it stands and is not moved.
            const bool besideParent
                = (at != pieces.begin() && std::prev(at)->area == parent && std::prev(at)->x == at->x)
                || (std::next(at) != pieces.end() && std::next(at)->area == parent && std::next(at)->x == at->x);
            if (besideParent) {
                ++at;
                continue;
            }
            // The entry lies beyond the parent's border: it moves to where the parent's stretch ends.
            for (bool backwards : {true, false}) {
                if (backwards ? at == pieces.begin() : std::next(at) == pieces.end())
                    continue;
                auto walk = backwards ? std::prev(at) : std::next(at);
                if (!node.ContainsPoint((at->x + walk->x) * 0.5, y))
                    continue;
                // Each direction is searched separately, so the crossing may be replaced by a copy
                // on both sides, on one, or by none. Meeting another entry of this node first ends
                // the search without a copy. The copy goes on the near side of the parent's entry,
                // and the original is erased after both searches.
                for (;;) {
                    if (walk->area == &node || (walk->area == parent && walk->x == at->x))
                        break;
                    if (walk->area == parent && walk->x != at->x && node.ContainsPoint(walk->x, y)) {
                        AreaPiece copy = *at;
                        copy.x = walk->x;
                        pieces.insert(backwards ? std::next(walk) : walk, copy);
                        break;
                    }
                    if (backwards ? walk == pieces.begin() : std::next(walk) == pieces.end())
                        break;
                    walk = backwards ? std::prev(walk) : std::next(walk);
                }
            }
            at = pieces.erase(at);
        }
    }
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    for (auto at = pieces.begin(); at != pieces.end();) {
        const auto next = std::next(at);
        // Of several neighbouring entries of this node at one x, the last stays. Entries of other
        // areas go when they lie beyond the ends of the line.
        const bool duplicate
            = BelongsTo(*at, &node) && next != pieces.end() && BelongsTo(*next, &node) && next->x == at->x;
        const bool outside = !BelongsTo(*at, &node) && (at->x < lo || at->x > hi);
        at = duplicate || outside ? pieces.erase(at) : next;
    }
    for (auto e = pieces.begin(); e != pieces.end() && std::next(e) != pieces.end();) {
        auto f = std::next(e);
        if (e->x == f->x) {
            ++e;
            continue;
        }
        // Only a pair that includes an entry of this node can change. When the first is its own,
        // that entry survives ResolveStretch, so the step forward from it remains valid.
        const bool ownE = BelongsTo(*e, &node);
        const bool ownF = BelongsTo(*f, &node);
        if (ownE && !ownF) {
            ResolveStretch(node, pieces, e, f, true, y);
        } else if (ownF && !ownE) {
            // The walk backwards may take e and the entries before it: the pass goes on from f.
            ResolveStretch(node, pieces, f, e, false, y);
            e = f;
            continue;
        } else if (ownE && ownF && node.ContainsPoint((e->x + f->x) * 0.5, y)) {
            e->boundary = true;
            e->entering = true;
            f->boundary = true;
            f->entering = false;
        }
        ++e;
    }
    // Crossings that no stretch confirmed as a border are dropped now, so the children of this
    // node do not see them. Entries of other areas stay.
    std::erase_if(pieces, [&node](const AreaPiece& piece) { return piece.area == &node && !piece.boundary; });
}

} // namespace

// The top call must pass an empty list, in which the owner gets the whole line from a to b; every
// deeper node then splits what its ancestors left. A node without a stitcher hands on the owner of
// the nearest ancestor that has one. The y is in the frame left by RotateTree.
void MarkLine(CAreaNode& node, AreaPieces& pieces, double a, double b, double y, CAreaNode* owner)
{
    if (node.Stitcher())
        owner = &node;
    node.SetLineRange(a, b);
    if (pieces.empty()) {
        pieces.push_back({a, owner, true, true});
        pieces.push_back({b, owner, false, true});
    } else {
        SplitByArea(node, pieces, a, b, y);
    }
    for (const std::unique_ptr<CAreaNode>& child : node.Children())
        MarkLine(*child, pieces, a, b, y, owner);
}

namespace {

/// Every node of the tree, parents before their children.
std::vector<CAreaNode*> NodesOf(CAreaNode& root)
{
    std::vector<CAreaNode*> nodes{&root};
    // The loop runs by index because the vector grows while it is read, and a reallocation would
    // break iterators.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (const std::unique_ptr<CAreaNode>& child : nodes[i]->Children())
            nodes.push_back(child.get());
    return nodes;
}

/// The innermost area with a stitcher of its own that holds the point; the root holds every point.
CAreaNode* OwnerAt(CAreaNode& root, double x, double y)
{
    // The root is taken without a test. Where siblings overlap, the earlier child wins, and the
    // search does not come back to try the others. The climb afterwards skips areas without a
    // stitcher, which are sewn by the area around them.
    CAreaNode* node = &root;
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (const std::unique_ptr<CAreaNode>& child : node->Children())
            if (child->ContainsPoint(x, y)) {
                node = child.get();
                deeper = true;
                break;
            }
    }
    while (node->Parent() && !node->Stitcher())
        node = node->Parent();
    return node;
}

/// The areas with stitchers of their own from the root down to the owner.
std::vector<CAreaNode*> OwnerChain(CAreaNode* owner)
{
    std::vector<CAreaNode*> chain;
    for (CAreaNode* node = owner; node; node = node->Parent())
        if (node->Stitcher() || !node->Parent())
            chain.insert(chain.begin(), node);
    return chain;
}

/// The entries where the line passes from the stretch of one owner to that of the next: it leaves the areas
/// of the first below the ones they share, innermost first, and enters those of the second, outermost first.
void AddPassage(AreaPieces& pieces, double x, CAreaNode* from, CAreaNode* to)
{
    const std::vector<CAreaNode*> left = from ? OwnerChain(from) : std::vector<CAreaNode*>{};
    const std::vector<CAreaNode*> entered = to ? OwnerChain(to) : std::vector<CAreaNode*>{};
    // The common start of both chains is the set of areas that the line does not leave. Going from
    // root, A, B to root, C leaves B, then A, and enters C. A null owner has an empty chain, so
    // the start of the line enters the whole chain and its end leaves it.
    std::size_t shared = 0;
    while (shared < left.size() && shared < entered.size() && left[shared] == entered[shared])
        ++shared;
    for (std::size_t i = left.size(); i > shared; --i)
        pieces.push_back({x, left[i - 1], false, true});
    for (std::size_t i = shared; i < entered.size(); ++i)
        pieces.push_back({x, entered[i], true, true});
}

} // namespace

// Adds one point to out for every entry in pieces, so pieces must come in empty. The entries keep
// their x in the turned frame, while the points are turned back to the frame of from and to.
void CrossLine(
    CAreaNode& root, std::vector<CPoint2D>& out, AreaPieces& pieces, const CPoint2D& from, const CPoint2D& to)
{
    // The tree is looked at turned so that the line runs level.
    const double t = from == to ? 0.0 : -std::atan2(to.y - from.y, to.x - from.x);
    root.SetTreeAngle(t);
    const CPoint2D a = from.Rotate(t);
    const CPoint2D b = to.Rotate(t);
    const double y = b.y;
    root.SetClosed(true);
    const double lo = std::min(a.x, b.x);
    const double hi = std::max(a.x, b.x);
    // Each stretch between two border crossings goes to the innermost area that holds its middle. The middle
    // decides, not the crossings' own count, so a line that begins or ends inside an area is judged right.
    std::vector<double> crossings;
    // NodesOf gives parents before children, so each parent has its line range by the time a split
    // child asks it about a crossing. The root's own crossings are not needed, since it holds
    // every point.
    for (CAreaNode* node : NodesOf(root)) {
        node->SetLineRange(a.x, b.x);
        if (node != &root)
            node->CollectCrossings(lo, hi, y, crossings);
    }
    std::erase_if(crossings, [lo, hi](double x) { return !(lo < x && x < hi); });
    std::sort(crossings.begin(), crossings.end());
    if (b.x < a.x)
        std::reverse(crossings.begin(), crossings.end());
    // Crossings at the same x would leave a stretch of no length between them, so only one is
    // kept.
    crossings.erase(std::unique(crossings.begin(), crossings.end()), crossings.end());
    // For a line from 0 to 100 over an area from 30 to 60, the stretches have their middles at 15,
    // 45 and 80. The root is entered at 0, the area entered at 30 and left at 60, and the root
    // left at 100.
    crossings.insert(crossings.begin(), a.x);
    crossings.push_back(b.x);

    CAreaNode* owner = nullptr;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
        CAreaNode* next = OwnerAt(root, (crossings[i] + crossings[i + 1]) * 0.5, y);
        if (next != owner || i == 0)
            AddPassage(pieces, crossings[i], owner, next);
        owner = next;
    }
    AddPassage(pieces, b.x, owner, nullptr);
    for (const AreaPiece& piece : pieces)
        out.push_back(CPoint2D(piece.x, a.y).Rotate(-t));
    // Back at zero, SegmentsNear can use the bands again instead of turning every segment, and the
    // lattice is turned back with it.
    root.SetTreeAngle(0.0);
}

} // namespace corvantia
