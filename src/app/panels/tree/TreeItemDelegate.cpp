/*
 * Paints a tree row from left to right: visibility and lock boxes, picture, label and, on colour
 * blocks numbered above 1, the merge button. The row's record comes from the model index, while
 * pictures, background, caret and focus colours come from the tree. sizeHint and
 * updateEditorGeometry add up the same column widths as paint, so a change to the layout must be
 * made in all three.
 */
#include "app/panels/tree/TreeItemDelegate.h"

#include "app/panels/tree/ObjectTreeModel.h"
#include "app/panels/tree/Oru4Tree.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace corvantia {

namespace {

constexpr int kTextGap = 3;
constexpr int kDarkComponent = 50;
const QColor kShownMark(220, 30, 30);
const QColor kMixedMark(150, 150, 150);

// The box stays empty for hidden, gets a red tick for shown and a grey one for another value.
void PaintVisibilityBox(QPainter& painter, const QRect& box, int column)
{
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(Qt::white);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (column == TreeState::kHidden)
        return;
    painter.setPen(QPen(column == TreeState::kShown ? kShownMark : kMixedMark, 2));
    // A tick: the object is sewn and drawn.
    const QRect inner = box.adjusted(2, 3, -3, -3);
    painter.drawPolyline(QPolygon(
        {QPoint(inner.left(), inner.center().y()), QPoint(inner.center().x() - 1, inner.bottom()), inner.topRight()}));
}

// The box stays empty for unlocked; the padlock is dark when locked and grey for another value.
void PaintLockBox(QPainter& painter, const QRect& box, int row)
{
    painter.setPen(QColor(90, 90, 90));
    painter.setBrush(Qt::white);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (row == TreeState::kUnlocked)
        return;
    const QColor colour = row == TreeState::kLocked ? QColor(40, 40, 40) : kMixedMark;
    const QRect body(box.left() + 2, box.center().y(), box.width() - 5, box.height() / 2 - 2);
    painter.setPen(QPen(colour, 1.5));
    painter.setBrush(Qt::NoBrush);
    // Qt measures arc angles in sixteenths of a degree, so 180 * 16 draws the upper half circle,
    // the padlock's shackle.
    painter.drawArc(QRect(body.left() + 1, body.top() - 5, body.width() - 2, 9), 0, 180 * 16);
    painter.setBrush(colour);
    painter.drawRect(body);
}

} // namespace

TreeItemDelegate::TreeItemDelegate(COru4Tree& tree) : QStyledItemDelegate(&tree), m_tree(tree)
{
}

void TreeItemDelegate::PaintStateBoxes(QPainter& painter, const QRect& rect, int state)
{
    // A negative state means a row without boxes. Their space stays reserved, as paint starts the
    // picture after the full state width.
    if (state < 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPoint corner = rect.topLeft();
    // Centres the boxes in the row, and never starts above it: a row 18 high puts them 2 pixels
    // down.
    const int top = corner.y() + std::max(0, (rect.height() - 14) / 2);
    PaintVisibilityBox(
        painter, QRect(corner.x() + COru4Tree::kVisibilityBox.x(), top, 12, 12), TreeState::Column(state));
    PaintLockBox(painter, QRect(corner.x() + COru4Tree::kLockBox.x(), top, 11, 12), TreeState::Row(state));
    painter.restore();
}

void TreeItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Oru4TreeViewData* record = ObjectTreeModel::RecordOf(index);
    if (!record)
        return;
    const QRect stateRect(option.rect.left(), option.rect.top(), COru4Tree::kStateWidth, option.rect.height());
    PaintStateBoxes(*painter, stateRect, record->state);

    const QSize imageSize = m_tree.Images().ImageSize();
    // The right edge of a QRect is its last pixel, hence the 1 added to begin just past it.
    const QRect imageRect(stateRect.right() + 1, option.rect.top() + (option.rect.height() - imageSize.height()) / 2,
        imageSize.width(), imageSize.height());
    painter->drawImage(imageRect, m_tree.ItemImage(*record));

    const QString text = index.data(Qt::DisplayRole).toString();
    const QFontMetrics metrics(option.font);
    QRect label(imageRect.right() + 1 + kTextGap, option.rect.top(), metrics.horizontalAdvance(text) + 2 * kTextGap,
        option.rect.height());
    const QColor background = m_tree.BackgroundColor();
    const bool dark = std::max({background.red(), background.green(), background.blue()}) < kDarkComponent;
    // Selection is read from the record, not from the style option, and the tree decides whether
    // the active or the inactive colours apply.
    if (record->selected) {
        const QPalette::ColorGroup group = m_tree.HasFocusColours() ? QPalette::Active : QPalette::Inactive;
        painter->fillRect(label, option.palette.color(group, QPalette::Highlight));
        painter->setPen(option.palette.color(group, QPalette::HighlightedText));
    } else {
        painter->setPen(dark ? Qt::white : Qt::black);
    }
    painter->setFont(option.font);
    painter->drawText(label.adjusted(kTextGap, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    // Tested apart from the selection, so the frame appears on an unselected caret row too.
    if (record == m_tree.Caret()) {
        // The caret's frame covers the picture as well.
        painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        // The label begins one text gap of 3 after the picture, so going back by the picture's
        // width and 4 starts the frame one pixel to its left.
        painter->drawRect(label.adjusted(-imageSize.width() - 4, 0, 2, -1));
    }
    if (record->kind == TreeItemKind::ColorBlock && record->number > 1) {
        const QRect button = m_tree.MergeButtonRect(index);
        // Drawn last on a cleared patch, so the button stays readable where a long label runs
        // beneath it.
        painter->fillRect(button, background);
        painter->drawImage(
            button.topLeft(), m_tree.Images().FixedImage(TreeImages::kMergeButton).scaled(button.size()));
    }
}

QSize TreeItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize image = m_tree.Images().ImageSize();
    const QFontMetrics metrics(option.font);
    // One gap lies between picture and label and two belong to the label, as in paint. Room for
    // the merge button is included for every row, whether it shows one or not.
    const int width = COru4Tree::kStateWidth + image.width() + 3 * kTextGap
        + metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + COru4Tree::kMergeButtonSize;
    // The minimum of 18 leaves room for the state boxes, which are 12 high, even with a small
    // font.
    return {width, std::max({image.height() + 2, metrics.height() + 2, 18})};
}

void TreeItemDelegate::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The editor begins where the label does and runs to the row's right end, leaving the boxes
    // and the picture visible.
    const int left = COru4Tree::kStateWidth + m_tree.Images().ImageSize().width() + kTextGap;
    editor->setGeometry(option.rect.adjusted(left, 0, 0, 0));
}

} // namespace corvantia
