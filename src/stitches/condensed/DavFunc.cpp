/*
 * Packs the parameters of machine-function and complex-fill records into bytes 2 to 4 and supplies
 * their display texts. The base constructors write the lead byte and the number or kind first,
 * then each constructor body fills in its parameters through the shared packers or directly.
 * Values too large for their field are masked, not rejected. Texts that show a number are rebuilt
 * from the packed bytes, so they show what was stored and not the original argument. Several kinds
 * leave the caller's string unchanged for some or all contents.
 */
#include "stitches/condensed/DavFunc.h"

#include "stitches/condensed/RecordTexts.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace corvantia {

namespace {

/// The integer part of x, toward zero, held within the int range (NaN gives 0).
int TruncateToInt(double x)
{
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(x))
        return 0;
    if (x <= static_cast<double>(INT_MIN))
        return INT_MIN;
    // The negated INT_MIN is 2147483648, exact as a double; from there on the cast would be
    // undefined.
    if (x >= -static_cast<double>(INT_MIN))
        return INT_MAX;
    return static_cast<int>(x);
}

/// Ten times a whole value, wrapping like the 32-bit field it goes into rather than overflowing.
int TimesTen(int value)
{
    // The product is formed in 64 bits, so it cannot overflow, and the narrowing keeps its low 32
    // bits.
    return static_cast<int>(static_cast<std::int64_t>(value) * 10);
}

std::string Fixed(double value, int decimals)
{
    // The values formatted here come from 14 bits in tenths, at most 1638.3, so the buffer is
    // ample. to_chars writes no terminator, hence the end pointer below.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

std::string Labelled(int textId, const std::string& value)
{
    return LoadRecordText(textId) + " " + value;
}

// Serves as "no choice", so no real text may have the id 0.
constexpr int NoText = 0;

/// The text of a byte-dependent choice; NoText leaves the caller's text alone.
void SetText(std::string& text, int textId)
{
    if (textId != NoText)
        text = LoadRecordText(textId);
}

// Setting numbers that function 26 holds in byte 3; the last constant, 18, is instead a type in
// byte 2 of function 32.
constexpr int SinglelineSwitch = 21;
constexpr int SinglelinePlacement = 22;
constexpr int RetraceSwitch = 23;
constexpr int AdvancedColumnSwitch = 24;
constexpr int SinglelineWidthType = 18;

} // namespace

double CDavFunc::dRoundOff(int digits, double x)
{
    double divisor = std::pow(10.0, digits);
    // For fewer than -5 digits the divisor would approach zero, so it stops at 0.00001.
    if (divisor < 0.00001)
        divisor = 0.00001;
    return std::floor(x * divisor + 0.5) / divisor;
}

// 300 gives the high byte 2 and the low byte 44, as 2 * 128 + 44 = 300. Bit 7 of the low byte is
// always clear.
std::uint16_t CDavFunc::nConvert16BitsTo14Bits(int v)
{
    return static_cast<std::uint16_t>((((v >> 7) & 0xFF) << 8) | (v & 0x7F));
}

// Carries 7 + 7 + 2 = 16 bits, lowest group first: 20000 gives 32, 28, 1, as 1 * 16384 + 28 * 128
// + 32 = 20000.
void CDavFunc::vConvert16BitsTo18Bits(int v, std::array<std::uint8_t, 3>& out)
{
    out[0] = static_cast<std::uint8_t>(v & 0x7F);
    out[1] = static_cast<std::uint8_t>((v >> 7) & 0x7F);
    out[2] = static_cast<std::uint8_t>((v >> 14) & 3);
}

void CDavFunc::Set14Bit(int value)
{
    const std::uint16_t packed = nConvert16BitsTo14Bits(value);
    // The mask drops bit 14, which the conversion still lets through, so the largest value stored
    // whole is 16383.
    m_bytes[3] = static_cast<std::uint8_t>((packed >> 8) & 0x7F);
    m_bytes[4] = static_cast<std::uint8_t>(packed & 0xFF);
}

void CDavFunc::Set18Bit(int value, std::uint8_t flags)
{
    std::array<std::uint8_t, 3> packed{};
    vConvert16BitsTo18Bits(value, packed);
    // The groups go in reverse, so that byte 2 holds the highest bits, as in the 14-bit packing.
    m_bytes[4] = packed[0];
    m_bytes[3] = packed[1];
    // The value uses only bits 0 and 1 of this byte, so flags must be multiples of 4 to stay apart
    // from it.
    m_bytes[2] = static_cast<std::uint8_t>(packed[2] | flags);
}

// Unlike Set14Bit, byte 3 counts units of 256: 300 gives 1 and 44, and Split8Value returns 256 +
// 44. A value below 32768 with bit 7 clear comes back whole.
void CDavFunc::SetSplit8(int value)
{
    m_bytes[3] = static_cast<std::uint8_t>((value >> 8) & 0x7F);
    m_bytes[4] = static_cast<std::uint8_t>(value & 0x7F);
}

CDavFunc06::CDavFunc06() : CDavFunc(6)
{
}
void CDavFunc06::GetDisplayText(std::string& text) const
{
    text = LoadRecordText(RecordText::JumpStitch);
}

CDavFunc07_00::CDavFunc07_00(int a, double x) : CDavFunc(7)
{
    Set7Bit(a);
    // Stored in tenths and cut off toward zero: 0.47 becomes 4.
    Set14Bit(TruncateToInt(x * 10));
}
void CDavFunc07_00::GetDisplayText(std::string& text) const
{
    text = LoadRecordText(RecordText::Density);
}

CDavFunc07_20::CDavFunc07_20(int a) : CDavFunc(7)
{
    // Byte 2 is fixed here, where CDavFunc07_00 takes it from its argument; it tells the variants
    // of function 7 apart.
    m_bytes[2] = 20;
    Set14Bit(TimesTen(a));
}
void CDavFunc07_20::GetDisplayText(std::string& text) const
{
    text = LoadRecordText(RecordText::StLen);
}

CDavFunc07_21::CDavFunc07_21(double x) : CDavFunc(7)
{
    m_bytes[2] = 21;
    // 45.5 becomes 455, stored as 3 and 71.
    Set14Bit(TruncateToInt(x * 10));
}
void CDavFunc07_21::GetDisplayText(std::string& text) const
{
    text = LoadRecordText(RecordText::Angle);
}

CDavFunc08::CDavFunc08() : CDavFunc(8)
{
}
void CDavFunc08::GetDisplayText(std::string& text) const
{
    text = LoadRecordText(RecordText::BeanStitch);
}

CDavFunc09::CDavFunc09() : CDavFunc(9)
{
}
void CDavFunc09::GetDisplayText(std::string& text) const
{
    text = LoadRecordText(RecordText::NeedleUp);
}

CDavFunc10::CDavFunc10() : CDavFunc(10)
{
}
void CDavFunc10::GetDisplayText(std::string& text) const
{
    text = LoadRecordText(RecordText::NormalStitch);
}

CDavFunc11::CDavFunc11() : CDavFunc(11)
{
}
void CDavFunc11::GetDisplayText(std::string& text) const
{
    text = LoadRecordText(RecordText::ResetFill);
}

CDavFunc12::CDavFunc12() : CDavFunc(12)
{
}

CDavFunc13::CDavFunc13(int a, int b) : CDavFunc(13)
{
    // Both parameters keep all eight bits, unlike those that pass through Set7Bit.
    m_bytes[2] = static_cast<std::uint8_t>(a & 0xFF);
    m_bytes[3] = static_cast<std::uint8_t>(b & 0xFF);
}

CDavFunc14::CDavFunc14() : CDavFunc(14)
{
}
CDavFunc15::CDavFunc15() : CDavFunc(15)
{
}

CDavFunc16::CDavFunc16(int a) : CDavFunc(16)
{
    Set7Bit(a);
}

CDavFunc17::CDavFunc17(int a) : CDavFunc(17)
{
    Set7Bit(a);
}

CDavFunc18::CDavFunc18(int a, int f, int g, int) : CDavFunc(18)
{
    m_bytes[2] = static_cast<std::uint8_t>(a & 0xFF);
    // The two switches share byte 4: f alone gives 4, g alone 3, both 7.
    m_bytes[4] = static_cast<std::uint8_t>((f ? 4 : 0) | (g ? 3 : 0));
}

CDavFunc19::CDavFunc19(int a, double x) : CDavFunc(19)
{
    Set7Bit(a);
    // Rounded before the cut, unlike function 7: 0.47 becomes 5 here and 4 there.
    Set14Bit(TruncateToInt(dRoundOff(0, x * 10)));
}
void CDavFunc19::GetDisplayText(std::string& text) const
{
    text = LoadRecordText(RecordText::Density19);
}

CDavFunc20::CDavFunc20(int a, int b) : CDavFunc(20)
{
    Set7Bit(a);
    // A length of 30 becomes 300, stored as 2 and 44.
    Set14Bit(TimesTen(b));
}
void CDavFunc20::GetDisplayText(std::string& text) const
{
    text = LoadRecordText(RecordText::StitchLength);
}

CDavFunc21::CDavFunc21(int a) : CDavFunc(21)
{
    Set7Bit(a);
}
void CDavFunc21::GetDisplayText(std::string& text) const
{
    text = LoadRecordText(RecordText::SpecialStitch);
}

CDavFunc22::CDavFunc22(int a) : CDavFunc(22)
{
    Set7Bit(a);
}

CDavFunc23::CDavFunc23(int mode, int v) : CDavFunc(23)
{
    // Both modes store the same value bits; mode 1 adds bit 2 of byte 2, which the value leaves
    // free.
    if (mode == 0)
        Set18Bit(v);
    else if (mode == 1)
        Set18Bit(v, 4);
}

CDavFunc24::CDavFunc24(int a, int b, int c) : CDavFunc(24)
{
    Set7Bit(a);
    m_bytes[3] = static_cast<std::uint8_t>(b & 0x7F);
    m_bytes[4] = static_cast<std::uint8_t>(c & 0x7F);
}
void CDavFunc24::GetDisplayText(std::string& text) const
{
    text = LoadRecordText(RecordText::PartLnSeq);
}

CDavFunc25::CDavFunc25(int v) : CDavFunc(25)
{
    m_bytes[2] = 20;
    // The value goes in unscaled, whereas function 20 multiplies its length by ten; any scaling is
    // up to the caller.
    Set14Bit(v);
}
void CDavFunc25::GetDisplayText(std::string& text) const
{
    text = LoadRecordText(RecordText::MaxStLen);
}

CDavFunc26::CDavFunc26(int a, int b) : CDavFunc(26)
{
    m_bytes[3] = static_cast<std::uint8_t>(a & 0x7F);
    m_bytes[4] = static_cast<std::uint8_t>(b & 0x7F);
}
// Byte 3 selects the setting and byte 4 the wording. A known setting with an unlisted value leaves
// the caller's text as it was.
void CDavFunc26::GetDisplayText(std::string& text) const
{
    using namespace RecordText;
    const int value = m_bytes[4];
    switch (m_bytes[3]) {
    case SinglelineSwitch:
        SetText(text, value == 0 ? SinglelineOff : value == 1 ? SinglelineOn : NoText);
        break;
    case SinglelinePlacement:
        SetText(text,
            value == 0       ? SinglelineCenter
                : value == 1 ? SinglelineLeft
                : value == 2 ? SinglelineRight
                             : NoText);
        break;
    case RetraceSwitch:
        SetText(text, value == 0 ? RetraceOff : value == 1 ? RetraceOn : NoText);
        break;
    case AdvancedColumnSwitch:
        SetText(text, value == 0 ? AdvancedColumnOff : value == 1 ? AdvancedColumnOn : NoText);
        break;
    // These settings are known but have no text; without their cases they would be shown as an
    // unknown function.
    case 2:
    case 7:
    case 11:
    case 16:
    case 19:
    case 20:
        break;
    default:
        text = LoadRecordText(UnknownFunction);
    }
}

CDavFunc29::CDavFunc29() : CDavFunc(29)
{
}
void CDavFunc29::GetDisplayText(std::string& text) const
{
    text = LoadRecordText(RecordText::ReturnToOrigin);
}

CDavFunc30::CDavFunc30() : CDavFunc(30)
{
}
void CDavFunc30::GetDisplayText(std::string& text) const
{
    text = LoadRecordText(RecordText::LockStitch);
}

int CDavFunc32::PackedValue(int type, double x)
{
    // Makes up for products that fall just short of a whole number: 0.29 * 100 is 28.999... in
    // binary, and the addition lifts it to 29. It does not round to nearest: 1.239 still gives
    // 123.
    constexpr double FloatHalfHundredth = static_cast<double>(0.005f);
    // Types without a packing give 0.
    if (type > 18 || type == 17)
        return 0;
    if (type == 9 || type == 10) {
        const int n = TruncateToInt(x);
        // Rounds to whole tens, with 5 going up, then limits the result to 1 to 19 and returns
        // hundreds: 44 gives 400, 45 gives 500, 3 gives 100 and 250 gives 1900.
        const int tens = n / 10 + (n % 10 > 4 ? 1 : 0);
        return std::clamp(tens, 1, 19) * 100;
    }
    if ((type >= 11 && type <= 14) || type == 18)
        return TruncateToInt(x);
    return TruncateToInt(x * 100 + FloatHalfHundredth);
}

CDavFunc32::CDavFunc32(int type, double x) : CDavFunc(32)
{
    Set7Bit(type);
    // Set14Bit masks the result, so a type that stores hundredths holds at most 163.83.
    Set14Bit(PackedValue(type, x));
}
void CDavFunc32::GetDisplayText(std::string& text) const
{
    // Joins the two seven-bit halves again: 2 and 44 show as 300. The other types show the class
    // name.
    if (m_bytes[2] == SinglelineWidthType)
        text = Labelled(RecordText::SinglelineWidth, std::to_string(m_bytes[4] + m_bytes[3] * 128));
    else
        text = "CDavFunc32";
}

CDavFunc34::CDavFunc34(int a, char c) : CDavFunc(34)
{
    Set7Bit(a);
    // The character keeps all eight bits; the cast only changes how they are read.
    m_bytes[4] = static_cast<std::uint8_t>(c);
}

CDavFunc35::CDavFunc35(int a) : CDavFunc(35)
{
    m_bytes[3] = static_cast<std::uint8_t>(a & 0x7F);
}

CDavFunc39::CDavFunc39(int type, double x) : CDavFunc(39)
{
    constexpr int LastType = 7;
    constexpr int WholeValueType = 2;
    // An unlisted type leaves the record with just its lead byte and function number written.
    if (type < 0 || type > LastType)
        return;
    const int v = type == WholeValueType ? TruncateToInt(x) : TruncateToInt(x * 1000);
    // The type sits in bits 2 to 4 of byte 2, above the value's top two bits. Type 3 with 1.5
    // stores 1500 as 11 and 92, and byte 2 becomes 12.
    Set18Bit(v, static_cast<std::uint8_t>(type * 4));
}

CDavFunc45::CDavFunc45() : CDavFunc(45)
{
}
void CDavFunc45::GetDisplayText(std::string& text) const
{
    text = LoadRecordText(RecordText::ColorChange);
}

CDavFunc46::CDavFunc46(int a, char c, int b) : CDavFunc(46)
{
    Set7Bit(a);
    m_bytes[3] = static_cast<std::uint8_t>(c);
    m_bytes[4] = static_cast<std::uint8_t>(b & 0x7F);
}

CDavFunc53::CDavFunc53(int a) : CDavFunc(53)
{
    Set7Bit(a);
}

CDavFunc71::CDavFunc71(double x) : CDavFunc(71)
{
    m_bytes[2] = 4;
    Set14Bit(TruncateToInt(x * 10));
}

CDavFunc80::CDavFunc80(int a, int b) : CDavFunc(0x80)
{
    Set7Bit(a);
    SetSplit8(b);
}
void CDavFunc80::GetDisplayText(std::string& text) const
{
    // Any other content of byte 2 leaves the caller's text alone.
    if (m_bytes[2] == 0)
        text = Labelled(RecordText::StartComplexFillType, std::to_string(Split8Value()));
    else if (m_bytes[2] == 1)
        text = Labelled(RecordText::CfOutline, std::to_string(Split8Value()));
}

CDavFunc81::CDavFunc81(int a) : CDavFunc(0x81)
{
    SetSplit8(a);
}
void CDavFunc81::GetDisplayText(std::string& text) const
{
    text = LoadRecordText(RecordText::CfUnderlay);
}

CDavFunc83::CDavFunc83(int a) : CDavFunc(0x83)
{
    constexpr int MarkBits = 0x78;
    // The fixed bits and the low two bits of the argument give 0x78 to 0x7B. An argument of 1
    // becomes 0x79, the entry; 0 becomes 0x78, for which GetDisplayText changes nothing.
    m_bytes[4] = static_cast<std::uint8_t>((a & 3) | MarkBits);
}
void CDavFunc83::GetDisplayText(std::string& text) const
{
    using namespace RecordText;
    switch (m_bytes[4]) {
    case 0x79:
        SetText(text, CfEntry);
        break;
    case 0x7A:
        SetText(text, CfExit);
        break;
    case 0x7B:
        SetText(text, CfDirection);
        break;
    default:
        break;
    }
}

CDavFunc84::CDavFunc84() : CDavFunc(0x84)
{
}
void CDavFunc84::GetDisplayText(std::string& text) const
{
    text = LoadRecordText(RecordText::EndComplexFill);
}

CDavFunc85::CDavFunc85(int a) : CDavFunc(85)
{
    m_bytes[4] = static_cast<std::uint8_t>(a & 0xFF);
}
void CDavFunc85::GetDisplayText(std::string& text) const
{
    // Values other than 1 and 2 leave the text unchanged.
    if (m_bytes[4] == 1)
        SetText(text, RecordText::Side1);
    else if (m_bytes[4] == 2)
        SetText(text, RecordText::Side2);
}

CDavFunc127::CDavFunc127(int a) : CDavFunc(127)
{
    Set7Bit(a);
}

// The general text for complex-fill data, used by a kind that does not override it.
void CDav86Func::GetDisplayText(std::string& text) const
{
    text = LoadRecordText(RecordText::CfData);
}

CDav86Func07::CDav86Func07() : CDav86Func(7)
{
}

CDav86Func07::CDav86Func07(char kind, char high, char low) : CDav86Func(7)
{
    // The bytes are taken as already packed, without masking; GetDisplayText masks them when it
    // reads the value.
    m_bytes[2] = static_cast<std::uint8_t>(kind);
    m_bytes[3] = static_cast<std::uint8_t>(high);
    m_bytes[4] = static_cast<std::uint8_t>(low);
}

void CDav86Func07::GetDisplayText(std::string& text) const
{
    constexpr int DensityKind = 8;
    constexpr int StitchLengthKind = 20;
    constexpr int AngleKind = 21;
    constexpr int SilentKind = 2;
    // Joins seven bits from each byte, ignoring their top bits: 2 and 44 give 300, which shows as
    // 30.0 for a density and 30 for a stitch length or angle.
    const int value = ((m_bytes[3] << 7) & 0x3FFF) | (m_bytes[4] & 0x7F);
    const double tenths = value * 0.1;
    switch (m_bytes[2]) {
    case DensityKind:
        text = Labelled(RecordText::CfDensity, Fixed(tenths, 1));
        break;
    case StitchLengthKind:
        text = Labelled(RecordText::CfStitchLength, Fixed(tenths, 0));
        break;
    case AngleKind:
        text = Labelled(RecordText::CfAngle, Fixed(tenths, 0));
        break;
    // Leaves the caller's text alone instead of falling into the default, which shows the class
    // name.
    case SilentKind:
        break;
    default:
        text = "CDav86Func07";
    }
}

CDav86Func24::CDav86Func24() : CDav86Func(24)
{
}
CDav86Func24::CDav86Func24(int place, int first, int second) : CDav86Func(24)
{
    // Only seven bits of each argument are kept, so values from 0 to 127 are stored unchanged.
    m_bytes[2] = static_cast<std::uint8_t>(place & 0x7F);
    m_bytes[3] = static_cast<std::uint8_t>(first & 0x7F);
    m_bytes[4] = static_cast<std::uint8_t>(second & 0x7F);
}
void CDav86Func24::GetDisplayText(std::string& text) const
{
    text = LoadRecordText(RecordText::CfPartLineSequence);
}

} // namespace corvantia
