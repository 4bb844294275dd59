#pragma once

#include "app/bars/SizingTabCtrlBar.h"
#include "app/panels/stitches/StitchRows.h"
#include "document/DocumentObserver.h"

#include <QAbstractTableModel>
#include <QTableView>

#include <functional>
#include <string>
#include <vector>

class QAction;

namespace corvantia {

/// The stitch list's rows as a table model: it keeps only the row count and the column kinds, and makes every
/// cell's text when it is drawn.
class StitchListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit StitchListModel(QObject* parent = nullptr);

    StitchRows& Rows() { return m_rows; }
    const StitchRows& Rows() const { return m_rows; }
    /// The column kind that each column shows, left to right in creation order.
    const std::vector<int>& Kinds() const { return m_kinds; }
    void SetKinds(std::vector<int> kinds);
    void AppendKind(int kind);
    void RemoveColumn(int column);

    /// Counts the rows again; with keepCount the row count stays as it is (only the selection changed).
    StitchRows::Selection Rebuild(COru4Doc* document, bool keepCount);

    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    StitchRows m_rows;
    std::vector<int> m_kinds;
    int m_nShownRows = 0;
};

/// The stitch list: every stitch of the active design in sewing order, one row each, with rows for objects and
/// colour changes. It follows the document's hints, shows the selected objects and stitches as selected rows,
/// and selecting rows selects objects and stitches in the document, so that the arrow keys step the current
/// stitch through the design. The user chooses the columns, their order and widths; the layout is kept in the
/// settings, apart for the list in the object tree's frame.
class COru4Stitches final : public QTableView, public CDocumentObserver, public CDockedView {
    Q_OBJECT
public:
    /// With inTreeFrame set the layout keys carry the prefix "Tree".
    explicit COru4Stitches(bool inTreeFrame = false, QWidget* parent = nullptr);
    ~COru4Stitches() override;

    StitchListModel& Model() const { return *m_model; }
    COru4Doc* Document() const { return m_document; }

    // CDockedView
    int AttachDocument(bool detach, COru4DocInterface* document) override;
    // CDocumentObserver
    void OnUpdate(COru4Doc& document, const CDocumentObserver* sender, int hint, COutlines* object) override;

    /// Counts the rows again and selects the rows of the document's selection.
    void RebuildRows(bool keepCount);
    bool RowToStitch(int row, StitchRows::Place& place) const { return m_model->Rows().RowToStitch(row, place); }
    /// Moves the selection to a stitch row further on or back, by the repeat count times 1, 10 with Alt or 100
    /// with Ctrl; false when the list leaves the key to its own handling.
    bool StepStitch(int key, Qt::KeyboardModifiers modifiers, int repeat = 1);
    /// Makes the row's object the document's selection (with add, one more selected object).
    void SelectObjectFromRow(CDesign* design, COutlines* object, int row, bool add);

    void LoadColumnLayout();
    void SaveColumnLayout() const;
    /// The column menu of the header: one entry per column kind, checked while it is shown; toggles the kind.
    void ToggleColumnKind(int kind);
    static std::string GetColumnTitle(int kind) { return StitchRows::ColumnTitle(kind); }

    /// The program's commands the list runs (Properties); unknown ones are left out.
    void SetCommandLookup(std::function<QAction*(int)> lookup) { m_commandLookup = std::move(lookup); }
    /// How the first design view of a document is repainted whole: a chosen stitch does that while the view
    /// draws up to it (Draw To Stitch).
    void SetViewRepaint(std::function<void(COru4Doc&)> repaint) { m_viewRepaint = std::move(repaint); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool DeleteKey();
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    std::string Key(const std::string& name) const;
    void RowSelected(int row);
    void RangeSelected(int first, int last);
    void RowsDeselected(const QItemSelection& deselected);
    void RowDeselected(int row);
    void ShowHeaderMenu(const QPoint& at);
    void ScheduleLayoutSave();
    void Broadcast(int hint, COutlines* object = nullptr);

    StitchListModel* m_model = nullptr;
    COru4Doc* m_document = nullptr;
    bool m_bInTreeFrame = false;
    bool m_bVisible = false;
    bool m_bUpdating = false;
    bool m_bSavePending = false;
    std::function<QAction*(int)> m_commandLookup;
    std::function<void(COru4Doc&)> m_viewRepaint;
};

} // namespace corvantia
