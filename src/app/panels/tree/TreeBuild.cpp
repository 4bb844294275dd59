/*
 * Turns the active document into the rows of the object tree and keeps their boxes, numbers and
 * thumbnails in step with it. Rebuild walks the pictures and then the designs, passing one
 * BuildState through so that block numbers and the last colour run on between designs. Rows are
 * requested with Child between BeginChildren and EndChildren; records from the last pass are taken
 * over, so cached text and thumbnail slots must be dropped when their content changes. Box states
 * are combined from the children upwards, while the wanted folding is only noted in expand and
 * applied once the whole tree stands.
 */
#include "app/panels/tree/ObjectTreeModel.h"
#include "app/panels/tree/Oru4Tree.h"

#include "artwork/picture/Image.h"
#include "document/Oru4Doc.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "stitches/points/DigitizePoint.h"
#include "stitches/points/DigitizePointList.h"

#include <algorithm>

#include <optional>

namespace corvantia {

namespace {

/// The colour index of the extra colour part that a cross-stitch walk shows for its cloth.
constexpr int kClothColourIndex = -1;

// The type code and the dynamic_cast must both agree; BuildObjectItems relies on this when it uses
// a plain static_cast to CDesign afterwards.
bool IsDesignObject(const COutlines& object)
{
    return object.ObjectType() == ObjectTypeCode::kDesign && dynamic_cast<const CDesign*>(&object);
}

/// Whether a design groups its children by colour: vector designs do not.
bool ShowsColourBlocks(const CDesign& design)
{
    return design.GetDesignType() != DesignType::Vector;
}

// A state packs two boxes into one number: the column holds shown or hidden, the row holds locked
// or unlocked.
int ObjectState(const COutlines& object)
{
    return TreeState::Make(object.m_bHidden ? TreeState::kHidden : TreeState::kShown,
        object.m_bLocked ? TreeState::kLocked : TreeState::kUnlocked);
}

/// The combination of the children's boxes: a box that differs between children shows the mixed mark.
int CombinedState(const Oru4TreeViewData& record)
{
    // Minus one means that no child with a state has been seen yet. A shown, locked child followed
    // by a hidden, locked one gives a mixed column and a locked row.
    int column = -1;
    int row = -1;
    for (const auto& child : record.children) {
        // Rows without boxes, such as a container with nothing to combine, must not turn their
        // parent's boxes to mixed.
        if (child->state < 0)
            continue;
        if (column < 0) {
            column = TreeState::Column(child->state);
            row = TreeState::Row(child->state);
            continue;
        }
        if (TreeState::Column(child->state) != column)
            column = TreeState::kMixed;
        if (TreeState::Row(child->state) != row)
            row = TreeState::kMixed;
    }
    return column < 0 ? TreeState::kNone : TreeState::Make(column, row);
}

} // namespace

/// What one rebuild pass carries from design to design: the running block number and the colour that the next
/// block compares with.
struct COru4Tree::BuildState {
    bool colourBlocks = true;
    // Colour blocks and colour parts draw from this one counter, so their numbers form a single
    // sequence over all designs.
    int counter = 0;
    std::optional<CColorInfo> lastColour;
};

// Does nothing while the document restores an undo step. Otherwise every pointer to a record is
// dropped first, then rows, lookup map, numbers, folding and selection are renewed in that order.
void COru4Tree::Rebuild()
{
    if (m_document && m_document->IsRestoringUndo())
        return;
    // Records may go in a rebuild: nothing keeps pointing at them.
    m_markItem = nullptr;
    m_dropTarget = nullptr;
    m_pressItem = nullptr;
    if (m_bDragging)
        CancelDrag();
    if (!m_document) {
        // The map holds plain pointers to the model's records, so it is emptied before the records
        // go.
        m_objectItems.clear();
        m_model->Clear();
        UpdateOwnActions();
        return;
    }
    m_bRebuilding = true;
    // Painting is held back until the rows, folding and selection fit together again; the early
    // returns above must therefore stay in front of this call.
    setUpdatesEnabled(false);
    Oru4TreeViewData& top = m_model->Top();
    ObjectTreeModel::BeginChildren(top);
    Oru4TreeViewData& root = m_model->Child(top, TreeItemKind::Project, nullptr);
    m_model->EndChildren(top);
    RefreshProjectItem();
    m_model->SetShowsPoints(m_bShowPointList);
    m_model->SetOrigin(m_document->Project().originX, m_document->Project().originY);

    ObjectTreeModel::BeginChildren(root);
    BuildPictures(root);
    BuildState state;
    for (const auto& design : m_document->Designs()) {
        BuildObjectItems(*design, state, root, true);
        // Nothing numbered so far means there is no block to continue. If a first vector design
        // ends in red and the next design starts in red, keeping the colour would take the counter
        // from 0 to -1 and back to 0, and the first block would be number 0 instead of 1.
        if (state.counter == 0)
            state.lastColour.reset();
    }
    m_model->EndChildren(root);
    root.expand = 1;
    // The map comes before the selection is restored, because records may have been added, dropped
    // or given to another object during this pass.
    RebuildMaps();
    Renumber();
    m_model->RefreshAll();
    ApplyExpansion(root);
    SelectFromDocument(true);
    ShowInsertionMark();
    setUpdatesEnabled(true);
    m_bRebuilding = false;
    UpdateOwnActions();
}

// Without pictures no list row is requested at all, so the designs are then the first rows below
// the project.
void COru4Tree::BuildPictures(Oru4TreeViewData& root)
{
    const auto& pictures = m_document->Pictures();
    if (pictures.empty())
        return;
    Oru4TreeViewData& list = m_model->Child(root, TreeItemKind::GraphicsList, nullptr);
    ObjectTreeModel::BeginChildren(list);
    for (const auto& picture : pictures) {
        Oru4TreeViewData& item = m_model->Child(list, TreeItemKind::Picture, nullptr);
        item.picture = picture.get();
        // Only visibility varies for a picture; the lock part is fixed at 0 for each of them, so
        // the combined list state can be mixed in its column only.
        item.state = TreeState::Make(picture->IsShown() ? TreeState::kShown : TreeState::kHidden, 0);
        // A row taken over from an object keeps none of that object's rows below it.
        ObjectTreeModel::BeginChildren(item);
        m_model->EndChildren(item);
    }
    m_model->EndChildren(list);
    list.state = CombinedState(list);
    list.expand = 1;
}

// Builds the row of one object and whatever belongs below it, calling itself through
// BuildDesignChildren for nested groups. Designs and groups get child rows, objects with several
// colours get colour parts, and the rest stay single rows whose points are filled in later.
void COru4Tree::BuildObjectItems(COutlines& object, BuildState& state, Oru4TreeViewData& parent, bool top)
{
    Oru4TreeViewData& record = m_model->Child(parent, TreeItemKind::Object, &object);
    if (IsDesignObject(object)) {
        auto& design = static_cast<CDesign&>(object);
        const bool showsBlocks = ShowsColourBlocks(design);
        // The row was requested as a plain object; its final kind depends on whether the design
        // stands directly below the project.
        record.kind = top ? TreeItemKind::Design : TreeItemKind::Group;
        BuildDesignChildren(design, state, record, top && showsBlocks);
    } else if ((state.colourBlocks && object.GetColorCount() > 1)
        || object.ObjectType() == ObjectTypeCode::kCrossStitchWalk) {
        BuildColourParts(object, state, record);
    } else {
        record.state = ObjectState(object);
        // Point rows are built when the item is expanded; until then it shows its expand button.
        record.hasPoints = m_bShowPointList && HasEditablePoints(object);
        ObjectTreeModel::BeginChildren(record);
        m_model->EndChildren(record);
        record.expand = 0;
    }
    // Combined only now, when all child rows are final; it replaces whatever state the branches
    // above left.
    if (!record.children.empty())
        record.state = CombinedState(record);
    // Top designs open on every rebuild, whatever BuildDesignChildren worked out from the flags of
    // their objects.
    if (top)
        record.expand = 1;
    // The last colour, not the first, is what the following object meets, which matters after an
    // object with several colours.
    state.lastColour = object.GetLastColorInfo();
}

// Splits the children into runs of equal colour, one block row per run. An object with more than
// one colour ends the current run and stands beside the blocks with its own parts. When blocks are
// off, the children go straight below the record.
void COru4Tree::BuildDesignChildren(CDesign& design, BuildState& state, Oru4TreeViewData& record, bool top)
{
    // A nested group gets blocks of its own only if its colour changes inside; otherwise its
    // objects are listed plainly.
    const bool blocks = state.colourBlocks && ShowsColourBlocks(design) && (top || design.CountOwnColorChanges() > 0);
    ObjectTreeModel::BeginChildren(record);
    Oru4TreeViewData* block = nullptr;
    bool expandBlock = false;
    bool expandDesign = false;
    for (const auto& child : design.Children()) {
        if (!blocks) {
            BuildObjectItems(*child, state, record, false);
            expandDesign = expandDesign || child->m_nTreeFlag != 0;
            continue;
        }
        if (child->GetColorCount() > 1) {
            CloseColourBlock(block, expandBlock);
            block = nullptr;
            BuildObjectItems(*child, state, record, false);
            continue;
        }
        // With red, red, blue in a first design, the blocks become 1 and 2. If the next design
        // starts in blue, the counter goes from 2 to 1 and back to 2, so its first block is number
        // 2 again.
        const CColorInfo colour = child->GetColorInfoCopy();
        const bool sameColour = state.lastColour && colour.IsEqual(*state.lastColour);
        // A block that goes on with the colour where the previous design ended keeps its number.
        if (!block && sameColour)
            --state.counter;
        if (!block || !sameColour) {
            CloseColourBlock(block, expandBlock);
            ++state.counter;
            block = &m_model->Child(record, TreeItemKind::ColorBlock, nullptr);
            // A record taken over from the last pass may carry the text and thumbnail of another
            // block; they are kept only if both colour and number still match.
            if (!block->colour.IsEqual(colour) || block->number != state.counter) {
                block->text.clear();
                block->cacheSlot = -1;
            }
            block->colour = colour;
            block->number = state.counter;
            state.lastColour = colour;
            expandBlock = false;
            ObjectTreeModel::BeginChildren(*block);
        }
        // One flagged object is enough to open the whole block again; MarkExpanded sets these
        // flags.
        expandBlock = expandBlock || child->m_nTreeFlag != 0;
        BuildObjectItems(*child, state, *block, false);
    }
    CloseColourBlock(block, expandBlock);
    m_model->EndChildren(record);
    // 1 asks for an open row and 0 for a folded one, while -1 for an empty design makes
    // ApplyExpansion leave the row alone.
    record.expand = expandDesign ? 1 : (record.children.empty() ? -1 : 0);
}

// Decides only whether an object gets an expand button, so it stops at the first filled list. An
// attached object counts even if it has no points.
bool COru4Tree::HasEditablePoints(COutlines& object)
{
    std::vector<DigitizePointList*> lists;
    std::vector<DigitizePointList*> inner;
    std::vector<DigitizePoint*> loose;
    object.CollectPointLists(lists, inner, loose);
    return std::any_of(lists.begin(), lists.end(), [](const DigitizePointList* list) { return list->size() > 0; })
        || !object.m_AttachedObjects.empty();
}

// Makes the postponed point rows of one object. Running it again takes over the existing rows
// instead of adding a second set.
void COru4Tree::FillPointItems(Oru4TreeViewData& record)
{
    if (!m_bShowPointList || !record.object || !record.hasPoints)
        return;
    ObjectTreeModel::BeginChildren(record);
    // An object's colour parts stay in front of its point rows.
    while (record.reuse < record.children.size() && record.children[record.reuse]->kind == TreeItemKind::ColorPart)
        ++record.reuse;
    AddPointRows(record, *record.object);
    m_model->EndChildren(record);
}

/// One point list gives a row per point; several give a row per list with its points below. Each attached
/// object follows, expanded, with its own points, then the loose points.
void COru4Tree::AddPointRows(Oru4TreeViewData& record, COutlines& object)
{
    std::vector<DigitizePointList*> lists;
    std::vector<DigitizePointList*> inner;
    std::vector<DigitizePoint*> loose;
    object.CollectPointLists(lists, inner, loose);
    // Inner lists follow the outer ones, and empty lists go before counting: lists of 12, 0 and 4
    // points give "Outline 1" and "Outline 2", and a single filled list needs no outline row.
    lists.insert(lists.end(), inner.begin(), inner.end());
    lists.erase(
        std::remove_if(lists.begin(), lists.end(), [](const DigitizePointList* list) { return list->size() == 0; }),
        lists.end());
    const auto addPoints = [this](Oru4TreeViewData& parent, const DigitizePointList& list) {
        for (std::size_t i = 0; i < list.size(); ++i)
            m_model->Child(parent, TreeItemKind::Point, nullptr).point = list[i];
    };
    if (lists.size() == 1) {
        addPoints(record, *lists.front());
    } else {
        int number = 0;
        for (const DigitizePointList* list : lists) {
            Oru4TreeViewData& row = m_model->Child(record, TreeItemKind::PointList, nullptr);
            row.text = "Outline " + std::to_string(++number);
            ObjectTreeModel::BeginChildren(row);
            addPoints(row, *list);
            m_model->EndChildren(row);
            expand(m_model->IndexOf(&row));
        }
    }
    for (const auto& attached : object.m_AttachedObjects) {
        Oru4TreeViewData& row = m_model->Child(record, TreeItemKind::SubObject, attached.get());
        ObjectTreeModel::BeginChildren(row);
        // Attached objects can have attachments too, so the same steps repeat one level down; the
        // caller opens and closes the child list around each call.
        AddPointRows(row, *attached);
        m_model->EndChildren(row);
        expand(m_model->IndexOf(&row));
    }
    for (DigitizePoint* point : loose)
        m_model->Child(record, TreeItemKind::Point, nullptr).point = point;
}

// Accepts null so that the callers can end a run without asking whether one is open. The state is
// read after EndChildren, when the block holds just the rows of this pass.
void COru4Tree::CloseColourBlock(Oru4TreeViewData* block, bool expand)
{
    if (!block)
        return;
    m_model->EndChildren(*block);
    block->expand = expand ? 1 : 0;
    block->state = CombinedState(*block);
}

// Gives one row per colour of the object, plus one for the cloth of a cross-stitch walk.
void COru4Tree::BuildColourParts(COutlines& object, BuildState& state, Oru4TreeViewData& record)
{
    ObjectTreeModel::BeginChildren(record);
    const bool crossStitch = object.ObjectType() == ObjectTypeCode::kCrossStitchWalk;
    const int colours = object.GetColorCount();
    const int row = object.m_bLocked ? TreeState::kLocked : TreeState::kUnlocked;
    for (int i = 0; i < colours + (crossStitch ? 1 : 0); ++i) {
        const bool cloth = i == colours;
        Oru4TreeViewData& part = m_model->Child(record, TreeItemKind::ColorPart, nullptr);
        // The cloth has no colour entry to ask for, and a missing entry is treated the same way:
        // both show a default colour.
        const CColorInfo* colour = cloth ? nullptr : object.GetColorInfo(i);
        const CColorInfo value = colour ? *colour : CColorInfo();
        ++state.counter;
        const int number = cloth ? kClothColourIndex : state.counter;
        if (part.number != number || !part.colour.IsEqual(value)) {
            part.text.clear();
            part.cacheSlot = -1;
        }
        part.number = number;
        part.colour = value;
        // This index counts within the object, whereas number counts over the whole tree; the
        // second colour of an object may have index 1 and number 7.
        part.colourIndex = cloth ? kClothColourIndex : i;
        // Hiding the object hides every part, whatever the setting of the single colours.
        const bool shown = !object.m_bHidden && (cloth || object.IsColorShown(i));
        part.state = TreeState::Make(shown ? TreeState::kShown : TreeState::kHidden, row);
    }
    // The point rows follow the colour parts.
    record.hasPoints = m_bShowPointList && HasEditablePoints(object);
    // Unlike the rows of single-colour objects, these point rows are made at once, before
    // EndChildren closes the list they share with the parts.
    if (record.hasPoints)
        AddPointRows(record, object);
    m_model->EndChildren(record);
}

// Touches the view only where it differs from the wanted state; any value other than 0 or 1 leaves
// the row as it is.
void COru4Tree::ApplyExpansion(Oru4TreeViewData& record)
{
    const QModelIndex index = m_model->IndexOf(&record);
    if (record.kind != TreeItemKind::Project || index.isValid()) {
        if (record.expand == 1 && !isExpanded(index))
            expand(index);
        else if (record.expand == 0 && isExpanded(index))
            collapse(index);
    }
    // A row without children has nothing to fold, so it is passed over.
    for (const auto& child : record.children)
        if (!child->children.empty())
            ApplyExpansion(*child);
}

// Objects and pictures share one map from address to row. An explicit stack replaces recursion,
// and the order of the visit does not matter here.
void COru4Tree::RebuildMaps()
{
    m_objectItems.clear();
    std::vector<Oru4TreeViewData*> pending{&m_model->Top()};
    while (!pending.empty()) {
        Oru4TreeViewData* record = pending.back();
        pending.pop_back();
        if (record->CarriesObject())
            m_objectItems[record->object] = record;
        if (record->picture)
            m_objectItems[record->picture] = record;
        for (const auto& child : record->children)
            pending.push_back(child.get());
    }
}

void COru4Tree::Renumber()
{
    for (const auto& design : m_document->Designs()) {
        // The counters start again for each design, unlike the row numbers below.
        int counter[2] = {0, 0};
        design->AssignNumber(counter);
    }
    // Objects are numbered in tree order over the whole project; designs, blocks and groups do not count.
    int number = 0;
    std::vector<Oru4TreeViewData*> pending;
    // Children are pushed last to first, so that the stack returns them in the order shown. Two
    // objects in a block, then a group of one, then one in the next design get 1, 2, 3 and 4.
    if (Oru4TreeViewData* root = m_model->Root())
        for (auto it = root->children.rbegin(); it != root->children.rend(); ++it)
            pending.push_back(it->get());
    while (!pending.empty()) {
        Oru4TreeViewData* record = pending.back();
        pending.pop_back();
        const bool container = record->IsDesign() || record->kind == TreeItemKind::ColorBlock;
        if (!container && record->kind == TreeItemKind::Object && record->object)
            record->number = ++number;
        if (container)
            for (auto it = record->children.rbegin(); it != record->children.rend(); ++it)
                pending.push_back(it->get());
    }
}

void COru4Tree::SetState(Oru4TreeViewData& record, int state)
{
    if (record.state == state)
        return;
    record.state = state;
    update(m_model->IndexOf(&record));
}

// Call it after the record's own state and selection are set, since each ancestor is worked out
// from its direct children.
void COru4Tree::PropagateStates(Oru4TreeViewData& record, bool upward)
{
    // Point rows do not make their object selected or not.
    if (record.IsPointRow())
        return;
    for (Oru4TreeViewData* ancestor = record.parent; ancestor && ancestor != &m_model->Top();
         ancestor = ancestor->parent) {
        const int state = CombinedState(*ancestor);
        const bool allSelected = !ancestor->children.empty()
            && std::all_of(ancestor->children.begin(), ancestor->children.end(),
                [](const auto& child) { return child->selected; });
        const bool changed = state != ancestor->state || allSelected != ancestor->selected;
        // An ancestor that did not change cannot change anything above it, so the walk may end
        // here.
        if (!changed)
            break;
        SetState(*ancestor, state);
        ancestor->selected = allSelected;
        update(m_model->IndexOf(ancestor));
        if (!upward)
            break;
    }
}

// The two flags are never passed on together: the walk down does not climb again, and the walk up
// does not enter the siblings.
void COru4Tree::InvalidateThumbnails(Oru4TreeViewData& record, bool subtree, bool ancestors)
{
    if (record.object)
        TreeImages::Invalidate(*record.object);
    record.cacheSlot = -1;
    update(m_model->IndexOf(&record));
    if (subtree)
        for (const auto& child : record.children)
            InvalidateThumbnails(*child, true, false);
    if (ancestors)
        for (Oru4TreeViewData* up = record.parent; up && up != &m_model->Top(); up = up->parent)
            InvalidateThumbnails(*up, false, false);
}

void COru4Tree::InvalidateAllThumbnails()
{
    // The slots are dropped without reaching into the objects, which may be gone already.
    m_images.InvalidateAll();
    viewport()->update();
}

} // namespace corvantia
