/*
 * Shows the library's customs as a list of icons and turns mouse actions on them into the current
 * shape, an insertion in the active view, or a change to the library. The list control only tracks
 * the mouse and passes row numbers to the viewer, which finds the custom through a pointer stored
 * in the row. FillList rebuilds categories and rows for the chosen kind and restores the
 * remembered category and name. It runs lazily: a library change marks the list as unfilled, and a
 * hidden viewer refills when it is next shown. Library notices are queued to the viewer's event
 * loop, so they never rebuild the list in the middle of the caller's work.
 */
#include "app/patterns/SymbolViewer.h"

#include "app/dialogs/SelectNameDlg.h"
#include "app/patterns/SymbolLibrary.h"
#include "app/view/InputKinds.h"
#include "app/view/Oru4View.h"
#include "document/Oru4Doc.h"
#include "document/patterns/Custom.h"
#include "document/patterns/CustomFactory.h"
#include "document/patterns/CustomSave.h"
#include "document/patterns/CustomShapePlacement.h"
#include "platform/host/Prompts.h"
#include "platform/settings/SettingsProfile.h"
#include "properties/values/ListDef.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace corvantia {

namespace {

constexpr const char* kSettingsSection = "Settings";
constexpr const char* kDesignCategoryKey = "LastCustDesignCat";
constexpr const char* kShapeCategoryKey = "LastCustShapeCat";
// The position in the combo box is used directly as the SymbolKind, so the texts must follow the
// order of those constants.
constexpr const char* kKindTexts[SymbolKind::kCount]
    = {"Custom Designs", "Custom Shapes", "Decorative Stitches", "Custom Ties", "Custom Sequin Stitches"};
constexpr const char* kDeleteQuestion = "Are you sure you want to delete this item?";
constexpr int kHintInputMode = 45017;
constexpr int kHintSelectionChanged = 45313;
constexpr int kEditModeEdit = 1;
constexpr int kCustomRole = Qt::UserRole + 1;

// A QImage built on foreign memory does not own it; copy() gives the result its own pixels, so it
// can outlive the Picture. The row length is four bytes per pixel.
QImage ImageOf(const Picture& picture)
{
    return QImage(reinterpret_cast<const uchar*>(picture.Pixels().data()), picture.Width(), picture.Height(),
        picture.Width() * 4, QImage::Format_ARGB32)
        .copy();
}

/// The picture of an item without a thumbnail: a framed swatch crossed by a run of satin stitches.
QPixmap DefaultImage()
{
    QPixmap pixmap(kSymbolThumbnailSize, kSymbolThumbnailSize);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.drawRect(QRectF(4.5, 4.5, 55, 55));
    painter.setPen(QPen(QColor(70, 110, 170), 1.5));
    // Ten slanted lines, starting at x = 12, 16, up to 48; the last ends at 52, inside the frame.
    for (int x = 12; x <= 48; x += 4)
        painter.drawLine(QPointF(x, 20), QPointF(x + 4, 44));
    return pixmap;
}

QIcon IconOf(CCustom& custom)
{
    // Built on the first call rather than at program start, because a QPixmap needs the
    // application object to exist.
    static const QPixmap fallback = DefaultImage();
    const Picture* thumbnail = SymbolThumbnail(custom);
    return QIcon(thumbnail ? QPixmap::fromImage(ImageOf(*thumbnail)) : fallback);
}

std::string WithoutImportMark(const std::string& name)
{
    // Removes a single leading mark; an empty name is tested first because front() needs a
    // character.
    return !name.empty() && name.front() == CCustomFactory::ImportedMark ? name.substr(1) : name;
}

} // namespace

// The list

CSymbolListCtrl::CSymbolListCtrl(CSymbolViewer& viewer, QWidget* parent) : QListWidget(parent), m_viewer(viewer)
{
    setViewMode(QListView::IconMode);
    setIconSize(QSize(kSymbolThumbnailSize, kSymbolThumbnailSize));
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setWordWrap(true);
}

// The base class handles the press first, so selection works as usual; the row and point are then
// noted as a possible start of a drag. A press on empty space stores -1, which keeps
// mouseMoveEvent from starting one.
void CSymbolListCtrl::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    QListWidgetItem* item = itemAt(event->position().toPoint());
    m_nPressedItem = item ? row(item) : -1;
    m_pressPoint = event->position().toPoint();
}

void CSymbolListCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging || m_nPressedItem < 0 || !(event->buttons() & Qt::LeftButton)) {
        if (!m_bDragging)
            QListWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint moved = event->position().toPoint() - m_pressPoint;
    // A small movement still counts as a click. The drag starts only beyond kDragDistance,
    // measured in a straight line from the press.
    if (std::hypot(moved.x(), moved.y()) <= kDragDistance)
        return;
    m_bDragging = true;
    QApplication::setOverrideCursor(Qt::DragCopyCursor);
    // With the mouse grabbed, the release arrives here even when the pointer is over the design
    // view, which is where a drop is meant to end.
    grabMouse();
}

void CSymbolListCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    // A release that ends a drag goes to DropAt alone and is not also reported as a click.
    if (m_bDragging) {
        DropAt(event->globalPosition().toPoint());
        return;
    }
    QListWidget::mouseReleaseEvent(event);
    m_nPressedItem = -1;
    m_pressPoint = QPoint(INT_MAX, INT_MAX);
    if (event->button() != Qt::LeftButton)
        return;
    if (QListWidgetItem* item = itemAt(event->position().toPoint()))
        m_viewer.ItemClicked(row(item));
}

void CSymbolListCtrl::DropAt(QPoint global)
{
    // EndDrag resets the pressed row, so it is saved first. The drag is ended before anything
    // else, so that each early return below leaves the mouse released and the cursor restored.
    const int pressed = m_nPressedItem;
    EndDrag();
    QListWidgetItem* under = itemAt(mapFromGlobal(global));
    // Letting go over the row the drag started from cancels it.
    if (pressed < 0 || (under && row(under) == pressed))
        return;
    CCustom* custom = m_viewer.ItemAt(pressed);
    COru4View* view = m_viewer.ActiveView();
    if (!custom || !view)
        return;
    const QPoint local = view->viewport()->mapFromGlobal(global);

    // Only a drop inside the visible drawing area inserts the custom; elsewhere it has no effect.
    if (view->viewport()->rect().contains(local))
        view->InsertCustomAt(*custom, QPointF(local));
}

// The grab and the override cursor are undone only if a drag set them, because override cursors
// form a stack and an extra restore would remove someone else's. Calling this without a drag just
// clears the pressed row.
void CSymbolListCtrl::EndDrag()
{
    if (m_bDragging) {
        releaseMouse();
        QApplication::restoreOverrideCursor();
    }
    m_bDragging = false;
    m_nPressedItem = -1;
    m_pressPoint = QPoint(INT_MAX, INT_MAX);
}

void CSymbolListCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (QListWidgetItem* item = itemAt(event->position().toPoint()))
        m_viewer.ItemDoubleClicked(row(item));
}

void CSymbolListCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    if (QListWidgetItem* item = itemAt(event->pos()))
        m_viewer.ShowItemMenu(row(item), event->globalPos());
}

// The library is renamed first, and the base class writes the typed text into the row only if that
// succeeded. An empty text or a refused rename leaves the old name on display.
void CSymbolListCtrl::commitData(QWidget* editor)
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    const int current = currentRow();
    if (!edit || edit->text().isEmpty() || current < 0)
        return;
    if (m_viewer.RenameItem(current, edit->text().toStdString()))
        QListWidget::commitData(editor);
}

// The viewer

CSymbolViewer::CSymbolViewer(LibrarySource library, SettingsProfile& profile, ViewSource activeView, QWidget* parent)
    : QWidget(parent), m_library(std::move(library)), m_profile(profile), m_activeView(std::move(activeView))
{
    setObjectName("SymbolViewer");
    m_kind = new QComboBox(this);
    m_category = new QComboBox(this);
    m_list = new CSymbolListCtrl(*this, this);
    m_add = new QPushButton(tr("Add Current..."), this);
    // The kinds are added before the signals are connected, so the change of index from -1 to 0
    // does not fill the list; that waits until the viewer is shown or ShowKind is called.
    for (const char* text : kKindTexts)
        m_kind->addItem(tr(text));
    auto* top = new QHBoxLayout;
    top->addWidget(m_kind, 1);
    top->addWidget(m_category, 1);
    top->addWidget(m_add);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);

    m_categories[SymbolKind::kDesigns] = m_profile.GetString(kSettingsSection, kDesignCategoryKey, "");
    m_categories[SymbolKind::kShapes] = m_profile.GetString(kSettingsSection, kShapeCategoryKey, "");

    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] { OnKindChanged(); });
    // The activated signal comes only from the user, so FillList can rebuild this box without
    // calling itself again. The kind box uses currentIndexChanged instead, because ShowKind sets
    // it from code and relies on the refill.
    connect(m_category, &QComboBox::activated, this, [this] { OnCategoryChanged(); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { OnItemChanged(); });
    connect(m_add, &QPushButton::clicked, this, [this] { OnAddCurrent(); });
    CustomListChanges::SetListener(&CSymbolViewer::HearLibraryChange, this);
}

CSymbolViewer::~CSymbolViewer()
{
    // The listener holds a plain pointer to this viewer, so it must be withdrawn before the viewer
    // is gone.
    CustomListChanges::ClearListener(this);
}

// Merges bursts of changes: the first sets the flag and posts one call, and further ones return
// until that call runs. Three changes before the event loop turns therefore cause one refill.
void CSymbolViewer::HearLibraryChange(void* context)
{
    auto* viewer = static_cast<CSymbolViewer*>(context);
    if (viewer->m_bChangeHeard.exchange(true))
        return;
    QMetaObject::invokeMethod(
        viewer,
        [viewer] {
            // Cleared before the refill, so a change heard during it posts another call instead of
            // being lost.
            viewer->m_bChangeHeard.store(false);
            viewer->LibraryChanged();
        },
        Qt::QueuedConnection);
}

// Does nothing for kinds without categories or when the category is unchanged, so FillList can
// call it on each fill without writing to the profile each time.
void CSymbolViewer::RememberCategory(const std::string& category)
{
    std::string* remembered = RememberedCategory();
    if (!remembered || *remembered == category)
        return;
    *remembered = category;
    // The profile outlives no window reliably at shutdown, so a change is written as it happens.
    m_profile.WriteString(
        kSettingsSection, Kind() == SymbolKind::kDesigns ? kDesignCategoryKey : kShapeCategoryKey, category);
}

int CSymbolViewer::Kind() const
{
    return m_kind->currentIndex();
}

// Null for kinds without categories. Callers that dereference the result directly must have
// checked SymbolKindHasCategories first.
std::string* CSymbolViewer::RememberedCategory()
{
    return SymbolKindHasCategories(Kind()) ? &m_categories[static_cast<std::size_t>(Kind())] : nullptr;
}

std::string* CSymbolViewer::RememberedName()
{
    return SymbolKindHasCategories(Kind()) ? &m_names[static_cast<std::size_t>(Kind())] : nullptr;
}

CCustom* CSymbolViewer::ItemAt(int row) const
{
    QListWidgetItem* item = m_list->item(row);
    return item ? static_cast<CCustom*>(item->data(kCustomRole).value<void*>()) : nullptr;
}

void CSymbolViewer::FillList()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Clearing the list and setting the current item can emit currentRowChanged; the flag makes
    // OnItemChanged ignore that, so a refill does not change the current shape or the remembered
    // name.
    m_bFilling = true;
    m_list->clear();
    m_category->clear();
    std::string category;
    CCustomFactory* library = Library();
    if (library && SymbolKindHasCategories(Kind())) {
        const std::vector<std::string> categories = SymbolCategories(*library, Kind());
        for (const std::string& name : categories)
            m_category->addItem(QString::fromStdString(name));
        const int found = m_category->findText(QString::fromStdString(*RememberedCategory()));
        // A remembered category that no longer exists is replaced by the first one, which is then
        // remembered. With no categories at all the index stays -1 and the remembered value is
        // left alone.
        m_category->setCurrentIndex(found >= 0 ? found : 0);
        if (m_category->currentIndex() >= 0)
            RememberCategory(m_category->currentText().toStdString());
        category = *RememberedCategory();
    }
    m_category->setEnabled(SymbolKindHasCategories(Kind()));
    const std::string* name = RememberedName();
    if (library)
        for (CCustom* custom : SymbolItems(*library, Kind(), category)) {
            // The row holds a plain pointer to the custom, which the library owns, so rows must be
            // rebuilt or removed when customs go away.
            auto* item = new QListWidgetItem(IconOf(*custom), QString::fromStdString(custom->PatternName()));
            item->setData(kCustomRole, QVariant::fromValue(static_cast<void*>(custom)));
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            m_list->addItem(item);
            if (name && !name->empty() && custom->PatternName() == *name)
                m_list->setCurrentItem(item);
        }
    m_bFilling = false;
    m_bFilled = true;
    QApplication::restoreOverrideCursor();
}

// Changing the kind box fills the list through OnKindChanged, so only an unchanged kind that is
// not yet filled needs filling here. Afterwards the current row, if there is one, becomes the
// current shape; without one, `select` chooses between taking the first row and clearing the
// shape.
void CSymbolViewer::ShowKind(int kind, bool select)
{
    if (Kind() != kind)
        m_kind->setCurrentIndex(kind);
    else if (!m_bFilled)
        FillList();
    if (m_list->currentRow() < 0 && m_list->count() > 0) {
        if (select)
            m_list->setCurrentRow(0);
        else
            CustomShapePlacement().SetCurrentShape({});
    }
    // Needed even after setCurrentRow, because OnItemChanged ignores kinds without categories and
    // returns early when there is no active view.
    if (CCustom* custom = ItemAt(m_list->currentRow()))
        MakeCurrent(custom);
}

// A hidden viewer is only marked here; showEvent does the filling.
void CSymbolViewer::LibraryChanged()
{
    m_bFilled = false;
    if (isVisible())
        FillList();
}

void CSymbolViewer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_bFilled)
        FillList();
}

void CSymbolViewer::OnKindChanged()
{
    FillList();
}

void CSymbolViewer::OnCategoryChanged()
{
    RememberCategory(m_category->currentText().toStdString());
    FillList();
}

void CSymbolViewer::OnItemChanged()
{
    if (m_bFilling || !SymbolKindHasCategories(Kind()))
        return;
    COru4View* view = ActiveView();
    CCustom* custom = ItemAt(m_list->currentRow());
    if (!view || !custom)
        return;
    *RememberedName() = custom->PatternName();
    MakeCurrent(custom);
    view->Document().UpdateViews(nullptr, kHintInputMode);
}

void CSymbolViewer::MakeCurrent(CCustom* custom)
{
    CustomShapePlacement().SetCurrentShape({custom->PatternName(), custom->CustomKind(), 0});
}

// Clicking the row that is already current emits no currentRowChanged, so the shape is set again
// here. It matters only while the view is already placing custom shapes; otherwise a click just
// selects.
void CSymbolViewer::ItemClicked(int row)
{
    COru4View* view = ActiveView();
    if (!ItemAt(row) || !SymbolKindHasCategories(Kind()) || !view
        || view->GetInputMode() != InputModeCode::kCustomShape)
        return;
    if (CCustom* selected = ItemAt(m_list->currentRow()))
        MakeCurrent(selected);
    else
        view->SelectPointInput();
    view->Document().UpdateViews(nullptr, kHintInputMode);
}

// Unlike a single click, this works for every kind and switches the view into custom shape input.
void CSymbolViewer::ItemDoubleClicked(int row)
{
    COru4View* view = ActiveView();
    if (!ItemAt(row) || !view)
        return;
    if (CCustom* selected = ItemAt(m_list->currentRow())) {
        MakeCurrent(selected);
        view->SelectCustomShapeInput();
    } else {
        view->SelectPointInput();
    }
    COru4Doc& document = view->Document();
    // With exactly one object selected in edit mode under the outline tool, the selection is kept
    // and only announced; in other cases it is cleared before the shape is placed.
    if (document.Selection().size() == 1 && document.GetEditMode() == kEditModeEdit
        && view->GetInputKind() == InputKind::kOutlineTool) {
        document.UpdateViews(nullptr, kHintSelectionChanged);
        return;
    }
    document.Selection().clear();
    document.UpdateViews(nullptr, kHintInputMode);
}

void CSymbolViewer::ShowItemMenu(int row, QPoint global)
{
    CCustom* custom = ItemAt(row);
    if (!custom)
        return;
    QMenu menu(this);
    QAction* edit = menu.addAction(tr("Edit..."));
    QAction* remove = menu.addAction(tr("Delete..."));
    // Offered only for items without a file; otherwise the action stays null.
    QAction* saveAs = custom->GetFileName().empty() ? menu.addAction(tr("Save As...")) : nullptr;
    // Without a file the item cannot be opened as a document.
    edit->setEnabled(!custom->GetFileName().empty());
    QAction* chosen = menu.exec(global);
    if (chosen == edit)
        EditItem(row);
    else if (chosen == remove)
        DeleteItem(row);
    else if (chosen && chosen == saveAs)
        SaveItemAs(row);
}

void CSymbolViewer::EditItem(int row)
{
    CCustom* custom = ItemAt(row);
    if (!custom || custom->GetFileName().empty() || !m_openFile)
        return;
    m_openFile(custom->GetFileName().string());
    custom->DeleteOutlines();
}

void CSymbolViewer::DeleteItem(int row)
{
    CCustom* custom = ItemAt(row);
    CCustomFactory* library = Library();
    if (!custom || !library)
        return;
    PromptMessage question{kDeleteQuestion, PromptButtons::YesNo, PromptIcon::Question};
    if (CurrentPrompts().Ask(question) != PromptAnswer::Yes)
        return;
    // The row is removed only after the library has deleted the custom; a refusal beeps and leaves
    // the list as it was.
    if (!library->DeleteCustom(custom)) {
        CurrentPrompts().Beep();
        return;
    }
    // The current shape is held by name and might be the one just deleted, so it is cleared.
    CustomShapePlacement().SetCurrentShape({});
    // takeItem hands ownership of the row to the caller, which must delete it.
    delete m_list->takeItem(row);
}

void CSymbolViewer::SaveItemAs(int row)
{
    CCustom* custom = ItemAt(row);
    CCustomFactory* library = Library();
    if (!custom || !library)
        return;
    CSelectNameDlg dialog(this);
    dialog.m_name = WithoutImportMark(custom->PatternName());
    if (dialog.exec() != QDialog::Accepted || dialog.m_name.empty())
        return;
    // Both names are set before the file is written. The row then shows what PatternName returns
    // rather than the typed text.
    custom->SetIDName(dialog.m_name);
    custom->m_strName = dialog.m_name;
    library->SaveCustomPatternFile(*custom);
    if (QListWidgetItem* item = m_list->item(row))
        item->setText(QString::fromStdString(custom->PatternName()));
}

bool CSymbolViewer::RenameItem(int row, const std::string& name)
{
    CCustom* custom = ItemAt(row);
    if (!custom || name.empty() || !RenameCustom(*custom, name))
        return false;
    // FillList finds the row to select by comparing names, so the remembered one has to follow the
    // rename.
    if (std::string* remembered = RememberedName())
        *remembered = custom->PatternName();
    return true;
}

void CSymbolViewer::OnAddCurrent()
{
    if (!ActiveView() || !m_saveDesign)
        return;
    const std::string category = m_category->currentText().toStdString();
    CCustom* selected = ItemAt(m_list->currentRow());
    // The category is passed as a pointer to a local string, valid only during the call, and is
    // null for kinds without categories. With no row selected the name is empty.
    m_saveDesign(CustomTypeOfSymbolKind(Kind()), SymbolKindHasCategories(Kind()) ? &category : nullptr,
        selected ? selected->PatternName() : std::string());
    LibraryChanged();
}

} // namespace corvantia
