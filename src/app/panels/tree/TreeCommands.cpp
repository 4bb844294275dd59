/*
 * Carries out the tree's own commands and builds its context menu. CreateOwnActions makes the
 * actions once and files them by command number; AddMenuCommand looks there first and asks the
 * program's lookup for other numbers. Commands that change what the rows show store their setting
 * and call Rebuild, while merging and renaming change the document through an undo action and
 * Commit. UpdateOwnActions brings check marks and enabled states back in line with the members, so
 * it has to follow changes to them.
 */
#include "app/panels/tree/ObjectTreeModel.h"
#include "app/panels/tree/Oru4Tree.h"
#include "app/panels/tree/TreeSettings.h"

#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"

#include <QAction>
#include <QColorDialog>
#include <QMenu>

#include <algorithm>

namespace corvantia {

namespace {

/// The tree's Properties entry opens the program's properties sheet.
constexpr int kTreeProperties = 32794;
// PropertiesAction looks up this number when a menu entry carries kTreeProperties.
constexpr int kProgramProperties = 33063;
constexpr int kBackgroundCommand = 46434;
// A background counts as dark only if red, green and blue are all below this value.
constexpr int kDarkComponent = 50;

/// The entries of the menus: command numbers, 0 for a separator.
struct MenuEntry {
    // Ignored when submenu is set, because BuildContextMenu tests the submenu first; a 0 there
    // does not become a separator.
    int command;
    const char* submenu = nullptr;
    std::initializer_list<int> children = {};
};

// Copying an initializer_list does not copy its elements, so the menu tables refer to this one
// array. It must stay at namespace level to outlive them.
const std::initializer_list<int> kImageSizes
    = {COru4Tree::kSmallImages, COru4Tree::kMediumImages, COru4Tree::kLargeImages};

// Red sits in the lowest byte and blue in the third, the reverse of QColor's own rgb value. Red
// 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
std::uint32_t ToColorRef(QColor colour)
{
    return static_cast<std::uint32_t>(colour.red()) | (static_cast<std::uint32_t>(colour.green()) << 8)
        | (static_cast<std::uint32_t>(colour.blue()) << 16);
}

// Any number other than the large and medium commands falls back to the small size, which is not
// square.
QSize ImageSizeOf(int command)
{
    switch (command) {
    case COru4Tree::kLargeImages:
        return {32, 32};
    case COru4Tree::kMediumImages:
        return {24, 24};
    default:
        return {16, 15};
    }
}

/// Trims, returns to the origin and sequins have no properties of their own.
bool HasNoProperties(const COru4Doc& document)
{
    const auto& selection = const_cast<COru4Doc&>(document).Selection();
    // With none or several objects selected the answer is no, so the Properties entry is dropped
    // only for a single object of these types.
    if (selection.size() != 1)
        return false;
    const int type = selection.front()->ObjectType();
    return type == ObjectTypeCode::kTrim || type == ObjectTypeCode::kReturnOrigin || type == ObjectTypeCode::kSequin;
}

/// The document's edit mode in which the selected object's points are edited.
constexpr int kPointEditMode = 1;

} // namespace

// Needs to run once, before the first menu is built. The tree is the parent of the actions and
// deletes them; the map only finds them by number.
void COru4Tree::CreateOwnActions()
{
    const auto add = [this](int id, const QString& text, std::function<void()> handler, bool checkable = false) {
        auto* action = new QAction(text, this);
        action->setData(id);
        action->setCheckable(checkable);
        connect(action, &QAction::triggered, this, std::move(handler));
        m_ownActions[id] = action;
    };
    add(
        kSmallImages, tr("&Small"), [this] { SetImageSize(kSmallImages); }, true);
    add(
        kMediumImages, tr("&Medium"), [this] { SetImageSize(kMediumImages); }, true);
    add(
        kLargeImages, tr("&Large"), [this] { SetImageSize(kLargeImages); }, true);
    add(kBackgroundCommand, tr("Tree Background Color..."), [this] { ChooseBackgroundColor(); });
    add(kExpandAllColors, tr("Expand All Colors"), [this] { ExpandAllColors(); });
    add(kCollapseAllColors, tr("Collapse All Colors"), [this] { CollapseAllColors(); });
    add(kCollapsePoints, tr("Collapse Points"), [this] { CollapsePoints(); });
    add(
        kTogglePointList, tr("Toggle Point List"), [this] { TogglePointList(); }, true);
    add(
        kAutoMergeColorBlocks, tr("Auto Merge Color Blocks"), [this] { ToggleAutoMerge(); }, true);
    // The document is tested when the command runs, not when the action is made, since the tree
    // can lose or change its document in between.
    add(kGroup, tr("Group"), [this] {
        if (m_document)
            m_document->GroupSelection();
    });
    add(kUngroup, tr("Ungroup"), [this] {
        if (m_document)
            m_document->UngroupSelection();
    });
    UpdateOwnActions();
}

// Gives null for a number the tree does not own, and also before CreateOwnActions has run, which
// is why UpdateOwnActions tests each result.
QAction* COru4Tree::OwnAction(int id) const
{
    const auto found = m_ownActions.find(id);
    return found == m_ownActions.end() ? nullptr : found->second;
}

void COru4Tree::UpdateOwnActions()
{
    // The three sizes are not in an action group, so their marks are made exclusive here by
    // comparing each with the current command.
    for (const int size : kImageSizes)
        if (QAction* action = OwnAction(size))
            action->setChecked(size == m_nImageSizeCommand);
    const bool hasRoot = m_model->Root() != nullptr;
    for (const int id : {kExpandAllColors, kCollapseAllColors})
        if (QAction* action = OwnAction(id))
            action->setEnabled(hasRoot);
    if (QAction* action = OwnAction(kTogglePointList))
        action->setChecked(m_bShowPointList);
    if (QAction* action = OwnAction(kAutoMergeColorBlocks))
        action->setChecked(m_bAutoMerge);
    if (QAction* action = OwnAction(kGroup))
        action->setEnabled(m_document && m_document->CanGroupSelection());
    if (QAction* action = OwnAction(kUngroup))
        action->setEnabled(m_document && m_document->CanUngroupSelection());
}

// Zero in m_nImageSizeCommand means that no size was chosen yet; that first call only sets the
// size and leaves building the rows to a later Rebuild.
void COru4Tree::SetImageSize(int command)
{
    if (command == m_nImageSizeCommand)
        return;
    const bool rebuild = m_nImageSizeCommand != 0;
    m_nImageSizeCommand = command;
    if (rebuild) {
        // Records keep slots of thumbnails in the old size, so they are thrown away instead of
        // being taken over by the rebuild. The map goes with them because it points at them.
        m_objectItems.clear();
        m_model->Clear();
    }
    m_images.SetImageSize(ImageSizeOf(command));
    if (rebuild)
        Rebuild();
    UpdateOwnActions();
}

// Opens each design and, directly below it, the colour blocks and the objects with several
// colours. Groups stay as they are, even if they hold more than one colour.
void COru4Tree::ExpandAllColors()
{
    Oru4TreeViewData* root = m_model->Root();
    if (!root)
        return;
    setUpdatesEnabled(false);
    for (const auto& design : root->children) {
        if (design->kind != TreeItemKind::Design)
            continue;
        expand(m_model->IndexOf(design.get()));
        for (const auto& child : design->children) {
            const bool coloured = child->kind == TreeItemKind::ColorBlock
                || (child->object && child->object->GetColorCount() > 1 && !child->IsDesign());
            if (!coloured)
                continue;
            expand(m_model->IndexOf(child.get()));
            // Without this mark the next rebuild would fold the blocks again, as it takes their
            // state from the objects' flags.
            MarkExpanded(*child, true);
        }
    }
    scrollToTop();
    setUpdatesEnabled(true);
}

void COru4Tree::CollapseAllColors()
{
    Oru4TreeViewData* root = m_model->Root();
    if (!root)
        return;
    setUpdatesEnabled(false);
    for (const auto& design : root->children) {
        if (design->kind != TreeItemKind::Design)
            continue;
        // A design without colour blocks is folded itself; one with blocks stays open so that the
        // closed blocks remain visible.
        if (!ShowsColourBlocksOf(*design))
            collapse(m_model->IndexOf(design.get()));
        for (const auto& child : design->children) {
            collapse(m_model->IndexOf(child.get()));
            MarkExpanded(*child, false);
        }
    }
    scrollToTop();
    setUpdatesEnabled(true);
}

/// Points are edited while one object is selected and the document is in the plain edit mode.
bool COru4Tree::EditsPoints() const
{
    return m_document && m_document->Selection().size() == 1 && m_document->GetEditMode() == kPointEditMode;
}

void COru4Tree::CollapsePoints()
{
    Oru4TreeViewData* root = m_model->Root();
    if (!root)
        return;
    // Null when no points are being edited, and then every row below the designs is folded.
    const Oru4TreeViewData* edited = EditsPoints() ? ItemOf(m_document->Selection().front()) : nullptr;
    setUpdatesEnabled(false);
    for (const auto& design : root->children)
        if (design->kind == TreeItemKind::Design)
            for (const auto& child : design->children)
                CollapseBelow(*child, edited);
    setUpdatesEnabled(true);
}

/// Folds a row and every row below it, except the rows leading to the kept one (which stays as it is).
void COru4Tree::CollapseBelow(Oru4TreeViewData& record, const Oru4TreeViewData* kept)
{
    if (&record == kept)
        return;
    bool leadsToKept = false;
    // Climbs from the kept row to see whether this one lies on its path. If the kept object is in
    // the second block, that block stays open while its other objects and the first block fold.
    for (const Oru4TreeViewData* item = kept; item && !leadsToKept; item = item->parent)
        leadsToKept = item == &record;
    if (!leadsToKept)
        collapse(m_model->IndexOf(&record));
    // Point rows have nothing below them, and skipping them saves a walk over long outlines.
    for (const auto& child : record.children)
        if (child->kind != TreeItemKind::Point)
            CollapseBelow(*child, kept);
}

void COru4Tree::MarkExpanded(Oru4TreeViewData& record, bool expanded)
{
    // The objects remember it, so that the next rebuild keeps their blocks open or closed.
    if (record.kind == TreeItemKind::ColorBlock) {
        // A block has no object of its own to remember the state, so each object directly in it
        // carries the flag, and BuildDesignChildren opens the block if it finds one set.
        for (const auto& child : record.children)
            if (child->object)
                child->object->m_nTreeFlag = expanded ? 1 : 0;
    } else if (record.object) {
        record.object->m_nTreeFlag = expanded ? 1 : 0;
    }
}

void COru4Tree::ChooseBackgroundColor()
{
    const QColor chosen = QColorDialog::getColor(m_background, this, tr("Tree Background Color"));
    // The dialog returns an invalid colour when it is cancelled; neither the setting nor the view
    // changes then.
    if (!chosen.isValid())
        return;
    CurrentHost().Profile().WriteInt(
        TreeSettings::kSection, TreeSettings::kBackgroundColor, static_cast<int>(ToColorRef(chosen)));
    SetBackgroundColor(chosen);
}

// Applies the colour without storing it. Thumbnails are made for a given background, so all of
// them are dropped as well.
void COru4Tree::SetBackgroundColor(QColor colour)
{
    m_background = colour;
    m_images.SetBackground(colour);
    m_images.InvalidateAll();
    // The brightest component decides: 49, 49, 49 is dark and gets white text, while 0, 0, 50 is
    // not and gets black text.
    const bool dark = std::max({colour.red(), colour.green(), colour.blue()}) < kDarkComponent;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Text, dark ? Qt::white : Qt::black);
    setPalette(palette);
    viewport()->update();
}

void COru4Tree::TogglePointList()
{
    m_bShowPointList = !m_bShowPointList;
    CurrentHost().Profile().WriteInt(TreeSettings::kSection, TreeSettings::kShowPointList, m_bShowPointList ? 1 : 0);
    // The flag is changed first because Rebuild passes it to the model and decides by it which
    // rows can show points.
    Rebuild();
    // Rebuild returns early while an undo step is restored, without refreshing the actions, so the
    // check mark is set here in any case.
    UpdateOwnActions();
}

void COru4Tree::ToggleAutoMerge()
{
    m_bAutoMerge = !m_bAutoMerge;
    CurrentHost().Profile().WriteInt(TreeSettings::kSection, TreeSettings::kAutoMerge, m_bAutoMerge ? 1 : 0);
    Rebuild();
    UpdateOwnActions();
}

// Gives the objects of a block the colour of the row above it, so that the next build puts them in
// one run. With red, blue, red, merging the blue block leaves a single red one. Returns false,
// with nothing changed, if there is no row above or no usable colour.
bool COru4Tree::MergeColorBlock(Oru4TreeViewData& block)
{
    if (!m_document || block.kind != TreeItemKind::ColorBlock || !block.parent || block.row == 0)
        return false;
    Oru4TreeViewData& previous = *block.parent->children[static_cast<std::size_t>(block.row) - 1];
    CColorInfo colour;
    if (previous.kind == TreeItemKind::ColorBlock)
        colour = previous.colour;
    else if (previous.object)
        colour = previous.object->GetLastColorInfo();
    else
        return false;
    std::vector<COutlines*> objects = ObjectsOf(block);
    if (objects.empty())
        return false;
    // Created ahead of the first colour change, so that undo can return to the objects as they
    // were.
    auto action = std::make_unique<CActionOutlines>(*m_document, ActionMode::Objects, nullptr, &objects);
    for (COutlines* object : objects) {
        // Index 0 is enough, because BuildDesignChildren keeps objects with more than one colour
        // out of the blocks.
        object->SetColorInfo(&colour, 0);
        TreeImages::Invalidate(*object);
    }
    m_document->Commit(std::move(action), HintObjectsChanged, 0);
    return true;
}

// Covers designs and groups only. An empty or unchanged name returns false before an undo step is
// made.
bool COru4Tree::Rename(Oru4TreeViewData& record, const std::string& name)
{
    if (!m_document || !record.IsDesign() || !record.object || name.empty())
        return false;
    auto* design = static_cast<CDesign*>(record.object);
    if (design->GetName() == name)
        return false;
    std::unique_ptr<CActionOutlines> action;
    // A top design is recorded as a whole, a nested group as an object in a list, and the hint
    // sent with the commit differs in the same way.
    if (record.kind == TreeItemKind::Design) {
        action = std::make_unique<CActionOutlines>(*m_document, ActionMode::Group, design);
    } else {
        std::vector<COutlines*> group{design};
        action = std::make_unique<CActionOutlines>(*m_document, ActionMode::Objects, nullptr, &group);
    }
    design->SetName(name);
    m_document->Commit(
        std::move(action), record.kind == TreeItemKind::Design ? HintObjectRenamed : HintGroupChanged, 0);
    return true;
}

// Builds a new menu on each call, so the entries match the current row and the commands available
// now. The tree is its parent, so a menu the caller does not delete lives as long as the tree.
QMenu* COru4Tree::BuildContextMenu()
{
    // The entries follow the caret, or the first selected object, or the current design.
    Oru4TreeViewData* item = Caret();
    if (!item && m_document && !m_document->Selection().empty())
        item = ItemOf(m_document->Selection().front());
    if (!item && m_document && m_document->GetCurrentDesign())
        item = ItemOf(m_document->GetCurrentDesign());

    const std::initializer_list<MenuEntry> projectMenu = {{33528}, {33014}, {33594}, {0},
        {0, "Tree &Image Size", kImageSizes}, {kBackgroundCommand}, {0}, {33415}, {kTreeProperties}};
    const std::initializer_list<MenuEntry> pictureMenu = {{33492}, {0}, {57635}, {57634}, {57637}, {33016}, {33017},
        {0}, {32909}, {33439}, {33435}, {33436}, {0}, {33592}, {33593}, {45985}, {46025}, {0}, {32830}};
    const std::initializer_list<MenuEntry> objectMenu
        = {{kTreeProperties}, {46425}, {46041}, {46426}, {0}, {57635}, {57634}, {57637}, {33016}, {33017}, {0},
            {0, "Operations", {33594, 33474, 33539, 40157, 45986, 0, 40155, 40156, 46432, 46446}},
            {0, "Select", {33528, 33445, 46153, 33433}}, {0, "Show", {46165, 46164, 33013, 33014}}, {0},
            {0, "Tree Image Si&ze", kImageSizes}, {kBackgroundCommand}, {0}, {45995}};

    const bool picture = item && (item->kind == TreeItemKind::Picture || item->kind == TreeItemKind::GraphicsList);
    // With no row to go by, the project menu is used.
    const bool project = !item || item->kind == TreeItemKind::Project;
    const auto& entries = project ? projectMenu : picture ? pictureMenu : objectMenu;

    auto* menu = new QMenu(this);
    for (const MenuEntry& entry : entries) {
        if (entry.submenu) {
            QMenu* sub = menu->addMenu(tr(entry.submenu));
            for (const int command : entry.children)
                AddMenuCommand(*sub, command);
            // A submenu whose commands are all missing is hidden. Being non-empty is not enough,
            // as the 0 in "Operations" adds a separator even when no command follows.
            sub->menuAction()->setVisible(!sub->isEmpty() && HasVisibleEntry(*sub));
            continue;
        }
        AddMenuCommand(*menu, entry.command);
    }
    // Qt flips a checkable action by itself when it is triggered, even if the size chosen was
    // already current, so the marks are set afresh for each menu.
    UpdateOwnActions();
    return menu;
}

bool COru4Tree::HasVisibleEntry(const QMenu& menu)
{
    const QList<QAction*> actions = menu.actions();
    return std::any_of(actions.begin(), actions.end(), [](QAction* a) { return !a->isSeparator() && a->isVisible(); });
}

// The tree's own action wins over one of the program with the same number. A menu does not take
// ownership of actions added this way, so deleting it leaves them intact.
void COru4Tree::AddMenuCommand(QMenu& menu, int command)
{
    if (command == 0) {
        menu.addSeparator();
        return;
    }
    if (QAction* own = OwnAction(command)) {
        menu.addAction(own);
        return;
    }
    QAction* action = command == kTreeProperties ? PropertiesAction()
        : m_commandLookup                        ? m_commandLookup(command)
                                                 : nullptr;
    // Commands the program does not offer are left out.
    if (action && action->isVisible())
        menu.addAction(action);
}

// Null makes AddMenuCommand leave the entry out: when there is no lookup, when the one selected
// object has no properties, or when the program hides its action.
QAction* COru4Tree::PropertiesAction() const
{
    if (!m_commandLookup || (m_document && HasNoProperties(*m_document)))
        return nullptr;
    QAction* action = m_commandLookup(kProgramProperties);
    return action && action->isVisible() ? action : nullptr;
}

// A square that ends just inside the button's right edge and is centred on its height. For a size
// of 16, with right() at 119 and the centre at 40, it spans 103 to 118 across and 32 to 47 down.
QRect COru4Tree::MergePressArea(const QModelIndex& index) const
{
    const QRect button = MergeButtonRect(index);
    return {button.right() - kMergeButtonSize, button.center().y() - kMergeButtonSize / 2, kMergeButtonSize,
        kMergeButtonSize};
}

} // namespace corvantia
