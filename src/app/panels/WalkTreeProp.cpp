/*
 * Builds the page's controls once, in the constructor, and afterwards hands the key of a changed
 * value on to the properties sheet. The sheet is held by reference, so it must outlive the page.
 */
#include "app/panels/WalkTreeProp.h"

#include "app/panels/ObjectPropertiesDlg.h"
#include "platform/units/Measurements.h"

namespace corvantia {

namespace {

/// Stitch lengths of a walk, in points of 0.1 mm.
constexpr NumberEditRange kStitchLength{30.0, 5.0, 120.0, 1, PV_STITCH_LEN, 0.1, 1.0};
constexpr NumberEditRange kRetraceOffset{0.0, 0.0, 50.0, 1, PV_STITCH_LEN, 0.1, 1.0};

} // namespace

CWalkTreeProp::CWalkTreeProp(CObjectPropertiesDlg& sheet, QWidget* parent) : QWidget(parent), m_sheet(sheet)
{
    SetParentWindow(this);
    // The controls must exist before they can be arranged, and the minimum size is taken from
    // their extent only after that.
    BuildControls();
    ArrangeControls();
    AfterBuild();
    setMinimumSize(ContentExtent().size());
    SetBuilt(true);
}

void CWalkTreeProp::BuildControls()
{
    BeginGroup("", "", 0);
    BeginGroup("", "Walk", kHasGroupBox);
    AddNumberEdit("walk.StLength", "Stitch length", "mm", kStitchLength);
    AddCheckBox("walk.Retrace", "Retrace");
    AddNumberEdit("walk.RetraceOffset", "Retrace offset", "mm", kRetraceOffset);
    EndGroup();
    EndGroup();
}

void CWalkTreeProp::OnValueChanged(const std::string& key)
{
    m_sheet.OnPageValueChanged(kPageName, key);
}

} // namespace corvantia
