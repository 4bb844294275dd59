/*
 * Checks that line ends in design notes are brought to one form, and that deleting the notes marks
 * the document as changed.
 */
#include "document/Oru4Doc.h"
#include "document/pages/NotesValues.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

TEST(DesignNotes, EveryLineEndBecomesCrLf)
{
    struct Case {
        const char* given;
        const char* kept;
    };
    // In the mixed case the carriage return and line feed in the middle count as one line end, so
    // three come out, not four.
    for (const Case& c : {Case{"thread\nhoop", "thread\r\nhoop"}, Case{"thread\rhoop", "thread\r\nhoop"},
             Case{"thread\r\nhoop", "thread\r\nhoop"}, Case{"\n\r\n\r", "\r\n\r\n\r\n"}, Case{"one line", "one line"},
             Case{"", ""}}) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(CNotesValues::WithCrLf(c.given), c.kept);
    }
}

TEST(DesignNotes, DeletingMarksTheDesignChangedWithNotesOrWithout)
{
    COru4Doc document;
    document.SetNote("Stabiliser: tear-away");
    document.SetModifiedFlag(false);
    EXPECT_TRUE(DeleteDesignNotes(document));
    EXPECT_TRUE(document.GetNote().empty());
    EXPECT_TRUE(document.IsModified());

    // Cleared again so that the second deletion, which finds no notes and returns false, has to
    // set the flag itself.
    document.SetModifiedFlag(false);
    EXPECT_FALSE(DeleteDesignNotes(document));
    EXPECT_TRUE(document.IsModified());
}

} // namespace
} // namespace corvantia
