/*
 * Checks that a library pattern cannot be deleted while an open document, or its undo and redo
 * history, still holds an object that uses it. The designs come from helper functions or a stored
 * file; PatternInUse saves and closes the ones it builds, so that their users are gone before
 * another document opens the file. Comparing stitch counts shows whether the design still sews
 * alike after regeneration, undo and reopening. The documents of a test share the fixture's
 * library, which is why closing one must release its patterns.
 */
#include "DigitizedDocumentFixture.h"
#include "document/patterns/Custom.h"
#include "objects/runs/Walk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace corvantia::testing {
namespace {

/// A library pattern by name and lookup kind.
struct NamedPattern {
    const char* name;
    int kind;
};

constexpr NamedPattern kZigzag{"Zigzag", PatternKind::kDecorativeStitch};
constexpr NamedPattern kCup{"Cup", PatternKind::kSequinPattern};
constexpr NamedPattern kSquare{"Square", PatternKind::kSequinShape};

/// A design whose objects use library patterns: made as the user digitises it, or a file from another process.
struct UsingDesign {
    const char* label;
    std::function<std::unique_ptr<COutlines>()> object;
    std::filesystem::path file;
    std::vector<NamedPattern> patterns;
};

std::unique_ptr<COutlines> DecorativeRun()
{
    auto run = RunThrough(WalkKind::kDecorative, {{0, 1000}, {400, 1000}, {400, 1200}});
    run->Style().GetWalkDecorativeParams()->m_strDecorativePattern = kZigzag.name;
    return run;
}

std::unique_ptr<COutlines> SequinRun()
{
    auto run = RunThrough(WalkKind::kSequin, {{1500, 1000}, {1900, 1000}, {1900, 1300}});
    run->Style().GetWalkSequinParams()->m_strSequinPattern = kCup.name;
    run->Style().GetWalkSequinParams()->m_strSequinShape = kSquare.name;
    return run;
}

// A case without an object function names a file on disk instead; Stored tells the two apart by
// the empty function.
std::vector<UsingDesign> UsingDesigns()
{
    const auto fixtures = std::filesystem::path(CORVANTIA_TEST_DATA) / "document";
    return {
        {"decorative run", DecorativeRun, {}, {kZigzag}},
        {"sequin run", SequinRun, {}, {kCup, kSquare}},
        {"decorative fill", [] { return PatternedFill(CSGFillParams::kDecorative); }, {}, {kZigzag}},
        {"sequin fill", [] { return PatternedFill(CSGFillParams::kSequin); }, {}, {kCup, kSquare}},
        {"decorated fills and column of a stored file", nullptr, fixtures / "decorated-objects.ziv",
            {kZigzag, kCup, kSquare}},
    };
}

// Equal counts mean the same number of stitches, not the same positions.
std::size_t StitchCount(const COru4Doc& document)
{
    std::size_t count = 0;
    for (const auto& design : document.Designs())
        for (const auto& object : design->Children())
            count += object->Stitches().size();
    return count;
}

class PatternInUse : public DigitizedDocument {
protected:
    PatternInUse() : DigitizedDocument("pattern-in-use") { }

    CCustom* Find(const NamedPattern& pattern) const
    {
        // Gives null once the pattern has left the library. The kind is part of the search, so a
        // name alone does not identify a pattern.
        return dynamic_cast<CCustom*>(library.FindPattern(pattern.name, pattern.kind));
    }

    /// The case's design, saved and closed; the library no longer has users for it.
    std::filesystem::path Stored(const UsingDesign& using_)
    {
        if (!using_.object)
            return using_.file;
        document.InsertDesign(true);
        Add(using_.object());
        const auto path = files.Path() / "Using.ziv";
        EXPECT_TRUE(document.SaveDesignFile(path));
        // Closing the contents releases the patterns; otherwise the check that nothing is in use
        // before the file is opened would fail.
        document.DeleteContents();
        return path;
    }
};

TEST_F(PatternInUse, APatternThatAnOpenDesignUsesIsNotDeletedAndTheDesignSewsAsBefore)
{
    for (const UsingDesign& using_ : UsingDesigns()) {
        SCOPED_TRACE(using_.label);
        const std::filesystem::path path = Stored(using_);
        for (const NamedPattern& pattern : using_.patterns) {
            ASSERT_NE(Find(pattern), nullptr) << pattern.name;
            EXPECT_FALSE(Find(pattern)->IsInUse()) << pattern.name << " with no design open";
        }

        COru4Doc opened(&prompts);
        ASSERT_EQ(opened.OnOpenDocument(path), OpenResult::Opened);
        const std::size_t stitches = StitchCount(opened);
        // With no stitches at all, the later comparisons would hold as 0 == 0 and prove nothing.
        ASSERT_GT(stitches, 0u);
        for (const NamedPattern& pattern : using_.patterns) {
            // The pointer is kept so that the search after the refused deletion can show the very
            // same pattern, not a new one of that name.
            CCustom* custom = Find(pattern);
            EXPECT_TRUE(custom->IsInUse()) << pattern.name;
            EXPECT_FALSE(library.DeleteCustom(custom)) << pattern.name;
            EXPECT_EQ(Find(pattern), custom) << pattern.name << " stays in the library";
        }

        opened.RegenerateAllStitches();
        EXPECT_EQ(StitchCount(opened), stitches) << "regenerated";
        // Deletes just the first object of the first design; undoing must bring the count back to
        // the full number.
        opened.Selection() = {opened.GetDesign(0)->GetChild(0)};
        ASSERT_TRUE(opened.DeleteSelection());
        opened.Undo();
        EXPECT_EQ(StitchCount(opened), stitches) << "deleted and undone";
        const auto saved = files.Path() / "Saved.ziv";
        ASSERT_TRUE(opened.SaveDesignFile(saved));
        COru4Doc reopened(&prompts);
        ASSERT_EQ(reopened.OnOpenDocument(saved), OpenResult::Opened);
        reopened.RegenerateAllStitches();
        EXPECT_EQ(StitchCount(reopened), stitches) << "saved, reopened and regenerated";
    }
}

TEST_F(PatternInUse, APatternNoOpenDesignUsesAnyMoreCanBeDeleted)
{
    {
        // The inner block ends the document's life, and its destruction alone must release the
        // pattern. Nothing is saved here.
        COru4Doc opened(&prompts);
        opened.InsertDesign(true);
        opened.GetCurrentDesign()->AddChild(PatternedFill(CSGFillParams::kDecorative));
        EXPECT_TRUE(Find(kZigzag)->IsInUse());
    }
    EXPECT_FALSE(Find(kZigzag)->IsInUse()) << "its document is closed";
    EXPECT_TRUE(library.DeleteCustom(Find(kZigzag)));
    EXPECT_EQ(Find(kZigzag), nullptr);
}

} // namespace
} // namespace corvantia::testing

namespace corvantia::testing {
namespace {

// An object that undo or redo would bring back still uses its pattern: deleting the pattern meanwhile would
// bring the object back without it, sewing differently.
TEST_F(PatternInUse, APatternOfAnObjectInTheUndoOrRedoHistoryIsNotDeleted)
{
    document.InsertDesign(true);
    Add(PatternedFill(CSGFillParams::kDecorative));
    const std::size_t stitches = StitchCount(document);
    ASSERT_GT(stitches, 0u);

    document.Selection() = {document.GetDesign(0)->GetChild(0)};
    ASSERT_TRUE(document.DeleteSelection());
    ASSERT_EQ(StitchCount(document), 0u);
    EXPECT_TRUE(Find(kZigzag)->IsInUse()) << "the deleted fill lies in the undo history";
    EXPECT_FALSE(library.DeleteCustom(Find(kZigzag)));
    // This undoes the deletion; the next undo takes back the insertion, after which the fill
    // exists solely in the redo history.
    document.Undo();
    EXPECT_EQ(StitchCount(document), stitches) << "deleted and undone";

    // Undoing the insertion leaves the fill in the redo history alone.
    document.Undo();
    ASSERT_EQ(StitchCount(document), 0u);
    ASSERT_TRUE(document.CanRedo());
    EXPECT_FALSE(library.DeleteCustom(Find(kZigzag))) << "the inserted fill lies in the redo history";
    document.Redo();
    EXPECT_EQ(StitchCount(document), stitches) << "inserted again";

    // The live fill and the history each keep the pattern in use, so both are emptied before the
    // deletion can succeed.
    document.ClearUndoSteps();
    document.DeleteContents();
    EXPECT_FALSE(Find(kZigzag)->IsInUse()) << "no object and no history left";
    EXPECT_TRUE(library.DeleteCustom(Find(kZigzag)));
}

} // namespace
} // namespace corvantia::testing
