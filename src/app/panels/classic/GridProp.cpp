/*
 * Edits the origin and grid settings kept in the project defaults. The first activation copies
 * them into m_values and from there into the controls; UpdateData(true) goes the other way and
 * refuses spacings outside the limits. Applying a modified page writes m_values to the document's
 * defaults inside an undo action. Saving as default writes them to the application's defaults too,
 * when there are some, and hands the grid to COru4Grid::SaveDefaults. Spacings are in the display
 * unit of PV_GRID_SIZE within m_values but in points within the defaults, so each crossing
 * converts them.
 */
#include "app/panels/classic/GridProp.h"

#include "app/panels/classic/PageControls.h"
#include "document/Oru4Doc.h"
#include "document/Undo.h"
#include "document/UpdateHints.h"
#include "document/pages/PageContext.h"
#include "document/pages/PageExchange.h"
#include "platform/host/Host.h"
#include "platform/units/Measurements.h"
#include "styles/Grid.h"
#include "styles/PrjDefaults.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace corvantia {

namespace {

// Red is in the lowest byte: 0x0080FF becomes red 255, green 128, blue 0. Bits above the third
// byte are dropped.
QColor ToQColor(std::uint32_t bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// The reverse of ToQColor, with alpha ignored and the top byte left at zero. A value whose top
// byte is set therefore does not survive the round trip unchanged.
std::uint32_t ToBgr(const QColor& color)
{
    return static_cast<std::uint32_t>(color.red()) | (static_cast<std::uint32_t>(color.green()) << 8)
        | (static_cast<std::uint32_t>(color.blue()) << 16);
}

QString GridUnitText()
{
    return QString::fromStdString(CurrentHost().Units().GetUnitsText(PV_GRID_SIZE));
}

/// Adds a row of radio buttons, numbered by their order, to a new exclusive group.
QButtonGroup* AddRadioRow(QWidget* owner, QBoxLayout* layout, std::initializer_list<const char*> labels)
{
    auto* group = new QButtonGroup(owner);
    int id = 0;
    for (const char* label : labels) {
        auto* radio = new QRadioButton(label, owner);
        // The id is also the value kept in the settings, so the order of the labels matters: of
        // the three method labels, "Both" is 2. Reordering them would change what settings already
        // stored select.
        group->addButton(radio, id++);
        layout->addWidget(radio);
    }
    return group;
}

} // namespace

/// A button that shows a colour, framed as a raised button, and lets the user pick another.
class CGridProp::ColorButton : public QPushButton {
public:
    // `changed` runs only after the user picks a different colour. SetColor does not call it, so
    // showing loaded values does not count as an edit.
    ColorButton(QWidget* parent, std::function<void()> changed) : QPushButton(parent), m_changed(std::move(changed))
    {
        setMinimumSize(48, 22);
        connect(this, &QPushButton::clicked, this, [this] { Choose(); });
    }

    std::uint32_t Color() const { return m_color; }
    void SetColor(std::uint32_t color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QRect frame = rect().adjusted(0, 0, -1, -1);
        const QPalette& colors = palette();
        // Swapping the two edge colours while the button is held down makes the frame look sunken.
        const QColor light = isDown() ? colors.color(QPalette::Dark) : colors.color(QPalette::Light);
        const QColor dark = isDown() ? colors.color(QPalette::Light) : colors.color(QPalette::Dark);
        painter.setPen(light);
        painter.drawLine(frame.topLeft(), frame.topRight());
        painter.drawLine(frame.topLeft(), frame.bottomLeft());
        painter.setPen(dark);
        painter.drawLine(frame.bottomLeft(), frame.bottomRight());
        painter.drawLine(frame.topRight(), frame.bottomRight());
        const QRect inside = rect().adjusted(2, 2, -2, -2);
        // A disabled button shows the palette's dark colour instead of its own, but m_color is
        // kept and UpdateData still reads it.
        painter.fillRect(inside, isEnabled() ? ToQColor(m_color) : colors.color(QPalette::Dark));
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = inside.adjusted(2, 2, -2, -2);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }

private:
    void Choose()
    {
        const QColor chosen = QColorDialog::getColor(ToQColor(m_color), this);
        // Cancelling the colour dialog gives an invalid colour. Neither that nor picking the
        // present colour again marks the page as modified.
        if (!chosen.isValid() || ToBgr(chosen) == m_color)
            return;
        SetColor(ToBgr(chosen));
        m_changed();
    }

    std::uint32_t m_color = 0;
    std::function<void()> m_changed;
};

// Defined here and not inline because turning a ColorButton into a QPushButton reference needs the
// complete class, which is defined above.
QPushButton& CGridProp::GridColorButton() const
{
    return *m_gridColor;
}

QPushButton& CGridProp::OriginColorButton() const
{
    return *m_originColor;
}

CGridProp::CGridProp() : COru4PropertyPage(kPageId, kCaption)
{
    const auto changed = [this] { Changed(); };

    auto* origin = new QGroupBox("Origin", this);
    auto* originLayout = new QGridLayout(origin);
    auto* showOrigin = new QCheckBox("Show &Origin", origin);
    m_showOrigin = showOrigin;
    originLayout->addWidget(showOrigin, 0, 0, 1, 2);
    auto* originTypeBox = new QGroupBox("Origin &Type", origin);
    auto* originTypeRow = new QHBoxLayout(originTypeBox);
    m_originType = AddRadioRow(this, originTypeRow, {"&Line", "&Dot"});
    originLayout->addWidget(originTypeBox, 1, 0, 1, 2);
    auto* originColorLabel = new QLabel("Origin &Color:", origin);
    m_originColor = new ColorButton(origin, changed);
    originColorLabel->setBuddy(m_originColor);
    originLayout->addWidget(originColorLabel, 2, 0);
    originLayout->addWidget(m_originColor, 2, 1);
    m_originPlace = new QComboBox(origin);
    m_originPlace->addItems({"Center", "First Stitch"});
    auto* placeLabel = new QLabel("Place Origin At:", origin);
    placeLabel->setBuddy(m_originPlace);
    originLayout->addWidget(placeLabel, 3, 0);
    originLayout->addWidget(m_originPlace, 3, 1);
    // These widgets are enabled and disabled with "Show Origin". The place list is not among them
    // and stays usable while the origin is hidden.
    m_originControls = {originTypeBox, originColorLabel, m_originColor};

    auto* grid = new QGroupBox("Grid", this);
    auto* gridLayout = new QGridLayout(grid);
    auto* showGrid = new QCheckBox("Display Grid", grid);
    m_showGrid = showGrid;
    gridLayout->addWidget(showGrid, 0, 0, 1, 3);
    auto* methodBox = new QGroupBox("&Method", grid);
    auto* methodRow = new QHBoxLayout(methodBox);
    m_direction = AddRadioRow(this, methodRow, {"&Horizontal only", "&Vertical only", "&Both"});
    gridLayout->addWidget(methodBox, 1, 0, 1, 3);
    auto* spacingBox = new QGroupBox("Grid &Spacing", grid);
    auto* spacing = new QGridLayout(spacingBox);
    m_spaceX = new QLineEdit(spacingBox);
    m_spaceY = new QLineEdit(spacingBox);
    int row = 0;
    for (auto [label, edit] : {std::pair{"&Horizontal:", m_spaceX}, std::pair{"&Vertical:", m_spaceY}}) {
        auto* name = new QLabel(label, spacingBox);
        name->setBuddy(edit);
        spacing->addWidget(name, row, 0);
        spacing->addWidget(edit, row, 1);
        spacing->addWidget(new QLabel(GridUnitText(), spacingBox), row, 2);
        ++row;
    }
    gridLayout->addWidget(spacingBox, 2, 0, 1, 3);
    auto* gridColorLabel = new QLabel("Grid &Color:", grid);
    m_gridColor = new ColorButton(grid, changed);
    gridColorLabel->setBuddy(m_gridColor);
    gridLayout->addWidget(gridColorLabel, 3, 0);
    gridLayout->addWidget(m_gridColor, 3, 1);
    auto* gridTypeBox = new QGroupBox("Grid &Type", grid);
    auto* gridTypeRow = new QHBoxLayout(gridTypeBox);
    m_gridType = AddRadioRow(this, gridTypeRow, {"&Line", "&Dot"});
    gridLayout->addWidget(gridTypeBox, 4, 0, 1, 3);
    auto* subdivisionsLabel = new QLabel("Grid Subdivisions:", grid);
    m_subdivisions = new QLineEdit(grid);
    subdivisionsLabel->setBuddy(m_subdivisions);
    // The validator is given no bounds, so 0 and negative numbers can be typed; StoreGrid raises
    // them to 1.
    m_subdivisions->setValidator(new QIntValidator(m_subdivisions));
    gridLayout->addWidget(subdivisionsLabel, 5, 0);
    gridLayout->addWidget(m_subdivisions, 5, 1);
    m_gridControls
        = {methodBox, spacingBox, gridColorLabel, m_gridColor, gridTypeBox, subdivisionsLabel, m_subdivisions};

    auto* above = new QCheckBox("Display &Above Embroidery Elements", this);
    m_above = above;
    m_saveAsDefault = new QPushButton("Save As Default", this);

    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    columns->addWidget(origin, 0, Qt::AlignTop);
    columns->addWidget(grid);
    layout->addLayout(columns);
    layout->addWidget(above);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveAsDefault);
    layout->addLayout(buttons);
    layout->addStretch();

    // The signals connected here, clicked, idClicked, textEdited and activated, answer to the user
    // and not to setChecked, setText or setCurrentIndex. UpdateData(false) can thus fill the
    // controls without marking the page as modified.
    connect(showOrigin, &QCheckBox::clicked, this, [this] {
        EnableOriginControls();
        Changed();
    });
    connect(showGrid, &QCheckBox::clicked, this, [this] {
        EnableGridControls();
        Changed();
    });
    connect(above, &QCheckBox::clicked, this, changed);
    for (QButtonGroup* group : {m_originType, m_direction, m_gridType})
        connect(group, &QButtonGroup::idClicked, this, changed);
    for (QLineEdit* edit : {m_spaceX, m_spaceY, m_subdivisions})
        connect(edit, &QLineEdit::textEdited, this, changed);
    connect(m_originPlace, &QComboBox::activated, this, changed);
    connect(m_saveAsDefault, &QPushButton::clicked, this, [this] { OnSaveAsDefault(); });
}

bool CGridProp::OnSetActive()
{
    if (!COru4PropertyPage::OnSetActive())
        return false;
    // Loading happens only while m_bActivated is false, so coming back to the page keeps entries
    // that are not applied yet.
    if (m_bActivated)
        return true;
    Load();
    UpdateData(false);
    // Must follow UpdateData(false), because both calls read the check boxes, and setting those
    // from code does not run the clicked handlers.
    EnableOriginControls();
    EnableGridControls();
    m_nModified = kUnmodified;
    NotifySheet();
    m_bActivated = true;
    return true;
}

void CGridProp::Load()
{
    // The context's defaults must be set before the page is first activated, as they are read here
    // directly.
    const COru4Grid& grid = PageContext().defaults->Grid;
    const CMeasurements& units = CurrentHost().Units();
    m_values.showOrigin = grid.m_bShowOrigin;
    m_values.originLineType = grid.m_nOriginLineType;
    m_values.originColor = grid.m_crOriginColor;
    m_values.showGrid = grid.m_bShowGrid;
    m_values.gridLineType = grid.m_nGridLineType;
    m_values.drawDirection = grid.m_nDrawDirection;
    m_values.gridColor = grid.m_crGridColor;
    // From points to the unit named beside the edits; StoreGrid converts back.
    m_values.spaceX = units.FromPoints(PV_GRID_SIZE, grid.m_dSpaceX, nullptr, false);
    m_values.spaceY = units.FromPoints(PV_GRID_SIZE, grid.m_dSpaceY, nullptr, false);
    m_values.subdivisions = grid.m_nSubdivisions;
    m_values.placeOriginAt = grid.m_nPlaceOriginAt;
    m_values.gridAbove = grid.m_bGridAboveObjects;
}

void CGridProp::EnableOriginControls()
{
    const bool shown = m_showOrigin->isChecked();
    for (QWidget* control : m_originControls)
        control->setEnabled(shown);
    // The "above" box serves origin and grid alike, so it is enabled while either is shown. With
    // the origin off and the grid on it stays usable. EnableGridControls applies the same rule, so
    // the result does not depend on which box was clicked last.
    m_above->setEnabled(shown || m_showGrid->isChecked());
}

void CGridProp::EnableGridControls()
{
    const bool shown = m_showGrid->isChecked();
    for (QWidget* control : m_gridControls)
        control->setEnabled(shown);
    m_above->setEnabled(shown || m_showOrigin->isChecked());
}

bool CGridProp::ReadSpacing(QLineEdit& edit, double& value)
{
    // Read into a copy, so that `value` changes only after the text has been both read and found
    // in range.
    double read = value;
    if (!ExchangeNumber(edit, true, read, value))
        return false;
    if (!CheckRange(read, kMinimumSpacing, kMaximumSpacing)) {
        PrepareEdit(edit);
        return false;
    }
    value = read;
    return true;
}

// With `save` false the controls are filled from m_values; with `save` true m_values is filled
// from the controls. A false result means that a spacing was refused, and callers must then store
// nothing.
bool CGridProp::UpdateData(bool save)
{
    Values& v = m_values;
    if (!save) {
        m_showOrigin->setChecked(v.showOrigin != 0);
        // button() gives null for an id that no radio has, so an unknown stored type leaves the
        // row as it is.
        if (QAbstractButton* radio = m_originType->button(v.originLineType))
            radio->setChecked(true);
        m_originColor->SetColor(v.originColor);
        // Brings an unknown place to the nearest of the two entries: 5 selects index 1, "First
        // Stitch".
        m_originPlace->setCurrentIndex(std::clamp(v.placeOriginAt, 0, 1));
        m_showGrid->setChecked(v.showGrid != 0);
        if (QAbstractButton* radio = m_direction->button(v.drawDirection))
            radio->setChecked(true);
        ExchangeNumber(*m_spaceX, false, v.spaceX, -1.0);
        ExchangeNumber(*m_spaceY, false, v.spaceY, -1.0);
        m_gridColor->SetColor(v.gridColor);
        if (QAbstractButton* radio = m_gridType->button(v.gridLineType))
            radio->setChecked(true);
        m_subdivisions->setText(QString::number(v.subdivisions));
        m_above->setChecked(v.gridAbove != 0);
        return true;
    }
    // Spacings come first because they alone can be refused; the fields after them are then still
    // untouched.
    if (!ReadSpacing(*m_spaceX, v.spaceX) || !ReadSpacing(*m_spaceY, v.spaceY))
        return false;
    v.showOrigin = m_showOrigin->isChecked() ? 1 : 0;
    // checkedId() is -1 when no radio of the row is checked, and currentIndex() is -1 when a list
    // has no selection. Both are stored as 0, the first choice.
    v.originLineType = std::max(m_originType->checkedId(), 0);
    v.originColor = m_originColor->Color();
    v.placeOriginAt = std::max(m_originPlace->currentIndex(), 0);
    v.showGrid = m_showGrid->isChecked() ? 1 : 0;
    v.drawDirection = std::max(m_direction->checkedId(), 0);
    v.gridColor = m_gridColor->Color();
    v.gridLineType = std::max(m_gridType->checkedId(), 0);
    // Empty text or a lone minus sign converts to 0, which StoreGrid turns into 1.
    v.subdivisions = m_subdivisions->text().toInt();
    v.gridAbove = m_above->isChecked() ? 1 : 0;
    return true;
}

// Writes all of m_values to the given defaults, which must not be null. It records no undo step
// itself, so callers place it between creating and committing their action.
void CGridProp::StoreGrid(CPrjDefaults* defaults) const
{
    COru4Grid& grid = defaults->Grid;
    const CMeasurements& units = CurrentHost().Units();
    const Values& v = m_values;
    grid.m_bShowOrigin = v.showOrigin;
    grid.m_nOriginLineType = v.originLineType;
    grid.m_crOriginColor = v.originColor;
    grid.m_bShowGrid = v.showGrid;
    grid.m_nGridLineType = v.gridLineType;
    grid.m_nDrawDirection = v.drawDirection;
    grid.m_dSpaceX = units.ToPoints(PV_GRID_SIZE, v.spaceX);
    grid.m_dSpaceY = units.ToPoints(PV_GRID_SIZE, v.spaceY);
    grid.m_crGridColor = v.gridColor;
    // At least one subdivision is stored, whatever was typed: 0 and -3 both become 1.
    grid.m_nSubdivisions = std::max(v.subdivisions, 1);
    grid.m_nPlaceOriginAt = v.placeOriginAt;
    grid.m_bGridAboveObjects = v.gridAbove;
}

bool CGridProp::OnApply()
{
    CPageContext& context = PageContext();
    // An unmodified page, or one without a document or defaults, skips the write and leaves no
    // undo step, but still goes through the base class below.
    if (IsModified() && context.document && context.defaults) {
        if (!UpdateData(true))
            return false;
        COru4Doc& document = *context.document;
        // The action is created before the defaults change and committed after, so that the change
        // falls between the two steps. Moving StoreGrid out of this span would break that order.
        auto action = std::make_unique<CActionPrjDefaults>(document);
        StoreGrid(context.defaults);
        action->Commit(0, kGridHint);
        document.AddUndoAction(std::move(action));
        document.SetModifiedFlag(true);
        document.UpdateViews(nullptr, HintColorChanged);
    }
    return COru4PropertyPage::OnApply();
}

void CGridProp::OnSaveAsDefault()
{
    CPageContext& context = PageContext();
    // Unlike OnApply this does not ask whether the page is modified, so unchanged settings can be
    // made the default too. UpdateData runs first, and a refused spacing ends the call before
    // anything is written.
    if (!UpdateData(true) || !context.document || !context.defaults)
        return;
    COru4Doc& document = *context.document;
    CPrjDefaults* application = ApplicationPageDefaults();
    // One action is given both the document and the application's defaults, and both writes happen
    // before its commit, so they belong to a single undo step.
    auto action = std::make_unique<CActionPrjDefaults>(document, application);
    // Without application defaults only the document's own are written.
    if (application)
        StoreGrid(application);
    StoreGrid(context.defaults);
    action->Commit(0, kGridHint);
    document.AddUndoAction(std::move(action));
    document.SetModifiedFlag(true);
    context.saveApplicationDefaults = true;
    const std::int32_t size[2] = {context.defaults->ProjectWidth, context.defaults->ProjectHeight};
    // Takes the grid as StoreGrid has just left it, with spacings in points and at least one
    // subdivision, together with the project's width and height.
    COru4Grid::SaveDefaults(context.defaults->Grid, COru4Grid::DefaultsPath(), size);
    document.UpdateViews(nullptr, HintColorChanged);
}

} // namespace corvantia
