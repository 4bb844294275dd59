#pragma once

#include "formats/jef/JefLayout.h"

#include <cstddef>

namespace corvantia::sewing {

/// The largest design the machine takes in one transfer, and so the largest it keeps.
inline constexpr int kMaxSendUnits = 200000;
inline constexpr int kMaxSendColours = 78;

namespace limits {
/// Header, colour tables and stitch data of the largest design, padded to four bytes.
inline constexpr std::size_t kPlainImage = RoundUpToFour(Jef::kHeaderSize + 8 * kMaxSendColours + 2 * kMaxSendUnits);
inline constexpr std::size_t kThreadRecords = std::size_t{Jef::kThreadRecordSize} * kMaxSendColours;
inline constexpr std::size_t kColourValues = std::size_t{4} * kMaxSendColours;
/// A two-area-hoop part counted as large as the whole design, with its record count, records and values.
inline constexpr std::size_t kPart = kPlainImage + 4 + kThreadRecords + kColourValues;
/// The enhancement block with every entry it can hold: its head, the thread records, both parts and the
/// per-colour values, each entry with its kind and length.
inline constexpr std::size_t kEnhancement = 8 + (8 + 4 + kThreadRecords) + 2 * (8 + kPart) + (8 + 4 + kColourValues);
} // namespace limits

/// The longest file the machine can hand over: a JEF or JEF+ image of the largest design it keeps, with every
/// table and part it may carry. A machine that announces more is not sending a file of its own.
inline constexpr std::size_t kMaxMachineFileLength = limits::kPlainImage + limits::kEnhancement;

} // namespace corvantia::sewing
