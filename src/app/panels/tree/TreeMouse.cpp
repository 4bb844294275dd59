/*
 * Turns mouse, key and context-menu events of the tree into selection, label editing, dragging and
 * state-box toggles. A left press is resolved to a record and either acts at once or leaves
 * m_bDeferredPress or m_bPressStartsEdit behind, next to m_pressPoint and m_pressItem. The later
 * events settle it: a long enough move drops both flags and begins a drag, while a release
 * performs the waiting click or opens the editor. Selecting by mouse or key ends in ClickSelect,
 * with a caret passed as the anchor of Shift ranges.
 */
#include "app/panels/tree/ObjectTreeModel.h"
#include "app/panels/tree/Oru4Tree.h"

#include "document/Oru4Doc.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace corvantia {

namespace {

constexpr int kDeleteCommand = 33016;

} // namespace

// Sets *record even when the result is Nowhere: left of the state boxes the row is still reported.
// A null record means that no row was hit.
COru4Tree::ItemPart COru4Tree::HitTest(QPoint position, Oru4TreeViewData** record) const
{
    const QModelIndex index = indexAt(position);
    *record = ObjectTreeModel::RecordOf(index);
    if (!*record)
        return ItemPart::Nowhere;
    const QRect state = StateRect(index);
    // A negative state means the row has no boxes to toggle, so that area counts as its label.
    if (state.contains(position))
        return (*record)->state >= 0 ? ItemPart::State : ItemPart::Label;
    if (position.x() >= state.left())
        return ItemPart::Label;
    return ItemPart::Nowhere;
}

void COru4Tree::ToggleStateBox(Oru4TreeViewData& record, QPoint position)
{
    // The boxes are centred on the row, so only the distance from the state image's left edge tells them apart.
    const int x = position.x() - StateRect(m_model->IndexOf(&record)).left();
    // Both edges belong to the box; a press between the two boxes changes nothing.
    const auto within = [x](const QRect& box) { return x >= box.left() && x <= box.right(); };
    if (within(kVisibilityBox))
        ToggleVisibility(record);
    else if (within(kLockBox))
        ToggleLock(record);
}

void COru4Tree::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        setFocus();
        Oru4TreeViewData* record = nullptr;
        const ItemPart part = HitTest(event->position().toPoint(), &record);
        const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
        // A row that is already selected is left alone, so a selection of several rows survives
        // until the context menu opens.
        if (record && part != ItemPart::Nowhere && !record->selected && plain)
            ClickSelect(Qt::NoModifier, record, Caret());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QTreeView::mousePressEvent(event);
        return;
    }
    const QPoint position = event->position().toPoint();
    m_pressPoint = position;
    m_dropTarget = nullptr;
    m_bDeferredPress = false;
    m_bPressStartsEdit = false;
    Oru4TreeViewData* record = nullptr;
    const ItemPart part = HitTest(position, &record);
    m_pressItem = record;
    if (!record) {
        QTreeView::mousePressEvent(event);
        return;
    }
    const QModelIndex index = m_model->IndexOf(record);
    // Tested before the state boxes and the label, so a press on the merge area neither toggles
    // nor selects.
    if (record->kind == TreeItemKind::ColorBlock && record->number > 1 && MergePressArea(index).contains(position)) {
        MergeColorBlock(*record);
        return;
    }
    if (part == ItemPart::State) {
        ToggleStateBox(*record, position);
        return;
    }
    if (part == ItemPart::Nowhere) {
        QTreeView::mousePressEvent(event);
        return;
    }
    // Left of the state boxes lies the expand button.
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    if (record->selected && m_document && !ctrl) {
        const std::size_t selected = m_document->Selection().size();
        if (record == Caret() && selected == 1) {
            // A second press on the single selected item edits its label.
            m_bPressStartsEdit = true;
            return;
        }
        // Clicking at once would reduce the selection to this row before a drag could start. With
        // three objects selected, a press on one of them therefore waits: a move drags, a release
        // selects that one alone.
        if (selected > 1 || selected == 0 || IsItemObjectSelected(*record)) {
            m_bDeferredPress = true;
            setFocus();
            return;
        }
    }
    setFocus();
    ClickSelect(event->modifiers(), record, Caret());
}

// Needs m_document to be set, which mousePressEvent checks first. A colour block without an object
// of its own is judged by its first child only.
bool COru4Tree::IsItemObjectSelected(const Oru4TreeViewData& record) const
{
    const COutlines* object = record.object;
    if (!object && record.kind == TreeItemKind::ColorBlock && !record.children.empty())
        object = record.children.front()->object;
    const auto& selection = m_document->Selection();
    return object && std::find(selection.begin(), selection.end(), object) != selection.end();
}

void COru4Tree::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (m_bDragging) {
        DragTo(position, event->modifiers());
        return;
    }
    // The distance is the sum of both axes: with a start distance of 10, moving 6 across and 4
    // down is enough. Holding Ctrl keeps the move from becoming a drag.
    if ((event->buttons() & Qt::LeftButton) && m_pressItem && !event->modifiers().testFlag(Qt::ControlModifier)
        && (position - m_pressPoint).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before the drag begins, so that the release ending it cannot also click or edit.
        m_bDeferredPress = false;
        m_bPressStartsEdit = false;
        BeginItemDrag(*m_pressItem);
        if (m_bDragging)
            DragTo(position, event->modifiers());
        return;
    }
    QTreeView::mouseMoveEvent(event);
}

void COru4Tree::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bDragging && event->button() == Qt::LeftButton) {
        EndDrag(true, event->modifiers());
        return;
    }
    Oru4TreeViewData* record = nullptr;
    HitTest(event->position().toPoint(), &record);
    // Editing needs the release on the pressed row. The deferred click below instead takes
    // whichever row lies under the pointer, with the modifiers held at release.
    if (m_bPressStartsEdit && record && record == m_pressItem) {
        m_bPressStartsEdit = false;
        edit(m_model->IndexOf(record));
    } else if (m_bDeferredPress && record) {
        m_bDeferredPress = false;
        ClickSelect(event->modifiers(), record, Caret());
    }
    m_pressItem = nullptr;
    QTreeView::mouseReleaseEvent(event);
}

void COru4Tree::mouseDoubleClickEvent(QMouseEvent* event)
{
    Oru4TreeViewData* record = nullptr;
    const ItemPart part = HitTest(event->position().toPoint(), &record);
    if (part == ItemPart::State && record) {
        // The second press of a double click toggles the box again.
        ToggleStateBox(*record, event->position().toPoint());
        return;
    }
    if (part == ItemPart::Label && record) {
        // A release still follows the double click; with both flags cleared it neither opens the
        // editor nor clicks.
        m_bPressStartsEdit = false;
        m_bDeferredPress = false;
        if (QAction* properties = PropertiesAction(); properties && properties->isEnabled())
            properties->trigger();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void COru4Tree::keyPressEvent(QKeyEvent* event)
{
    if (!m_document) {
        QTreeView::keyPressEvent(event);
        return;
    }
    // Ctrl+Enter sets back the directions of a fill selected alone.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ControlModifier)) {
        if (COutlines* fill = m_document->SelectedDirectedFill()) {
            m_document->ResetFillDirections(*fill);
            return;
        }
    }
    // Delete stops here even when the action is absent or disabled, so the base class does not see
    // it.
    if (event->key() == Qt::Key_Delete) {
        if (QAction* remove = m_commandLookup ? m_commandLookup(kDeleteCommand) : nullptr;
            remove && remove->isEnabled())
            remove->trigger();
        return;
    }
    // The base class moves the caret first, and the old one then serves as anchor: Shift+End
    // selects from the row left to the row reached. Ctrl is masked out, so it never toggles a row
    // here.
    Oru4TreeViewData* before = Caret();
    QTreeView::keyPressEvent(event);
    Oru4TreeViewData* after = Caret();
    if (!after || after == before)
        return;
    Qt::KeyboardModifiers modifiers = event->modifiers() & Qt::ShiftModifier;
    // Shift with Up or Down moves to the new item alone; with other keys it selects the range.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        modifiers = Qt::NoModifier;
    ClickSelect(modifiers, after, before);
}

void COru4Tree::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint at = event->pos();
    // A menu not opened by the mouse has no pointer position to follow, so it appears near the
    // viewport's top left corner.
    if (event->reason() != QContextMenuEvent::Mouse)
        at = QPoint(5, 5);
    if (QMenu* menu = BuildContextMenu()) {
        menu->exec(viewport()->mapToGlobal(at));
        // exec returns once the menu has closed; deletion then waits for the event loop.
        menu->deleteLater();
    }
}

} // namespace corvantia
