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

/// The bits of every move in reach and the move of every byte value, worked out once from the digit layout.
struct MoveTables {
    std::array<std::array<std::uint8_t, 3>, 2 * kDstMaxStep + 1> encodeX{}, encodeY{};
    std::array<std::array<std::int8_t, 256>, 3> decodeX{}, decodeY{};

    MoveTables()
    {
        for (int v = -kDstMaxStep; v <= kDstMaxStep; ++v) {
            std::array<std::uint8_t, 3> x{}, y{};
            EncodeAxis(v, true, x);
            EncodeAxis(v, false, y);
            encodeX[v + kDstMaxStep] = x;
            encodeY[v + kDstMaxStep] = y;
        }
        for (const DigitBits& d : kDigits) {
            for (int b = 0; b < 256; ++b) {
                if (b & d.xPlus)
                    decodeX[d.byte][b] = static_cast<std::int8_t>(decodeX[d.byte][b] + d.weight);
                if (b & d.xMinus)
                    decodeX[d.byte][b] = static_cast<std::int8_t>(decodeX[d.byte][b] - d.weight);
                if (b & d.yPlus)
                    decodeY[d.byte][b] = static_cast<std::int8_t>(decodeY[d.byte][b] + d.weight);
                if (b & d.yMinus)
                    decodeY[d.byte][b] = static_cast<std::int8_t>(decodeY[d.byte][b] - d.weight);
            }
        }
    }
};

const MoveTables& Tables()
{
    static const MoveTables tables;
    return tables;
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
    const MoveTables& tables = Tables();
    DstRecord record;
    for (int byte = 0; byte < 3; ++byte) {
        record.dx += tables.decodeX[byte][r[byte]];
        record.dy += tables.decodeY[byte][r[byte]];
    }
    record.control = r[2];
    record.kind = KindOf(r);
    return record;
}

std::array<std::uint8_t, 3> EncodeDstRecord(int dx, int dy, std::uint8_t kind)
{
    const MoveTables& tables = Tables();
    const auto& x = tables.encodeX[dx + kDstMaxStep];
    const auto& y = tables.encodeY[dy + kDstMaxStep];
    return {static_cast<std::uint8_t>(x[0] | y[0]), static_cast<std::uint8_t>(x[1] | y[1]),
        static_cast<std::uint8_t>(x[2] | y[2] | kind | DstControl::kSet)};
}

} // namespace corvantia
