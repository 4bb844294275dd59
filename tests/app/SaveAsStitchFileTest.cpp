#include "DesignProgram.h"

#include "document/Oru4Doc.h"
#include "objects/core/ExpStitch.h"

namespace corvantia {
namespace {

namespace fs = std::filesystem;
using testing::AddStitches;
using testing::DesignProgram;
using testing::FileDialogAnswer;

/// The stitch positions of every object of the document, in sewing order.
std::vector<std::pair<double, double>> Positions(const COru4Doc& document)
{
    std::vector<CExpandedPoint> stitches;
    for (const auto& design : document.Designs())
        design->AppendStitches(stitches);
    std::vector<std::pair<double, double>> positions;
    for (const CExpandedPoint& stitch : stitches)
        if (stitch.GetFunction() == ExpandedFunction::Stitch)
            positions.emplace_back(stitch.GetX2D(), stitch.GetY2D());
    return positions;
}

TEST_F(DesignProgram, SaveAsWritesMachineFilesThatReadBackWithTheSameStitches)
{
    ASSERT_TRUE(started);
    const fs::path native = home.Path() / "rose.ziv";
    {
        COru4Doc source;
        AddStitches(source);
        ASSERT_TRUE(source.SaveDesignFile(native));
    }
    auto* design = static_cast<CDesignDocument*>(app.OpenDocumentFile(native.string()));
    ASSERT_NE(design, nullptr);
    const auto expected = Positions(design->Document());
    ASSERT_FALSE(expected.empty());

    // The entries of the save dialog's type list: the project file, then the expanded and Tajima files.
    struct Case {
        int filterEntry;
        const char* typed;
        const char* written;
    };
    for (const Case& c : {Case{2, "rose-copy", "rose-copy.exp"}, Case{3, "rose-copy", "rose-copy.dst"}}) {
        SCOPED_TRACE(c.written);
        FileDialogAnswer answer(c.filterEntry, (home.Path() / c.typed).string());
        Command(CommandId::FileSaveAs)->trigger();
        ASSERT_TRUE(answer.answered);
        const fs::path written = home.Path() / c.written;
        ASSERT_TRUE(fs::exists(written));
        EXPECT_EQ(design->Document().GetPathName(), native) << "the design stays with its own project file";

        auto* read = static_cast<CDesignDocument*>(app.OpenDocumentFile(written.string()));
        ASSERT_NE(read, nullptr);
        ASSERT_NE(read, design);
        const auto positions = Positions(read->Document());
        ASSERT_EQ(positions.size(), expected.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            EXPECT_NEAR(positions[i].first, expected[i].first, 1.0) << i;
            EXPECT_NEAR(positions[i].second, expected[i].second, 1.0) << i;
        }
        Area().setActiveSubWindow(design->Window());
    }
    EXPECT_TRUE(prompts.messages.empty());

    const fs::path unwritable = home.Path() / "no-such-folder" / "rose.dst";
    EXPECT_FALSE(design->ExportTo(unwritable));
    ASSERT_EQ(prompts.messages.size(), 1U) << "a failed write is told, not passed over";
    EXPECT_NE(prompts.messages[0].find(unwritable.string()), std::string::npos);
}

} // namespace
} // namespace corvantia
