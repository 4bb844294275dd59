/*
 * Tests lettering through the library's exported calls, on the folder and alphabet that
 * LayoutFolder writes. A request and the bytes of the style file go into InitiateLettering, which
 * stitches them and reports a size; RetrieveLettering then fills a buffer of that size, and those
 * bytes are opened as a design to measure their extent. The two calls share a result kept inside
 * the library, so they must run in that order. The escaping test at the end stands apart and needs
 * no folder.
 */
#include "LayoutFixtures.h"

#include "designlib/DesignHandle.h"
#include "designlib/layout/XmlLayoutFile.h"

#include <fstream>
#include <iterator>

namespace corvantia::testing {
namespace {

std::vector<char> StyleBytes(const LayoutFolder& folder)
{
    std::ifstream in(folder / "STYLES" / "Fixture.ST2", std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The copy has no length check, so the text must be shorter than the request's array; the zeroed
// request then supplies the terminator and leaves mirroring off.
LetteringRequest Request(std::u16string_view text)
{
    LetteringRequest request{};
    std::copy(text.begin(), text.end(), request.text);
    request.xScale = 100;
    request.yScale = 100;
    return request;
}

/// What InitiateLettering and RetrieveLettering hand back.
struct Stitched {
    int result = 0;
    std::vector<unsigned char> bytes;
    int width = 0;
    int height = 0;
    /// The extent of the stitches read back from the bytes.
    float left = 0, right = 0, top = 0, bottom = 0;
};

// A height of 0 leaves the style's letter height of 100 in force. On failure only the result is
// set, so callers assert it before they read the rest.
Stitched Stitch(const LayoutFolder& folder, const LetteringRequest& request, double height = 0)
{
    const std::vector<char> style = StyleBytes(folder);
    const std::u16string data = folder.FolderText();
    Stitched out;
    int size = 0;
    char16_t error[27] = {};
    out.result
        = InitiateLettering(&size, static_cast<int>(style.size()), style.data(), data.c_str(), error, &request, height);
    if (out.result != CORV_OK)
        return out;
    out.bytes.assign(static_cast<std::size_t>(size), 0);
    // Starts at -1 so that the 0 checked below must have been written by the call.
    int reserved = -1;
    EXPECT_EQ(RetrieveLettering(out.bytes.data(), &out.width, &out.height, &reserved, nullptr), 0);
    EXPECT_EQ(reserved, 0);
    int handleError = -1;
    void* handle = GetDesignHandleFromDesignDataBuffer(out.bytes.data(), size, CORV_FORMAT_EXP, nullptr, &handleError);
    EXPECT_EQ(handleError, CORV_OK);
    GetDesignRect(handle, &out.left, &out.right, &out.top, &out.bottom);
    FreeDesignHandle(handle);
    return out;
}

TEST_F(LayoutTest, ALetteringIsStitchedOnceAndPlacedAboutItsCentreAsAsked)
{
    LayoutFolder folder;
    const Stitched plain = Stitch(folder, Request(u"HEAD"));
    ASSERT_EQ(plain.result, CORV_OK);
    EXPECT_GT(plain.bytes.size(), 20u);
    EXPECT_NEAR(plain.width, plain.right - plain.left, 1);
    EXPECT_EQ(plain.height, 100) << "the style's letter height";

    // The result is handed out once.
    int width = -1;
    // This second call answers 0 just as the first did, so only the untouched -1 and 0xAA show
    // that nothing was handed out.
    std::vector<unsigned char> again(4, 0xAA);
    EXPECT_EQ(RetrieveLettering(again.data(), &width, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(again[0], 0xAA);

    LetteringRequest wide = Request(u"HEAD");
    // Doubling the height already doubles the width, and the scale of 200 doubles it again: four
    // times the plain width at twice the height.
    wide.xScale = 200;
    const Stitched doubled = Stitch(folder, wide, 200);
    ASSERT_EQ(doubled.result, CORV_OK);
    EXPECT_EQ(doubled.height, 200);
    EXPECT_NEAR(doubled.right - doubled.left, 4 * (plain.right - plain.left), 8) << "twice as high, twice as wide";

    LetteringRequest mirrored = Request(u"HEAD");
    mirrored.mirrorX = 1;
    const Stitched flipped = Stitch(folder, mirrored);
    ASSERT_EQ(flipped.result, CORV_OK);
    EXPECT_NEAR(flipped.left, plain.left, 1) << "mirrored in place";
    EXPECT_NEAR(flipped.right, plain.right, 1);
    EXPECT_NE(flipped.bytes, plain.bytes);

    // The message has 26 characters, so 27 units just hold it and its terminator. The size starts
    // at 5 to show that a failure resets it to 0.
    int size = 5;
    char16_t error[27] = {};
    const LetteringRequest request = Request(u"HEAD");
    EXPECT_EQ(InitiateLettering(&size, 3, "bad", nullptr, error, &request, 0), CORV_BUFFER_NOT_READ);
    EXPECT_EQ(std::u16string(error), u"Failure creating lettering");
    EXPECT_EQ(size, 0);
}

TEST_F(LayoutTest, AnAlphabetListsItsLettersAndMeasuresOneAtAnyHeight)
{
    LayoutFolder folder;
    const std::u16string data = folder.FolderText();
    // A null buffer asks for the count alone; the second call fills a buffer of that size.
    EXPECT_EQ(GetValidLetters(u"Fixture", nullptr, data.c_str(), nullptr, nullptr), 6);
    std::u16string letters(6, u'?');
    EXPECT_EQ(GetValidLetters(u"Fixture", letters.data(), data.c_str(), nullptr, nullptr), 6);
    EXPECT_EQ(letters, u"ABCDEH");
    EXPECT_EQ(GetValidLetters(u"Missing", nullptr, data.c_str(), nullptr, nullptr), 0);

    LetterInfo normal{};
    LetterInfo twice{};
    ASSERT_EQ(GetCharInfo(u"Fixture", u'H', &normal, 100, data.c_str(), nullptr, nullptr), 1);
    ASSERT_EQ(GetCharInfo(u"Fixture", u'H', &twice, 200, data.c_str(), nullptr, nullptr), 1);
    EXPECT_NEAR(normal.maxY - normal.minY, 100, 2);
    EXPECT_NEAR(normal.maxX - normal.minX, 55, 2);
    EXPECT_GE(normal.advance, normal.maxX - 1);
    for (auto [one, two] : {std::pair{normal.minX, twice.minX}, std::pair{normal.maxX, twice.maxX},
             std::pair{normal.maxY, twice.maxY}, std::pair{normal.advance, twice.advance}})
        EXPECT_NEAR(two, 2 * one, 3);
    EXPECT_EQ(GetCharInfo(u"Missing", u'H', &normal, 100, data.c_str(), nullptr, nullptr), 0);
}

TEST(XmlLayoutText, EscapedTextReadsBackAsItWasWritten)
{
    // The samples that already look escaped, such as "&lt;&#10;", show that decoding undoes
    // exactly one level: their ampersands must come back as plain text.
    for (const std::u16string text : {u"&", u"<![CDATA[x]]>", u"&apos;&quot;", u"a\nb", u"]]>", u"&lt;&#10;"}) {
        SCOPED_TRACE(Utf16ToUtf8(text));
        const std::u16string escaped = CXmlLayoutFile::EscapedText(text);
        EXPECT_EQ(escaped.find(u'<'), std::u16string::npos);
        CLayoutLettering lettering;
        lettering.text = escaped;
        EXPECT_EQ(CXmlLayoutFile::DecodedText(lettering), text);
    }
}

} // namespace
} // namespace corvantia::testing
