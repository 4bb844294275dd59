/*
 * Shows and edits the machine settings of a design, either as one set of values or as one set per
 * colour step, and doubles as the editor for a fabric style's values. The working copy is
 * m_values: UpdateData() moves it to and from the controls, OnValueEdited() clamps it after a
 * user's change and passes the difference on to the current colour in m_colorSettings. Thread
 * types from the profile can be picked and then applied to that colour as a whole. Nothing reaches
 * the document before OnApply(), while fabric styles are loaded and saved through their own pair
 * of methods. The flag m_showing keeps values set by the code from being taken for edits.
 */
#include "app/panels/classic/TavorSettingsProp.h"

#include "app/panels/classic/ColorSeqProp.h"
#include "app/panels/classic/PropertySheet.h"

#include "document/Oru4Doc.h"
#include "platform/host/Host.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"
#include "styles/FabricStyle.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace corvantia {

namespace {

// A non-zero number under this key lets the user edit the thread types below kFirstUserType too;
// see IsThreadTypeEditable().
constexpr const char* kEditThreadSettingsKey = "EditThreadSettings";
/// A spin box takes any number typed; the page brings it into the value's range and shows the result.
constexpr int kTypedLimit = 99999;

// The position in each of these two arrays is the stored value, so tail length 0 reads "Long" and
// 2 reads "Short". Reordering them would change what existing settings mean.
constexpr std::array kTailTexts{"Long", "Medium", "Short"};
constexpr std::array kTrimTexts{"Normal", "Metallic"};
// The order must match the cells that FillThreadTypeList() puts in a row, as the two are paired by
// column number alone.
constexpr std::array kThreadColumns{"Thread Name", "Speed", "Column Feed", "Run/Fill Feed", "Material Feed",
    "Tail Length", "Trim Type", "Thread Break Detection", "Bobbin Break Detection", "Feed Control Mode",
    "Autofeed Lower Limit", "Autofeed Upper Limit"};

/// A thread colour as the designs keep it, 0x00BBGGRR.
QColor ColorOf(std::int32_t colour)
{
    // Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

QString Text(int value)
{
    return QString::number(value);
}

QString OnOff(bool on)
{
    return on ? "On" : "Off";
}

template <std::size_t N> QString Named(const std::array<const char*, N>& texts, int value)
{
    // A value outside the array gives an empty text, so an unknown setting shows as a blank cell
    // instead of reading past the end.
    return value >= 0 && value < static_cast<int>(N) ? texts[static_cast<std::size_t>(value)] : QString();
}

int Clamped(int value, CTavorSettingsProp::Range range)
{
    return std::clamp(value, range.least, range.most);
}

/// The values of a thread type as a colour setting, with the page's automatic feed.
CVrColorSetting FromThreadType(const ThreadSettings& type, const CVrColorSetting& page)
{
    // Starting from the page's values keeps the three automatic feed fields, which are not copied
    // from the type below.
    CVrColorSetting setting = page;
    setting.speed = type.speed;
    setting.columnFeed = type.columnFeed;
    setting.runFillFeed = type.runFillFeed;
    setting.materialFeed = type.materialFeed;
    setting.layerThickness = type.layerThickness;
    setting.tailLength = type.tailLength;
    setting.trimType = type.trimType;
    setting.feedControlMode = type.feedControlMode;
    setting.threadBreakDetection = type.threadBreak ? 1 : 0;
    setting.bobbinBreakDetection = type.bobbinBreak ? 1 : 0;
    return setting;
}

void SelectData(QComboBox& list, int data)
{
    // findData() gives -1 for a value that is not in the list, and index -1 leaves the box with
    // nothing selected.
    list.setCurrentIndex(list.findData(data));
}

} // namespace

// The cells are one plain child widget without a class of its own: this object paints it and takes
// its clicks through eventFilter(). The vertical scroll bar is always on, so the viewport's width,
// and with it the number of columns, does not change with the number of colours. Relayout() sets
// the child's size itself, hence no automatic resizing.
CVrAdvCheckerCtrl::CVrAdvCheckerCtrl(QWidget* parent) : QScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWidgetResizable(false);
    auto* cells = new QWidget;
    cells->installEventFilter(this);
    setWidget(cells);
    setMinimumSize(4 * kCellSize + 24, 2 * kCellSize + 4);
}

void CVrAdvCheckerCtrl::SetColors(std::vector<std::int32_t> colors)
{
    m_colors = std::move(colors);
    Relayout();
}

int CVrAdvCheckerCtrl::Columns() const
{
    // At least one column, also in a viewport narrower than a cell, because the callers divide by
    // this number.
    return std::max(1, viewport()->width() / kCellSize);
}

void CVrAdvCheckerCtrl::Relayout()
{
    // Rounds up, so a last row that is partly filled counts: 9 cells in 4 columns give (9 + 3) / 4
    // = 3 rows. An empty list gives 0 rows, and the child still gets the height of one.
    const int rows = (CellCount() + Columns() - 1) / Columns();
    widget()->resize(Columns() * kCellSize, std::max(1, rows) * kCellSize);
    widget()->update();
}

int CVrAdvCheckerCtrl::CellAt(QPoint point) const
{
    // Negative coordinates are turned away first, since integer division would round a small one
    // to 0 and hit the first cell. The strip right of the last column would otherwise count as the
    // start of the next row.
    if (point.x() < 0 || point.y() < 0 || point.x() >= Columns() * kCellSize)
        return -1;
    // The division comes before the multiplication and drops the remainder, which gives the row.
    // With 4 columns, a point in row 2 and column 1 is cell 2 * 4 + 1 = 9; a place after the last
    // colour gives -1.
    const int cell = point.y() / kCellSize * Columns() + point.x() / kCellSize;
    return cell < CellCount() ? cell : -1;
}

void CVrAdvCheckerCtrl::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // The number of columns follows the viewport's width, so the cells flow anew after the base
    // class has dealt with the new size.
    Relayout();
}

bool CVrAdvCheckerCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // The base class watches objects of its own through this same filter, so whatever is not
    // handled here must go on to it.
    if (watched != widget())
        return QScrollArea::eventFilter(watched, event);
    if (event->type() == QEvent::Paint) {
        QPainter painter(widget());
        for (int cell = 0; cell < CellCount(); ++cell) {
            const QRect box(cell % Columns() * kCellSize, cell / Columns() * kCellSize, kCellSize, kCellSize);
            // The fill leaves one pixel free on each side. The outline below is given a rectangle
            // one pixel smaller, because drawRect() with a thin pen reaches one pixel beyond the
            // width and height; so it lands on the edge of the fill.
            painter.fillRect(box.adjusted(1, 1, -1, -1), ColorOf(m_colors[static_cast<std::size_t>(cell)]));
            painter.setPen(Qt::black);
            painter.drawRect(box.adjusted(1, 1, -2, -2));
        }
        // Returning true ends the event here, so the child's own painting does not follow.
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int cell = CellAt(mouse->position().toPoint());
        // Just a left click on an existing cell reaches the callback, but a press of any button is
        // used up here.
        if (mouse->button() == Qt::LeftButton && cell >= 0 && m_clicked)
            m_clicked(cell);
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

CTavorFeedDrawing::CTavorFeedDrawing(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    setMinimumWidth(120);
}

// Keeps the three feeds and asks for a repaint; the drawing is worked out from them in
// paintEvent().
void CTavorFeedDrawing::SetFeeds(int materialFeed, int columnFeed, int runFillFeed)
{
    m_material = materialFeed;
    m_column = columnFeed;
    m_runFill = runFillFeed;
    update();
}

void CTavorFeedDrawing::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setBrush(Qt::NoBrush);
    const int l = 0;
    const int t = 0;
    const int r = width() - 1;
    // Half the material feed is the amount by which the layers grow, and the parts drawn below
    // them move down by the same amount.
    const int half = m_material / 2;

    // Dark lines on the top and left and light ones on the bottom and right make the frame look
    // sunken.
    painter.setPen(QPen(palette().color(QPalette::Dark), 1));
    painter.drawLine(l, t, r, t);
    painter.drawLine(l, t, l, kHeight - 1);
    painter.setPen(QPen(palette().color(QPalette::Light), 1));
    painter.drawLine(l, kHeight - 1, r, kHeight - 1);
    painter.drawLine(r, t, r, kHeight - 1);

    // The two layers of material, as thick as the material feed asks.
    painter.setPen(QPen(Qt::blue, 1));
    // A layer is a stack of one pixel lines. A material feed of 10 gives half = 5, so k runs from
    // 0 to 7 and each layer is 8 pixels thick, from 10 and from 50 down. The gaps in the lines
    // leave room for the upright threads.
    for (int k = 0; k <= half + 2; ++k) {
        for (const int y : {t + 10 + k, t + 50 + k}) {
            painter.drawLine(l + 3, y, l + 9, y);
            painter.drawLine(l + 15, y, r - 14, y);
            painter.drawLine(r - 9, y, r - 3, y);
        }
    }

    // The column's thread round the upper layer, its width by the column feed.
    painter.setPen(QPen(Qt::red, 2));
    painter.drawRect(QRect(QPoint(l + 12, t + 8), QPoint(r - 11, t + half + 16)));
    painter.setPen(QPen(Qt::white, 2));
    const int span = r - 11 - (l + 12);
    // The column feed is a percentage of the span, and the line is centred in it. With a span of
    // 200 and a feed of 80, the line is 160 long and starts 20 in from the left end.
    const int w = span * m_column / 100;
    const int start = l + 12 + (span - w) / 2;
    painter.drawLine(start, t + half + 15, start + w, t + half + 15);
    painter.drawLine(l + 4, t + half + 56, r - 4, t + half + 56);

    // The run or fill thread: straight at the usual feed, bowed as it feeds more.
    painter.setPen(QPen(Qt::red, 2));
    painter.drawLine(l + 4, t + 48, l + 11, t + 48);
    painter.drawLine(r - 11, t + 48, r - 4, t + 48);
    constexpr int kFirstBowedFeed = 102;
    if (m_runFill >= kFirstBowedFeed) {
        // The bow is as high as the feed is above 100: a feed of 110 makes an ellipse reaching 10
        // pixels above and below the straight line's height. Arc angles count in sixteenths of a
        // degree, hence 180 * 16 for half a turn.
        const int rise = m_runFill - 100;
        const QRect ellipse(QPoint(l + 12, t + 48 - rise), QPoint(r - 11, t + 48 + rise));
        // The upper half, from the right end round to the left.
        painter.drawArc(ellipse, 0, 180 * 16);
    } else {
        painter.drawLine(l + 4, t + 48, r - 4, t + 48);
    }
    painter.drawLine(l + 12, t + 48, l + 12, t + half + 56);
    painter.drawLine(r - 12, t + 48, r - 12, t + half + 56);
}

CTavorSettingsProp::CTavorSettingsProp() : COru4PropertyPage(kPageId, kCaption)
{
    BuildControls();
}

// Adds a label and a spin box as one row. The grid must already be installed on a widget, which
// becomes the parent of both. The range is used here for the tool tip alone; the values are held
// to it in OnValueEdited(), so a caller's range has to agree with the one used there.
QSpinBox* CTavorSettingsProp::AddSpin(QGridLayout* grid, int row, const char* label, Range range, int step)
{
    QWidget* parent = grid->parentWidget();
    auto* spin = new QSpinBox(parent);
    spin->setRange(-kTypedLimit, kTypedLimit);
    spin->setSingleStep(step);
    // A typed number counts once the user is done with it, so that its first digits are not clamped.
    spin->setKeyboardTracking(false);
    spin->setToolTip(QString("%1 to %2").arg(range.least).arg(range.most));
    grid->addWidget(new QLabel(label, parent), row, 0);
    grid->addWidget(spin, row, 1);
    connect(spin, &QSpinBox::valueChanged, this, [this] { OnValueEdited(); });
    return spin;
}

void CTavorSettingsProp::BuildControls()
{
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    layout->addLayout(left, 1);

    auto* feeds = new QGroupBox("Machine Settings", this);
    auto* grid = new QGridLayout(feeds);
    m_speed = AddSpin(grid, 0, "Sew Speed:", kSpeed, kSpeedStep);
    m_columnFeed = AddSpin(grid, 1, "Column Feed:", kColumnFeed, 1);
    m_runFillFeed = AddSpin(grid, 2, "Fill/Run Thread Feed:", kRunFillFeed, 1);
    m_materialFeed = AddSpin(grid, 3, "Material Thickness:", kMaterialFeed, 1);
    m_drawing = new CTavorFeedDrawing(feeds);
    grid->addWidget(m_drawing, 0, 2, 4, 1);

    m_tail = new QComboBox(feeds);
    // Each entry carries its stored value as data, which lets the list run from "Short" to "Long"
    // although the stored values run the other way.
    for (const int data : {2, 1, 0})
        m_tail->addItem(kTailTexts[static_cast<std::size_t>(data)], data);
    grid->addWidget(new QLabel("Tail Length:", feeds), 4, 0);
    grid->addWidget(m_tail, 4, 1);
    m_trim = new QComboBox(feeds);
    for (const int data : {0, 1})
        m_trim->addItem(kTrimTexts[static_cast<std::size_t>(data)], data);
    grid->addWidget(new QLabel("Trim Type:", feeds), 5, 0);
    grid->addWidget(m_trim, 5, 1);
    // activated is sent for a choice by the user and not when the code sets the index, so showing
    // values does not come back as an edit.
    for (QComboBox* list : {m_tail, m_trim})
        connect(list, &QComboBox::activated, this, [this] { OnValueEdited(); });

    m_threadBreak = new QCheckBox("Enable Thread Break Detection:", feeds);
    m_bobbinBreak = new QCheckBox("Enable Bobbin Break Detection:", feeds);
    grid->addWidget(m_threadBreak, 6, 0, 1, 3);
    grid->addWidget(m_bobbinBreak, 7, 0, 1, 3);
    left->addWidget(feeds);

    auto* feedControl = new QGroupBox("Feed Control Mode", this);
    auto* feedGrid = new QGridLayout(feedControl);
    m_feedControl = new QButtonGroup(this);
    auto* standard = new QRadioButton("Standard", feedControl);
    auto* automatic = new QRadioButton("Auto", feedControl);
    // The button ids are the stored feed control modes themselves: UpdateData() reads checkedId()
    // straight into the setting and finds the button by it.
    m_feedControl->addButton(standard, 0);
    m_feedControl->addButton(automatic, 1);
    feedGrid->addWidget(standard, 0, 0);
    feedGrid->addWidget(automatic, 0, 1);
    m_lower = AddSpin(feedGrid, 1, "Autofeed Lower Limit:", kAutofeed, 1);
    m_upper = AddSpin(feedGrid, 2, "Autofeed Upper Limit:", kAutofeed, 1);
    m_upperAdjust = new QCheckBox("Enable Autofeed Upper Limit Adjust", feedControl);
    feedGrid->addWidget(m_upperAdjust, 3, 0, 1, 2);
    left->addWidget(feedControl);
    for (QCheckBox* box : {m_threadBreak, m_bobbinBreak, m_upperAdjust})
        connect(box, &QCheckBox::clicked, this, [this] { OnValueEdited(); });
    connect(m_feedControl, &QButtonGroup::idClicked, this, [this] { OnValueEdited(); });
    left->addStretch();

    auto* right = new QVBoxLayout;
    layout->addLayout(right, 1);
    m_byColor = new QCheckBox("Settings By Color", this);
    right->addWidget(m_byColor);
    // clicked, unlike toggled, is not sent by setChecked(), so SetSettingsByColor() can set the
    // box without calling itself again.
    connect(m_byColor, &QCheckBox::clicked, this, [this](bool on) { SetSettingsByColor(on); });
    auto* number = new QHBoxLayout;
    m_colorLabel = new QLabel("Color #", this);
    m_colorNumberEdit = new QLineEdit(this);
    m_colorNumberEdit->setReadOnly(true);
    m_colorNumberEdit->setMaximumWidth(60);
    number->addWidget(m_colorLabel);
    number->addWidget(m_colorNumberEdit);
    number->addStretch();
    right->addLayout(number);
    m_checker = new CVrAdvCheckerCtrl(this);
    m_checker->SetCellClicked([this](int cell) {
        const COru4Doc* document = GetDocument();
        // Cells count from 0 and colours from 1, and a design has one step more than it has colour
        // changes: with 3 changes, cells 0 to 3 pass as colours 1 to 4. The number is set before
        // ShowColorSettings(), which looks the setting up by it.
        if (document && cell + 1 <= document->CountColorChanges() + 1) {
            SetColorNumber(cell + 1);
            ShowColorSettings();
        }
    });
    right->addWidget(m_checker);
    m_colorHint = new QLabel("Click a color to see and change its settings.", this);
    m_colorHint->setWordWrap(true);
    right->addWidget(m_colorHint);
    m_colorSequence = new QPushButton("Color Sequence...", this);
    connect(m_colorSequence, &QPushButton::clicked, this, [this] { EditColorSequence(); });
    right->addWidget(m_colorSequence, 0, Qt::AlignLeft);

    auto* threadGroup = new QGroupBox("Thread Types", this);
    m_threadGroup = threadGroup;
    auto* threadLayout = new QVBoxLayout(threadGroup);
    m_threadTypes = new QTreeWidget(threadGroup);
    m_threadTypes->setRootIsDecorated(false);
    m_threadTypes->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_threadTypes->setColumnCount(static_cast<int>(kThreadColumns.size()));
    QStringList headers;
    for (const char* header : kThreadColumns)
        headers << header;
    m_threadTypes->setHeaderLabels(headers);
    m_threadTypes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_threadTypes, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem* item) { PickThreadType(m_threadTypes->indexOfTopLevelItem(item)); });
    // A right click selects the row under the pointer and opens that type's own sheet; on empty
    // space it does nothing.
    connect(m_threadTypes, &QTreeWidget::customContextMenuRequested, this, [this](QPoint point) {
        if (QTreeWidgetItem* item = m_threadTypes->itemAt(point)) {
            m_threadTypes->setCurrentItem(item);
            EditThreadType(m_threadTypes->indexOfTopLevelItem(item));
        }
    });
    threadLayout->addWidget(m_threadTypes);
    m_applyThread = new QPushButton("Apply Thread", threadGroup);
    // Stays off until PickThreadType() has prepared values to apply.
    m_applyThread->setEnabled(false);
    connect(m_applyThread, &QPushButton::clicked, this, [this] { ApplyThread(); });
    threadLayout->addWidget(m_applyThread, 0, Qt::AlignLeft);
    right->addWidget(threadGroup, 1);
}

COru4Doc* CTavorSettingsProp::GetDocument() const
{
    return PageContext().document;
}

bool CTavorSettingsProp::EditsFabricStyle() const
{
    return PageContext().fabricStyles;
}

// The page needs something to edit, either a document or a fabric style.
bool CTavorSettingsProp::IsPageSkipped() const
{
    return !GetDocument() && !EditsFabricStyle();
}

bool CTavorSettingsProp::OnSetActive()
{
    // The first activation loads everything, and later ones keep the edits made so far. The
    // design's values come first because LoadColorSettings() fills missing steps from them, and
    // the thread type list depends on the by-colour flag which that call sets.
    if (!m_bActivated) {
        m_showing = true;
        if (!EditsFabricStyle() && GetDocument())
            m_values = GetDocument()->GetMachineSettings().values;
        LoadColorSettings();
        m_byColor->setChecked(m_settingsByColor);
        FillThreadTypeList();
        ShowColorControls();
        const bool fabric = EditsFabricStyle();
        m_byColor->setVisible(!fabric);
        m_colorSequence->setVisible(!fabric);
        m_threadGroup->setVisible(!fabric);
        m_showing = false;
        // Must run before ShowColorSettings(), which begins by reading the controls back into
        // m_values and would otherwise pick up their initial contents.
        ShowValues();
        ShowColorSettings();
    }
    // Runs on every activation, so that the cells follow colours changed in the document since the
    // last one.
    RefreshColorChecker();
    m_bActivated = true;
    return COru4PropertyPage::OnSetActive();
}

void CTavorSettingsProp::ShowColorControls()
{
    // A fabric style has no colour steps, so these controls stay hidden for it whatever the flag
    // says.
    const bool shown = m_settingsByColor && !EditsFabricStyle();
    m_checker->setVisible(shown);
    m_colorLabel->setVisible(shown);
    m_colorNumberEdit->setVisible(shown);
    m_colorHint->setVisible(shown);
}

std::vector<std::int32_t> CTavorSettingsProp::StepColors() const
{
    // The thread that each colour step sews, in sewing order.
    std::vector<std::int32_t> colors;
    if (COru4Doc* document = GetDocument())
        for (const CColorInfo& thread : document->GetColorSequence())
            colors.push_back(thread.m_nColor);
    return colors;
}

void CTavorSettingsProp::EditColorSequence()
{
    COru4Doc* document = GetDocument();
    if (!document)
        return;
    // The sequence's page is a page set of its own: this set's context is kept aside while it shows, so that
    // closing it neither ends the context nor changes the page that is active here.
    PushPageContext();
    {
        // The inner block makes sure that the sheet and its page are gone before the context is
        // popped below.
        CColorSeqProp page(*document);
        COru4PropertySheet sheet(kColorSequenceCaption, this, 0);
        sheet.AddPage(&page);
        if (m_runSequenceSheet)
            m_runSequenceSheet(sheet);
        else
            sheet.exec();
    }
    PopPageContext();
    // The sequence may have changed while the sheet was open, so the cells are read again.
    RefreshColorChecker();
}

void CTavorSettingsProp::LoadColorSettings()
{
    COru4Doc* document = GetDocument();
    if (!document)
        return;
    const CMachineSettings& stored = document->GetMachineSettings();
    m_colorSettings = stored.colorSettings;
    const auto steps = static_cast<std::size_t>(document->CountColorChanges() + 1);
    // A design sewn by colour gains settings for colour steps added since; one that is not already has a
    // setting a step, made from its own values, for the moment the user switches it on.
    m_settingsByColor = !m_colorSettings.empty();
    // Only missing steps are added, as copies of m_values; existing settings stay, and surplus
    // ones are not cut. With 3 settings and 5 steps, the last two are new. The by-colour flag has
    // to be taken before this, since the list is no longer empty afterwards.
    if (m_colorSettings.size() < steps)
        m_colorSettings.resize(steps, m_values);
    m_checker->SetColors(StepColors());
}

void CTavorSettingsProp::RefreshColorChecker()
{
    if (GetDocument())
        m_checker->SetColors(StepColors());
}

// Changes the number and its text alone. The controls keep the earlier colour's values until
// ShowColorSettings() is called.
void CTavorSettingsProp::SetColorNumber(int number)
{
    m_colorNumber = number;
    m_colorNumberEdit->setText(Text(number));
}

// Gives null when the design is sewn as a whole, when no colour is chosen and when the number lies
// beyond the list. The pointer goes into m_colorSettings, so it must not be kept across a change
// of that list's size.
CVrColorSetting* CTavorSettingsProp::CurrentColorSetting()
{
    if (!m_settingsByColor || m_colorNumber < 1)
        return nullptr;
    const auto index = static_cast<std::size_t>(m_colorNumber - 1);
    return index < m_colorSettings.size() ? &m_colorSettings[index] : nullptr;
}

void CTavorSettingsProp::ShowColorSettings()
{
    UpdateData(true);
    if (!m_settingsByColor || m_colorSettings.empty())
        return;
    // Replacing m_values here loses no finished edit, because OnValueEdited() has already stored
    // each one in its colour. Without a setting for the current number, the design's own values
    // are shown.
    if (const CVrColorSetting* setting = CurrentColorSetting())
        m_values = *setting;
    else if (const COru4Doc* document = GetDocument())
        m_values = document->GetMachineSettings().values;
    // An unknown mode is shown as "Standard". This corrects the page's copy and leaves the
    // colour's setting as it is.
    if (m_values.feedControlMode < 0 || m_values.feedControlMode > 1)
        m_values.feedControlMode = 0;
    ShowValues();
}

void CTavorSettingsProp::ShowValues()
{
    UpdateData(false);
}

bool CTavorSettingsProp::UpdateData(bool save)
{
    // Takes the numbers as they stand in the boxes, without clamping. The layer thickness has no
    // control here, so m_values keeps the one it had.
    if (save) {
        m_values.speed = m_speed->value();
        m_values.columnFeed = m_columnFeed->value();
        m_values.runFillFeed = m_runFillFeed->value();
        m_values.materialFeed = m_materialFeed->value();
        m_values.autofeedLowerLimit = m_lower->value();
        m_values.autofeedUpperLimit = m_upper->value();
        m_values.autofeedUpperLimitAdjust = m_upperAdjust->isChecked() ? 1 : 0;
        m_values.threadBreakDetection = m_threadBreak->isChecked() ? 1 : 0;
        m_values.bobbinBreakDetection = m_bobbinBreak->isChecked() ? 1 : 0;
        // This is -1 while neither button is on.
        m_values.feedControlMode = m_feedControl->checkedId();
        m_values.tailLength = m_tail->currentData().toInt();
        m_values.trimType = m_trim->currentData().toInt();
        return true;
    }
    // The earlier state is put back at the end instead of false, so a caller that has already
    // raised the flag keeps it raised.
    const bool showing = m_showing;
    m_showing = true;
    m_speed->setValue(m_values.speed);
    m_columnFeed->setValue(m_values.columnFeed);
    m_runFillFeed->setValue(m_values.runFillFeed);
    m_materialFeed->setValue(m_values.materialFeed);
    m_lower->setValue(m_values.autofeedLowerLimit);
    m_upper->setValue(m_values.autofeedUpperLimit);
    m_upperAdjust->setChecked(m_values.autofeedUpperLimitAdjust != 0);
    m_threadBreak->setChecked(m_values.threadBreakDetection != 0);
    m_bobbinBreak->setChecked(m_values.bobbinBreakDetection != 0);
    // Bobbin break detection can be changed only while thread break detection is on; its check
    // mark is shown either way.
    m_bobbinBreak->setEnabled(m_values.threadBreakDetection != 0);
    if (QAbstractButton* button = m_feedControl->button(m_values.feedControlMode)) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = m_feedControl->checkedButton()) {
        // No mode chosen: neither button is on.
        m_feedControl->setExclusive(false);
        // The checked button of an exclusive group cannot be unchecked, so exclusivity is lifted
        // for this one step.
        checked->setChecked(false);
        m_feedControl->setExclusive(true);
    }
    SelectData(*m_tail, m_values.tailLength);
    SelectData(*m_trim, m_values.trimType);
    m_colorNumberEdit->setText(Text(m_colorNumber));
    m_drawing->SetFeeds(m_values.materialFeed, m_values.columnFeed, m_values.runFillFeed);
    m_showing = showing;
    return true;
}

void CTavorSettingsProp::OnValueEdited()
{
    // Signals sent while the code fills the controls, or before the first activation has loaded
    // any values, are no edits.
    if (m_showing || !m_bActivated)
        return;
    // The copy has to be taken before the controls are read, as StoreInCurrentColor() finds the
    // changed fields by comparing with it.
    const CVrColorSetting previous = m_values;
    UpdateData(true);
    m_values.speed = Clamped(m_values.speed, kSpeed);
    m_values.columnFeed = Clamped(m_values.columnFeed, kColumnFeed);
    m_values.runFillFeed = Clamped(m_values.runFillFeed, kRunFillFeed);
    m_values.materialFeed = Clamped(m_values.materialFeed, kMaterialFeed);
    m_values.autofeedLowerLimit = Clamped(m_values.autofeedLowerLimit, kAutofeed);
    m_values.autofeedUpperLimit = Clamped(m_values.autofeedUpperLimit, kAutofeed);
    // Puts the clamped numbers back into the boxes and brings the drawing and the bobbin check box
    // up to date. The store comes after the clamping, so a colour receives the corrected number.
    ShowValues();
    StoreInCurrentColor(previous);
    SetModified();
}

void CTavorSettingsProp::StoreInCurrentColor(const CVrColorSetting& previous)
{
    CVrColorSetting* setting = CurrentColorSetting();
    if (!setting)
        return;
    // Only what changed reaches the colour: the values it keeps of its own stay.
    std::int32_t CVrColorSetting::*fields[] = {&CVrColorSetting::columnFeed, &CVrColorSetting::runFillFeed,
        &CVrColorSetting::materialFeed, &CVrColorSetting::speed, &CVrColorSetting::layerThickness,
        &CVrColorSetting::tailLength, &CVrColorSetting::trimType, &CVrColorSetting::threadBreakDetection,
        &CVrColorSetting::bobbinBreakDetection, &CVrColorSetting::feedControlMode, &CVrColorSetting::autofeedLowerLimit,
        &CVrColorSetting::autofeedUpperLimit, &CVrColorSetting::autofeedUpperLimitAdjust};
    // If the speed goes from 600 to 700, only the speed is written, even where the colour's other
    // fields differ from the page. A field missing from the list above would not reach the colour
    // from here.
    for (auto field : fields)
        if (m_values.*field != previous.*field)
            setting->*field = m_values.*field;
}

void CTavorSettingsProp::SetSettingsByColor(bool on)
{
    m_settingsByColor = on;
    m_byColor->setChecked(on);
    if (on) {
        COru4Doc* document = GetDocument();
        // Settings left from before are used again; a new list gives each step a copy of the
        // values now on the page.
        if (m_colorSettings.empty() && document)
            m_colorSettings.assign(static_cast<std::size_t>(document->CountColorChanges() + 1), m_values);
    } else if (const COru4Doc* document = GetDocument()) {
        // The page may have been showing a colour's values, so it returns to the design's own. The
        // colour settings are kept until OnApply(), and switching back on before that brings them
        // back.
        m_values = document->GetMachineSettings().values;
        ShowValues();
    }
    ShowColorControls();
    FillThreadTypeList();
    SetModified();
}

void CTavorSettingsProp::LoadThreadTypes()
{
    const SettingsProfile& profile = CurrentHost().Profile();
    for (int type = 0; type < ThreadSettings::kTypeCount; ++type) {
        ThreadSettings settings = ThreadSettings::Load(profile, type);
        // Every type takes the page's automatic feed, whatever the type's own page keeps.
        settings.autofeedLower = m_values.autofeedLowerLimit;
        settings.autofeedUpper = m_values.autofeedUpperLimit;
        settings.autofeedUpperAdjust = m_values.autofeedUpperLimitAdjust != 0;
        m_threadTypeValues[static_cast<std::size_t>(type)] = settings;
    }
    // PickThreadType() and EditThreadType() refuse to work until this is set, since they read the
    // array filled above.
    m_threadTypesLoaded = true;
}

void CTavorSettingsProp::FillThreadTypeList()
{
    m_threadTypes->clear();
    if (!m_settingsByColor)
        return;
    // The types are read again at each fill, which is how changes made in a type's own sheet
    // appear in the list.
    LoadThreadTypes();
    for (const ThreadSettings& type : m_threadTypeValues) {
        // Giving the tree as parent appends the row, so the row number equals the thread type's
        // number. PickThreadType() and EditThreadType() rely on that, so the list must not be
        // sorted.
        auto* row = new QTreeWidgetItem(m_threadTypes);
        const QStringList cells{QString::fromStdString(type.name), Text(type.speed), Text(type.columnFeed),
            Text(type.runFillFeed), Text(type.materialFeed), Named(kTailTexts, type.tailLength),
            Named(kTrimTexts, type.trimType), OnOff(type.threadBreak), OnOff(type.bobbinBreak),
            type.feedControlMode == 0 ? "Standard" : "Auto", Text(type.autofeedLower), Text(type.autofeedUpper)};
        for (int column = 0; column < cells.size(); ++column) {
            row->setText(column, cells[column]);
            if (column > 0)
                row->setTextAlignment(column, Qt::AlignCenter);
        }
    }
    for (int column = 0; column < m_threadTypes->columnCount(); ++column) {
        m_threadTypes->resizeColumnToContents(column);
        const int header = m_threadTypes->header()->sectionSizeHint(column);
        // The width is the largest of the contents, the header and 10 pixels.
        m_threadTypes->setColumnWidth(column, std::max({10, header, m_threadTypes->columnWidth(column)}));
    }
}

void CTavorSettingsProp::PickThreadType(int row)
{
    // A row of -1, which stands for an item not found, is refused here as well.
    if (!m_settingsByColor || !m_threadTypesLoaded || row < 0 || row >= ThreadSettings::kTypeCount)
        return;
    CVrColorSetting picked = FromThreadType(m_threadTypeValues[static_cast<std::size_t>(row)], m_values);
    // Picking changes neither the page nor a colour; it prepares m_picked for ApplyThread(). With
    // a document, the automatic feed is the design's own, and the upper limit is raised to the
    // lower one if need be: limits of 20 and 10 become 20 and 20.
    if (const COru4Doc* document = GetDocument()) {
        const CVrColorSetting& own = document->GetMachineSettings().values;
        picked.autofeedLowerLimit = own.autofeedLowerLimit;
        picked.autofeedUpperLimit = std::max(own.autofeedUpperLimit, own.autofeedLowerLimit);
        picked.autofeedUpperLimitAdjust = own.autofeedUpperLimitAdjust;
    }
    m_picked = picked;
    m_applyThread->setEnabled(true);
}

void CTavorSettingsProp::ApplyThread()
{
    if (!m_picked || m_threadTypes->selectedItems().size() != 1)
        return;
    m_values = *m_picked;
    // Repeated here because without a document the picked limits came from the page and were not
    // yet put in order.
    m_values.autofeedUpperLimit = std::max(m_values.autofeedUpperLimit, m_values.autofeedLowerLimit);
    ShowValues();
    // The colour takes the whole thread type, also where the page already showed its values.
    if (CVrColorSetting* setting = CurrentColorSetting())
        *setting = m_values;
    // One pick serves for one apply; the button stays off until a row is clicked again.
    m_picked.reset();
    m_applyThread->setEnabled(false);
    SetModified();
}

// User types, from kFirstUserType up, can always be edited. The ones before them need the
// profile's switch, for which 0, meaning no, is passed as the default.
bool CTavorSettingsProp::IsThreadTypeEditable(int row)
{
    if (row >= kFirstUserType && row < ThreadSettings::kTypeCount)
        return true;
    return row >= 0 && row < kFirstUserType
        && CurrentHost().Profile().GetInt(ProfileSection::kSettings, kEditThreadSettingsKey, 0) != 0;
}

bool CTavorSettingsProp::EditThreadType(int row)
{
    if (!m_settingsByColor || !m_threadTypesLoaded || !IsThreadTypeEditable(row))
        return false;
    // The name refers into the array that FillThreadTypeList() fills again below, so it is used
    // for the sheet before that. The result tells that the sheet was shown, not that something was
    // changed in it.
    const std::string& name = m_threadTypeValues[static_cast<std::size_t>(row)].name;
    CThreadPropertiesSheet sheet(name, row, this);
    if (m_runSheet)
        m_runSheet(sheet);
    else
        sheet.exec();
    FillThreadTypeList();
    return true;
}

bool CTavorSettingsProp::OnApply()
{
    UpdateData(true);
    // A fabric style's values go into the style when the fabric styles page saves it; it sees them modified.
    if (EditsFabricStyle())
        return true;
    COru4Doc* document = GetDocument();
    if (document && !EditsFabricStyle()) {
        // Starts from a copy of the stored settings, so whatever this page does not set goes back
        // unchanged.
        CMachineSettings settings = document->GetMachineSettings();
        settings.settingsByColor = m_settingsByColor;
        if (m_settingsByColor) {
            // The design's own values are left alone here, because m_values then holds those of
            // the colour on show.
            settings.colorSettings = m_colorSettings;
        } else {
            settings.values = m_values;
            // Sewn as a whole, the design keeps no settings by colour.
            settings.colorSettings.clear();
            // With the page's list empty too, switching to settings by colour again makes new ones
            // from the current values.
            m_colorSettings.clear();
        }
        document->SetMachineSettings(settings);
    }
    return COru4PropertyPage::OnApply();
}

// Copies the working values under the style's own names: the run and fill feed goes to the thread
// feed and the material feed to the material thickness. The layer thickness is not passed on.
// LoadFromFabricStyle() mirrors this list, so a setting added to one belongs in the other.
void CTavorSettingsProp::SaveToFabricStyle(CFabricStyle& style) const
{
    style.SetColumnFeed(m_values.columnFeed);
    style.SetThreadFeed(m_values.runFillFeed);
    style.SetMaterialThickness(m_values.materialFeed);
    style.SetSewSpeed(m_values.speed);
    style.SetTailLength(m_values.tailLength);
    style.SetTrimType(m_values.trimType);
    style.SetThreadBreakDetection(m_values.threadBreakDetection);
    style.SetBobbinBreakDetection(m_values.bobbinBreakDetection);
    style.SetFeedMode(m_values.feedControlMode);
    style.SetAutofeedLowerLimit(m_values.autofeedLowerLimit);
    style.SetAutofeedUpperLimit(m_values.autofeedUpperLimit);
    style.SetAutofeedUpperLimitAdjust(m_values.autofeedUpperLimitAdjust);
}

void CTavorSettingsProp::LoadFromFabricStyle(const CFabricStyle& style)
{
    m_values.columnFeed = style.GetColumnFeed();
    m_values.runFillFeed = style.GetThreadFeed();
    m_values.materialFeed = style.GetMaterialThickness();
    m_values.speed = style.GetSewSpeed();
    m_values.tailLength = style.GetTailLength();
    m_values.trimType = style.GetTrimType();
    m_values.threadBreakDetection = style.GetThreadBreakDetection();
    m_values.bobbinBreakDetection = style.GetBobbinBreakDetection();
    m_values.feedControlMode = style.GetFeedMode();
    m_values.autofeedLowerLimit = style.GetAutofeedLowerLimit();
    m_values.autofeedUpperLimit = style.GetAutofeedUpperLimit();
    m_values.autofeedUpperLimitAdjust = style.GetAutofeedUpperLimitAdjust();
    // Shown with m_showing raised inside UpdateData(), so loading a style does not mark the page
    // as modified.
    ShowValues();
}

} // namespace corvantia
