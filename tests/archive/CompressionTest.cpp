#include "archive/compression/CompressData.h"
#include "archive/encoding/Base64.h"
#include "platform/serial/TextCodec.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <string>

namespace corvantia {
namespace {

TEST(Compression, ZlibAndGzipFramingRoundTripWithTheirChecks)
{
    const std::string text(5000, 'q');
    for (const bool gzip : {false, true}) {
        SCOPED_TRACE(gzip);
        CCompressData compressor;
        std::uint32_t crc = 0;
        ASSERT_TRUE(compressor.Compress(text.data(), text.size(), &crc, gzip));
        EXPECT_EQ(crc, crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
        EXPECT_LT(compressor.GetCompressedLength(), 100u);
        const std::uint8_t* packed = compressor.GetCompressedBuffer();
        const std::size_t length = compressor.GetCompressedLength();
        std::string out(text.size(), '\0');
        EXPECT_EQ(CDecompressData::Decompress(packed, length, out.data(), out.size(), crc, gzip), CDecompressData::ok);
        EXPECT_EQ(out, text);
        EXPECT_EQ(CDecompressData::Decompress(packed, length, out.data(), out.size(), crc ^ 1, gzip),
            CDecompressData::crcMismatch);
        EXPECT_EQ(CDecompressData::Decompress(packed, length, out.data(), 10, 0, gzip), CDecompressData::shortage);
        EXPECT_EQ(
            CDecompressData::Decompress(packed, length / 2, out.data(), out.size(), 0, gzip), CDecompressData::corrupt)
            << "a stream that ends early";
        std::vector<std::uint8_t> garbage(packed, packed + length);
        garbage[gzip ? 0 : 1] ^= 0x55;
        EXPECT_EQ(CDecompressData::Decompress(garbage.data(), length, out.data(), out.size(), 0, gzip),
            CDecompressData::corrupt);
        if (!gzip) {
            EXPECT_EQ(
                CDecompressData::Decompress2(packed, length), std::vector<std::uint8_t>(text.begin(), text.end()));
        }
    }
}

TEST(Compression, EmptyInputFitsItsBounds)
{
    CCompressData zlibFramed;
    ASSERT_TRUE(zlibFramed.Compress(nullptr, 0));
    EXPECT_EQ(zlibFramed.GetCompressedLength(), 8u);
    EXPECT_LE(zlibFramed.GetCompressedLength(), 11u);
    CCompressData gzipFramed;
    ASSERT_TRUE(gzipFramed.Compress(nullptr, 0, nullptr, true));
    EXPECT_EQ(gzipFramed.GetCompressedLength(), 20u) << "the gzip bound leaves room for its longer framing";
    auto released = zlibFramed.ReleaseCompressedBuffer();
    EXPECT_TRUE(released);
    EXPECT_EQ(zlibFramed.GetCompressedBuffer(), nullptr);
}

TEST(Compression, GzipHeadersAreParsedWithinTheirBytes)
{
    std::vector<std::uint8_t> member{0x1F, 0x8B, 8, 8, 0, 0, 0, 0, 0, 3, 'n', 'a', 'm', 'e', 's', 0};
    member.insert(member.end(), {0xAA, 0xBB, 1, 2, 3, 4, 42, 0, 0, 0});
    GzipMember parsed;
    ASSERT_TRUE(CDecompressData::DecompressGZ(member.data(), member.size(), parsed));
    EXPECT_EQ(parsed.dataOffset, 16u);
    EXPECT_EQ(parsed.dataLength, 2u);
    EXPECT_EQ(parsed.uncompressedSize, 42u);
    EXPECT_EQ(parsed.crc, 0x04030201u);
    member[3] = 8 | 4;
    member[10] = 0xFF;
    member[11] = 0xFF;
    EXPECT_FALSE(CDecompressData::DecompressGZ(member.data(), member.size(), parsed)) << "an extra field past the end";
    EXPECT_FALSE(CDecompressData::DecompressGZ(member.data(), 5, parsed));
}

TEST(Base64, LinesPaddingAndLenientDecoding)
{
    EXPECT_EQ(Base64Encode("abc", 3), "YWJj\r\n");
    EXPECT_EQ(Base64Encode("ab", 2), "YWI=\r\n");
    EXPECT_EQ(Base64Encode("", 0), "\r\n");
    const std::string block(54, 'z');
    const std::string encoded = Base64Encode(block.data(), block.size());
    EXPECT_EQ(encoded.size(), 72u + 2u + 2u);
    EXPECT_EQ(encoded.substr(72), "\r\n\r\n");
    const auto decoded = Base64Decode(encoded.substr(0, 3) + "\r\n" + encoded.substr(3, 5) + "\n=" + encoded.substr(8));
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), block);
    std::uint8_t small[2] = {};
    CBase64Decoder decoder;
    EXPECT_EQ(decoder.Decode("YWJj", small, sizeof small), 2u) << "never more than the buffer holds";
}

TEST(TextCodec, LenientConversionsStopWhereTheTextBreaks)
{
    EXPECT_EQ(Utf8ToUtf16("ab\xC0z"), u"ab");
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), u"\U0001F600");
    EXPECT_EQ(Utf8ToUtf16("x\xE4\xB8"), u"x") << "a sequence cut off at the end";
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"") << "encoded surrogates are malformed";
    bool complete = true;
    EXPECT_EQ(Utf16ToUtf8(std::u16string(u"a\xD83D"), &complete), "a");
    EXPECT_FALSE(complete);
    EXPECT_EQ(Utf16ToUtf8(std::u16string(u"\xDC00x")), "\xED\xB0\x80x") << "an unpaired surrogate keeps its value";
    EXPECT_EQ(Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(TextCodec, TextBeingStoredReplacesStrayBytesAndGoesOn)
{
    EXPECT_EQ(Utf8ToUtf16Replacing("ab\xC0z"), u"ab\uFFFDz");
    EXPECT_EQ(Utf8ToUtf16Replacing("x\xE4\xB8"), u"x\uFFFD\uFFFD") << "a cut-off sequence costs its own bytes alone";
    EXPECT_EQ(Utf8ToUtf16Replacing("\xF0\x9F\x98\x80"), u"\U0001F600");
    EXPECT_EQ(WellFormedUtf8("caf\xE9 au lait"), "caf\xEF\xBF\xBD au lait");
    EXPECT_EQ(WellFormedUtf8("caf\xC3\xA9"), "caf\xC3\xA9");
}

} // namespace
} // namespace corvantia
