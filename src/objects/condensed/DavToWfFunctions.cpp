/*
 * Walks condensed design records and turns the function records among them into converter state or
 * into objects added to the design. ProcessFunction dispatches on the function number: simple
 * settings are decoded from the record's 7-bit bytes into m_values, while fills and singlelines
 * are gathered over many records and handed to BuildObject. The cursor is passed by reference, and
 * a collector leaves it on the last record it consumed. A probing call tells the caller how a
 * record would affect the object being gathered, mostly before changing anything. Lengths,
 * densities and scales depend on order, because a scale record changes values already stored as
 * well as those decoded later.
 */
#include "objects/condensed/DavOutput.h"
#include "objects/condensed/DavToWf.h"
#include "objects/functions/MachineFunctions.h"
#include "styles/PrjDefaults.h"

#include <algorithm>
#include <iterator>

namespace corvantia {

namespace {

using namespace CondensedCode;

/// Function numbers of the records that the converter interprets.
namespace Fn {
inline constexpr int kJumpRun = 6;
inline constexpr int kLegacyFill = 7;
inline constexpr int kBeanRun = 8;
inline constexpr int kNeedleUp = 9;
inline constexpr int kNormalRun = 10;
inline constexpr int kLegacyFillEnd = 11;
inline constexpr int kPatternRun = 12;
inline constexpr int kMachineFunction = 13;
inline constexpr int kDefineSymbol = 16;
inline constexpr int kSelectSymbol = 17;
inline constexpr int kColumnDensity = 19;
inline constexpr int kStitchLength = 20;
inline constexpr int kPatternMode = 21;
inline constexpr int kDefinePattern = 22;
inline constexpr int kRunSetting = 23;
inline constexpr int kPartitionOrder = 24;
inline constexpr int kMaxStitchLength = 25;
inline constexpr int kColumnSetting = 26;
inline constexpr int kReturnOrigin = 29;
inline constexpr int kLockStitch = 30;
inline constexpr int kColumnValue = 32;
inline constexpr int kScale = 39;
inline constexpr int kColorChange = 45;
inline constexpr int kFillStart = 0x80;
inline constexpr int kFillUnderlay = 0x81;
inline constexpr int kFillMark = 0x83;
inline constexpr int kFillEnd = 0x84;
} // namespace Fn

/// Subcodes of the stitch-length and fill-value records.
constexpr int kRunLengthSubcode = 0;
constexpr int kColumnLengthSubcode = 1;
constexpr int kFillLengthSubcode = 20;
constexpr int kFillValue21Subcode = 21;
/// Column-value indexes with their own reading.
constexpr int kPullCompIndex = 9;
constexpr int kSinglelineLengthIndex = 18;
/// Column settings (byte 3 of function 26).
constexpr int kSinglelineSwitch = 21;
constexpr int kSinglelineSide = 22;
constexpr int kSwitch23 = 23;
constexpr int kSwitch24 = 24;

// Raw lengths and densities count tenths, so a raw 25 stands for 2.5.
constexpr double kTenth = 0.1;
// Scales are stored in thousandths: 1000 leaves a value unchanged and 1200 enlarges it by a fifth.
constexpr double kPermille = 1000.0;

int FunctionOf(const CCondensedPoint& record)
{
    return record.Byte(1);
}

// The record code is tested as well as byte 1, so a point record whose byte 1 happens to hold the
// same number doesn't match.
bool IsFunction(const CCondensedPoint& record, int function)
{
    return record.GetFunction() == kFunction && FunctionOf(record) == function;
}

// Counts the places in use, wherever they stand in the array. The result is at least 1, even when
// all places are unused.
int CountColumnOrder(const std::array<std::uint8_t, CondensedValues::kPartitionPlaces>& order)
{
    const auto used = std::count_if(
        order.begin(), order.end(), [](std::uint8_t entry) { return entry != CondensedValues::kUnusedPartition; });
    return std::max(1, static_cast<int>(used));
}

} // namespace

// Joins the low seven bits of bytes 3 and 4 into a signed 14-bit number from -8192 to 8191. Bytes
// 1 and 2 give 1 * 128 + 2 = 130; bytes 0x7F and 0x7E give 16382, which has the sign bit set and
// becomes -2.
int CDavToWf::Decode14(const CCondensedPoint& record)
{
    constexpr int kSignBit = 0x2000;
    constexpr int kRange = 0x4000;
    const int v = ((record.Byte(3) & 0x7F) << 7) | (record.Byte(4) & 0x7F);
    return v & kSignBit ? v - kRange : v;
}

// Byte 2 does double duty: its upper six bits are the selector and its lowest two bits extend the
// value to 16 unsigned bits. Bytes 12, 7, 104 give selector 3 and value 7 * 128 + 104 = 1000; with
// 13 as byte 2 the selector is still 3 but the value grows by 16384.
int CDavToWf::Decode16(const CCondensedPoint& record, int& selector)
{
    const int b2 = record.Byte(2);
    selector = b2 >> 2;
    return (record.Byte(4) & 0x7F) | ((record.Byte(3) & 0x7F) << 7) | ((b2 & 1) << 14) | ((b2 & 2) << 14);
}

void CDavToWf::SetRunParams(const CCondensedPoint& record)
{
    // A raw 25 under a scale of 1200 is stored as 2.5 * 1200 / 1000 = 3.0. Subcodes other than the
    // two tested here change nothing.
    const double x = Decode14(record) * kTenth;
    if (record.Byte(2) == kRunLengthSubcode)
        m_values.runStitchLength = x * m_values.runLengthScale / kPermille;
    else if (record.Byte(2) == kColumnLengthSubcode)
        m_values.columnStitchLength = x * m_values.fillLengthScale / kPermille;
}

// A zero density or an index beyond the table is ignored, so the density set earlier stays in
// force.
void CDavToWf::SetColumnDensity(const CCondensedPoint& record)
{
    const int index = record.Byte(2);
    const double x = Decode14(record) * kTenth;
    if (index < CondensedValues::kColumnDensities && x != 0.0)
        m_values.columnDensity[index] = x * m_values.columnDensityScale / kPermille;
}

// Each of the three kinds of fill record clears its own bits in m_nMissingMask, which
// ValidatePartitions later checks. Starting from 0xFF, subcode 20 leaves 0xEF, subcode 21 then
// leaves 0xAF, and a type record leaves 0x0F, the bits of the four partition records.
void CDavToWf::SetFillParams(const CCondensedPoint& record)
{
    const int subcode = record.Byte(2);
    const double x = Decode14(record) * kTenth;
    if (subcode == kFillLengthSubcode) {
        m_values.fillStitchLength = x * m_values.fillLengthScale / kPermille;
        // A length of zero means the default applies, cut to a whole number.
        if (m_values.fillStitchLength == 0.0)
            m_values.fillStitchLength = static_cast<int>(m_pDefaults->FillStitchLength);
        m_nMissingMask &= ~0x10;
    } else if (subcode == kFillValue21Subcode) {
        m_values.fillValue21 = x;
        m_nMissingMask &= ~0x40;
    } else {
        // For the remaining subcodes the subcode itself carries the fill type in its low five
        // bits, and the value is the density.
        m_values.fillType = subcode & 0x1F;
        m_values.fillDensity = x * m_values.fillDensityScale / kPermille;
        m_nMissingMask &= ~0xA0;
    }
}

// Each record fills two neighbouring places. Subcodes 0 to 3 cover the fill partitions and
// subcodes 4 to 7 the column order, so subcode 6 writes column places 4 and 5. Higher subcodes are
// ignored.
void CDavToWf::SetPartitionOrder(const CCondensedPoint& record)
{
    const int subcode = record.Byte(2);
    if (subcode < 4) {
        m_values.partitionOrder[2 * subcode] = record.Byte(3);
        m_values.partitionOrder[2 * subcode + 1] = record.Byte(4);
        // Bits 0 to 3 record which quarters of the partition order have arrived;
        // ValidatePartitions keeps the order only when all four are clear.
        m_nMissingMask &= ~(1 << subcode);
    } else if (subcode < 8) {
        m_values.columnOrder[2 * (subcode - 4)] = record.Byte(3);
        m_values.columnOrder[2 * (subcode - 4) + 1] = record.Byte(4);
        m_values.columnOrderSet = true;
        // The count is taken when the last pair arrives, so it covers the pairs stored up to then.
        // Column setting 19 takes it again.
        if (subcode == 7)
            m_values.columnOrderCount = CountColumnOrder(m_values.columnOrder);
    }
}

void CDavToWf::SetColumnValue(const CCondensedPoint& record)
{
    const int index = record.Byte(2) & 0x1F;
    const int value = Decode14(record);
    if (index == kPullCompIndex) {
        // The integer division drops the last digit before the conversion to double: 47 becomes 4
        // and -47 becomes -4.
        m_values.columnValues[kPullCompIndex] = static_cast<double>(value / 10);
    } else if (index == kSinglelineLengthIndex) {
        // The length is written as two 7-bit bytes, as every value of the record is.
        m_nSinglelineLength = (record.Byte(3) & 0x7F) * 128 + (record.Byte(4) & 0x7F);
    } else if (index <= 6 || (index >= 11 && index <= 13)) {
        m_values.columnValues[index] = value;
    }
}

// Applies one column setting, chosen by byte 3 with its argument in byte 4. Unlisted settings are
// ignored.
void CDavToWf::SetColumnSetting(const CCondensedPoint& record)
{
    const int setting = record.Byte(3);
    const int v = record.Byte(4);
    CondensedValues& values = m_values;
    switch (setting) {
    case 2:
        values.shortStitch = v != 0;
        break;
    case 3:
    case 5:
    case 15:
    case 20:
        values.columnByteSettings[setting] = v;
        break;
    case 6:
        // This switch is inverted: an argument of 0 turns it on.
        values.columnSwitchB = v == 0;
        break;
    case 7:
        // Setting 7 switches the stitch type off with -1 and on again with the type that setting
        // 16 saved, so m_nSavedStitchType has to survive while the type is off.
        values.columnStitchType = v != 0 ? m_nSavedStitchType : -1;
        break;
    case 11:
        if (v != 0)
            values.flagWord |= 0x21;
        else
            values.flagWord &= ~0x21;
        break;
    case 16:
        // Arguments 1 and 2 are swapped on the way to the stored type: 1 is stored as 2 and 2 as
        // 1. Any other nonzero argument keeps the current type and only saves it, with 0 standing
        // in when none is set.
        if (v == 0) {
            values.columnStitchType = m_nSavedStitchType = 0;
        } else if (v == 1) {
            values.columnStitchType = m_nSavedStitchType = 2;
        } else if (v == 2) {
            values.columnStitchType = m_nSavedStitchType = 1;
        } else {
            m_nSavedStitchType = values.columnStitchType.value_or(0);
        }
        break;
    case 19:
        if (v == 0 || v == 1) {
            m_nColumnModeFlag = v;
            values.columnMode = v;
        }
        // The count is refreshed even when the argument is neither 0 nor 1 and the mode is left
        // alone.
        values.columnOrderCount = CountColumnOrder(values.columnOrder);
        break;
    case kSinglelineSide:
        m_nSinglelineMode = v;
        break;
    default:
        break;
    }
}

// Stores the new scale for records decoded later and multiplies the value already held by the same
// factor. With a value of 500, a held run length of 3.0 becomes 1.5.
void CDavToWf::SetScale(const CCondensedPoint& record)
{
    int selector = 0;
    const int value = Decode16(record, selector);
    const double factor = value / kPermille;
    switch (selector) {
    case 3:
        m_values.columnDensityScale = value;
        // Only density 0 is rescaled in place, and only if one has been set, since the entry may
        // be empty. The other entries take up the scale when their next density record is decoded.
        if (m_values.columnDensity[0])
            *m_values.columnDensity[0] *= factor;
        break;
    case 4:
        m_values.runLengthScale = value;
        m_values.runStitchLength *= factor;
        break;
    case 5:
        m_values.fillDensityScale = value;
        m_values.fillDensity *= factor;
        break;
    case 6:
        m_values.fillLengthScale = value;
        m_values.fillStitchLength *= factor;
        break;
    default:
        break;
    }
}

// Decides whether a legacy fill can be built and puts its type and partition order into usable
// form. Missing length, value 21 or type and density make it fail, as does a type outside the
// accepted ranges; a missing or unusable partition order is merely replaced.
bool CDavToWf::ValidatePartitions()
{
    constexpr int kRequiredBits = 0xFFF0;
    constexpr int kPartitionBits = 0xF;
    if (m_nMissingMask & kRequiredBits)
        return false;
    int& n = m_values.fillType;
    // Types 11 to 18 are folded onto 1 to 8 in m_values itself, so type 13 is 3 from here on. The
    // result also serves as the number of partitions.
    if (n >= 11 && n <= 18)
        n -= 10;
    if (n < 1 || n > 8)
        return false;
    auto& order = m_values.partitionOrder;
    bool keep = (m_nMissingMask & kPartitionBits) == 0;
    // The first n entries must be below n and the rest must be marked unused. With n = 3, an order
    // starting 2, 0, 1 is kept, while one starting 3, 0, 1 is replaced by 0, 1, 2 and unused
    // places.
    for (int i = 0; keep && i < CondensedValues::kPartitionPlaces; ++i)
        keep = i < n ? order[i] < n : order[i] == CondensedValues::kUnusedPartition;
    if (!keep) {
        for (int i = 0; i < CondensedValues::kPartitionPlaces; ++i)
            order[i] = static_cast<std::uint8_t>(i < n ? i : CondensedValues::kUnusedPartition);
    }
    return true;
}

void CDavToWf::SetWalkType(int type)
{
    m_values.walkType = type;
}

// Handles the function record at the cursor and may move the cursor over further records. When
// probing, kCloseAndExecute comes back before the main change is made, and cases that return
// kClose guard their effects with the probe flag. Some records that are passed over, such as a
// pattern mode or a density outside a column, already take effect during the probe.
int CDavToWf::ProcessFunction(CondensedRecords& records, CDesign& design, RecordCursor& cursor, int& kind, bool probe)
{
    const CCondensedPoint& record = *cursor;
    auto clearFlags = [this] { m_bJump = m_bNeedleUp = 0; };
    switch (FunctionOf(record)) {
    case Fn::kJumpRun:
        if (!probe) {
            SetWalkType(WalkTypeCode::kNormal);
            m_bJump = 1;
            m_bNeedleUp = 0;
        }
        return kClose;
    case Fn::kLegacyFill:
        if (!probe)
            CollectLegacyFill(records, cursor, design);
        return kClose;
    case Fn::kBeanRun:
        m_nPatternMode = 0;
        // A walk that is already of this type needs no break, so even a probe goes straight on to
        // clear the flags.
        if (m_values.walkType != WalkTypeCode::kBean) {
            if (probe)
                return kCloseAndExecute;
            m_nPatternSelection = 0;
            SetWalkType(WalkTypeCode::kBean);
        }
        clearFlags();
        return kPassOver;
    case Fn::kNeedleUp:
        if (!probe) {
            SetWalkType(WalkTypeCode::kNormal);
            m_bJump = 0;
            m_bNeedleUp = 1;
        }
        return kClose;
    case Fn::kNormalRun:
        // A normal run interrupts the current object only if a jump, a raised needle or another
        // walk type is in force.
        if (probe)
            return m_bJump || m_bNeedleUp || m_values.walkType != WalkTypeCode::kNormal ? kCloseAndExecute : kPassOver;
        // Consecutive normal-run records have the same effect, so the cursor is moved to the last
        // of them and they are handled once.
        while (std::next(cursor) != records.end() && IsFunction(*std::next(cursor), Fn::kNormalRun))
            ++cursor;
        SetWalkType(WalkTypeCode::kNormal);
        if (m_nPatternMode == 0)
            m_nPatternSelection = -1;
        clearFlags();
        return kPassOver;
    case Fn::kPatternRun:
        return PatternWalk(kind, probe);
    case Fn::kMachineFunction:
        return CreateMachineFunction(record, design, probe);
    case Fn::kDefineSymbol:
        // Definitions don't nest: inside a symbol, a further definition record is skipped.
        if (m_bInsideSymbol)
            return kPassOver;
        if (!probe)
            DefineSymbol(records, cursor, record.Byte(2));
        return kCloseAndExecute;
    case Fn::kSelectSymbol:
        if (record.Byte(2) == 0 || record.Byte(2) == 1)
            m_nSymbolSelection = record.Byte(2);
        return kPassOver;
    case Fn::kColumnDensity:
        // A density change splits a column being gathered. For other kinds the value is stored at
        // once, even by a probe.
        if (probe && kind == kColumn)
            return kCloseAndExecute;
        SetColumnDensity(record);
        return kPassOver;
    case Fn::kStitchLength:
        if (probe && kind == kWalk && !m_bNeedleUp)
            return kCloseAndExecute;
        while (std::next(cursor) != records.end() && IsFunction(*std::next(cursor), Fn::kStitchLength))
            ++cursor;
        // The loop has moved the cursor to the last of an unbroken row of length records, and that
        // one is applied. The reference taken at the top still points to the first, hence *cursor
        // here.
        SetRunParams(*cursor);
        return kPassOver;
    case Fn::kPatternMode:
        m_nPatternMode = record.Byte(2);
        return kPassOver;
    case Fn::kDefinePattern:
        if (!probe)
            return DefineCustomPattern(records, cursor, record.Byte(2));
        return kCloseAndExecute;
    case Fn::kPartitionOrder:
        if (!probe)
            SetPartitionOrder(record);
        return kClose;
    case Fn::kMaxStitchLength:
        return kPassOver;
    case Fn::kColumnSetting:
        if (probe)
            return kind == kWalk || kind == kManual ? kClose : kCloseAndExecute;
        ExecuteFunction26(records, cursor, design);
        return kPassOver;
    case Fn::kReturnOrigin:
        if (!probe)
            design.AddChild(std::make_unique<CReturnOrigin>(m_pDefaults.get()));
        return kClose;
    case Fn::kLockStitch:
        if (!probe)
            m_values.flagWord |= 2;
        return kClose;
    case Fn::kColumnValue:
        if (probe && record.Byte(2) == kPullCompIndex)
            return kCloseAndExecute;
        SetColumnValue(record);
        return kPassOver;
    case Fn::kScale:
        if (!probe)
            SetScale(record);
        return kClose;
    case Fn::kColorChange:
        if (probe) {
            // A colour change directly before a needle-up record is reported as kClose, any other
            // as kCloseAndExecute. The end of the records is checked before the next one is read.
            const auto next = std::next(cursor);
            return next != records.end() && IsFunction(*next, Fn::kNeedleUp) ? kClose : kCloseAndExecute;
        }
        design.AddChild(std::make_unique<CColorChange>());
        return kPassOver;
    case Fn::kFillStart:
        if (!probe && record.Byte(2) == 0)
            CollectComplexFill(records, cursor, design);
        return kClose;
    case Fn::kRunSetting:
        return kClose;
    default:
        return kPassOver;
    }
}

// Works out the walk type from the pattern mode: 1 and 2 lead to a decorative walk, -1 and 0 to a
// bean walk. If that type is already set, selection stays -1 and the walk goes on unbroken. With
// mode 2 during a bean walk, a probe returns kCloseAndExecute without touching anything, and the
// executing call stores selection 2 and the decorative type.
int CDavToWf::PatternWalk(int& kind, bool probe)
{
    const int t = m_values.walkType;
    int selection = -1;
    int type = 0;
    if ((m_nPatternMode == 1 || m_nPatternMode == 2) && t != WalkTypeCode::kDecorative) {
        selection = m_nPatternMode;
        type = WalkTypeCode::kDecorative;
    } else if ((m_nPatternMode == -1 || m_nPatternMode == 0) && t != WalkTypeCode::kBean) {
        selection = 0;
        type = WalkTypeCode::kBean;
    }
    if (selection >= 0 && probe)
        return kCloseAndExecute;
    if (selection >= 0) {
        m_nPatternSelection = selection;
        SetWalkType(type);
    }
    kind = kWalk;
    m_bJump = m_bNeedleUp = 0;
    return kPassOver;
}

// Maps the type and subtype bytes to a trim (result 2), a colour change (1) or nothing (0). The
// result is the same when probing; only the adding of the child is held back. Type 7 gives a
// colour change for subtypes 2 to 9 and a trim for 10.
int CDavToWf::CreateMachineFunction(const CCondensedPoint& record, CDesign& design, bool probe)
{
    constexpr int kTrimType = 7;
    constexpr int kTrimSubtype = 10;
    const int type = record.Byte(2);
    const int subtype = record.Byte(3);
    bool colorChange = false;
    switch (type) {
    case 2:
    case 3:
    case 6:
    case 8:
        colorChange = subtype == 0;
        break;
    case 4:
        colorChange = subtype == 14;
        break;
    case 5:
        colorChange = subtype == 6;
        break;
    case kTrimType:
        colorChange = subtype >= 2 && subtype <= 9;
        break;
    case 9:
    case 10:
        colorChange = subtype <= 5;
        break;
    default:
        break;
    }
    const bool trim = type == kTrimType && subtype == kTrimSubtype;
    if (!probe) {
        if (trim)
            design.AddChild(std::make_unique<CTrim>(false, nullptr));
        else if (colorChange)
            design.AddChild(std::make_unique<CColorChange>());
    }
    return trim ? 2 : colorChange ? 1 : 0;
}

// Sorts out the column settings that need the record list or have their own field, and passes the
// rest to SetColumnSetting. The special handling applies only when byte 2 is 0, so the side
// setting reaches m_nSinglelineMode only with a nonzero byte 2.
void CDavToWf::ExecuteFunction26(CondensedRecords& records, RecordCursor& cursor, CDesign& design)
{
    const int p = cursor->Byte(2);
    const int s = cursor->Byte(3);
    const int v = cursor->Byte(4);
    if (p == 0) {
        if (s == kSwitch24 && v == 1)
            return;
        if (s == kSinglelineSwitch) {
            if (v == 1)
                CollectSingleline(records, cursor, design);
            return;
        }
        if (s == kSinglelineSide)
            return;
        if (s == kSwitch23 && (v == 0 || v == 1)) {
            m_values.switch23 = v;
            return;
        }
    }
    SetColumnSetting(*cursor);
}

// Gathers everything from the switch-on record to the matching switch-off record and builds one
// singleline from it. A column point or the end of the records abandons the attempt with nothing
// built. The collected entries point into the record list, so the list must not be rearranged
// before BuildObject returns.
void CDavToWf::CollectSingleline(CondensedRecords& records, RecordCursor& cursor, CDesign& design)
{
    PendingRecords collected;
    int curves = 0;
    for (auto it = cursor; it != records.end(); ++it) {
        CCondensedPoint& record = *it;
        const int code = record.GetFunction();
        if (code == kColumnPoint) {
            // The cursor stops one short of the column point, so that point is not consumed here.
            // The first record is a function record, so there is a record to step back to.
            cursor = std::prev(it);
            return;
        }
        if (code == kFunction) {
            collected.push_back(&record);
            if (it != cursor && FunctionOf(record) == Fn::kColumnSetting && record.Byte(2) == 0
                && record.Byte(3) == kSinglelineSwitch && record.Byte(4) == 0) {
                cursor = it;
                SetColumnMode();
                BuildObject(collected, kSingleline, design);
                return;
            }
            continue;
        }
        if (code != kRunPoint && code != kCurvePoint && code != kRailPoint)
            continue;
        // The previous point is looked up with function records skipped, so a setting between two
        // points doesn't affect how they pair.
        const CCondensedPoint* lastPoint = nullptr;
        for (auto r = collected.rbegin(); r != collected.rend() && !lastPoint; ++r)
            if ((*r)->GetFunction() != kFunction)
                lastPoint = *r;
        const int last = lastPoint ? lastPoint->GetFunction() : 0;
        // Point codes are rewritten in the record list itself, with curves holding the parity of
        // the curve points kept. Curve, curve becomes curve, run; curve, run becomes run, run; and
        // a curve right after a rail point becomes a run point.
        if (code == kCurvePoint && (last == kRailPoint || (last == kCurvePoint && curves == 1))) {
            record.Function(kRunPoint);
            curves = 0;
        } else if (code == kRunPoint && last == kCurvePoint && curves == 1) {
            const_cast<CCondensedPoint*>(lastPoint)->Function(kRunPoint);
            curves = 0;
        }
        if (record.GetFunction() == kCurvePoint)
            curves ^= 1;
        collected.push_back(&record);
    }
    cursor = std::prev(records.end());
}

// Takes every record, points and functions alike, up to and including the fill-end record. Without
// an end record, the rest of the list becomes the block and is still built.
int CDavToWf::CollectComplexFill(CondensedRecords& records, RecordCursor& cursor, CDesign& design)
{
    PendingRecords block;
    for (auto it = cursor; it != records.end(); ++it) {
        block.push_back(&*it);
        cursor = it;
        if (IsFunction(*it, Fn::kFillEnd))
            break;
    }
    BuildObject(block, kComplexFill, design);
    return kPassOver;
}

// Reads a legacy fill as a small state machine driven by the number of column points seen. A curve
// point completes the shape; function 11 ends it with nothing built. An unexpected function or
// code, or running out of records, gives kBlockError, with the cursor on the last record read.
int CDavToWf::CollectLegacyFill(CondensedRecords& records, RecordCursor& cursor, CDesign& design)
{
    // Every fill must supply its own values. Partition records read before this point no longer
    // count, so their order is replaced unless all four are repeated inside the block.
    m_nMissingMask = 0xFF;
    PendingRecords collected;
    int pairPoints = 0;
    int leading = 0;
    for (auto it = cursor; it != records.end(); ++it) {
        CCondensedPoint& record = *it;
        cursor = it;
        const int code = record.GetFunction();
        if (code == kFunction) {
            const int function = FunctionOf(record);
            if (function == Fn::kLegacyFill) {
                // Another fill record restarts the points but not the missing mask, so the
                // parameters can be spread over several such records.
                collected.clear();
                pairPoints = leading = 0;
                SetFillParams(record);
            } else if (function == Fn::kPartitionOrder) {
                SetPartitionOrder(record);
            } else if (function == Fn::kLegacyFillEnd) {
                return kPassOver;
            } else {
                return kBlockError;
            }
            continue;
        }
        switch (code) {
        case kRunPoint:
            // Up to four run points are taken before the first column point, and any number after
            // the first and after the third. Those between the second and third are skipped.
            if ((pairPoints == 0 && leading < 4) || pairPoints == 1 || pairPoints == 3) {
                collected.push_back(&record);
                if (pairPoints == 0)
                    ++leading;
            }
            break;
        case kColumnPoint:
            if (pairPoints < 3) {
                collected.push_back(&record);
                ++pairPoints;
            }
            break;
        case kCurvePoint:
            // The closing curve point is valid only once three column points are in; surplus
            // column points were dropped above.
            if (pairPoints < 3)
                return kBlockError;
            collected.push_back(&record);
            // If the parameters don't validate, the shape is dropped but the block still counts as
            // read.
            if (ValidatePartitions())
                BuildObject(collected, kLegacyFill, design);
            return kPassOver;
        case kRailPoint:
            break;
        default:
            return kBlockError;
        }
    }
    return kBlockError;
}

} // namespace corvantia
