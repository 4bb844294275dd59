/*
 * Sends outlines and colours through the keyed archives, once as XML text and once in the binary
 * form, both reached through the one CXArchive interface. The helpers take a callback and put it
 * inside an element named "Object", so one store or read lambda serves either form. The bytes pass
 * from a CMemFile into a vector, which the matching read helper opens again. The tests then
 * compare the reloaded object with the source, and some search the XML text for keys that must or
 * must not be there.
 */
#include "archive/binary/XBinReadArchive.h"
#include "archive/binary/XBinStoreArchive.h"
#include "archive/xml/XmlReadArchive.h"
#include "archive/xml/XmlStoreArchive.h"
#include "colors/ColorInfo.h"
#include "objects/core/KeyedColors.h"
#include "objects/core/Outlines.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

namespace corvantia {
namespace {

using Exchange = std::function<void(CXArchive&)>;

// The inner block ends before Detach, so both archives, which work on the file, are gone when its
// bytes are taken. The calls inside are ordered too: header first, the callback between begin and
// end of the element, Finalize after it, and last the Flush of the CArchive beneath the XML
// writer.
std::vector<std::uint8_t> StoreXml(const Exchange& write)
{
    CMemFile file;
    {
        CArchive target(&file, CArchive::store);
        CXmlStoreArchive xml(&target, true);
        xml.WriteHeader();
        xml.ObjectBegin("Object");
        write(xml);
        xml.ObjectEnd();
        xml.Finalize();
        target.Flush();
    }
    return file.Detach();
}

// A failed ASSERT leaves only this function. The callback is then not run, and the calling test
// goes on with an object that nothing was read into.
void ReadXml(const std::vector<std::uint8_t>& bytes, const Exchange& read)
{
    CXmlReadArchive xml(bytes.data(), bytes.size());
    ASSERT_TRUE(xml.ParseError().empty()) << xml.ParseError();
    ASSERT_TRUE(xml.ObjectBegin("Object"));
    read(xml);
}

// Unlike the XML writer, this archive opens the memory file directly, so there is no second
// archive to flush. The block again closes the archive before the bytes are detached.
std::vector<std::uint8_t> StoreBinary(const Exchange& write)
{
    CMemFile file;
    {
        CXBinStoreArchive ar;
        ar.OpenStream(&file);
        ar.WriteHeader();
        ar.ObjectBegin("Object");
        write(ar);
        ar.ObjectEnd();
        ar.Finalize();
    }
    return file.Detach();
}

void ReadBinary(const std::vector<std::uint8_t>& bytes, const Exchange& read)
{
    CXBinReadArchive ar;
    ASSERT_TRUE(ar.OpenBuffer(bytes));
    ASSERT_TRUE(ar.ObjectBegin("Object"));
    read(ar);
}

TEST(OutlinesKeyed, BothKeyedFormsKeepPointsHandlesAndHandEditedStitches)
{
    COutlines original;
    original.m_nDigitizingState = 1;
    DigitizePoint* a = original.m_mainPoints.Append({0, 0}, PointKind::Corner);
    original.m_mainPoints.Append({120.5, 60.25}, PointKind::SmoothBezier);
    const DigitizePoint out({30, 40}, PointKind::BezierHandle);
    original.AttachAtPoint(a, nullptr, &out);
    original.m_bClosed = 1;
    original.m_nGroupNumber = 3;
    // Marks the stitches as edited by hand. The next test leaves this flag alone, and its stitches
    // are not written.
    original.m_nEditingStitches = 1;
    original.m_stitches = {CExpandedPoint(0, {1.5, 2}), CExpandedPoint(32, {3, 4})};

    struct Form {
        const char* name;
        std::function<std::vector<std::uint8_t>(const Exchange&)> store;
        std::function<void(const std::vector<std::uint8_t>&, const Exchange&)> read;
    };
    for (const Form& form : {Form{"xml", StoreXml, ReadXml}, Form{"binary", StoreBinary, ReadBinary}}) {
        SCOPED_TRACE(form.name);
        const auto bytes = form.store([&](CXArchive& ar) { EXPECT_TRUE(original.Serialize(ar)); });
        COutlines copy;
        form.read(bytes, [&](CXArchive& ar) { EXPECT_TRUE(copy.Serialize(ar)); });
        EXPECT_TRUE(copy.Equals(original));
        ASSERT_EQ(copy.m_mainPoints.size(), 2u);
        EXPECT_EQ(copy.m_mainPoints[1]->GetPoint(), CPoint2D(120.5, 60.25));
        DigitizePoint* in = nullptr;
        DigitizePoint* handle = nullptr;
        // Handles come back as incoming first, outgoing second. The point (30, 40) was attached as
        // the outgoing one, so it must turn up in the second pointer.
        copy.FindAttachedAtPoint(copy.m_mainPoints[0], &in, &handle);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->GetPoint(), CPoint2D(30, 40));
    }
}

TEST(OutlinesKeyed, AnObjectWithoutEditedStitchesKeepsNone)
{
    COutlines original;
    original.m_mainPoints.Append({0, 0}, PointKind::Corner);
    // Four stitches exist but m_nEditingStitches is not set, so neither the text nor the copy may
    // contain them. The group number is untouched as well, and its key is left out.
    original.m_stitches.resize(4);
    const auto bytes = StoreXml([&](CXArchive& ar) { original.Serialize(ar); });
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find("StitchList"), std::string::npos);
    EXPECT_EQ(text.find("GroupNum"), std::string::npos);
    COutlines copy;
    ReadXml(bytes, [&](CXArchive& ar) { copy.Serialize(ar); });
    EXPECT_TRUE(copy.m_stitches.empty());
    EXPECT_EQ(copy.m_nColorCount, 1);
}

TEST(KeyedColor, TheColourAndItsNeedlePatternTravelInBothForms)
{
    CColorInfo color;
    color.m_nColor = 0x3366CC;
    color.m_strType = "Chart";
    color.m_nCode = 1147;
    color.m_strName = "Slate";
    color.m_nColorIndex = 5;
    CNeedlePattern pattern;
    pattern.SetLength(3);
    pattern.SetNeedle(0, 2);
    pattern.SetNeedle(2, 7);
    pattern.m_nRepeatMove = 4;
    color.SetNeedlePattern(&pattern);
    // The result is 1 when the colour element was written or read. The last test gets 0 for an
    // element that is not there.
    const Exchange write = [&](CXArchive& ar) { EXPECT_EQ(SerializeKeyedColor(ar, "Color", color), 1); };

    const auto xml = StoreXml(write);
    const std::string text(xml.begin(), xml.end());
    // The needle keys count from 1: Needle3 belongs to index 2 of the pattern of length 3.
    for (const char* key :
        {"RGB", "type", "code", "name", "ColorIndex", "shuttle.repeat", "Needle3", "shuttle.repeatmove"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
    EXPECT_EQ(text.find("ColorRefIdx"), std::string::npos) << "a reference index of 0 is not written";

    for (const auto& [name, bytes, read] :
        {std::tuple{"xml", xml, &ReadXml}, std::tuple{"binary", StoreBinary(write), &ReadBinary}}) {
        SCOPED_TRACE(name);
        CColorInfo copy;
        // The source has reference index 0, which is not written. Starting the copy at 9 tells a
        // value left alone from one reset to 0.
        copy.m_nColorRefIdx = 9;
        read(bytes, [&](CXArchive& ar) { EXPECT_EQ(SerializeKeyedColor(ar, "Color", copy), 1); });
        EXPECT_EQ(copy.m_nColor, 0x3366CC);
        EXPECT_EQ(copy.m_strType, "Chart");
        EXPECT_EQ(copy.m_nCode, 1147);
        EXPECT_EQ(copy.m_strName, "Slate");
        EXPECT_EQ(copy.m_nColorIndex, 5);
        EXPECT_EQ(copy.m_nColorRefIdx, 9) << "a missing reference index leaves the colour's own";
        ASSERT_NE(copy.GetNeedlePattern(), nullptr);
        EXPECT_EQ(*copy.GetNeedlePattern(), pattern);
    }
}

TEST(KeyedColor, AColourWrittenUnderTheEarlierKeysKeepsItsDetails)
{
    // The record is written by hand with Index, Code, Chart and Name, where the current writer
    // uses ColorIndex, code, type and name. The reader must accept both sets, and the text under
    // Chart has to end up in m_strType.
    const auto bytes = StoreXml([](CXArchive& ar) {
        ASSERT_TRUE(ar.ObjectBegin("Color"));
        int rgb = 0x3366CC, index = 5, code = 1147;
        std::string chart = "Chart", name = "Slate";
        ar.Value("RGB", rgb);
        ar.Value("Index", index);
        ar.Value("Code", code);
        ar.Value("Chart", chart);
        ar.Value("Name", name);
        ar.ObjectEnd();
    });
    CColorInfo color;
    ReadXml(bytes, [&](CXArchive& ar) { EXPECT_EQ(SerializeKeyedColor(ar, "Color", color), 1); });
    EXPECT_EQ(color.m_nColor, 0x3366CC);
    EXPECT_EQ(color.m_strType, "Chart");
    EXPECT_EQ(color.m_nCode, 1147);
    EXPECT_EQ(color.m_strName, "Slate");
    EXPECT_EQ(color.m_nColorIndex, 5);
}

TEST(KeyedColor, AMissingElementLeavesTheColourAsItWas)
{
    // The empty callback leaves an "Object" element with no colour in it.
    const auto bytes = StoreXml([](CXArchive&) {});
    CColorInfo color;
    color.m_nColor = 0x112233;
    ReadXml(bytes, [&](CXArchive& ar) { EXPECT_EQ(SerializeKeyedColor(ar, "Color", color), 0); });
    EXPECT_EQ(color.m_nColor, 0x112233);
    EXPECT_EQ(color.GetNeedlePattern(), nullptr);
}

} // namespace
} // namespace corvantia
