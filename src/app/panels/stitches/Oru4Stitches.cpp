/*
 * Shows the stitches of a document's design as table rows and keeps row selection and document
 * selection in step, both ways. Document hints arrive in OnUpdate, which rebuilds the rows through
 * the model and selects those that match the document; user selection arrives in selectionChanged,
 * which writes stitches and objects back and broadcasts the change. The shared flag m_bUpdating
 * separates the two directions: while it is set, selection changes stay inside the list. Column
 * kinds live in the model, while widths and visual order live in the header, and both are saved to
 * and loaded from the settings profile.
 */
#include "app/panels/stitches/Oru4Stitches.h"

#include "app/panels/tree/TreeImages.h"
#include "document/Oru4Doc.h"
#include "document/UpdateHints.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "platform/host/Host.h"
#include "platform/settings/SettingsProfile.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <algorithm>

namespace corvantia {

namespace {

constexpr const char* kSection = "Stitches";
// A stored layout with a different version is ignored on loading, so this has to change whenever
// the meaning of the stored entries does.
constexpr int kLayoutVersion = 1;
constexpr int kProgramProperties = 33063;
constexpr int kEditMode = 1;
constexpr int kEditDelete = 33016;
constexpr int kDrawToStitch = 46198;
constexpr int kAltStep = 10;
constexpr int kCtrlStep = 100;
constexpr int kRowHeight = 17;
/// Selected rows: focused and unfocused backgrounds.
const QColor kFocusedSelection(51, 153, 255);
const QColor kUnfocusedSelection(100, 100, 100);

// Both ends count as inside, so InRange(45009, 45001, 45009) is true.
bool InRange(int hint, int first, int last)
{
    return hint >= first && hint <= last;
}

/// Hints after which the list stays as it is.
bool IgnoresHint(int hint)
{
    return InRange(hint, 45001, 45009) || InRange(hint, 45012, 45018) || InRange(hint, 45100, 45105) || hint == 45203
        || hint == 45308 || InRange(hint, 45402, 45407) || hint == 45410 || InRange(hint, 45500, 45526)
        || InRange(hint, 45600, 45611);
}

/// Hints that change only which rows are selected.
bool SelectionHint(int hint)
{
    // OnUpdate passes this result on as keepCount. A hint listed here lets the model skip its
    // reset, but a changed row count still forces one.
    return hint == 45202 || hint == 45205 || InRange(hint, 45310, 45314) || hint == 45400 || hint == 45401
        || hint == 45408 || hint == 45409;
}

} // namespace

// The model

StitchListModel::StitchListModel(QObject* parent) : QAbstractTableModel(parent)
{
}

void StitchListModel::SetKinds(std::vector<int> kinds)
{
    beginResetModel();
    m_kinds = std::move(kinds);
    endResetModel();
}

// The new column takes the next logical index, so with five kinds shown it becomes column 5. Qt
// requires the begin call before the vector changes and the end call after it, or attached views
// and headers lose track of the columns.
void StitchListModel::AppendKind(int kind)
{
    const int column = static_cast<int>(m_kinds.size());
    beginInsertColumns({}, column, column);
    m_kinds.push_back(kind);
    endInsertColumns();
}

void StitchListModel::RemoveColumn(int column)
{
    if (column < 0 || column >= static_cast<int>(m_kinds.size()))
        return;
    beginRemoveColumns({}, column, column);
    m_kinds.erase(m_kinds.begin() + column);
    endRemoveColumns();
}

// Collects the rows from the document and returns which of them should be selected. The row count
// the view sees is m_nShownRows, not the live count in m_rows, so it changes only inside a model
// reset.
StitchRows::Selection StitchListModel::Rebuild(COru4Doc* document, bool keepCount)
{
    // When the count is unchanged the view needs no reset and keeps its scroll position. If 120
    // rows are shown and the new build gives 121, the code falls through and builds again inside
    // the reset, so the view never sees a count it was not told about.
    if (keepCount) {
        StitchRows::Selection selection = m_rows.Build(document);
        if (m_rows.RowCount() == m_nShownRows)
            return selection;
    }
    beginResetModel();
    StitchRows::Selection selection = m_rows.Build(document);
    m_nShownRows = m_rows.RowCount();
    endResetModel();
    return selection;
}

int StitchListModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent gets 0, as Qt expects of flat models.
    return parent.isValid() ? 0 : m_nShownRows;
}

int StitchListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_kinds.size());
}

QVariant StitchListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= static_cast<int>(m_kinds.size()))
        return {};
    const int kind = m_kinds[static_cast<std::size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(m_rows.CellText(index.row(), kind));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            (StitchRows::IsRightAligned(kind) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::DecorationRole: {
        // The picture belongs to logical column 0, so it travels with that column when the user
        // drags it elsewhere.
        if (index.column() != 0)
            return {};
        const int image = m_rows.RowImage(index.row());
        if (image < 0)
            return {};
        // Created when the first picture is drawn and then shared by all models of this class.
        static const TreeImages pictures;
        return pictures.FixedImage(image);
    }
    default:
        return {};
    }
}

QVariant StitchListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(m_kinds.size()))
        return {};
    const int kind = m_kinds[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole)
        return QString::fromStdString(StitchRows::ColumnTitle(kind));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            (StitchRows::IsRightAligned(kind) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

// The list

COru4Stitches::COru4Stitches(bool inTreeFrame, QWidget* parent)
    : QTableView(parent), m_model(new StitchListModel(this)), m_bInTreeFrame(inTreeFrame)
{
    setObjectName("StitchList");
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setIconSize(QSize(16, 15));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this, &COru4Stitches::ShowHeaderMenu);
    // Connected before the layout is loaded, so widths and moves applied by LoadColumnLayout can
    // also schedule a save. ScheduleLayoutSave folds them into one.
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { ScheduleLayoutSave(); });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { ScheduleLayoutSave(); });

    QPalette colours = palette();
    colours.setColor(QPalette::Active, QPalette::Highlight, kFocusedSelection);
    colours.setColor(QPalette::Inactive, QPalette::Highlight, kUnfocusedSelection);
    colours.setColor(QPalette::Active, QPalette::HighlightedText, Qt::white);
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    setPalette(colours);

    std::vector<int> kinds;
    for (int kind = 0; kind < kStitchColumnKinds; ++kind)
        kinds.push_back(kind);
    m_model->SetKinds(kinds);
    // At this point column and kind are the same number, because the kinds were just added in
    // order. After LoadColumnLayout that no longer holds and widths have to be looked up by kind.
    for (int column = 0; column < kStitchColumnKinds; ++column)
        setColumnWidth(column, StitchRows::DefaultWidth(column));
    LoadColumnLayout();
}

COru4Stitches::~COru4Stitches()
{
    // The document holds a pointer to this observer, so it has to be taken out before the list
    // goes away.
    if (m_document)
        m_document->RemoveObserver(this);
}

// Attaching moves the observer registration from the old document to the new one and rebuilds the
// rows. A null document, or one that is not a COru4Doc, leaves the list empty. Detaching with a
// null target drops whatever is attached, while detaching a document other than the attached one
// does nothing. The result is 0 in every case.
int COru4Stitches::AttachDocument(bool detach, COru4DocInterface* document)
{
    auto* target = dynamic_cast<COru4Doc*>(document);
    if (!detach) {
        if (target == m_document)
            return 0;
        if (m_document)
            m_document->RemoveObserver(this);
        m_document = target;
        if (m_document)
            m_document->AddObserver(this);
        RebuildRows(false);
    } else if (m_document && (!target || target == m_document)) {
        m_document->RemoveObserver(this);
        m_document = nullptr;
        RebuildRows(false);
    }
    return 0;
}

void COru4Stitches::Broadcast(int hint, COutlines* object)
{
    if (m_document)
        m_document->UpdateViews(this, hint, object);
}

void COru4Stitches::OnUpdate(COru4Doc& document, const CDocumentObserver*, int hint, COutlines*)
{
    // Hints are dropped while the list is hidden; showEvent makes up for them with a full rebuild.
    if (&document != m_document || !m_bVisible || IgnoresHint(hint))
        return;
    // This hint needs only a repaint: rows, count and selection stay as they are.
    if (hint == 45315) {
        viewport()->update();
        return;
    }
    RebuildRows(SelectionHint(hint));
}

// Brings the list in line with the document without writing anything back. m_bUpdating is a plain
// flag and not a counter, so calling this while a caller has it set ends the caller's suppression
// as well.
void COru4Stitches::RebuildRows(bool keepCount)
{
    m_bUpdating = true;
    clearSelection();
    const StitchRows::Selection selection = m_model->Rebuild(m_document, keepCount);
    const int rows = m_model->rowCount({});
    // The rows to select come from the document's selection and are checked against the shown
    // count before they become model indexes.
    const auto valid = [rows](int row) { return row >= 0 && row < rows; };
    if (!selection.rows.empty()) {
        QItemSelection rowsToSelect;
        for (const int row : selection.rows)
            if (valid(row))
                rowsToSelect.select(m_model->index(row, 0), m_model->index(row, m_model->columnCount({}) - 1));
        // All rows go in with one call, so the selection model reports one change instead of one
        // per row.
        selectionModel()->select(rowsToSelect, QItemSelectionModel::Select);
        const int last = selection.rows.back();
        if (valid(last)) {
            // NoUpdate moves the current row, from which the arrow keys start, without touching
            // the selection just made.
            selectionModel()->setCurrentIndex(m_model->index(last, 0), QItemSelectionModel::NoUpdate);
            scrollTo(m_model->index(last, 0), QAbstractItemView::EnsureVisible);
        }
    } else if (valid(selection.focusRow)) {
        // With nothing selected, the focus row only becomes current and is scrolled into view; it
        // is not highlighted.
        selectionModel()->setCurrentIndex(m_model->index(selection.focusRow, 0), QItemSelectionModel::NoUpdate);
        scrollTo(m_model->index(selection.focusRow, 0), QAbstractItemView::EnsureVisible);
    }
    viewport()->update();
    m_bUpdating = false;
}

// Selection into the document

void COru4Stitches::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // The base class goes first so that the view repaints the changed rows even when the document
    // is left alone. Deselected rows are handled before selected ones: a click that moves from row
    // 8 to row 12 first takes the stitch of row 8 out of the document's list, then adds that of
    // row 12.
    QTableView::selectionChanged(selected, deselected);
    if (m_bUpdating || !m_document)
        return;
    if (!deselected.isEmpty())
        RowsDeselected(deselected);
    for (const QItemSelectionRange& range : selected) {
        if (range.top() == range.bottom())
            RowSelected(range.top());
        else
            RangeSelected(range.top(), range.bottom());
    }
}

/// Rows that lose their selection clear the points selected in the view. When no row stays selected, a single
/// selected stitch becomes the current stitch and the stitches are deselected; otherwise each row's stitch is.
void COru4Stitches::RowsDeselected(const QItemSelection& deselected)
{
    const std::vector<COutlines*>& selection = m_document->Selection();
    if (!selection.empty())
        Broadcast(HintPointsDeselected, selection.front());
    // The selection model already holds the new state here, so this asks whether anything is left
    // after the change.
    if (!selectionModel()->hasSelection()) {
        auto& stitches = m_document->SelectedStitches();
        if (stitches.empty())
            return;
        if (stitches.size() == 1)
            m_document->CurrentStitches() = {stitches.front()};
        stitches.clear();
        Broadcast(HintPointsDeselected);
        return;
    }
    for (const QItemSelectionRange& range : deselected)
        for (int row = range.top(); row <= range.bottom(); ++row)
            RowDeselected(row);
}

// Takes one row's stitch out of the document's selected stitches. Rows that stand for no stitch,
// and stitches not in the list, are passed over without a broadcast.
void COru4Stitches::RowDeselected(int row)
{
    StitchRows::Place place;
    if (!RowToStitch(row, place))
        return;
    auto& stitches = m_document->SelectedStitches();
    CExpandedPoint* stitch = place.object->GetStitchAndPart(place.stitch, nullptr);
    const auto found = std::find(stitches.begin(), stitches.end(), stitch);
    if (found == stitches.end())
        return;
    stitches.erase(found);
    Broadcast(HintPointsDeselected, place.object);
}

// Writes a single newly selected row into the document. RowToStitch can return false and still
// fill in the object; such a row selects the object itself, and a row without an object changes
// nothing.
void COru4Stitches::RowSelected(int row)
{
    StitchRows::Place place;
    const bool stitchRow = RowToStitch(row, place);
    if (!place.object)
        return;
    if (!stitchRow) {
        SelectObjectFromRow(place.design, place.object, row, false);
        return;
    }
    // Selected stitches should belong to the one selected object, so the object is switched first
    // if another one, or several, are selected.
    const auto& selection = m_document->Selection();
    if (selection.size() != 1 || selection.front() != place.object)
        SelectObjectFromRow(place.design, place.object, row, true);
    CExpandedPoint* stitch = place.object->GetStitchAndPart(place.stitch, nullptr);
    auto& stitches = m_document->SelectedStitches();
    // The stitch may already be in the list, and adding it twice would upset the counts that other
    // methods compare with 1.
    if (!stitch || std::find(stitches.begin(), stitches.end(), stitch) != stitches.end())
        return;
    stitches.push_back(stitch);
    // The current stitches are kept only while they name the one selected stitch.
    auto& current = m_document->CurrentStitches();
    if (!current.empty()
        && !(stitches.size() == 1 && std::find(current.begin(), current.end(), stitch) != current.end()))
        current.clear();
    // While the view draws up to the chosen stitch, its whole picture changes with it.
    const QAction* drawToStitch = m_commandLookup ? m_commandLookup(kDrawToStitch) : nullptr;
    if (drawToStitch && drawToStitch->isChecked() && m_viewRepaint)
        m_viewRepaint(*m_document);
    else
        Broadcast(HintStitchesSelected, place.object);
}

// Handles a block of rows selected together. Only the two end rows are resolved, and they have to
// belong to the same object.
void COru4Stitches::RangeSelected(int first, int last)
{
    StitchRows::Place start;
    StitchRows::Place end;
    RowToStitch(first, start);
    RowToStitch(last, end);
    if (!start.object || start.object != end.object) {
        // A range across objects collapses to the end away from the selection mark.
        m_bUpdating = true;
        // If the current row is 40 and the range runs from 25 to 40, row 25 is kept; if the
        // current row is 25, row 40 is kept.
        const int mark = currentIndex().row();
        const int keep = mark == last ? first : last;
        clearSelection();
        selectionModel()->setCurrentIndex(m_model->index(keep, 0), QItemSelectionModel::NoUpdate);
        m_bUpdating = false;
        // The flag is off again on purpose: this selection has to pass through selectionChanged so
        // that RowSelected puts the kept row into the document.
        selectionModel()->select(m_model->index(keep, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        return;
    }
    const auto& selection = m_document->Selection();
    if (selection.size() != 1 || selection.front() != start.object)
        SelectObjectFromRow(start.design, start.object, currentIndex().row(), true);
    auto& stitches = m_document->SelectedStitches();
    stitches.clear();
    m_document->CurrentStitches().clear();
    // Both ends are included, so stitches 5 to 9 give five entries. A negative start index is
    // raised to 0, and indexes that yield no stitch are skipped. One broadcast then covers the
    // whole range.
    for (int index = std::max(start.stitch, 0); index <= end.stitch; ++index)
        if (CExpandedPoint* stitch = start.object->GetStitchAndPart(index, nullptr))
            stitches.push_back(stitch);
    Broadcast(HintStitchesSelected, start.object);
}

// Makes the row's object the document's selection, switching the current design if needed. With
// add the object is appended directly; without it, SelectGroupOf brings in the group. Null
// arguments or no document make it a no-op.
void COru4Stitches::SelectObjectFromRow(CDesign* design, COutlines* object, int row, bool add)
{
    if (!m_document || !object || !design)
        return;
    m_bUpdating = true;
    // The index list is a copy, so deselecting inside the loop does not disturb it. The given row
    // stays selected, and the flag keeps these changes from reaching RowsDeselected.
    const QModelIndexList rows = selectionModel()->selectedRows();
    for (const QModelIndex& index : rows)
        if (index.row() != row)
            selectionModel()->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    m_bUpdating = false;
    if (m_document->ClearSelection())
        Broadcast(HintSelectionCleared);
    // The design has to be current before the object is added, since the selection that follows is
    // made in it.
    if (design != m_document->GetCurrentDesign()) {
        m_document->SetCurrentDesign(design);
        Broadcast(HintObjectSelected);
    }
    // A row of an object's own selects the object with the rest of its selection group; only one object that
    // comes in alone becomes the one being edited.
    if (add) {
        m_document->Selection().push_back(object);
    } else if (m_document->SelectGroupOf(object) != 1) {
        // More than one object, or none, came in: the views are told and edit mode is not entered.
        Broadcast(HintDesignChanged);
        return;
    }
    m_document->EnterEditMode();
    Broadcast(HintObjectFocused, object);
}

// Keys

bool COru4Stitches::StepStitch(int key, Qt::KeyboardModifiers modifiers, int repeat)
{
    // Shift is left to QTableView, which extends the selection by itself.
    if (modifiers.testFlag(Qt::ShiftModifier) || !m_document)
        return false;
    const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
    // Alt wins when Ctrl is held too. A repeat count of 2 moves 2 rows, 20 with Alt and 200 with
    // Ctrl.
    const int step = repeat
        * (modifiers.testFlag(Qt::AltModifier)            ? kAltStep
                : modifiers.testFlag(Qt::ControlModifier) ? kCtrlStep
                                                          : 1);
    const QModelIndex mark = currentIndex();
    if (!mark.isValid())
        return false;
    // A single selected stitch is remembered as the current one before the list is emptied. The
    // rows are then cleared under the flag, so RowsDeselected does not run for them.
    auto& stitches = m_document->SelectedStitches();
    if (stitches.size() == 1)
        m_document->CurrentStitches() = {stitches.front()};
    stitches.clear();
    m_bUpdating = true;
    clearSelection();
    m_bUpdating = false;
    const StitchRows& rows = m_model->Rows();
    const int count = m_model->rowCount({});
    int target = 0;
    if (forward) {
        // The step is clamped first, then moves on past rows that hold no stitch. With 200 rows,
        // Alt and Down from row 195 stops at 199; Down from row 10 lands on 12 if row 11 is an
        // object's row. At either end of the list the search stops even on a row without a stitch.
        target = std::min(mark.row() + step, count - 1);
        while (target < count - 1 && !rows.IsStitchRow(target))
            ++target;
    } else {
        target = std::max(mark.row() - step, 0);
        while (target > 0 && !rows.IsStitchRow(target))
            --target;
    }
    const QModelIndex index = m_model->index(target, 0);
    // Runs with the flag off, so RowSelected updates the document. Because the selection was
    // cleared above, this counts as a change even when the target is the row the step started
    // from.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
    return true;
}

void COru4Stitches::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (StepStitch(event->key(), event->modifiers()))
            return;
        break;
    case Qt::Key_Delete:
        if (DeleteKey())
            return;
        break;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // QTableView chooses the row for a page move and may land on one without a stitch. If
        // stitches were selected before and none are now, one more step in the same direction
        // looks for the next stitch row.
        const bool hadStitches = m_document && !m_document->SelectedStitches().empty();
        QTableView::keyPressEvent(event);
        if (hadStitches && m_document->SelectedStitches().empty())
            StepStitch(event->key() == Qt::Key_PageUp ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier, 1);
        return;
    }
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

/// Delete clears the view's selected points; with stitches of one expanded-stitch object selected, or of one object
/// while the document edits, it runs Edit/Delete on them.
bool COru4Stitches::DeleteKey()
{
    if (!m_document || m_document->Selection().empty())
        return false;
    const std::vector<COutlines*>& selection = m_document->Selection();
    // This is sent before the remaining checks, so the views hear it even when the key is then
    // handed on to QTableView.
    Broadcast(HintPointsDeselected, selection.front());
    if (selection.size() != 1 || !selection.front() || m_document->SelectedStitches().empty())
        return false;
    if (selection.front()->ObjectType() != ObjectTypeCode::kExpandedStitches && m_document->GetEditMode() != kEditMode)
        return false;
    if (QAction* remove = m_commandLookup ? m_commandLookup(kEditDelete) : nullptr; remove && remove->isEnabled())
        remove->trigger();
    // The key counts as handled even if the command was not found or is disabled.
    return true;
}

// Opens the properties command for the stitch under the pointer. This needs exactly one selected
// stitch, an unlocked object, a stitch that is not a sequin eject, and either edit mode or an
// expanded-stitch object.
void COru4Stitches::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    StitchRows::Place place;
    if (!index.isValid() || !m_document || !RowToStitch(index.row(), place))
        return;
    const CExpandedPoint* stitch = place.object->GetStitchAndPart(place.stitch, nullptr);
    const bool sequinEject = stitch && static_cast<unsigned char>(stitch->GetFunction()) == ExpandedFunction::Sequin;
    const bool editable
        = m_document->GetEditMode() == kEditMode || place.object->ObjectType() == ObjectTypeCode::kExpandedStitches;
    if (m_document->SelectedStitches().size() != 1 || sequinEject || place.object->m_bLocked || !editable)
        return;
    if (QAction* properties = m_commandLookup ? m_commandLookup(kProgramProperties) : nullptr;
        properties && properties->isVisible() && properties->isEnabled())
        properties->trigger();
}

void COru4Stitches::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    if (!m_bVisible) {
        // Set before the rebuild, and tested so that a repeated show event does not build the rows
        // twice.
        m_bVisible = true;
        RebuildRows(false);
    }
}

void COru4Stitches::hideEvent(QHideEvent* event)
{
    QTableView::hideEvent(event);
    m_bVisible = false;
    // Hidden, the list hears no hints, so it lets go of the objects; showing it counts the rows again.
    m_bUpdating = true;
    // Only the rows are emptied. The document stays attached, so the next showEvent can fill the
    // list again from m_document.
    m_model->Rebuild(nullptr, false);
    m_bUpdating = false;
}

// Column layout

std::string COru4Stitches::Key(const std::string& name) const
{
    // The two lists keep separate entries in the same section, for example "ShownCount" and
    // "TreeShownCount".
    return m_bInTreeFrame ? "Tree" + name : name;
}

// Restores kinds, widths and order, in that sequence. When the stored version does not match, the
// list keeps the columns it already has.
void COru4Stitches::LoadColumnLayout()
{
    const SettingsProfile& profile = CurrentHost().Profile();
    if (profile.GetInt(kSection, Key("Version"), -1) != kLayoutVersion)
        return;
    const int count = profile.GetInt(kSection, Key("ShownCount"), 0);
    std::vector<int> kinds;
    for (int i = 0; i < count; ++i) {
        // A repeated kind is dropped like an unknown one, since toggling and the header menu
        // expect each kind at most once.
        const int kind = profile.GetInt(kSection, Key("StitchTabIdxMap" + std::to_string(i)), -1);
        // A kind that a damaged file names is dropped.
        if (kind >= 0 && kind < kStitchColumnKinds && std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
            kinds.push_back(kind);
    }
    // This has to come before the widths and moves, which apply to the sections that the reset
    // creates.
    m_model->SetKinds(kinds);
    QHeaderView* header = horizontalHeader();
    const int columns = static_cast<int>(kinds.size());
    for (int i = 0; i < columns; ++i) {
        const int width = profile.GetInt(kSection, Key("StitchTabWidth" + std::to_string(i)), -1);
        setColumnWidth(i, width >= 0 ? width : StitchRows::DefaultWidth(kinds[static_cast<std::size_t>(i)]));
    }
    // Entry i of the order is the column shown at position i.
    for (int position = 0; position < columns; ++position) {
        // Positions are filled from left to right. The order 2, 0, 1 moves column 2 to the front,
        // after which columns 0 and 1 already stand where they belong. An entry outside the
        // columns falls back to the column with the position's own number.
        int column = profile.GetInt(kSection, Key("StitchTabOrder" + std::to_string(position)), -1);
        if (column < 0 || column >= columns)
            column = position;
        const int from = header->visualIndex(column);
        if (from != position)
            header->moveSection(from, position);
    }
}

void COru4Stitches::SaveColumnLayout() const
{
    SettingsProfile& profile = CurrentHost().Profile();
    profile.WriteInt(kSection, Key("Version"), kLayoutVersion);
    const QHeaderView* header = horizontalHeader();
    const auto& kinds = m_model->Kinds();
    // The index has two meanings here: the width belongs to logical column j, while the order
    // entry names the logical column shown at visual position j. LoadColumnLayout reads them the
    // same way.
    for (int j = 0; j < static_cast<int>(kinds.size()); ++j) {
        profile.WriteInt(kSection, Key("StitchTabWidth" + std::to_string(j)), columnWidth(j));
        profile.WriteInt(kSection, Key("StitchTabOrder" + std::to_string(j)), header->logicalIndex(j));
    }
    // Entries left over from a wider layout are not erased, but loading stops at this count and
    // does not read them.
    profile.WriteInt(kSection, Key("ShownCount"), static_cast<int>(kinds.size()));
    for (int j = 0; j < static_cast<int>(kinds.size()); ++j)
        profile.WriteInt(kSection, Key("StitchTabIdxMap" + std::to_string(j)), kinds[static_cast<std::size_t>(j)]);
}

// Dragging a column edge sends many resize signals. The first one queues a save for when control
// returns to the event loop, and the rest are absorbed while it is pending.
void COru4Stitches::ScheduleLayoutSave()
{
    if (m_bSavePending)
        return;
    m_bSavePending = true;
    // Passing this as the context makes Qt drop the call if the list is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_bSavePending = false;
        SaveColumnLayout();
    });
}

// Shows or hides one kind and saves at once. A kind shown again goes to the end: hiding 1 in {0,
// 1, 4} and showing it again gives {0, 4, 1}.
void COru4Stitches::ToggleColumnKind(int kind)
{
    if (kind < 0 || kind >= kStitchColumnKinds)
        return;
    const auto& kinds = m_model->Kinds();
    const auto found = std::find(kinds.begin(), kinds.end(), kind);
    if (found != kinds.end()) {
        m_model->RemoveColumn(static_cast<int>(found - kinds.begin()));
    } else {
        m_model->AppendKind(kind);
        // Kinds() already includes the new kind, so the last index is the column just added.
        setColumnWidth(static_cast<int>(m_model->Kinds().size()) - 1, StitchRows::DefaultWidth(kind));
    }
    SaveColumnLayout();
}

void COru4Stitches::ShowHeaderMenu(const QPoint& at)
{
    QMenu menu(this);
    const auto& kinds = m_model->Kinds();
    for (int kind = 0; kind < kStitchColumnKinds; ++kind) {
        QAction* entry = menu.addAction(QString::fromStdString(StitchRows::ColumnTitle(kind)));
        entry->setCheckable(true);
        entry->setChecked(std::find(kinds.begin(), kinds.end(), kind) != kinds.end());
        // The kind travels with the entry, so the choice does not depend on the entry's place or
        // title.
        entry->setData(kind);
    }
    // exec returns null when the menu is closed without a choice, and the columns then stay
    // unchanged.
    if (QAction* chosen = menu.exec(horizontalHeader()->mapToGlobal(at)))
        ToggleColumnKind(chosen->data().toInt());
}

} // namespace corvantia
