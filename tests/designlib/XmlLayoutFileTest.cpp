/*
 * Feeds one layout text to CXmlLayoutFile in several encodings, from memory and from a file, then
 * malformed, very long and non-UTF-8 texts, and checks the designs and letterings that come out.
 * The order is the same throughout: give the reader a buffer or a path, call Parse, then query it,
 * with a new reader for each text since Parse reads only once. Encoded and EightBit turn the
 * shared text into bytes, and ExpectJobLayout holds the expected result, so a change to kJobLayout
 * must be matched there.
 */
#include "support/TempFolder.h"

#include "designlib/layout/XmlLayoutFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace corvantia::testing {
namespace {

/// A layout of one lettering on its own and one design with two letterings, written with carriage returns as
/// editors on other systems write them.
constexpr std::u16string_view kJobLayout = u"<?xml version=\"1.0\"?>\r\n"
                                           u"<LAYOUT>\r\n"
                                           u"<OUTPUTPATH>/tmp/job.xml</OUTPUTPATH>\r\n"
                                           u"<GENERATEFILES>1</GENERATEFILES>\r\n"
                                           u"<EXPANDEDFILE>1</EXPANDEDFILE>\r\n"
                                           u"<LETTERING>\r\n"
                                           u"<ALPNAME>Block</ALPNAME>\r\n"
                                           u"<TEXT>Fish &amp; Chips&#10;Café</TEXT>\r\n"
                                           u"<HEIGHT>250.5</HEIGHT>\r\n"
                                           u"<COLORR>300</COLORR>\r\n"
                                           u"<COLORG>2</COLORG>\r\n"
                                           u"<COLORB>3</COLORB>\r\n"
                                           u"</LETTERING>\r\n"
                                           u"\r\n"
                                           u"<DESIGN>\r\n"
                                           u"<DESIGNPATH>/designs/rose.exp</DESIGNPATH>\r\n"
                                           u"<SIZEX>1.5</SIZEX><SIZEY>2</SIZEY>\r\n"
                                           u"<DEG>-90</DEG>\r\n"
                                           u"<HORIENT>1</HORIENT>\r\n"
                                           u"<XOFF>  12.25</XOFF>\r\n"
                                           u"<YOFF>-3e1</YOFF>\r\n"
                                           u"<NUM>4</NUM>\r\n"
                                           u"<LETTERING>\r\n"
                                           u"<ALPTYPE>1</ALPTYPE>\r\n"
                                           u"<XOFFSET>5</XOFFSET>\r\n"
                                           u"<ROTANG>90</ROTANG>\r\n"
                                           u"<COLORR>10</COLORR>\r\n"
                                           u"<COLORG>20</COLORG>\r\n"
                                           u"</LETTERING>\r\n"
                                           u"<LETTERING>\r\n"
                                           u"<TEXT>a &lt;b&gt; &quot;c&apos;</TEXT>\r\n"
                                           u"</LETTERING>\r\n"
                                           u"</DESIGN>\r\n"
                                           u"</LAYOUT>\r\n";

// Puts the byte order mark first, then each unit as two bytes: é, 0x00E9, becomes E9 00
// little-endian and 00 E9 big-endian. The pair is built as a list of characters, so its zero bytes
// are kept and do not end the string.
std::string Encoded(std::u16string_view text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

/// The layout as UTF-8, which this platform writes for 8-bit text.
std::string EightBit(std::u16string_view text)
{
    // Units from 0x80 take two bytes: é, 0xE9, gives 0xC0 | 3 = C3 and 0x80 | 0x29 = A9. Two bytes
    // reach only to 0x7FF, which is enough for kJobLayout; a text with € in it would need a
    // three-byte branch.
    std::string bytes;
    for (const char16_t unit : text) {
        if (unit < 0x80) {
            bytes += static_cast<char>(unit);
        } else {
            bytes += static_cast<char>(0xC0 | unit >> 6);
            bytes += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return bytes;
}

// The ASSERT lines end only this function when they fail, not the test that called it. They check
// the counts before the pointers to designs and letterings are followed.
void ExpectJobLayout(const CXmlLayoutFile& layout)
{
    EXPECT_EQ(layout.GetOutputPath(), u"/tmp/job.xml");
    EXPECT_EQ(layout.GetGenerateFiles(), 1);
    EXPECT_EQ(layout.GetExpandedFile(), 1);
    ASSERT_EQ(layout.GetDesignCount(), 2);
    EXPECT_EQ(layout.GetDesign(2), nullptr);

    // A lettering outside any design comes wrapped in a design of its own with no path, and so
    // counts towards the two.
    const CLayoutDesign& alone = *layout.GetDesign(0);
    EXPECT_TRUE(alone.designPath.empty());
    ASSERT_EQ(alone.GetLetteringCount(), 1);
    const CLayoutLettering& first = *alone.GetLettering(0);
    EXPECT_EQ(first.alphabetName, u"Block");
    EXPECT_EQ(CXmlLayoutFile::DecodedText(first), u"Fish & Chips\nCafé");
    EXPECT_EQ(first.height, 250.5);
    // Red sits in the lowest byte: 300 wraps to 300 - 256 = 44, giving 0x03022C.
    EXPECT_EQ(first.color, 44u | 2u << 8 | 3u << 16) << "components are taken modulo 256";
    // The layout has no element for this value, so it shows what a lettering starts with; the
    // height 127 and the vMirror 0 below are such starting values too.
    EXPECT_EQ(first.arcRadius, 762);

    const CLayoutDesign& placed = *layout.GetDesign(1);
    EXPECT_EQ(placed.designPath, u"/designs/rose.exp");
    EXPECT_EQ(placed.xScale, 1.5);
    EXPECT_EQ(placed.yScale, 1) << "one element per line: the second on a line is not read";
    EXPECT_EQ(placed.angle, -90);
    EXPECT_EQ(placed.hMirror, 1);
    EXPECT_EQ(placed.vMirror, 0);
    EXPECT_EQ(placed.xOffset, 12.25);
    EXPECT_EQ(placed.yOffset, -30);
    EXPECT_EQ(placed.count, 4);
    ASSERT_EQ(placed.GetLetteringCount(), 2);
    EXPECT_EQ(placed.GetLettering(2), nullptr);
    const CLayoutLettering& font = *placed.GetLettering(0);
    EXPECT_EQ(font.alphabetType, 1);
    EXPECT_EQ(font.xOffset, 5);
    EXPECT_EQ(font.rotation, 90);
    EXPECT_EQ(font.color, 0u) << "a colour without its blue component is not taken";
    EXPECT_EQ(font.height, 127);
    EXPECT_EQ(CXmlLayoutFile::DecodedText(*placed.GetLettering(1)), u"a <b> \"c'");
}

TEST(XmlLayoutFile, ReadsTheSameLayoutInEveryEncoding)
{
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-16 little-endian", Encoded(kJobLayout, false)},
        {"UTF-16 big-endian", Encoded(kJobLayout, true)},
        {"8-bit", EightBit(kJobLayout)},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        CXmlLayoutFile layout;
        layout.SetBuffer(example.bytes.data(), example.bytes.size());
        layout.Parse();
        ExpectJobLayout(layout);
        // A second Parse must not append the designs again, which would make four.
        layout.Parse();
        EXPECT_EQ(layout.GetDesignCount(), 2) << "a layout is read once";
    }
}

TEST(XmlLayoutFile, ReadsAFileAndGivesNoDesignsForOneItCannotRead)
{
    TempFolder folder;
    const std::string bytes = Encoded(kJobLayout, false);
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // Parse opens it.
    std::ofstream(folder / "job.xml", std::ios::binary) << bytes;

    CXmlLayoutFile layout;
    layout.SetLayoutPath(folder / "job.xml");
    layout.Parse();
    ExpectJobLayout(layout);

    CXmlLayoutFile missing;
    missing.SetLayoutPath(folder / "none.xml");
    missing.Parse();
    EXPECT_EQ(missing.GetDesignCount(), 0);
    EXPECT_TRUE(missing.GetLines().empty());
}

TEST(XmlLayoutFile, ToleratesBrokenStructure)
{
    // letteringsPerDesign has one entry per expected design: {1} is one design with one lettering,
    // {0} one design with none, not an empty list. The zero-byte text needs its explicit length,
    // as a plain C string would end at the zero before the reader saw it; 20 is 9 + 1 + 9
    // characters and the literal's own terminator.
    const struct {
        const char* name;
        std::string text;
        std::vector<int> letteringsPerDesign;
    } cases[] = {
        {"a design without its closing line runs to the end", "<DESIGN>\n<LETTERING>\n<TEXT>a</TEXT>\n</LETTERING>\n",
            {1}},
        {"a lettering without its closing line runs to the end", "<DESIGN>\n<LETTERING>\n<TEXT>a</TEXT>\n</DESIGN>\n",
            {1}},
        {"a stray closing line closes nothing", "</DESIGN>\n<LETTERING>\n</LETTERING>\n", {1}},
        {"a lettering inside a design is not a design of its own", "<DESIGN>\n<LETTERING>\n</LETTERING>\n</DESIGN>\n",
            {1}},
        {"a value without its closing tag is empty", "<DESIGN>\n<DESIGNPATH>x.exp\n</DESIGN>\n", {0}},
        {"the text stops at a zero byte", std::string("<DESIGN>\n\0<DESIGN>\n", 20), {0}},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        CXmlLayoutFile layout;
        layout.SetBuffer(example.text.data(), example.text.size());
        layout.Parse();
        ASSERT_EQ(layout.GetDesignCount(), static_cast<int>(example.letteringsPerDesign.size()));
        for (int i = 0; i < layout.GetDesignCount(); ++i) {
            EXPECT_EQ(layout.GetDesign(i)->GetLetteringCount(), example.letteringsPerDesign[i]);
            EXPECT_TRUE(layout.GetDesign(i)->designPath.empty());
        }
    }
}

TEST(XmlLayoutFile, UnclosedBlocksReadEachLineOnceAndKeepWhatTheLayoutHolds)
{
    // Blocks that are never closed overlap: each one runs to the end. The letterings still take the last value of
    // each of their elements, and a layout of many such lines is read without copying it once per block.
    std::string layout = "<DESIGN>\n<DESIGNPATH>first.exp</DESIGNPATH>\n<DESIGN>\n<DEG>30</DEG>\n";
    // Large enough to make rereading show: block i spans about 2 * (60000 - i) lines, so going
    // through each block on its own would visit some 3.6 billion lines.
    constexpr int kLetterings = 60000;
    for (int i = 0; i < kLetterings; ++i)
        layout += "<LETTERING>\n<TEXT>" + std::to_string(i) + "</TEXT>\n";
    // The colour stands once, after the last lettering, and reaches the first one only because
    // that block is still open.
    layout += "<COLORR>1</COLORR>\n<COLORG>2</COLORG>\n<COLORB>3</COLORB>\n</DESIGN>\n";

    CXmlLayoutFile reader;
    reader.SetBuffer(layout.data(), layout.size());
    reader.Parse();
    ASSERT_EQ(reader.GetDesignCount(), 2);
    const CLayoutDesign& outer = *reader.GetDesign(0);
    const CLayoutDesign& inner = *reader.GetDesign(1);
    // The outer design is still open when the inner one starts, so it takes the inner one's DEG as
    // well; the path stands before the inner design and stays with the outer.
    EXPECT_EQ(outer.designPath, u"first.exp");
    EXPECT_EQ(outer.angle, 30);
    EXPECT_TRUE(inner.designPath.empty());
    EXPECT_EQ(inner.angle, 30);
    ASSERT_EQ(outer.GetLetteringCount(), kLetterings);
    // Every lettering runs to the design's end: its text is the last of all, and its colour comes whole.
    for (const int j : {0, kLetterings - 1}) {
        EXPECT_EQ(outer.GetLettering(j)->text, std::u16string(u"59999"));
        EXPECT_EQ(outer.GetLettering(j)->color, 0x030201u);
    }
    // The inner design repeats the same lines; it reads them only as far as a layout of this size may.
    EXPECT_LE(inner.GetLetteringCount(), kLetterings);
}

TEST(XmlLayoutFile, ReadsEightBitTextThatIsNotUtf8AsWindows1252)
{
    // E9 followed by a space and a lone 80 are not valid UTF-8, so the reader has to fall back. 80
    // is the telling byte: it is € in Windows-1252 but a control character in Latin-1.
    const std::string bytes = "<LETTERING>\n<TEXT>Caf\xE9 \x80</TEXT>\n</LETTERING>\n";
    CXmlLayoutFile layout;
    layout.SetBuffer(bytes.data(), bytes.size());
    layout.Parse();
    ASSERT_EQ(layout.GetDesignCount(), 1);
    EXPECT_EQ(layout.GetDesign(0)->GetLettering(0)->text, u"Café €");
}

} // namespace
} // namespace corvantia::testing
