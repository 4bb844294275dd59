/*
 * Collects a width and height percentage and an angle, and applies them to the selection as one
 * transformation. The members hold the pending values: LoadValues copies them into the controls,
 * ApplyValues reads the controls back, transforms and returns to neutral. While the lock is on,
 * OnValueChanged carries an edit of one percentage over to the other.
 */
#include "app/bars/DynamicScalePctPopup.h"

#include "document/Oru4Doc.h"

namespace corvantia {
namespace {

constexpr const char* kLockKey = "scale.LockXY";
constexpr const char* kWidthKey = "scale.WidthPercent";
constexpr const char* kHeightKey = "scale.HeightPercent";
constexpr const char* kRotateKey = "scale.Rotate";
// The percentage that leaves a size unchanged, and the divisor that turns a percentage into a
// factor: 250 gives 2.5.
constexpr double kWhole = 100.0;
/// The measurement kinds of the fields.
constexpr int kPercent = 13;
constexpr int kAngle = 15;

const NumberEditRange kPercentRange{100.0, 1.0, 1000000.0, 0, kPercent, 1.0, 1.0};
const NumberEditRange kAngleRange{0.0, -360.0, 360.0, 0, kAngle, 1.0, 1.0};

} // namespace

void CDynamicScalePctPopup::BuildControls()
{
    BeginGroup({}, {}, 0);
    AddPlaceholder("spacer", 10, 0);
    BeginGroup({}, "Scale", kHasGroupBox);
    AddCheckBox(kLockKey, "Lock");
    AddNumberEdit(kWidthKey, "Width:", "%", kPercentRange);
    AddNumberEdit(kHeightKey, "Height:", "%", kPercentRange);
    EndGroup();
    AddNumberEdit(kRotateKey, "Rotate:", "\u00B0", kAngleRange);
    EndGroup();
}

bool CDynamicScalePctPopup::LoadValues()
{
    SetIntValue(kLockKey, m_lock, true, 0);
    SetDoubleValue(kWidthKey, m_width, true, 0);
    SetDoubleValue(kHeightKey, m_height, true, 0);
    SetDoubleValue(kRotateKey, m_rotate, true, 0);
    return true;
}

// Copies one percentage to the other field and to both members, then redraws just that other
// control. A mixed value has no single number to copy, so nothing changes.
void CDynamicScalePctPopup::HoldPercent(const char* key, const char* other)
{
    const double value = GetDoubleValue(key);
    if (value == kMixedDouble)
        return;
    m_width = m_height = value;
    SetDoubleValue(other, value, true, 0);
    RefreshControl(FindControl(other));
}

void CDynamicScalePctPopup::OnValueChanged(const std::string& key)
{
    if (key == kLockKey) {
        // The lock is flipped here, not read from the check box, so the two agree only if each
        // click is reported once.
        m_lock = m_lock == 0 ? 1 : 0;
        HoldPercent(kWidthKey, kHeightKey);
    } else if (m_lock && key == kWidthKey) {
        HoldPercent(kWidthKey, kHeightKey);
    } else if (m_lock && key == kHeightKey) {
        HoldPercent(kHeightKey, kWidthKey);
    }
}

bool CDynamicScalePctPopup::ApplyValues()
{
    for (const auto& [key, member] : {std::pair{kWidthKey, &m_width}, {kHeightKey, &m_height}, {kRotateKey, &m_rotate}})
        if (const double value = GetDoubleValue(key); value != kMixedDouble)
            *member = value;
    const bool neutral = m_width == kWhole && m_height == kWhole && m_rotate == 0.0;
    // Neutral values cause no transformation. Width 150, height 100 and angle 30 are passed as
    // -30, 1.5 and 1.0.
    if (!neutral && m_document)
        m_document->TransformSelection(kScaleCommand, -m_rotate, m_width / kWhole, m_height / kWhole, true);
    // The percentages are relative to the current size, so after applying they start again from
    // 100; otherwise a second apply would scale the selection once more.
    m_width = m_height = kWhole;
    m_rotate = 0.0;
    LoadValues();
    RefreshControl();
    return true;
}

} // namespace corvantia
