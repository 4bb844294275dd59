#include "colors/ColorSetting.h"

#include "platform/serial/Archive.h"

namespace corvantia {

namespace {

/// Bytes of one stored colour setting: thirteen 32-bit values.
constexpr std::size_t kSettingBytes = 13 * sizeof(std::int32_t);

} // namespace

void CVrColorSetting::Serialize(CArchive& ar)
{
    std::int32_t* fields[] = {&columnFeed, &runFillFeed, &materialFeed, &speed, &layerThickness, &tailLength, &trimType,
        &threadBreakDetection, &bobbinBreakDetection, &feedControlMode, &autofeedLowerLimit, &autofeedUpperLimit,
        &autofeedUpperLimitAdjust};
    for (std::int32_t* field : fields) {
        if (ar.IsStoring())
            ar << *field;
        else
            ar >> *field;
    }
}

void CMachineSettings::Serialize(CArchive& ar)
{
    values.Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<std::uint8_t>(settingsByColor ? 1 : 0);
        ar.WriteCount(colorSettings.size());
        for (CVrColorSetting& setting : colorSettings)
            setting.Serialize(ar);
        return;
    }
    settingsByColor = ar.ReadValue<std::uint8_t>() != 0;
    colorSettings.assign(ar.ReadCount(kSettingBytes), CVrColorSetting{});
    for (CVrColorSetting& setting : colorSettings)
        setting.Serialize(ar);
}

} // namespace corvantia
