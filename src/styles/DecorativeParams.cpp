#include "styles/DecorativeParams.h"

#include "styles/TieParams.h"

namespace corvantia {
namespace {

std::unique_ptr<CCustomID> CopyId(const CCustomID* id)
{
    return id ? std::make_unique<CCustomID>(*id) : nullptr;
}

} // namespace

CDecorativeParams::CDecorativeParams() = default;
CDecorativeParams::~CDecorativeParams() = default;

CDecorativeParams::CDecorativeParams(const CDecorativeParams& other) : CObject()
{
    *this = other;
}

CDecorativeParams& CDecorativeParams::operator=(const CDecorativeParams& other)
{
    if (this == &other)
        return *this;
    DecorativePattern = other.DecorativePattern;
    SequinPattern = other.SequinPattern;
    SequinShape = other.SequinShape;
    Spacing = other.Spacing;
    DecHeight = other.DecHeight;
    DecWidth = other.DecWidth;
    SequinColor = other.SequinColor;
    VerticalSpacing = other.VerticalSpacing;
    StitchMode = other.StitchMode;
    FeedDirection = other.FeedDirection;
    SequinCompensation = other.SequinCompensation;
    Mode = other.Mode;
    SequinSwitch = other.SequinSwitch;
    AutoAdjust = other.AutoAdjust;
    EffectsOn = other.EffectsOn;
    PatternBaseWidth = other.PatternBaseWidth;
    Kind = other.Kind;
    PatternId = CopyId(other.PatternId.get());
    SequinPatternId = CopyId(other.SequinPatternId.get());
    SequinId = CopyId(other.SequinId.get());
    return *this;
}

void CDecorativeParams::MarkSequin()
{
    Mode = kSequinMode;
    SequinSwitch = 1;
}

void CDecorativeParams::SetPatternId(const CCustomID* id)
{
    PatternId = CopyId(id);
}

void CDecorativeParams::SetSequinIds(const CCustomID* pattern, const CCustomID* sequin)
{
    SequinPatternId = CopyId(pattern);
    SequinId = CopyId(sequin);
}

} // namespace corvantia
