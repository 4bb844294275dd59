/*
 * Copies selected objects to a clipboard kept in memory and pastes them back, into the same
 * document or a fresh one. CopySelection fills the clipboard from a document's selection,
 * GetContentKind tells what it holds, and PasteObjects returns how many objects it added. Copies
 * are matched with their originals by child index, so the sums below rest on the seven children
 * that DesignOfEveryKind makes. The last test turns to content that cannot be read, which must
 * leave the document with no design and no undo step.
 */
#include "DocumentFixtures.h"

#include "document/Clipboard.h"
#include "geometry/points/Rect2D.h"

#include <gtest/gtest.h>

namespace corvantia::testing {
namespace {

TEST(Clipboard, ObjectsPasteAsCopiesWithinAndBetweenDocuments)
{
    RegisterDocumentFixtures();
    CMemoryClipboard system;
    COru4Clipboard clipboard(system);
    EXPECT_EQ(clipboard.GetContentKind(), ClipboardContent::None);

    COru4Doc source;
    CDesign* design = source.InsertDesign(false, DesignOfEveryKind());
    source.Selection() = {design->GetChild(0), design->GetChild(2), design->GetChild(6)};
    ASSERT_TRUE(CopySelection(source, clipboard));
    EXPECT_EQ(clipboard.GetContentKind(), ClipboardContent::Objects);

    ASSERT_EQ(PasteObjects(source, clipboard), 3);
    ASSERT_EQ(design->GetChildCount(), 10);
    const int copied[] = {0, 2, 6};
    for (int i = 0; i < 3; ++i) {
        const COutlines* original = design->GetChild(copied[i]);
        // Pasted objects follow the seven that were there, in the order they were copied: the copy
        // of child 6 is the third, i = 2, and stands at index 9.
        const COutlines* copy = design->GetChild(7 + i);
        EXPECT_NE(copy, original);
        EXPECT_TRUE(copy->Equals(*original));
    }
    EXPECT_EQ(source.Selection().size(), 3u);
    source.Undo();
    EXPECT_EQ(source.GetDesign(0)->GetChildCount(), 7) << "a paste is one undo step";

    COru4Doc target;
    ASSERT_EQ(PasteObjects(target, clipboard), 3);
    ASSERT_EQ(target.GetDesignCount(), 1);
    // Pasted third, so child 2 of the target answers child 6 of the source. The source design is
    // looked up again because an undo has run since design was obtained.
    EXPECT_TRUE(target.GetDesign(0)->GetChild(2)->Equals(*source.GetDesign(0)->GetChild(6)));
    target.Undo();
    // Pasting into an empty document also made the design, and the same single undo step takes it
    // away again.
    EXPECT_EQ(target.GetDesignCount(), 0);
}

TEST(Clipboard, CopiesPastedAfterSelectAllAreTheSelectionAndNotTheWholeProject)
{
    RegisterDocumentFixtures();
    CMemoryClipboard system;
    COru4Clipboard clipboard(system);
    COru4Doc document;
    CDesign* design = document.InsertDesign(false, DesignOfEveryKind());
    document.SelectAll();
    ASSERT_TRUE(document.IsProjectSelected());
    ASSERT_TRUE(CopySelection(document, clipboard));
    const int pasted = PasteObjects(document, clipboard);
    ASSERT_GT(pasted, 0);
    EXPECT_FALSE(document.IsProjectSelected()) << "a move or a change would reach the originals under the copies";
    // The pasted objects are the last ones, so the first of them stands at the child count less
    // the number pasted.
    EXPECT_EQ(document.Selection().front(), design->GetChild(design->GetChildCount() - pasted));

    document.SelectAll();
    document.Selection().pop_back();
    EXPECT_FALSE(document.IsProjectSelected()) << "a selection made smaller is no longer the whole project";
}

TEST(Clipboard, EachDesignFormatAlonePastesTheCopiedObjects)
{
    RegisterDocumentFixtures();
    CMemoryClipboard system;
    COru4Clipboard clipboard(system);
    COru4Doc source;
    CDesign* design = source.InsertDesign(false, DesignOfEveryKind());
    source.Selection() = {design->GetChild(0), design->GetChild(3)};
    CRect2D rect;
    ASSERT_TRUE(source.GetSelectionRect(rect));
    ASSERT_TRUE(CopySelection(source, clipboard));
    CPoint2D reference;
    ASSERT_EQ(clipboard.PasteObjects(&reference).size(), 2u);
    EXPECT_EQ(reference, rect.Centre()) << "the object list keeps the selection's centre";

    const struct {
        const char* format;
        ClipboardContent kind;
    } formats[] = {{ClipboardFormat::EmbObjList, ClipboardContent::Objects},
        {ClipboardFormat::Design, ClipboardContent::Design},
        {ClipboardFormat::DesignList, ClipboardContent::DesignFile}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.format);
        CMemoryClipboard alone;
        // One format alone on a clipboard of its own leaves the reader no other to fall back on.
        alone.SetContent({{f.format, *system.GetFormat(f.format)}});
        COru4Clipboard reader(alone);
        EXPECT_EQ(reader.GetContentKind(), f.kind);
        COru4Doc target;
        ASSERT_EQ(PasteObjects(target, reader), 2);
        EXPECT_TRUE(target.GetDesign(0)->GetChild(0)->Equals(*design->GetChild(0)));
        EXPECT_TRUE(target.GetDesign(0)->GetChild(1)->Equals(*design->GetChild(3)));
    }
}

TEST(Clipboard, ForeignOrDamagedContentPastesNothing)
{
    RegisterDocumentFixtures();
    CMemoryClipboard system;
    COru4Clipboard clipboard(system);
    system.SetContent({{ClipboardFormat::AdobeAI, {'%', '!'}}});
    EXPECT_EQ(clipboard.GetContentKind(), ClipboardContent::Foreign);
    COru4Doc document;
    EXPECT_EQ(PasteObjects(document, clipboard), 0);

    for (const char* format : {ClipboardFormat::EmbObjList, ClipboardFormat::Design, ClipboardFormat::DesignList}) {
        SCOPED_TRACE(format);
        // The same bytes go under each of the three format names, and none of the three readers
        // may make an object of them.
        system.SetContent({{format, {1, 0, 0, 0, 9, 0, 0xFF, 0xFF}}});
        EXPECT_EQ(PasteObjects(document, clipboard), 0);
    }
    EXPECT_EQ(document.GetDesignCount(), 0);
    EXPECT_FALSE(document.CanUndo());
}

} // namespace
} // namespace corvantia::testing
