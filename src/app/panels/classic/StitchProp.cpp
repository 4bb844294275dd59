/*
 * Edits the stitch settings of runs through one CStitchValues, m_values, which the base page fills
 * from the defaults or from the objects and later writes back. ShowValues copies it into the
 * widgets, UpdateControls shows the rows its type needs, and UpdateData(true) reads the widgets
 * back. For the pattern kinds UpdateControls also fills the library lists and goes on through
 * SelectCurrentPatterns to RefreshPreview and DrawPreview, which paint the sample. The pattern
 * lists and m_previewRun are filled lazily, so code that changes the library or the kind empties
 * them first and then calls UpdateControls.
 */
#include "app/panels/classic/StitchProp.h"

#include "app/panels/classic/PageControls.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "document/pages/StitchPreview.h"
#include "objects/core/PatternLibrary.h"
#include "objects/core/design/Design.h"
#include "objects/runs/DecorativeObjects.h"
#include "platform/graphics/ColorRef.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace corvantia {

namespace {

// Sets both the label's width in pixels and, times kPointsPerPixel, the length of the sample line
// handed to CStitchPreview, so the two stay in step.
constexpr int kPreviewWidth = 300;
constexpr int kPreviewHeight = 90;
constexpr int kPreviewMargin = 6;
/// Points (0.1 mm) a pixel of the preview stands for at the screen's nominal 96 dots an inch.
constexpr double kPointsPerPixel = 254.0 / 96.0;
// Together with kThickestBean it bounds a loop that steps by two, so both ends have to be odd for
// the thickest entry to be reached.
constexpr int kThinnestBean = 3;
constexpr int kThickestBean = 13;

// Pairs the shown text with the RunKind value kept as item data. Handlers go by that data and not
// by the position, so entries may be reordered freely.
struct TypeEntry {
    const char* text;
    int type;
};
constexpr TypeEntry kTypes[] = {{"Normal", RunKind::kNormal}, {"Bean", RunKind::kBean},
    {"Decorative", RunKind::kDecorative}, {"Jump", RunKind::kJump}, {"Sequin", RunKind::kSequin}};
// The position in this array is the value stored in feedDirection, so reordering the entries would
// change what stored values mean.
constexpr const char* kFeedDirections[] = {"Tavor", "North", "South"};

/// A row of a label, its control and an optional unit, which hides and shows as one.
QWidget* Row(QWidget* parent, const char* label, QWidget* control, QLabel** unit = nullptr, QLabel** labelOut = nullptr)
{
    // The layout moves the control into this row widget, and the row becomes the label's parent.
    // UpdateControls relies on that when it hides a whole row through a label's parentWidget().
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(label, row);
    text->setMinimumWidth(150);
    layout->addWidget(text);
    layout->addWidget(control, 1);
    if (unit) {
        *unit = new QLabel(row);
        layout->addWidget(*unit);
    }
    if (labelOut)
        *labelOut = text;
    return row;
}

QString Units(int kind)
{
    return QString::fromStdString(CurrentHost().Units().GetUnitsText(kind));
}

// A value the list lacks gives findData's -1, which leaves the list blank. That is how a value
// with no entry of its own is shown.
void SelectData(QComboBox& list, int value)
{
    list.setCurrentIndex(list.findData(value));
}

} // namespace

// The order of the Build calls and addWidget calls is the order on the page from top to bottom.
// Widgets get a Qt parent, which deletes them, so the raw member pointers own nothing.
CStitchProp::CStitchProp() : COru4VisualObjPropPage(kPageId, kCaption)
{
    m_nTypeMask = kTypeMask;
    m_nApplyHint = kApplyHint;
    m_nUndoCommandId = kUndoText;

    auto* layout = new QVBoxLayout(this);
    BuildStitchGroup(*layout);
    BuildPatternGroup(*layout);
    m_preview = new QLabel(this);
    m_preview->setFixedSize(kPreviewWidth, kPreviewHeight);
    m_preview->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    layout->addWidget(m_preview, 0, Qt::AlignHCenter);
    layout->addStretch();
    m_saveAsDefault = new QPushButton(kSaveAsDefaultText, this);
    layout->addWidget(m_saveAsDefault, 0, Qt::AlignLeft);
    connect(m_saveAsDefault, &QPushButton::clicked, this, [this] { OnSaveAsDefault(); });
    // Cached here and read again only after the library was edited from this page, in OnViewSelect
    // and DeleteHighlightedPattern.
    m_decorativeAvailable = DecorativeAvailable();
}

// Defaulted here and not in the header, because m_previewRun's unique_ptr needs the complete
// CStitchPreview to delete it, and the header only declares that class.
CStitchProp::~CStitchProp() = default;

void CStitchProp::BuildStitchGroup(QVBoxLayout& layout)
{
    m_type = new QComboBox(this);
    for (const TypeEntry& entry : kTypes)
        m_type->addItem(entry.text, entry.type);
    layout.addWidget(Row(this, "Stitch Type:", m_type));
    // Qt sends activated only for a choice by the user, so ShowValues can set the index without
    // running the handler. It is also sent when the same entry is picked again.
    connect(m_type, &QComboBox::activated, this, [this](int index) { OnTypeChosen(index); });

    // Edit, unit and created length share one box so that Row can treat them as a single control.
    // RefreshPreview writes the pattern's repeat into m_createdLength.
    auto* lengthBox = new QWidget(this);
    auto* lengthLayout = new QHBoxLayout(lengthBox);
    lengthLayout->setContentsMargins(0, 0, 0, 0);
    m_length = new QLineEdit(lengthBox);
    m_lengthUnit = new QLabel(lengthBox);
    m_createdLength = new QLabel(lengthBox);
    lengthLayout->addWidget(m_length, 1);
    lengthLayout->addWidget(m_lengthUnit);
    lengthLayout->addWidget(m_createdLength);
    layout.addWidget(Row(this, "Stitch Length:", lengthBox, nullptr, &m_lengthLabel));

    m_retrace = new CClassicCheckBox("Retrace", this);
    layout.addWidget(m_retrace);
    connect(m_retrace, &QCheckBox::clicked, this, [this] {
        m_values.retrace = OnCheckBoxClicked(*m_retrace);
        UpdateControls();
    });
    m_offset = new QLineEdit(this);
    layout.addWidget(Row(this, "Offset:", m_offset, &m_offsetUnit, &m_offsetLabel));
    m_curve = new CClassicCheckBox("Curve Compensation", this);
    layout.addWidget(m_curve);
    connect(m_curve, &QCheckBox::clicked, this, [this] { m_values.curveCompensation = OnCheckBoxClicked(*m_curve); });

    m_bean = new QComboBox(this);
    // Odd counts from 3 to 13 give six entries: 3, 5, 7, 9, 11 and 13. The number is read back
    // from the entry's text, so the texts must stay plain integers.
    for (int passes = kThinnestBean; passes <= kThickestBean; passes += 2)
        m_bean->addItem(QString::number(passes));
    layout.addWidget(Row(this, "Bean Thickness:", m_bean, nullptr, &m_beanLabel));
    connect(m_bean, &QComboBox::activated, this, [this] {
        m_values.beanThickness = m_bean->currentText().toInt();
        SetModified();
    });
    for (QLineEdit* edit : {m_length, m_offset}) {
        // textEdited reports typing but not setText, so filling the field from ShowValues does not
        // mark the page modified.
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
        connect(edit, &QLineEdit::editingFinished, this, [this] { OnEditLeft(); });
    }
}

// Builds the group for decorative stitches and nests the sequin rows inside it. A sequin run
// therefore needs both m_patternGroup and m_sequinRows visible, while a decorative run hides the
// inner one.
void CStitchProp::BuildPatternGroup(QVBoxLayout& layout)
{
    m_patternGroup = new QGroupBox("Decorative Stitch", this);
    auto* group = new QVBoxLayout(m_patternGroup);
    m_pattern = new QComboBox(m_patternGroup);
    group->addWidget(Row(m_patternGroup, "Stitch:", m_pattern));
    connect(m_pattern, &QComboBox::activated, this, [this](int index) { OnPatternChosen(index); });
    m_viewSelect = new QPushButton("Stitch View/Select...", m_patternGroup);
    group->addWidget(m_viewSelect, 0, Qt::AlignLeft);
    connect(m_viewSelect, &QPushButton::clicked, this, [this] { OnViewSelect(); });
    m_width = new QLineEdit(m_patternGroup);
    m_height = new QLineEdit(m_patternGroup);
    m_spacing = new QLineEdit(m_patternGroup);
    // Overwritten on each pass of the loop. The earlier unit labels live on in their rows, and no
    // member needs them since the percent sign does not change.
    QLabel* unit = nullptr;
    for (const auto& [label, edit] : {std::pair{"Width:", m_width}, {"Height:", m_height}, {"Spacing:", m_spacing}}) {
        group->addWidget(Row(m_patternGroup, label, edit, &unit));
        unit->setText("%");
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
        connect(edit, &QLineEdit::editingFinished, this, [this] { OnEditLeft(); });
    }
    m_autoAdjust = new QComboBox(m_patternGroup);
    group->addWidget(Row(m_patternGroup, "Auto-Adjust:", m_autoAdjust));
    // Reads the item data because UpdateControls leaves "Size" out for sequins, so the position of
    // "None" differs between the two pattern kinds.
    connect(m_autoAdjust, &QComboBox::activated, this, [this] {
        m_values.autoAdjust = m_autoAdjust->currentData().toInt();
        SetModified();
        RefreshPreview(false);
    });

    m_sequinRows = new QWidget(m_patternGroup);
    auto* sequin = new QVBoxLayout(m_sequinRows);
    sequin->setContentsMargins(0, 0, 0, 0);
    m_sequin = new QComboBox(m_sequinRows);
    sequin->addWidget(Row(m_sequinRows, "Sequin:", m_sequin));
    connect(m_sequin, &QComboBox::activated, this, [this](int index) { OnSequinChosen(index); });
    m_feed = new QComboBox(m_sequinRows);
    for (const char* direction : kFeedDirections)
        m_feed->addItem(direction);
    sequin->addWidget(Row(m_sequinRows, "Sequin Feed Direction:", m_feed));
    connect(m_feed, &QComboBox::activated, this, [this](int index) {
        m_values.feedDirection = index;
        SetModified();
    });
    m_color = new QPushButton("Color...", m_sequinRows);
    sequin->addWidget(m_color, 0, Qt::AlignLeft);
    connect(m_color, &QPushButton::clicked, this, [this] { OnColor(); });
    m_sequinCompensation = new CClassicCheckBox("Sequin Stitch Compensation:", m_sequinRows);
    sequin->addWidget(m_sequinCompensation);
    connect(m_sequinCompensation, &QCheckBox::clicked, this,
        [this] { m_values.sequinCompensation = OnCheckBoxClicked(*m_sequinCompensation); });
    group->addWidget(m_sequinRows);
    layout.addWidget(m_patternGroup);

    // Key presses in an open drop-down go to the list's view, not to the combo box, so the filter
    // sits on the views. Both lists must exist by now.
    for (QComboBox* list : {m_pattern, m_sequin})
        list->view()->installEventFilter(this);
}

// Adds a condition to the base class's own: the context must also hold an object that
// CStitchValues::EditsObject accepts.
bool CStitchProp::IsPageSkipped() const
{
    return CObjectPageCore::IsPageSkipped()
        || !ContextHolds([](const COutlines& object) { return CStitchValues::EditsObject(object); });
}

bool CStitchProp::OnSetActive()
{
    return COru4VisualObjPropPage::OnSetActive();
}

// Only decorative stitches are counted, and a missing library counts as none. UpdateControls and
// OnTypeChosen apply the answer to sequins as well.
bool CStitchProp::DecorativeAvailable() const
{
    std::vector<std::string> names;
    if (IPatternLibrary* library = GetPatternLibrary())
        library->AppendPatternNames(PatternKind::kDecorativeStitch, names);
    return !names.empty();
}

void CStitchProp::LoadFromDefaults()
{
    if (PageContext().defaults)
        m_values.LoadFromDefaults(*PageContext().defaults);
}

void CStitchProp::StoreToDefaults(CPrjDefaults& defaults)
{
    m_values.StoreToDefaults(defaults);
}

// Objects arrive one at a time and add to m_values. A null object on pass 2 marks the end and lets
// FinishLoading settle the result; a null object on another pass is ignored.
void CStitchProp::LoadFromObject(COutlines* object, int pass)
{
    if (object)
        m_values.LoadFromObject(*object);
    else if (pass == 2)
        m_values.FinishLoading();
}

void CStitchProp::StoreToObject(COutlines& object)
{
    m_values.StoreToObject(object);
}

void CStitchProp::ShowValues()
{
    // While this is set, OnEditLeft returns at once, so an edit signal raised during the fill
    // cannot read half-filled widgets back into m_values.
    m_showingValues = true;
    CStitchValues& v = m_values;
    // Without decorative stitches a decorative run shows as a normal one until the user picks a type.
    const int shownType = v.type == RunKind::kDecorative && !m_decorativeAvailable ? RunKind::kNormal : v.type;
    SelectData(*m_type, shownType);
    ExchangeNumber(*m_length, false, v.stitchLength, 0.0);
    SetCheckState(*m_retrace, v.retrace);
    ExchangeNumber(*m_offset, false, v.retraceOffset, CStitchValues::kMixedOffset);
    SetCheckState(*m_curve, v.curveCompensation);
    // A thickness outside the list, such as 4, finds no text and leaves the box blank.
    m_bean->setCurrentIndex(m_bean->findText(QString::number(v.beanThickness)));
    ExchangeNumber(*m_width, false, v.widthPercent, 0.0);
    ExchangeNumber(*m_height, false, v.heightPercent, 0.0);
    double spacing = v.spacing;
    ExchangeNumber(*m_spacing, false, spacing, 0.0);
    SelectData(*m_autoAdjust, v.autoAdjust);
    // A mixed feed shows blank, and other values are clamped to the three entries, so a stored 7
    // would show as the last one, index 2.
    m_feed->setCurrentIndex(
        v.feedDirection == CStitchValues::kMixedFeed ? -1 : std::clamp(v.feedDirection, 0, m_feed->count() - 1));
    SetCheckState(*m_sequinCompensation, v.sequinCompensation);
    m_lengthUnit->setText(Units(PV_STITCH_LEN));
    m_offsetUnit->setText(Units(PV_DENSITY));
    m_showingValues = false;
}

// Saving reads into a copy and assigns it to m_values only when all numbers parse and Validate
// agrees, so a refused entry leaves the previous values whole. Returns false in that case.
bool CStitchProp::UpdateData(bool save)
{
    if (!save) {
        ShowValues();
        UpdateControls();
        return true;
    }
    CStitchValues read = m_values;
    // Two cases keep the stored type: a blank list, and a decorative run shown as Normal for want
    // of decorative stitches. Without the second test, merely saving the page would turn such a
    // run into a normal one.
    if (m_type->currentIndex() >= 0 && !(m_values.type == RunKind::kDecorative && !m_decorativeAvailable))
        read.type = m_type->currentData().toInt();
    read.retrace = CheckState(*m_retrace);
    read.curveCompensation = CheckState(*m_curve);
    read.sequinCompensation = CheckState(*m_sequinCompensation);
    double spacing = read.spacing;
    // The && chain stops at the first field that fails, so later fields are not read and the user
    // deals with one bad entry at a time.
    const bool numbers = ExchangeNumber(*m_length, true, read.stitchLength, 0.0)
        && ExchangeNumber(*m_offset, true, read.retraceOffset, CStitchValues::kMixedOffset)
        && ExchangeNumber(*m_width, true, read.widthPercent, 0.0)
        && ExchangeNumber(*m_height, true, read.heightPercent, 0.0) && ExchangeNumber(*m_spacing, true, spacing, 0.0);
    if (!numbers)
        return false;
    // Spacing is typed as a double but kept as a whole percentage, rounded half up: 12.5 becomes
    // 13 and 12.4 becomes 12.
    read.spacing = static_cast<int>(std::floor(spacing + 0.5));
    if (!read.Validate()) {
        // Validate does not say which field it refused, so the spacing range is tested again here.
        // A refusal for another reason sends the user to the offset.
        PrepareEdit(read.spacing < 0 || read.spacing > CStitchValues::kMaxSpacing ? *m_spacing : *m_offset);
        return false;
    }
    m_values = read;
    return true;
}

// Works from m_values.type, so callers set the type before calling. With a pattern kind it selects
// the patterns and so can change m_values too, through the fallbacks in SelectCurrentPatterns.
void CStitchProp::UpdateControls()
{
    const int type = m_values.type;
    const bool pattern = CStitchValues::IsPatternKind(type);
    const bool sequin = type == RunKind::kSequin;
    m_lengthLabel->parentWidget()->setVisible(!pattern);
    m_offsetLabel->parentWidget()->setVisible(!pattern && type != RunKind::kJump);
    m_retrace->setVisible(type != RunKind::kJump);
    m_curve->setVisible(type == RunKind::kNormal || type == RunKind::kBean);
    m_beanLabel->parentWidget()->setVisible(type == RunKind::kBean);
    m_patternGroup->setVisible(pattern);
    m_preview->setVisible(pattern);
    m_sequinRows->setVisible(sequin);
    if (pattern && m_decorativeAvailable) {
        // Rebuilt on each call because the choices depend on the type, then selected by data from
        // m_values. Clearing the list does not send activated, so the stored adjustment survives.
        m_autoAdjust->clear();
        m_autoAdjust->addItem("Space", DecorationLayout::kSpace);
        if (!sequin)
            m_autoAdjust->addItem("Size", DecorationLayout::kSize);
        m_autoAdjust->addItem("None", DecorationLayout::kNone);
        // Sequins are never stretched: a sequin run set to Size is spaced, and shows so.
        const bool spacedSequins = sequin && m_values.autoAdjust == DecorationLayout::kSize;
        SelectData(*m_autoAdjust, spacedSequins ? DecorationLayout::kSpace : m_values.autoAdjust);
        // One list serves decorative and sequin patterns and is filled only while empty. Whoever
        // changes the kind or the library has to clear it first, or the old names stay.
        if (m_pattern->count() == 0)
            FillPatternLists();
        if (!m_previewRun)
            m_previewRun = std::make_unique<CStitchPreview>(kPreviewWidth * kPointsPerPixel);
        SelectCurrentPatterns();
    } else {
        DrawPreview();
    }
    // Sequin patterns are chosen by their pictures as decorative stitches are.
    m_viewSelect->setEnabled(
        (type == RunKind::kDecorative && m_decorativeAvailable) || (sequin && m_pattern->count() > 0));
}

// Expects both lists to be empty, since it only appends. The kind comes from m_values.type; sequin
// shapes are added for a sequin run alone, and without a library nothing is added.
void CStitchProp::FillPatternLists()
{
    IPatternLibrary* library = GetPatternLibrary();
    if (!library)
        return;
    const bool sequin = m_values.type == RunKind::kSequin;
    std::vector<std::string> names;
    library->AppendPatternNames(sequin ? PatternKind::kSequinPattern : PatternKind::kDecorativeStitch, names);
    for (const std::string& name : names)
        m_pattern->addItem(QString::fromStdString(name));
    if (!sequin)
        return;
    names.clear();
    library->AppendPatternNames(PatternKind::kSequinShape, names);
    for (const std::string& name : names)
        m_sequin->addItem(QString::fromStdString(name));
}

// Matches the lists to the names in m_values and, where the pattern name is empty or not listed,
// looks for a substitute. A substitute is written back to m_values and reported with
// kModifiedOnLoad, since the values then differ from what was loaded.
void CStitchProp::SelectCurrentPatterns()
{
    CStitchValues& v = m_values;
    const bool sequin = v.type == RunKind::kSequin;
    // A reference, so the assignment near the end writes the selected name into whichever of the
    // two pattern fields belongs to the type.
    std::string& current = sequin ? v.sequinPattern : v.decorativePattern;
    int index = current.empty() ? -1 : m_pattern->findText(QString::fromStdString(current));
    if (sequin && !v.sequinShape.empty())
        m_sequin->setCurrentIndex(m_sequin->findText(QString::fromStdString(v.sequinShape)));
    if (index < 0) {
        IPatternLibrary* library = GetPatternLibrary();
        if (sequin) {
            SetModified(kModifiedOnLoad);
            // The shape is tried in order: the stored one if its bit in found is clear, the
            // library's default, then the second entry. min(1, count - 1) gives 1 for three
            // shapes, 0 for one and -1 for an empty list, which clears sequinShape.
            int shape = -1;
            if (!(v.found & FoundPattern::kSequinShape) && !v.sequinShape.empty())
                shape = m_sequin->findText(QString::fromStdString(v.sequinShape));
            if (shape < 0 && library)
                shape = m_sequin->findText(QString::fromStdString(library->DefaultSequinShapeName()));
            if (shape < 0)
                shape = std::min(1, m_sequin->count() - 1);
            m_sequin->setCurrentIndex(shape);
            v.sequinShape = shape >= 0 ? m_sequin->itemText(shape).toStdString() : std::string();
            if (library)
                v.sequinColor = library->DefaultSequinColor();
        }
        const unsigned bit = sequin ? FoundPattern::kSequinPattern : FoundPattern::kDecorative;
        // A pattern is substituted only when the kind's bit is set in found; otherwise the list
        // stays blank. Sequins take the library's default pattern, decorative stitches the first
        // entry, and max turns a default that is not listed into entry 0.
        if (m_pattern->count() > 0 && (v.found & bit)) {
            SetModified(kModifiedOnLoad);
            index = sequin && library ? m_pattern->findText(QString::fromStdString(library->DefaultSequinPatternName()))
                                      : 0;
            index = std::max(index, 0);
        }
    }
    m_pattern->setCurrentIndex(index);
    if (index >= 0) {
        current = m_pattern->itemText(index).toStdString();
        RefreshPreview(false);
    } else {
        DrawPreview();
    }
}

// Sews the sample again from m_values and brings the page in line with it. Does nothing until
// UpdateControls has made m_previewRun.
void CStitchProp::RefreshPreview(bool resetSpacing)
{
    if (!m_previewRun)
        return;
    // A true result means Refresh supplied values itself. The page then counts as modified, and
    // the fields are shown again so that they match m_values.
    const bool filledIn = m_previewRun->Refresh(m_values, resetSpacing);
    if (filledIn)
        SetModified();
    if (filledIn || resetSpacing)
        ShowValues();
    // The repeat is turned into text in the host's stitch length units. A repeat of zero or less
    // has no length to show, so the label is emptied.
    if (const double repeat = m_previewRun->PatternRepeat(); repeat > 0.0) {
        std::string text;
        CurrentHost().Units().FromPoints(PV_STITCH_LEN, repeat, &text, true);
        m_createdLength->setText(QString::fromStdString(text));
    } else {
        m_createdLength->clear();
    }
    DrawPreview();
}

// Asks isVisibleTo(this) and not isVisible, so the answer depends on the group's own state even
// while the page is not on screen. The static empty vector lets a reference be returned without a
// preview run.
const std::vector<CExpandedPoint>& CStitchProp::PreviewStitches() const
{
    static const std::vector<CExpandedPoint> none;
    return m_previewRun && m_patternGroup->isVisibleTo(this) ? m_previewRun->Stitches() : none;
}

void CStitchProp::DrawPreview()
{
    QPixmap picture(m_preview->contentsRect().size());
    picture.fill(Qt::white);
    const std::vector<CExpandedPoint>& stitches = PreviewStitches();
    // Fewer than two stitches make no line, so the picture stays white. This also keeps front()
    // off an empty vector.
    if (stitches.size() > 1) {
        double left = stitches.front().GetX2D(), right = left;
        double bottom = stitches.front().GetY2D(), top = bottom;
        for (const CExpandedPoint& stitch : stitches) {
            left = std::min(left, stitch.GetX2D());
            right = std::max(right, stitch.GetX2D());
            bottom = std::min(bottom, stitch.GetY2D());
            top = std::max(top, stitch.GetY2D());
        }
        const double available = picture.width() - 2.0 * kPreviewMargin;
        const double tall = picture.height() - 2.0 * kPreviewMargin;
        const double scale = std::min(available / std::max(right - left, 1.0), tall / std::max(top - bottom, 1.0));
        const double x0 = kPreviewMargin + (available - (right - left) * scale) / 2.0;
        const double y0 = kPreviewMargin + (tall - (top - bottom) * scale) / 2.0;
        QPainterPath path;
        for (std::size_t i = 0; i < stitches.size(); ++i) {
            // Stitch coordinates grow upwards and pixel rows downwards, so y is measured from the
            // top stitch.
            const QPointF at(x0 + (stitches[i].GetX2D() - left) * scale, y0 + (top - stitches[i].GetY2D()) * scale);
            if (i == 0)
                path.moveTo(at);
            else
                path.lineTo(at);
        }
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(20, 40, 140), 1.2));
        painter.drawPath(path);
    }
    m_preview->setPixmap(picture);
}

// Re-picking the current type is ignored. A decorative run shown as Normal still holds
// kDecorative, so picking Normal there passes this test and really changes the type.
void CStitchProp::OnTypeChosen(int index)
{
    const int chosen = m_type->itemData(index).toInt();
    if (chosen == m_values.type)
        return;
    CStitchValues& v = m_values;
    if (CStitchValues::IsPatternKind(chosen)) {
        // "None" survives a change of pattern kind. Otherwise a decorative run starts with Size
        // and a sequin run with Space, because sequins are not stretched.
        const bool keepNone = v.autoAdjust == DecorationLayout::kNone;
        v.autoAdjust = keepNone              ? DecorationLayout::kNone
            : chosen == RunKind::kDecorative ? DecorationLayout::kSize
                                             : DecorationLayout::kSpace;
        // Both lists may hold names of the other kind, and UpdateControls refills them only when
        // they are empty.
        m_pattern->clear();
        m_sequin->clear();
        if (!m_decorativeAvailable) {
            CurrentPrompts().Tell(kNoDecorativeStitches, PromptIcon::Information);
            // The combo box already shows the refused choice, so it is set back to the type that
            // m_values still holds.
            SelectData(*m_type, v.type);
            return;
        }
    }
    v.type = chosen;
    // Has to follow the assignment of the type, and comes before the test of m_pattern below
    // because it fills that list and tries to select a pattern.
    UpdateControls();
    if (!CStitchValues::IsPatternKind(chosen)) {
        // Leaves the pattern kinds with the default stitch length, converted from points to the
        // host's units. Without defaults the current length stays.
        if (const CPrjDefaults* defaults = PageContext().defaults)
            v.stitchLength = CurrentHost().Units().FromPoints(
                PV_STITCH_LEN, defaults->DefaultStyle.Params.StitchLine.StLength, nullptr, false);
        // Reached when UpdateControls filled the list but selected nothing. The first pattern is
        // then taken as if the user had picked it, after a sequin run has been given its shape.
        ShowValues();
    } else if (m_pattern->currentIndex() < 0 && m_pattern->count() > 0) {
        if (chosen == RunKind::kSequin && m_sequin->count() > 0) {
            m_sequin->setCurrentIndex(std::min(1, m_sequin->count() - 1));
            v.sequinShape = m_sequin->currentText().toStdString();
        }
        m_pattern->setCurrentIndex(0);
        OnPatternChosen(0);
    }
    SetModified();
}

// Takes the name for the current kind, puts the size back to 100 percent and has the spacing reset
// by RefreshPreview(true).
void CStitchProp::OnPatternChosen(int index)
{
    if (index < 0)
        return;
    const std::string name = m_pattern->itemText(index).toStdString();
    (m_values.type == RunKind::kSequin ? m_values.sequinPattern : m_values.decorativePattern) = name;
    m_values.widthPercent = 100.0;
    m_values.heightPercent = 100.0;
    // Shown before the refresh because RefreshPreview returns early when there is no preview run,
    // and the new percentages would then not appear.
    ShowValues();
    RefreshPreview(true);
    SetModified();
}

void CStitchProp::OnViewSelect()
{
    IPatternLibrary* library = GetPatternLibrary();
    if (!library)
        return;
    const bool sequin = m_values.type == RunKind::kSequin;
    const int kind = sequin ? PatternKind::kSequinPattern : PatternKind::kDecorativeStitch;
    bool listChanged = false;
    ILibraryPattern* chosen = nullptr;
    // Only std::invalid_argument becomes a message to the user; other exceptions pass on to the
    // caller.
    try {
        chosen = library->PickPattern(kind, PageContext().document, listChanged);
    } catch (const std::invalid_argument& fault) {
        CurrentPrompts().Tell(fault.what(), PromptIcon::Warning);
        return;
    }
    // Kept as a name because the list may be rebuilt below, which changes the indices. A cancelled
    // pick gives an empty name.
    const std::string chosenName = chosen ? chosen->PatternName() : std::string();
    // Runs even when nothing was picked, as the user may have edited the library and then closed
    // the picker. The lists and the sample are dropped first so that UpdateControls builds them
    // anew.
    if (listChanged) {
        m_pattern->clear();
        m_sequin->clear();
        m_previewRun.reset();
        std::string& current = sequin ? m_values.sequinPattern : m_values.decorativePattern;
        // A decorative name that has left the library is forgotten, so SelectCurrentPatterns
        // treats the run as having no pattern.
        if (!sequin && !library->FindPattern(current, kind))
            current.clear();
        m_decorativeAvailable = DecorativeAvailable();
        UpdateControls();
    }
    const int index = chosenName.empty() ? -1 : m_pattern->findText(QString::fromStdString(chosenName));
    if (index < 0)
        return;
    m_pattern->setCurrentIndex(index);
    OnPatternChosen(index);
}

void CStitchProp::OnSequinChosen(int index)
{
    if (index < 0 || m_values.type != RunKind::kSequin)
        return;
    m_values.sequinShape = m_sequin->itemText(index).toStdString();
    RefreshPreview(false);
    SetModified();
}

void CStitchProp::OnColor()
{
    // A negative colour stands for none set, and the dialog then opens on white.
    const ColorRef start = m_values.sequinColor < 0 ? kWhite : static_cast<ColorRef>(m_values.sequinColor);
    const QColor chosen = QColorDialog::getColor(QColor(RedOf(start), GreenOf(start), BlueOf(start)), this);
    // QColorDialog returns an invalid colour when the user cancels, and the stored colour is then
    // left alone.
    if (!chosen.isValid())
        return;
    m_values.sequinColor = static_cast<int>(MakeColorRef(static_cast<std::uint8_t>(chosen.red()),
        static_cast<std::uint8_t>(chosen.green()), static_cast<std::uint8_t>(chosen.blue())));
    ShowValues();
    SetModified();
}

// Updates the sample once an edit is finished, not on each keystroke. The numbers must reach
// m_values first, so a refused entry leaves the sample as it was.
void CStitchProp::OnEditLeft()
{
    if (m_showingValues || !IsModified() || !m_values.IsPatternKind())
        return;
    if (UpdateData(true))
        RefreshPreview(false);
}

// Handles Delete for the two watched views and returns true, so the view itself does not see the
// key. Other events go to the base class.
bool CStitchProp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        for (QComboBox* list : {m_pattern, m_sequin})
            if (watched == list->view()) {
                DeleteHighlightedPattern(*list);
                return true;
            }
    }
    return COru4VisualObjPropPage::eventFilter(watched, event);
}

void CStitchProp::DeleteHighlightedPattern(QComboBox& list)
{
    IPatternLibrary* library = GetPatternLibrary();
    const QModelIndex highlighted = list.view()->currentIndex();
    if (!library || !highlighted.isValid())
        return;
    // The list tells shapes from patterns, but m_pattern serves two kinds, so for it the stitch
    // type decides.
    const bool shapes = &list == m_sequin;
    const int kind = shapes                 ? PatternKind::kSequinShape
        : m_values.type == RunKind::kSequin ? PatternKind::kSequinPattern
                                            : PatternKind::kDecorativeStitch;
    // The library may refuse to remove an entry; then only a beep follows, and the lists stay as
    // they are with the popup open.
    if (!library->RemovePattern(highlighted.data().toString().toStdString(), kind)) {
        CurrentPrompts().Beep();
        return;
    }
    list.hidePopup();
    m_pattern->clear();
    m_sequin->clear();
    m_previewRun.reset();
    if (shapes)
        m_values.sequinShape.clear();
    else
        (m_values.type == RunKind::kSequin ? m_values.sequinPattern : m_values.decorativePattern).clear();
    // The entry removed may have been the last decorative stitch, so this is asked again before
    // UpdateControls relies on it.
    m_decorativeAvailable = DecorativeAvailable();
    UpdateControls();
}

} // namespace corvantia
