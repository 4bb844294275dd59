#pragma once

#include "stitches/condensed/EmbData.h"

#include <array>
#include <cstdint>
#include <string>

namespace corvantia {

/// Lead bytes of the condensed records.
namespace CondensedLead {
inline constexpr std::uint8_t Function = 0x87;
inline constexpr std::uint8_t ComplexFillData = 0x86;
inline constexpr std::uint8_t BadData = 0x85;
} // namespace CondensedLead

/// A machine-function record: 0x87, the function number, three parameter bytes. The parameter packings are shared
/// by the function kinds below, which differ only in their numbers, packings and display texts.
class CDavFunc : public CEmbData {
public:
    CDavFunc() { m_bytes[0] = CondensedLead::Function; }

    /// floor(x * 10^digits + 0.5) / 10^digits, the divisor kept at 0.00001 or more.
    static double dRoundOff(int digits, double x);
    /// High byte (v >> 7) & 0xFF, low byte v & 0x7F.
    static std::uint16_t nConvert16BitsTo14Bits(int v);
    /// out[0] = v & 0x7F, out[1] = (v >> 7) & 0x7F, out[2] = (v >> 14) & 3.
    static void vConvert16BitsTo18Bits(int v, std::array<std::uint8_t, 3>& out);

protected:
    CDavFunc(int function) : CDavFunc() { m_bytes[1] = static_cast<std::uint8_t>(function); }
    /// Byte 2 takes the value's low seven bits.
    void Set7Bit(int value) { m_bytes[2] = static_cast<std::uint8_t>(value & 0x7F); }
    /// Bytes 3 and 4 take a 14-bit value, seven bits each; higher bits are lost.
    void Set14Bit(int value);
    /// Bytes 2 to 4 take an 18-bit value; the flag bits are ORed into byte 2.
    void Set18Bit(int value, std::uint8_t flags = 0);
    /// Bytes 3 and 4 split at bit 8: byte 3 takes bits 8 to 14, byte 4 bits 0 to 6.
    void SetSplit8(int value);
    int Split8Value() const { return m_bytes[3] * 256 + m_bytes[4]; }
};

class CDavFunc06 : public CDavFunc {
public:
    CDavFunc06();
    void GetDisplayText(std::string& text) const override;
};
class CDavFunc07_00 : public CDavFunc {
public:
    CDavFunc07_00(int a, double x);
    void GetDisplayText(std::string& text) const override;
};
class CDavFunc07_20 : public CDavFunc {
public:
    explicit CDavFunc07_20(int a);
    void GetDisplayText(std::string& text) const override;
};
class CDavFunc07_21 : public CDavFunc {
public:
    explicit CDavFunc07_21(double x);
    void GetDisplayText(std::string& text) const override;
};
class CDavFunc08 : public CDavFunc {
public:
    CDavFunc08();
    void GetDisplayText(std::string& text) const override;
};
class CDavFunc09 : public CDavFunc {
public:
    CDavFunc09();
    void GetDisplayText(std::string& text) const override;
};
class CDavFunc10 : public CDavFunc {
public:
    CDavFunc10();
    void GetDisplayText(std::string& text) const override;
};
class CDavFunc11 : public CDavFunc {
public:
    CDavFunc11();
    void GetDisplayText(std::string& text) const override;
};
class CDavFunc12 : public CDavFunc {
public:
    CDavFunc12();
};
class CDavFunc13 : public CDavFunc {
public:
    CDavFunc13(int a, int b);
};
class CDavFunc14 : public CDavFunc {
public:
    CDavFunc14();
};
class CDavFunc15 : public CDavFunc {
public:
    CDavFunc15();
};
class CDavFunc16 : public CDavFunc {
public:
    explicit CDavFunc16(int a);
};
class CDavFunc17 : public CDavFunc {
public:
    explicit CDavFunc17(int a);
};
class CDavFunc18 : public CDavFunc {
public:
    CDavFunc18(int a, int f, int g, int unused);
};
class CDavFunc19 : public CDavFunc {
public:
    CDavFunc19(int a, double x);
    void GetDisplayText(std::string& text) const override;
};
class CDavFunc20 : public CDavFunc {
public:
    CDavFunc20(int a, int b);
    void GetDisplayText(std::string& text) const override;
};
class CDavFunc21 : public CDavFunc {
public:
    explicit CDavFunc21(int a);
    void GetDisplayText(std::string& text) const override;
};
class CDavFunc22 : public CDavFunc {
public:
    explicit CDavFunc22(int a);
};
/// Mode 0 packs v in 18 bits, mode 1 the same with 4 in byte 2; other modes leave the parameters 0.
class CDavFunc23 : public CDavFunc {
public:
    CDavFunc23(int mode, int v);
    void GetDisplayText(std::string&) const override { }
};
class CDavFunc24 : public CDavFunc {
public:
    CDavFunc24(int a, int b, int c);
    void GetDisplayText(std::string& text) const override;
};
class CDavFunc25 : public CDavFunc {
public:
    explicit CDavFunc25(int v);
    void GetDisplayText(std::string& text) const override;
};
/// Singleline, retrace and advanced-column switches: byte 3 the setting, byte 4 its value.
class CDavFunc26 : public CDavFunc {
public:
    CDavFunc26(int a, int b);
    void GetDisplayText(std::string& text) const override;
};
class CDavFunc29 : public CDavFunc {
public:
    CDavFunc29();
    void GetDisplayText(std::string& text) const override;
};
class CDavFunc30 : public CDavFunc {
public:
    CDavFunc30();
    void GetDisplayText(std::string& text) const override;
};
/// A typed parameter value in 14 bits; type 18 is the singleline width.
class CDavFunc32 : public CDavFunc {
public:
    CDavFunc32(int type, double x);
    void GetDisplayText(std::string& text) const override;
    /// The 14-bit value that a type packs for x.
    static int PackedValue(int type, double x);
};
class CDavFunc34 : public CDavFunc {
public:
    CDavFunc34(int a, char c);
};
class CDavFunc35 : public CDavFunc {
public:
    explicit CDavFunc35(int a);
};
/// A typed parameter value in 18 bits with the type in byte 2.
class CDavFunc39 : public CDavFunc {
public:
    CDavFunc39(int type, double x);
    void GetDisplayText(std::string&) const override { }
};
class CDavFunc45 : public CDavFunc {
public:
    CDavFunc45();
    void GetDisplayText(std::string& text) const override;
};
class CDavFunc46 : public CDavFunc {
public:
    CDavFunc46(int a, char c, int b);
};
class CDavFunc53 : public CDavFunc {
public:
    explicit CDavFunc53(int a);
};
class CDavFunc71 : public CDavFunc {
public:
    explicit CDavFunc71(double x);
};
/// Start of a complex fill (byte 2 = 0) or a complex-fill outline (byte 2 = 1), with a value split at bit 8.
class CDavFunc80 : public CDavFunc {
public:
    CDavFunc80(int a, int b);
    void GetDisplayText(std::string& text) const override;
};
class CDavFunc81 : public CDavFunc {
public:
    explicit CDavFunc81(int a);
    void GetDisplayText(std::string& text) const override;
};
/// Complex-fill entry, exit or direction, by the low two bits of the argument.
class CDavFunc83 : public CDavFunc {
public:
    explicit CDavFunc83(int a);
    void GetDisplayText(std::string& text) const override;
};
class CDavFunc84 : public CDavFunc {
public:
    CDavFunc84();
    void GetDisplayText(std::string& text) const override;
};
/// The side of a column; its function number is 85 decimal.
class CDavFunc85 : public CDavFunc {
public:
    explicit CDavFunc85(int a);
    void GetDisplayText(std::string& text) const override;
};
class CDavFunc127 : public CDavFunc {
public:
    explicit CDavFunc127(int a);
};

/// A complex-fill data record: 0x86, the data kind, three parameter bytes.
class CDav86Func : public CEmbData {
public:
    CDav86Func() { m_bytes[0] = CondensedLead::ComplexFillData; }
    void GetDisplayText(std::string& text) const override;

protected:
    explicit CDav86Func(int kind) : CDav86Func() { m_bytes[1] = static_cast<std::uint8_t>(kind); }
};
/// Density, stitch length or angle of a complex fill, as a 14-bit value in tenths.
class CDav86Func07 : public CDav86Func {
public:
    CDav86Func07();
    CDav86Func07(char kind, char high, char low);
    void GetDisplayText(std::string& text) const override;
};
class CDav86Func24 : public CDav86Func {
public:
    CDav86Func24();
    /// Two entries of the partition order at a place (0 to 3 the fill's, 4 to 7 a column's).
    CDav86Func24(int place, int first, int second);
    void GetDisplayText(std::string& text) const override;
};

} // namespace corvantia
