/*
 * Shows the stitch values of the selected fills, or those of the next fill, and writes the edits
 * back. Loading gathers the fills into the shared m_values and then turns them into display units;
 * UpdateData(false) shows them in the fields. UpdateData(true) reads the fields with checks, and
 * the Store methods pass m_values on to objects or defaults. Handlers that set several values
 * first take what was typed, then change m_values and show it again. m_library holds the named
 * standard fills, which can be chosen, saved or deleted here.
 */
#include "app/panels/classic/FillProp.h"

#include "app/panels/classic/FillSaveDlg.h"
#include "app/panels/classic/PageControls.h"
#include "colors/Oru4Palette.h"
#include "document/Oru4Doc.h"
#include "document/pages/PageContext.h"
#include "document/pages/StandardFillPictures.h"
#include "objects/core/ObjectTypes.h"
#include "objects/fills/OutlineGroup.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/host/SelectByImage.h"
#include "platform/units/Measurements.h"
#include "styles/PrjDefaults.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace corvantia {

namespace {

// The position of a text is the index kept in CFillValues::Underlay, since BuildUnderlay stores
// the box's index as it is. The order must therefore agree with kNoUnderlay and kEdgeWalk.
constexpr const char* kUnderlayTexts[] = {"(No Underlay)", "Standard", "Edge Walk"};
// This limit and kPullLimit serve both signs: angles run from -360 to 360 and the pull
// compensation from -300 to 300.
constexpr double kAngleLimit = 360.0;
constexpr int kMostPartitions = 8;
constexpr int kMostOverlap = 50;
constexpr double kLeastPercent = 90.0;
constexpr double kMostPercent = 110.0;
constexpr double kPullLimit = 300.0;
/// The longest stitch a design sews, which the standard fills of one partition take.
constexpr int kDefaultMaxStitchLength = 127;
constexpr const char* kSelectStandardFillTitle = "Select Standard Fill";
// A point is a tenth of a millimetre, as 254 of them make an inch of 25.4 mm.
constexpr double kPointsPerInch = 254.0;
constexpr ColorRef kPictureStitchColour = 0x8B4A1E;
constexpr ColorRef kPlainBackground = 0xFFFFFF;

/// The fill of the current object model that a page edits: an outline group sewn as a fill.
COutlineGroup* FillOf(COutlines* object)
{
    // A null object, another type or a group that is not sewn gives null, so callers use the
    // result both as the test and as the cast.
    if (!object || object->ObjectType() != ObjectTypeCode::kOutlineGroup || !object->IsStitchObject())
        return nullptr;
    return dynamic_cast<COutlineGroup*>(object);
}

QString Units(int kind)
{
    return QString::fromStdString(CurrentHost().Units().GetUnitsText(kind));
}

/// An edit with its unit text on one row.
QWidget* WithUnits(QWidget* parent, QLineEdit*& edit, const QString& units)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The edit goes back through the reference, while the row returned is what the form holds. The
    // row is the edit's parent, so hiding or disabling the row takes the unit text with it.
    edit = new QLineEdit(row);
    layout->addWidget(edit, 1);
    if (!units.isEmpty())
        layout->addWidget(new QLabel(units, row));
    return row;
}

bool ExchangeInt(QLineEdit& edit, bool save, int& value, int mixed)
{
    // The number passes through a double because ExchangeNumber works on one, and is rounded to
    // the nearest whole: 7.6 becomes 8. Range checks come after this, so 50.4 counts as 50. If the
    // exchange fails, the value stays untouched.
    double wide = value;
    if (!ExchangeNumber(edit, save, wide, mixed))
        return false;
    value = static_cast<int>(std::lround(wide));
    return true;
}

bool InRange(QLineEdit& edit, double value, double minimum, double maximum, double mixed)
{
    // A value equal to mixed passes without the check, so that such a mark may lie outside the
    // range. Otherwise a compensation of 111 percent, for instance, fails the limits 90 to 110,
    // and PrepareEdit gets the field that caused it.
    if (value == mixed || CheckRange(value, minimum, maximum))
        return true;
    PrepareEdit(edit);
    return false;
}

} // namespace

CFillProp::CFillProp() : COru4VisualObjPropPage(kPageId, kCaption)
{
    m_nTypeMask = kTypeMask;
    m_nApplyHint = kApplyHint;
    m_nUndoCommandId = kUndoText;
    auto* layout = new QVBoxLayout(this);

    auto* fillBox = new QGroupBox("Fill", this);
    auto* form = new QFormLayout(fillBox);
    m_stitchType = new QComboBox(fillBox);
    // The fill type travels as the entry's data. Decorative and pattern fills have no entry, so
    // for them findData gives -1 and the box shows no choice.
    m_stitchType->addItem("Standard", CFillValues::kStandard);
    m_stitchType->addItem("Satin", CFillValues::kSatin);
    form->addRow("Stitch Type:", m_stitchType);
    // activated comes from a user's choice and not from setCurrentIndex, so UpdateData(false) can
    // set the lists without starting these handlers.
    connect(m_stitchType, &QComboBox::activated, this, [this] { OnStitchTypeChanged(); });

    m_fillList = new QComboBox(fillBox);
    m_fillListLabel = new QLabel("Standard Fill:", fillBox);
    form->addRow(m_fillListLabel, m_fillList);
    connect(m_fillList, &QComboBox::activated, this, [this](int index) { OnFillChosen(index); });

    form->addRow("Density:", WithUnits(fillBox, m_density, Units(PV_DENSITY)));
    form->addRow("Stitch Length:", WithUnits(fillBox, m_stitchLength, Units(PV_STITCH_LEN)));

    m_standardRows = new QWidget(fillBox);
    auto* standard = new QFormLayout(m_standardRows);
    standard->setContentsMargins(0, 0, 0, 0);
    standard->addRow("# Partitions:", WithUnits(m_standardRows, m_partitions, QString()));
    standard->addRow("Part. Seq.:", WithUnits(m_standardRows, m_sequence, QString()));
    standard->addRow("Line Angle:", WithUnits(m_standardRows, m_lineAngle, QString::fromUtf8("°")));
    m_saveFill = new QPushButton("Save Fill...", m_standardRows);
    m_viewSelect = new QPushButton("Fill View/Select...", m_standardRows);
    standard->addRow(m_saveFill);
    standard->addRow(m_viewSelect);
    connect(m_saveFill, &QPushButton::clicked, this, [this] { OnSaveFill(); });
    connect(m_viewSelect, &QPushButton::clicked, this, [this] { OnViewSelectFills(); });
    form->addRow(m_standardRows);
    connect(m_partitions, &QLineEdit::textEdited, this, [this] {
        LimitSequence();
        SetModified();
    });
    connect(m_sequence, &QLineEdit::textEdited, this, [this] {
        // A sequence orders the partitions, so input counts as allowed only while the partition
        // field holds something other than 0.
        const bool allowed = m_partitions->text().trimmed() != "0" && !m_partitions->text().trimmed().isEmpty();
        RejectEditInput(*m_sequence, allowed);
        SetModified();
    });

    m_overlapRow = WithUnits(fillBox, m_overlap, "lines");
    form->addRow("Overlap:", m_overlapRow);
    form->addRow("Min St. Length:", WithUnits(fillBox, m_minStitchLength, Units(PV_STITCH_LEN)));
    form->addRow("Stitch Angle:", WithUnits(fillBox, m_stitchAngle, QString::fromUtf8("°")));
    form->addRow("Compensation:", WithUnits(fillBox, m_compensationPercent, "%"));
    form->addRow("Pull Compensation:", WithUnits(fillBox, m_pullCompensation, Units(PV_COLUMN_WIDTH)));
    layout->addWidget(fillBox);

    auto* checks = new QHBoxLayout;
    m_trapunto = new CClassicCheckBox("Trapunto", this);
    m_traceBorder = new CClassicCheckBox("&Trace Border", this);
    m_interiorEntryExit = new CClassicCheckBox("Interior Entry/Exit pts On:", this);
    for (CClassicCheckBox* box : {m_trapunto, m_traceBorder, m_interiorEntryExit}) {
        // The third state stands for a value that is mixed among the selected fills.
        box->setTristate(true);
        checks->addWidget(box);
    }
    layout->addLayout(checks);
    connect(m_trapunto, &QCheckBox::clicked, this, [this] {
        m_values.trapunto = OnCheckBoxClicked(*m_trapunto);
        // Turning trapunto on takes the border choice from the default flags; turning it off
        // leaves the border value alone. ShowControls follows because trapunto decides which other
        // controls are offered.
        if (m_values.trapunto == 1 && PageContext().defaults)
            m_values.traceBorder = (PageContext().defaults->FillFlag1 & StitchFlag::kTraceTrapuntoBorder) ? 1 : 0;
        SetCheckState(*m_traceBorder, m_values.traceBorder);
        ShowControls();
    });
    connect(
        m_traceBorder, &QCheckBox::clicked, this, [this] { m_values.traceBorder = OnCheckBoxClicked(*m_traceBorder); });
    connect(m_interiorEntryExit, &QCheckBox::clicked, this,
        [this] { m_values.interiorEntryExit = OnCheckBoxClicked(*m_interiorEntryExit); });

    auto* underlays = new QHBoxLayout;
    underlays->addWidget(BuildUnderlay("Primary Underlay", m_primary, m_values.primary));
    underlays->addWidget(BuildUnderlay("Secondary Underlay", m_secondary, m_values.secondary));
    layout->addLayout(underlays);

    // textEdited is sent for typing but not for setText, so filling the fields does not mark the
    // page modified. The partition, sequence and underlay fields have connections of their own.
    for (QLineEdit* edit : {m_density, m_stitchLength, m_lineAngle, m_overlap, m_minStitchLength, m_stitchAngle,
             m_compensationPercent, m_pullCompensation})
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });

    layout->addStretch();
    auto* saveAsDefault = new QPushButton(kSaveAsDefaultText, this);
    connect(saveAsDefault, &QPushButton::clicked, this, [this] { OnSaveAsDefault(); });
    layout->addWidget(saveAsDefault, 0, Qt::AlignLeft);
}

CFillProp::~CFillProp()
{
    // The page makes no other call to Save, so this is where it writes its list of fills to the
    // profile.
    m_library.Save(CurrentHost().Profile());
}

QWidget* CFillProp::BuildUnderlay(const char* title, UnderlayControls& controls, CFillValues::Underlay& values)
{
    controls.group = new QGroupBox(title, this);
    auto* layout = new QVBoxLayout(controls.group);
    controls.type = new QComboBox(controls.group);
    for (const char* text : kUnderlayTexts)
        controls.type->addItem(text);
    layout->addWidget(controls.type);
    controls.details = new QWidget(controls.group);
    auto* form = new QFormLayout(controls.details);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow("Stitch Length:", WithUnits(controls.details, controls.stitchLength, Units(PV_STITCH_LEN)));
    form->addRow("Margin:", WithUnits(controls.details, controls.margin, Units(PV_STITCH_LEN)));
    controls.spacingRow = new QWidget(controls.details);
    auto* spacing = new QFormLayout(controls.spacingRow);
    spacing->setContentsMargins(0, 0, 0, 0);
    spacing->addRow("Density:", WithUnits(controls.spacingRow, controls.density, Units(PV_DENSITY)));
    spacing->addRow("Angle:", WithUnits(controls.spacingRow, controls.angle, QString::fromUtf8("°")));
    form->addRow(controls.spacingRow);
    layout->addWidget(controls.details);
    layout->addStretch();
    // The handlers keep references to the controls and values after this method returns, so both
    // must live as long as the page. They do, being members of the page and of its m_values.
    connect(controls.type, &QComboBox::activated, this, [this, &controls, &values](int index) {
        values.index = index;
        ShowUnderlay(controls, values);
        SetModified();
    });
    connect(controls.angle, &QLineEdit::textEdited, this, [this, &values] {
        // Only typing sets this mark; an angle that the page itself writes into the field does not
        // count as edited.
        values.angleEdited = true;
        SetModified();
    });
    for (QLineEdit* edit : {controls.stitchLength, controls.margin, controls.density})
        connect(edit, &QLineEdit::textEdited, this, [this] { SetModified(); });
    return controls.group;
}

bool CFillProp::IsPageSkipped() const
{
    // Left out when nothing selected is a fill, or every fill is locked.
    return CObjectPageCore::IsPageSkipped() || !ContextHolds([](const COutlines& object) {
        // FillOf takes a pointer to a changeable object, so const is cast away, but the result is
        // only tested.
        return FillOf(const_cast<COutlines*>(&object)) && !object.IsLocked();
    });
}

void CFillProp::LoadFromDefaults()
{
    if (CPrjDefaults* defaults = PageContext().defaults) {
        // The page shows what the next fill is made with, which the bars may have changed in the style.
        defaults->SyncStandardFill(false);
        m_values.LoadFromDefaults(*defaults);
    }
}

void CFillProp::StoreToDefaults(CPrjDefaults& defaults)
{
    m_values.StoreToDefaults(defaults);
}

void CFillProp::LoadFromObject(COutlines* object, int pass)
{
    // The first pass marks the values as not loaded, so that a new selection does not mix with the
    // one before. The closing call has no object and pass 2; the change to display units waits for
    // it, so that it happens once, after all fills have been gathered.
    if (pass == 0 && object)
        m_values.loaded = false;
    if (COutlineGroup* fill = FillOf(object))
        m_values.LoadFromFill(*fill);
    else if (!object && pass == 2)
        m_values.ToDisplayUnits();
}

void CFillProp::StoreToObject(COutlines& object)
{
    if (COutlineGroup* fill = FillOf(&object))
        m_values.StoreToFill(*fill);
}

void CFillProp::LoadFromList(const std::vector<COutlines*>& list, int& pass)
{
    // A fill is one object to the page, though it holds its outlines as a group does; the designs of the list
    // are searched for fills, and any other object is passed over.
    for (COutlines* object : list) {
        if (!FillOf(object)) {
            // The base method is named outright because this override, called with the same
            // design, would call itself without end. pass is handed on by reference, so a fill
            // found inside the design counts as the first one for the rest of the list.
            if (object && object->ObjectType() == ObjectTypeCode::kDesign)
                CObjectPageCore::LoadFromList({object}, pass);
            continue;
        }
        LoadFromObject(object, pass);
        // For a list of a fill, another object and a second fill, the first fill loads with pass
        // 0, the other object is passed over and the second fill loads with pass 1. Without this
        // step each fill would start the values afresh.
        if (pass == 0) {
            pass = 1;
            m_bFound = true;
        }
    }
}

void CFillProp::StoreToList(const std::vector<COutlines*>& list)
{
    // Takes the same path as LoadFromList, so the fills written are the ones that were read.
    for (COutlines* object : list) {
        if (COutlineGroup* fill = FillOf(object))
            StoreToObject(*fill);
        else if (object && object->ObjectType() == ObjectTypeCode::kDesign)
            CObjectPageCore::StoreToList({object});
    }
}

void CFillProp::SelectFillType()
{
    m_stitchType->setCurrentIndex(m_stitchType->findData(m_values.fillType));
    // The type is remembered even when the box has no entry for it, so that OnStitchTypeChanged
    // can tell when a decorative or pattern fill is left.
    m_shownType = m_values.fillType;
}

void CFillProp::RefillStandardFills()
{
    // The library is read at first use and then kept, so fills saved or deleted on this page are
    // not replaced by the older list in the profile.
    if (!m_library.IsLoaded())
        m_library.Load(CurrentHost().Profile(), kDefaultMaxStitchLength);
    const std::vector<CStandardFill>& fills = m_library.Entries();
    const QSignalBlocker quiet(m_fillList);
    m_fillList->clear();
    for (const CStandardFill& fill : fills)
        m_fillList->addItem(QString::fromStdString(fill.name));
    const auto& units = CurrentHost().Units();
    // m_values holds display units and the library points, so both numbers are converted before
    // the search. The length is cut to whole points as in OnSaveFill: a fill saved at 30.7 points
    // is kept with 30 and is found again by 30.
    const double density = m_values.density == 0.0 ? 0.0 : units.ToPoints(PV_DENSITY, m_values.density);
    const double length = m_values.stitchLength == 0.0 ? 0.0 : units.ToPoints(PV_STITCH_LEN, m_values.stitchLength);
    int chosen = BestStandardFill(
        fills, density, std::trunc(length), m_values.lineAngle, m_values.partitions, m_values.SequenceText());
    // An entry picked by the user wins over the best match, because two entries may hold the same
    // values. An index outside the list leaves the match in place.
    if (m_values.chosenEntry >= 0 && m_values.chosenEntry < static_cast<int>(fills.size()))
        chosen = m_values.chosenEntry;
    m_fillList->setCurrentIndex(chosen);
}

void CFillProp::OnStitchTypeChanged()
{
    // What was typed is taken first; the UpdateData(false) at the end would otherwise overwrite it
    // with the older values.
    UpdateData(true);
    const int chosen
        = m_stitchType->currentData().isValid() ? m_stitchType->currentData().toInt() : CFillValues::kNoType;
    if (chosen == m_shownType)
        return;
    // Leaving a decorative fill takes the defaults' plain row values back.
    if (m_shownType == CFillValues::kDecorative || m_shownType == CFillValues::kPattern) {
        if (const CPrjDefaults* defaults = PageContext().defaults) {
            m_values.density = CurrentHost().Units().FromPoints(PV_DENSITY, defaults->FillDensity, nullptr, false);
            // Leaving a pattern fill takes back only the density and keeps the stitch length.
            if (m_shownType == CFillValues::kDecorative)
                m_values.stitchLength
                    = CurrentHost().Units().FromPoints(PV_STITCH_LEN, defaults->FillStitchLength, nullptr, false);
        }
    }
    m_values.fillType = chosen;
    m_shownType = chosen;
    SetModified();
    UpdateData(false);
}

void CFillProp::OnFillChosen(int index)
{
    if (index < 0 || index >= static_cast<int>(m_library.Entries().size()))
        return;
    // Fields that the fill does not set, such as the overlap or the underlays, keep what was typed
    // into them because they are read before the page is shown again.
    UpdateData(true);
    const CStandardFill& fill = m_library.Entries()[static_cast<std::size_t>(index)];
    const auto& units = CurrentHost().Units();
    // Without this index the refill in UpdateData(false) could select another entry that matches
    // the values equally well.
    m_values.chosenEntry = index;
    m_values.density = units.FromPoints(PV_DENSITY, fill.density, nullptr, false);
    m_values.stitchLength = units.FromPoints(PV_STITCH_LEN, fill.stitchLength, nullptr, false);
    m_values.lineAngle = fill.lineAngle;
    m_values.partitions = fill.partitions;
    m_values.SetSequenceText(fill.sequence);
    SetModified();
    UpdateData(false);
}

/// The document palette's background colour, on which the fill pictures are drawn.
ColorRef CFillProp::PictureBackground() const
{
    COru4Doc* document = PageContext().document;
    const COru4Palette* palette = document ? document->GetProjectPalette() : nullptr;
    return palette ? static_cast<ColorRef>(palette->GetBackgroundColor()) : kPlainBackground;
}

void CFillProp::OnViewSelectFills()
{
    if (!m_library.IsLoaded())
        m_library.Load(CurrentHost().Profile(), kDefaultMaxStitchLength);
    SelectByImageRequest request;
    request.title = kSelectStandardFillTitle;
    request.background = PictureBackground();
    // Points are turned into pixels through inches: a square of 100 points on a display of 96 dots
    // per inch is 100 * 96 / 254 = 37.8, rounded to 38 pixels.
    const int pixels = static_cast<int>(std::lround(kStandardFillPictureSquare * logicalDpiX() / kPointsPerInch));
    request.pictureWidth = pixels;
    request.pictureHeight = pixels;
    {
        // The block ends the wait cursor before the dialog opens. Pictures and names are added in
        // the library's order, so a position in the dialog is also a library index.
        const WaitCursor wait;
        for (const CStandardFill& fill : m_library.Entries()) {
            request.pictures.push_back(StandardFillPicture(fill, pixels, request.background, kPictureStitchColour));
            request.names.push_back(fill.name);
        }
    }
    std::unique_ptr<CSelectByImageDlgInterface> dialog = CreateSelectByImageDlg(request);
    // Leaving before the removal drops the deletion marks of a dialog that was not closed with OK.
    if (!dialog || dialog->DoModal() != CSelectByImageDlgInterface::kOk)
        return;
    const int chosen
        = RemoveMarkedStandardFills(m_library, dialog->DeleteMarks(), dialog->GetSelection(), CurrentPrompts());
    // A removal moves up the entries behind it, so the list is filled again to keep its rows equal
    // to the library's indexes, on which OnFillChosen relies.
    if (!dialog->DeleteMarks().empty()) {
        const QSignalBlocker quiet(m_fillList);
        m_fillList->clear();
        for (const CStandardFill& fill : m_library.Entries())
            m_fillList->addItem(QString::fromStdString(fill.name));
        if (m_values.chosenEntry >= static_cast<int>(m_library.Entries().size()))
            m_values.chosenEntry = -1;
        m_fillList->setCurrentIndex(m_values.chosenEntry);
    }
    if (chosen < 0)
        return;
    m_fillList->setCurrentIndex(chosen);
    // setCurrentIndex does not send activated, so the handler is called directly to take over the
    // fill's values.
    OnFillChosen(chosen);
}

void CFillProp::OnSaveFill()
{
    // A refused field ends the save before the dialog is shown.
    if (!UpdateData(true))
        return;
    CFillSave dialog(m_library, m_values.chosenEntry, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const auto& units = CurrentHost().Units();
    CStandardFill values;
    // The library keeps points, so the values leave display units here, the stitch length as whole
    // points. Zero is passed on as it is, without conversion.
    values.density = m_values.density == 0.0 ? 0.0 : units.ToPoints(PV_DENSITY, m_values.density);
    values.stitchLength = static_cast<int>(
        std::trunc(m_values.stitchLength == 0.0 ? 0.0 : units.ToPoints(PV_STITCH_LEN, m_values.stitchLength)));
    values.lineAngle = m_values.lineAngle;
    values.partitions = m_values.partitions;
    values.sequence = m_values.SequenceText();
    // The new index becomes the chosen entry, so the refill that follows lists the saved fill and
    // selects it.
    m_values.chosenEntry = m_library.SaveFill(dialog.Number(), dialog.Name(), values);
    UpdateData(false);
}

void CFillProp::LimitSequence()
{
    bool ok = false;
    const int count = m_partitions->text().trimmed().toInt(&ok);
    // The sequence has room for one character per partition: 4 partitions allow 4. An empty,
    // unreadable or zero count allows 1. QLineEdit also cuts text it already holds to the new
    // length.
    m_sequence->setMaxLength(ok && count > 0 ? count : 1);
}

void CFillProp::ShowUnderlay(UnderlayControls& controls, const CFillValues::Underlay& values)
{
    // A mixed trapunto counts as on: its underlays are not offered.
    const bool details = values.index != CFillValues::kNoUnderlay && values.index != CFillValues::kMixedIndex
        && m_values.fillType != CFillValues::kDecorative && m_values.trapunto == 0;
    controls.details->setVisible(details);
    // An edge walk is offered no density or angle, only its stitch length and margin.
    controls.spacingRow->setVisible(details && values.index != CFillValues::kEdgeWalk);
}

void CFillProp::ShowControls()
{
    const int type = m_values.fillType;
    const bool standard = type == CFillValues::kStandard;
    const bool decorative = type == CFillValues::kDecorative;
    m_fillList->setVisible(standard);
    m_fillListLabel->setVisible(standard || decorative);
    m_fillListLabel->setText(decorative ? "Decorative" : "Standard Fill:");
    m_standardRows->setVisible(standard);
    // The edit's parent is the row made by WithUnits, so the unit text is greyed together with the
    // field.
    m_stitchLength->parentWidget()->setEnabled(standard || decorative || type == CFillValues::kSatin);
    // Here and below trapunto is compared with 0, so a mixed value counts as on: the overlap and
    // the underlay types go, and the border box appears.
    m_overlapRow->setVisible((standard || type == CFillValues::kSatin) && m_values.trapunto == 0);
    m_traceBorder->setVisible(decorative || m_values.trapunto != 0);
    m_trapunto->setVisible(!decorative);
    const bool plainUnderlays = !decorative && m_values.trapunto == 0;
    m_secondary.group->setVisible(plainUnderlays);
    m_primary.type->setVisible(plainUnderlays);
    m_primary.group->setTitle(decorative ? "Decorative" : m_values.trapunto != 0 ? "Trapunto" : "Primary Underlay");
    ShowUnderlay(m_primary, m_values.primary);
    ShowUnderlay(m_secondary, m_values.secondary);
}

bool CFillProp::ExchangeUnderlay(UnderlayControls& controls, CFillValues::Underlay& values, bool save)
{
    // The type box is only set here. On saving, UpdateData reads it, since that depends on whether
    // the box is visible.
    if (!save)
        controls.type->setCurrentIndex(values.index);
    if (!ExchangeNumber(*controls.stitchLength, save, values.stitchLength, 0.0)
        || !ExchangeNumber(*controls.margin, save, values.margin, 0.0)
        || !ExchangeNumber(*controls.density, save, values.density, 0.0))
        return false;
    // The angle is read into a copy, so one outside the range is refused before it reaches the
    // values.
    double angle = values.angle;
    if (!ExchangeNumber(*controls.angle, save, angle, 0.0)
        || (save && !InRange(*controls.angle, angle, -kAngleLimit, kAngleLimit, 0.0)))
        return false;
    values.angle = angle;
    return true;
}

bool CFillProp::UpdateData(bool save)
{
    CFillValues& v = m_values;
    if (!save) {
        SelectFillType();
        RefillStandardFills();
    }
    // These five fields go through local copies and reach m_values only after their checks and
    // that of the sequence have passed. The other numbers below are exchanged with m_values
    // directly, so they are already taken when a later field is refused.
    int partitions = v.partitions;
    double lineAngle = v.lineAngle;
    double percent = v.compensationPercent;
    double pull = v.pullCompensation;
    int overlap = v.overlap;
    if (!ExchangeNumber(*m_density, save, v.density, 0.0) || !ExchangeNumber(*m_stitchLength, save, v.stitchLength, 0.0)
        || !ExchangeNumber(*m_minStitchLength, save, v.minStitchLength, 0.0)
        || !ExchangeNumber(*m_stitchAngle, save, v.stitchAngle, PageMixed::kDouble)
        || !ExchangeNumber(*m_lineAngle, save, lineAngle, 0.0) || !ExchangeInt(*m_partitions, save, partitions, 0)
        || !ExchangeNumber(*m_compensationPercent, save, percent, PageMixed::kDouble)
        || !ExchangeNumber(*m_pullCompensation, save, pull, PageMixed::kDouble)
        || !ExchangeInt(*m_overlap, save, overlap, -1))
        return false;
    if (save) {
        if (!InRange(*m_lineAngle, lineAngle, -kAngleLimit, kAngleLimit, 0.0)
            || !InRange(*m_partitions, partitions, 0, kMostPartitions, -1)
            || !InRange(*m_compensationPercent, percent, kLeastPercent, kMostPercent, PageMixed::kDouble)
            || !InRange(*m_pullCompensation, pull, -kPullLimit, kPullLimit, PageMixed::kDouble)
            || !InRange(*m_overlap, overlap, -1, kMostOverlap, -2))
            return false;
        // The sequence is checked against the partition count just read, not the stored one. A
        // replacement goes into the field before the refusal, so the user sees it either way, and
        // the text is read again below so that the replaced one is stored.
        const TextCheck check = CheckPartitionSequence(m_sequence->text().toStdString(), partitions);
        if (check.replacement)
            m_sequence->setText(QString::fromStdString(*check.replacement));
        if (!check.accepted) {
            PrepareEdit(*m_sequence);
            return false;
        }
        v.lineAngle = lineAngle;
        v.partitions = partitions;
        v.compensationPercent = percent;
        v.pullCompensation = pull;
        v.overlap = overlap;
        const std::string sequence = m_sequence->text().toStdString();
        // While the fills have different sequences, an empty field means that nothing was entered,
        // so the mixed state stays. Otherwise an empty field clears the sequence.
        if (!sequence.empty() || !v.SequenceMixed())
            v.SetSequenceText(sequence);
        // A type box that is not offered must not change the index. isVisible is also false while
        // the page itself is hidden; the index then stays as the activated handler last set it.
        if (m_primary.type->isVisible())
            v.primary.index = m_primary.type->currentIndex();
        if (m_secondary.type->isVisible())
            v.secondary.index = m_secondary.type->currentIndex();
    } else {
        // The length limit has to follow the new partition count before the text is set. Going
        // from 3 partitions to 5, the old limit would cut "13524" to "135".
        LimitSequence();
        m_sequence->setText(QString::fromStdString(v.SequenceText()));
        SetCheckState(*m_trapunto, v.trapunto);
        SetCheckState(*m_traceBorder, v.traceBorder);
        SetCheckState(*m_interiorEntryExit, v.interiorEntryExit);
    }
    if (!ExchangeUnderlay(m_primary, v.primary, save) || !ExchangeUnderlay(m_secondary, v.secondary, save))
        return false;
    // Which controls appear depends on the type, trapunto and underlay values, so this comes after
    // all of them have been shown.
    if (!save)
        ShowControls();
    return true;
}

} // namespace corvantia
