/*
 * Lays out the pull compensation, corner and single-line pages from nested groups and rows of
 * keyed controls. The constructors set just the tree path; the controls come later from
 * BuildControls, which leaves room for a derived page to set a key prefix first. Rows are closed
 * by EndGroup just as groups are, so each BeginGroup and BeginRow needs its own EndGroup. Layout
 * code names controls by bare keys, while code that reads values or sets states puts KeyPrefix()
 * in front.
 */
#include "app/panels/TopStitchingPages.h"

#include "app/panels/CornerPictures.h"
#include "app/panels/PageRanges.h"

#include <QLabel>

namespace corvantia {

namespace {

constexpr NumberEditRange kSmallColumnScale = kPullPercent;
constexpr NumberEditRange kCustomOffset{100.0, 0.0, 1000000.0, 0, PV_PERCENT, 1.0, 1.0};
constexpr int kSliderWidth = 120;
constexpr int kSliderMinimum = 1;
constexpr int kSliderMaximum = 100;
constexpr int kSideLabelSize = 15;
// Must match the "Custom" radio button, "singleline.Type.3".
constexpr int kCustomSide = 3;

} // namespace

CPullCompTreeProp::CPullCompTreeProp(QWidget* parent) : CDynTreePageBase(parent)
{
    // This is the class's own kTreePath even when a derived page is being constructed; a derived
    // page sets its own path afterwards.
    SetTreePath(kTreePath);
}

void CPullCompTreeProp::BuildControls()
{
    BeginGroup("", "", 0);
    BeginGroup("", "Pull Comp", kHasGroupBox);
    AddCheckBox("pullcomp.LockXYPullComp", "Lock XY");
    AddNumberEdit("pullcomp.XPullComp", "X Pull Percent:", "%", kPullPercent);
    AddNumberEdit("pullcomp.YPullComp", "Y Pull Percent:", "%", kPullPercent);
    AddNumberEdit("pullcomp.XPullOffset", "X Pull Offset:", "pts.", kSignedColumnWidth);
    AddNumberEdit("pullcomp.YPullOffset", "Y Pull Offset:", "pts.", kSignedColumnWidth);
    AddNumberEdit("pullcomp.PullComp", "Pull Comp:", "%", kPullPercent);
    AddNumberEdit("pullcomp.PullOffset", "Pull Offset:", "pts.", kSignedColumnWidth);
    AddNumberEdit("pullcomp.MaxPullComp", "Max Pull Comp:", "pts.", kColumnWidth);
    // A box nested inside "Pull Comp", so two EndGroup calls follow its rows before "Col Width"
    // begins beside it.
    BeginGroup("", "", kHasGroupBox);
    AddCheckBox("pullcomp.SmallColumnPullComp", "Enable Small Column Pull Comp Scale");
    AddNumberEdit("pullcomp.SmallColumnPullScale", "Small Column Scale %:", "pts.", kSmallColumnScale);
    AddNumberEdit("pullcomp.SmallColumnWidth", "Small Column Width:", "pts.", kColumnWidth);
    EndGroup();
    EndGroup();
    BeginGroup("", "Col Width", kHasGroupBox);
    AddNumberEdit("pullcomp.MinColWidth", "Min Col Width:", "pts.", kColumnWidth);
    AddNumberEdit("pullcomp.MaxColWidth", "Max Col Width:", "pts.", kColumnWidth);
    EndGroup();
    EndGroup();
    // These rows are hidden rather than greyed when disabled; the rows not listed here keep the
    // default behaviour.
    for (const char* key : {"pullcomp.XPullComp", "pullcomp.YPullComp", "pullcomp.XPullOffset", "pullcomp.YPullOffset",
             "pullcomp.PullComp", "pullcomp.PullOffset"})
        SetHideWhenDisabled(key, true);
}

CCornersTreeProp::CCornersTreeProp(QWidget* parent) : CDynTreePageBase(parent)
{
    SetTreePath(kTreePath);
}

void CCornersTreeProp::BuildControls()
{
    // Ids from an earlier build would point at old widgets, and the list would grow with each
    // rebuild.
    m_pictures.clear();
    BeginGroup("", "", 0);
    BeginGroup("", "Cap", kHasGroupBox);
    // The row holds two groups side by side: the settings on the left and the picture on the
    // right.
    BeginRow("", "", 0);
    BeginGroup("", "", 0);
    AddCheckBox("corners.Cap", "Enable");
    AddNumberEdit("corners.Cap.Angle", "Angle", "deg", kAngle);
    AddNumberEdit("corners.Cap.Overlap", "Overlap", "pts.", kOverlap);
    AddNumberEdit("corners.Cap.MaxStLen", "Max St Length", "pts.", kStitchLength);
    EndGroup();
    BeginGroup("", "", 0);
    // Only the widget id is kept here; AfterBuild looks the label up by it and puts the picture
    // in.
    m_pictures.push_back(
        {kCapPictureKey, AddStatic("", "", kCapPictureSize.width(), kCapPictureSize.height())->labelId});
    EndGroup();
    EndGroup();
    EndGroup();

    BeginGroup("", "Miter", kHasGroupBox);
    BeginRow("", "", 0);
    BeginGroup("", "", 0);
    // An inner row that keeps the check box and the type list on one line; the EndGroup after the
    // combo box closes it, and the angle and overlap then follow below.
    BeginRow("", "", 0);
    AddCheckBox("corners.Miter", "Enable");
    AddComboBox("corners.Miter.Type", "Type", kNarrowCombo, kComboListHeight, false, true);
    EndGroup();
    AddNumberEdit("corners.Miter.Angle", "Angle", "deg", kAngle);
    AddNumberEdit("corners.Miter.Overlap", "Overlap", "pts.", kOverlap);
    EndGroup();
    BeginGroup("", "", 0);
    m_pictures.push_back(
        {kMiterPictureKey, AddStatic("", "", kMiterPictureSize.width(), kMiterPictureSize.height())->labelId});
    EndGroup();
    EndGroup();
    EndGroup();

    BeginGroup("", "Smooth", kHasGroupBox);
    AddCheckBox("corners.Smooth", "Enable");
    m_pictures.push_back(
        {kSmoothPictureKey, AddStatic("", "", kSmoothPictureSize.width(), kSmoothPictureSize.height())->labelId});
    EndGroup();
    EndGroup();
}

/// Each picture static shows what its corner treatment does.
void CCornersTreeProp::AfterBuild()
{
    for (const auto& [picture, id] : m_pictures)
        if (auto* label = qobject_cast<QLabel*>(Window(id)))
            label->setPixmap(CornerPicture(picture));
}

CSinglelineTreeProp::CSinglelineTreeProp(QWidget* parent) : CDynTreePageBase(parent)
{
    SetTreePath(kTreePath);
}

void CSinglelineTreeProp::BuildControls()
{
    BeginGroup("", "", 0);
    AddNumberEdit("singleline.Width", "Width:", "pts.", kColumnWidthFromOne);
    BeginGroup("", "", kHasGroupBox);
    BeginGroup("singleline.Type", "", kRadioGroup);
    AddRadioButton("singleline.Type.0", "Center");
    AddRadioButton("singleline.Type.1", "Left");
    AddRadioButton("singleline.Type.2", "Right");
    AddRadioButton("singleline.Type.3", "Custom");
    EndGroup();
    // The slider group has a key of its own so that the offset, the slider and both side labels
    // can be hidden as a unit.
    BeginGroup("singleline.Slider", "", kHasGroupBox);
    AddNumberEdit("singleline.CustomWidth", "Offset:", "%", kCustomOffset);
    BeginRow("", "", 0);
    AddStatic("LeftLabel", "Left", kSideLabelSize, kSideLabelSize);
    AddSlider("singleline.CustomWidthSlider", "", kSliderWidth, kSliderMinimum, kSliderMaximum);
    AddStatic("RightLabel", "Right", kSideLabelSize, kSideLabelSize);
    EndGroup();
    EndGroup();
    EndGroup();
    EndGroup();
    // The group and its labels vanish when disabled, while the offset and slider inside merely
    // grey.
    for (const char* key : {"singleline.Slider", "LeftLabel", "RightLabel"})
        SetHideWhenDisabled(key, true);
    for (const char* key : {"singleline.CustomWidth", "singleline.CustomWidthSlider"})
        SetHideWhenDisabled(key, false);
}

/// The "Left" and "Right" labels frame the slider only for the custom side.
void CSinglelineTreeProp::RefreshControl(Record* record)
{
    // Done only on a refresh of the whole page, which passes no record, and before the base
    // refresh so that it sees the new states. With the prefix "autoborders." the value read is
    // "autoborders.singleline.Type".
    if (!record && GetIntValue(KeyPrefix() + "singleline.Type") == kCustomSide)
        for (const char* key : {"LeftLabel", "RightLabel"})
            SetControlState(KeyPrefix() + key, 1, false);
    CDynTreePageBase::RefreshControl(record);
}

} // namespace corvantia
