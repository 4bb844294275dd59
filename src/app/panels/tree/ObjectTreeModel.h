#pragma once

#include "app/panels/tree/TreeViewData.h"

#include <QAbstractItemModel>

#include <functional>

namespace corvantia {

/// The items of the object tree as a Qt model over its records. The model only holds structure: texts come from
/// the records when they are drawn. A rebuild walks the records with `Child` and `EndChildren`, which reuse the
/// records already there and tell the view of every row that comes or goes.
class ObjectTreeModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit ObjectTreeModel(QObject* parent = nullptr);
    ~ObjectTreeModel() override;

    /// The project record, parent of the single root item; it is not shown itself.
    Oru4TreeViewData& Top() { return m_top; }
    /// The project item, or null before the first build.
    Oru4TreeViewData* Root() const { return m_top.children.empty() ? nullptr : m_top.children.front().get(); }

    /// The next child of the parent in this pass: the record under the parent's reuse cursor, given the kind and
    /// object when they differ, or a new record at the end.
    Oru4TreeViewData& Child(Oru4TreeViewData& parent, TreeItemKind kind, COutlines* object);
    /// Starts a pass over the parent's children.
    static void BeginChildren(Oru4TreeViewData& parent) { parent.reuse = 0; }
    /// Ends a pass: the children after the cursor are removed.
    void EndChildren(Oru4TreeViewData& parent);
    /// Removes every item.
    void Clear();
    /// Tells the view that every item's text and picture may have changed.
    void RefreshAll();

    QModelIndex IndexOf(const Oru4TreeViewData* record) const;
    static Oru4TreeViewData* RecordOf(const QModelIndex& index);

    /// The text an item shows.
    std::string ItemText(Oru4TreeViewData& record) const;
    /// The text of the document's project item.
    void SetProjectTitle(const std::string& title) { m_projectTitle = title; }
    /// Point rows show their coordinates from this origin.
    void SetOrigin(double x, double y) { m_originX = x, m_originY = y; }
    /// While set, objects with digitised points show an expand button before their rows are built.
    void SetShowsPoints(bool shows) { m_bShowsPoints = shows; }
    /// The text of a point row.
    std::string PointText(const Oru4TreeViewData& record) const;

    /// Called when the user gave a design or group a new name; true when the name was taken.
    std::function<bool(Oru4TreeViewData&, const std::string&)> onRename;

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent) const override;
    bool hasChildren(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const Oru4TreeViewData& RecordAt(const QModelIndex& parent) const;
    std::string ColourText(Oru4TreeViewData& record) const;

    Oru4TreeViewData m_top;
    std::string m_projectTitle;
    double m_originX = 0.0;
    double m_originY = 0.0;
    bool m_bShowsPoints = false;
};

} // namespace corvantia
