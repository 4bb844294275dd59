#pragma once

#include <cstdint>
#include <vector>

namespace corvantia {

class SettingsProfile;

/// How many jumps in a row, between two stitches, are cut with a trim: "Options"/"JumpsForTrim", 3 when absent.
int JumpsForTrim(const SettingsProfile& profile);

/// Puts a trim in front of every run of at least threshold jumps that lies between two stitches of expanded
/// stitch bytes (pairs; 0x80 opens a function whose operand is the next pair). A run already cut by a trim, or
/// ended by a colour change, gets none. With a threshold of 0 or less the bytes stay as they are; else an odd
/// last byte is dropped.
void InsertTrimsForJumps(std::vector<std::uint8_t>& bytes, int threshold);

} // namespace corvantia
