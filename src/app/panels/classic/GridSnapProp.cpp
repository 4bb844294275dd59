#include "app/panels/classic/GridSnapProp.h"

#include "app/panels/classic/PageControls.h"
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/pages/PageContext.h"
#include "document/pages/PageExchange.h"
#include "geometry/points/Rect2D.h"
#include "objects/core/Outlines.h"
#include "objects/core/design/Design.h"
#include "platform/host/Host.h"
#include "platform/numbers/NumberText.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace corvantia {

namespace {

/// What the page keeps between its instances for the run of the program.
struct SnapSettings {
    int horizontalAnchor = CGridSnapProp::kCentre;
    int verticalAnchor = CGridSnapProp::kCentre;
    bool eachElement = false;
    bool horizontal = false;
    bool vertical = false;
    /// The whole-point spacings the lists were last built for.
    int listSpacingX = 0;
    int listSpacingY = 0;
};

SnapSettings& Remembered()
{
    static SnapSettings settings;
    return settings;
}

/// The top, bottom, left and right of a rectangle whatever the order of its edges.
struct Edges {
    double top, bottom, left, right;
};

Edges EdgesOf(const CRect2D& rect)
{
    return {std::max(rect.top, rect.bottom), std::min(rect.top, rect.bottom), std::min(rect.left, rect.right),
        std::max(rect.left, rect.right)};
}

QButtonGroup* AddAnchors(QWidget* owner, QVBoxLayout* layout, std::initializer_list<const char*> labels)
{
    auto* group = new QButtonGroup(owner);
    int id = 0;
    for (const char* label : labels) {
        auto* radio = new QRadioButton(label, owner);
        group->addButton(radio, id++);
        layout->addWidget(radio);
    }
    return group;
}

/// The wireframe recomputed in place, and every stitch generated again.
constexpr int kWireframeAtOrigin = 4;
constexpr int kGenerateAll = 1;

void MoveAndRestitch(COutlines& object, double dx, double dy)
{
    object.Move(dx, dy);
    object.CalcWireframeAt(CPoint2D(0, 0), kWireframeAtOrigin);
    // Stitches edited by hand moved along with the object; sewing them anew would lose the edits.
    if (object.GetEditingStitches() == 0)
        object.GenerateStitches(kGenerateAll);
}

std::vector<COutlines*> ChildrenOf(const CDesign& design)
{
    std::vector<COutlines*> children;
    for (const auto& child : design.Children())
        children.push_back(child.get());
    return children;
}

bool RectOf(const std::vector<COutlines*>& objects, CRect2D& rect)
{
    bool any = false;
    for (COutlines* object : objects) {
        CRect2D box;
        if (!object || !object->GetBoundingRect(box, 0))
            continue;
        const Edges e = EdgesOf(box);
        if (!any)
            rect = CRect2D(e.left, e.right, e.top, e.bottom);
        else
            rect = CRect2D(std::min(rect.left, e.left), std::max(rect.right, e.right), std::max(rect.top, e.top),
                std::min(rect.bottom, e.bottom));
        any = true;
    }
    return any;
}

} // namespace

CGridSnapProp::CGridSnapProp() : COru4PropertyPage(kPageId, kCaption)
{
    const QString unit = QString::fromStdString(CurrentHost().Units().GetUnitsText(PV_GRID_SIZE));
    const auto column = [this, &unit](const char* title, QCheckBox*& box, QComboBox*& list, QButtonGroup*& anchor,
                            std::initializer_list<const char*> anchors) {
        auto* group = new QGroupBox(this);
        auto* layout = new QVBoxLayout(group);
        box = new QCheckBox(title, group);
        layout->addWidget(box);
        auto* row = new QHBoxLayout;
        list = new QComboBox(group);
        list->setEditable(true);
        list->setInsertPolicy(QComboBox::NoInsert);
        row->addWidget(list, 1);
        row->addWidget(new QLabel(unit, group));
        layout->addLayout(row);
        anchor = AddAnchors(this, layout, anchors);
        return group;
    };
    auto* columns = new QHBoxLayout;
    columns->addWidget(column(
        "&Horizontal", m_horizontal, m_horizontalList, m_horizontalAnchor, {"&Center on", "&Top of", "&Bottom of"}));
    columns->addWidget(
        column("&Vertical", m_vertical, m_verticalList, m_verticalAnchor, {"&Center on", "&Left of", "&Right of"}));
    m_eachElement = new QCheckBox("&Align Each Element in Group", this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(m_eachElement);
    layout->addStretch();

    for (QAbstractButton* box : {static_cast<QAbstractButton*>(m_horizontal), static_cast<QAbstractButton*>(m_vertical),
             static_cast<QAbstractButton*>(m_eachElement)})
        connect(box, &QAbstractButton::clicked, this, [this] { DirectionChanged(); });
    for (QButtonGroup* group : {m_horizontalAnchor, m_verticalAnchor})
        connect(group, &QButtonGroup::idClicked, this, [this] { DirectionChanged(); });
    for (QComboBox* list : {m_horizontalList, m_verticalList}) {
        connect(list, &QComboBox::editTextChanged, this, [this] {
            if (m_bActivated)
                DirectionChanged();
        });
        connect(list, &QComboBox::activated, this, [this] { SetModified(); });
    }
}

CGridSnapProp::~CGridSnapProp()
{
    Remembered().listSpacingX = 0;
    Remembered().listSpacingY = 0;
}

void CGridSnapProp::DirectionChanged()
{
    SetModified(m_horizontal->isChecked() || m_vertical->isChecked() ? kModified : kUnmodified);
}

std::vector<int> CGridSnapProp::LinePositions(int halfExtent, int spacing, bool gridShown)
{
    // A spacing below one point has no lines to offer but the origin.
    const int count = gridShown && spacing > 0 ? halfExtent / spacing : 0;
    std::vector<int> positions;
    for (int k = count; k >= -count; --k)
        positions.push_back(k * spacing);
    return positions;
}

void CGridSnapProp::FillList(QComboBox& list, int halfExtent, int spacing, bool gridShown)
{
    const CMeasurements& units = CurrentHost().Units();
    list.clear();
    for (const int position : LinePositions(halfExtent, spacing, gridShown)) {
        std::string text;
        units.FromPoints(PV_GRID_SIZE, static_cast<double>(position), &text, false);
        list.addItem(QString::fromStdString(text), position);
    }
}

bool CGridSnapProp::OnSetActive()
{
    if (!COru4PropertyPage::OnSetActive())
        return false;
    if (m_bActivated)
        return true;
    CPageContext& context = PageContext();
    SnapSettings& kept = Remembered();
    if (context.document) {
        const COru4Grid& grid = context.document->GetPrjDefaults().Grid;
        if (grid.m_dSpaceX != kept.listSpacingX || grid.m_dSpaceY != kept.listSpacingY) {
            int width = 0, height = 0;
            context.document->GetProjectSize(width, height);
            kept.horizontal = kept.vertical = true;
            kept.listSpacingX = static_cast<int>(grid.m_dSpaceX);
            kept.listSpacingY = static_cast<int>(grid.m_dSpaceY);
            const bool shown = grid.m_bShowGrid != 0;
            FillList(*m_horizontalList, height / 2, kept.listSpacingX, shown);
            FillList(*m_verticalList, width / 2, kept.listSpacingY, shown);
            m_nModified = kModified;
        }
    }
    m_eachElement->setChecked(kept.eachElement);
    m_horizontal->setChecked(kept.horizontal);
    m_vertical->setChecked(kept.vertical);
    if (QAbstractButton* radio = m_horizontalAnchor->button(kept.horizontalAnchor))
        radio->setChecked(true);
    if (QAbstractButton* radio = m_verticalAnchor->button(kept.verticalAnchor))
        radio->setChecked(true);
    for (QComboBox* list : {m_horizontalList, m_verticalList})
        list->setCurrentIndex(list->findData(0));
    NotifySheet();
    m_bActivated = true;
    return true;
}

bool CGridSnapProp::UpdateData(bool save)
{
    if (!save)
        return true;
    for (QComboBox* list : {m_horizontalList, m_verticalList})
        if (!CheckNumberText(list->currentText().toStdString())) {
            list->setFocus();
            list->lineEdit()->selectAll();
            return false;
        }
    SnapSettings& kept = Remembered();
    kept.horizontalAnchor = std::max(m_horizontalAnchor->checkedId(), 0);
    kept.verticalAnchor = std::max(m_verticalAnchor->checkedId(), 0);
    return true;
}

int CGridSnapProp::LineOf(const QComboBox& list, int halfExtent) const
{
    const CMeasurements& units = CurrentHost().Units();
    const double typed = ParseNumber(list.currentText().trimmed().toStdString()).value_or(0.0);
    const double points = units.ToPoints(PV_GRID_SIZE, typed);
    return static_cast<int>(std::clamp(points, -static_cast<double>(halfExtent), static_cast<double>(halfExtent)));
}

void CGridSnapProp::ComputeOffset(double& dx, double& dy, const CRect2D& rect) const
{
    dx = dy = 0.0;
    int width = 0, height = 0;
    if (const COru4Doc* document = PageContext().document)
        document->GetProjectSize(width, height);
    const Edges e = EdgesOf(rect);
    if (m_horizontal->isChecked()) {
        const int y = LineOf(*m_horizontalList, height / 2);
        switch (m_horizontalAnchor->checkedId()) {
        case kBefore:
            dy = y - e.bottom;
            break;
        case kAfter:
            dy = y - e.top;
            break;
        default:
            dy = y - (e.top + e.bottom) / 2;
            break;
        }
    }
    if (m_vertical->isChecked()) {
        const int x = LineOf(*m_verticalList, width / 2);
        switch (m_verticalAnchor->checkedId()) {
        case kBefore:
            dx = x - e.right;
            break;
        case kAfter:
            dx = x - e.left;
            break;
        default:
            dx = x - (e.left + e.right) / 2;
            break;
        }
    }
}

bool CGridSnapProp::OnApply()
{
    if (IsModified() && PageContext().document) {
        if (!UpdateData(true))
            return false;
        SnapSettings& kept = Remembered();
        kept.horizontal = m_horizontal->isChecked();
        kept.vertical = m_vertical->isChecked();
        kept.eachElement = m_eachElement->isChecked();
        if (kept.eachElement)
            SnapEachElement();
        else
            SnapAsBlock();
    }
    return COru4PropertyPage::OnApply();
}

void CGridSnapProp::SnapEachElement()
{
    CPageContext& context = PageContext();
    COru4Doc& document = *context.document;
    if (context.mode == PageMode::kAllDesigns) {
        for (const auto& design : document.Designs()) {
            std::vector<COutlines*> children = ChildrenOf(*design);
            CRect2D rect;
            if (!RectOf(children, rect))
                continue;
            double dx = 0, dy = 0;
            ComputeOffset(dx, dy, rect);
            auto step = std::make_unique<CActionOutlines>(document, context.mode);
            design->MoveChildren(dx, dy);
            document.Commit(std::move(step), kSnapHint, kSnapCommand);
        }
        return;
    }
    if (context.mode != PageMode::kWholeDesign && context.mode != PageMode::kSelection)
        return;
    CDesign* root = PageRootDesign(document);
    const std::vector<COutlines*> objects
        = context.mode == PageMode::kWholeDesign && root ? ChildrenOf(*root) : context.objects;
    for (COutlines* object : objects) {
        CRect2D rect;
        if (!object || !object->GetBoundingRect(rect, 0))
            continue;
        double dx = 0, dy = 0;
        ComputeOffset(dx, dy, rect);
        const std::vector<COutlines*> one{object};
        auto step = std::make_unique<CActionOutlines>(document, context.mode, root, &one);
        MoveAndRestitch(*object, dx, dy);
        document.Commit(std::move(step), kSnapHint, kSnapCommand);
    }
}

void CGridSnapProp::SnapAsBlock()
{
    CPageContext& context = PageContext();
    COru4Doc& document = *context.document;
    CRect2D rect;
    if (!GetPageContextRect(rect))
        return;
    double dx = 0, dy = 0;
    ComputeOffset(dx, dy, rect);
    const auto moveAll = [dx, dy](const std::vector<COutlines*>& objects) {
        for (COutlines* object : objects)
            if (object)
                MoveAndRestitch(*object, dx, dy);
    };
    if (context.mode == PageMode::kAllDesigns) {
        auto step = std::make_unique<CActionOutlines>(document, ActionMode::Project);
        for (const auto& design : document.Designs())
            moveAll(ChildrenOf(*design));
        document.Commit(std::move(step), kSnapHint, kSnapCommand);
        return;
    }
    CDesign* root = PageRootDesign(document);
    const std::vector<COutlines*> objects
        = context.mode == PageMode::kWholeDesign && root ? ChildrenOf(*root) : context.objects;
    auto step = std::make_unique<CActionOutlines>(document, context.mode, root, &objects);
    moveAll(objects);
    document.Commit(std::move(step), kSnapHint, kSnapCommand);
}

} // namespace corvantia
