#include "document/DocumentClasses.h"
#include "document/NativeDesignFile.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "lettering/object/Letter.h"
#include "lettering/object/LetterSource.h"
#include "lettering/object/Lettering.h"
#include "objects/core/KindRegistry.h"
#include "objects/core/design/Design.h"
#include "platform/serial/File.h"
#include "stitches/expanded/ExpandedPoint.h"
#include "styles/PrjDefaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace corvantia::testing {
namespace {

/// A lettering of two lines in an installed font, a colour change before its second line.
std::unique_ptr<CLettering> FontLettering(const CPrjDefaults& defaults)
{
    auto lettering = std::make_unique<CLettering>(&defaults);
    CAlphabetIdentifier font;
    font.AlphabetName = "DejaVu Sans";
    font.AlphabetType = CAlphabetMap::trueTypeType;
    lettering->LockLayout(true);
    lettering->SetAlphabet(font, false);
    lettering->SetHeight(150.0);
    lettering->SetText(u"Abc\n^Sew");
    lettering->LockLayout(false);
    lettering->PlaceAt(CPoint2D(300, -200));
    lettering->GenerateStitches(0);
    return lettering;
}

int CountOf(const StitchArray& stitches, int function)
{
    return static_cast<int>(std::count_if(stitches.begin(), stitches.end(),
        [function](const CExpandedPoint& stitch) { return stitch.GetFunctionCode() == function; }));
}

const CLettering* OnlyLettering(const NativeProject& project)
{
    if (project.designs.size() != 1 || project.designs[0]->Children().size() != 1)
        return nullptr;
    return dynamic_cast<const CLettering*>(project.designs[0]->Children()[0].get());
}

TEST(OlderLetteringFile, ADesignSavedForTheOlderVersionsKeepsItsLetteringWhereItWas)
{
    RegisterDocumentClasses();
    const CPrjDefaults defaults;
    NativeProject project;
    project.designs.push_back(std::make_unique<CDesign>(0));
    auto made = FontLettering(defaults);
    CRect2D before;
    ASSERT_TRUE(made->GetBoundingRect(before, 0));
    const std::size_t stitches = made->Stitches().size();
    const int changes = CountOf(made->Stitches(), ExpandedFunction::ColorChange);
    const int trims = CountOf(made->Stitches(), ExpandedFunction::Trim);
    ASSERT_EQ(changes, 1);
    project.designs[0]->AddChild(std::move(made));

    for (int version = 0; version <= 3; ++version) {
        SCOPED_TRACE(version);
        const std::vector<std::uint8_t> bytes = WriteNativeDesignFile(project, version, &defaults);
        if (const char* folder = std::getenv("CORVANTIA_RENDER_DIR")) {
            std::ofstream out(
                std::string(folder) + "/older-lettering-v" + std::to_string(version) + ".ziv", std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        NativeProject read;
        std::string error;
        ASSERT_TRUE(ReadNativeDesignFile(bytes, read, &error)) << error;
        const CLettering* lettering = OnlyLettering(read);
        ASSERT_NE(lettering, nullptr);
        EXPECT_EQ(lettering->GetText(), u"Abc\n^Sew");
        EXPECT_EQ(lettering->CountLetters(true), 6);
        CRect2D after;
        ASSERT_TRUE(const_cast<CLettering*>(lettering)->GetBoundingRect(after, 0));
        EXPECT_NEAR(after.left, before.left, 1.0);
        EXPECT_NEAR(after.right, before.right, 1.0);
        EXPECT_NEAR(after.top, before.top, 1.0);
        EXPECT_NEAR(after.bottom, before.bottom, 1.0);
        EXPECT_NEAR(static_cast<double>(lettering->Stitches().size()), static_cast<double>(stitches), stitches * 0.1);
        EXPECT_EQ(CountOf(lettering->Stitches(), ExpandedFunction::ColorChange), changes);
        EXPECT_EQ(CountOf(lettering->Stitches(), ExpandedFunction::Trim), trims);
    }
}

} // namespace
} // namespace corvantia::testing
