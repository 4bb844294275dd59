/*
 * Builds the main property bar once with the controls of every object kind, then shows the part
 * that fits the current work. SetPropertyManager checks for a running wizard, then for vector
 * work, and otherwise derives one kind code from the digitizing tool or the selection, which
 * ShowKindGroups turns into visible groups. The fill strip's buttons are loaded from the property
 * store by LoadFillButtons. A user's change comes back through OnValueChanged, where ReadButton
 * writes it to the store before it is applied to the selection; a partition style is applied as a
 * whole set of properties instead.
 */
#include "app/bars/DynamicMainBar.h"

#include "app/bars/CrossStitchDlgBar.h"
#include "app/bars/DynToolbar.h"
#include "app/bars/DynamicUnderlayPopup.h"
#include "app/dialogs/FillTypePreviewDlg.h"
#include "app/panels/SelectionProperties.h"
#include "document/Oru4Doc.h"
#include "objects/core/Outlines.h"
#include "objects/fills/OutlineGroup.h"
#include "objects/vectors/VectorFill.h"
#include "platform/units/Measurements.h"
#include "properties/store/PropManagerBase.h"
#include "properties/values/ValueDef.h"
#include "styles/StyleDefaults.h"

#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace corvantia {
namespace {

// Type codes of the object kinds whose groups the bar tells apart.
constexpr int kWalkKind = 0x10000001;
constexpr int kColumn1Kind = 0x10000002;
constexpr int kColumn2Kind = 0x10000004;
constexpr int kSinglelineKind = 0x10000008;
constexpr int kComplexFillKind = 0x10000010;
constexpr int kLetteringKind = 0x10000100;
constexpr int kAppliqueKind = 0x10002000;
constexpr int kCrossStitchKind = 0x10008000;
constexpr int kBorerKind = 0x10040000;
constexpr int kVectorFillKind = 0x11000001;
constexpr int kVectorLineKind = 0x11000002;
constexpr int kOutlineGroupKind = 0x12000002;
/// A split outline group, whose outline types the bar edits; also the tool state of the view's outline tools.
constexpr int kSplitOutlineKind = 1;

/// The machine functions, in the order in which a multi-selection is tested for them, with their groups.
constexpr std::array<std::pair<int, const char*>, 9> kFunctionGroups{{
    {static_cast<int>(0x80010000u), "Stop"},
    {static_cast<int>(0x80200000u), "Thread Feed"},
    {static_cast<int>(0x80000020u), "Speed"},
    {static_cast<int>(0x80100000u), "Pragma"},
    {static_cast<int>(0x80002000u), "Comment"},
    {static_cast<int>(0x80800000u), "AutoBlattStitch"},
    {static_cast<int>(0x81000000u), "Cord"},
    {static_cast<int>(0x82000000u), "Festoon"},
    {static_cast<int>(0x84000000u), "Stupfel"},
}};

constexpr int kGapWidth = 10;
/// The control of the cross-stitch bar and its width in the bar.
constexpr const char* kCrossStitchBarKey = "CrossStitchBar";
constexpr int kCrossStitchBarWidth = 370;
constexpr int kDropHeight = 160;
constexpr int kColorButtonWidth = 65;
constexpr int kColorButtonHeight = 24;
constexpr int kCommentWidth = 170;
constexpr int kCommentHeight = 24;

// Number fields of the bar: first value, limits, decimals, measurement kind, spin step.
constexpr NumberEditRange kLength{45.0, 1.0, 1000.0, 0, PV_STITCH_LEN, 1.0, 1.0};
constexpr NumberEditRange kDensity{4.0, 0.0, 1000.0, 1, PV_DENSITY, 0.1, 1.0};
constexpr NumberEditRange kAngle{0.0, -360.0, 360.0, 0, PV_ANGLE, 1.0, 1.0};
constexpr NumberEditRange kDensityPercent{100.0, 1.0, 10000.0, 0, PV_PERCENT, 1.0, 1.0};
constexpr NumberEditRange kPullPercent{100.0, 1.0, 500.0, 0, PV_PERCENT, 1.0, 1.0};
constexpr NumberEditRange kWidth{45.0, 1.0, 1000.0, 0, PV_COLUMN_WIDTH, 1.0, 1.0};
constexpr NumberEditRange kLetterHeight{254.0, 10.0, 100000.0, 0, PV_LETTER_HT, 15.875, 1.0};
constexpr NumberEditRange kBorerWidth{45.0, 1.0, 255.0, 0, PV_COLUMN_WIDTH, 1.0, 1.0};
constexpr NumberEditRange kStopCount{1.0, 1.0, 65535.0, 0, PV_COUNT, 1.0, 1.0};
constexpr NumberEditRange kMachineValue{250.0, 1.0, 1000.0, 0, PV_COUNT, 5.0, 1.0};
constexpr NumberEditRange kPragmaValue{250.0, -32767.0, 32767.0, 0, PV_COUNT, 5.0, 1.0};
constexpr NumberEditRange kCommentArgument{1.0, 1.0, 200.0, 0, PV_COUNT, 1.0, 1.0};

/// A command button of a strip: its key and command; a null key stands for a separator.
struct StripButton {
    // The null key marks a separator and not the end of the table, so BuildStrips has to go
    // through the whole array.
    const char* key;
    int command;
};

// The closing null entry puts a line after the last button, which sets this strip off from what
// follows it in the row.
constexpr StripButton kAlignButtons[]{{"Align.AlignTop", 33549}, {"Align.AlignBottom", 33550},
    {"Align.AlignLeft", 33551}, {"Align.AlignRight", 33565}, {"Align.AlignCenterHorz", 33556},
    {"Align.AlignCenterVert", 33557}, {"Align.SpaceEvenVert", 33561}, {"Align.SpaceEvenHorz", 33563}, {nullptr, 0}};
constexpr StripButton kCombineButtons[]{{"Combine.Union", 40155}, {"Combine.Subtract", 40156}, {nullptr, 0}};

/// The options the list buttons of the fill strip carry: which of the two lists a button drops down.
constexpr int kPartitionListOption = 0;
constexpr int kPatternListOption = 1;
// The entry that stands for no pattern. It is offered ahead of the stored pattern names, and its
// text is what the button then holds.
constexpr const char* kNoPatternText = "*None";
constexpr int kNoPatternValue = 0;

/// The pictures of the fill strip's buttons, drawn small so that the bar stays narrow.
enum class FillPictureKind { ShortStitches, Partitions, Pattern };
constexpr int kPictureSize = 16;

// Draws a picture in code at a fixed size of 16 by 16 pixels. The pixmap is filled first because a
// new one has undefined contents.
QIcon FillPicture(FillPictureKind kind)
{
    QPixmap picture(kPictureSize, kPictureSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(40, 40, 40), 1));
    switch (kind) {
    // Lines stand at x = 2, 5, 8, 11 and 14. Their tops alternate between y = 2 and y = 7, and all
    // end at y = 13.
    case FillPictureKind::ShortStitches:
        // Stitches alternately long and short, as short stitches make them at a curve's inside.
        for (int x = 2; x < kPictureSize - 1; x += 3)
            painter.drawLine(x, 2 + ((x / 3) % 2) * 5, x, kPictureSize - 3);
        break;
    // Rows lie at y = 2, 6, 10 and 14, and odd rows start 3 pixels further right. The dash that
    // starts at 12 would end at 16, so it is cut to 15, the last pixel.
    case FillPictureKind::Partitions:
        // Rows of stitches whose needle points are offset from row to row.
        for (int row = 0; row < 4; ++row)
            for (int x = (row % 2) * 3; x < kPictureSize; x += 6)
                painter.drawLine(x, 2 + row * 4, std::min(x + 4, kPictureSize - 1), 2 + row * 4);
        break;
    // Diamonds are centred at 3, 8 and 13 in both directions. Each reaches 2 pixels from its
    // centre, so neighbours such as 1 to 5 and 6 to 10 do not overlap.
    case FillPictureKind::Pattern:
        // A repeated motif.
        for (int y = 3; y < kPictureSize; y += 5)
            for (int x = 3; x < kPictureSize; x += 5)
                painter.drawPolygon(QPolygon({QPoint(x, y - 2), QPoint(x + 2, y), QPoint(x, y + 2), QPoint(x - 2, y)}));
        break;
    }
    return QIcon(picture);
}

/// The buttons that choose an alphabet's bold or italic variant show a letter drawn that way.
constexpr int kStyleButtonSize = 24;
// Smaller than the 24-pixel button, which leaves room for the button's frame around the letter.
constexpr int kStylePictureSize = 18;

// The italic flag chooses the letter as well as the slant: "I" when set, "B" otherwise. The weight
// affects only how heavy the letter is.
QIcon StylePicture(QFont::Weight weight, bool italic)
{
    QPixmap picture(kStylePictureSize, kStylePictureSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QFont font(QStringLiteral("serif"));
    font.setPixelSize(kStylePictureSize - 2);
    font.setWeight(weight);
    font.setItalic(italic);
    painter.setFont(font);
    painter.setPen(QColor(40, 40, 40));
    painter.drawText(picture.rect(), Qt::AlignCenter, italic ? QStringLiteral("I") : QStringLiteral("B"));
    return QIcon(picture);
}

/// Names become the items of a list whose values number them from 1.
void NumberedItems(const std::vector<std::string>& from, std::vector<std::string>& names, std::vector<int>& values)
{
    for (const std::string& name : from) {
        names.push_back(name);
        values.push_back(static_cast<int>(names.size()));
    }
}

/// Whether an integer of the store is set: neither zero nor mixed.
bool IsOn(int value)
{
    return value != 0 && value != kMixedInt;
}

/// A vector fill that is sewn: a template outline with its walk stitching on.
bool CarriesStitching(const COutlines& object)
{
    // The cast gives null for objects of other classes, which therefore count as not sewn.
    const auto* fill = dynamic_cast<const CVectorFill*>(&object);
    return fill && fill->IsTemplateOutline() && fill->m_bTemplateStitching;
}

/// Vector art: an outline group kept as artwork, or an object of the vector kinds.
bool IsVectorArt(const COutlines& object)
{
    // For an outline group these two flags alone decide; the general IsVectorObject test is used
    // only for objects of other classes.
    if (const auto* group = dynamic_cast<const COutlineGroup*>(&object))
        return group->m_InVectorList != 0 || group->m_bVectorOrigin != 0;
    return object.IsVectorObject() != 0;
}

/// The type code a selected object counts as: an outline group kept as vector art as a vector fill, and a vector
/// fill that is sewn as a walk.
int AdjustedKind(const COutlines& object)
{
    // An outline group with m_InVectorList set turns from 0x12000002 into 0x11000001 and so gets
    // the vector controls. A group without either vector flag keeps its own code and gets the fill
    // controls.
    const int kind = object.ObjectType();
    if (kind == kOutlineGroupKind && IsVectorArt(object))
        return kVectorFillKind;
    if (CarriesStitching(object))
        return kWalkKind;
    return kind;
}

/// What several selected objects have in common, tested in the order of the bar's groups.
struct SharedKinds {
    // Each flag starts true, and Add can only clear it, so a flag that is still true at the end
    // holds for all objects added. Kind is meaningful only after at least one Add; before that
    // every flag still holds and it would return the lettering code.
    bool lettering = true;
    bool singlelines = true;
    bool columns = true;
    bool fillLike = true;
    bool walks = true;
    bool borers = true;
    bool vector = true;
    std::array<bool, kFunctionGroups.size()> functions{};

    SharedKinds() { functions.fill(true); }

    void Add(int raw, int kind)
    {
        lettering = lettering && kind == kLetteringKind;
        singlelines = singlelines && kind == kSinglelineKind;
        // Singlelines count as columns too, so a mix of kColumn1Kind and kSinglelineKind still has
        // the column controls in common.
        const bool column = kind == kColumn1Kind || kind == kColumn2Kind || kind == kSinglelineKind;
        columns = columns && column;
        // Fill-like is wider again: it takes columns, lettering and outline groups that were not
        // turned into vector art.
        fillLike = fillLike && (column || kind == kLetteringKind || (kind == kOutlineGroupKind && raw == kind));
        walks = walks && kind == kWalkKind;
        borers = borers && kind == kBorerKind;
        vector = vector && (kind == kVectorFillKind || kind == kVectorLineKind);
        for (std::size_t i = 0; i < kFunctionGroups.size(); ++i)
            functions[i] = functions[i] && kind == kFunctionGroups[i].first;
    }

    int Kind() const
    {
        // The narrow tests have to come before the wide ones that include them. Two singlelines
        // satisfy singlelines, columns and fillLike, and the first gives them their own group.
        // Lettering with a column satisfies only fillLike and returns kComplexFillKind.
        const std::array<std::pair<bool, int>, 7> order{
            {{lettering, kLetteringKind}, {singlelines, kSinglelineKind}, {columns, kColumn1Kind},
                {fillLike, kComplexFillKind}, {walks, kWalkKind}, {borers, kBorerKind}, {vector, kVectorFillKind}}};
        for (const auto& [holds, kind] : order)
            if (holds)
                return kind;
        for (std::size_t i = 0; i < kFunctionGroups.size(); ++i)
            if (functions[i])
                return kFunctionGroups[i].first;
        // Objects with nothing in common, such as a walk and a borer, give 0, for which
        // ShowKindGroups shows no group.
        return 0;
    }
};

} // namespace

CDynamicMainBar::CDynamicMainBar(const CommandActions& actions, QWidget* parent)
    : CDynamicPropertyBar(parent), m_actions(actions)
{
    // The bold font starts as a copy of the normal one, so only size and weight differ.
    // GetControlFont chooses between the two.
    m_boldFont = m_normalFont;
    m_boldFont.setPixelSize(kBoldFontPixels);
    m_boldFont.setWeight(QFont::Bold);
    m_unitsTextOff = true;
    m_disableModeOverride = kCollapseWhenDisabled;
}

QFont CDynamicMainBar::GetControlFont() const
{
    return m_bBoldFont ? m_boldFont : m_normalFont;
}

void CDynamicMainBar::BuildStrips()
{
    // These strips hold plain commands, so they need no owner to report to. Each is stored under
    // the name by which BuildControls and ShowStrip look it up.
    for (const auto& [name, buttons] : {std::pair{kAlignStrip, std::span<const StripButton>(kAlignButtons)},
             std::pair{kCombineStrip, std::span<const StripButton>(kCombineButtons)}}) {
        auto* strip = new CDynToolbar(m_actions, CDynToolbar::kOneRow, this);
        for (const StripButton& button : buttons) {
            if (button.key)
                strip->AddButton(button.key, button.command);
            else
                strip->AddSeparator();
        }
        strip->UpdateButtons();
        m_strips[name] = strip;
    }
    auto* fill = new CDynToolbar(m_actions, CDynToolbar::kOneRow, this);
    // The bar passes itself as owner: it supplies the lists through GetComboItems and receives
    // each change through OnValueChanged. The buttons' keys are also the store keys that
    // LoadFillButtons reads.
    fill->AddCheckButton(kShortStitchKey, "Short Stitches", FillPicture(FillPictureKind::ShortStitches), *this);
    fill->AddListButton(kPartitionPatternKey, "Partition Style", FillPicture(FillPictureKind::Partitions), *this);
    fill->AddListButton(kPatternFillKey, "Pattern Fill", FillPicture(FillPictureKind::Pattern), *this);
    fill->SetButtonOption(kPartitionPatternKey, kPartitionListOption);
    fill->SetButtonOption(kPatternFillKey, kPatternListOption);
    fill->UpdateButtons();
    m_strips[kFillPropertiesStrip] = fill;
    BuildVectorStrips();
    BuildWizardStrips();
}

// Gives null for a name that was never built. Unlike the input bar's lookup, it adds no suffix, as
// this bar has one set of strips.
CDynToolbar* CDynamicMainBar::Strip(const std::string& name) const
{
    const auto found = m_strips.find(name);
    return found == m_strips.end() ? nullptr : found->second;
}

void CDynamicMainBar::ShowStrip(const std::string& name)
{
    SetControlState(name, 1, false);
    // The strip is fitted to its buttons again here, ahead of the PlaceControls call with which
    // SetPropertyManager ends.
    if (CDynToolbar* strip = Strip(name))
        strip->UpdateButtons();
}

void CDynamicMainBar::BuildControls()
{
    // The strips have to be built first, because AddCustomWindow is given the pointers that Strip
    // looks up; before this call the lookup would yield null.
    BuildStrips();
    m_crossStitchBar = new CCrossStitchDlgBar(this);
    // This outer row holds all the groups side by side and is closed by the last EndGroup. Every
    // inner BeginRow needs its own EndGroup, or the groups after it would be nested inside it.
    BeginRow({}, {}, 0);
    AddPlaceholder({}, kGapWidth, 0);
    BeginRow({}, {}, 0);
    AddCustomWindow(kAlignStrip, Strip(kAlignStrip), nullptr);
    AddCustomWindow(kCombineStrip, Strip(kCombineStrip), nullptr);
    AddConversionTypeCombo();
    EndGroup();
    BuildWalkGroup();
    BuildParamsGroup();
    BeginRow("AppliqueParams", {}, 0);
    AddComboBox("applique.BackgroundType", "Background Type:", 90, kDropHeight, false, true);
    AddColorSwatch("applique.BrushColor", {}, kColorButtonWidth, kColorButtonHeight);
    EndGroup();
    BuildVectorAndSplitGroups();
    BeginRow("CrossStitchParams", {}, 0);
    // As high as the bar's other rows, so that the bar keeps its height whichever group shows.
    m_crossStitchBar->resize(kCrossStitchBarWidth, kColorButtonHeight);
    AddCustomWindow(kCrossStitchBarKey, m_crossStitchBar, nullptr);
    EndGroup();
    BuildWizardGroups();
    EndGroup();
    // Makes the underlay opener report clicks, which OnControlClicked answers; clicks on other
    // keys are ignored there.
    MakeClickable(kUnderlayOpener);
}

void CDynamicMainBar::OnControlClicked(const std::string& key, QWidget* control)
{
    if (key != kUnderlayOpener)
        return;
    // The lower left corner of the control in screen coordinates, so that the popup drops down
    // right below it.
    const QPoint corner = control->mapToGlobal(QPoint(0, control->height()));
    auto* popup = new CDynamicUnderlayPopup;
    // If Open returns false, the popup still belongs to this method and is deleted here. If it
    // succeeds, this method gives up the pointer and must not delete it.
    if (!popup->Open(corner.x(), corner.y(), control, m_manager, m_document, this))
        delete popup;
}

// Creates the walk controls for every walk type, including decorative and sequin patterns. Nothing
// here decides which of them are visible; that is left to the calls made from SetPropertyManager.
void CDynamicMainBar::BuildWalkGroup()
{
    BeginRow("Walk", {}, 0);
    AddComboBox("walk.Type", "Walk Type:", 80, kDropHeight, false, true);
    AddComboBox("walk.decorative.DecorativePattern", "Pattern:", 120, kDropHeight, false, true);
    AddComboBox("walk.sequin.SequinPattern", "Pattern:", 120, kDropHeight, false, true);
    AddComboBox("walk.sequin.SequinShape", "Shape:", 120, kDropHeight, false, true);
    AddNumberEdit("walk.StLength", "Stitch Length:", {}, kLength);
    AddComboBox("walk.BeanThickness", "Bean Thickness:", 50, kDropHeight, false, true);
    AddCheckBox("walk.Retrace", "Retrace");
    EndGroup();
}

// Holds the controls shared by fills, columns, singlelines, lettering and machine functions in a
// single row. Several are alternatives to each other, such as fill.Density and
// fill.AutoDensityPercent, between which ShowFillGroups chooses.
void CDynamicMainBar::BuildParamsGroup()
{
    BeginRow("Params", {}, 0);
    AddNumberEdit("fill.Density", "Density", {}, kDensity);
    AddNumberEdit("fill.StitchAngle", "Stitch Angle:", {}, kAngle);
    AddNumberEdit("fill.AutoDensityPercent", "Density %", {}, kDensityPercent);
    AddComboBox("fill.StitchType", "Stitch Type:", 80, kDropHeight, false, true);
    AddNumberEdit("fill.StitchLength", "Stitch Length", {}, kLength);
    AddComboBox("underlay.primary.Type", "Underlay:", 80, kDropHeight, false, true);
    AddComboBox("underlay.secondary.Type", {}, 80, kDropHeight, false, true);
    AddComboBox("fill.decorative.DecorativePattern", "Pattern:", 120, kDropHeight, false, true);
    AddComboBox("fill.sequin.SequinPattern", "Pattern:", 120, kDropHeight, false, true);
    AddComboBox("fill.sequin.SequinShape", "Shape:", 120, kDropHeight, false, true);
    AddNumberEdit("pullcomp.PullComp", "Pull %:", {}, kPullPercent);
    AddNumberEdit("singleline.Width", "Width:", {}, kWidth);
    // The strip's place in the row is fixed by this call, between the width field and the alphabet
    // list.
    AddCustomWindow(kFillPropertiesStrip, Strip(kFillPropertiesStrip), nullptr);
    AddComboBox("lettering.Alphabets", "Alphabet:", 150, 300, false, true);
    AddIconButton("lettering.AlphabetBold", StylePicture(QFont::Bold, false), kStyleButtonSize, kStyleButtonSize, true);
    AddIconButton(
        "lettering.AlphabetItalic", StylePicture(QFont::Normal, true), kStyleButtonSize, kStyleButtonSize, true);
    AddNumberEdit("lettering.letters.Height", "Height:", {}, kLetterHeight);
    AddComboBox("lettering.baseline.Type", "Line:", 80, kDropHeight, false, true);
    AddComboBox("lettering.ConnectionType", "Connection:", 80, kDropHeight, false, true);
    BuildFunctionControls();
    EndGroup();
}

// Adds the controls of the borer and the machine functions. It is called inside the Params row,
// before that row is closed, so it opens no group of its own.
void CDynamicMainBar::BuildFunctionControls()
{
    AddNumberEdit("function.Borer.Width", "Width:", {}, kBorerWidth);
    AddNumberEdit("function.Stop.Count", "Count:", {}, kStopCount);
    AddNumberEdit("function.Speed.Value", "Machine Speed:", {}, kMachineValue);
    AddNumberEdit("function.ThreadFeed.Value", "Thread Feed:", {}, kMachineValue);
    AddComboBox("function.Pragma.FunctionCombo", "Function", 160, 200, false, true);
    AddNumberEdit("function.Pragma.Function", "Value:", {}, kPragmaValue);
    // These four functions are set up alike, with a list under the same label and of the same
    // size; only the key differs.
    for (const char* key :
        {"function.AutoBlattStitch.Value", "function.Cord.Value", "function.Festoon.Value", "function.Stupfel.Value"})
        AddComboBox(key, "Function", 120, 200, false, true);
    AddNumberEdit("function.Comment.Argument", "Argument", {}, kCommentArgument);
    AddTextEdit("function.Comment.CommentText", {}, kCommentWidth, kCommentHeight);
}

// Builds two separate rows: the vector colours and pen with the conversion controls, and the
// outline type controls of a split outline.
void CDynamicMainBar::BuildVectorAndSplitGroups()
{
    BeginRow({}, {}, 0);
    AddColorSwatch("vector.BrushColor", "Brush:", kColorButtonWidth, kColorButtonHeight);
    AddColorSwatch("vector.PenColor", "Pen:", kColorButtonWidth, kColorButtonHeight);
    AddNumberEdit("vector.PenWidth", "Width:", {}, kWidth);
    BuildVectorConversionControls();
    EndGroup();
    BeginRow("SplitParams", {}, 0);
    AddComboBox("split.OutlineType", "Outline Type:", 80, kDropHeight, false, true);
    AddCheckBox("split.Tiled", "Tiled");
    AddCheckBox("split.AlternateSplit", "Alternate Split");
    AddNumberEdit("split.Blur", "Blur Outline", {}, kLength);
    EndGroup();
}

// Reduces the selection to one kind code for ShowKindGroups. An empty selection, or one that holds
// a single null pointer, gives 0. From two objects on, SharedKinds finds what they have in common,
// and null entries are passed over.
int CDynamicMainBar::SelectionKind(const std::vector<COutlines*>& selection)
{
    // A lone vector fill that is sewn shows what its stitches are made with, and an outline group kept as vector
    // art the vector properties.
    if (selection.size() == 1 && selection.front())
        return AdjustedKind(*selection.front());
    if (selection.size() < 2)
        return 0;
    // Both codes are passed on, the object's own and the adjusted one, so that a group kept as
    // vector art is not taken for a fill.
    SharedKinds shared;
    for (const COutlines* object : selection)
        if (object)
            shared.Add(object->ObjectType(), AdjustedKind(*object));
    return shared.Kind();
}

// The cases are tested from the most specific to the general one, and each of the first three
// returns early. Those that change what is visible finish with RefreshControl and PlaceControls,
// so a new case has to do the same.
void CDynamicMainBar::SetPropertyManager(CPropManagerBase* manager, COru4Doc* document)
{
    // An open popup gets the new manager and document first, before any of the early returns, so
    // that it does not go on showing the previous ones.
    if (m_openPopup)
        m_openPopup->Layout(manager, document);
    // A running wizard shows the page of its step, whatever is selected.
    if (document && document->GetVectorWizard()) {
        CDynamicPropertyBar::SetPropertyManager(manager, document);
        ShowWizardPage(*document);
        RefreshControl();
        PlaceControls();
        return;
    }
    // The single-vector tool, or selected vector art, shows the conversion controls whatever the store holds.
    if (document) {
        // The tool's state is brought up to date before WantsVectorPanel is asked about the
        // document.
        document->UpdateSingleVectorTool();
        if (WantsVectorPanel(*document)) {
            CDynamicPropertyBar::SetPropertyManager(manager, document);
            // Controls of the previous selection are reset first, since the calls that follow only
            // add what is to be shown. ShowVectorConversion is the fallback when
            // ShowSingleVectorTool returns false.
            ResetControlState();
            if (!ShowSingleVectorTool())
                ShowVectorConversion();
            RefreshControl();
            PlaceControls();
            return;
        }
    }
    // Without a manager for a document the bar lets go of the old one and its controls stay as they were.
    if (document && !manager) {
        // No reset or placing happens on this path, which is what leaves the controls as they
        // were.
        CDynamicPropertyBar::SetPropertyManager(nullptr, document);
        return;
    }
    CDynamicPropertyBar::SetPropertyManager(manager, document);
    // Without a document the reset is all that happens to the controls, and no group is turned on
    // afterwards.
    ResetControlState();
    if (document && manager) {
        // While an object is being digitized the bar shows the properties of the kind the view digitizes.
        const bool digitizing = document->GetEditMode() == kDigitizingMode;
        const ToolState tool = CurrentToolState();
        const std::vector<COutlines*>& selection = document->Selection();
        // During digitizing the tool's kind decides and the selection is ignored. Otherwise the
        // selection decides, even if a tool is active.
        int kind = digitizing ? tool.kind : SelectionKind(selection);
        // The outline tool state overrides both choices, but only with exactly one object
        // selected, so that its outline types can be edited.
        if (tool.kind == kSplitOutlineKind && selection.size() == 1)
            kind = kSplitOutlineKind;
        ShowGroup("Color");
        // Aligning and combining need at least two objects, so these strips stay hidden for a
        // single one and during digitizing.
        if (!digitizing && selection.size() > 1) {
            ShowStrip(kAlignStrip);
            ShowStrip(kCombineStrip);
        }
        ShowKindGroups(kind, digitizing);
    }
    RefreshControl();
    PlaceControls();
}

// Maps a kind code to the property groups to show. Object kinds are handled in the switch, where
// each case returns; only codes it does not know reach the search through the machine functions at
// the end.
void CDynamicMainBar::ShowKindGroups(int kind, bool digitizing)
{
    switch (kind) {
    case kBorerKind:
        ShowGroup("Borer");
        return;
    case kCrossStitchKind:
        // The cross-stitch bar is a window placed in the bar and not a property group, so its
        // control state is set directly. It stays hidden during digitizing.
        if (!digitizing)
            SetControlState(kCrossStitchBarKey, 1, false);
        return;
    case kVectorFillKind:
    case kVectorLineKind:
        ShowGroup("Vector");
        return;
    case kOutlineGroupKind:
    case kColumn1Kind:
    case kColumn2Kind:
    case kComplexFillKind:
        ShowFillGroups();
        return;
    case kSinglelineKind:
        // A singleline gets its own group, followed by everything a fill shows.
        ShowGroup("Top Stitching::Singleline");
        ShowFillGroups();
        return;
    case kLetteringKind:
        ShowGroup("Letters");
        // Lettering shows the fill groups only for selected letters; while letters are being
        // digitized, just their own group is visible.
        if (!digitizing)
            ShowFillGroups();
        return;
    case kAppliqueKind:
        ShowGroup("Applique");
        return;
    case kWalkKind:
        ShowGroup("Walk");
        return;
    case kSplitOutlineKind:
        ShowGroup("Outline Type");
        return;
    default:
        break;
    }
    // A code of 0 or any other unlisted one matches nothing here and leaves only what was shown
    // before. The code 0x80000020, cast to int, shows "Speed".
    for (const auto& [code, group] : kFunctionGroups)
        if (code == kind)
            ShowGroup(group);
}

// Shows the top stitching groups and then adjusts single controls by what the store holds. The
// order matters: the groups come first and the control states set afterwards refine them.
void CDynamicMainBar::ShowFillGroups()
{
    for (const char* group : {"Top Stitching", "Top Stitching::Underlay", "Top Stitching::Pull Comp"})
        ShowGroup(group);
    if (!m_manager)
        return;
    ShowStrip(kFillPropertiesStrip);
    // The section is cleared because the keys below are written out in full, such as
    // "fill.AutoDensity"; a section left set by earlier code could make them point elsewhere.
    m_manager->SetSection({});
    if (m_manager->GetInt("fill.AutoStitchType") != 0)
        SetControlState("fill.StitchType", 1, false);
    const bool autoDensity = IsOn(m_manager->GetInt("fill.AutoDensity"));
    // Exactly one of the two density fields is turned on here: the percentage if automatic density
    // is 1, and the plain density if it is 0 or mixed across the selection.
    SetControlState(autoDensity ? "fill.AutoDensityPercent" : "fill.Density", 1, false);
    if (IsOn(m_manager->GetInt("underlay.AutoUnderlay"))) {
        SetControlState("underlay.primary.Type", 1, false);
        SetControlState("underlay.secondary.Type", 1, false);
    }
    LoadFillButtons();
}

// Copies the store's values into the buttons of the fill strip. It does nothing without a strip or
// a manager.
void CDynamicMainBar::LoadFillButtons()
{
    CDynToolbar* strip = Strip(kFillPropertiesStrip);
    if (!strip || !m_manager)
        return;
    m_manager->SetSection({});
    // The short stitch button holds an integer and the two list buttons hold names, so they are
    // loaded by different setters. Passing false puts off the redraw to the one UpdateButtons call
    // at the end.
    strip->SetButtonInt(kShortStitchKey, m_manager->GetInt(kShortStitchKey), false);
    for (const char* key : {kPartitionPatternKey, kPatternFillKey})
        strip->SetButtonText(key, m_manager->GetString(key), false);
    // The setters mark every button they touch as changed. Clearing the marks after loading leaves
    // only later changes marked.
    strip->ClearButtonMarks();
    strip->UpdateButtons();
}

// Supplies the items for combo boxes and for the strip's list buttons, whose FillList asks each
// time a list opens. It returns 1 once a key has been handled here; other keys go to the base
// class.
int CDynamicMainBar::GetComboItems(const std::string& key, std::vector<std::string>& names, std::vector<int>& values)
{
    // The wizard's fabric list has a key of its own but offers the same items as the ordinary
    // fabric style list.
    if (GetVectorItems(key == "VectorWizardFabricStyle" ? kFabricStyleKey : key, names, values))
        return 1;
    if (key == kPartitionPatternKey) {
        NumberedItems(TopStitchingStyleNames(), names, values);
        return 1;
    }
    if (key == kPatternFillKey) {
        // The entry for no pattern goes in first, with the value 0, so it stands at the top of the
        // list.
        names.push_back(kNoPatternText);
        values.push_back(kNoPatternValue);
        NumberedItems(PatternFillNames(), names, values);
        return 1;
    }
    return CDynamicPropertyBar::GetComboItems(key, names, values);
}

void CDynamicMainBar::OnValueChanged(const std::string& key)
{
    // The wizard and the vector controls get the first chance at a key. Each returns true if it
    // has dealt with the change, and nothing further happens then.
    if (OnWizardValueChanged(key))
        return;
    if (OnVectorValueChanged(key))
        return;
    // This test has to precede the general one for strip buttons. The partition key belongs to
    // such a button too, and there only the style's name would be applied, without the properties
    // the style contains.
    if (key == kPartitionPatternKey) {
        ApplyPartitionStyle();
        return;
    }
    const CDynToolbar* strip = Strip(kFillPropertiesStrip);
    if (strip && strip->HasPropertyButton(key)) {
        // The value goes from the button into the store first, because ApplySelectionProperties is
        // handed the store and the one key that changed. If nothing could be read, the selection
        // is not touched.
        if (m_document && ReadButton(key))
            ApplySelectionProperties(*m_document, *m_manager, {key});
        return;
    }
    CDynamicPropertyBar::OnValueChanged(key);
}

// Copies a button's value into the store's definition of the same key and returns whether anything
// was written. A missing strip or definition, a mixed value or a definition of another kind gives
// false.
bool CDynamicMainBar::ReadButton(const std::string& key)
{
    const CDynToolbar* strip = Strip(kFillPropertiesStrip);
    CValueDef* definition = FindStoreDefinition(key);
    if (!strip || !definition)
        return false;
    // The definition's kind chooses between the button's integer and its text, and also tells
    // which class the casts below may assume. A list button whose key is stored as a string is
    // therefore saved by name, not by number.
    switch (definition->kind) {
    case kIntValue:
    case kBoolValue: {
        const int value = strip->GetButtonInt(key);
        // Mixed means that there is no single value; writing it would overwrite the objects'
        // differing values with a placeholder.
        if (value == kMixedInt)
            return false;
        static_cast<CIntValueDef*>(definition)->value = value;
        return true;
    }
    case kStringValue: {
        const std::string text = strip->GetButtonText(key);
        if (text == kMixedText)
            return false;
        auto* string = static_cast<CStringValueDef*>(definition);
        string->value = text;
        string->modified = 1;
        return true;
    }
    default:
        return false;
    }
}

/// A stored top-stitching style holds the fills and underlays a fill takes by its width, and its pull
/// compensation: the selection takes them all, and the style's name, as one undo step. A style that cannot be
/// read leaves the selection as it was.
void CDynamicMainBar::ApplyPartitionStyle()
{
    // Everything that can fail is checked before the selection is changed: the strip, the
    // document, an empty selection, a mixed name and the loading of the style.
    const CDynToolbar* strip = Strip(kFillPropertiesStrip);
    if (!strip || !m_document || m_document->Selection().empty())
        return;
    std::string name = strip->GetButtonText(kPartitionPatternKey);
    CStyleDefaults style;
    if (name == kMixedText || !LoadTopStitchingStyle(style, name))
        return;
    // The style is gathered in a temporary store of its own, so the bar's manager is not altered
    // on the way. The store is needed only until it has been pasted.
    CPropManager loaded;
    loaded.SetDefining(true);
    style.ExchangeTopStitchingGroups(loaded, 0);
    loaded.BeginGroup("Top Stitching", false);
    loaded.SetSection("fill.");
    // The name is added next to the style's own properties, so that the objects record which style
    // they were given. With the section set to "fill.", the short name stands for the fill's
    // partition pattern.
    loaded.ExchangeString("PartitionPattern", &name);
    loaded.SetSection({});
    // One call pastes the whole temporary store, which is what keeps the properties and the name
    // together in a single step.
    PasteSelectionProperties(*m_document, loaded);
}

} // namespace corvantia
