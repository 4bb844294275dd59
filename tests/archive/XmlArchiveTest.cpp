/*
 * Checks the XML archives from both ends: what the store archive emits byte for byte, and what the
 * read archive makes of documents written by hand, stored by its counterpart or damaged. StoreXml
 * is the common path, running a lambda against a store archive over a memory file and returning
 * the bytes as text. The read archive parses in its constructor, so a malformed document shows in
 * ParseError and in a root that cannot be entered. Elements are walked with paired ObjectBegin and
 * ObjectEnd calls, and repeated names are taken in document order until ResetCurrIter.
 */
#include "TestObjects.h"
#include "archive/xml/XmlReadArchive.h"
#include "archive/xml/XmlStoreArchive.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/serial/TextCodec.h"

#include <gtest/gtest.h>

#include <functional>

namespace corvantia {
namespace {

using testing::Branch;
using testing::Leaf;

/// The document that the store archive emits, as text, with its byte-order mark.
std::string StoreXml(const std::function<void(CXmlStoreArchive&)>& write, bool writeEmpty = true)
{
    // The file lies outside the block so that both archives are gone before Detach takes the
    // bytes. Within the block the XML archive is declared last and so destroyed first, while its
    // target still exists.
    CMemFile file;
    {
        CArchive target(&file, CArchive::store);
        CXmlStoreArchive ar(&target, true);
        ar.m_bWriteEmptyElements = writeEmpty;
        write(ar);
        ar.Finalize();
    }
    const auto bytes = file.Detach();
    return std::string(bytes.begin(), bytes.end());
}

const std::string Bom = "\xEF\xBB\xBF";

TEST(XmlStoreArchive, IndentsNestedElementsAndEscapesText)
{
    const std::string xml = StoreXml([](CXmlStoreArchive& ar) {
        ar.ObjectBegin("A");
        std::string text = "x<y";
        ar.Value("B", text);
        ar.ObjectEnd();
    });
    EXPECT_EQ(xml, Bom + "<A>\r\n\t<B>x&lt;y</B>\r\n</A>\r\n");
}

TEST(XmlStoreArchive, ClosesAttributeOnlyElementsAndDropsEmptyOnes)
{
    // Run twice: B survives both times because it has attributes, while Empty is written only if
    // m_bWriteEmptyElements is set.
    const auto write = [](CXmlStoreArchive& ar) {
        ar.ObjectBegin("A");
        ar.ObjectBegin("B");
        std::string quoted = "a\"b'c";
        ar.Attribute("q", quoted);
        std::string empty;
        ar.Attribute("e", empty);
        ar.ObjectEnd();
        ar.ObjectBegin("Empty");
        ar.ObjectEnd();
        ar.ObjectEnd();
    };
    EXPECT_EQ(StoreXml(write), Bom + "<A>\r\n\t<B q=\"a&quot;b&apos;c\" e=\"\"/>\r\n\t<Empty/>\r\n</A>\r\n");
    EXPECT_EQ(StoreXml(write, false), Bom + "<A>\r\n\t<B q=\"a&quot;b&apos;c\" e=\"\"/>\r\n</A>\r\n");
    EXPECT_EQ(StoreXml(
                  [](CXmlStoreArchive& ar) {
                      ar.ObjectBegin("Nothing");
                      ar.ObjectEnd();
                  },
                  false),
        Bom);
}

TEST(XmlStoreArchive, PrintsNumbersAsTheFilesHoldThem)
{
    struct Case {
        double value;
        const char* text;
    };
    // Values are rounded to three decimals, then shown with six significant digits: 2.00049
    // becomes 2, 0.0005 becomes 0.001, and 1234567.891 becomes 1.23457e+06. Rounding by way of a
    // factor of 1000 would turn 1e306 into infinity, since 1e309 is beyond a double, so the two
    // largest magnitudes must come out unharmed.
    for (const Case& c : {Case{2.00049, "2"}, Case{0.12345, "0.123"}, Case{1234567.891, "1.23457e+06"},
             Case{-2.5, "-2.5"}, Case{0.0005, "0.001"}, Case{1e306, "1e+306"}, Case{-1e306, "-1e+306"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StoreXml([&](CXmlStoreArchive& ar) {
            double v = c.value;
            ar.Value("D", v);
        }),
            Bom + "<D>" + c.text + "</D>\r\n");
    }
    // An unsigned value is printed through its signed counterpart, so 4294967295 is stored as -1;
    // the read archive turns -1 back into 4294967295.
    EXPECT_EQ(StoreXml([](CXmlStoreArchive& ar) {
        unsigned int all = 4294967295u;
        ar.Value("U", all);
    }),
        Bom + "<U>-1</U>\r\n");
}

TEST(XmlStoreArchive, WritesBlocksAsBase64WithTheirSize)
{
    // Three bytes of 0xFB give the sextets 62, 63, 47 and 59, which Base64 spells +/v7. The 54
    // bytes make 18 such groups, a line of 72 characters, and the single byte 1 is left for a
    // second line, padded to AQ==. Size counts the 55 raw bytes, not the characters.
    std::vector<std::uint8_t> block(54, 0xFB);
    block.push_back(1);
    const std::string xml = StoreXml([&](CXmlStoreArchive& ar) { ar.ValueRawBin("Bin", block.data(), block.size()); });
    EXPECT_EQ(
        xml, Bom + "<Bin Size=\"55\">" + [] {
            std::string lines;
            for (int k = 0; k < 18; ++k)
                lines += "+/v7";
            return lines + "\r\nAQ==\r\n";
        }() + "</Bin>\r\n");
}

TEST(XmlStoreArchive, HeaderLengthPrefixAndCancel)
{
    CMemFile file;
    {
        CArchive target(&file, CArchive::store);
        CXmlStoreArchive ar(&target, false);
        ar.m_bLengthPrefix = true;
        ar.WriteHeader();
        ar.ObjectBegin("R");
        ar.ObjectEnd();
    }
    const std::string body = "<?xml version=\"1.0\"?>\r\n<R/>\r\n";
    // The body has 29 bytes and the mark 3, so the prefix holds 32 and the file 36: the prefix
    // does not count its own four bytes. The low byte comes first, and a sum below 256 lets the
    // next check look at that byte alone.
    ASSERT_EQ(file.GetLength(), 4 + 3 + body.size());
    EXPECT_EQ(file.Bytes()[0], body.size() + 3);

    CMemFile cancelled;
    {
        CArchive target(&cancelled, CArchive::store);
        CXmlStoreArchive ar(&target, true);
        ar.ObjectBegin("R");
        ar.ObjectEnd();
        ar.Cancel();
    }
    EXPECT_EQ(cancelled.GetLength(), 0u);
}

std::string Utf8Sample()
{
    return StoreXml([](CXmlStoreArchive& ar) {
        ar.ObjectBegin("Doc");
        std::string text = "caf\u00e9 \u4e16";
        ar.Value("T", text);
        ar.ObjectEnd();
    });
}

TEST(XmlReadArchive, ReadsEveryEncodingAlike)
{
    const std::string utf8 = Utf8Sample();
    const std::u16string units = Utf8ToUtf16(utf8.substr(3));
    std::string little = "\xFF\xFE";
    std::string big = "\xFE\xFF";
    for (const char16_t u : units) {
        little += static_cast<char>(u & 0xFF);
        little += static_cast<char>(u >> 8);
        big += static_cast<char>(u >> 8);
        big += static_cast<char>(u & 0xFF);
    }
    for (const std::string& document : {utf8, little, big}) {
        CXmlReadArchive reader(document.data(), document.size());
        ASSERT_TRUE(reader.ObjectBegin("Doc"));
        std::string text;
        EXPECT_TRUE(reader.Value("T", text));
        EXPECT_EQ(text, "caf\u00e9 \u4e16");
    }
    // There is no mark here and the lone byte E9 is no valid UTF-8, so the hint has to name the
    // encoding. In code page 1252 the byte 80 is the euro sign.
    const std::string western = "<W>caf\xE9 \x80</W>";
    CXmlReadArchive reader(western.data(), western.size(), XmlEncodingHint::Cp1252);
    std::string text;
    ASSERT_TRUE(reader.ObjectBegin("W"));
    reader.Read(text);
    EXPECT_EQ(text, "caf\u00e9 \u20ac");
}

TEST(XmlReadArchive, NumbersRoundHalfUpAndEmptyAttributesAreAbsent)
{
    const std::string xml = "<R a=\"\" b=\"-1\"><I>2.5</I><I>-2.5</I><I>junk</I><I></I></R>";
    CXmlReadArchive reader(xml.data(), xml.size());
    ASSERT_TRUE(reader.ObjectBegin("R"));
    std::string text = "kept";
    // An attribute that is present but empty counts as absent and leaves the variable as it was.
    EXPECT_FALSE(reader.Attribute("a", text));
    EXPECT_EQ(text, "kept");
    unsigned int all = 0;
    EXPECT_TRUE(reader.Attribute("b", all));
    EXPECT_EQ(all, 4294967295u);
    int value = 99;
    // Halves go up rather than away from zero: 2.5 gives 3, but -2.5 gives -2. Text that is no
    // number still counts as read and yields 0, unlike the empty fourth element below.
    for (const int expected : {3, -2, 0}) {
        EXPECT_TRUE(reader.Value("I", value));
        EXPECT_EQ(value, expected);
    }
    value = 99;
    ASSERT_TRUE(reader.ObjectBegin("I"));
    EXPECT_FALSE(reader.Read(value)) << "an empty element holds no number";
    EXPECT_EQ(value, 99);
    reader.ObjectEnd();
    EXPECT_FALSE(reader.ObjectBegin("I"));
    EXPECT_FALSE(reader.ObjectBegin("I")) << "used up until the iteration is reset";
    reader.ResetCurrIter();
    EXPECT_TRUE(reader.Value("I", value));
    EXPECT_EQ(value, 3);
}

TEST(XmlReadArchive, WalksChildrenByName)
{
    const std::string xml = "<R><A/><B/><></R>";
    const std::string good = "<R><A/><B>t</B></R>";
    CXmlReadArchive reader(good.data(), good.size());
    EXPECT_EQ(reader.BeginFirstChild(), "R");
    EXPECT_EQ(reader.GetCurrentChildrenCount(), 2);
    EXPECT_EQ(reader.BeginFirstChild(), "A");
    reader.ObjectEnd();
    EXPECT_EQ(reader.NextElement(), "B");
    reader.ObjectEnd();
    EXPECT_EQ(reader.NextElement(), "");
    EXPECT_EQ(reader.GetCurrentChildrenCount(), 2) << "the parent stays current at the end";

    CXmlReadArchive broken(xml.data(), xml.size());
    EXPECT_FALSE(broken.ParseError().empty());
    EXPECT_FALSE(broken.ObjectBegin("R"));
}

TEST(XmlReadArchive, EachNameIsEnteredInDocumentOrderUntilAReset)
{
    // A few children are searched, many are indexed: both keep one position for each name.
    for (const int count : {5, 40}) {
        SCOPED_TRACE(count);
        std::string xml = "<R>";
        // Positions 1, 4, 7 and so on become y, the others x: five children read x0 y1 x2 x3 y4.
        for (int i = 0; i < count; ++i)
            xml += (i % 3 == 1 ? "<y>" : "<x>") + std::to_string(i) + (i % 3 == 1 ? "</y>" : "</x>");
        xml += "<T>one<!-- between -->two<![CDATA[<three>]]></T></R>";
        CXmlReadArchive reader(xml.data(), xml.size());
        ASSERT_TRUE(reader.ObjectBegin("R"));
        const auto next = [&](const char* name) {
            int value = -1;
            return reader.Value(name, value) ? value : -1;
        };
        EXPECT_EQ(next("x"), 0);
        EXPECT_EQ(next("y"), 1);
        EXPECT_EQ(next("x"), 2);
        EXPECT_EQ(next("x"), 3) << "each name keeps its own place";
        EXPECT_EQ(next("y"), 4);
        for (int i = 5; i < count; ++i) {
            if (i % 3 != 1)
                EXPECT_EQ(next("x"), i);
        }
        EXPECT_EQ(next("x"), -1) << "every x was read";
        EXPECT_EQ(next("x"), -1);
        std::string text;
        EXPECT_TRUE(reader.Value("T", text));
        EXPECT_EQ(text, "onetwo<three>") << "the pieces of a text join up";
        reader.ResetCurrIter();
        EXPECT_EQ(next("x"), 0);
        EXPECT_EQ(next("y"), 1);
    }
}

TEST(XmlArchives, RoundTripATreeAsFarAsXmlKeepsValues)
{
    // Registration comes first because reading makes children from their element names.
    testing::RegisterTestClasses();
    // The tree has no shared object, because this format repeats such an object in full at each
    // occurrence.
    const auto tree = testing::SampleTree(false);
    const std::string xml = StoreXml([&](CXmlStoreArchive& ar) {
        ar.WriteHeader();
        ar.ObjectBegin("Design");
        ar.Write(*tree);
        ar.ObjectEnd();
    });
    CXmlReadArchive reader(xml.data(), xml.size());
    ASSERT_TRUE(reader.ParseError().empty()) << reader.ParseError();
    Branch read;
    ASSERT_TRUE(reader.ObjectBegin("Design"));
    ASSERT_TRUE(reader.Read(read));
    EXPECT_TRUE(read.Equals(*tree)) << xml;
}

TEST(XmlArchives, SharedObjectsAreWrittenInFullAtEveryOccurrence)
{
    Leaf shared;
    shared.text = "twice";
    const std::string xml = StoreXml([&](CXmlStoreArchive& ar) {
        ar.ObjectBegin("R");
        CXObject* pointer = &shared;
        ar.Value("P", pointer);
        ar.Value("Q", pointer);
        CXObject* none = nullptr;
        ar.Value("N", none);
        ar.ObjectEnd();
    });
    const std::string content = "<Text>twice</Text>";
    // Two different positions prove two copies; a text missing altogether would give npos twice
    // and fail here as well.
    EXPECT_NE(xml.find(content), xml.rfind(content));
    EXPECT_NE(xml.find("<P id=\"1\""), std::string::npos);
    EXPECT_NE(xml.find("<Q id=\"1\""), std::string::npos);
    EXPECT_NE(xml.find("<N id=\"0\"/>"), std::string::npos);
}

} // namespace
} // namespace corvantia

namespace corvantia {
namespace {

TEST(XmlArchives, StringListsKeepTheirCountAndAnEmptyListReadsBackUnchanged)
{
    const std::string xml = StoreXml([](CXmlStoreArchive& ar) {
        ar.ObjectBegin("R");
        CStringArray none;
        ar.ObjectBegin("Empty");
        EXPECT_FALSE(ar.Write(none));
        ar.ObjectEnd();
        CStringList some{"a", "b"};
        ar.ObjectBegin("Some");
        EXPECT_TRUE(ar.Write(some));
        ar.ObjectEnd();
        ar.ObjectEnd();
    });
    EXPECT_NE(xml.find("<Empty Count=\"0\"/>"), std::string::npos);
    CXmlReadArchive reader(xml.data(), xml.size());
    ASSERT_TRUE(reader.ObjectBegin("R"));
    CStringArray kept{"old"};
    ASSERT_TRUE(reader.ObjectBegin("Empty"));
    // Reading a count of 0 succeeds without clearing the target, so the caller keeps its earlier
    // entries.
    EXPECT_TRUE(reader.Read(kept));
    EXPECT_EQ(kept, CStringArray{"old"});
    reader.ObjectEnd();
    CStringList list;
    ASSERT_TRUE(reader.ObjectBegin("Some"));
    EXPECT_TRUE(reader.Read(list));
    EXPECT_EQ(list, (CStringList{"a", "b"}));
    reader.ObjectEnd();
}

TEST(XmlArchives, TextsOfWhitespaceAloneReadBackAsWritten)
{
    // Chosen for what XML processing tends to lose: blanks on their own, outer blanks, a carriage
    // return, which parsers normally fold into the line feed, and an empty text.
    const std::vector<std::string> texts{" ", "\t", "  x  ", "a\r\nb", ""};
    const std::string xml = StoreXml([&](CXmlStoreArchive& ar) {
        ar.ObjectBegin("R");
        for (std::string text : texts)
            ar.Value("T", text);
        ar.ObjectEnd();
    });
    CXmlReadArchive reader(xml.data(), xml.size());
    ASSERT_TRUE(reader.ObjectBegin("R"));
    for (const std::string& written : texts) {
        // The start value shows that even the empty text is assigned, where a number read from an
        // empty element leaves its variable alone.
        std::string read = "unread";
        ASSERT_TRUE(reader.Value("T", read));
        EXPECT_EQ(read, written);
    }
    std::string parentText = "unread";
    EXPECT_TRUE(reader.Read(parentText));
    EXPECT_EQ(parentText, "") << "the indentation between child elements is no text of the parent";
}

TEST(XmlArchives, AStrayByteOrANulCostsNoMoreThanItsOwnText)
{
    const std::string xml = StoreXml([](CXmlStoreArchive& ar) {
        ar.ObjectBegin("R");
        std::string name = "caf\xE9";
        // The explicit length of 5 carries the bytes after the NUL into the string; the literal
        // alone would end before it.
        std::string cut("to\0ld", 5);
        std::string after = "kept";
        ar.Value("Name", name);
        ar.Value("Cut", cut);
        ar.Value("After", after);
        ar.ObjectEnd();
    });
    CXmlReadArchive reader(xml.data(), xml.size());
    ASSERT_TRUE(reader.ObjectBegin("R")) << reader.ParseError();
    std::string name, after;
    EXPECT_TRUE(reader.Value("Name", name));
    // The lone E9 byte is no valid UTF-8 and comes back as U+FFFD, whose three bytes are EF BF BD.
    EXPECT_EQ(name, "caf\xEF\xBF\xBD");
    std::string cut;
    EXPECT_TRUE(reader.Value("Cut", cut));
    EXPECT_EQ(cut, "to") << "a text ends at its first NUL";
    EXPECT_TRUE(reader.Value("After", after));
    EXPECT_EQ(after, "kept");
}

TEST(XmlReadArchive, ElementsNestedTooDeeplyAreRefused)
{
    testing::RegisterTestClasses();
    const auto nested = [](int depth) {
        std::string xml;
        for (int i = 0; i < depth; ++i)
            xml += "<Branch>";
        for (int i = 0; i < depth; ++i)
            xml += "</Branch>";
        return xml;
    };
    const std::string deep = nested(200'000);
    CXmlReadArchive refused(deep.data(), deep.size());
    EXPECT_FALSE(refused.ParseError().empty());
    Branch read;
    EXPECT_FALSE(refused.ObjectBegin("Branch")) << "a refused document has no root to read objects from";

    // The limit itself is still allowed, so the boundary is inclusive.
    const std::string allowed = nested(CXmlReadArchive::MaxDepth);
    CXmlReadArchive reader(allowed.data(), allowed.size());
    ASSERT_TRUE(reader.ParseError().empty()) << reader.ParseError();
    ASSERT_TRUE(reader.ObjectBegin("Branch"));
    EXPECT_TRUE(reader.Read(read));
}

TEST(XmlReadArchive, TruncatedDocumentsAreRefusedOrReadAsFarAsTheyGo)
{
    testing::RegisterTestClasses();
    const auto tree = testing::SampleTree(false);
    const std::string xml = StoreXml([&](CXmlStoreArchive& ar) {
        ar.ObjectBegin("Design");
        ar.Write(*tree);
        ar.ObjectEnd();
    });
    for (std::size_t length = 0; length < xml.size(); length += 7) {
        CXmlReadArchive reader(xml.data(), length);
        Branch read;
        if (reader.ObjectBegin("Design"))
            reader.Read(read);
        // A cut has to be reported as an error except in two cases: nothing at all was given, or
        // no more than the line break after the last end tag, two bytes, is missing.
        EXPECT_TRUE(!reader.ParseError().empty() || length == 0 || length >= xml.size() - 2);
    }
}

} // namespace
} // namespace corvantia
