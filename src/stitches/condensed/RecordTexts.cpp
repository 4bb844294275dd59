#include "stitches/condensed/RecordTexts.h"

#include "platform/text/StringTable.h"

#include <array>
#include <string_view>

namespace corvantia {

namespace {

struct NamedText {
    int id;
    std::string_view text;
};

using namespace RecordText;

constexpr std::array<NamedText, 41> Texts{{
    {Density19, "Density"},
    {JumpStitch, "Jump Stitch"},
    {Density, "Density"},
    {StLen, "St Len"},
    {Angle, "Angle"},
    {BeanStitch, "Bean Stitch"},
    {NeedleUp, "Needle Up"},
    {NormalStitch, "Normal Stitch"},
    {ResetFill, "Reset Fill"},
    {StitchLength, "Stitch Length"},
    {SpecialStitch, "Special Stitch"},
    {PartLnSeq, "Part Ln Seq"},
    {MaxStLen, "Max St Len"},
    {ReturnToOrigin, "Return To Origin"},
    {LockStitch, "Lock Stitch"},
    {ColorChange, "Color Change"},
    {CfUnderlay, "CF Underlay"},
    {EndComplexFill, "End Complex Fill"},
    {SinglelineOff, "Singleline off"},
    {SinglelineOn, "Singleline on"},
    {SinglelineCenter, "Singleline center"},
    {SinglelineLeft, "Singleline left"},
    {SinglelineRight, "Singleline right"},
    {RetraceOff, "Retrace Off"},
    {RetraceOn, "Retrace On"},
    {AdvancedColumnOff, "Advanced Column Off"},
    {AdvancedColumnOn, "Advanced Column On"},
    {UnknownFunction, "Unknown Function"},
    {SinglelineWidth, "Singleline width:"},
    {StartComplexFillType, "Start Complex Fill Type"},
    {CfOutline, "CF Outline"},
    {CfEntry, "CF Entry"},
    {CfExit, "CF Exit"},
    {CfDirection, "CF Direction"},
    {Side1, "Side 1"},
    {Side2, "Side 2"},
    {CfData, "CF Data"},
    {CfPartLineSequence, "CF Part Line Sequence"},
    {CfStitchLength, "CF Stitch Length"},
    {CfAngle, "Angle"},
    {CfDensity, "CF Density"},
}};

} // namespace

std::string LoadRecordText(int id)
{
    if (std::string text = LookupText(id); !text.empty())
        return text;
    for (const NamedText& entry : Texts) {
        if (entry.id == id)
            return std::string(entry.text);
    }
    return {};
}

} // namespace corvantia
