#pragma once

#include "support/FixtureAlphabet.h"
#include "support/TempFolder.h"

#include "designlib/CorvantiaDLL.h"
#include "designlib/layout/LayoutCache.h"
#include "designlib/lettering/LibraryAlphabets.h"
#include "document/DocumentClasses.h"
#include "document/Oru4Doc.h"
#include "lettering/alphabets/AlphabetFiles.h"
#include "objects/core/ExpStitch.h"
#include "objects/core/design/Design.h"
#include "platform/serial/TextCodec.h"
#include "styles/LetteringStyleFiles.h"
#include "styles/PrjDefaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvantia::testing {

inline std::u16string Text(const std::filesystem::path& path)
{
    return Utf8ToUtf16(path.string());
}

/// A folder that holds what layouts letter in: the fixture alphabet "Fixture" and, in "STYLES", its style, which
/// names it; and an L-shaped stitch design "ell.dst", 200 wide and 100 high, its first stitch at the origin.
class LayoutFolder {
public:
    LayoutFolder()
    {
        RegisterDocumentClasses();
        CPrjDefaults defaults;
        EXPECT_TRUE(WriteFixtureAlphabet(m_folder / "Fixture.ofa", defaults));
        defaults.LetteringParams.LetterParams.Alphabet.AlphabetName = "Fixture";
        defaults.LetteringParams.LetterParams.Alphabet.AlphabetType = CAlphabetMap::ofaType;
        defaults.LetteringParams.Height = 100;
        std::filesystem::create_directories(m_folder / "STYLES");
        EXPECT_TRUE(CLetteringStyleFolder(m_folder / "STYLES").SaveStyleFile("Fixture", defaults));

        CZIVDesignDocument document;
        auto design = std::make_unique<CDesign>(0);
        auto stitches = std::make_unique<CExpStitch>();
        for (const CPoint2D& p :
            {CPoint2D(0, 0), CPoint2D(100, 0), CPoint2D(200, 0), CPoint2D(200, 50), CPoint2D(200, 100)})
            stitches->m_stitches.emplace_back(ExpandedFunction::Stitch, p);
        design->AddChild(std::move(stitches));
        document.InsertDesign(false, std::move(design));
        EXPECT_TRUE(document.ExportDesignFile(DesignPath()));
    }

    const std::filesystem::path& Path() const { return m_folder.Path(); }
    std::filesystem::path operator/(const std::string& name) const { return m_folder / name; }
    std::filesystem::path DesignPath() const { return m_folder / "ell.dst"; }
    std::u16string FolderText() const { return Text(m_folder.Path()); }

private:
    TempFolder m_folder;
};

/// A layout as UTF-16 little-endian text with its mark.
inline std::vector<unsigned char> LayoutBytes(const std::string& layout)
{
    std::vector<unsigned char> bytes{0xFF, 0xFE};
    for (const char16_t unit : Utf8ToUtf16(layout)) {
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    return bytes;
}

/// One lettering block of the fixture alphabet, its further elements given one a line.
inline std::string LetteringBlock(const std::string& text, const std::string& more = "")
{
    return "<LETTERING>\n<ALPTYPE>2</ALPTYPE>\n<ALPNAME>Fixture</ALPNAME>\n<TEXT>" + text
        + "</TEXT>\n<HEIGHT>100</HEIGHT>\n" + more + "</LETTERING>\n";
}

/// The library's alphabets and layout cache start afresh for each test, as in a new process.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAlphabetMaps();
        TheLayoutCache().Clear();
    }
    void TearDown() override
    {
        ResetAlphabetMaps();
        TheLayoutCache().Clear();
    }
};

} // namespace corvantia::testing
