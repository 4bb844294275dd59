#include "platform/db/LikeMatch.h"

#include <gtest/gtest.h>

#include <string>

namespace corvantia {
namespace {

char32_t Same(char32_t c)
{
    return c;
}

bool Matches(const char* text, const char* pattern, std::optional<char32_t> escape = U'\\')
{
    return LikeMatches(FoldedCodePoints(text, &Same), FoldedCodePoints(pattern, &Same), escape);
}

TEST(LikeMatch, WildcardsAndTheEscapeCharacterMatchAsTheEngineDoes)
{
    struct Case {
        const char* text;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"", "", true},
        {"", "%", true},
        {"", "_", false},
        {"abc", "abc", true},
        {"abc", "ab", false},
        {"abc", "a%", true},
        {"abc", "%c", true},
        {"abc", "%b%", true},
        {"abc", "a_c", true},
        {"ac", "a_c", false},
        {"aXbXc", "a%b%c", true},
        {"abcbd", "a%bd", true},
        {"abcbe", "a%bd", false},
        // One character each, whatever the length of its UTF-8 form.
        {"é", "_", true},
        {"日本", "__", true},
        {"50%", "50\\%", true},
        {"500", "50\\%", false},
        {"a_b", "a\\_b", true},
        {"axb", "a\\_b", false},
        {"a\\b", "a\\\\b", true},
        {"a", "a\\", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " LIKE " + c.pattern);
        EXPECT_EQ(Matches(c.text, c.pattern), c.matches);
    }
    EXPECT_TRUE(Matches("a\\b", "a\\b", std::nullopt)) << "without an escape character it stands for itself";
}

TEST(LikeMatch, APatternOfManyRunsStaysQuick)
{
    // Each "%" matches as little as it can; a matcher that tried every split would take years here.
    const std::string text(20000, 'a');
    std::string pattern;
    for (int i = 0; i < 200; ++i)
        pattern += "%a";
    EXPECT_FALSE(Matches(text.c_str(), (pattern + "b").c_str()));
    EXPECT_TRUE(Matches(text.c_str(), (pattern + "%").c_str()));
}

} // namespace
} // namespace corvantia
