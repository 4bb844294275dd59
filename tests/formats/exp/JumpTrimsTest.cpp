/*
 * Checks the pass over expanded bytes that puts a trim in front of long runs of jumps, and the
 * profile setting that says how many jumps make a run long. Inputs and expected outputs are joined
 * from four short records, so a case reads as a sequence of stitches, jumps, trims and colour
 * changes.
 */
#include "formats/exp/JumpTrims.h"
#include "platform/settings/SettingsProfile.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kStitch = {0x05, 0x03};
const Bytes kJump = {0x80, 0x04, 0x10, 0x10};
const Bytes kTrim = {0x80, 0x80, 0x07, 0x00};
const Bytes kColour = {0x80, 0x01, 0x00, 0x00};

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST(JumpTrims, RunsOfJumpsBetweenStitchesGetATrimInFront)
{
    struct Case {
        const char* what;
        Bytes in;
        Bytes out;
    };
    const Case cases[] = {
        {"three jumps", Join({kStitch, kJump, kJump, kJump, kStitch}),
            Join({kStitch, kTrim, kJump, kJump, kJump, kStitch})},
        {"two jumps", Join({kStitch, kJump, kJump, kStitch}), Join({kStitch, kJump, kJump, kStitch})},
        {"already trimmed", Join({kStitch, kJump, kTrim, kJump, kJump, kStitch}),
            Join({kStitch, kJump, kTrim, kJump, kJump, kStitch})},
        {"colour change", Join({kStitch, kJump, kJump, kJump, kColour, kStitch}),
            Join({kStitch, kJump, kJump, kJump, kColour, kStitch})},
        {"no stitch before", Join({kJump, kJump, kJump, kStitch}), Join({kJump, kJump, kJump, kStitch})},
        {"odd length", Join({kStitch, {0x07}}), kStitch},
    };
    for (const Case& c : cases) {
        Bytes bytes = c.in;
        // With a threshold of 3 the first case grows from 16 to 20 bytes, as the four trim bytes
        // go in at offset 2, behind the stitch.
        InsertTrimsForJumps(bytes, 3);
        EXPECT_EQ(bytes, c.out) << c.what;
    }
    Bytes untouched = Join({kStitch, kJump, kJump, kJump, kStitch, {0x07}});
    const Bytes before = untouched;
    // A threshold of 0 turns the pass off completely: even the odd last byte, which is dropped
    // when the pass runs, stays.
    InsertTrimsForJumps(untouched, 0);
    EXPECT_EQ(untouched, before);
}

TEST(JumpTrims, ThresholdFromTheProfile)
{
    // A fresh profile gives 3, while a stored 0 is kept as 0 and not taken for a missing value.
    SettingsProfile profile;
    EXPECT_EQ(JumpsForTrim(profile), 3);
    profile.WriteInt("Options", "JumpsForTrim", 0);
    EXPECT_EQ(JumpsForTrim(profile), 0);
}

} // namespace
} // namespace corvantia
