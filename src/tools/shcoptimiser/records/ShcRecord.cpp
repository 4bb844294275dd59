/*
 * Sorts record codes into the groups that the passes ask about and gives codes their labels. The
 * tests build on one another: the design block test joins the movements and the bufferable
 * functions, and the non-stop test takes the stop codes out of the latter.
 */
#include "tools/shcoptimiser/records/ShcRecord.h"

#include <algorithm>
#include <array>

namespace corvantia::shcopt {

namespace {

constexpr std::array kBufferableFunctions = {code::kComment, code::kStop, code::kPragma, code::kThreadFeed,
    code::kSpeed, code::kBoreSize, code::kNeedlePosition};

struct CodeLabel {
    int code;
    const char* name;
};
constexpr std::array<CodeLabel, 22> kLabels = {{{code::kMove, "MOV"}, {code::kStitch, "STI"}, {code::kBore, "BOHR"},
    {code::kStitchBore, "STBO"}, {code::kBoreStitch, "BSTI"}, {code::kQuickStitch, "QSTI"},
    {code::kSequinStitch, "SSTI"}, {code::kMarkerStitch, "DSTI"}, {code::kSuspension, "SUSP"}, {code::kEnd, "END"},
    {code::kRepeat, "REP"}, {code::kStop, "STOP"}, {code::kCall, "CALL"}, {code::kDesign, "DES"},
    {code::kArrangement, "ARR"}, {code::kThreadFeed, "TH"}, {code::kSpeed, "PS"}, {code::kBoreSize, "BS"},
    {code::kUnit, "UNIT"}, {code::kNeedlePosition, "NP"}, {code::kStill, "STIL"}, {code::kGefl, "GEFL"}}};

} // namespace

bool IsMovement(int code)
{
    // Suspension, 8, counts as a movement too; the function codes start at 128.
    return code < 128;
}

bool IsBufferableFunction(int code)
{
    return std::find(kBufferableFunctions.begin(), kBufferableFunctions.end(), code) != kBufferableFunctions.end();
}

bool IsAllowedInDesignBlock(int code)
{
    return IsMovement(code) || IsBufferableFunction(code);
}

bool IsMoveCode(int code)
{
    return code == code::kMove;
}

bool IsBoreCode(int code)
{
    // Code 3, stitch bore, belongs here, while code 4, bore stitch, is a stitch.
    return code == code::kBore || code == code::kStitchBore;
}

bool IsStitchCode(int code)
{
    return code == code::kStitch || (code >= code::kBoreStitch && code <= code::kMarkerStitch);
}

bool IsStopCode(int code)
{
    return code == code::kStop || code == code::kPragma;
}

bool IsNeedlePositionCode(int code)
{
    return code == code::kNeedlePosition;
}

bool IsBufferableNonStop(int code)
{
    return IsBufferableFunction(code) && !IsStopCode(code);
}

std::string CodeName(int code)
{
    for (const CodeLabel& label : kLabels)
        if (label.code == code)
            return label.name;
    return std::to_string(code);
}

} // namespace corvantia::shcopt
