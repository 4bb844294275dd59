#include "formats/exp/JumpTrims.h"

#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

namespace corvantia {

namespace {

constexpr int kDefaultJumpsForTrim = 3;
constexpr std::uint8_t kFunction = 0x80;
constexpr std::uint8_t kColorChange = 1;
constexpr std::uint8_t kJump = 2;
constexpr std::uint8_t kLongJump = 4;
constexpr std::uint8_t kTrimOperand = 7;
constexpr std::uint8_t kTrim[] = {kFunction, kFunction, kTrimOperand, 0};

} // namespace

int JumpsForTrim(const SettingsProfile& profile)
{
    return profile.GetInt(ProfileSection::kOptions, "JumpsForTrim", kDefaultJumpsForTrim);
}

void InsertTrimsForJumps(std::vector<std::uint8_t>& bytes, int threshold)
{
    if (threshold <= 0)
        return;
    const std::size_t length = bytes.size() & ~std::size_t{1};
    std::vector<std::uint8_t> out;
    out.reserve(length + length / 4);
    std::size_t afterLastStitch = 0;
    bool stitchBefore = false;
    int jumps = 0;
    for (std::size_t at = 0; at < length; at += 2) {
        const std::uint8_t first = bytes[at];
        const std::uint8_t second = bytes[at + 1];
        out.push_back(first);
        out.push_back(second);
        if (first == kFunction) {
            if (at + 2 >= length)
                continue;
            const bool trim = second == kFunction && bytes[at + 2] == kTrimOperand && bytes[at + 3] == 0;
            if (second == kJump || second == kLongJump)
                ++jumps;
            if (second == kColorChange || trim)
                stitchBefore = false;
            out.push_back(bytes[at + 2]);
            out.push_back(bytes[at + 3]);
            at += 2;
            continue;
        }
        if (stitchBefore && jumps >= threshold)
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(afterLastStitch), std::begin(kTrim), std::end(kTrim));
        afterLastStitch = out.size();
        jumps = 0;
        stitchBefore = true;
    }
    bytes = std::move(out);
}

} // namespace corvantia
