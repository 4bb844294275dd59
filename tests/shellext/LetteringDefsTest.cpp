/*
 * Stitches a text from a style file and compares widths before and after a placement is set, then
 * feeds in an overlong text, an empty file and bytes that are no style.
 */
#include "designlib/LayoutFixtures.h"

#include "shellext/design/LetteringDefs.h"

#include <fstream>

namespace corvantia::testing {
namespace {

using LetteringDefsTest = LayoutTest;

TEST_F(LetteringDefsTest, StitchesATextInAStyleFile)
{
    LayoutFolder folder;
    const auto style = folder / "STYLES" / "Fixture.ST2";
    shellext::CLetteringDefs service;
    const auto plain = service.CreateLetteringFromStyleFile(folder.FolderText(), style, u"ABC", 100);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->data.empty());
    EXPECT_GT(plain->width, 0);

    // The placement stays with the service and acts on the next call: the first factor, 2.0,
    // doubles the width, give or take 4 units.
    service.SetPlacement(2.0, 1.0, 0, 0, 0, 0);
    const auto wide = service.CreateLetteringFromStyleFile(folder.FolderText(), style, u"ABC", 100);
    ASSERT_NE(wide, nullptr);
    EXPECT_NEAR(wide->width, 2 * plain->width, 4);

    // A text longer than the library takes is cut, not refused.
    const auto cut = service.CreateLetteringFromStyleFile(folder.FolderText(), style, std::u16string(300, u'A'), 100);
    ASSERT_NE(cut, nullptr);
    EXPECT_FALSE(cut->data.empty());

    std::ofstream(folder / "empty.ST2").close();
    EXPECT_EQ(service.CreateLetteringFromStyleFile(folder.FolderText(), folder / "empty.ST2", u"ABC", 100), nullptr);
    // Bytes that are no style give a result without data and an error text, whereas the empty file
    // gives a null pointer.
    const auto refused = service.CreateLettering(folder.FolderText(), "bad", 3, u"ABC", 100);
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(refused->data.empty());
    EXPECT_EQ(service.ErrorText(), u"Failure creating lettering");
}

} // namespace
} // namespace corvantia::testing
