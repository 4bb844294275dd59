#include "DigitizedDocumentFixture.h"

#include "objects/core/design/Design.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace corvantia::testing {
namespace {

class LetteringStitchFile : public DigitizedDocument {
protected:
    LetteringStitchFile() : DigitizedDocument("letteringstitchfile") { }
};

/// The stitches as a machine sews them: where the needle goes down, and where the thread is cut or changed.
struct Sewn {
    std::vector<CPoint2D> stitches;
    int trims = 0;
    int colourChanges = 0;
};

Sewn SewnStitches(COru4Doc& document)
{
    Sewn sewn;
    for (int d = 0; d < document.GetDesignCount(); ++d)
        // A trim or colour change read from a file is an object of its own, whose one stitch carries the function.
        for (const auto& object : document.GetDesign(d)->Children())
            for (const CExpandedPoint& stitch : object->Stitches()) {
                const int code = stitch.GetFunctionCode();
                sewn.trims += code == ExpandedFunction::Trim ? 1 : 0;
                sewn.colourChanges += code == ExpandedFunction::ColorChange ? 1 : 0;
                if (code == ExpandedFunction::Stitch)
                    sewn.stitches.push_back(stitch.GetPoint2D());
            }
    return sewn;
}

// A condensed file holds the lettering as it sews: its stitches, the thread cut where the lettering cuts it and
// the colour changed where its text changes colour.
TEST_F(LetteringStitchFile, ACondensedFileKeepsTheLetteringsTrimsAndColourChanges)
{
    document.InsertDesign(true);
    auto lettering = FixtureLettering(&document.GetNewObjectDefaults());
    lettering->SetText(u"A^B\u00A4C");
    Add(std::move(lettering));
    const Sewn made = SewnStitches(document);
    ASSERT_EQ(made.colourChanges, 1);
    ASSERT_EQ(made.trims, 2) << "one before the colour change, one before C";

    const auto path = files.Path() / "Letters.dav";
    ASSERT_TRUE(document.ExportDesignFile(path));
    COru4Doc read(&prompts);
    read.InsertDesign(true);
    ASSERT_TRUE(read.ImportFile(path));
    const Sewn back = SewnStitches(read);
    EXPECT_EQ(back.colourChanges, 1);
    EXPECT_EQ(back.trims, 2);
    ASSERT_EQ(back.stitches.size(), made.stitches.size());
    for (std::size_t i = 0; i < made.stitches.size(); ++i) {
        EXPECT_NEAR(back.stitches[i].x, made.stitches[i].x, 1.0) << i;
        EXPECT_NEAR(back.stitches[i].y, made.stitches[i].y, 1.0) << i;
    }
}

} // namespace
} // namespace corvantia::testing
