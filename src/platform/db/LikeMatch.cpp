#include "platform/db/LikeMatch.h"

#include "platform/serial/TextCodec.h"

namespace corvantia {

namespace {

constexpr char32_t kAnyRun = U'%';
constexpr char32_t kAnyOne = U'_';

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::u32string FoldedCodePoints(std::string_view text, CharacterFold fold)
{
    const std::u16string units = Utf8ToUtf16Replacing(text);
    std::u32string folded;
    folded.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t codePoint = units[i];
        if (IsHighSurrogate(units[i]) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            codePoint = 0x10000 + ((static_cast<char32_t>(units[i]) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        folded.push_back(fold ? fold(codePoint) : codePoint);
    }
    return folded;
}

bool LikeMatches(std::u32string_view text, std::u32string_view pattern, std::optional<char32_t> escape)
{
    // Matches left to right and, on a mismatch, lets the last "%" take one more character: every "%" before it
    // already matched as little as it could, so no other choice needs to be tried and the work stays at most the
    // product of the two lengths.
    constexpr std::size_t kNone = std::u32string_view::npos;
    std::size_t t = 0;
    std::size_t p = 0;
    std::size_t afterRun = kNone;
    std::size_t runStart = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            const char32_t c = pattern[p];
            if (escape && c == *escape) {
                if (p + 1 < pattern.size() && pattern[p + 1] == text[t]) {
                    p += 2;
                    ++t;
                    continue;
                }
            } else if (c == kAnyRun) {
                afterRun = ++p;
                runStart = t;
                continue;
            } else if (c == kAnyOne || c == text[t]) {
                ++p;
                ++t;
                continue;
            }
        }
        if (afterRun == kNone)
            return false;
        p = afterRun;
        t = ++runStart;
    }
    while (p < pattern.size() && pattern[p] == kAnyRun && !(escape && *escape == kAnyRun))
        ++p;
    return p == pattern.size();
}

} // namespace corvantia
