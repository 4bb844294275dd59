#include "app/panels/tree/ObjectTreeModel.h"
#include "app/panels/tree/Oru4Tree.h"

#include "artwork/picture/Image.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/SewingSequence.h"
#include "objects/core/design/Design.h"

#include <algorithm>
#include <set>

namespace corvantia {

namespace {

bool IsDesignItem(const Oru4TreeViewData& record)
{
    return record.IsDesign() && record.object;
}

/// Every record below the given one in tree order, the record itself first.
void CollectInOrder(Oru4TreeViewData& record, std::vector<Oru4TreeViewData*>& out)
{
    out.push_back(&record);
    for (const auto& child : record.children)
        CollectInOrder(*child, out);
}

/// The rule of a click on a row that picks what it stands for: Shift picks the rows of its list from the caret's
/// to this one, both included, in tree order; Ctrl picks one more or one fewer; a plain click this one alone.
template <class Item, class ItemOfRow>
void PickRows(
    std::vector<Item*>& picked, Oru4TreeViewData& row, Oru4TreeViewData* caret, bool ctrl, bool shift, ItemOfRow itemOf)
{
    Item* item = itemOf(row);
    if (shift && caret && caret != &row && caret->kind == row.kind && caret->parent == row.parent) {
        picked.clear();
        bool inside = false;
        for (const auto& sibling : row.parent->children) {
            const bool end = sibling.get() == caret || sibling.get() == &row;
            if (end)
                inside = !inside;
            if ((inside || end) && sibling->kind == row.kind && itemOf(*sibling))
                picked.push_back(itemOf(*sibling));
        }
        return;
    }
    if (ctrl) {
        if (const auto found = std::find(picked.begin(), picked.end(), item); found != picked.end())
            picked.erase(found);
        else
            picked.push_back(item);
        return;
    }
    picked.assign(1, item);
}

bool IsAncestor(const Oru4TreeViewData* ancestor, const Oru4TreeViewData* record)
{
    for (const Oru4TreeViewData* up = record ? record->parent : nullptr; up; up = up->parent)
        if (up == ancestor)
            return true;
    return false;
}

} // namespace

// The tree's own selection bits

void COru4Tree::SelectItem(Oru4TreeViewData& record, bool select, bool makeCaret, bool updateDocument)
{
    if (record.selected != select) {
        record.selected = select;
        update(m_model->IndexOf(&record));
    }
    if (makeCaret)
        SetCaret(&record);
    if (updateDocument && m_document && record.object && !IsDesignItem(record)) {
        if (select)
            AddToDocumentSelection(record.object);
        else
            RemoveFromDocumentSelection(record.object);
    }
    // Point rows follow their object only when it is deselected.
    for (const auto& child : record.children)
        if (!child->IsPointRow() || !select)
            SelectItem(*child, select, false, updateDocument);
}

void COru4Tree::SetCaretItem(Oru4TreeViewData& record)
{
    if (Caret() == &record) {
        SelectItem(record, true, true, false);
        return;
    }
    SelectItem(record, true, true, true);
    PropagateStates(record, true);
    // The other selected objects keep showing selected.
    if (m_document)
        for (COutlines* object : m_document->Selection())
            if (Oru4TreeViewData* item = ItemOf(object); item && !item->selected) {
                SelectItem(*item, true, false, false);
                PropagateStates(*item, true);
            }
}

void COru4Tree::ClearRecordSelection(Oru4TreeViewData& record)
{
    if (record.selected) {
        record.selected = false;
        update(m_model->IndexOf(&record));
    }
    for (const auto& child : record.children)
        ClearRecordSelection(*child);
}

void COru4Tree::ClearTreeSelection()
{
    // The points picked in the one object whose points are edited go with the tree's selection.
    if (EditsPoints())
        ClearPickedPoints();
    ClearRecordSelection(m_model->Top());
}

void COru4Tree::ClearPickedPoints()
{
    std::vector<DigitizePoint*>* points = m_pointSelection && m_document ? m_pointSelection(*m_document) : nullptr;
    if (!points || points->empty())
        return;
    points->clear();
    if (m_pointsChanged)
        m_pointsChanged(*m_document);
}

void COru4Tree::AddWithGroup(COutlines* object)
{
    if (object && object->GetNameIndex() >= 0)
        m_document->SelectGroupOf(object);
    else
        AddToDocumentSelection(object);
    UpdateOwnActions();
}

void COru4Tree::AddToDocumentSelection(COutlines* object)
{
    std::vector<COutlines*>& selection = m_document->Selection();
    if (object && std::find(selection.begin(), selection.end(), object) == selection.end())
        selection.push_back(object);
    UpdateOwnActions();
}

void COru4Tree::RemoveFromDocumentSelection(COutlines* object)
{
    std::vector<COutlines*>& selection = m_document->Selection();
    selection.erase(std::remove(selection.begin(), selection.end(), object), selection.end());
    UpdateOwnActions();
}

void COru4Tree::SelectFromDocument(bool makeCaret)
{
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    // Only the tree's bits: the points picked in the view are the document's selection too.
    ClearRecordSelection(m_model->Top());
    Oru4TreeViewData* last = nullptr;
    std::vector<Oru4TreeViewData*> parents;
    if (m_document) {
        for (COutlines* object : m_document->Selection()) {
            Oru4TreeViewData* item = ItemOf(object);
            if (!item)
                continue;
            item->selected = true;
            last = item;
            if (item->parent && std::find(parents.begin(), parents.end(), item->parent) == parents.end())
                parents.push_back(item->parent);
            // Colour parts show which colours of the object are chosen.
            if (!IsDesignItem(*item))
                for (const auto& part : item->children)
                    if (part->kind == TreeItemKind::ColorPart)
                        part->selected = part->colourIndex >= 0 && object->IsColorUsed(part->colourIndex);
        }
    }
    // The one selected object's expanded rows show its picked points while they are edited, otherwise its
    // picked attached objects; such a row may take the caret.
    bool caretTaken = false;
    if (m_document && m_document->Selection().size() == 1)
        if (Oru4TreeViewData* item = ItemOf(m_document->Selection().front());
            item && (EditsPoints() || !item->object->m_SubSelection.empty()))
            caretTaken = SelectPointItems(*item, makeCaret && !EditsPoints(), false);
    for (Oru4TreeViewData* parent : parents)
        if (!parent->children.empty())
            PropagateStates(*parent->children.front(), true);
    // With pictures selected and no objects, the pictures' rows show it.
    if (m_document && m_document->GetDesignMode() == COru4Doc::DesignModePictures)
        for (CImage* picture : m_document->SelectedPictures())
            if (Oru4TreeViewData* item = ItemOf(picture)) {
                item->selected = true;
                last = item;
            }
    if (!last && !caretTaken) {
        // With nothing selected no row keeps the caret.
        SetCaret(nullptr);
    } else if (makeCaret && !caretTaken) {
        // A colour block that is wholly selected takes the caret for its last object.
        Oru4TreeViewData* caret = last;
        if (last && last->parent && last->parent->kind == TreeItemKind::ColorBlock && last->parent->selected)
            caret = last->parent;
        SetCaret(caret);
    }
    setUpdatesEnabled(updates);
    viewport()->update();
    UpdateOwnActions();
}

// Clicks

std::vector<COutlines*> COru4Tree::ObjectsOf(Oru4TreeViewData& record) const
{
    std::vector<COutlines*> objects;
    if (record.kind == TreeItemKind::ColorBlock) {
        for (const auto& child : record.children)
            if (child->object)
                objects.push_back(child->object);
    } else if (record.object) {
        objects.push_back(record.object);
    }
    return objects;
}

Oru4TreeViewData* COru4Tree::TopDesignItem(Oru4TreeViewData* record) const
{
    for (Oru4TreeViewData* up = record; up; up = up->parent)
        if (up->kind == TreeItemKind::Design)
            return up;
    return nullptr;
}

Oru4TreeViewData* COru4Tree::DesignItemAbove(Oru4TreeViewData* record) const
{
    for (Oru4TreeViewData* up = record ? record->parent : nullptr; up; up = up->parent)
        if (up->IsDesign())
            return up;
    return nullptr;
}

void COru4Tree::MakeDesignCurrent(Oru4TreeViewData& record)
{
    Oru4TreeViewData* design = TopDesignItem(&record);
    if (!design || !design->object)
        return;
    auto* top = static_cast<CDesign*>(design->object);
    if (m_document->GetCurrentDesign() == top)
        return;
    m_document->SetCurrentDesign(top);
    Broadcast(HintObjectSelected);
}

void COru4Tree::ClickSelect(Qt::KeyboardModifiers modifiers, Oru4TreeViewData* record, Oru4TreeViewData* anchor)
{
    if (!m_document || !record)
        return;
    setUpdatesEnabled(false);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    switch (record->kind) {
    case TreeItemKind::Project:
        m_document->SelectAll();
        SelectFromDocument(true);
        Broadcast(HintDesignChanged);
        break;
    case TreeItemKind::ColorPart:
        SelectColourPart(*record, ctrl, shift);
        break;
    case TreeItemKind::PointList:
    case TreeItemKind::Point:
    case TreeItemKind::SubObject:
        SelectPointRow(*record, ctrl, shift);
        break;
    case TreeItemKind::Picture:
        SelectPictureRow(*record, ctrl);
        break;
    case TreeItemKind::ColorBlock:
    case TreeItemKind::Object:
    case TreeItemKind::Design:
    case TreeItemKind::Group:
        if (!record->object && record->kind != TreeItemKind::ColorBlock) {
            GenericClick(*record);
            break;
        }
        m_document->EnterEditMode();
        // A design's outline, which its selection shows, is brought up to date from where it lies.
        if (record->IsDesign())
            record->object->CalcWireframeAt(CPoint2D(), WireframeMode::Recalculate);
        MakeDesignCurrent(*record);
        if ((ctrl || shift) && !m_document->Selection().empty()) {
            ClearPickedPoints();
            if (shift) {
                Oru4TreeViewData* start = anchor ? anchor : Caret();
                if (!start) {
                    start = ItemOf(m_document->Selection().front());
                    if (start == anchor)
                        start = ItemOf(m_document->Selection().back());
                }
                // The range replaces the selection.
                m_document->ClearSelection();
                ClearRecordSelection(m_model->Top());
                SelectRange(start ? *start : *record, *record);
            } else {
                ToggleSelection(*record);
            }
            Broadcast(HintDesignChanged);
        } else {
            SelectObjectsOf(*record);
            SetCaret(record);
        }
        break;
    default:
        GenericClick(*record);
        break;
    }
    // Any click but one on a picture lets the selected pictures go.
    if (record->kind != TreeItemKind::Picture && !m_document->SelectedPictures().empty()) {
        m_document->SelectPicture(nullptr, this);
        SelectFromDocument(false);
    }
    SyncSelection(false);
    ShowInsertionMark();
    setUpdatesEnabled(true);
    viewport()->update();
}

void COru4Tree::SelectPictureRow(Oru4TreeViewData& row, bool ctrl)
{
    if (!row.picture)
        return;
    std::vector<CImage*>& pictures = m_document->SelectedPictures();
    if (ctrl && !pictures.empty()) {
        // Ctrl takes a selected picture out of the selection, or adds one more.
        if (const auto found = std::find(pictures.begin(), pictures.end(), row.picture); found != pictures.end()) {
            pictures.erase(found);
            Broadcast(HintPicturesDeselected);
        } else {
            pictures.push_back(row.picture);
            Broadcast(HintPictureSelected);
        }
    } else {
        m_document->SelectPicture(row.picture, this);
    }
    SelectFromDocument(true);
    SetCaret(&row);
}

void COru4Tree::GenericClick(Oru4TreeViewData& record)
{
    if (m_document->GetCurrentDesign() && ItemOf(m_document->GetCurrentDesign()))
        if (m_document->ClearSelection(true))
            Broadcast(HintObjectSelected);
    SelectItem(record, true, false, false);
}

void COru4Tree::SelectColourPart(Oru4TreeViewData& part, bool ctrl, bool shift)
{
    Oru4TreeViewData* owner = part.parent;
    COutlines* object = owner ? owner->object : nullptr;
    if (!object || part.colourIndex < 0)
        return;
    std::vector<COutlines*>& selection = m_document->Selection();
    if (selection.size() != 1 || selection.front() != object) {
        m_document->ClearSelection();
        m_document->EnterEditMode();
        selection.push_back(object);
    }
    MakeDesignCurrent(part);
    Oru4TreeViewData* caret = Caret();
    if (ctrl) {
        object->SetColorUsed(part.colourIndex, !object->IsColorUsed(part.colourIndex));
    } else if (shift && caret && caret->parent == owner && caret->kind == TreeItemKind::ColorPart) {
        const int from = std::min(caret->colourIndex, part.colourIndex);
        const int to = std::max(caret->colourIndex, part.colourIndex);
        for (const auto& sibling : owner->children)
            if (sibling->colourIndex >= 0)
                object->SetColorUsed(sibling->colourIndex, sibling->colourIndex >= from && sibling->colourIndex <= to);
    } else {
        object->ClearColors();
        object->SetColorUsed(part.colourIndex, 1);
    }
    SelectFromDocument(false);
    SetCaret(&part);
    Broadcast(HintDesignChanged);
}

void COru4Tree::SetPointSelection(PointSelection points, std::function<void(COru4Doc&)> changed)
{
    m_pointSelection = std::move(points);
    m_pointsChanged = std::move(changed);
}

void COru4Tree::SelectPointRow(Oru4TreeViewData& row, bool ctrl, bool shift)
{
    // The object that owns the point becomes the one selected object.
    Oru4TreeViewData* owner = row.parent;
    while (owner && owner->IsPointRow())
        owner = owner->parent;
    if (!owner || !owner->object)
        return;
    Oru4TreeViewData* caret = Caret();
    std::vector<COutlines*>& selection = m_document->Selection();
    if (selection.size() != 1 || selection.front() != owner->object) {
        m_document->ClearSelection();
        m_document->EnterEditMode();
        selection.push_back(owner->object);
        MakeDesignCurrent(*owner);
        // The views hear of the new selection before they are given its points.
        Broadcast(HintDesignChanged);
        caret = nullptr;
    }
    if (row.kind == TreeItemKind::SubObject) {
        if (row.object)
            PickAttached(owner->object->m_SubSelection, row, caret, ctrl, shift);
        SelectFromDocument(false);
        SetCaret(&row);
        Broadcast(HintDesignChanged);
        return;
    }
    std::vector<DigitizePoint*>* points = m_pointSelection ? m_pointSelection(*m_document) : nullptr;
    if (points && row.kind == TreeItemKind::Point && row.point)
        PickPoints(*points, row, caret, ctrl, shift);
    SelectFromDocument(false);
    if (!points)
        row.selected = true;
    SetCaret(&row);
    if (points && m_pointsChanged)
        m_pointsChanged(*m_document);
}

void COru4Tree::PickPoints(
    std::vector<DigitizePoint*>& points, Oru4TreeViewData& row, Oru4TreeViewData* caret, bool ctrl, bool shift) const
{
    PickRows(points, row, caret, ctrl, shift, [](const Oru4TreeViewData& record) { return record.point; });
}

void COru4Tree::PickAttached(
    std::vector<COutlines*>& picked, Oru4TreeViewData& row, Oru4TreeViewData* caret, bool ctrl, bool shift) const
{
    PickRows(picked, row, caret, ctrl, shift, [](const Oru4TreeViewData& record) { return record.object; });
}

/// The point rows of the one selected object show the view's picked points, its attached-object rows the
/// attached objects picked into its sub-selection. With a caret asked for, the row of the point picked last takes
/// it while points are edited, else the row of the attached object picked last.
bool COru4Tree::SelectPointItems(Oru4TreeViewData& record, bool makeCaret, bool force)
{
    if (!m_bShowPointList || (!force && !isExpanded(m_model->IndexOf(&record))))
        return false;
    // Rows of point lists and attached objects belong to the nearest object above them.
    Oru4TreeViewData* owner = &record;
    while (owner && !owner->CarriesObject())
        owner = owner->parent;
    const std::vector<COutlines*>& selection = m_document ? m_document->Selection() : std::vector<COutlines*>{};
    if (!owner || !owner->object || selection.size() != 1 || owner->object != selection.front())
        return false;
    const std::vector<DigitizePoint*>* points = m_pointSelection ? m_pointSelection(*m_document) : nullptr;
    const std::vector<COutlines*>& attached = owner->object->m_SubSelection;
    const bool editing = EditsPoints();
    const DigitizePoint* currentPoint = points && !points->empty() ? points->back() : nullptr;
    const COutlines* lastAttached = attached.empty() ? nullptr : attached.back();
    Oru4TreeViewData* caret = nullptr;
    std::vector<Oru4TreeViewData*> below;
    CollectInOrder(record, below);
    for (Oru4TreeViewData* item : below) {
        if (item->kind == TreeItemKind::Point && item->point && points) {
            item->selected = std::find(points->begin(), points->end(), item->point) != points->end();
            if (makeCaret && editing && item->point == currentPoint)
                caret = item;
        } else if (item->kind == TreeItemKind::SubObject && item->object) {
            item->selected = std::find(attached.begin(), attached.end(), item->object) != attached.end();
            if (makeCaret && !editing && item->object == lastAttached)
                caret = item;
        }
    }
    if (caret)
        SetCaret(caret);
    return caret != nullptr;
}

void COru4Tree::SelectObjectsOf(Oru4TreeViewData& record)
{
    const bool hadSelection = m_document->ClearSelection();
    if (hadSelection) {
        ClearTreeSelection();
        Broadcast(HintSelectionCleared);
    }
    for (COutlines* object : ObjectsOf(record))
        AddWithGroup(object);
    SelectItem(record, true, false, false);
    // The other members of a selection group show selected too.
    if (m_document->Selection().size() > ObjectsOf(record).size())
        SelectFromDocument(false);
    PropagateStates(record, true);
    Broadcast(HintDesignChanged);
}

void COru4Tree::ToggleSelection(Oru4TreeViewData& record)
{
    if (record.selected) {
        switch (record.kind) {
        case TreeItemKind::Project:
        case TreeItemKind::GraphicsList:
            m_document->ClearSelection();
            break;
        case TreeItemKind::Design:
        case TreeItemKind::Group: {
            // The design goes with everything inside it.
            std::vector<Oru4TreeViewData*> below;
            CollectInOrder(record, below);
            for (Oru4TreeViewData* item : below)
                if (item->object)
                    RemoveFromDocumentSelection(item->object);
            break;
        }
        default:
            for (COutlines* object : ObjectsOf(record))
                RemoveFromDocumentSelection(object);
            break;
        }
    } else if (record.kind == TreeItemKind::ColorBlock) {
        for (COutlines* object : ObjectsOf(record))
            AddToDocumentSelection(object);
    } else if (record.kind == TreeItemKind::Object) {
        AddWithGroup(record.object);
    } else {
        SelectItem(record, true, true, true);
    }
    SelectFromDocument(false);
    SetCaret(&record);
}

void COru4Tree::SelectRange(Oru4TreeViewData& anchor, Oru4TreeViewData& record)
{
    // Ends under different designs are looked for over all designs in their order.
    Oru4TreeViewData* design = DesignItemAbove(&record);
    if (!design || DesignItemAbove(&anchor) != design)
        design = m_model->Root();
    if (!design) {
        SelectFromDocument(false);
        return;
    }
    std::vector<Oru4TreeViewData*> order;
    CollectInOrder(*design, order);
    const auto position = [&](const Oru4TreeViewData* item) { return std::find(order.begin(), order.end(), item); };
    Oru4TreeViewData* first = &anchor;
    Oru4TreeViewData* last = &record;
    if (position(last) < position(first))
        std::swap(first, last);
    // A colour block stands for its first object at the start and its last one at the end; a colour part for
    // its object.
    const auto endOf = [](Oru4TreeViewData* item, bool start) {
        if (item->kind == TreeItemKind::ColorBlock && !item->children.empty())
            return start ? item->children.front().get() : item->children.back().get();
        if (item->kind == TreeItemKind::ColorPart && item->parent)
            return item->parent;
        return item;
    };
    first = endOf(first, true);
    last = endOf(last, false);
    const bool colourChangesOnly = anchor.object && anchor.object->ObjectType() == ObjectTypeCode::kColorChange;
    const auto begin = position(first);
    const auto end = position(last);
    // Ends that are not both found collect nothing; the selection is only read again.
    const bool found = begin != order.end() && end != order.end();
    std::vector<Oru4TreeViewData*> collected;
    for (auto it = begin; found && it <= end; ++it) {
        Oru4TreeViewData* item = *it;
        // A range over several designs takes their objects, not the top-level designs themselves.
        if (!item->CarriesObject() || item->kind == TreeItemKind::Design)
            continue;
        if (colourChangesOnly && item->object->ObjectType() != ObjectTypeCode::kColorChange)
            continue;
        // A group in the range brings its objects with it; they are not added again.
        if (std::any_of(collected.begin(), collected.end(), [&](Oru4TreeViewData* c) { return IsAncestor(c, item); }))
            continue;
        collected.push_back(item);
    }
    for (Oru4TreeViewData* item : collected)
        AddWithGroup(item->object);
    SelectFromDocument(false);
    SetCaret(&anchor);
}

// The insertion point

bool COru4Tree::SyncSelection(bool choose)
{
    if (!m_document || !m_bShown)
        return false;
    Oru4TreeViewData* item = nullptr;
    if (choose && !m_document->Selection().empty()) {
        Oru4TreeViewData* lastDesign = nullptr;
        std::vector<Oru4TreeViewData*> order;
        CollectInOrder(m_model->Top(), order);
        const std::set<const COutlines*> selected(m_document->Selection().begin(), m_document->Selection().end());
        for (Oru4TreeViewData* record : order) {
            if (!record->CarriesObject() || !selected.count(record->object))
                continue;
            if (record->kind == TreeItemKind::Design)
                lastDesign = record;
            else
                item = record;
        }
        if (!item)
            item = lastDesign;
    } else {
        item = Caret();
    }
    return item && SetDocumentPosition(*item, 0);
}

bool COru4Tree::SetDocumentPosition(Oru4TreeViewData& record, int direction)
{
    m_bFirstOfBlock = false;
    const QModelIndex index = m_model->IndexOf(&record);
    switch (record.kind) {
    case TreeItemKind::Design: {
        auto* design = static_cast<CDesign*>(record.object);
        if (!design)
            return false;
        m_document->SetCurrentDesign(design);
        if (design->GetChildCount() == 0)
            m_document->SetCurrentObject(nullptr);
        else if (isExpanded(index))
            m_document->SetCurrentObject(ShowsColourBlocksOf(record) ? nullptr : design->GetChild(0));
        else
            m_document->SetCurrentObject(design->GetChild(direction % 2 ? 0 : design->GetChildCount() - 1));
        return true;
    }
    case TreeItemKind::ColorBlock: {
        if (record.children.empty())
            return false;
        // An open block puts new objects before its first object; a closed one after its last.
        if (!isExpanded(index))
            return SetDocumentPosition(*record.children.back(), direction);
        Oru4TreeViewData& child = *record.children.front();
        m_document->SetCurrentObject(child.object);
        return child.object != nullptr;
    }
    case TreeItemKind::Object:
    case TreeItemKind::Group: {
        MakeDesignCurrent(record);
        // New objects after one with colour changes inside go on in its last colour.
        if (record.object && record.object->GetColorCount() > 1) {
            const bool placed = PlaceAfter(record);
            m_document->GetProjectPalette()->SetCurrentColorInfo(record.object->GetLastColorInfo());
            return placed;
        }
        return PlaceAfter(record);
    }
    default:
        m_document->SetCurrentObject(nullptr);
        return false;
    }
}

/// New objects follow the item: the next sibling's object (or the first object of a following block) becomes the
/// current object; after the last item of a block the next block's first object, else the end of the design.
bool COru4Tree::PlaceAfter(Oru4TreeViewData& record)
{
    Oru4TreeViewData* parent = record.parent;
    if (!parent)
        return false;
    const std::size_t next = static_cast<std::size_t>(record.row) + 1;
    if (next < parent->children.size()) {
        Oru4TreeViewData& sibling = *parent->children[next];
        COutlines* object = sibling.object;
        if (!object && !sibling.children.empty())
            object = sibling.children.front()->object;
        m_document->SetCurrentObject(object);
        return true;
    }
    if (parent->kind == TreeItemKind::ColorBlock) {
        // After the last object of a block the insertion point lies before the first object of the next block.
        Oru4TreeViewData* design = parent->parent;
        const std::size_t nextBlock = static_cast<std::size_t>(parent->row) + 1;
        if (design && nextBlock < design->children.size()) {
            Oru4TreeViewData& block = *design->children[nextBlock];
            COutlines* object = block.object;
            if (!object && !block.children.empty())
                object = block.children.front()->object;
            m_document->SetCurrentObject(object);
            m_bFirstOfBlock = block.kind == TreeItemKind::ColorBlock;
            return true;
        }
    }
    // The end of the design.
    m_document->SetCurrentObject(nullptr);
    return true;
}

bool COru4Tree::ShowsColourBlocksOf(const Oru4TreeViewData& record) const
{
    return std::any_of(record.children.begin(), record.children.end(),
        [](const auto& child) { return child->kind == TreeItemKind::ColorBlock; });
}

void COru4Tree::ShowInsertionMark()
{
    // While one object's points are edited nothing is inserted: the tree shows no mark.
    if (!m_document || EditsPoints()) {
        SetInsertionMark(nullptr, false);
        return;
    }
    if (COutlines* current = m_document->GetCurrentObject()) {
        Oru4TreeViewData* item = ItemOf(current);
        if (item && m_bFirstOfBlock && item->parent && item->parent->kind == TreeItemKind::ColorBlock && item->row == 0)
            item = item->parent;
        SetInsertionMark(item, false);
        return;
    }
    if (CDesign* design = m_document->GetCurrentDesign()) {
        Oru4TreeViewData* item = ItemOf(design);
        if (!item) {
            SetInsertionMark(nullptr, false);
            return;
        }
        // After the design's last visible item.
        while (!item->children.empty() && isExpanded(m_model->IndexOf(item)))
            item = item->children.back().get();
        SetInsertionMark(item, true);
        return;
    }
    SetInsertionMark(nullptr, false);
}

// Hiding and locking

void COru4Tree::ApplyVisibility(Oru4TreeViewData& record, bool hide)
{
    if (record.state >= 0) {
        if (record.kind == TreeItemKind::ColorPart) {
            if (record.parent && record.parent->object && record.colourIndex >= 0)
                record.parent->object->FindColorIndex(record.colourIndex, hide ? 1 : 0);
        } else if (record.picture) {
            record.picture->Show(!hide);
        } else if (record.object) {
            record.object->m_bHidden = hide ? 1 : 0;
            TreeImages::Invalidate(*record.object);
        }
        SetState(record, TreeState::Make(hide ? TreeState::kHidden : TreeState::kShown, TreeState::Row(record.state)));
    }
    for (const auto& child : record.children)
        ApplyVisibility(*child, hide);
}

void COru4Tree::ApplyLock(Oru4TreeViewData& record, bool lock)
{
    if (record.state >= 0) {
        if (record.object)
            record.object->SetLocked(lock ? 1 : 0);
        SetState(
            record, TreeState::Make(TreeState::Column(record.state), lock ? TreeState::kLocked : TreeState::kUnlocked));
    }
    for (const auto& child : record.children)
        ApplyLock(*child, lock);
}

void COru4Tree::ToggleVisibility(Oru4TreeViewData& record)
{
    if (!m_document || record.state < 0)
        return;
    ApplyVisibility(record, TreeState::Column(record.state) != TreeState::kHidden);
    PropagateStates(record, true);
    Broadcast(HintVisibilityChanged);
}

void COru4Tree::ToggleLock(Oru4TreeViewData& record)
{
    if (!m_document || record.state < 0)
        return;
    ApplyLock(record, TreeState::Row(record.state) == TreeState::kUnlocked);
    PropagateStates(record, true);
    Broadcast(HintVisibilityChanged);
}

} // namespace corvantia
