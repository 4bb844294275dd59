/*
 * Packs letter records into the byte image of an ALP alphabet. The signature, header and an empty
 * letter table come first at a fixed size; the letters are then appended one by one, and each
 * fills its table entry with its start and record count. Two flag bytes steer the layout, one
 * widening the table entries and the other lengthening the head before a letter's records.
 */
#pragma once

#include "lettering/alp/AlpAlphabetMap.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace corvantia::testing {

/// One 4-byte letter record: a displacement of a type (0 to 6, 8 to 15) or a function (type 7).
struct AlpRecord {
    int type = 0;
    int dx = 0;
    int dy = 0;
    int function = 0;
    int parameter = 0;
    std::uint8_t data3 = 0;
    std::uint8_t data2 = 0;

    static AlpRecord Move(int type, int dx, int dy) { return {type, dx, dy}; }
    static AlpRecord Function(int number, int parameter, std::uint8_t data3 = 0, std::uint8_t data2 = 0)
    {
        // The values follow the field order, in which data3 stands before data2, while the written
        // record holds data2 first.
        return {7, 0, 0, number, parameter, data3, data2};
    }
};

/// Writes ALP alphabet bytes for tests: the signature, a header and a letter table from the first code on. A name
/// shorter than 16 characters is ended by NUL bytes.
struct AlpFixture {
    std::string name = "BLOCK           ";
    int number = 1;
    int firstCode = 'A';
    std::uint8_t flags1 = 0;
    std::uint8_t flags2 = 0;
    std::vector<std::vector<AlpRecord>> letters;

    std::vector<std::uint8_t> Bytes() const
    {
        // This flag widens a letter's offset from two bytes to four; the record count stays two
        // bytes, so an entry grows from 4 to 6.
        const bool wide = flags2 & 0x04;
        const std::size_t entryBytes = wide ? 6 : 4;
        // Flags 0x20 and 0x40 add 8 bytes each, so 0x60 gives a head of 20. The head is left zero.
        const std::size_t headBytes = 4 + (flags1 & 0x20 ? 8 : 0) + (flags1 & 0x40 ? 8 : 0);
        std::vector<std::uint8_t> bytes(100 + letters.size() * entryBytes);
        std::memcpy(bytes.data(), AlpSignature.data(), AlpSignature.size());
        std::memcpy(bytes.data() + 22, name.data(), std::min<std::size_t>(name.size(), 16));
        bytes[74] = static_cast<std::uint8_t>(number);
        bytes[75] = static_cast<std::uint8_t>(number >> 8);
        // The letter count and first code are stored high byte first, unlike the number above and
        // the table entries below.
        bytes[84] = static_cast<std::uint8_t>(letters.size() >> 8);
        bytes[85] = static_cast<std::uint8_t>(letters.size());
        bytes[86] = static_cast<std::uint8_t>(firstCode >> 8);
        bytes[87] = static_cast<std::uint8_t>(firstCode);
        bytes[88] = flags1;
        bytes[89] = flags2;
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const std::size_t entry = 100 + i * entryBytes;
            // Taken before the head is added, so the offset names the head, not the first record.
            // A single letter in a narrow table starts at 104.
            const std::size_t offset = bytes.size();
            for (std::size_t b = 0; b < (wide ? 4u : 2u); ++b)
                bytes[entry + b] = static_cast<std::uint8_t>(offset >> (8 * b));
            bytes[entry + (wide ? 4 : 2)] = static_cast<std::uint8_t>(letters[i].size());
            bytes[entry + (wide ? 5 : 3)] = static_cast<std::uint8_t>(letters[i].size() >> 8);
            bytes.resize(bytes.size() + headBytes);
            for (const AlpRecord& r : letters[i]) {
                std::uint8_t b0, b1, b2, b3;
                if (r.type == 7) {
                    // The function number has seven bits: bit 6 goes into b0 and the low six into
                    // b1. Function 65 with parameter 3 gives 0x63, 0xC1.
                    b0 = static_cast<std::uint8_t>(0x40 | (((r.function >> 6) & 1) << 5) | (r.parameter & 0x1F));
                    b1 = static_cast<std::uint8_t>(0xC0 | (r.function & 0x3F));
                    b2 = r.data2;
                    b3 = r.data3;
                } else {
                    // Displacements are 14-bit two's complement: -1 becomes 0x3FFF, split into
                    // 0x3F and 0xFF. The type's upper two bits lead b0 and its lower two lead b1,
                    // so type 9 gives 0x80 and 0x40 there.
                    const int dx = r.dx & 0x3FFF;
                    const int dy = r.dy & 0x3FFF;
                    b0 = static_cast<std::uint8_t>(((r.type >> 2) << 6) | (dx >> 8));
                    b1 = static_cast<std::uint8_t>(((r.type & 3) << 6) | (dy >> 8));
                    b2 = static_cast<std::uint8_t>(dx);
                    b3 = static_cast<std::uint8_t>(dy);
                }
                bytes.insert(bytes.end(), {b0, b1, b2, b3});
            }
        }
        return bytes;
    }
};

} // namespace corvantia::testing
