/*
 * Shows the display flags of objects or of the project defaults as check boxes. Labels, boxes,
 * values and the two FlagsOf tables share one index, so each load, store or exchange is a single
 * loop over the places. A value is 0, 1 or 2, where 2 means mixed.
 */
#include "app/panels/classic/ViewProp.h"

#include "document/pages/PageContext.h"
#include "objects/core/Outlines.h"
#include "styles/PrjDefaults.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace corvantia {

namespace {

// The order must match both FlagsOf tables; moving a label alone would tie its box to another
// flag.
constexpr std::array<const char*, CViewProp::kFlagCount> kLabels{"Show Wireframe Points", "Show Wireframe Lines",
    "Show Stitches", "Show Expanded Points", "Hide All", "Show Connectors", "Show Exit Points",
    "Show Tie Ins and Tie Offs"};

/// The object's flag for each place of the page.
std::array<int*, CViewProp::kFlagCount> FlagsOf(COutlines& object)
{
    return {&object.m_bShowWireframePoints, &object.m_bShowWireframeLines, &object.m_bShowStitches,
        &object.m_bShowExpandedPoints, &object.m_bHidden, &object.m_bShowConnectors, &object.m_bShowExitPoints,
        &object.m_bShowTieInOff};
}

/// The defaults' flag for each place of the page; the defaults keep no hidden flag.
std::array<std::int32_t*, CViewProp::kFlagCount> FlagsOf(CPrjDefaults& defaults)
{
    // The null at place 4, "Hide All", keeps the later places aligned with the object table;
    // callers must test for it.
    return {&defaults.ShowWireframePoints, &defaults.ShowWireframeLines, &defaults.ShowStitches,
        &defaults.ShowExpandedPoints, nullptr, &defaults.ShowConnectors, &defaults.ShowExitPoints,
        &defaults.ShowTieInsAndTieOffs};
}

} // namespace

CViewProp::CViewProp() : COru4VisualObjPropPage(kPageId, kCaption)
{
    m_nTypeMask = kTypeMask;
    m_nApplyHint = kApplyHint;
    auto* layout = new QVBoxLayout(this);
    for (int flag = 0; flag < kFlagCount; ++flag) {
        auto* box = new CClassicCheckBox(kLabels[flag], this);
        box->setTristate(true);
        m_boxes[flag] = box;
        layout->addWidget(box);
        // box and flag are captured by value because both change with each turn of the loop.
        connect(box, &QCheckBox::clicked, this, [this, box, flag] { m_values[flag] = OnCheckBoxClicked(*box); });
    }
    // The exit points flag is kept and stored, but not offered to the user.
    m_boxes[kExitPoints]->hide();
    auto* saveAsDefault = new QPushButton(kSaveAsDefaultText, this);
    connect(saveAsDefault, &QPushButton::clicked, this, [this] { OnSaveAsDefault(); });
    layout->addStretch();
    layout->addWidget(saveAsDefault, 0, Qt::AlignLeft);
}

// A place without a default loads as 0, and its box is hidden because the defaults could not store
// it.
void CViewProp::LoadFromDefaults()
{
    if (CPrjDefaults* defaults = PageContext().defaults) {
        const auto flags = FlagsOf(*defaults);
        for (int flag = 0; flag < kFlagCount; ++flag)
            m_values[flag] = flags[flag] ? *flags[flag] : 0;
    }
    m_boxes[kHidden]->hide();
}

void CViewProp::StoreToDefaults(CPrjDefaults& defaults)
{
    const auto flags = FlagsOf(defaults);
    // A mixed value counts as on.
    for (int flag = 0; flag < kFlagCount; ++flag)
        if (flags[flag])
            *flags[flag] = m_values[flag] != 0 ? 1 : 0;
}

// Pass 0 takes the flags of an object as they are and pass 1 merges further flags into them. A
// null object or a later pass changes nothing.
void CViewProp::LoadFromObject(COutlines* object, int pass)
{
    if (!object || pass > 1)
        return;
    const auto flags = FlagsOf(*object);
    for (int flag = 0; flag < kFlagCount; ++flag) {
        if (pass == 0)
            m_values[flag] = *flags[flag];
        else
            MergeCheckState(m_values[flag], *flags[flag]);
    }
}

// A mixed value is skipped, so each object keeps its own flag: with 2, objects holding 1 and 0
// stay 1 and 0, while with 0 both become 0.
void CViewProp::StoreToObject(COutlines& object)
{
    const auto flags = FlagsOf(object);
    for (int flag = 0; flag < kFlagCount; ++flag)
        if (m_values[flag] != 2)
            *flags[flag] = m_values[flag];
}

// Hidden boxes take part too, so the exit points value passes through its unseen box and is not
// lost on saving.
bool CViewProp::UpdateData(bool save)
{
    for (int flag = 0; flag < kFlagCount; ++flag) {
        if (save)
            m_values[flag] = CheckState(*m_boxes[flag]);
        else
            SetCheckState(*m_boxes[flag], m_values[flag]);
    }
    return true;
}

} // namespace corvantia
