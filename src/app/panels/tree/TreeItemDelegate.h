#pragma once

#include <QStyledItemDelegate>

namespace corvantia {

class COru4Tree;

/// Paints an item of the object tree: the two state boxes, the item's picture, its label with the tree's
/// selection (which the tree keeps itself), the caret's dotted frame and the merge button of colour blocks.
class TreeItemDelegate final : public QStyledItemDelegate {
public:
    explicit TreeItemDelegate(COru4Tree& tree);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(
        QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    /// Draws the state image of a record's `row * 3 + column` into a rectangle of the state width.
    static void PaintStateBoxes(QPainter& painter, const QRect& rect, int state);

private:
    COru4Tree& m_tree;
};

} // namespace corvantia
