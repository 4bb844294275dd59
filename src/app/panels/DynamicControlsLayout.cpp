/*
 * Builds the tree of nested groups and rows out of the flat m_records list and gives the widgets
 * their places. ArrangeControls walks the list with one position counter that LayoutContainer
 * shares through its recursion, so an inner container is finished before the outer one stacks it.
 * MoveRecord shifts a record's widgets, its bounds and its children together. RelayoutRecord later
 * closes or reopens the room of folded records; it starts from the bounds and shownCross that
 * LayoutContainer left, so a layout has to come first. ShowRoot picks the top-level record that is
 * visible.
 */
#include "app/panels/DynamicControls.h"

#include "geometry/points/Rect2D.h"
#include "geometry/transform/AffineTransformation.h"

#include <QFontMetrics>
#include <QGroupBox>

#include <algorithm>
#include <climits>
#include <cmath>

namespace corvantia {

namespace {

/// Room a group box keeps around its contents: to the right, at the bottom, and the contents' inset.
constexpr int kBoxExtraRight = 20;
constexpr int kBoxExtraBottom = 30;
constexpr int kBoxInsetX = 10;
constexpr int kBoxInsetY = 20;
constexpr int kRowBoxLeft = 2;
constexpr int kCaptionExtra = 15;
constexpr int kLabelGap = 4;

// Exclusive edge, one more than QRect::right(): x 10 with width 5 gives 15 here and 14 from Qt.
// The stacking sums need this form.
int Right(const QRect& r)
{
    return r.x() + r.width();
}

int Bottom(const QRect& r)
{
    return r.y() + r.height();
}

// Empty rectangles add nothing. QRect::united() passes over only null ones, so a rectangle with a
// width but no height would otherwise stretch the result to its position.
QRect Unite(const QRect& a, const QRect& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a.united(b);
}

// These kinds open a nested list of records that runs up to the matching kEnd.
bool IsContainer(const CDynamicControls::Record& record)
{
    return record.kind == CDynamicControls::kGroup || record.kind == CDynamicControls::kRow;
}

/// Records that take part in stacking and alignment: not placeholders, not without extent.
/// The size of a record across its container's stacking direction.
int CrossSize(const CDynamicControls::Record& record, bool horizontal)
{
    return horizontal ? record.bounds.height() : record.bounds.width();
}

bool Occupies(const CDynamicControls::Record& record)
{
    return record.kind != CDynamicControls::kPlaceholder && !record.bounds.isEmpty();
}

QRect ChildrenBounds(const CDynamicControls::Record& record)
{
    QRect bounds;
    for (const CDynamicControls::Record* child : record.children)
        if (child->kind != CDynamicControls::kPlaceholder)
            bounds = Unite(bounds, child->bounds);
    return bounds;
}

} // namespace

// Union of the record's own window and those found under its ids. Ids without a window are
// skipped, and a record with no windows gives an empty rectangle.
QRect CDynamicControls::WindowsBounds(const Record& record) const
{
    QRect bounds;
    if (record.window)
        bounds = record.window->geometry();
    for (const int id : WindowIds(record))
        if (const QWidget* window = Window(id))
            bounds = Unite(bounds, window->geometry());
    return bounds;
}

QRect CDynamicControls::BoundsToRect(const CRect2D& bounds)
{
    // Halves round upwards for negative values too: 2.5 gives 3 and -2.5 gives -2.
    const auto whole = [](double value) { return static_cast<int>(std::floor(value + 0.5)); };
    const int left = whole(bounds.left);
    const int top = whole(bounds.top);
    // The size comes from the rounded edges, not from a rounded width, so rectangles that share an
    // edge still share it afterwards. Edges 10.4 and 20.6 give x 10 and width 11.
    return QRect(left, top, whole(bounds.right) - left, whole(bounds.bottom) - top);
}

// Scaling applies to this record's windows and bounds, about the centre of its bounds; children
// are handed the shift alone.
void CDynamicControls::MoveRecord(Record& record, int dx, int dy, double sx, double sy)
{
    const bool scaling = sx != 1.0 || sy != 1.0;
    if (!scaling && dx == 0 && dy == 0)
        return;
    if (scaling) {
        // The centre goes to the origin, is scaled there and comes back with the shift added. With
        // x 10, width 20 and sx 1.5 the centre is 20, so the edges 10 and 30 become 5 and 35.
        // Windows are mapped about the record's centre, not their own, so they keep their relative
        // places.
        const QRect& b = record.bounds;
        const int cx = (b.x() + Right(b)) / 2;
        const int cy = (b.y() + Bottom(b)) / 2;
        CAffineTransformation transformation;
        transformation.Translate(-cx, -cy);
        transformation.Scale(sx, sy);
        transformation.Translate(cx + dx, cy + dy);
        const auto mapped = [&transformation](const QRect& r) {
            CRect2D rect(r.x(), Right(r), r.y(), Bottom(r));
            transformation.TransformRect(rect);
            return BoundsToRect(rect);
        };
        if (record.window)
            record.window->setGeometry(mapped(record.window->geometry()));
        for (const int id : WindowIds(record))
            if (QWidget* window = Window(id))
                window->setGeometry(mapped(window->geometry()));
        record.bounds = mapped(record.bounds);
    } else {
        if (record.window)
            record.window->move(record.window->pos() + QPoint(dx, dy));
        for (const int id : WindowIds(record))
            if (QWidget* window = Window(id))
                window->move(window->pos() + QPoint(dx, dy));
        record.bounds.translate(dx, dy);
    }
    for (Record* child : record.children)
        MoveRecord(*child, dx, dy);
}

// Lines up the cells of a group's rows as a table. The first pass finds the widest cell of each
// column and the leftmost cell; the second places the cells. Children that are not rows keep their
// places, and rows may differ in length.
void CDynamicControls::AlignColumns(Record& group)
{
    std::vector<int> widths;
    int start = INT_MAX;
    for (const Record* row : group.children) {
        if (row->kind != kRow)
            continue;
        if (widths.size() < row->children.size())
            widths.resize(row->children.size(), 0);
        for (std::size_t i = 0; i < row->children.size(); ++i) {
            const QRect& cell = row->children[i]->bounds;
            widths[i] = std::max(widths[i], cell.width());
            start = std::min(start, cell.x());
        }
    }
    if (widths.empty())
        return;
    // Stretching implies centring: MoveRecord scales about the centre, so a cell must sit in the
    // middle of its column to fill it. A cell 30 wide at x 10, in a column 50 wide starting at 10,
    // is shifted by 10 and scaled by 50/30, and ends up covering 10 to 60.
    const bool centre = group.flags & (kStretch | kCentre);
    const bool stretch = group.flags & kStretch;
    for (Record* row : group.children) {
        if (row->kind != kRow)
            continue;
        int x = start;
        for (std::size_t i = 0; i < row->children.size(); ++i) {
            Record& cell = *row->children[i];
            const int width = cell.bounds.width();
            int dx = x - cell.bounds.x();
            double sx = 1.0;
            if (centre && width < widths[i]) {
                dx += (widths[i] - width) / 2;
                if (stretch && width != 0)
                    sx = static_cast<double>(widths[i]) / width;
            }
            MoveRecord(cell, dx, 0, sx, 1.0);
            // Advances by the column's width, not the cell's, so the next column starts at the
            // same x in every row.
            x += widths[i];
        }
        // The cells were moved without their row, so its bounds are gathered again; the group's
        // bounds follow below, once the rows are right.
        row->bounds = ChildrenBounds(*row);
    }
    group.bounds = ChildrenBounds(group);
}

// Brings the records of a column under the centre of the widest one, which stays put itself. On
// equal widths the first counts as widest.
void CDynamicControls::CentreOnWidest(const std::vector<Record*>& level, bool stretch)
{
    const Record* widest = nullptr;
    for (const Record* child : level)
        if (Occupies(*child) && (!widest || child->bounds.width() > widest->bounds.width()))
            widest = child;
    if (!widest)
        return;
    const int centre = (widest->bounds.x() + Right(widest->bounds)) / 2;
    const int width = widest->bounds.width();
    for (Record* child : level) {
        // Skipping records without extent also keeps the division by their width below from
        // meeting zero.
        if (child == widest || !Occupies(*child))
            continue;
        // Records only move right. With the widest centred on 60, a record centred on 30 moves by
        // 30, and one centred on 70 stays.
        const int shift = std::max(0, centre - (child->bounds.x() + Right(child->bounds)) / 2);
        const double sx = stretch ? static_cast<double>(width) / child->bounds.width() : 1.0;
        MoveRecord(*child, shift, 0, sx, 1.0);
    }
}

// The counter goes into LayoutContainer by reference and comes back past the container's last
// record, so each pass of the loop starts on a top-level record.
void CDynamicControls::ArrangeControls()
{
    m_roots.clear();
    m_arrangedSizes.clear();
    std::size_t position = 0;
    while (position < m_records.size()) {
        Record& record = *m_records[position++];
        m_roots.push_back(&record);
        if (IsContainer(record))
            record.bounds = LayoutContainer(record, position, record.kind == kRow);
        else if (record.kind != kPlaceholder && record.kind != kValueHolder && !record.bound)
            record.bounds = WindowsBounds(record);
        // Kept apart from the bounds, which RelayoutRecord changes when records fold;
        // ArrangedSize() goes on returning the size of the full layout.
        m_arrangedSizes[&record] = QSize(Right(record.bounds) + 2, Bottom(record.bounds) + 2);
    }
    ShowRoot(0);
    const Record* root = GetActiveRoot();
    if (!root)
        return;
    if (!m_fixedExtent)
        m_contentExtent = QRect(0, 0, Right(root->bounds) + 2, Bottom(root->bounds) + 2);
    if (m_parent)
        OnContentSize(m_parent->width(), m_parent->height());
}

// On entry position is just past the container's own record; on return it is past its kEnd, or at
// the end of the list if none came. The result is the union of the children's bounds, without room
// for the container's own box, which the caller adds.
QRect CDynamicControls::LayoutContainer(Record& container, std::size_t& position, bool horizontal)
{
    container.children.clear();
    std::vector<Record*> level;
    while (position < m_records.size()) {
        Record& record = *m_records[position++];
        if (record.kind == kEnd)
            break;
        container.children.push_back(&record);
        level.push_back(&record);
        if (!IsContainer(record)) {
            // Bound controls keep empty bounds, so that stacking passes over them and they stay in place.
            if (record.kind != kPlaceholder && record.kind != kValueHolder && !record.bound)
                record.bounds = WindowsBounds(record);
            continue;
        }
        // The nested container is laid out in full first, because its final size is needed to
        // stack it here.
        record.bounds = LayoutContainer(record, position, record.kind == kRow);
        if (record.kind == kGroup && (record.flags & kAlignColumns))
            AlignColumns(record);
        // For a container labelId names its box. Without a QGroupBox behind it the record keeps
        // the plain bounds of its contents.
        QGroupBox* box = record.labelId ? qobject_cast<QGroupBox*>(Window(record.labelId)) : nullptr;
        if (!box)
            continue;
        // Contents of 100 by 50 get a frame of 120 by 80. They then move 10 right and 20 down
        // inside it, which leaves 10 free on the right and at the bottom.
        QRect frame = record.bounds.adjusted(0, 0, kBoxExtraRight, kBoxExtraBottom);
        int contentShift = kBoxInsetX;
        if (record.kind == kRow) {
            // A row's box is never narrower than its title needs, even if the contents are.
            frame.setWidth(
                std::max(frame.width(), QFontMetrics(box->font()).horizontalAdvance(box->title()) + kCaptionExtra));
            if (frame.x() < m_leftMargin) {
                // The contents take the distance to the left margin on top of the inset, since the
                // frame moves right as well.
                contentShift += m_leftMargin - frame.x();
                frame.moveLeft(kRowBoxLeft);
            }
        } else if (frame.x() < m_leftMargin) {
            contentShift += m_leftMargin - frame.x();
            frame.moveLeft(m_leftMargin);
        }
        for (Record* child : record.children)
            MoveRecord(*child, contentShift, kBoxInsetY);
        box->setGeometry(frame);
        // Puts the box at the bottom of the stacking order, so that it does not cover the controls
        // laid over it.
        box->lower();
        record.bounds = frame;
    }

    // Stacking, skipping placeholders and empty rows.
    Record* previous = nullptr;
    // Becomes non-zero only if the first record of a column had to come in to the left margin;
    // each later record then moves right by this amount.
    int laterShift = 0;
    for (Record* child : level) {
        if (child->kind == kPlaceholder || child->bounds.isEmpty())
            continue;
        // The first record with extent anchors the rest. It is pushed in to the margins if it lies
        // before them, but never pulled back to them.
        if (!previous) {
            int dx = 0;
            int dy = 0;
            if (child->bounds.y() < m_topMargin)
                dy = m_topMargin - child->bounds.y();
            if (child->bounds.x() < m_leftMargin) {
                dx = m_leftMargin - child->bounds.x();
                if (!horizontal)
                    laterShift = kLabelGap;
            }
            MoveRecord(*child, dx, dy);
        } else if (horizontal) {
            // The margins of both neighbours add up: 2 after one record and 3 before the next
            // leave a gap of 5. The vertical position is settled by the centring below.
            MoveRecord(*child, Right(previous->bounds) + previous->margin + child->margin - child->bounds.x(), 0);
        } else {
            MoveRecord(
                *child, laterShift, Bottom(previous->bounds) + previous->margin + child->margin - child->bounds.y());
        }
        previous = child;
    }

    if (horizontal) {
        const Record* first = nullptr;
        for (Record* child : level) {
            if (child->kind == kPlaceholder || child->bounds.isEmpty())
                continue;
            if (!first) {
                first = child;
                continue;
            }
            // The row is centred on its first record with extent, not its tallest. If that one
            // spans y 10 to 30, the centre is 20, and a record spanning 0 to 30 moves down by 5.
            const int centre = (first->bounds.y() + Bottom(first->bounds)) / 2;
            MoveRecord(*child, 0, centre - (child->bounds.y() + Bottom(child->bounds)) / 2);
        }
    } else {
        // The label column: controls of labelled rows start together right of the widest label.
        int labelEdge = 0;
        for (const Record* child : level)
            if (child->labelId && child->controlId)
                if (const QWidget* label = Window(child->labelId))
                    labelEdge = std::max(labelEdge, label->geometry().x() + label->width());
        for (Record* child : level) {
            if (!child->labelId || !child->controlId)
                continue;
            QWidget* control = Window(child->controlId);
            if (!control)
                continue;
            // With the widest label ending at 80, a control at 70 moves right by 14 to 84.
            // Controls already at or past that column stay.
            const int dx = labelEdge + kLabelGap - control->x();
            if (dx <= 0)
                continue;
            // The label must stay where it is, so the windows are moved one by one instead of
            // through MoveRecord, and only the right edge of the bounds grows.
            for (const int id : {child->controlId, child->spinId, child->unitsId})
                if (QWidget* window = id ? Window(id) : nullptr)
                    window->move(window->pos() + QPoint(dx, 0));
            child->bounds.setRight(child->bounds.right() + dx);
        }
        // Runs after the label column, which may have widened records and so changed which is
        // widest.
        if (container.flags & (kStretch | kCentre))
            CentreOnWidest(level, container.flags & kStretch);
    }

    // Placeholders push what follows them by their size.
    QPoint offset;
    // The offset adds up, so a record moves by the placeholders before it and not by those after
    // it. Two placeholders with their bottom edge at 12 push what follows them in a column down by
    // 24.
    for (Record* child : level) {
        if (child->kind == kPlaceholder) {
            offset += QPoint(Right(child->bounds), Bottom(child->bounds));
            continue;
        }
        if (!child->bounds.isEmpty())
            MoveRecord(*child, horizontal ? offset.x() : 0, horizontal ? 0 : offset.y());
    }

    // Boxes of nested groups are made equal: as tall in a row, as wide in a column.
    int far = 0;
    for (const Record* child : level)
        if (IsContainer(*child) && child->labelId)
            far = std::max(far, horizontal ? Bottom(child->bounds) : Right(child->bounds));
    for (Record* child : level) {
        if (!IsContainer(*child) || !child->labelId)
            continue;
        // QRect's own bottom and right edges are inclusive, so an exclusive edge of 100 is set as
        // 99.
        if (horizontal)
            child->bounds.setBottom(far - 1);
        else
            child->bounds.setRight(far - 1);
        if (QWidget* box = Window(child->labelId))
            box->setGeometry(child->bounds);
    }

    QRect bounds;
    // The starting value for RelayoutRecord, which works with the change in this size.
    container.shownCross = 0;
    for (const Record* child : level)
        if (child->kind != kPlaceholder) {
            bounds = Unite(bounds, child->bounds);
            container.shownCross = std::max(container.shownCross, CrossSize(*child, horizontal));
        }
    return bounds;
}

// Moves each child by the room gained or lost before it, lets it relayout itself, then adds its
// own change for the children after it. A record that is no container returns its bounds as they
// are and leaves change untouched.
QRect CDynamicControls::RelayoutRecord(Record& record, QPoint& change)
{
    const QRect before = record.bounds;
    if (!IsContainer(record))
        return before;
    const bool horizontal = record.kind == kRow;
    int shift = 0;
    int widest = 0;
    for (Record* child : record.children) {
        MoveRecord(*child, horizontal ? shift : 0, horizontal ? 0 : shift);
        const QRect old = child->bounds;
        QPoint inner;
        RelayoutRecord(*child, inner);
        const int extent
            = horizontal ? child->bounds.width() + 2 * child->margin : child->bounds.height() + 2 * child->margin;
        // A row 24 high with a margin of 2 takes 28: folding it moves the records after it up by
        // 28, and unfolding moves them down again by its present extent.
        if (child->flags & kCollapseChanged) {
            // A row that folds away gives back the room it had before its own rows folded; a record that never
            // took room (bound to a dialog's controls) gives back none.
            const int former = (horizontal ? old.width() : old.height()) + 2 * child->margin;
            if (!old.isEmpty() || !child->bounds.isEmpty())
                shift += (child->flags & kCollapsed) ? -former : extent;
            // Cleared once counted, or the next relayout would apply the same fold again.
            child->flags &= ~kCollapseChanged;
        } else {
            shift += horizontal ? child->bounds.width() - old.width() : child->bounds.height() - old.height();
        }
        // A hidden record keeps its room along the stacking direction but does not count across
        // it.
        if (!(child->flags & (kHidden | kCollapsed)) && child->kind != kPlaceholder)
            widest = std::max(widest, CrossSize(*child, horizontal));
    }
    // Across the stacking direction the container follows its widest (in a row: tallest) visible child.
    const int cross = widest - record.shownCross;
    record.shownCross = widest;
    const int width = record.bounds.width() + (horizontal ? shift : cross);
    const int height = record.bounds.height() + (horizontal ? cross : shift);
    record.bounds.setSize(QSize(std::max(0, width), std::max(0, height)));
    if (QWidget* box = record.labelId ? Window(record.labelId) : nullptr)
        box->setGeometry(record.bounds);
    // Taken after the clamp to zero, so it tells the change that really took place.
    change = QPoint(record.bounds.width() - before.width(), record.bounds.height() - before.height());
    return record.bounds;
}

// Without a layout for the active root the result is a default QSize, which isValid() reports as
// false.
QSize CDynamicControls::ArrangedSize() const
{
    const auto found = m_arrangedSizes.find(GetActiveRoot());
    return found == m_arrangedSizes.end() ? QSize() : found->second;
}

// Falls back on the first record as long as ShowRoot has not chosen one.
CDynamicControls::Record* CDynamicControls::GetActiveRoot() const
{
    if (m_activeRoot)
        return m_activeRoot;
    return m_records.empty() ? nullptr : m_records.front().get();
}

// Returns true only when one page replaces another. The first choice also hides the other pages
// but returns false, as does an index out of range.
bool CDynamicControls::ShowRoot(int index)
{
    if (index < 0 || index >= static_cast<int>(m_roots.size()))
        return false;
    Record* chosen = m_roots[index];
    Record* former = m_activeRoot;
    m_activeRoot = chosen;
    if (former && former != chosen) {
        ShowRecordWindows(*former, true);
        ShowRecordWindows(*chosen, false);
        // Each top-level record is a page of its own size: the content extent follows the page shown.
        if (!m_fixedExtent)
            m_contentExtent = QRect(0, 0, Right(chosen->bounds) + 2, Bottom(chosen->bounds) + 2);
        return true;
    }
    if (!former)
        for (Record* root : m_roots)
            if (root != chosen)
                ShowRecordWindows(*root, true);
    return false;
}

// A record's flags decide over its own windows only. Children are passed the hide argument alone
// and are then judged by their own flags.
void CDynamicControls::ShowRecordWindows(Record& record, bool hide)
{
    const bool hidden = hide || (record.flags & (kHidden | kCollapsed));
    if (record.window)
        record.window->setVisible(!hidden);
    for (const int id : WindowIds(record))
        if (QWidget* window = Window(id))
            window->setVisible(!hidden);
    for (Record* child : record.children)
        ShowRecordWindows(*child, hide);
}

} // namespace corvantia
