/*
 * Checks the exchange that copies a CStyleDefaults into a property store under string keys
 * (kDefine) and from the store into another style (kApply, kApplyAll). A table pairs keys with the
 * members behind them, and one test sends its rows through a define and an apply; other tests
 * cover withdrawn keys, edits that change related members, scaling and the lists of pattern names.
 * Where a store is used, the define comes first, because a new store holds nothing to apply. Some
 * state is process-wide: the application's expanded scale, which the table test resets, and the
 * pattern name lister with its change marks, which the PatternLists fixture installs and clears.
 */
#include "fillengine/params/CustDensParams.h"
#include "generator/params/CrossStitchParams.h"
#include "properties/store/PropManagerBase.h"
#include "properties/values/ListDef.h"
#include "properties/values/ValueDef.h"
#include "styles/CustDensView.h"
#include "styles/CustomLibrary.h"
#include "styles/DecorativeParams.h"
#include "styles/ScaleParams.h"
#include "styles/StyleDefaults.h"

#include "generator/params/StitchParam.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <variant>

namespace corvantia {
namespace {

using Value = std::variant<int, double, std::string>;

/// One key of the style exchange: the group that offers it, the member behind it, the value written, and
/// what the style must hold for the key to be offered at all.
struct KeyRow {
    // The same group is passed to the define and to the apply, so a key is read back under the
    // group that offered it.
    const char* group;
    // Identifies the row, since one member can sit behind several keys: pullcomp.PullComp and
    // pullcomp.XPullComp both reach XPullComp.
    const char* key;
    // Returns a copy of the member, so a value read before an apply does not change with the
    // style.
    std::function<Value(CStyleDefaults&)> read;
    // Used on the source style after enable. The Value must hold the alternative that the member's
    // type expects, or std::get throws std::bad_variant_access.
    std::function<void(CStyleDefaults&, const Value&)> write;
    // Must differ from what a new style holds after enable, or the round trip would prove nothing.
    // Its alternative matters too: variants compare the held type first, so int 1 and double 1.0
    // are unequal.
    Value value;
    // Runs on both the source and the target. It therefore must not give the row's own member the
    // row's value: BeanThickness can use Bean, but a walk.Type row that carries 105 cannot. The
    // default does nothing, for keys that a new style already offers.
    std::function<void(CStyleDefaults&)> enable = [](CStyleDefaults&) {};
};

// T is named at the call because a lambda gives std::function nothing to deduce from, and because
// a literal such as "Denim" has to become a std::string. The accessor must yield a T&, so a member
// of another type than T fails to compile instead of being converted silently.
template <typename T>
KeyRow Row(
    const char* group, const char* key, std::function<T&(CStyleDefaults&)> member, T value,
    std::function<void(CStyleDefaults&)> enable = [](CStyleDefaults&) {})
{
    // Both closures copy the same accessor, so reading and writing cannot drift to different
    // members, and the row stays valid after this call returns.
    return KeyRow{group, key, [member](CStyleDefaults& s) { return Value(member(s)); },
        [member](CStyleDefaults& s, const Value& v) { member(s) = std::get<T>(v); }, value, enable};
}

using S = CStyleDefaults;
// Turns an expression on s into an accessor. The auto& return is essential: plain auto would
// return a copy, which does not bind to the T& that Row needs. The expression must call the style
// s, since that is the lambda's parameter name.
#define M(expr)                                                                                                        \
    [](S & s) -> auto&                                                                                                 \
    {                                                                                                                  \
        return expr;                                                                                                   \
    }

// Gets walk.BeanThickness offered. With type 104 that key is withdrawn, as the withdrawal test
// checks.
void Bean(S& s)
{
    s.Params.StitchLine.Type = 105;
}
// For the row of walk.RetraceOffset. The walk.Retrace row does without it, because that row
// carries 1 itself and its target must start with something else.
void Retrace(S& s)
{
    s.Params.StitchLine.Retrace = 1;
}
// For fill.StitchAngle. The row of the switch itself has no enable, since its value is the 1 that
// is set here.
void SingleDirection(S& s)
{
    s.Params.MainFill.SingleDirectionObject = 1;
}
// For fill.AutoDensityPercent, which is kept in entry 11 of AutoDensityTable. The rows
// advanced.AutoDensityVal.10 to .100 use entries 1 to 10 of the same table and need no switch.
void AutoDensityOn(S& s)
{
    s.Params.MainFill.AutoDensity = 1;
}
// Type 1 is chosen so that the row of RandomFillType, which carries 2, still finds a different
// value in the target.
void RandomLength(S& s)
{
    s.Params.MainFill.RandomFill = 1;
    s.Params.MainFill.RandomFillType = 1;
}
// For fill.TraceTrapuntoBorder, whose own row leaves the switch to this helper.
void TrapuntoOn(S& s)
{
    s.Params.MainFill.Trapunto = 1;
}
// Type 0 serves the rows of width type, width percentage and density. With type -1 the percentage
// and the density are withdrawn, so those rows cannot rely on any type at all.
void ZigZagUnderlay(S& s)
{
    s.Params.PrimaryUnderlay.Type = 0;
}
// Serves the margin, length and angle rows. The angle is the reason for type 4: type 2 offers
// margin and length as well, but withdraws the angle.
void FillUnderlay(S& s)
{
    s.Params.PrimaryUnderlay.Type = 4;
    s.Params.PrimaryUnderlay.WidthType = 1;
}
// WidthTypeEdgeWalk is cleared because the row that uses this helper writes 1 and needs a target
// that starts with another value.
void EdgeWalkUnderlay(S& s)
{
    s.Params.PrimaryUnderlay.Type = 2;
    s.Params.PrimaryUnderlay.WidthTypeEdgeWalk = 0;
}
// For the width and scale of small columns. The row of the switch itself goes without, as its
// value is 1.
void SmallColumns(S& s)
{
    s.Params.PullCompensation.SmallColumnPullComp = 1;
}
// Lets X and Y have keys of their own. Under the lock pullcomp.PullComp is offered and
// pullcomp.XPullComp is withdrawn.
void Unlocked(S& s)
{
    s.Params.PullCompensation.LockXYPullComp = 0;
}
// Leaves the tie's style at its initial value, with which the style, width and stitch count keys
// are all offered. Style 5 would withdraw the stitch count.
void TieInOn(S& s)
{
    s.GetTieParams()->TieIn = 1;
}
// Separate from TieInOn because the two ends are switched independently: turning on the tie-in
// leaves the tie-off keys withdrawn.
void TieOffOn(S& s)
{
    s.GetTieParams()->TieOff = 1;
}
// The partition sequence is exchanged with one digit per partition line, so three lines match the
// three digits of "210" in its row.
void ThreePartitionLines(S& s)
{
    s.Params.MainFill.NumPartLine = 3;
}
// Sets both switches so that one helper serves the row of AutoTieLength and that of
// AutoTrimLength.
void AutoTieOn(S& s)
{
    s.GetTieParams()->AutoTie = 1;
    s.GetTieParams()->AutoTrim = 1;
}
// The project rows are prepared through an entry in GroupSelection, not through a parameter.
// Source and target both receive it.
void ProjectPage(S& s)
{
    s.GroupSelection.emplace("Project", "Project");
}
// For the auto1 and auto2 keys. The row of fill.AutoStitchType must not use it, because it carries
// the same 1.
void AutoStitch(S& s)
{
    s.Params.AutoStitchType = 1;
}

// Serves singleline.CustomWidth and singleline.CustomWidthSlider, two keys for one member. A new
// style offers neither.
void CustomWidth(S& s)
{
    s.GetCapMiterParams()->Type = 3;
}
// Turns on both halves, so cap rows and miter rows can share it. MiterType keeps its initial
// value, which the row of corners.Miter.Overlap depends on: type 1 withdraws that key.
void CapsAndMiters(S& s)
{
    s.GetCapMiterParams()->CapMiter.Cap = 1;
    s.GetCapMiterParams()->CapMiter.Miter = 1;
}
// Serves the split keys that depend on the outline type. The row of split.OutlineType carries 2
// and needs no preparation.
void FillOutline(S& s)
{
    s.GetStitchLineParams()->OutlineType = 1;
}
// Type 0 serves the brush, pen and graphics path rows together. Other types offer fewer of them: 2
// withdraws pen and path, 3 withdraws brush and pen.
void NoBackground(S& s)
{
    s.GetAppliqueParams()->BackgroundType = 0;
}
// Type 1 offers the column keys and withdraws applique.WalkStitchOffset. The rows that need the
// walk keys set type 0 with a lambda of their own.
void ColumnTackdown(S& s)
{
    s.GetAppliqueParams()->TackdownType = 1;
}

// For the width and type of the random edge. The switch's own row carries 1 and leaves this out.
void RandomEdgeOn(S& s)
{
    s.Params.MainFill.RandomEdge = 1;
}
// Enough for the custom density keys other than the curve points, which also need the custom type
// set by CustomCurve.
void CustomDensityOn(S& s)
{
    s.GetEffectsParams()->CustDens->CustomDensity = 1;
}
// The curve points are exchanged for the type kCustom, so this sets the type in addition to the
// switch.
void CustomCurve(S& s)
{
    s.GetEffectsParams()->CustDens->CustomDensity = 1;
    s.GetEffectsParams()->CustDens->CustomDensityType = CSGCustDensParams::kCustom;
}
// Besides preparing the decorative keys, stitch type 106 withdraws ordinary ones such as
// fill.Density and fill.StitchLine.StLength. Rows for those keys must not use it.
void DecorativeFill(S& s)
{
    s.Params.MainFill.StitchType = 106;
}
// The walk sequin keys share the group "Walk" with the plain walk keys, so the stitch type has to
// select them. The walk decorative keys have a group of their own and need no such step.
void SequinWalk(S& s)
{
    s.Params.StitchLine.Type = 108;
}

// Returns a reference, so the helpers and accessors below can write through it into the style
// itself.
CLetteringParams& Letters(S& s)
{
    return s.GetLetteringParams()->LetteringParams;
}
// With the lock cleared, X and Y have separate keys and crossstitch.GridDimensions is withdrawn.
void SeparateGridSizes(S& s)
{
    s.GetCrossStitchParams()->Lock = 0;
}
// Baseline type 2 offers radius, angle and direction, but withdraws ScaleToFitEnvelope, which
// EnvelopeBaseline prepares.
void ArcBaseline(S& s)
{
    Letters(s).BaselineType = 2;
}
// ScaleToFitEnvelope is set to 1 because its row writes 0 and needs a target that differs. The two
// aspect rows share this state.
void EnvelopeBaseline(S& s)
{
    Letters(s).BaselineType = 5;
    Letters(s).ScaleToFitEnvelope = 1;
}
// WordSpace is withdrawn while the default word space is in use.
void OwnWordSpace(S& s)
{
    Letters(s).UseDefaultWordSpace = 0;
}
// AutoKernSpace is withdrawn while automatic kerning is off.
void AutoKernOn(S& s)
{
    Letters(s).AutoKern = 1;
}
// Serves the density and height rows of the first, middle and last letters.
void MonogramMode(S& s)
{
    Letters(s).ModeEnabled = 1;
}
// Gives the type a known low part for the bold and italic rows. Both keys change a single high bit
// of AlphabetType, so from 1 the bold row expects 0x80000001 and the italic row 0x40000001; the 1
// has to survive.
void StyledAlphabet(S& s)
{
    Letters(s).LetterParams.Alphabet.AlphabetType = 1;
}
// Leaves the border's stitch type at its initial value, with which the border width and the fill
// keys under autoborders are offered.
void SatinBorders(S& s)
{
    Letters(s).LetterParams.AutoBorders.Enabled = 1;
}
// Stitch type 105 swaps the nested keys: autoborders.walk.StLength is offered, while the border
// width and autoborders.fill.Density are withdrawn.
void WalkBorders(S& s)
{
    Letters(s).LetterParams.AutoBorders.Enabled = 1;
    Letters(s).LetterParams.AutoBorders.StitchType = 105;
}

// For the output type and name output mode. The row of the switch carries 1 and so does without
// it.
void GroupNamesOn(S& s)
{
    s.GetLetteringParams()->GroupNames.Enable = 1;
}
// Returns a reference into the lettering parameters, so the border rows can write through it.
CAutoBorderParams& Borders(S& s)
{
    return Letters(s).LetterParams.AutoBorders;
}

// Both locks are cleared for two reasons. The rows of LockXY and PullCompLock carry 1 and need a
// target with 0, and paired sizes must be free to differ, as in the width of 120 percent and the
// height of 80 percent.
void ScalePage(S& s)
{
    s.GroupSelection.emplace("Scale", "Scale");
    s.GetScaleParams()->LockXY = 0;
    s.GetScaleParams()->PullCompLock = 0;
}

// To add a row, choose a value that a new style lacks, and pass an enable helper if a new style
// does not offer the key. Two keys on one member get two rows, preferably with different values:
// PullComp carries 110 under the lock and XPullComp carries 111 without it.
const std::vector<KeyRow>& KeyTable()
{
    // Built on the first call and kept until the program ends, which allows the rows to be
    // returned by reference.
    static const std::vector<KeyRow> rows = {
        Row<std::string>("", "style.FabricStyleName", M(s.FabricStyleName), "Denim"),
        Row<int>("", "project.WorkspaceWidth", M(s.GetWorkspaceParams()->WorkspaceWidth), 3000, ProjectPage),
        Row<int>("", "project.WorkspaceHeight", M(s.GetWorkspaceParams()->WorkspaceHeight), 3100, ProjectPage),
        Row<int>("", "project.MaxStLength", M(s.GetWorkspaceParams()->MaxStLength), 90, ProjectPage),
        Row<int>("", "project.ConnectorStLength", M(s.GetWorkspaceParams()->ConnectorStLength), 33, ProjectPage),
        Row<int>("", "project.ReturnToOrigin", M(s.GetWorkspaceParams()->ReturnToOrigin), 1, ProjectPage),
        Row<double>("Walk", "walk.StLength", M(s.Params.StitchLine.StLength), 27.0),
        Row<int>("Walk", "walk.Type", M(s.Params.StitchLine.Type), 105),
        Row<int>("Walk", "walk.BeanThickness", M(s.Params.StitchLine.BeanThickness), 7, Bean),
        Row<int>("Walk", "walk.Retrace", M(s.Params.StitchLine.Retrace), 1),
        Row<double>("Walk", "walk.RetraceOffset", M(s.Params.StitchLine.RetraceOffset), 2.5, Retrace),
        Row<int>("Walk", "walk.CurveCompensation", M(s.Params.StitchLine.CurveCompensation), 1),
        Row<int>("", "lock.WhenToLock", M(s.GetTieParams()->WhenToLock), 0),
        Row<int>("", "lock.TieIn", M(s.GetTieParams()->TieIn), 1),
        Row<int>("", "lock.TieOff", M(s.GetTieParams()->TieOff), 1),
        Row<int>("", "lock.AutoTie", M(s.GetTieParams()->AutoTie), 1),
        Row<double>("", "lock.AutoTieLength", M(s.GetTieParams()->AutoTieLength), 50.0, AutoTieOn),
        Row<int>("", "lock.AutoTrim", M(s.GetTieParams()->AutoTrim), 1),
        Row<double>("", "lock.AutoTrimLength", M(s.GetTieParams()->AutoTrimLength), 51.0, AutoTieOn),
        Row<int>("", "lock.TieInParams.Style", M(s.GetTieParams()->TieInParams.Style), 2, TieInOn),
        Row<double>("", "lock.TieInParams.Width", M(s.GetTieParams()->TieInParams.Width), 5.5, TieInOn),
        Row<int>("", "lock.TieInParams.NumStitches", M(s.GetTieParams()->TieInParams.NumStitches), 3, TieInOn),
        Row<int>("", "lock.TieOffParams.Style", M(s.GetTieParams()->TieOffParams.Style), 3, TieOffOn),
        Row<double>("", "lock.TieOffParams.Width", M(s.GetTieParams()->TieOffParams.Width), 4.5, TieOffOn),
        Row<int>("", "lock.TieOffParams.NumStitches", M(s.GetTieParams()->TieOffParams.NumStitches), 2, TieOffOn),
        Row<int>("", "color.RGB", M(s.Color.m_nColor), 0x123456),
        Row<std::string>("", "color.type", M(s.Color.m_strType), "Chart"),
        Row<int>("", "color.code", M(s.Color.m_nCode), 1801),
        Row<std::string>("", "color.name", M(s.Color.m_strName), "Red"),
        Row<int>("", "color.ColorRefIdx", M(s.Color.m_nColorRefIdx), 4),
        Row<int>("", "color.ColorIndex", M(s.Color.m_nColorIndex), 5),
        Row<int>("", "view.ShowWireframePoints", M(s.GetViewParams()->ShowWireframePoints), 1),
        Row<int>("", "view.ShowWireframeLines", M(s.GetViewParams()->ShowWireframeLines), 1),
        Row<int>("", "view.ShowStitches", M(s.GetViewParams()->ShowStitches), 0),
        Row<int>("", "view.ShowExpandedPoints", M(s.GetViewParams()->ShowExpandedPoints), 1),
        Row<int>("", "view.ShowConnectors", M(s.GetViewParams()->ShowConnectors), 0),
        Row<int>("Fill", "fill.AutoStitchType", M(s.Params.AutoStitchType), 1),
        Row<double>("Fill", "fill.Density", M(s.Params.MainFill.Density), 3.3),
        Row<int>("Fill", "fill.StitchType", M(s.Params.MainFill.StitchType), 4),
        Row<int>("Fill", "fill.Trapunto", M(s.Params.MainFill.Trapunto), 1),
        Row<int>("Fill", "fill.TraceTrapuntoBorder", M(s.Params.MainFill.TraceTrapuntoBorder), 1, TrapuntoOn),
        Row<double>("Fill", "fill.AutoDensityPercent", M(s.Params.MainFill.AutoDensityTable[11]), 90.0, AutoDensityOn),
        Row<int>("Fill", "fill.ShortStitch", M(s.Params.MainFill.ShortStitch), 1),
        Row<int>("Fill", "fill.AutoDensity", M(s.Params.MainFill.AutoDensity), 1),
        Row<int>("Fill", "fill.StitchLine.RandomFill", M(s.Params.MainFill.RandomFill), 1),
        Row<int>("Fill", "fill.StitchLine.RandomFillType", M(s.Params.MainFill.RandomFillType), 2, RandomLength),
        Row<double>(
            "Fill", "fill.StitchLine.RandomFillFactor", M(s.Params.MainFill.RandomFillFactor), 9.0, RandomLength),
        Row<double>("Fill", "fill.StitchLine.StLength", M(s.Params.MainFill.StLength), 44.0),
        Row<int>("Fill", "fill.StitchLine.NumPartLine", M(s.Params.MainFill.NumPartLine), 5),
        Row<double>("Fill", "fill.StitchLine.PartLineAngle", M(s.Params.MainFill.PartLineAngle), 30.0),
        // The partition sequence travels as one digit per partition line.
        KeyRow{"Fill", "fill.StitchLine.PartitionSequence",
            [](S& s) {
                // Reads the first three places whatever NumPartLine says, so the accessor fits
                // rows that use three partition lines.
                const auto& places = s.Params.MainFill.PartitionSequence;
                // Each place must lie in 0 to 9 to give one digit: places 2, 1, 0 become "210".
                // The casts are needed because adding to a char yields an int, which braces would
                // refuse to narrow.
                return Value(std::string{char('0' + places[0]), char('0' + places[1]), char('0' + places[2])});
            },
            [](S& s, const Value& v) {
                // A reference into the Value, so v has to stay unchanged while the digits are
                // read.
                const std::string& digits = std::get<std::string>(v);
                // The length of the text sets how many places are written; later places keep their
                // values. Text longer than the array would write past its end. For "210" the first
                // step stores '2' - '0' = 2 in place 0.
                for (std::size_t i = 0; i < digits.size(); ++i)
                    s.Params.MainFill.PartitionSequence[i] = static_cast<std::uint8_t>(digits[i] - '0');
            },
            std::string("210"), ThreePartitionLines},
        Row<double>("Fill", "fill.StitchLine.MinLineStitchLength", M(s.Params.MainFill.MinLineStitchLength), 7.0),
        Row<double>("Fill", "fill.SatinValue", M(s.Params.MainFill.SatinValue), 1.5),
        Row<double>("Fill", "fill.MedianWidth", M(s.Params.MainFill.MedianWidth), 33.0),
        Row<double>("Fill", "fill.StitchAngle", M(s.Params.MainFill.StitchAngle), 45.0, SingleDirection),
        Row<int>("Fill", "fill.SingleDirectionObject", M(s.Params.MainFill.SingleDirectionObject), 1),
        Row<std::string>("Fill", "fill.PartitionPattern", M(s.PartitionPattern), "0213"),
        Row<std::string>("Fill", "fill.PatternFillName", M(s.PatternFillName), "Bricks"),
        Row<double>("Fill", "fill.AutoStitchTypeThreshold", M(s.Params.AutoStitchTypeThreshold), 55.0),
        Row<double>("Fill", "fill.auto1.Range1b", M(s.Params.AutoStitchTypeThreshold), 56.0, AutoStitch),
        Row<double>("Fill", "fill.auto1.SatinValue", M(s.Params.AutoFill1.SatinValue), 44.0, AutoStitch),
        Row<int>("Fill", "fill.auto2.StitchType", M(s.Params.AutoFill2.StitchType), 2, AutoStitch),
        Row<int>("Fill", "pullcomp.LockXYPullComp", M(s.Params.PullCompensation.LockXYPullComp), 0),
        Row<double>("Fill", "pullcomp.PullComp", M(s.Params.PullCompensation.XPullComp), 110.0),
        Row<double>("Fill", "pullcomp.PullOffset", M(s.Params.PullCompensation.XPullOffset), 2.0),
        Row<double>("Fill", "pullcomp.XPullComp", M(s.Params.PullCompensation.XPullComp), 111.0, Unlocked),
        Row<double>("Fill", "pullcomp.YPullComp", M(s.Params.PullCompensation.YPullComp), 112.0, Unlocked),
        Row<double>("Fill", "pullcomp.XPullOffset", M(s.Params.PullCompensation.XPullOffset), 1.0, Unlocked),
        Row<double>("Fill", "pullcomp.YPullOffset", M(s.Params.PullCompensation.YPullOffset), 1.5, Unlocked),
        Row<double>("Fill", "pullcomp.MinColWidth", M(s.Params.PullCompensation.MinColWidth), 3.0),
        Row<double>("Fill", "pullcomp.MaxColWidth", M(s.Params.PullCompensation.MaxColWidth), 90.0),
        Row<double>("Fill", "pullcomp.MaxPullComp", M(s.Params.PullCompensation.MaxPullComp), 8.0),
        Row<int>("Fill", "pullcomp.SmallColumnPullComp", M(s.Params.PullCompensation.SmallColumnPullComp), 1),
        Row<double>("Fill", "pullcomp.SmallColumnPullScale", M(s.Params.PullCompensation.SmallColumnPullScale), 120.0,
            SmallColumns),
        Row<double>(
            "Fill", "pullcomp.SmallColumnWidth", M(s.Params.PullCompensation.SmallColumnWidth), 25.0, SmallColumns),
        Row<int>("Fill", "underlay.AutoUnderlay", M(s.Params.AutoUnderlay), 1),
        Row<int>("Fill", "underlay.primary.Type", M(s.Params.PrimaryUnderlay.Type), 1),
        Row<int>("Fill", "underlay.primary.WidthType", M(s.Params.PrimaryUnderlay.WidthType), 1, ZigZagUnderlay),
        Row<int>("Fill", "underlay.primary.WidthTypeEdgeWalk", M(s.Params.PrimaryUnderlay.WidthTypeEdgeWalk), 1,
            EdgeWalkUnderlay),
        Row<double>("Fill", "underlay.primary.WidthPct", M(s.Params.PrimaryUnderlay.WidthPct), 70.0, ZigZagUnderlay),
        Row<double>(
            "Fill", "underlay.primary.BorderMargin", M(s.Params.PrimaryUnderlay.BorderMargin), 12.0, FillUnderlay),
        Row<double>("Fill", "underlay.primary.StLength", M(s.Params.PrimaryUnderlay.StLength), 22.0, FillUnderlay),
        Row<double>("Fill", "underlay.primary.Density", M(s.Params.PrimaryUnderlay.Density), 18.0, ZigZagUnderlay),
        Row<double>("Fill", "underlay.primary.Angle", M(s.Params.PrimaryUnderlay.Angle), 30.0, FillUnderlay),
        Row<int>("Fill", "underlay.secondary.Type", M(s.Params.SecondaryUnderlay.Type), 3),
        Row<double>("Fill", "advanced.MinFillLineLength", M(s.Params.MainFill.MinLineStitchLength), 6.5),
        Row<int>("Fill", "advanced.NumOverlapLines", M(s.Params.MainFill.NumOverlapLines), 2),
        Row<int>("Fill", "advanced.AllowInteriorEntryExit", M(s.Params.MainFill.AllowInteriorEntryExit), 0),
        Row<double>("Fill", "advanced.filter.MinStitchLength", M(s.Params.StitchFilter.MinStitchLength), 1.0),
        Row<double>("Fill", "advanced.filter.MaxStitchLength", M(s.Params.StitchFilter.MaxStitchLength), 120.0),
        Row<double>("Fill", "advanced.ShortStitchScale", M(s.Params.MainFill.ShortStitchScale), 140.0),
        Row<double>("Fill", "advanced.ShortStitchThreshold", M(s.Params.MainFill.ShortStitchThreshold), 60.0),
        Row<double>("Fill", "advanced.ShortStitchWidthThreshold", M(s.Params.MainFill.ShortStitchWidthThreshold), 18.0),
        Row<double>("Fill", "advanced.AutoDensityVal.10", M(s.Params.MainFill.AutoDensityTable[1]), 5.5),
        Row<double>("Fill", "advanced.AutoDensityVal.20", M(s.Params.MainFill.AutoDensityTable[2]), 5.0),
        Row<double>("Fill", "advanced.AutoDensityVal.30", M(s.Params.MainFill.AutoDensityTable[3]), 4.75),
        Row<double>("Fill", "advanced.AutoDensityVal.40", M(s.Params.MainFill.AutoDensityTable[4]), 4.5),
        Row<double>("Fill", "advanced.AutoDensityVal.50", M(s.Params.MainFill.AutoDensityTable[5]), 4.25),
        Row<double>("Fill", "advanced.AutoDensityVal.60", M(s.Params.MainFill.AutoDensityTable[6]), 4.0),
        Row<double>("Fill", "advanced.AutoDensityVal.70", M(s.Params.MainFill.AutoDensityTable[7]), 3.75),
        Row<double>("Fill", "advanced.AutoDensityVal.80", M(s.Params.MainFill.AutoDensityTable[8]), 3.5),
        Row<double>("Fill", "advanced.AutoDensityVal.90", M(s.Params.MainFill.AutoDensityTable[9]), 3.25),
        Row<double>("Fill", "advanced.AutoDensityVal.100", M(s.Params.MainFill.AutoDensityTable[10]), 2.5),
        Row<double>("Fill", "advanced.SpliceOverlap", M(s.Params.MainFill.SpliceOverlap), 3.0),
        Row<int>("Fill", "advanced.AutoStitchDirection", M(s.Params.MainFill.AutoStitchDirection), 1),
        Row<double>("Fill", "advanced.TravelLength", M(s.Params.MainFill.TravelLength), 30.0),
        Row<int>("Singleline", "singleline.Type", M(s.GetCapMiterParams()->Type), 2),
        Row<double>("Singleline", "singleline.Width", M(s.GetCapMiterParams()->Width), 25.0),
        Row<double>("Singleline", "singleline.CustomWidth", M(s.GetCapMiterParams()->CustomWidth), 44.0, CustomWidth),
        Row<double>(
            "Singleline", "singleline.CustomWidthSlider", M(s.GetCapMiterParams()->CustomWidth), 45.0, CustomWidth),
        Row<int>("Singleline", "corners.Cap", M(s.GetCapMiterParams()->CapMiter.Cap), 1),
        Row<double>(
            "Singleline", "corners.Cap.Angle", M(s.GetCapMiterParams()->CapMiter.CapAngle), 40.0, CapsAndMiters),
        Row<int>("Singleline", "corners.Cap.Overlap", M(s.GetCapMiterParams()->CapMiter.CapOverlap), 4, CapsAndMiters),
        Row<double>(
            "Singleline", "corners.Cap.MaxStLen", M(s.GetCapMiterParams()->CapMiter.CapMaxStLen), 100.0, CapsAndMiters),
        Row<int>("Singleline", "corners.Miter", M(s.GetCapMiterParams()->CapMiter.Miter), 1),
        Row<int>("Singleline", "corners.Miter.Type", M(s.GetCapMiterParams()->CapMiter.MiterType), 1, CapsAndMiters),
        Row<double>(
            "Singleline", "corners.Miter.Angle", M(s.GetCapMiterParams()->CapMiter.MiterAngle), 70.0, CapsAndMiters),
        Row<int>(
            "Singleline", "corners.Miter.Overlap", M(s.GetCapMiterParams()->CapMiter.MiterOverlap), 22, CapsAndMiters),
        Row<int>("Singleline", "corners.Smooth", M(s.GetCapMiterParams()->CapMiter.Smooth), 1),
        Row<int>("SplitOutline", "split.OutlineType", M(s.GetStitchLineParams()->OutlineType), 2),
        Row<int>("SplitOutline", "split.Tiled", M(s.GetStitchLineParams()->Tiled), 1, FillOutline),
        Row<int>(
            "SplitOutline", "split.AlternateSplit", M(s.GetStitchLineParams()->StitchLine.LineOptionA), 1, FillOutline),
        Row<double>("SplitOutline", "split.Blur", M(s.GetStitchLineParams()->StitchLine.LineValueA), 3.0, FillOutline),
        Row<double>("SplitOutline", "split.StitchLine.StLength", M(s.GetStitchLineParams()->StitchLine.StLength), 33.0,
            FillOutline),
        Row<int>("Applique", "applique.BackgroundType", M(s.GetAppliqueParams()->BackgroundType), 3),
        Row<int>("Applique", "applique.BrushColor", M(s.GetAppliqueParams()->BrushColor), 0x0000FF, NoBackground),
        Row<int>("Applique", "applique.PenColor", M(s.GetAppliqueParams()->PenColor), 0x00FFFF, NoBackground),
        Row<std::string>(
            "Applique", "applique.GraphicsPath", M(s.GetAppliqueParams()->GraphicsPath), "cloth.png", NoBackground),
        Row<int>("Applique", "applique.ColorChangeAfterOutline", M(s.GetAppliqueParams()->ColorChangeAfterOutline), 0),
        Row<int>("Applique", "applique.EnableTackdown", M(s.GetAppliqueParams()->EnableTackdown), 0),
        Row<int>("Applique", "applique.TackdownType", M(s.GetAppliqueParams()->TackdownType), 0),
        Row<double>("Applique", "applique.TackDownOffsetX", M(s.GetAppliqueParams()->TackDownOffsetX), 1.5),
        Row<double>("Applique", "applique.TackDownOffsetY", M(s.GetAppliqueParams()->TackDownOffsetY), 2.5),
        Row<int>("Applique", "applique.TackDownZeroStitches", M(s.GetAppliqueParams()->TackDownZeroStitches), 2),
        Row<int>("Applique", "applique.TackDownZeroStitchesEnd", M(s.GetAppliqueParams()->TackDownZeroStitchesEnd), 3),
        Row<double>("Applique", "applique.WalkStitchOffset", M(s.GetAppliqueParams()->WalkStitchOffset), -10.0,
            [](S& s) { s.GetAppliqueParams()->TackdownType = 0; }),
        Row<int>("Applique", "applique.ColumnWidth", M(s.GetAppliqueParams()->ColumnWidth), 35, ColumnTackdown),
        Row<int>(
            "Applique", "applique.ColumnPercentage", M(s.GetAppliqueParams()->ColumnPercentage), 70, ColumnTackdown),
        Row<int>("Applique", "applique.ColumnPercentageEdit", M(s.GetAppliqueParams()->ColumnPercentage), 71,
            ColumnTackdown),
        Row<int>(
            "Applique", "applique.ColorChangeAfterTackdown", M(s.GetAppliqueParams()->ColorChangeAfterTackdown), 1),
        Row<int>("Applique", "applique.EnableCoverStitch", M(s.GetAppliqueParams()->EnableCoverStitch), 0),
        Row<int>("Applique", "applique.CoverColumnWidth", M(s.GetAppliqueParams()->CoverColumnWidth), 45),
        Row<int>("Applique", "applique.CoverOffsetPercent", M(s.GetAppliqueParams()->CoverOffsetPercent), 75),
        Row<int>("Applique", "applique.CoverOffsetPercentEdit", M(s.GetAppliqueParams()->CoverOffsetPercent), 76),
        Row<double>("Applique", "applique.outline.walk.StLength", M(s.GetAppliqueParams()->OutlineWalk.StLength), 28.0),
        Row<double>("Applique", "applique.tackdown.walk.StLength",
            M(s.GetAppliqueParams()->TackdownParams.StitchLine.StLength), 29.0,
            [](S& s) { s.GetAppliqueParams()->TackdownType = 0; }),
        Row<double>("Applique", "applique.tackdown.fill.Density",
            M(s.GetAppliqueParams()->TackdownParams.MainFill.Density), 28.0, ColumnTackdown),
        Row<double>("Applique", "applique.tackdown.advanced.TravelLength",
            M(s.GetAppliqueParams()->TackdownParams.MainFill.TravelLength), 26.0, ColumnTackdown),
        Row<double>("Applique", "applique.tackdown.pullcomp.MinColWidth",
            M(s.GetAppliqueParams()->TackdownParams.PullCompensation.MinColWidth), 2.0, ColumnTackdown),
        Row<int>("Applique", "applique.tackdown.underlay.primary.Type",
            M(s.GetAppliqueParams()->TackdownParams.PrimaryUnderlay.Type), 1, ColumnTackdown),
        Row<int>("Applique", "applique.tackdown.corners.Smooth", M(s.GetAppliqueParams()->TackdownCorners.Smooth), 1,
            ColumnTackdown),
        Row<double>(
            "Applique", "applique.cover.fill.Density", M(s.GetAppliqueParams()->CoverParams.MainFill.Density), 4.5),
        Row<int>("Applique", "applique.cover.underlay.secondary.Type",
            M(s.GetAppliqueParams()->CoverParams.SecondaryUnderlay.Type), 0),
        Row<int>("Applique", "applique.cover.corners.Cap", M(s.GetAppliqueParams()->CoverCorners.Cap), 1),
        Row<int>("Fill", "effects.RandomEdge", M(s.Params.MainFill.RandomEdge), 1),
        Row<double>("Fill", "effects.RandomEdgeWidth", M(s.Params.MainFill.RandomEdgeWidth), 12.0, RandomEdgeOn),
        Row<int>("Fill", "effects.RandomEdgeType", M(s.Params.MainFill.RandomEdgeType), 1, RandomEdgeOn),
        Row<int>("Fill", "effects.CustomDensity", M(s.GetEffectsParams()->CustDens->CustomDensity), 1),
        Row<int>("Fill", "effects.CustomDensityType", M(s.GetEffectsParams()->CustDens->CustomDensityType), 4,
            CustomDensityOn),
        Row<int>("Fill", "effects.CustomDensityReverse", M(s.GetEffectsParams()->CustDens->CustomDensityReverse), 1,
            CustomDensityOn),
        Row<double>("Fill", "effects.CustomDensityMin", M(s.GetEffectsParams()->CustDens->CustomDensityMin), 2.0,
            CustomDensityOn),
        Row<double>("Fill", "effects.CustomDensityMax", M(s.GetEffectsParams()->CustDens->CustomDensityMax), 30.0,
            CustomDensityOn),
        Row<int>("Fill", "effects.CustomBlend", M(s.GetEffectsParams()->CustDens->CustomBlend), 1, CustomDensityOn),
        Row<int>("Fill", "effects.DistortionEffect", M(s.GetEffectsParams()->DistortionEffect), 3),
        Row<int>("CrossStitch", "crossstitch.ShapeType", M(s.GetCrossStitchParams()->ShapeType), 3),
        Row<double>("CrossStitch", "crossstitch.Overlap", M(s.GetCrossStitchParams()->Overlap), 1.5),
        Row<int>("CrossStitch", "crossstitch.Thickness", M(s.GetCrossStitchParams()->Thickness), 4),
        Row<int>("CrossStitch", "crossstitch.Lock", M(s.GetCrossStitchParams()->Lock), 0),
        Row<double>("CrossStitch", "crossstitch.GridDimensions", M(s.GetCrossStitchParams()->XGridDimensions), 30.0),
        Row<double>("CrossStitch", "crossstitch.XGridDimensions", M(s.GetCrossStitchParams()->XGridDimensions), 25.0,
            SeparateGridSizes),
        Row<double>("CrossStitch", "crossstitch.YGridDimensions", M(s.GetCrossStitchParams()->YGridDimensions), 35.0,
            SeparateGridSizes),
        Row<int>("Vector", "vector.PenColor", M(s.VectorParams.PenColor.m_nColor), 0x112233),
        Row<int>("Vector", "vector.BrushColor", M(s.VectorParams.BrushColor.m_nColor), 0x445566),
        Row<double>("Vector", "vector.PenWidth", M(s.VectorParams.PenWidth), 2.5),
        Row<int>("Vector", "vector.CurveSmoothing", M(s.VectorParams.CurveSmoothing), 70),
        Row<int>("Vector", "vector.Winding", M(s.VectorParams.Winding), 0),
        Row<double>("function.Borer", "function.Borer.Width", M(s.GetTextValueParams()->Width), 40.0),
        Row<int>("function.Stop", "function.Stop.Count", M(s.GetTextValueParams()->Count), 2),
        Row<int>("function.ThreadFeed", "function.ThreadFeed.Value", M(s.GetTextValueParams()->ThreadFeedValue), 5),
        Row<int>("function.Speed", "function.Speed.Value", M(s.GetTextValueParams()->SpeedValue), 600),
        Row<int>("function.Pragma", "function.Pragma.Function", M(s.GetTextValueParams()->Function), 90),
        Row<int>("function.Pragma", "function.Pragma.FunctionCombo", M(s.GetTextValueParams()->Function), 58),
        Row<int>("function.Comment", "function.Comment.Argument", M(s.GetTextValueParams()->Argument), 3),
        Row<std::string>(
            "function.Comment", "function.Comment.CommentText", M(s.GetTextValueParams()->CommentText), "trim here"),
        Row<int>("function.AutoBlattStitch", "function.AutoBlattStitch.Value",
            M(s.GetTextValueParams()->AutoBlattStitchValue), 1),
        Row<int>("function.Cord", "function.Cord.Value", M(s.GetTextValueParams()->CordValue), 1),
        Row<int>("function.Festoon", "function.Festoon.Value", M(s.GetTextValueParams()->FestoonValue), 1),
        Row<int>("function.Stupfel", "function.Stupfel.Value", M(s.GetTextValueParams()->StupfelValue), 1),
        Row<std::string>("Walk.Decorative", "walk.decorative.DecorativePattern",
            M(s.GetWalkDecorativeParams()->m_strDecorativePattern), "Rope"),
        Row<double>("Walk.Decorative", "walk.decorative.DecWidth", M(s.GetWalkDecorativeParams()->m_dTargetX), 80.0),
        Row<double>("Walk.Decorative", "walk.decorative.DecHeight", M(s.GetWalkDecorativeParams()->m_dTargetY), 90.0),
        Row<int>("Walk.Decorative", "walk.decorative.AutoAdjust", M(s.GetWalkDecorativeParams()->m_nAutoAdjust), 2),
        Row<int>("Walk.Decorative", "walk.decorative.Spacing", M(s.GetWalkDecorativeParams()->m_nScalePercent), 12),
        Row<std::string>(
            "Walk", "walk.sequin.SequinPattern", M(s.GetWalkSequinParams()->m_strSequinPattern), "Left", SequinWalk),
        Row<std::string>(
            "Walk", "walk.sequin.SequinShape", M(s.GetWalkSequinParams()->m_strSequinShape), "3mm Sequin", SequinWalk),
        Row<int>("Walk", "walk.sequin.SequinColor", M(s.GetWalkSequinParams()->m_nSequinColor), 7, SequinWalk),
        Row<int>("Walk", "walk.sequin.SeqAutoAdjust", M(s.GetWalkSequinParams()->m_nAutoAdjust), 2, SequinWalk),
        Row<int>("Walk", "walk.sequin.FeedDirection", M(s.GetWalkSequinParams()->m_nFeedDirection), 2, SequinWalk),
        Row<int>("Walk", "walk.sequin.SequinCompensation", M(s.GetWalkSequinParams()->m_nSequinCompensation), 118,
            SequinWalk),
        Row<int>("Fill", "fill.decorative.StitchMode", M(s.GetFillDecorativeParams()->m_nSubType), 4, DecorativeFill),
        Row<double>("Fill", "fill.decorative.VerticalSpacing", M(s.GetFillDecorativeParams()->m_dHeightPercent), 6.0,
            DecorativeFill),
        Row<double>("Fill.Sequin", "fill.sequin.DecWidth", M(s.GetFillSequinParams()->m_dTargetX), 70.0),
        Row<int>("", "scale.StitchCount", M(s.GetScaleParams()->StitchCount), 12, ScalePage),
        Row<int>("", "scale.ColumnStitchCount", M(s.GetScaleParams()->ColumnStitchCount), 13, ScalePage),
        Row<int>("", "scale.ColumnFillStitchCount", M(s.GetScaleParams()->ColumnFillStitchCount), 14, ScalePage),
        Row<int>("", "scale.FillStitchCount", M(s.GetScaleParams()->FillStitchCount), 15, ScalePage),
        Row<int>("", "scale.WalkStitchCount", M(s.GetScaleParams()->WalkStitchCount), 16, ScalePage),
        Row<int>("", "scale.OtherStitchCount", M(s.GetScaleParams()->OtherStitchCount), 17, ScalePage),
        Row<int>("", "scale.LockXY", M(s.GetScaleParams()->LockXY), 1, ScalePage),
        Row<double>("", "scale.SelectionWidth", M(s.GetScaleParams()->SelectionWidth), 300.0, ScalePage),
        Row<double>("", "scale.SelectionHeight", M(s.GetScaleParams()->SelectionHeight), 150.0, ScalePage),
        Row<double>("", "scale.WidthPercent", M(s.GetScaleParams()->WidthPercent), 120.0, ScalePage),
        Row<double>("", "scale.HeightPercent", M(s.GetScaleParams()->HeightPercent), 80.0, ScalePage),
        Row<double>("", "scale.XColWidthPct", M(s.GetScaleParams()->XColWidthPct), 110.0, ScalePage),
        Row<double>("", "scale.YColWidthPct", M(s.GetScaleParams()->YColWidthPct), 90.0, ScalePage),
        Row<double>("", "scale.XColWidthOff", M(s.GetScaleParams()->XColWidthOff), 2.0, ScalePage),
        Row<double>("", "scale.YColWidthOff", M(s.GetScaleParams()->YColWidthOff), 3.0, ScalePage),
        Row<double>("", "scale.MinColWidth", M(s.GetScaleParams()->MinColWidth), 4.0, ScalePage),
        Row<int>("", "scale.PullCompLock", M(s.GetScaleParams()->PullCompLock), 1, ScalePage),
        Row<double>("", "scale.FillWidthPct", M(s.GetScaleParams()->FillWidthPct), 90.0, ScalePage),
        Row<double>("", "scale.FillWidthOff", M(s.GetScaleParams()->FillWidthOff), 2.5, ScalePage),
        Row<double>("", "scale.ColumnDensity", M(s.GetScaleParams()->ColumnDensity), 95.0, ScalePage),
        Row<double>("", "scale.ColumnFillDensity", M(s.GetScaleParams()->ColumnFillDensity), 96.0, ScalePage),
        Row<double>("", "scale.ColumnFillStitchLength", M(s.GetScaleParams()->ColumnFillStitchLength), 97.0, ScalePage),
        Row<double>("", "scale.WalkStitchLength", M(s.GetScaleParams()->WalkStitchLength), 98.0, ScalePage),
        Row<double>("", "scale.FillDensity", M(s.GetScaleParams()->FillDensity), 105.0, ScalePage),
        Row<double>("", "scale.FillStitchLength", M(s.GetScaleParams()->FillStitchLength), 110.0, ScalePage),
        Row<int>("Lettering", "lettering.underlay.Continuous", M(Letters(s).Continuous), 0),
        Row<int>("Lettering", "lettering.fabric.FabricType", M(Letters(s).FabricType), 3),
        Row<int>("Lettering", "lettering.fabric.SizeRange", M(Letters(s).SizeRange), 2),
        Row<int>("Lettering", "lettering.connector.StLength", M(Letters(s).StLength), 45),
        Row<std::string>("Lettering", "lettering.TextString", M(s.GetLetteringParams()->TextString), "Abc"),
        Row<std::string>("Lettering", "lettering.letters.AlphabetName",
            M(Letters(s).LetterParams.Alphabet.AlphabetName), "SCRIPT          "),
        Row<int>("Lettering", "lettering.letters.AlphabetType", M(Letters(s).LetterParams.Alphabet.AlphabetType), 3),
        Row<int>(
            "Lettering", "lettering.letters.AlphabetMonogram", M(Letters(s).LetterParams.Alphabet.AlphabetMonogram), 1),
        Row<int>("Lettering", "lettering.letters.AlphabetClosestPoint",
            M(Letters(s).LetterParams.Alphabet.AlphabetClosestPoint), 1),
        Row<int>("Lettering", "lettering.AlphabetBold", M(Letters(s).LetterParams.Alphabet.AlphabetType),
            static_cast<int>(0x80000001u), StyledAlphabet),
        Row<int>("Lettering", "lettering.AlphabetItalic", M(Letters(s).LetterParams.Alphabet.AlphabetType), 0x40000001,
            StyledAlphabet),
        Row<double>("Lettering", "lettering.letters.Height", M(Letters(s).Height), 300.0),
        Row<double>("Lettering", "lettering.letters.WidthPercent", M(Letters(s).WidthPercent), 0.75),
        Row<double>("Lettering", "lettering.letters.SlantAngle", M(Letters(s).SlantAngle), 12.0),
        Row<double>("Lettering", "lettering.letters.RotationAngle", M(Letters(s).RotationAngle), 30.0),
        Row<int>("Lettering", "lettering.letters.Flipx", M(Letters(s).Flipx), 1),
        Row<double>("Lettering", "lettering.letters.YSlantAngle", M(Letters(s).YSlantAngle), 5.0),
        Row<int>("Lettering", "lettering.Justification", M(Letters(s).Justification), 2),
        Row<int>("Lettering", "lettering.ConnectionType", M(Letters(s).ConnectionType), 2),
        Row<int>("Lettering", "lettering.HorizontalStitchOrder", M(Letters(s).HorizontalStitchOrder), 4),
        Row<int>("Lettering", "lettering.VerticalStitchOrder", M(Letters(s).VerticalStitchOrder), 32),
        Row<int>("Lettering", "lettering.baseline.Type", M(Letters(s).BaselineType), 4),
        Row<double>("Lettering", "lettering.baseline.Radius", M(Letters(s).Radius), 500.0, ArcBaseline),
        Row<double>("Lettering", "lettering.baseline.angle", M(Letters(s).BaselineAngle), 0.5, ArcBaseline),
        Row<int>("Lettering", "lettering.baseline.CCW", M(Letters(s).CCW), 1, ArcBaseline),
        Row<int>("Lettering", "lettering.baseline.ScaleToFitEnvelope", M(Letters(s).ScaleToFitEnvelope), 0,
            EnvelopeBaseline),
        Row<double>("Lettering", "lettering.baseline.EnvelopeCurrentAspect", M(Letters(s).EnvelopeCurrentAspect), 2.0,
            EnvelopeBaseline),
        Row<double>(
            "Lettering", "lettering.baseline.EnvelopeAspect", M(Letters(s).EnvelopeAspect), 3.0, EnvelopeBaseline),
        Row<double>("Lettering", "lettering.spacing.Horizontal", M(Letters(s).Horizontal), 4.0),
        Row<double>("Lettering", "lettering.spacing.Vertical", M(Letters(s).Vertical), 5.0),
        Row<double>("Lettering", "lettering.spacing.WordSpace", M(Letters(s).WordSpace), 70.0, OwnWordSpace),
        Row<int>("Lettering", "lettering.spacing.UseDefaultWordSpace", M(Letters(s).UseDefaultWordSpace), 0),
        Row<double>("Lettering", "lettering.spacing.Line", M(Letters(s).Line), 30.0),
        Row<int>("Lettering", "lettering.spacing.AutoKern", M(Letters(s).AutoKern), 1),
        Row<double>("Lettering", "lettering.spacing.AutoKernSpace", M(Letters(s).AutoKernSpace), 12.0, AutoKernOn),
        Row<int>("Lettering", "lettering.monogram.ModeEnabled", M(Letters(s).ModeEnabled), 1),
        Row<double>(
            "Lettering", "lettering.monogram.FirstLetter.Density", M(Letters(s).FirstLetterDensity), 4.4, MonogramMode),
        Row<double>("Lettering", "lettering.monogram.MiddleLetter.Density", M(Letters(s).MiddleLetterDensity), 4.5,
            MonogramMode),
        Row<double>(
            "Lettering", "lettering.monogram.LastLetter.Density", M(Letters(s).LastLetterDensity), 4.6, MonogramMode),
        Row<double>(
            "Lettering", "lettering.monogram.FirstLetter.Height", M(Letters(s).FirstLetterHeight), 260.0, MonogramMode),
        Row<double>("Lettering", "lettering.monogram.MiddleLetter.Height", M(Letters(s).MiddleLetterHeight), 200.0,
            MonogramMode),
        Row<double>(
            "Lettering", "lettering.monogram.LastLetter.Height", M(Letters(s).LastLetterHeight), 250.0, MonogramMode),
        Row<int>("Lettering", "lettering.borders.Enabled", M(Borders(s).Enabled), 1),
        Row<int>("Lettering", "lettering.borders.StitchBordersLast", M(Borders(s).StitchBordersLast), 1, SatinBorders),
        Row<int>("Lettering", "lettering.borders.StitchType", M(Borders(s).StitchType), 5, SatinBorders),
        Row<int>("Lettering", "lettering.borders.AddColorChange", M(Borders(s).AddColorChange), 0, SatinBorders),
        Row<double>("Lettering", "lettering.borders.Width", M(Borders(s).Width), 14.0, SatinBorders),
        Row<int>("Lettering", "lettering.borders.Type", M(Borders(s).Type), 2, SatinBorders),
        Row<int>("Lettering", "lettering.borders.StitchLetters", M(Borders(s).StitchLetters), 0, SatinBorders),
        Row<int>("Lettering", "lettering.groupnames.Enable", M(s.GetLetteringParams()->GroupNames.Enable), 1),
        Row<int>("Lettering", "lettering.groupnames.OutputType", M(s.GetLetteringParams()->GroupNames.OutputType), 3,
            GroupNamesOn),
        Row<int>("Lettering", "lettering.groupnames.NameOutputMode",
            M(s.GetLetteringParams()->GroupNames.NameOutputMode), 1, GroupNamesOn),
        Row<double>("Lettering", "autoborders.fill.Density", M(s.GetLetteringParams()->BorderParams.MainFill.Density),
            4.1, SatinBorders),
        Row<double>("Lettering", "autoborders.advanced.TravelLength",
            M(s.GetLetteringParams()->BorderParams.MainFill.TravelLength), 30.0, SatinBorders),
        Row<double>("Lettering", "autoborders.pullcomp.PullComp",
            M(s.GetLetteringParams()->BorderParams.PullCompensation.XPullComp), 120.0, SatinBorders),
        Row<int>("Lettering", "autoborders.underlay.primary.Type",
            M(s.GetLetteringParams()->BorderParams.PrimaryUnderlay.Type), 1, SatinBorders),
        Row<int>("Lettering", "autoborders.effects.DistortionEffect",
            M(s.GetLetteringParams()->BorderEffects.DistortionEffect), 2, SatinBorders),
        Row<int>("Lettering", "autoborders.singleline.Type", M(s.GetLetteringParams()->BorderCapMiter.Type), 1,
            SatinBorders),
        Row<int>("Lettering", "autoborders.corners.Cap", M(s.GetLetteringParams()->BorderCapMiter.CapMiter.Cap), 1,
            SatinBorders),
        Row<double>("Lettering", "autoborders.walk.StLength",
            M(s.GetLetteringParams()->BorderParams.StitchLine.StLength), 22.0, WalkBorders),
        Row<double>(
            "LSET.Fill.Autoborders", "fill.Density", M(s.GetLetteringParams()->BorderParams.MainFill.Density), 4.2),
        // The custom density curve travels as a whole object; its path text stands for it here.
        KeyRow{"Fill", "effects.CustomDensityPoints",
            [](S& s) {
                // The view serves as a converter between curve and text. It works on a copy, so
                // reading leaves the style's curve as it was.
                CCustDensView view;
                view.Curve->CopyFrom(*s.GetEffectsParams()->CustDens->Curve);
                // The row compares this text character by character, so its expected value must
                // match the form that PathText produces, down to the space at the end of "0 0 m
                // 100 50 L ".
                return Value(view.PathText());
            },
            [](S& s, const Value& v) {
                // The reverse path: the text is parsed into a temporary view, whose curve then
                // goes to the style.
                CCustDensView view;
                view.ReadPathText(std::get<std::string>(v));
                // Copies the curve's contents rather than its pointer, because the view is
                // destroyed at the end of this lambda.
                s.GetEffectsParams()->CustDens->Curve->CopyFrom(*view.Curve);
            },
            std::string("0 0 m 100 50 L "), CustomCurve},
        // The expanded scale is the application's setting; the record only mirrors it.
        KeyRow{"ExpandedObj", "scale.ExpandedScale",
            [](S& s) { return Value(s.GetExpandedScaleParams()->ExpandedScale); },
            [](S&, const Value& v) { SetApplicationExpandedScale(std::get<int>(v)); }, 2},
    };
    // The rows outlive the caller, so a loop may hold references to them.
    return rows;
}

#undef M

/// Whether the store offers a key: defined and not withdrawn again.
bool Offered(CPropManagerBase& store, const std::string& key)
{
    // HasKey alone is not enough, because a withdrawn key can stay known to the store with an
    // object count of zero. The order also means that the count is asked just for keys that exist.
    return store.HasKey(key) && store.GetKeyObjectCount(key) > 0;
}

// Takes one row at a time from a changed source through the store into a fresh target. The value
// can reach the target by no other way, so both the key's define and its apply have to work.
TEST(StyleKeys, EveryKeyReadsAndWritesThroughTheStore)
{
    for (const KeyRow& row : KeyTable()) {
        // The assertions below are shared by the whole table; the trace adds the key to a failure
        // message.
        SCOPED_TRACE(row.key);
        CStyleDefaults source;
        // Must come before the write, since a helper may set the very member that the row changes.
        // ScalePage sets LockXY to 0 and its row then writes 1; in the other order the source
        // would export 0.
        row.enable(source);
        row.write(source, row.value);
        CPropManager store;
        source.ExchangeProperties(store, CStyleDefaults::kDefine, row.group, 0, nullptr);
        // A fatal check: without the key there is nothing to apply, so the test ends here and
        // later rows do not run. The comparisons below are not fatal, so a wrong value in one row
        // does not hide the others.
        ASSERT_TRUE(Offered(store, row.key));
        // The row of scale.ExpandedScale writes 2 to the application's setting and not to the
        // source. Resetting it after the define leaves the store as the one holder of the 2;
        // otherwise the target could show the value before the apply. For other rows this just
        // keeps the shared setting at 1.
        SetApplicationExpandedScale(1);

        CStyleDefaults target;
        // The target needs the same preconditions as the source, so that the key applies to it and
        // the values start from a like state.
        row.enable(target);
        // Guards the table itself. If the target held the value already, the check after the apply
        // would pass even when the apply did nothing.
        EXPECT_NE(row.read(target), row.value) << "a row must carry a value the new style lacks";
        target.ExchangeProperties(store, CStyleDefaults::kApplyAll, row.group, 0, nullptr);
        // Exact comparison, for doubles too: 3.3 has to come back unchanged, with no rounding on
        // the way through the store.
        EXPECT_EQ(row.read(target), row.value);
    }
}

// A new style has its grid locked, so crossstitch.GridDimensions is offered in place of separate X
// and Y keys. The table row for that key reads X alone; this test adds the check on Y.
TEST(StyleKeys, ALockedCrossStitchGridSetsBothCellSides)
{
    CStyleDefaults source;
    // Y is left alone on purpose: under the lock the one shared key, taken from X, has to supply
    // both sides.
    source.GetCrossStitchParams()->XGridDimensions = 30.0;
    CPropManager store;
    source.ExchangeProperties(store, CStyleDefaults::kDefine, "CrossStitch", 0, nullptr);

    CStyleDefaults target;
    target.ExchangeProperties(store, CStyleDefaults::kApplyAll, "CrossStitch", 0, nullptr);
    EXPECT_EQ(target.GetCrossStitchParams()->XGridDimensions, 30.0);
    // Shows that applying the shared key writes the second side as well.
    EXPECT_EQ(target.GetCrossStitchParams()->YGridDimensions, 30.0);
}

// Defines a prepared style and checks two lists of keys against the store. The offered list
// matters as much as the withdrawn one, because an empty store would satisfy the withdrawn checks
// alone.
TEST(StyleKeys, KeysThatDoNotApplyAreWithdrawn)
{
    struct Case {
        const char* group;
        // Sets just the members that decide the case; the rest stay as in a new style, so a case
        // also relies on those initial values.
        std::function<void(CStyleDefaults&)> prepare;
        // Keys that must remain, among them the switches themselves, such as walk.Type or
        // applique.EnableTackdown.
        std::vector<const char*> offered;
        // Also takes keys that belong to another group, such as walk.Type in the group of the lock
        // keys: Offered is false both for a key the store lacks and for one with no objects.
        std::vector<const char*> withdrawn;
    };
    // Several cases come in pairs that change one member and swap the lists, as with the
    // cross-stitch lock and background types 2 and 3. Keep both sides when a rule changes, so that
    // a key offered or withdrawn in all states is noticed.
    const Case cases[] = {
        {"Walk", [](S& s) { s.Params.StitchLine.Type = 104; }, {"walk.Type", "walk.StLength"},
            {"walk.BeanThickness", "walk.RetraceOffset"}},
        {"Walk", [](S& s) { s.Params.StitchLine.Type = 106; }, {"walk.Type"},
            {"walk.StLength", "walk.Retrace", "walk.CurveCompensation"}},
        {"Fill", [](S& s) { s.Params.PrimaryUnderlay.Type = -1; }, {"underlay.primary.Type"},
            {"underlay.primary.StLength", "underlay.primary.Density", "underlay.primary.WidthPct"}},
        {"Fill",
            [](S& s) {
                // Both members are needed for this case: WidthTypeEdgeWalk is the width choice
                // that goes with type 2, while WidthType is used with types 0 and 4 in the helpers
                // above.
                s.Params.PrimaryUnderlay.Type = 2;
                s.Params.PrimaryUnderlay.WidthTypeEdgeWalk = 1;
            },
            {"underlay.primary.BorderMargin", "underlay.primary.StLength"},
            {"underlay.primary.WidthPct", "underlay.primary.Density", "underlay.primary.Angle"}},
        {"Fill", [](S& s) { s.Params.MainFill.StitchType = 106; }, {"fill.TraceTrapuntoBorder"},
            {"fill.Density", "fill.StitchLine.StLength", "fill.Trapunto"}},
        {"Fill", [](S& s) { s.Params.MainFill.StitchType = 108; }, {"fill.StitchType"}, {"fill.TraceTrapuntoBorder"}},
        {"Fill", [](S& s) { s.Params.PullCompensation.LockXYPullComp = 1; }, {"pullcomp.PullComp"},
            {"pullcomp.XPullComp", "pullcomp.SmallColumnWidth", "pullcomp.SmallColumnPullScale"}},
        {"", [](S&) {}, {"lock.TieIn", "view.ShowStitches", "color.RGB"},
            {"lock.TieInParams.Style", "lock.AutoTieLength", "walk.Type", "fill.Density"}},
        {"SplitOutline", [](S&) {}, {"style.FabricStyleName"}, {"lock.TieIn", "color.RGB", "view.ShowStitches"}},
        {"",
            [](S& s) {
                // Tests two rules at once. Style 5 keeps the width but drops the stitch count, and
                // the tie-off keys stay withdrawn because turning on the tie-in does not affect
                // them.
                s.GetTieParams()->TieIn = 1;
                s.GetTieParams()->TieInParams.Style = 5;
            },
            {"lock.TieInParams.Style", "lock.TieInParams.Width"},
            {"lock.TieInParams.NumStitches", "lock.TieOffParams.Style", "lock.TieOffParams.Width"}},
        {"Singleline", [](S&) {}, {"singleline.Width", "corners.Cap", "corners.Miter", "corners.Smooth"},
            {"singleline.CustomWidth", "singleline.CustomWidthSlider", "corners.Cap.Angle", "corners.Cap.MaxStLen",
                "corners.Miter.Type", "corners.Miter.Overlap"}},
        {"Singleline",
            [](S& s) {
                // The miter type decides between two keys: with 1 the angle is offered and the
                // overlap is not. The switch has to be on as well, since without it the miter's
                // detail keys are withdrawn whatever the type is.
                s.GetCapMiterParams()->CapMiter.Miter = 1;
                s.GetCapMiterParams()->CapMiter.MiterType = 1;
            },
            {"corners.Miter.Type", "corners.Miter.Angle"}, {"corners.Miter.Overlap"}},
        {"CrossStitch", [](S&) {}, {"crossstitch.Lock", "crossstitch.GridDimensions"},
            {"crossstitch.XGridDimensions", "crossstitch.YGridDimensions"}},
        {"CrossStitch", SeparateGridSizes, {"crossstitch.XGridDimensions", "crossstitch.YGridDimensions"},
            {"crossstitch.GridDimensions"}},
        {"Applique", [](S& s) { s.GetAppliqueParams()->BackgroundType = 2; }, {"applique.BrushColor"},
            {"applique.PenColor", "applique.GraphicsPath"}},
        {"Applique", [](S& s) { s.GetAppliqueParams()->BackgroundType = 3; }, {"applique.GraphicsPath"},
            {"applique.BrushColor", "applique.PenColor"}},
        {"Applique",
            [](S& s) {
                // A new style has both steps turned on; the table rows for these switches carry 0
                // for that reason. Clearing both removes their dependent keys, while the switches
                // remain offered.
                s.GetAppliqueParams()->EnableTackdown = 0;
                s.GetAppliqueParams()->EnableCoverStitch = 0;
            },
            {"applique.EnableTackdown", "applique.EnableCoverStitch"},
            {"applique.TackdownType", "applique.ColumnWidth", "applique.ColumnPercentageEdit",
                "applique.WalkStitchOffset", "applique.ColorChangeAfterTackdown", "applique.CoverColumnWidth",
                "applique.CoverOffsetPercentEdit"}},
        {"Applique", [](S& s) { s.GetAppliqueParams()->TackdownType = 1; }, {"applique.ColumnWidth"},
            {"applique.WalkStitchOffset"}},
        {"Lettering",
            [](S& s) {
                // Sets the switches off explicitly, so the case holds whatever a new style starts
                // with.
                Letters(s).AutoKern = 0;
                Letters(s).BaselineType = 0;
                Letters(s).UseDefaultWordSpace = 1;
                Borders(s).Enabled = 0;
            },
            {"lettering.spacing.AutoKern", "lettering.baseline.Type", "lettering.borders.Enabled"},
            {"lettering.spacing.AutoKernSpace", "lettering.baseline.Radius", "lettering.baseline.angle",
                "lettering.baseline.CCW", "lettering.baseline.ScaleToFitEnvelope",
                "lettering.baseline.EnvelopeCurrentAspect", "lettering.spacing.WordSpace",
                "lettering.borders.StitchType", "lettering.borders.Width", "lettering.borders.StitchLetters",
                "autoborders.fill.Density"}},
        {"Lettering",
            [](S& s) {
                // Here the switches are on but of particular types, which shows that the type
                // matters too: baseline 2 brings the radius without the envelope keys, and border
                // type 105 brings the walk keys without width or fill density.
                Letters(s).BaselineType = 2;
                Borders(s).Enabled = 1;
                Borders(s).StitchType = 105;
            },
            {"lettering.baseline.Radius", "lettering.borders.StitchType", "autoborders.walk.StLength"},
            {"lettering.baseline.ScaleToFitEnvelope", "lettering.borders.Width", "autoborders.fill.Density"}},
    };
    // A new style and a new store for each case keep the keys of one case from showing up in the
    // next.
    for (const Case& c : cases) {
        CStyleDefaults style;
        c.prepare(style);
        CPropManager store;
        style.ExchangeProperties(store, CStyleDefaults::kDefine, c.group, 0, nullptr);
        // Non-fatal checks, so one run reports all wrong keys of all cases.
        for (const char* key : c.offered)
            EXPECT_TRUE(Offered(store, key)) << key;
        for (const char* key : c.withdrawn)
            EXPECT_FALSE(Offered(store, key)) << c.group << " " << key;
    }
}

// Turns automatic stitch type on as an edit and checks which of the two automatic fills the main
// fill takes its density from. The median width is compared with a threshold of 40: width 30 gives
// 1.1 from AutoFill1, and width 40 gives 2.2 from AutoFill2.
TEST(StyleKeys, EditingAKeyChoosesFillAndUnderlayByWidth)
{
    CStyleDefaults style;
    style.Params.AutoStitchTypeThreshold = 40.0;
    // The two densities differ so that the result shows which fill was chosen.
    style.Params.AutoFill1.Density = 1.1;
    style.Params.AutoFill2.Density = 2.2;
    // The second width equals the threshold exactly and pins the boundary: the first fill is for
    // widths below it, not up to it.
    for (auto [width, density] : {std::pair{30.0, 1.1}, {40.0, 2.2}}) {
        style.Params.MainFill.MedianWidth = width;
        CPropManager store;
        // The change is made on a copy, so it reaches the target through the store alone.
        CStyleDefaults edited = style;
        edited.Params.AutoStitchType = 1;
        edited.ExchangeProperties(store, CStyleDefaults::kDefine, "Fill", 0, nullptr);
        // Names the key that the user changed. The kApply tests here set one before applying,
        // while the round trips use kApplyAll without any.
        store.SetEditedKey("fill.AutoStitchType", "Top Stitching");
        // Starts from the unedited style, which already holds the width, the threshold and both
        // fills that the choice needs.
        CStyleDefaults target = style;
        target.ExchangeProperties(store, CStyleDefaults::kApply, "Fill", 0, nullptr);
        EXPECT_EQ(target.Params.MainFill.Density, density) << width;
    }
}

// Follows the partition sequence out as text and back in after an edit. One style is both source
// and target, so places that the edit must not touch can be checked against their old values.
TEST(StyleKeys, DigitSequencesAndManualEditsSwitchAutomationOff)
{
    CStyleDefaults style;
    // On at the start, so that the last check can see the edit turn it off.
    style.Params.AutoStitchType = 1;
    style.Params.MainFill.NumPartLine = 3;
    // The 7 in place 3 is a marker just beyond the three partition lines. It must neither appear
    // in the text nor be overwritten.
    style.Params.MainFill.PartitionSequence = {0, 1, 2, 7, 4, 5, 6, 7};
    CPropManager store;
    style.ExchangeProperties(store, CStyleDefaults::kDefine, "Fill", 0, nullptr);
    // Three lines give three digits, from places 0 to 2; the marker is left out.
    EXPECT_EQ(store.GetString("fill.StitchLine.PartitionSequence"), "012");
    // One digit more than there are lines. The first three go to places 0 to 2, and the surplus 3
    // must be dropped.
    store.SetString("fill.StitchLine.PartitionSequence", "2103");
    store.SetEditedKey("fill.StitchLine.PartitionSequence", "Top Stitching");
    style.ExchangeProperties(store, CStyleDefaults::kApply, "Fill", 0, nullptr);
    EXPECT_EQ(style.Params.MainFill.PartitionSequence[0], 2);
    EXPECT_EQ(style.Params.MainFill.PartitionSequence[2], 0);
    // Still the marker and not the 3 from the text, so the number of lines limits the write, not
    // the length of the text.
    EXPECT_EQ(style.Params.MainFill.PartitionSequence[3], 7);
    // Editing the sequence by hand ends the automatic choice of stitch type: 1 has become 0.
    EXPECT_EQ(style.Params.AutoStitchType, 0);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

// An edited width carries the height along in proportion: from 200 by 100 to a width of 300 gives
// 100 * 300 / 200 = 150. An old width of 0 has no ratio to keep, so the height stays at 100 while
// the width is still taken over. LockXY keeps its initial value here.
TEST(StyleScale, LockedSizesFollowTheEditedOne)
{
    for (auto [oldWidth, expectedHeight] : {std::pair{200.0, 150.0}, {0.0, 100.0}}) {
        CStyleDefaults source;
        // The scale keys are prepared through GroupSelection, as in ScalePage, but the locks are
        // left alone because the link between the sizes is what is tested.
        source.GroupSelection.emplace("Scale", "Scale");
        source.GetScaleParams()->SelectionWidth = 300.0;
        CPropManager store;
        source.ExchangeProperties(store, CStyleDefaults::kDefine, "", 0, nullptr);
        store.SetEditedKey("scale.SelectionWidth", "Scale");

        CStyleDefaults target;
        target.GroupSelection.emplace("Scale", "Scale");
        // A reference into the target, so the checks after the apply see the changed values.
        CStyleScaleParams& scale = *target.GetScaleParams();
        // Has to be set before the apply, because the ratio comes from the size that the target
        // had before the edit.
        scale.SelectionWidth = oldWidth;
        scale.SelectionHeight = 100.0;
        target.ExchangeProperties(store, CStyleDefaults::kApply, "", 0, nullptr);
        EXPECT_EQ(scale.SelectionWidth, 300.0);
        EXPECT_EQ(scale.SelectionHeight, expectedHeight) << oldWidth;
        // Both flags are expected for the zero width too, so they depend on the edit and not on
        // whether the height could follow.
        EXPECT_EQ(scale.SelectionSizeEdited, 1);
        EXPECT_EQ(scale.StitchCountWanted, 1);
    }
}

// Applies scale parameters directly, without a store. The three offsets are all different, so the
// result tells which one won: 5.0 is the fill offset by itself, not 3.0 for the column, nor a sum
// such as 2 + 5 = 7 or 3 + 5 = 8.
TEST(StyleScale, FillOffsetReplacesTheColumnOffset)
{
    CStyleScaleParams scale;
    scale.XColWidthOff = 3.0;
    scale.FillWidthOff = 5.0;
    scale.XColWidthPct = 50.0;
    CStitchParam param;
    // An existing offset, so that replacing can be told apart from adding.
    param.m_dXPullOffset = 2.0;
    scale.ApplyToStitchParam(param);
    EXPECT_EQ(param.m_dXPullOffset, 5.0);
    EXPECT_EQ(param.m_dXPullComp, 50.0);
    EXPECT_EQ(param.m_dMinColWidth, 0.0);
}

/// The names that the pattern lists' library holds, by list kind.
std::map<PatternListKind, std::vector<std::string>> g_libraryNames;

// Stands in for the library as the callback given to SetPatternNameLister. It appends, so names
// already in the vector stay in front, and it adds nothing for a kind with no entry.
void ListLibraryNames(PatternListKind kind, std::vector<std::string>& names)
{
    // Uses find because operator[] would insert an empty entry for a kind that is merely asked
    // for.
    const auto found = g_libraryNames.find(kind);
    if (found != g_libraryNames.end())
        names.insert(names.end(), found->second.begin(), found->second.end());
}

// Installs the test lister for one test and removes it afterwards, since the lister and the change
// marks outlive a single test. A test fills g_libraryNames in its own body, before it defines a
// store.
class PatternLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetPatternNameLister(&ListLibraryNames);
        // Marks the lists as changed once the lister is in place, so that names filled in by an
        // earlier test are not reused.
        CustomListChanges::MarkAll();
    }
    void TearDown() override
    {
        // Undoes the setup. The second marking comes last, so that lists filled from this test's
        // names are refilled without them.
        g_libraryNames.clear();
        SetPatternNameLister(nullptr);
        CustomListChanges::MarkAll();
    }
};

/// The names that a key's list offers, as a list control shows them on opening.
std::vector<std::string> ListedNames(CPropManagerBase& store, const std::string& key)
{
    // An empty result has several meanings: no definition, a definition that is not an
    // enumeration, no list, or a list without items. Tests that expect an empty list cannot tell
    // these apart.
    const CValueDef* definition = store.FindOrAddStringDef(key);
    // The kind must be checked before the cast below, because static_cast does not verify that the
    // definition really is a CEnumValueDef.
    if (!definition || definition->kind != kEnumValue)
        return {};
    CListDef* list = static_cast<const CEnumValueDef*>(definition)->list;
    if (!list)
        return {};
    // The list gets its items on demand, so it has to be filled before the names are read, as when
    // a control opens it.
    list->EnsureFilled();
    return list->ItemNames();
}

// The order counts: the lists are compared item by item, and a preset's stored number is its
// position from zero, so "Style 3" is 2.
const std::vector<std::string> kTiePresets = {"Style 1", "Style 2", "Style 3", "Style 4", "Style 5"};

// Takes the first list by value, so extending it leaves kTiePresets unchanged.
std::vector<std::string> Joined(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Gives the library different names for each of five kinds and checks that a key lists those of
// its own kind. The tie keys list the five presets first and then the library's names.
TEST_F(PatternLists, EachPatternKeyOffersTheLibrarysPatternsOfItsKind)
{
    // "Loop" is both a tie-in and a tie-off, while "Knot" is a tie-off alone. If the two kinds
    // were mixed up, "Knot" would turn up in the tie-in list.
    g_libraryNames = {{PatternListKind::DecorativeStitch, {"Bead", "Rope"}},
        {PatternListKind::SequinPattern, {"Center", "Fixing"}},
        {PatternListKind::SequinShape, {"5mm Sequin", "Square"}}, {PatternListKind::TieIn, {"Loop"}},
        {PatternListKind::TieOff, {"Knot", "Loop"}}};
    struct Case {
        const char* group;
        const char* key;
        std::function<void(CStyleDefaults&)> enable;
        // The full list in its expected order, since the vectors are compared as sequences.
        std::vector<std::string> offered;
        // The text that the store holds for the key of a new style. It is checked apart from the
        // list, because the value comes from the style.
        const char* shown;
    };
    // A callable that does nothing is needed here, because the loop calls enable without a test
    // and an empty std::function would throw.
    const auto none = [](S&) {};
    const Case cases[] = {
        {"Fill", "fill.decorative.DecorativePattern", DecorativeFill, {"Bead", "Rope"}, "Bead"},
        {"Fill.Sequin", "fill.sequin.SequinPattern", none, {"Center", "Fixing"}, "Center"},
        {"Fill.Sequin", "fill.sequin.SequinShape", none, {"5mm Sequin", "Square"}, "5mm Sequin"},
        {"Walk.Decorative", "walk.decorative.DecorativePattern", none, {"Bead", "Rope"}, "Bead"},
        {"Walk", "walk.sequin.SequinPattern", SequinWalk, {"Center", "Fixing"}, "Center"},
        {"Walk", "walk.sequin.SequinShape", SequinWalk, {"5mm Sequin", "Square"}, "5mm Sequin"},
        {"", "lock.TieInParams.Style", TieInOn, Joined(kTiePresets, {"Loop"}), "Style 1"},
        {"", "lock.TieOffParams.Style", TieOffOn, Joined(kTiePresets, {"Knot", "Loop"}), "Style 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        CStyleDefaults style;
        c.enable(style);
        CPropManager store;
        style.ExchangeProperties(store, CStyleDefaults::kDefine, c.group, 0, nullptr);
        // Reading the list goes through EnsureFilled, so this also runs the callback path into
        // ListLibraryNames.
        EXPECT_EQ(ListedNames(store, c.key), c.offered);
        EXPECT_EQ(store.GetString(c.key), c.shown);
    }
}

// With no lister the decorative list is empty, yet the key still holds "Bead", the style's own
// pattern. The tie presets remain because they do not come from the library.
TEST_F(PatternLists, WithoutALibraryOnlyThePresetTiesAreOffered)
{
    // Removes the lister that SetUp installed. The lists were marked as changed there, so they are
    // filled again without it.
    SetPatternNameLister(nullptr);
    CStyleDefaults style;
    DecorativeFill(style);
    TieInOn(style);
    CPropManager store;
    style.ExchangeProperties(store, CStyleDefaults::kDefine, "Fill", 0, nullptr);
    EXPECT_TRUE(ListedNames(store, "fill.decorative.DecorativePattern").empty());
    EXPECT_EQ(store.GetString("fill.decorative.DecorativePattern"), "Bead");
    // The lock keys belong to another group than the fill keys, so they get a define and a store
    // of their own.
    CPropManager lockStore;
    style.ExchangeProperties(lockStore, CStyleDefaults::kDefine, "", 0, nullptr);
    EXPECT_EQ(ListedNames(lockStore, "lock.TieInParams.Style"), kTiePresets);
}

// Reads both lists, changes the library and reads them again. The mark between the two readings is
// what makes the lists take up the new names.
TEST_F(PatternLists, AfterTheLibraryChangesTheListsOfferItsNewPatterns)
{
    g_libraryNames = {{PatternListKind::DecorativeStitch, {"Bead"}}, {PatternListKind::TieIn, {"Loop"}}};
    CStyleDefaults style;
    DecorativeFill(style);
    TieInOn(style);
    // Defines a new store on each call, so a difference between two calls comes from the refilled
    // lists and not from a store kept from before.
    const auto offered = [&](const char* group, const char* key) {
        CPropManager store;
        style.ExchangeProperties(store, CStyleDefaults::kDefine, group, 0, nullptr);
        return ListedNames(store, key);
    };
    // Fatal, because the later comparison means little unless the lists held the old names first.
    // Reading them here also fills them, which gives the change something to replace.
    ASSERT_EQ(offered("Fill", "fill.decorative.DecorativePattern"), std::vector<std::string>{"Bead"});
    ASSERT_EQ(offered("", "lock.TieInParams.Style"), Joined(kTiePresets, {"Loop"}));

    // Covers both kinds of change: the decorative list gains a name, while the tie list loses
    // "Loop" and gains "Knot", so old names must go as well.
    g_libraryNames = {{PatternListKind::DecorativeStitch, {"Bead", "Zigzag"}}, {PatternListKind::TieIn, {"Knot"}}};
    // Assigning the map does not tell the lists anything; this call does.
    CustomListChanges::MarkAll();
    // The parentheses around the vector are required: the macro would otherwise split its
    // arguments at the comma inside the braces.
    EXPECT_EQ(offered("Fill", "fill.decorative.DecorativePattern"), (std::vector<std::string>{"Bead", "Zigzag"}));
    EXPECT_EQ(offered("", "lock.TieInParams.Style"), Joined(kTiePresets, {"Knot"}));
}

// Applies a chosen name and checks how the style records it. The preset "Style 3" becomes its
// number 2, whereas the library's "Loop" becomes style 2000 with the name kept in m_strCustomName.
TEST_F(PatternLists, ATieChosenFromTheListBecomesAPresetOrACustomTie)
{
    g_libraryNames = {{PatternListKind::TieIn, {"Loop"}}};
    CStyleDefaults source;
    TieInOn(source);
    CPropManager store;
    source.ExchangeProperties(store, CStyleDefaults::kDefine, "", 0, nullptr);
    // The tuple's types are spelled out in the first element so that the second can be a plain
    // braced list of the same type.
    for (const auto& [choice, style, name] :
        {std::tuple<const char*, int, const char*>{"Style 3", 2, ""}, {"Loop", 2000, "Loop"}}) {
        SCOPED_TRACE(choice);
        // The store is shared by both choices, and this overwrites the one before. That works
        // because the define ran just once, ahead of the loop.
        store.SetString("lock.TieInParams.Style", choice);
        // A new target for each choice, so a custom name from one cannot remain in the next.
        CStyleDefaults target;
        TieInOn(target);
        target.ExchangeProperties(store, CStyleDefaults::kApplyAll, "", 0, nullptr);
        EXPECT_EQ(target.GetTieParams()->TieInParams.Style, style);
        EXPECT_EQ(target.GetTieParams()->TieInParams.m_strCustomName, name);
    }
}

} // namespace
} // namespace corvantia
