/*
 * Builds the pop-up menu of shape categories and the borderless list of thumbnails that opens
 * beside it, and hands the chosen shape to the shape placement. ShapeContext decides from the
 * view's edit mode and selection what may be offered, and that decision filters both the menu's
 * categories and the list's entries. Resting on a category starts a timer, whose timeout shows the
 * list for that item. A choice sets the current shape first and then starts the custom-shape input
 * in the view. The list watches the whole application's mouse events, because the open menu holds
 * the mouse while the list is beside it.
 */
#include "app/view/CustomShapeMenu.h"

#include "app/shell/ShellTexts.h"
#include "app/view/InputKinds.h"
#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "document/patterns/Custom.h"
#include "document/patterns/CustomFactory.h"
#include "document/patterns/CustomShapePlacement.h"
#include "document/patterns/PatternPreview.h"
#include "document/patterns/ShapePlacement.h"
#include "objects/core/PatternLibrary.h"
#include "objects/vectors/VectorFill.h"
#include "platform/graphics/Picture.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/text/StringTable.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <strings.h>

namespace corvantia {

namespace {

// The edit mode in which shapes are inserted as new objects; any other mode counts as editing an
// object.
constexpr int kInputEditMode = 0;
constexpr const char* kShapesCategory = "Shapes";
// Added to the library's counts wherever the built-in shapes are offered, so it has to equal the
// number of rows filled in below.
constexpr int kBuiltInShapeCount = 5;
/// Rows of the list are as high as a thumbnail and a pixel; the list's frame adds two pixels a side.
constexpr int kRowHeight = 16;
constexpr int kFrameWidth = 2;
// Two pixels more than the general formula gives for one row: 16 + 2 * 2 = 20.
constexpr int kSingleRowHeight = 22;
constexpr int kMinimumWidth = 140;
constexpr int kTextMargin = 12;
/// Rectangle and ellipse thumbnails are drawn wider than high, to tell them from the square and the circle.
constexpr int kThumbnailShapeWidth = 100;
constexpr int kThumbnailShapeHeight = 60;

struct BuiltInEntry {
    int text;
    int shape;
};

// The order here is the order in the list. CurrentCustomShapeName() searches the same table to
// turn a shape number back into its text.
constexpr std::array<BuiltInEntry, kBuiltInShapeCount> kBuiltInEntries{
    BuiltInEntry{IDS_SHAPE_SQUARE, BuiltInShape::kSquare},
    BuiltInEntry{IDS_SHAPE_RECTANGLE, BuiltInShape::kRectangle},
    BuiltInEntry{IDS_SHAPE_CIRCLE, BuiltInShape::kCircle},
    BuiltInEntry{IDS_SHAPE_ELLIPSE, BuiltInShape::kEllipse},
    BuiltInEntry{IDS_SHAPE_STAR, BuiltInShape::kStar},
};

// Null when there is no pattern library or it is of another class, so callers test the result
// before using it.
CCustomFactory* Library()
{
    return dynamic_cast<CCustomFactory*>(GetPatternLibrary());
}

bool IsShapesCategory(const std::string& category)
{
    return strcasecmp(category.c_str(), kShapesCategory) == 0;
}

bool ListsDecorativeStitches()
{
    return CurrentHost().Profile().GetInt("Settings", "AddDecorativeStitches", 0) != 0;
}

// The context's two flags go into the filter as 1 or 0, so the same category can give different
// counts while inserting and while applying.
PatternFillFilter FilterFor(const std::string& category, const ShapeContext& context)
{
    return {category, context.insert ? 1 : 0, context.apply ? 1 : 0, -1};
}

/// Whether a custom of the category belongs in the list: shapes while the view takes shapes, embroidery shapes
/// otherwise, and single fill outlines wherever a shape can be applied.
bool IsListed(CPatternFill& fill, const ShapeContext& context)
{
    // A custom is chosen by its name, so one without a name could not be picked.
    if (fill.PatternName().empty())
        return false;
    // With neither insert nor apply possible, the first and third cases fail and embroidery shapes
    // alone remain. With apply set, shapes and single fill outlines are both listed.
    return (fill.CustomKind() == CustomType::kShape && context.Any())
        || (fill.CustomKind() == CustomType::kEmbroideryShape && !context.Any())
        || (fill.IsSingleFillOutline() && context.apply);
}

/// The categories in case-insensitive order; names that compare equal keep the library's order. The built-in
/// shapes are always at hand, whether or not a custom of the library is filed under "Shapes".
std::vector<std::string> SortedCategories(const CCustomFactory* library)
{
    std::vector<std::string> names;
    if (library)
        library->CollectCategories(names, -1);
    // The comparison ignores case, so a library category "SHAPES" keeps its spelling and no second
    // one is added. Without a library the list is empty here and "Shapes" becomes its one
    // category.
    if (std::none_of(names.begin(), names.end(), IsShapesCategory))
        names.push_back(kShapesCategory);
    std::stable_sort(names.begin(), names.end(),
        [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    return names;
}

/// The built-in shape made by its generator, for its thumbnail.
bool MakeThumbnailShape(CVectorFill& fill, int shape)
{
    switch (shape) {
    case BuiltInShape::kRectangle:
        return CCustom::MakeRectangle(fill, 0, kThumbnailShapeHeight, kThumbnailShapeWidth, 0);
    case BuiltInShape::kEllipse:
        return CCustom::MakeEllipse(fill, 0, kThumbnailShapeHeight, kThumbnailShapeWidth, 0);
    default:
        return MakeBuiltInShape(fill, shape, false);
    }
}

/// A thumbnail whose white background lets the list's own background and highlight show through.
QPixmap ThumbnailPixmap(const Picture& picture)
{
    // The format needs an alpha channel, because white pixels are stored as fully transparent.
    QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            // The alpha bits are set first so that coloured pixels come out opaque. For example,
            // 0x00ffffff becomes 0xffffffff and is then stored as 0, while 0x00fefefe is not pure
            // white and is stored as 0xfefefefe with its alpha raised to 0xff.
            const std::uint32_t pixel = picture.Pixel(x, y) | 0xff000000u;
            image.setPixel(x, y, (pixel & 0xffffffu) == 0xffffffu ? 0u : pixel);
        }
    return QPixmap::fromImage(image);
}

QPixmap EntryThumbnail(const ShapeEntry& entry, CCustom* custom, COru4DocInterface* document)
{
    using Dlg = CCustomShapeSelectionDlg;
    std::vector<COutlines*> objects;
    // The object list holds a plain pointer to this shape, so it must live until the thumbnail is
    // drawn.
    CVectorFill shape(nullptr);
    if (entry.builtInShape != 0) {
        if (MakeThumbnailShape(shape, entry.builtInShape))
            objects.push_back(&shape);
    } else if (custom) {
        custom->GetOutlines(objects);
    }
    return ThumbnailPixmap(DrawShapeThumbnail(objects, document, Dlg::kImageWidth, Dlg::kImageHeight));
}

/// Makes the entry the library's current shape and starts the custom-shape input in the view, unless that
/// input is on already.
void ChooseShape(COru4View* view, const ShapeEntry& entry)
{
    // A built-in shape is passed on by its number with an empty name, since the name in its entry
    // is display text from the string table. The shape is set before the input starts, so the
    // input begins with the new choice.
    CustomShapePlacement().SetCurrentShape(
        {entry.builtInShape ? std::string() : entry.name, entry.type, entry.builtInShape});
    if (view && view->GetInputMode() != InputModeCode::kCustomShape)
        view->SelectCustomShapeInput();
}

} // namespace

// Without a view both flags stay false. Insert needs the input mode and apply needs any other
// mode, so the two are never set together.
ShapeContext ShapeContext::Of(COru4View* view)
{
    ShapeContext context;
    if (!view)
        return context;
    COru4Doc& document = view->Document();
    const bool editing = document.GetEditMode() != kInputEditMode;
    context.insert = !editing && view->IsAutoShapeUsable();
    // Applying a shape to the object being edited needs the placement into an object.
    if (editing && CustomShapePlacement().CanPlaceIntoObject()) {
        const std::vector<COutlines*>& selection = document.Selection();
        // The outline tool is enough by itself; otherwise exactly one object must be selected and
        // it must have letters. The size test also keeps front() from being called on an empty
        // selection.
        context.apply = view->GetInputKind() == InputKind::kOutlineTool
            || (selection.size() == 1 && selection.front()->GetLetterCount() != 0);
    }
    return context;
}

bool ShapeContext::ShowsBuiltInShapes(const std::string& category) const
{
    return Any() && IsShapesCategory(category);
}

std::vector<ShapeEntry> CollectShapeEntries(
    const std::string& category, const ShapeContext& context, std::vector<CCustom*>* customs)
{
    std::vector<ShapeEntry> entries;
    // Adds to both vectors in one place, so that entry i and custom i belong together; a built-in
    // shape takes a null place among the customs.
    const auto add = [&](ShapeEntry entry, CCustom* custom) {
        entries.push_back(std::move(entry));
        if (customs)
            customs->push_back(custom);
    };
    if (context.ShowsBuiltInShapes(category))
        for (const BuiltInEntry& builtIn : kBuiltInEntries)
            add({LookupText(builtIn.text), 0, builtIn.shape}, nullptr);
    CCustomFactory* library = Library();
    // The built-in shapes are already in the list at this point, so they are offered even without
    // a library.
    if (!library || category.empty())
        return entries;
    const PatternFillFilter filter = FilterFor(category, context);
    const int count = library->CountPatternFills(filter);
    // Filtered fills are numbered from 1 to count inclusive, unlike the special stitches below,
    // which start at 0.
    for (int n = 1; n <= count; ++n)
        if (CPatternFill* fill = library->GetPatternFillAt(n, filter); fill && IsListed(*fill, context))
            add({fill->PatternName(), fill->CustomKind(), 0}, fill);
    if (ListsDecorativeStitches())
        for (int i = 0; i < library->GetSpecialStitchCount(); ++i)
            if (CSpecialStitch* stitch = library->GetSpecialStitchAt(i); stitch && !stitch->PatternName().empty())
                add({stitch->PatternName(), stitch->CustomKind(), 0}, stitch);
    return entries;
}

// ---------------------------------------------------------------------------------------------------------------
// The flyout

CCustomShapeSelectionDlg::CCustomShapeSelectionDlg(std::function<COru4View*()> activeView, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_activeView(std::move(activeView)), m_list(new QListWidget(this))
{
    // Closing the flyout also deletes it. Qt defers that deletion to the event loop, and the
    // menu's guarded pointer then becomes null.
    setAttribute(Qt::WA_DeleteOnClose);
    // Leaves the active window as it is, so that opening the list does not take the activation
    // from the window in use.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName("CustomShapeFlyout");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The flyout is exactly as high as its rows, one row included.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    // Lets the list shrink below its usual minimum size, which a flyout of one row needs.
    m_list->setMinimumSize(1, 1);
    layout->addWidget(m_list);
    m_list->setFrameStyle(QFrame::Panel | QFrame::Plain);
    m_list->setLineWidth(kFrameWidth);
    m_list->setIconSize(QSize(kImageWidth, kImageHeight));
    m_list->setUniformItemSizes(true);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QObject::connect(
        m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Choose(m_list->row(item)); });
    QObject::connect(
        m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { Choose(m_list->row(item)); });
    resize(kMinimumWidth, 0);
    // Installed on the application rather than on the list, so that presses and moves meant for
    // other widgets are seen too.
    qApp->installEventFilter(this);
}

CCustomShapeSelectionDlg::~CCustomShapeSelectionDlg()
{
    qApp->removeEventFilter(this);
}

// Asks for the library's count through the filter without building entries or thumbnails. An empty
// category gives 0, which is how ShowFor() is told to hide the list.
int CCustomShapeSelectionDlg::EntryCount(const ShapeContext& context) const
{
    CCustomFactory* library = Library();
    int count = library && !m_category.empty() ? library->CountPatternFills(FilterFor(m_category, context)) : 0;
    if (context.ShowsBuiltInShapes(m_category))
        count += kBuiltInShapeCount;
    return count;
}

void CCustomShapeSelectionDlg::ShowFor(const std::string& category, const QRect& item)
{
    m_category = category;
    m_item = item;
    // The call may come from the timer, after the pointer has moved on. A list that is already
    // open then stays on screen.
    if (!item.contains(QCursor::pos()))
        return;
    const int count = EntryCount(ShapeContext::Of(m_activeView()));
    // Five rows, for example, give 16 * 5 + 2 * 2 = 84 pixels.
    const int height = count == 0 ? 0 : count == 1 ? kSingleRowHeight : kRowHeight * count + 2 * kFrameWidth;
    if (height == 0) {
        // Hiding, unlike closing, does not delete the flyout, so it can be shown again for the
        // next category.
        hide();
        return;
    }
    Populate();
    // Wide enough for the longest name beside its thumbnail.
    int width = kMinimumWidth;
    // Thumbnail, margins and frame take 16 + 24 + 4 = 44 pixels. A name 120 pixels wide therefore
    // gives 164, and names up to 96 pixels leave the minimum of 140.
    for (const ShapeEntry& entry : m_entries)
        width = std::max(width,
            m_list->fontMetrics().horizontalAdvance(QString::fromStdString(entry.name)) + kImageWidth + 2 * kTextMargin
                + 2 * kFrameWidth);
    // Kept on the desktop: moved left of the menu near the right edge, and up near the bottom.
    QRect place = item;
    // Null when the item's centre lies on no screen; the primary screen is used then.
    const QScreen* screen = QGuiApplication::screenAt(item.center());
    const QRect desktop = screen ? screen->geometry() : QGuiApplication::primaryScreen()->geometry();
    if (place.right() > desktop.right())
        place.translate(desktop.right() - place.left() - width, 0);
    // With the desktop's bottom at 1079, a top of 1020 and a height of 84, the end would be 1104,
    // so the place moves up by 25 to 995.
    if (place.top() + height > desktop.bottom())
        place.translate(0, desktop.bottom() - (place.top() + height));
    // QRect::right() is the last column inside the rectangle, so one more puts the list directly
    // beside it.
    setGeometry(place.right() + 1, place.top(), width, height);
    show();
    raise();
}

void CCustomShapeSelectionDlg::Populate()
{
    m_list->clear();
    std::vector<CCustom*> customs;
    // Refilled together with the list, because a row number is used as an index into these entries
    // when a shape is chosen.
    m_entries = CollectShapeEntries(m_category, ShapeContext::Of(m_activeView()), &customs);
    COru4View* view = m_activeView();
    COru4DocInterface* document = view ? &view->Document() : nullptr;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        auto* item = new QListWidgetItem(
            QIcon(EntryThumbnail(m_entries[i], customs[i], document)), QString::fromStdString(m_entries[i].name));
        // Fixes the row height to the value ShowFor() calculates with, whatever the font would ask
        // for.
        item->setSizeHint(QSize(item->sizeHint().width(), kRowHeight));
        m_list->addItem(item);
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

// A row outside the entries, such as the -1 that stands for no row, is ignored.
void CCustomShapeSelectionDlg::Choose(int row)
{
    if (row < 0 || row >= static_cast<int>(m_entries.size()))
        return;
    // Copied before the flyout closes, so the choice does not depend on the list's own data
    // afterwards.
    const ShapeEntry entry = m_entries[row];
    close();
    ChooseShape(m_activeView(), entry);
}

bool CCustomShapeSelectionDlg::PressIsInsideList(const QPoint& global) const
{
    return isVisible() && QRect(m_list->mapToGlobal(QPoint(0, 0)), m_list->size()).contains(global);
}

// Returning true swallows the event and returning false lets it go on to its receiver.
bool CCustomShapeSelectionDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Qt delivers a mouse event to the native window object before the widget. Passing over what
    // is not a widget keeps one press from being handled twice.
    if (!isVisible() || !watched->isWidgetType())
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The event may belong to any widget, so its position is compared in screen coordinates.
    const QPoint global = mouse->globalPosition().toPoint();
    QWidget* popup = QApplication::activePopupWidget();
    if (type == QEvent::MouseMove) {
        // While the category menu holds the mouse, the row under the pointer is marked.
        if (popup && PressIsInsideList(global))
            if (QListWidgetItem* item = m_list->itemAt(m_list->viewport()->mapFromGlobal(global)))
                m_list->setCurrentItem(item);
        return false;
    }
    if (PressIsInsideList(global)) {
        // With no menu open the press reaches the list normally, and its click signal makes the
        // choice.
        if (!popup)
            return false;
        // The category menu holds the mouse: the press chooses the row under it and closes the menu.
        QListWidgetItem* item = m_list->itemAt(m_list->viewport()->mapFromGlobal(global));
        popup->close();
        // A press inside the list but on no row, on its frame for instance, closes the menu
        // without choosing.
        if (item)
            Choose(m_list->row(item));
        return true;
    }
    // A press outside the list is consumed whichever widget it was meant for, including the
    // category menu.
    close();
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// The category menu

CCustomMenuDlg::CCustomMenuDlg(std::function<COru4View*()> activeView, QObject* parent)
    : QObject(parent), m_activeView(std::move(activeView))
{
    // Each highlighted category restarts this timer, so sweeping over several items within 500 ms
    // opens the list for the last one alone.
    m_timer.setSingleShot(true);
    m_timer.setInterval(kFlyoutDelayMs);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { ShowPending(); });
}

CCustomShapeSelectionDlg& CCustomMenuDlg::Flyout()
{
    // Also true after an earlier flyout was closed and deleted, so a new one is made on demand.
    if (!m_flyout) {
        // The flyout belongs to the main window, so that it goes with it.
        COru4View* view = m_activeView();
        m_flyout = new CCustomShapeSelectionDlg(m_activeView, view ? view->window() : nullptr);
    }
    return *m_flyout;
}

void CCustomMenuDlg::CloseFlyout()
{
    if (m_flyout)
        m_flyout->close();
}

void CCustomMenuDlg::FillMenu(QMenu& menu, const ShapeContext& context)
{
    if (!context.Any())
        return;
    // This action gets no data, which is how Highlighted() and ShowMenu() tell it from a category.
    if (CustomShapePlacement().CanPlaceClipboard())
        QObject::connect(menu.addAction(QString::fromStdString(LookupText(IDS_SHAPE_CLIPBOARD))), &QAction::triggered,
            &menu, [this] {
                CloseFlyout();
                // Choosing the clipboard replaces the current shape with an empty one, with no
                // name and no built-in number.
                CustomShapePlacement().SetCurrentShape({});
                if (COru4View* view = m_activeView(); view && view->GetInputMode() != InputModeCode::kCustomShape)
                    view->SelectCustomShapeInput();
            });
    CCustomFactory* library = Library();
    for (const std::string& category : SortedCategories(library)) {
        // Counted the same way as in EntryCount(), so a category that would open an empty list is
        // left out of the menu.
        int count = library ? library->CountPatternFills(FilterFor(category, context)) : 0;
        if (context.ShowsBuiltInShapes(category))
            count += kBuiltInShapeCount;
        if (count > 0) {
            // QMenu shows the text after a tab in its shortcut column, which puts the arrow at the
            // right. The plain category name is therefore kept in the action's data.
            QAction* item = menu.addAction(QString::fromStdString(category + "\t>"));
            item->setData(QString::fromStdString(category));
        }
    }
}

void CCustomMenuDlg::Highlighted(QMenu& menu, QAction* action)
{
    if (!action->data().isValid()) {
        // The clipboard has no list of its own: the flyout gives way to it at once.
        m_timer.stop();
        Flyout().ShowFor({}, ItemRect(menu, action));
        return;
    }
    m_pending = action->data().toString().toStdString();
    m_menu = &menu;
    m_pendingItem = action;
    // Starting a timer that is already running begins its interval again.
    m_timer.start();
}

void CCustomMenuDlg::ShowPending()
{
    // The item's place is taken now: a menu that opened under the pointer highlights before it has its place.
    if (m_menu && m_pendingItem)
        m_itemRect = ItemRect(*m_menu, m_pendingItem);
    Flyout().ShowFor(m_pending, m_itemRect);
}

// The action's geometry is relative to the menu, while ShowFor() compares it with the pointer's
// position on the screen.
QRect CCustomMenuDlg::ItemRect(QMenu& menu, QAction* action)
{
    return menu.actionGeometry(action).translated(menu.mapToGlobal(QPoint(0, 0)));
}

bool CCustomMenuDlg::ShowMenu(const QRect& button)
{
    Flyout();
    QMenu menu;
    FillMenu(menu, ShapeContext::Of(m_activeView()));
    if (menu.isEmpty())
        return false;
    // The menu itself is the connection's context, so the connection ends with this local menu.
    QObject::connect(&menu, &QMenu::hovered, &menu, [this, &menu](QAction* action) { Highlighted(menu, action); });
    // A category item only opens its flyout; choosing it closes the flyout as any other choice does.
    QObject::connect(&menu, &QMenu::triggered, &menu, [this](QAction* action) {
        if (action->data().isValid())
            CloseFlyout();
    });
    // Runs its own event loop until the menu closes; the timer and the flyout work during this
    // call.
    menu.exec(QPoint(button.left(), button.bottom() + 1));
    // Keeps a category still waiting from opening its list after the menu has gone. A list already
    // open is left alone.
    m_timer.stop();
    return true;
}

QString CurrentCustomShapeName()
{
    const ICustomShapePlacement& placement = CustomShapePlacement();
    if (!placement.HasCurrentShape())
        return QString();
    const CurrentCustomShape& shape = placement.CurrentShape();
    // A library custom is recognised by a name together with built-in number 0. Anything else is
    // looked up in the table, and a number not found there gives an empty text.
    if (!shape.name.empty() && shape.builtInShape == 0)
        return QString::fromStdString(shape.name);
    for (const BuiltInEntry& entry : kBuiltInEntries)
        if (entry.shape == shape.builtInShape)
            return QString::fromStdString(LookupText(entry.text));
    return QString();
}

} // namespace corvantia
