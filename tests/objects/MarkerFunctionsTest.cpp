/*
 * Checks the marker objects, which carry a value for the machine instead of sewing. Values go
 * through the class archive at current and older layouts, through the keyed XML and binary forms,
 * and in from the project defaults. Several tests look at the raw bytes or edit the XML text
 * between writing and reading, because they fix where a value is stored as well as that it
 * survives.
 */
#include "ArchiveHelpers.h"

#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineTexts.h"
#include "objects/functions/MarkerFunctions.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleSubRecords.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

using testing::Load;
using testing::Store;

// Registers both class groups on each call, so a test may use it several times and registration
// has to bear repeating. A downRev of -1 writes the current layout; a small index such as 2 or 3
// writes for an older version.
template <class T> std::unique_ptr<T> MarkerRoundTrip(const T& marker, int downRev = -1)
{
    RegisterObjectBaseClasses();
    RegisterMarkerFunctionClasses();
    return testing::RoundTrip(marker, downRev);
}

TEST(MarkerFunctions, ValuesTravelWithTheMarker)
{
    CScale scale;
    scale.m_nX = 12000;
    scale.m_nY = 8000;
    const auto copy = MarkerRoundTrip(scale);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetX(), 12000);
    EXPECT_EQ(copy->GetY(), 8000);
    EXPECT_TRUE(copy->Equals(scale));
    EXPECT_EQ(copy->ObjectType(), ObjectTypeCode::kScale);

    // The scale's own words follow the design object part, x first.
    const auto bytes = Store([&](CArchive& ar) { scale.Serialize(ar); });
    // The indexes below count back from an unsigned size, so a shorter buffer would wrap round and
    // read far out of range.
    ASSERT_GE(bytes.size(), 4u);
    // Both words are little-endian. 12000 is 0x2EE0, stored as E0 2E, so 224 + 46 * 256 gives
    // 12000 again; 8000 is 0x1F40, stored as 40 1F.
    EXPECT_EQ(bytes[bytes.size() - 4] | bytes[bytes.size() - 3] << 8, 12000);
    EXPECT_EQ(bytes[bytes.size() - 2] | bytes[bytes.size() - 1] << 8, 8000);

    CStop stop;
    // The stop keeps all 32 bits, so -2 is stored as 0xFFFFFFFE, while GetValue gives only the low
    // 16 bits, 0xFFFE or 65534. Code that needs the sign must use the stored value.
    stop.SetValue(-2);
    EXPECT_EQ(stop.GetStoredValue(), 0xFFFFFFFEu);
    EXPECT_EQ(stop.GetValue(), 0xFFFE);
    EXPECT_EQ(MarkerRoundTrip(stop)->GetStoredValue(), 0xFFFFFFFEu);

    CPragma pragma;
    pragma.SetValue(200);
    EXPECT_EQ(MarkerRoundTrip(pragma)->GetValue(), 200);
}

TEST(MarkerFunctions, OlderVersionsGetWhatTheyKnow)
{
    CRepeatBegin repeat;
    repeat.m_nValue = 5;
    // Measures the design object part alone, at the same version as the marker. The expected sizes
    // below are therefore differences and stay valid if that part itself grows.
    const auto base
        = [&](int downRev) { return Store([&](CArchive& ar) { repeat.COutlines::Serialize(ar); }, downRev).size(); };
    const auto marker = [&](int downRev) { return Store([&](CArchive& ar) { repeat.Serialize(ar); }, downRev).size(); };
    EXPECT_EQ(marker(2), 0u); // that version does not know the marker
    // The 4 bytes are the 32-bit schema number written ahead of the design object part.
    EXPECT_EQ(marker(3), 4 + base(3)); // layout 1: the design object part alone
    EXPECT_EQ(marker(-1), 4 + base(-1) + 2); // layout 2 adds the 16-bit value
    // A rotation stored without its value loads as 0.
    CRotation rotation;
    rotation.m_nValue = 900;
    // Builds a layout 1 record by hand: the schema number, then the design object part. The 900
    // set above is never written, so the reader has to supply the value itself.
    const auto bytes = Store([&](CArchive& ar) {
        ar << std::uint32_t{COutlines::CurrentSchema};
        rotation.COutlines::Serialize(ar);
    });
    CRotation read;
    Load(bytes, [&](CArchive& ar) {
        // The bytes hold no class tag from which the archive could learn the layout, so it is set
        // here before reading.
        ar.SetObjectSchema(1);
        read.Serialize(ar);
    });
    EXPECT_EQ(read.GetValue(), 0);
}

TEST(MarkerFunctions, MarkersMakeNoStitchesExceptTheVectorUnit)
{
    RegisterOutlineTexts();
    CStop stop;
    stop.m_stitches.resize(3);
    stop.GenerateStitches(1);
    EXPECT_EQ(stop.m_stitches.size(), 3u); // left as they are: a marker makes none
    EXPECT_EQ(stop.GetName(), "Machine Stop");
    EXPECT_EQ(CPragma().IsStitchObject(), 0);
    EXPECT_EQ(CStop().IsStitchObject(), 0);
    EXPECT_EQ(CVectorUnit().IsStitchObject(), 1);
    EXPECT_EQ(CStop().GetKindName(), "function.Stop");
    EXPECT_EQ(CRotation().GetKindName(), "");
    EXPECT_EQ(CStupfel().GetCapabilities(), 1u);
}

TEST(MarkerFunctions, StyleValuesTravelInsideTheStyleOfTheKeyedForm)
{
    CPragma pragma;
    pragma.SetValue(200);
    CStop stop;
    stop.SetValue(-2);
    CStupfel stupfel;
    stupfel.SetValue(3);
    CThreadFeed feed;
    feed.SetValue(9);
    // Each value has its own field of the style's machine-function values.
    EXPECT_EQ(pragma.Style().HasTextValueParams(), true);
    for (const testing::KeyedForm form : {testing::KeyedForm::Xml, testing::KeyedForm::Binary}) {
        CPragma pragmaCopy;
        testing::KeyedRoundTrip(pragma, pragmaCopy, form);
        EXPECT_EQ(pragmaCopy.GetValue(), 200);
        CStop stopCopy;
        testing::KeyedRoundTrip(stop, stopCopy, form);
        // All 32 bits have to survive the keyed forms as well, not just the 16 that GetValue
        // shows.
        EXPECT_EQ(stopCopy.GetStoredValue(), 0xFFFFFFFEu);
        CStupfel stupfelCopy;
        testing::KeyedRoundTrip(stupfel, stupfelCopy, form);
        EXPECT_EQ(stupfelCopy.GetValue(), 3);
        CThreadFeed feedCopy;
        testing::KeyedRoundTrip(feed, feedCopy, form);
        EXPECT_EQ(feedCopy.GetValue(), 9);
    }
    // The style carries the value under its own key: it survives without the element beside the style.
    std::string styleOnly = testing::KeyedXml(feed);
    const std::size_t from = styleOnly.find("<function.ThreadFeed.Value>");
    const std::string closing = "</function.ThreadFeed.Value>";
    // Erasing from npos would throw, so a missing element has to stop the test here, with the text
    // shown.
    ASSERT_NE(from, std::string::npos) << styleOnly;
    // The length runs from the start of the opening tag to the end of the closing one, so the
    // whole element goes and the XML stays well formed.
    styleOnly.erase(from, styleOnly.find(closing) + closing.size() - from);
    CThreadFeed fromStyle;
    testing::ReadKeyedXml(styleOnly, fromStyle);
    EXPECT_EQ(fromStyle.GetValue(), 9) << styleOnly;

    // A file that kept the value beside the style alone still gives it.
    CThreadFeed plain;
    std::string older = testing::KeyedXml(plain);
    const std::size_t at = older.find("<function.ThreadFeed.Value>");
    ASSERT_NE(at, std::string::npos) << older;
    // The replaced range starts at the opening tag and stops before the closing one, which is why
    // the new text repeats the opening tag. The style still holds the unset value, so reading 12
    // shows that the element beside it is taken into account.
    older.replace(at, older.find("</function.ThreadFeed.Value>") - at, "<function.ThreadFeed.Value>12");
    CThreadFeed fromOlder;
    testing::ReadKeyedXml(older, fromOlder);
    EXPECT_EQ(fromOlder.GetValue(), 12);
}

TEST(MarkerFunctions, NewMarkersTakeTheValuesOfTheDefaultsStyle)
{
    CPrjDefaults defaults;
    CStyleTextValueParams& values = *defaults.DefaultStyle.GetTextValueParams();
    // The thread feed takes only the low byte of the default, so 0x1207 gives 0x07.
    values.ThreadFeedValue = 0x1207;
    values.Function = 44;
    // A negative count keeps its sign bits in the stop's 32-bit value: -3 becomes 0xFFFFFFFD.
    values.Count = -3;
    values.StupfelValue = 1;
    EXPECT_EQ(CThreadFeed(&defaults).GetValue(), 0x07);
    EXPECT_EQ(CPragma(&defaults).GetValue(), 44);
    EXPECT_EQ(CStop(&defaults).GetStoredValue(), 0xFFFFFFFDu);
    EXPECT_EQ(CStupfel(&defaults).GetValue(), 1);
    EXPECT_EQ(CThreadFeed().GetValue(), 0);
}

} // namespace
} // namespace corvantia
