/*
 * Serves the object tree to Qt from a hierarchy of records that the model owns. A rebuild goes
 * through each parent with BeginChildren, Child and EndChildren, so records are reused in place
 * and the view hears of rows added or removed at the end. Every index carries a pointer to its
 * record, which is how the Qt overrides get back to the data. Texts are put together on request in
 * ItemText, apart from colour texts, which are kept in the record.
 */
#include "app/panels/tree/ObjectTreeModel.h"

#include "artwork/picture/Image.h"
#include "colors/NeedlePattern.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Outlines.h"
#include "stitches/points/DigitizePoint.h"

#include <cmath>

#include <string>

namespace corvantia {

namespace {

/// Room left at the end of a colour row for its merge button.
constexpr const char* kMergeButtonRoom = "   ";
constexpr const char* kGraphicsListText = "Graphics List";

/// A machine function's title carries its value; a colour change shows its colour alone.
std::string ObjectTitle(COutlines& object)
{
    if (object.ObjectType() == ObjectTypeCode::kColorChange)
        return "Color: " + object.GetColorInfoCopy().FormatText();
    return object.GetName();
}

} // namespace

ObjectTreeModel::ObjectTreeModel(QObject* parent) : QAbstractItemModel(parent)
{
    // The top record stands for Qt's invalid index; its children are the top-level rows.
    m_top.kind = TreeItemKind::Project;
}

ObjectTreeModel::~ObjectTreeModel() = default;

// Matches records by position, not by object: the record under the cursor is given the new object
// when it differs. A reused record keeps its own children until a pass over them ends, so the
// caller has to run that pass as well.
Oru4TreeViewData& ObjectTreeModel::Child(Oru4TreeViewData& parent, TreeItemKind kind, COutlines* object)
{
    if (parent.reuse < parent.children.size()) {
        Oru4TreeViewData& reused = *parent.children[parent.reuse++];
        if (reused.object != object || reused.kind != kind) {
            // Whatever was derived from the old object is dropped, or the row would go on showing
            // its text, picture or point.
            reused.object = object;
            reused.kind = kind;
            reused.picture = nullptr;
            reused.point = nullptr;
            reused.hasPoints = false;
            reused.text.clear();
            reused.cacheSlot = -1;
        }
        reused.expand = -1;
        return reused;
    }
    const int row = static_cast<int>(parent.children.size());
    // Qt requires the announcement before the list changes and the matching end call after it.
    beginInsertRows(IndexOf(&parent), row, row);
    auto record = std::make_unique<Oru4TreeViewData>();
    record->kind = kind;
    record->object = object;
    record->parent = &parent;
    record->row = row;
    // The list holds owning pointers, so records keep their address while it grows and existing
    // indexes stay valid.
    parent.children.push_back(std::move(record));
    endInsertRows();
    ++parent.reuse;
    return *parent.children.back();
}

void ObjectTreeModel::EndChildren(Oru4TreeViewData& parent)
{
    // Removal is from the end only, so the stored row numbers of the remaining records stay right.
    // With five children and the cursor at 3, rows 3 and 4 go.
    const std::size_t kept = parent.reuse;
    if (kept >= parent.children.size())
        return;
    beginRemoveRows(IndexOf(&parent), static_cast<int>(kept), static_cast<int>(parent.children.size()) - 1);
    parent.children.erase(parent.children.begin() + static_cast<std::ptrdiff_t>(kept), parent.children.end());
    endRemoveRows();
}

void ObjectTreeModel::Clear()
{
    beginResetModel();
    // Deletes every record, so record pointers held elsewhere are dead after this call.
    m_top.children.clear();
    m_top.reuse = 0;
    endResetModel();
}

void ObjectTreeModel::RefreshAll()
{
    // Texts and pictures are read as items are drawn; the layout of the rows may change with longer texts.
    emit layoutChanged();
}

QModelIndex ObjectTreeModel::IndexOf(const Oru4TreeViewData* record) const
{
    // Both null and the top record give the invalid index, which makes the project item a
    // top-level row in parent().
    if (!record || record == &m_top)
        return {};
    return createIndex(record->row, 0, const_cast<Oru4TreeViewData*>(record));
}

// Takes the pointer as it is, so the index must come from this model.
Oru4TreeViewData* ObjectTreeModel::RecordOf(const QModelIndex& index)
{
    return index.isValid() ? static_cast<Oru4TreeViewData*>(index.internalPointer()) : nullptr;
}

const Oru4TreeViewData& ObjectTreeModel::RecordAt(const QModelIndex& parent) const
{
    const Oru4TreeViewData* record = RecordOf(parent);
    return record ? *record : m_top;
}

QModelIndex ObjectTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const Oru4TreeViewData& owner = RecordAt(parent);
    if (column != 0 || row < 0 || row >= static_cast<int>(owner.children.size()))
        return {};
    return createIndex(row, 0, owner.children[static_cast<std::size_t>(row)].get());
}

QModelIndex ObjectTreeModel::parent(const QModelIndex& child) const
{
    const Oru4TreeViewData* record = RecordOf(child);
    return record ? IndexOf(record->parent) : QModelIndex();
}

int ObjectTreeModel::rowCount(const QModelIndex& parent) const
{
    return static_cast<int>(RecordAt(parent).children.size());
}

bool ObjectTreeModel::hasChildren(const QModelIndex& parent) const
{
    const Oru4TreeViewData& record = RecordAt(parent);
    // Reports children before any point rows exist, so that the view offers to expand the item and
    // the rows can be built then.
    return !record.children.empty() || (m_bShowsPoints && record.hasPoints);
}

std::string ObjectTreeModel::PointText(const Oru4TreeViewData& record) const
{
    // The heading of a point list, or a row without a point, shows its stored text.
    if (record.kind == TreeItemKind::PointList)
        return record.text;
    const DigitizePoint* point = record.point;
    if (!point)
        return record.text;
    std::string text;
    bool withPosition = true;
    switch (point->GetType()) {
    case 2:
    case 53:
        text = "Straight";
        break;
    case 3:
    case 52:
        text = "Curve";
        break;
    case 7:
    case 8:
        text = point->GetType() == 7 ? "Side 1" : "Side 2";
        // Side points show their label without coordinates.
        withPosition = false;
        break;
    case 31:
        text = "Entry";
        break;
    case 32:
        text = "Exit";
        break;
    case 33:
    case 34:
        text = point->GetType() == 33 ? "Dir 1" : "Dir 2";
        break;
    case 41:
    case 42:
        text = point->GetType() == 41 ? "Width 1" : "Width 2";
        break;
    case 43:
        text = "Circle Center";
        break;
    case 44:
        text = "Circle Radius";
        break;
    case 46:
        text = "Bezier";
        break;
    case 47:
    case 49:
    case 59:
        text = "Spacing";
        break;
    default:
        text = "Outline";
        break;
    }
    if (!withPosition)
        return text;
    // The origin is subtracted before rounding: x 120.6 with origin 100 shows as 21. Halves round
    // away from zero.
    const long x = std::lround(point->GetX() - m_originX);
    const long y = std::lround(point->GetY() - m_originY);
    return text + "  x: " + std::to_string(x) + ", y: " + std::to_string(y);
}

int ObjectTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

std::string ObjectTreeModel::ColourText(Oru4TreeViewData& record) const
{
    // The text is built once and kept; code that gives the record another colour must empty the
    // text to have it rebuilt.
    if (!record.text.empty())
        return record.text;
    const std::string colour = record.colour.FormatText();
    std::string text = colour;
    // A pattern of length 3 whose first used position is 0 reads "R: 12/4 AN: 1", followed by the
    // colour in brackets.
    if (const CNeedlePattern* pattern = record.colour.GetNeedlePattern(); pattern && pattern->GetLength() != 0)
        text = "R: " + std::to_string(pattern->GetLength() * 4)
            + "/4 AN: " + std::to_string(pattern->GetFirstUsedPosition() + 1) + "  (" + colour + ")";
    record.text = text + kMergeButtonRoom;
    return record.text;
}

std::string ObjectTreeModel::ItemText(Oru4TreeViewData& record) const
{
    switch (record.kind) {
    case TreeItemKind::Project:
        return m_projectTitle;
    case TreeItemKind::ColorBlock:
    case TreeItemKind::ColorPart:
        return ColourText(record);
    case TreeItemKind::Picture:
        return record.picture ? record.picture->GetTitle() : record.text;
    case TreeItemKind::GraphicsList:
        return kGraphicsListText;
    case TreeItemKind::PointList:
    case TreeItemKind::Point:
        return PointText(record);
    default:
        break;
    }
    if (!record.object)
        return record.text;
    // A number of zero or less means that the object is shown unnumbered; number 3 puts "3. "
    // before the title.
    if (record.kind == TreeItemKind::Object && record.number > 0)
        return std::to_string(record.number) + ". " + ObjectTitle(*record.object);
    return record.IsDesign() ? record.object->GetName() : ObjectTitle(*record.object);
}

QVariant ObjectTreeModel::data(const QModelIndex& index, int role) const
{
    Oru4TreeViewData* record = RecordOf(index);
    if (!record)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // The editor starts with the bare name, so number and colour prefixes do not end up in a
        // renamed object.
        if (role == Qt::EditRole && record->object)
            return QString::fromStdString(record->object->GetName());
        return QString::fromStdString(ItemText(*record));
    }
    return {};
}

bool ObjectTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Oru4TreeViewData* record = RecordOf(index);
    if (role != Qt::EditRole || !record || !onRename)
        return false;
    const std::string name = value.toString().toStdString();
    // An emptied label cancels the edit.
    if (name.empty())
        return false;
    // The handler does the renaming and may refuse; the view is told of a change only when the
    // name was taken.
    if (!onRename(*record, name))
        return false;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags ObjectTreeModel::flags(const QModelIndex& index) const
{
    const Oru4TreeViewData* record = RecordOf(index);
    if (!record)
        return Qt::NoItemFlags;
    // Items are not selectable for Qt, as the selected state is kept in the records.
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    // Only designs and groups take a new name from the label.
    if (record->IsDesign() && record->object)
        flags |= Qt::ItemIsEditable;
    return flags;
}

} // namespace corvantia
