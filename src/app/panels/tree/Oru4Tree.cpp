/*
 * Shows a document's objects as a tree and keeps it in step with the document's update hints. The
 * widget observes the attached document, and OnUpdate picks the smallest reaction to a hint:
 * repaint, take over the selection, drop thumbnails or rebuild. Rows come from the model's
 * records, which also carry the selected state, and a map leads from an object to its record.
 * Hints are dropped while the tree is hidden, so showing it again starts with a rebuild.
 */
#include "app/panels/tree/Oru4Tree.h"
#include "app/panels/tree/TreeSettings.h"

#include "app/panels/tree/ObjectTreeModel.h"
#include "app/panels/tree/TreeItemDelegate.h"
#include "colors/Oru4Palette.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "objects/editing/SelGroups.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "stitches/points/DigitizePoint.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace corvantia {

namespace {

/// Merge button widths by image size: the painted button grows, its press area does not.
int MergeButtonWidth(int command)
{
    switch (command) {
    case COru4Tree::kLargeImages:
        return 34;
    case COru4Tree::kMediumImages:
        return 26;
    default:
        return 19;
    }
}

// The lowest byte is red: 0xFF8040 gives red 64, green 128 and blue 255.
QColor FromColorRef(std::uint32_t value)
{
    return QColor(
        static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF), static_cast<int>((value >> 16) & 0xFF));
}

/// An object was inserted, its rectangle changed or it moved.
constexpr int kHintElementInserted = 45300;
constexpr int kHintElementRectChanged = 45301;
constexpr int kHintElementMoved = 45302;

/// Hints after which the tree stays as it is.
bool IgnoresHint(int hint)
{
    // Besides the single numbers, two closed ranges are ignored, both ends included. Any other
    // hint that OnUpdate has no case for leads to a rebuild.
    static constexpr int kIgnored[]
        = {45001, 45002, 45005, 45007, 45008, 45009, 45013, 45015, 45016, 45018, 45202, 45314, 45408, 45409};
    return std::find(std::begin(kIgnored), std::end(kIgnored), hint) != std::end(kIgnored)
        || (hint >= 45500 && hint <= 45526) || (hint >= 45600 && hint <= 45611);
}

} // namespace

// The model is a child of the widget, so Qt deletes it with the tree. Settings are read before the
// view is set up from them.
COru4Tree::COru4Tree(QWidget* parent) : QTreeView(parent), m_model(new ObjectTreeModel(this))
{
    const SettingsProfile& profile = CurrentHost().Profile();
    m_background = FromColorRef(static_cast<std::uint32_t>(
        profile.GetInt(TreeSettings::kSection, TreeSettings::kBackgroundColor, static_cast<int>(kDefaultBackground))));
    m_bShowPointList = profile.GetInt(TreeSettings::kSection, TreeSettings::kShowPointList, 0) != 0;
    m_bAutoMerge = profile.GetInt(TreeSettings::kSection, TreeSettings::kAutoMerge, 0) != 0;
    const int size = profile.GetInt(TreeSettings::kSection, TreeSettings::kImageSize, kSmallImages);

    setObjectName("ObjectTree");
    setModel(m_model);
    setItemDelegate(new TreeItemDelegate(*this));
    setHeaderHidden(true);
    setUniformRowHeights(true);
    // Qt's own selection is switched off because the records hold which items are selected; the
    // current index serves as the caret alone.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIndentation(12);
    setMouseTracking(false);
    header()->setStretchLastSection(true);
    SetBackgroundColor(m_background);
    m_nImageSizeCommand = 0;
    // A missing setting means small images, while a stored value that is none of the three sizes
    // becomes medium.
    SetImageSize(size == kLargeImages ? kLargeImages : size == kSmallImages ? kSmallImages : kMediumImages);

    m_model->onRename = [this](Oru4TreeViewData& record, const std::string& name) { return Rename(record, name); };
    // Point rows are filled in when their object is expanded, so a large document does not pay for
    // rows that nobody opens.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (Oru4TreeViewData* record = ObjectTreeModel::RecordOf(index); record && record->hasPoints)
            FillPointItems(*record);
    });
    m_scrollTimer.setInterval(25);
    connect(&m_scrollTimer, &QTimer::timeout, this, [this] { AutoScroll(); });
    CreateOwnActions();
}

COru4Tree::~COru4Tree()
{
    CurrentHost().Profile().WriteInt(TreeSettings::kSection, TreeSettings::kImageSize, m_nImageSizeCommand);
    // The document may outlive the widget and would otherwise keep a pointer to a deleted
    // observer.
    if (m_document)
        m_document->RemoveObserver(this);
}

// Attaching replaces the current document and leaves the old one's observer list first; attaching
// null just lets go. Detaching takes effect for null or for the document held, so a late call for
// another document does not cut the current one off. The tree is rebuilt in each case.
int COru4Tree::AttachDocument(bool detach, COru4DocInterface* document)
{
    auto* target = dynamic_cast<COru4Doc*>(document);
    if (!detach) {
        if (target != m_document) {
            if (m_document)
                m_document->RemoveObserver(this);
            m_document = target;
            if (m_document)
                m_document->AddObserver(this);
        }
    } else if (m_document && (!target || target == m_document)) {
        m_document->RemoveObserver(this);
        m_document = nullptr;
    }
    Rebuild();
    return 0;
}

Oru4TreeViewData* COru4Tree::ItemOf(const void* object) const
{
    const auto found = m_objectItems.find(object);
    return found == m_objectItems.end() ? nullptr : found->second;
}

Oru4TreeViewData* COru4Tree::Caret() const
{
    return ObjectTreeModel::RecordOf(currentIndex());
}

void COru4Tree::SetCaret(Oru4TreeViewData* record)
{
    // setCurrentIndex runs its change handlers before it returns; the flag lets them tell a move
    // made here from one made by the user.
    m_bSettingCaret = true;
    setCurrentIndex(m_model->IndexOf(record));
    m_bSettingCaret = false;
}

void COru4Tree::Broadcast(int hint, COutlines* object)
{
    // Passes the tree along as the sender of the hint.
    if (m_document)
        m_document->UpdateViews(this, hint, object);
}

// Tries the cheapest picture first: one fixed by the kind of row, then one fixed by the object's
// type, and last a thumbnail drawn from the object.
QImage COru4Tree::ItemImage(Oru4TreeViewData& record)
{
    switch (record.kind) {
    case TreeItemKind::Project:
        return m_images.FixedImage(TreeImages::kProject);
    case TreeItemKind::ColorBlock:
    case TreeItemKind::ColorPart:
        return m_images.Swatch(record);
    case TreeItemKind::Picture:
    case TreeItemKind::GraphicsList:
        return m_images.FixedImage(TreeImages::kPicture);
    case TreeItemKind::PointList:
        return m_images.FixedImage(TreeImages::kOtherPoint);
    case TreeItemKind::Point:
        return m_images.FixedImage(TreeImages::PointImageOf(record.point ? record.point->GetType() : 0));
    default:
        break;
    }
    if (!record.object)
        return m_images.FixedImage(TreeImages::kGeneric);
    // A hidden object shows that it is hidden; selected, it shows what it is.
    if (record.object->m_bHidden && !record.selected && record.kind == TreeItemKind::Object)
        return m_images.FixedImage(TreeImages::kHiddenObject);
    // A negative number means that the type has no fixed picture.
    if (const int fixed = TreeImages::FixedImageOf(record.object->ObjectType()); fixed >= 0)
        return m_images.FixedImage(fixed);
    CRect2D bounds;
    // Without a bounding rectangle there is nothing to scale into a thumbnail.
    if (!record.object->GetBoundingRect(bounds, 0))
        return m_images.FixedImage(TreeImages::kGeneric);
    if (m_document) {
        std::vector<std::uint32_t> colours;
        COru4Palette* palette = m_document->GetProjectPalette();
        // Bounded by the colour count and by the array size, whichever is smaller. The palette
        // must be set before the thumbnail is asked for.
        for (int i = 0; i < palette->GetNumColors() && i < palette->GetArraySize(); ++i)
            colours.push_back(static_cast<std::uint32_t>(palette->GetColor(i)));
        m_images.SetPalette(std::move(colours));
    }
    return m_images.Thumbnail(*record.object);
}

// Geometry

QRect COru4Tree::StateRect(const QModelIndex& index) const
{
    // Each row starts with a strip of kStateWidth; ImageRect begins where it ends, and paintEvent
    // starts the insertion mark there too.
    const QRect item = visualRect(index);
    return {item.left(), item.top(), kStateWidth, item.height()};
}

QRect COru4Tree::ImageRect(const QModelIndex& index) const
{
    const QRect item = visualRect(index);
    return {item.left() + kStateWidth, item.top(), m_images.ImageSize().width(), item.height()};
}

QRect COru4Tree::MergeButtonRect(const QModelIndex& index) const
{
    const QRect item = visualRect(index);
    // Keeps the button at the viewport's right edge even when the row ends before it. With right
    // 199 and width 19 it covers 181 to 199.
    const int right = std::max(item.right(), viewport()->width() - 1);
    const int width = MergeButtonWidth(m_nImageSizeCommand);
    // Halving first makes the height even: an image 17 high gives a button of 16, centred on the
    // row.
    const int half = m_images.ImageSize().height() / 2;
    return {right - width + 1, item.center().y() - half, width, 2 * half};
}

// Hints

void COru4Tree::OnUpdate(COru4Doc& document, const CDocumentObserver*, int hint, COutlines* object)
{
    // While an undo puts objects back the tree waits for the hint that follows it.
    if (&document != m_document || !m_bShown || IgnoresHint(hint) || document.IsRestoringUndo())
        return;
    switch (hint) {
    case HintSelectionChanged:
        // The document also sends this when its selection was emptied.
        RefreshProjectItem();
        SelectFromDocument(true);
        return;
    case HintDocumentOpened:
        RefreshProjectItem();
        return;
    case HintCurrentColorBlock:
        InvalidateAllThumbnails();
        return;
    case 45012:
    case HintInputMode:
        ShowInsertionMark();
        return;
    case HintObjectRenamed:
        // Texts are read as items are drawn.
        viewport()->update();
        return;
    case 45205:
        // Marks the records alone, without asking the document for its selection.
        for (const auto& [key, item] : m_objectItems)
            item->selected = true;
        viewport()->update();
        return;
    case HintWireframesReplaced:
        // The rebuild comes first, so that the lookup finds the object's record in the new tree.
        Rebuild();
        if (Oru4TreeViewData* item = ItemOf(object))
            InvalidateThumbnails(*item, true, true);
        return;
    case HintReplacedElements:
        // Old pictures go before the rebuild, since the objects they were drawn from have been
        // replaced.
        m_images.InvalidateAll();
        Rebuild();
        return;
    case kHintElementInserted:
    case kHintElementRectChanged:
    case kHintElementMoved:
        // A new or changed object gets a new picture; a new one is brought into sight.
        Rebuild();
        if (Oru4TreeViewData* item = object ? ItemOf(object) : nullptr) {
            InvalidateThumbnails(*item, true, false);
            if (hint == kHintElementInserted)
                scrollTo(m_model->IndexOf(item));
        }
        return;
    case HintObjectFocused:
        // The stitch list and the view make an object the one being edited; the tree shows it selected.
        SelectFromDocument(true);
        return;
    case HintObjectDeselected:
        if (object)
            DeselectObject(*object);
        return;
    case HintSelectionCleared:
    case HintDesignChanged:
        // The tree's marks are cleared before the document's selection is taken over, so that no
        // old mark remains beside it.
        ClearTreeSelection();
        SelectFromDocument(true);
        if (hint == HintDesignChanged) {
            ShowInsertionMark();
            if (Oru4TreeViewData* caret = Caret())
                scrollTo(m_model->IndexOf(caret));
        }
        return;
    case HintPictureSelected:
    case HintPicturesDeselected:
    case HintPictureSelectionReplaced:
        SelectFromDocument(true);
        return;
    case HintStitchesSelected:
    case HintPointsDeselected:
        // The view picked points or let them go: their rows follow. Points let go outside point editing may
        // leave a different selection, which the tree takes again from the document.
        if (Oru4TreeViewData* item = object ? ItemOf(object) : nullptr) {
            SelectPointItems(*item, true, false);
            viewport()->update();
        }
        if (hint == HintPointsDeselected && !EditsPoints())
            SelectFromDocument(false);
        return;
    case HintObjectsChanged:
    case 45304:
    case HintStitchesChanged:
    case 45318:
        // Without the objects named, objects may have gone (deleted points, deleted objects): the items are
        // checked against the document as well.
        if (object) {
            // With the object named, the structure stays and just its pictures are renewed; an
            // object without an item needs nothing.
            if (Oru4TreeViewData* item = ItemOf(object))
                InvalidateThumbnails(*item, true, false);
            return;
        }
        InvalidateAllThumbnails();
        Rebuild();
        return;
    default:
        break;
    }
    // A hint without a case of its own gets the full rebuild.
    Rebuild();
}

/// Takes an object, or every object of its selection group, out of the selection; a caret on one of their items
/// moves to the current design's item.
void COru4Tree::DeselectObject(COutlines& object)
{
    // The members are gathered in a separate list before any is deselected, so changes to the
    // group while this runs cannot disturb the loop. The object itself is already in the list and
    // is skipped among the members.
    std::vector<COutlines*> objects{&object};
    if (const OutlineList* members
        = object.GetNameIndex() >= 0 ? m_document->SelGroups().FindList(object.GetNameIndex()) : nullptr)
        for (COutlines* member : OutlineList(*members))
            if (member != &object)
                objects.push_back(member);
    for (COutlines* member : objects) {
        // The document's selection is updated even when the object has no item in the tree.
        RemoveFromDocumentSelection(member);
        Oru4TreeViewData* item = ItemOf(member);
        if (!item)
            continue;
        // Deselecting comes before the caret moves, so the old item is already unmarked when the
        // current design's item takes over.
        SelectItem(*item, false, false, false);
        if (item == Caret())
            SetCaret(ItemOf(m_document->GetCurrentDesign()));
    }
}

void COru4Tree::RefreshProjectItem()
{
    std::string title = "Project";
    // Shows the file name without its folder; a document without a path, like no document at all,
    // reads "Project".
    if (m_document && !m_document->GetPathName().empty())
        title = m_document->GetPathName().filename().string();
    m_model->SetProjectTitle(title);
    // The title is kept in the model, so it is set even before the first build has made an item to
    // repaint.
    if (Oru4TreeViewData* root = m_model->Root())
        update(m_model->IndexOf(root));
}

// Events

void COru4Tree::showEvent(QShowEvent* event)
{
    QTreeView::showEvent(event);
    // Rebuilds once for each time the tree comes out of hiding, to catch up with the hints it
    // dropped.
    if (!m_bShown) {
        m_bShown = true;
        Rebuild();
    }
}

void COru4Tree::hideEvent(QHideEvent* event)
{
    QTreeView::hideEvent(event);
    m_bShown = false;
}

void COru4Tree::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    // The caret is selected again; one that the selection has let go stays unselected, so that the tree never
    // shows selected what the document does not hold.
    if (Oru4TreeViewData* caret = Caret(); caret && caret->selected)
        SetCaretItem(*caret);
    // The whole viewport is repainted here and on losing the focus, because more than the caret's
    // row may look different.
    viewport()->update();
}

void COru4Tree::focusOutEvent(QFocusEvent* event)
{
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

void COru4Tree::paintEvent(QPaintEvent* event)
{
    // The rows are painted first, so the insertion mark lies on top of them.
    QTreeView::paintEvent(event);
    if (!m_markItem)
        return;
    // A row inside a collapsed parent has no valid rectangle, and no mark is drawn. The marked
    // record must still exist in the model, as its row is read here.
    const QRect item = visualRect(m_model->IndexOf(m_markItem));
    if (!item.isValid())
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(Qt::black, 2));
    // The line runs along the lower edge for a place after the item and along the upper edge for
    // one before it, with a short upright stroke at its left end.
    const int y = m_bMarkAfter ? item.bottom() : item.top();
    painter.drawLine(item.left() + kStateWidth, y, viewport()->width() - 4, y);
    painter.drawLine(item.left() + kStateWidth, y - 3, item.left() + kStateWidth, y + 3);
}

void COru4Tree::SetInsertionMark(Oru4TreeViewData* record, bool after)
{
    // An unchanged mark causes no repaint, which matters while a drag calls this again and again.
    // Null removes the mark.
    if (record == m_markItem && after == m_bMarkAfter)
        return;
    m_markItem = record;
    m_bMarkAfter = after;
    viewport()->update();
}

} // namespace corvantia
