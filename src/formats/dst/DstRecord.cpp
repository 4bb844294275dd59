#include "formats/dst/DstRecord.h"

namespace corvantia {

namespace {

/// Where each balanced-ternary digit lives: its byte and its plus and minus bits for x and y.
struct DigitBits {
    int weight;
    int byte;
    std::uint8_t xPlus, xMinus, yPlus, yMinus;
};

constexpr DigitBits kDigits[] = {
    {81, 2, 0x04, 0x08, 0x20, 0x10},
    {27, 1, 0x04, 0x08, 0x20, 0x10},
    {9, 0, 0x04, 0x08, 0x20, 0x10},
    {3, 1, 0x01, 0x02, 0x80, 0x40},
    {1, 0, 0x01, 0x02, 0x80, 0x40},
};

/// Writes value as balanced-ternary digits, largest weight first.
void EncodeAxis(int value, bool isX, std::array<std::uint8_t, 3>& bytes)
{
    for (const DigitBits& d : kDigits) {
        int digit = 0;
        if (value > d.weight / 2)
            digit = 1;
        else if (value < -(d.weight / 2))
            digit = -1;
        value -= digit * d.weight;
        if (digit > 0)
            bytes[d.byte] |= isX ? d.xPlus : d.yPlus;
        else if (digit < 0)
            bytes[d.byte] |= isX ? d.xMinus : d.yMinus;
    }
}

DstKind KindOf(const std::uint8_t* r)
{
    const std::uint8_t control = r[2];
    if (control >= 0xF0)
        return DstKind::End;
    switch (control & DstControl::kKindMask) {
    case DstControl::kJump:
        return DstKind::Jump;
    case DstControl::kColorChange:
        return DstKind::ColorChange;
    case DstControl::kSequinMode:
        return DstKind::Sequin;
    default:
        return DstKind::Stitch;
    }
}

} // namespace

DstRecord DecodeDstRecord(const std::uint8_t* r)
{
    DstRecord record;
    for (const DigitBits& d : kDigits) {
        const std::uint8_t b = r[d.byte];
        if (b & d.xPlus)
            record.dx += d.weight;
        if (b & d.xMinus)
            record.dx -= d.weight;
        if (b & d.yPlus)
            record.dy += d.weight;
        if (b & d.yMinus)
            record.dy -= d.weight;
    }
    record.control = r[2];
    record.kind = KindOf(r);
    return record;
}

std::array<std::uint8_t, 3> EncodeDstRecord(int dx, int dy, std::uint8_t kind)
{
    std::array<std::uint8_t, 3> bytes{0, 0, static_cast<std::uint8_t>(kind | DstControl::kSet)};
    EncodeAxis(dx, true, bytes);
    EncodeAxis(dy, false, bytes);
    return bytes;
}

} // namespace corvantia
