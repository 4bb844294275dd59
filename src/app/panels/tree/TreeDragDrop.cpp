/*
 * Moves rows of the object tree by mouse, from the press on a selected row to the change in the
 * document. BeginItemDrag stores the source row; DragTo and AutoScroll then call UpdateDropTarget,
 * which lets ValidateDropTarget pick the row and side and keeps the result. EndDrag clears that
 * stored state and passes it to DropItems, while CancelDrag throws it away. DropItems leaves the
 * rearranging to MoveDesigns or MoveSelectedObjects, and commits the undo action they return if
 * the order changed or recolouring was asked for.
 */
#include "app/panels/tree/ObjectTreeModel.h"
#include "app/panels/tree/Oru4Tree.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <functional>

namespace corvantia {

namespace {

/// How strongly the dragged rows show through their picture.
constexpr double kDragImageOpacity = 0.6;

// Climbs the parent links, starting above the record itself, so a record is not under itself and
// callers test for equality separately. A null record gives false.
bool IsUnder(const Oru4TreeViewData* ancestor, const Oru4TreeViewData* record)
{
    for (const Oru4TreeViewData* up = record ? record->parent : nullptr; up; up = up->parent)
        if (up == ancestor)
            return true;
    return false;
}

// A row is stored before its children, so the result has the rows from top to bottom, those in
// collapsed branches included.
void CollectInOrder(Oru4TreeViewData& record, std::vector<Oru4TreeViewData*>& out)
{
    out.push_back(&record);
    for (const auto& child : record.children)
        CollectInOrder(*child, out);
}

/// The one colour a dragged block or object carries.
CColorInfo SourceColour(const Oru4TreeViewData& source)
{
    // A colour block uses the colour stored in its row, as does a row without an object; an object
    // is asked for its present colour.
    if (source.kind == TreeItemKind::ColorBlock || !source.object)
        return source.colour;
    return source.object->GetColorInfoCopy();
}

} // namespace

// Besides answering yes or no, this redirects target to the row where the insertion mark belongs
// and sets before to the side. Both may have been changed by the time it returns false, so a
// caller must use them only after true.
bool COru4Tree::ValidateDropTarget(Oru4TreeViewData*& target, Oru4TreeViewData& source, bool& before, bool shift) const
{
    if (!m_document || !target || target == &source || IsUnder(&source, target))
        return false;
    const auto& designs = m_document->Designs();
    if (source.kind == TreeItemKind::Design) {
        if (designs.empty())
            return false;
        switch (target->kind) {
        case TreeItemKind::Project:
        case TreeItemKind::Picture:
        case TreeItemKind::GraphicsList:
            // These rows stand for the front of the design list, so the design that is already
            // first has nowhere to go.
            if (designs.front().get() == source.object)
                return false;
            target = ItemOf(designs.front().get());
            before = true;
            return target != nullptr;
        case TreeItemKind::Design: {
            // A drop on a design means after it, expressed as before its successor if there is
            // one. With designs A, B and C, dropping C on A gives target B with before true.
            // Dropping A on C keeps target C with before false, because C is last.
            const int index = m_document->IndexOfDesign(static_cast<const CDesign*>(target->object));
            if (index >= 0 && index + 1 < static_cast<int>(designs.size())) {
                const CDesign* next = designs[static_cast<std::size_t>(index) + 1].get();
                // Dropping a design on the one just before it changes nothing.
                if (next == source.object)
                    return false;
                target = ItemOf(next);
                before = true;
                return target != nullptr;
            }
            // A design that is not in the document's list has no successor to name, so the drop
            // goes after the last design.
            if (index < 0)
                target = ItemOf(designs.back().get());
            before = false;
            return target != nullptr;
        }
        default:
            // A row inside a design stands for its top design. The call is repeated with that row
            // so that the self-drop and neighbour checks apply to it too.
            target = TopDesignItem(target);
            return target && ValidateDropTarget(target, source, before, shift);
        }
    }
    // From here on the source can only be an object, a group or a colour block; other kinds of row
    // cannot be dragged.
    if (source.kind != TreeItemKind::Object && source.kind != TreeItemKind::ColorBlock
        && source.kind != TreeItemKind::Group)
        return false;
    switch (target->kind) {
    case TreeItemKind::Design:
        // A design with rows passes the drop on to its first child, and the repeated call runs the
        // checks again for that child. An empty design takes the objects itself.
        if (!target->children.empty()) {
            target = target->children.front().get();
            before = true;
            return ValidateDropTarget(target, source, before, shift);
        }
        before = false;
        return true;
    case TreeItemKind::Object:
    case TreeItemKind::Group:
        before = false;
        return true;
    case TreeItemKind::ColorBlock:
        // For an expanded block the drop goes before it, unless Shift is held or the colours are
        // equal, which puts it after. A collapsed block keeps the value of before that came in.
        if (isExpanded(m_model->IndexOf(target)))
            before = !(shift || SourceColour(source).IsEqual(target->colour));
        return true;
    default:
        return false;
    }
}

void COru4Tree::BeginItemDrag(Oru4TreeViewData& record)
{
    // Only a selected row can be dragged, and a second start during a drag is ignored, which also
    // protects the saved cursor from being overwritten.
    if (m_bDragging || !record.selected)
        return;
    m_bDragging = true;
    m_dragSource = &record;
    m_dropTarget = nullptr;
    // The cursor is saved before the forbidden one replaces it; CancelDrag and EndDrag put it
    // back.
    m_savedCursor = cursor();
    setCursor(Qt::ForbiddenCursor);
    ShowDragImage(record);
    // The viewport takes the grab: a scroll area ignores mouse events sent to itself, so a grab held by the
    // tree would never see the release and would keep the mouse from the rest of the program.
    viewport()->grabMouse();
}

/// The dragged row's picture, or with several objects selected the pictures of all their rows in their places.
void COru4Tree::ShowDragImage(Oru4TreeViewData& record)
{
    // A picture from an earlier call goes first, so there is at most one label on the viewport.
    EndDragImage();
    // SelectedObjectItems reads the selection through m_document, so it must not be called without
    // a document.
    std::vector<Oru4TreeViewData*> rows = m_document ? SelectedObjectItems() : std::vector<Oru4TreeViewData*>{};
    // With fewer than two selected objects the dragged row is drawn alone. That covers a lone
    // design as well, since SelectedObjectItems leaves designs out.
    if (rows.size() < 2)
        rows = {&record};
    std::vector<QRect> places;
    QRect bounds;
    for (Oru4TreeViewData* row : rows) {
        // Rows scrolled out of view or hidden in a collapsed branch give an empty rectangle and
        // are left out of the picture.
        const QRect place = visualRect(m_model->IndexOf(row)).intersected(viewport()->rect());
        if (place.isEmpty())
            continue;
        places.push_back(place);
        bounds = bounds.united(place);
    }
    if (bounds.isEmpty())
        return;
    QPixmap picture(bounds.size());
    picture.fill(Qt::transparent);
    {
        // The painter lives in its own scope so that it has finished before the pixmap goes to the
        // label. Each row is shifted by the corner of the bounds: a row at y 60 in bounds that
        // start at y 40 is drawn at y 20.
        QPainter painter(&picture);
        painter.setOpacity(kDragImageOpacity);
        for (const QRect& place : places)
            painter.drawPixmap(place.topLeft() - bounds.topLeft(), viewport()->grab(place));
    }
    auto* image = new QLabel(viewport());
    // The label lies under the mouse, so it has to let mouse events through to the viewport.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    image->setPixmap(picture);
    image->resize(picture.size());
    image->move(bounds.topLeft());
    image->show();
    m_dragImage = image;
    // The distance from the picture's corner to the press point, which DragTo subtracts to keep
    // the picture steady under the mouse. A press at (50, 70) with the corner at (10, 60) gives
    // (40, 10).
    m_dragHotSpot = m_pressPoint - bounds.topLeft();
}

void COru4Tree::EndDragImage()
{
    // Deleting a null pointer does nothing, so this may be called when no picture is shown.
    delete m_dragImage.data();
    m_dragImage = nullptr;
}

void COru4Tree::DragTo(QPoint position, Qt::KeyboardModifiers modifiers)
{
    if (m_dragImage) {
        m_dragImage->move(position - m_dragHotSpot);
        m_dragImage->show();
        m_dragImage->raise();
    }
    // The last point and modifiers are kept because AutoScroll updates the target without a mouse
    // event of its own.
    m_dragPoint = position;
    m_dragModifiers = modifiers;
    // Above or below the viewport the scroll timer runs. It is started only when idle, because
    // starting a running timer begins its interval again and steady mouse movement could hold off
    // the tick.
    const bool outside = position.y() < 0 || position.y() > viewport()->height();
    if (outside && !m_scrollTimer.isActive())
        m_scrollTimer.start();
    else if (!outside)
        m_scrollTimer.stop();
    UpdateDropTarget();
}

void COru4Tree::UpdateDropTarget()
{
    // ValidateDropTarget may redirect its argument, so it works on a local variable. The member
    // ends up as either null or a row that passed, which is what EndDrag relies on.
    Oru4TreeViewData* target = ObjectTreeModel::RecordOf(indexAt(m_dragPoint));
    bool before = false;
    const bool shift = m_dragModifiers.testFlag(Qt::ShiftModifier);
    if (target && m_dragSource && ValidateDropTarget(target, *m_dragSource, before, shift)) {
        m_dropTarget = target;
        m_bDropBefore = before;
        // The mark takes its side as after, the opposite of before.
        SetInsertionMark(target, !before);
    } else {
        m_dropTarget = nullptr;
        SetInsertionMark(nullptr, false);
    }
    if (!m_dropTarget)
        setCursor(Qt::ForbiddenCursor);
    else
        setCursor(m_dragModifiers.testFlag(Qt::ControlModifier) ? Qt::DragCopyCursor : Qt::DragMoveCursor);
}

void COru4Tree::AutoScroll()
{
    // A tick that comes when no drag is running just stops the timer.
    if (!m_bDragging) {
        m_scrollTimer.stop();
        return;
    }
    // The picture hides while the rows scroll under it, until the mouse moves again.
    if (m_dragImage)
        m_dragImage->hide();
    QScrollBar* bar = verticalScrollBar();
    // Moves one step up if the mouse is above the viewport, otherwise one step down; the scroll
    // bar itself stops at its ends. Other rows then lie under the unmoved mouse, so the target is
    // worked out again.
    bar->setValue(bar->value() + (m_dragPoint.y() < 0 ? -1 : 1));
    UpdateDropTarget();
}

// Takes back what BeginItemDrag and DragTo set up, without touching the document.
void COru4Tree::CancelDrag()
{
    EndDragImage();
    m_scrollTimer.stop();
    viewport()->releaseMouse();
    setCursor(m_savedCursor);
    m_bDragging = false;
    m_dragSource = nullptr;
    m_dropTarget = nullptr;
}

void COru4Tree::EndDrag(bool drop, Qt::KeyboardModifiers modifiers)
{
    EndDragImage();
    m_scrollTimer.stop();
    viewport()->releaseMouse();
    setCursor(m_savedCursor);
    // The drag state is copied and cleared before DropItems runs, so code reached through the
    // commit finds no drag in progress.
    Oru4TreeViewData* source = m_dragSource;
    Oru4TreeViewData* target = m_dropTarget;
    const bool before = m_bDropBefore;
    m_bDragging = false;
    m_dragSource = nullptr;
    m_dropTarget = nullptr;
    m_pressItem = nullptr;
    SetInsertionMark(nullptr, false);
    // A release without a valid target beeps, whereas an end with drop false is silent.
    if (drop && source && target && target != source)
        DropItems(*source, *target, before, modifiers.testFlag(Qt::ShiftModifier));
    else if (drop)
        QApplication::beep();
    ShowInsertionMark();
}

// Returns true only if an action was committed to the document.
bool COru4Tree::DropItems(Oru4TreeViewData& source, Oru4TreeViewData& target, bool before, bool recolour)
{
    if (!m_document || &source == &target || IsUnder(&source, &target))
        return false;
    // Painting is off while rows and document change. Nothing may return between here and the call
    // that turns it on again, or the tree would stay frozen.
    setUpdatesEnabled(false);
    // The order has to be noted before the move functions run, because they rearrange the document
    // at once.
    const std::vector<const COutlines*> previous = SewingOrder();
    std::unique_ptr<CActionOutlines> action;
    int hint = HintReplacedElements;
    if (source.kind == TreeItemKind::Design)
        action = MoveDesigns(source, target, before);
    else
        action = MoveSelectedObjects(source, target, before, recolour, hint);
    // A drop that changes nothing records nothing.
    const bool moved = action && (SewingOrder() != previous || recolour);
    if (moved)
        m_document->Commit(std::move(action), hint, 0);
    setUpdatesEnabled(true);
    SetInsertionMark(nullptr, false);
    return moved;
}

// Flattens the designs into a list that can be compared before and after a drop. A design's
// pointer opens it and a null closes it, so a change of nesting shows. If design D holds group G
// with object a, the list is D, G, a, null, null; once a has left G to stand behind it, the list
// is D, G, null, a, null.
std::vector<const COutlines*> COru4Tree::SewingOrder() const
{
    std::vector<const COutlines*> order;
    const std::function<void(const CDesign&)> walk = [&](const CDesign& design) {
        order.push_back(&design);
        for (const auto& child : design.Children()) {
            if (auto* group = dynamic_cast<const CDesign*>(child.get()))
                walk(*group);
            else
                order.push_back(child.get());
        }
        order.push_back(nullptr);
    };
    for (const auto& design : m_document->Designs())
        walk(*design);
    return order;
}

// Goes through the rows rather than the selection, so the result is in tree order however the
// objects were selected. MoveObjects inserts them in this order. The document must not be null.
std::vector<Oru4TreeViewData*> COru4Tree::SelectedObjectItems() const
{
    std::vector<Oru4TreeViewData*> order;
    CollectInOrder(const_cast<ObjectTreeModel&>(*m_model).Top(), order);
    const auto& selection = m_document->Selection();
    std::vector<Oru4TreeViewData*> items;
    for (Oru4TreeViewData* record : order)
        if (record->CarriesObject() && record->kind != TreeItemKind::Design
            && std::find(selection.begin(), selection.end(), record->object) != selection.end())
            items.push_back(record);
    return items;
}

std::unique_ptr<CActionOutlines> COru4Tree::MoveDesigns(Oru4TreeViewData& source, Oru4TreeViewData& target, bool before)
{
    // Selected designs are gathered in document order, so they keep their order among themselves.
    // If none is selected, the dragged one moves alone.
    std::vector<CDesign*> moved;
    const auto& selection = m_document->Selection();
    for (const auto& design : m_document->Designs())
        if (std::find(selection.begin(), selection.end(), design.get()) != selection.end())
            moved.push_back(design.get());
    if (moved.empty() && source.object)
        moved.push_back(static_cast<CDesign*>(source.object));
    const auto& designs = m_document->Designs();
    const CDesign* anchor = target.kind == TreeItemKind::Design ? static_cast<const CDesign*>(target.object) : nullptr;
    // The designs go before the anchor; after it means before the design that follows it.
    const CDesign* insertBefore = anchor;
    // With designs A, B and C, after B means before C, and after C leaves null because nothing
    // follows.
    if (anchor && !before) {
        const int index = m_document->IndexOfDesign(anchor);
        insertBefore = index + 1 < static_cast<int>(designs.size()) ? designs[static_cast<std::size_t>(index) + 1].get()
                                                                    : nullptr;
    }
    // A moved design cannot mark the place for its own move. Dropping B and C before C therefore
    // returns null, and nothing is recorded.
    if (moved.empty() || std::find(moved.begin(), moved.end(), insertBefore) != moved.end())
        return nullptr;
    // The undo action is created while the designs still stand in their old order.
    auto action = std::make_unique<CActionOutlines>(*m_document, ActionMode::Project);
    m_document->MoveDesigns(moved, insertBefore);
    return action;
}

// Returns the undo action, or null if nothing was moved. The hint is written only on success, so
// otherwise the caller's value stands.
std::unique_ptr<CActionOutlines> COru4Tree::MoveSelectedObjects(
    Oru4TreeViewData& source, Oru4TreeViewData& target, bool before, bool recolour, int& hint)
{
    std::vector<Oru4TreeViewData*> items = SelectedObjectItems();
    // The selection takes precedence over the dragged row. With no object selected, a colour block
    // stands for its children and another row for its own object.
    if (items.empty()) {
        if (source.kind == TreeItemKind::ColorBlock)
            for (const auto& child : source.children)
                items.push_back(child.get());
        else if (source.object)
            items.push_back(&source);
    }
    if (items.empty())
        return nullptr;
    // The reference object that the moved objects land next to, and the design that receives them.
    Oru4TreeViewData* reference = &target;
    bool after = !before;
    // Descends from designs and colour blocks to a row next to which objects can be put, through
    // first children for a drop before and last children for a drop after. For a design whose last
    // block is blue, a drop after it ends at the last child of blue.
    while (reference->kind == TreeItemKind::Design || reference->kind == TreeItemKind::ColorBlock) {
        if (reference->children.empty())
            break;
        reference = before ? reference->children.front().get() : reference->children.back().get();
        after = !before;
    }
    CDesign* design = nullptr;
    COutlines* referenceObject = nullptr;
    // The descent stops at a design only when that design is empty. There is then no reference
    // object, and MoveObjects appends.
    if (reference->kind == TreeItemKind::Design) {
        design = static_cast<CDesign*>(reference->object);
    } else {
        referenceObject = reference->object;
        Oru4TreeViewData* owner = DesignItemAbove(reference);
        design = owner ? static_cast<CDesign*>(owner->object) : nullptr;
    }
    if (!design)
        return nullptr;
    // A group never moves into itself.
    for (Oru4TreeViewData* item : items)
        if (item->object && item->object->ContainsDesign(design))
            return nullptr;

    Oru4TreeViewData* topItem = TopDesignItem(reference);
    // If the items and the reference share one top design, the undo action is limited to that
    // design; otherwise it spans the project.
    const bool oneDesign = topItem && std::all_of(items.begin(), items.end(), [&](Oru4TreeViewData* item) {
        return TopDesignItem(item) == topItem;
    });
    std::unique_ptr<CActionOutlines> action;
    if (oneDesign) {
        auto* top = static_cast<CDesign*>(topItem->object);
        m_document->SetCurrentDesign(top);
        action = std::make_unique<CActionOutlines>(*m_document, ActionMode::Group, top);
    } else {
        action = std::make_unique<CActionOutlines>(*m_document, ActionMode::Project);
    }
    // The objects change owner but are not copied, so the item pointers used for recolouring below
    // still lead to the same objects.
    const bool moved = MoveObjects(*design, referenceObject, after, items);
    if (recolour && referenceObject)
        for (Oru4TreeViewData* item : items)
            if (COutlines* object = item->object) {
                const CColorInfo colour = referenceObject->GetLastColorInfo();
                object->SetColorInfo(&colour, 0);
                TreeImages::Invalidate(*object);
            }
    if (!moved)
        return nullptr;
    hint = oneDesign ? HintWireframesReplaced : HintReplacedElements;
    return action;
}

bool COru4Tree::MoveObjects(
    CDesign& target, COutlines* reference, bool after, const std::vector<Oru4TreeViewData*>& items)
{
    // Owns the objects between leaving their old parents and entering the target. Taking them all
    // out first means that no later removal can shift the insertion index.
    std::vector<std::unique_ptr<COutlines>> taken;
    for (Oru4TreeViewData* item : items) {
        COutlines* object = item->object;
        // The reference stays in place, because the insertion index is found from it.
        if (!object || object == reference)
            continue;
        Oru4TreeViewData* owner = DesignItemAbove(item);
        if (!owner || !owner->object)
            continue;
        auto child = static_cast<CDesign*>(owner->object)->TakeChild(object);
        if (!child)
            continue;
        TreeImages::Invalidate(*object);
        taken.push_back(std::move(child));
    }
    if (taken.empty())
        return false;
    // The objects go in together, in their tree order, next to the reference object.
    int index = target.GetChildCount();
    if (reference) {
        // Looked up after the removals, when positions are final. To move a behind c in a, b, c,
        // d: with a gone, c is at 1, so a goes in at 2 and the result is b, c, a, d.
        const int at = target.IndexOfChild(reference);
        if (at >= 0)
            index = after ? at + 1 : at;
    }
    // The index advances with each object; inserting all of them at one index would reverse their
    // order.
    for (auto& child : taken)
        target.InsertChild(index++, std::move(child));
    // The target's content has changed, so a thumbnail of it is out of date as well.
    TreeImages::Invalidate(target);
    return true;
}

} // namespace corvantia
