/*
 * Fills a value into a message text at its first %s and leaves the rest alone.
 */
#include "platform/text/StringTable.h"

#include <gtest/gtest.h>

using namespace corvantia;

TEST(FilledText, PutsTheValueInPlaceOfTheFirstPlaceholderOnly)
{
    // The last case has %s inside the value, which must not be filled again.
    const struct {
        const char* text;
        const char* value;
        const char* filled;
    } cases[] = {
        {"Failed to write %s.", "a.dst", "Failed to write a.dst."},
        {"%s and %s", "one", "one and %s"},
        {"No placeholder", "a.dst", "No placeholder"},
        {"Replace %s?", "", "Replace ?"},
        {"%s", "100%s done", "100%s done"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FilledText(c.text, c.value), c.filled);
    }
}
