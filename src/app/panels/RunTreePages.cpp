/*
 * Builds two parameter pages, one for walks and one for tie-ins, tie-offs, automatic trims and
 * automatic ties. Each constructor only sets the page's tree path; the rows come later, when
 * BuildControls runs. Every row is tied to its value by a key such as "walk.StLength", and nested
 * groups arrange the rows. Edits arrive by key in OnValueChanged, which the tie page overrides to
 * catch its one button before the base page handles the rest.
 */
#include "app/panels/RunTreePages.h"

#include "app/dialogs/SmallObjectDlgs.h"
#include "app/panels/ColorPickerButton.h"
#include "app/panels/PageRanges.h"

namespace corvantia {
namespace {

constexpr int kSequinColorWidth = 65;
constexpr int kSequinColorHeight = 24;

} // namespace

CWalkTreeProp::CWalkTreeProp(QWidget* parent) : CDynTreePageBase(parent)
{
    SetTreePath(kTreePath);
}

// Each BeginGroup or BeginRow needs its own EndGroup, and the first group encloses all the others.
// A missing EndGroup would nest the following groups inside the one left open.
void CWalkTreeProp::BuildControls()
{
    BeginGroup("", "", 0);
    AddComboBox("walk.Type", "Stitch Type:", kWideCombo, kComboListHeight, false, true);

    BeginGroup("Decorative", "", kHasGroupBox);
    AddComboBox("walk.decorative.DecorativePattern", "Pattern:", kWideCombo, kComboListHeight, false, true);
    AddNumberEdit("walk.decorative.DecWidth", "Width:", "%", kScalePercent);
    AddNumberEdit("walk.decorative.DecHeight", "Height:", "%", kScalePercent);
    AddComboBox("walk.decorative.AutoAdjust", "Auto-Adjust:", kNarrowCombo, kComboListHeight, false, true);
    AddNumberEdit("walk.decorative.Spacing", "Spacing:", "%", kScalePercent);
    EndGroup();

    BeginGroup("Sequin", "", kHasGroupBox);
    AddComboBox("walk.sequin.SequinPattern", "Pattern:", kWideCombo, kComboListHeight, false, true);
    AddComboBox("walk.sequin.SequinShape", "Shape:", kWideCombo, kComboListHeight, false, true);
    // The colour of the sequins themselves; "No Color" leaves them in the thread's colour.
    AddColorButton(
        "walk.sequin.SequinColor", "Color:", kSequinColorWidth, kSequinColorHeight, CColorPickerButton::kNoColor);
    // The names DecWidth, DecHeight and Spacing occur in the decorative group too; only the
    // "walk.sequin." part keeps the two sets of values apart. The auto-adjust key differs in its
    // last part as well: SeqAutoAdjust here, AutoAdjust there.
    AddNumberEdit("walk.sequin.DecWidth", "Width:", "%", kScalePercent);
    AddNumberEdit("walk.sequin.DecHeight", "Height:", "%", kScalePercent);
    AddComboBox("walk.sequin.SeqAutoAdjust", "Auto-Adjust:", kNarrowCombo, kComboListHeight, false, true);
    AddNumberEdit("walk.sequin.Spacing", "Spacing:", "%", kScalePercent);
    AddComboBox("walk.sequin.FeedDirection", "Feed Direction:", kNarrowCombo, kComboListHeight, false, true);
    AddCheckBox("walk.sequin.SequinCompensation", "Sequin Compensation");
    EndGroup();

    BeginGroup("WalkParams", "", 0);
    AddNumberEdit("walk.StLength", "Stitch Length:", "pts.", kStitchLength);
    AddComboBox("walk.BeanThickness", "Bean Thickness:", kBeanCombo, kComboListHeight, false, true);
    // The row is closed by EndGroup like a group, so of the three EndGroup calls below, the first
    // ends this row, the second WalkParams and the last the outer group.
    BeginRow("RetraceParams", "", 0);
    AddCheckBox("walk.Retrace", "Retrace");
    AddNumberEdit("walk.RetraceOffset", "Offset:", "pts.", kStitchLengthFromZero);
    EndGroup();
    AddCheckBox("walk.CurveCompensation", "Curve Compensation");
    EndGroup();
    EndGroup();

    // The list holds every key above except "walk.Type", which therefore stays visible when
    // disabled. Group and row names are listed beside their members so that an empty frame goes
    // along with its rows. A row added above needs its key here too if it is to collapse like its
    // neighbours.
    for (const char* key : {"Decorative", "walk.decorative.DecorativePattern", "walk.decorative.DecWidth",
             "walk.decorative.DecHeight", "walk.decorative.AutoAdjust", "walk.decorative.Spacing", "Sequin",
             "walk.sequin.SequinPattern", "walk.sequin.SequinShape", "walk.sequin.SequinColor", "walk.sequin.DecWidth",
             "walk.sequin.DecHeight", "walk.sequin.SeqAutoAdjust", "walk.sequin.Spacing", "walk.sequin.FeedDirection",
             "walk.sequin.SequinCompensation", "WalkParams", "walk.StLength", "walk.BeanThickness", "RetraceParams",
             "walk.Retrace", "walk.RetraceOffset", "walk.CurveCompensation"})
        SetHideWhenDisabled(key, true);
}

CTieInAndOffTreeProp::CTieInAndOffTreeProp(QWidget* parent) : CDynTreePageBase(parent)
{
    SetTreePath(kTreePath);
}

// Tie-in and tie-off have the same three settings, kept apart by "lock.TieInParams." and
// "lock.TieOffParams.". The check box that heads each group has a key of its own outside those
// sections.
void CTieInAndOffTreeProp::BuildControls()
{
    constexpr int kTieCombo = 150;
    constexpr int kButtonInset = 5;
    // The button has no value of its own, so it stays enabled whatever is selected.
    m_keepEnabledWithoutValue = true;
    BeginGroup("", "", 0);
    AddComboBox("lock.WhenToLock", "When To Tie", kTieCombo, kComboListHeight, false, true);
    BeginGroup("", "", kHasGroupBox);
    AddCheckBox("lock.TieIn", "Tie In:");
    AddComboBox("lock.TieInParams.Style", "Type", kTieCombo, kComboListHeight, false, true);
    AddNumberEdit("lock.TieInParams.Width", "Width:", "pts.", kConnectorLength);
    AddComboBox("lock.TieInParams.NumStitches", "Num Stitches:", kNarrowCombo, kComboListHeight, false, true);
    EndGroup();
    BeginGroup("", "", kHasGroupBox);
    AddCheckBox("lock.TieOff", "Tie Off:");
    AddComboBox("lock.TieOffParams.Style", "Type", kTieCombo, kComboListHeight, false, true);
    AddNumberEdit("lock.TieOffParams.Width", "Width:", "pts.", kConnectorLength);
    AddComboBox("lock.TieOffParams.NumStitches", "Num Stitches:", kNarrowCombo, kComboListHeight, false, true);
    EndGroup();
    BeginGroup("", "Auto Trim", kHasGroupBox);
    AddCheckBox("lock.AutoTrim", "Auto Trim");
    AddNumberEdit("lock.AutoTrimLength", "Auto Trim Length:", "pts.", kConnectorLength);
    EndGroup();
    BeginGroup("", "Auto Tie", kHasGroupBox);
    AddCheckBox("lock.AutoTie", "Auto Tie");
    AddNumberEdit("lock.AutoTieLength", "Auto Tie Length:", "pts.", kConnectorLength);
    EndGroup();
    AddButton(kViewStylesKey, "Show Tie Types...", kButtonInset);
    EndGroup();
}

void CTieInAndOffTreeProp::OnValueChanged(const std::string& key)
{
    // Keys arrive with the page's prefix, so the button's bare key must be prefixed before
    // comparing. With a prefix of "a.", the match is "a.ViewTieStyles".
    if (key == KeyPrefix() + kViewStylesKey) {
        CLockStStyleDlg styles;
        // The call blocks until the dialog closes. Its result is ignored, and the return keeps the
        // button's key from reaching the base page as a changed value.
        styles.exec();
        return;
    }
    CDynTreePageBase::OnValueChanged(key);
}

} // namespace corvantia
