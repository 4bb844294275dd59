/*
 * Checks the parameter records that are saved with a design: what each stream schema carries, how
 * identifiers and presets are made, and how the width table is interpolated. Most tests write a
 * record into a memory buffer and read it back through the same Serialize method, whose direction
 * depends on the stream. The clock and the host are set globally, so the tests that replace them
 * put null back before their local objects go away.
 */
#include "generator/params/AdvColWidthParams.h"
#include "generator/params/LetterParams.h"
#include "generator/params/ParamClasses.h"
#include "generator/support/BufferStream.h"
#include "platform/host/WindowlessHost.h"
#include "platform/serial/Archive.h"
#include "platform/serial/File.h"
#include "platform/settings/SettingsProfile.h"
#include "platform/time/Clock.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace corvantia {
namespace {

using test::BufferStream;

// A stream made without bytes is written to, and one made from bytes is read. No bytes may be left
// over, which shows that reading and writing agree on the layout of the schema.
template <class Record> void RoundTrip(Record& from, Record& to, int schema)
{
    BufferStream out;
    from.Serialize(out, schema);
    BufferStream in(out.bytes());
    to.Serialize(in, schema);
    EXPECT_EQ(in.unread(), 0u);
}

TEST(ShadowParams, OlderSchemasKeepOnlyWhatTheyCarry)
{
    CShadowParams shadow(7.5, 1, 2, 3, 4);
    shadow.m_dShadowOffset = 40.0;
    shadow.m_dShadowAngle = 10.0;
    // The nines differ from the values saved, so a field the old schema does not carry can be told
    // from one that was loaded: m_nAlternate is still 9 afterwards. Offset and angle come out as
    // 25 and -45, not as the saved 40 and 10.
    CShadowParams loaded(0.0, 9, 9, 9, 9);
    RoundTrip(shadow, loaded, 1);
    EXPECT_EQ(loaded.m_dShadowOverlap, 7.5);
    EXPECT_EQ(loaded.m_dShadowOffset, 25.0);
    EXPECT_EQ(loaded.m_dShadowAngle, -45.0);
    EXPECT_EQ(loaded.m_nAlternate, 9);
    EXPECT_EQ(loaded.m_bPending, 1);

    CShadowParams current;
    RoundTrip(shadow, current, CShadowParams::kSchema);
    EXPECT_EQ(current.m_nStitchTop, 4);
    // The identifier is loaded as it was saved, so a reloaded shadow keeps its identity.
    EXPECT_EQ(current.m_nUniqueId, shadow.m_nUniqueId);
}

TEST(ShadowParams, TheIdentifierComesFromTheClock)
{
    ManualClock clock;
    std::tm local{};
    // Years count from 1900 and months from 0, so this is 4 March 2026, 05:06:07.
    local.tm_year = 126;
    local.tm_mon = 2;
    local.tm_mday = 4;
    local.tm_hour = 5;
    local.tm_min = 6;
    local.tm_sec = 7;
    // Lets mktime work out daylight saving itself, so the local hour stays 5 in whatever time zone
    // the test runs.
    local.tm_isdst = -1;
    clock.Set(std::chrono::system_clock::from_time_t(std::mktime(&local)));
    // A time_t has whole seconds only, so the fraction is added separately.
    clock.Advance(std::chrono::milliseconds(250));
    SetCurrentClock(&clock);
    const std::uint32_t id = MakeShadowUniqueId();
    SetCurrentClock(nullptr);
    // The stamp uses month, day and time but not the year, and comes to 8049967 here. The 250
    // milliseconds enter as 25, which makes the identifier (8049967 * 64 + 25) * 2 = 1030395826.
    const std::uint32_t stamp = ((3u * 713 + 4 * 23 + 5) * 60 + 6) * 60 + 7;
    EXPECT_EQ(id, ((stamp << 6) + 25u) * 2);
}

TEST(LetterParam, SchemaOneStreamsLoadWithCentredJustification)
{
    // The old layout is put together by hand, because the class refuses to write schema 1: a text,
    // seven integers, fourteen doubles and two integers, in that order.
    BufferStream out;
    std::string text = "AB";
    out.Text(text);
    for (int value : {1, 0, 1, 0, 1, 3, 0}) {
        // A copy is needed because the stream's methods take a variable they can also read into.
        std::int32_t v = value;
        out.Int32(v);
    }
    // The doubles run from 10 to 23, so a value tells its place: the line pitch is the first and
    // m_monogramHeight[2] the last.
    for (int i = 0; i < 14; ++i) {
        double d = 10.0 + i;
        out.Double(d);
    }
    for (std::int32_t v : {5, 6}) {
        out.Int32(v);
    }
    CLetterParam letter;
    // Set to something other than the expected 1, so that the check below proves that loading
    // changed it.
    letter.m_nJustification = 2;
    BufferStream in(out.bytes());
    letter.Serialize(in, 1);
    EXPECT_EQ(in.unread(), 0u);
    EXPECT_EQ(letter.m_strText, "AB");
    EXPECT_EQ(letter.m_nJustification, 1);
    EXPECT_EQ(letter.m_nBaselineKind, 3);
    EXPECT_EQ(letter.m_dLinePitch, 10.0);
    EXPECT_EQ(letter.m_monogramHeight[2], 23.0);
    EXPECT_EQ(letter.m_nFabricSize, 6);

    BufferStream refused;
    EXPECT_THROW(letter.Serialize(refused, 1), BufferStream::Failure) << "schema 1 cannot be written";
    CLetterParam copy;
    letter.m_nStitchOrder = 33;
    RoundTrip(letter, copy, CLetterParam::kSchema);
    EXPECT_EQ(copy.m_nStitchOrder, 33);
    EXPECT_EQ(copy.m_nJustification, 1);
}

TEST(AdvColWidthParams, PresetsAndLinks)
{
    CAdvColWidthParams table;
    EXPECT_EQ(table.m_widthTable[12].width, 195.0);
    EXPECT_TRUE(table.PercentsLinked());
    // One row whose two percentages differ is enough to break the link.
    table.m_widthTable[3].percentY = 90.0;
    EXPECT_FALSE(table.PercentsLinked());
    table.SetLinks(true, false);
    // Only the flag for separate amounts remains, since the percentages were asked to be linked.
    EXPECT_EQ(table.m_nLinkFlags, CAdvColWidthParams::kAmountYApart);
    table.SetPreset(0);
    EXPECT_EQ(table.m_widthTable[8].width, 85.0);
    table.SetPreset(300);
    EXPECT_EQ(table.m_widthTable[12].width, 125.0);
    CAdvColWidthParams loaded;
    RoundTrip(table, loaded, 2);
    EXPECT_EQ(loaded.m_nPreset, 300);
    EXPECT_EQ(loaded.m_nLinkFlags, table.m_nLinkFlags);
}

// Two capital digits per byte, the high half first: 47 becomes "2F".
std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    for (std::uint8_t b : bytes) {
        constexpr char kDigits[] = "0123456789ABCDEF";
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

TEST(AdvColWidthParams, LookupInterpolatesBetweenTheRowsAroundAWidth)
{
    CAdvColWidthParams table; // rows at the widths 15, 30, ... 195
    // Each column gets its own slope, so that mixed-up columns or rows would show in the results.
    for (std::size_t i = 0; i < CAdvColWidthParams::kRowCount; ++i) {
        CAdvColWidthParams::Row& row = table.m_widthTable[i];
        row.percentX = 100.0 + 10.0 * static_cast<double>(i);
        row.percentY = 90.0 - static_cast<double>(i);
        row.amountX = 4.0 + static_cast<double>(i);
        row.amountY = -4.0;
    }
    struct Case {
        double width;
        double percentX;
        double percentY;
        double amountX;
        double amountY;
    };
    // Width 190 lies between row 11 at 180 and row 12 at 195, two thirds of the way, so percentX
    // is 100 + 10 * 11.667. Below the first row only the amounts shrink: at 7.5 they are halved
    // from 4 to 2 and from -4 to -2, while the percentages stay at 100 and 90.
    const Case cases[] = {
        {0.0, 100.0, 100.0, 0.0, 0.0}, // no width: no change
        {-3.0, 100.0, 100.0, 0.0, 0.0}, {7.5, 100.0, 90.0, 2.0, -2.0}, // the first row's amounts shrink towards width 0
        {15.0, 100.0, 90.0, 4.0, -4.0}, // a row's own width gives that row
        {22.5, 105.0, 89.5, 4.5, -4.0}, // halfway between the first two rows
        {190.0, 100.0 + 10.0 * (11 + 2.0 / 3.0), 90.0 - (11 + 2.0 / 3.0), 4.0 + 11 + 2.0 / 3.0, -4.0},
        {195.0, 220.0, 78.0, 16.0, -4.0}, {500.0, 220.0, 78.0, 16.0, -4.0}, // beyond the table the last row holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const CAdvColWidthParams::Factors f = table.Lookup(c.width);
        EXPECT_DOUBLE_EQ(f.percentX, c.percentX);
        EXPECT_DOUBLE_EQ(f.percentY, c.percentY);
        EXPECT_DOUBLE_EQ(f.amountX, c.amountX);
        EXPECT_DOUBLE_EQ(f.amountY, c.amountY);
    }
}

TEST(AdvColWidthParams, AStoredPresetReplacesTheBuiltInOneOnlyWhenAskedAndWhole)
{
    RegisterStitchParamClasses();
    const testing::TempFolder scratch;
    const std::filesystem::path& folder = scratch.Path();
    WindowlessHost host(folder, folder, folder);
    SetCurrentHost(&host);

    CAdvColWidthParams stored;
    stored.SetPreset(2);
    // This one changed value tells the stored table from the built-in one, which has 100 here.
    stored.m_widthTable[0].percentX = 120.0;
    CMemFile file;
    {
        // The inner block ends the archive before the bytes are taken from the file, so that
        // nothing is left in its buffer.
        CArchive archive(&file, CArchive::store);
        archive.WriteObject(&stored);
    }
    const std::vector<std::uint8_t> bytes = file.Detach();
    constexpr std::string_view kSection = "Software\\Varno";
    // The size counts bytes, not hexadecimal digits, so it is half the length of the text stored
    // next to it.
    host.Profile().WriteInt(kSection, "AdvColWidthSize2a", static_cast<int>(bytes.size()));
    host.Profile().WriteString(kSection, "AdvColWidthData2a", Hex(bytes));

    CAdvColWidthParams table;
    table.SetPreset(2);
    EXPECT_EQ(table.m_widthTable[0].percentX, 100.0) << "without the switch the built-in preset stays";
    table.SetPreset(2, true);
    EXPECT_EQ(table.m_widthTable[0].percentX, 120.0);
    table.SetPreset(0, true);
    EXPECT_EQ(table.m_widthTable[0].width, 14.0) << "kind 0 never reads a stored table";

    // Cut short, not hexadecimal, and an unknown class name of the right length.
    const std::string whole = Hex(bytes);
    // Digits 16 to 23 are bytes 8 to 11 and lie within the class name, so the third text keeps its
    // length but names another class. The stored size is left alone and no longer fits the
    // shortened text.
    for (const std::string& damaged :
        {whole.substr(0, 20), "zz" + whole.substr(2), whole.substr(0, 16) + "58585858" + whole.substr(24)}) {
        host.Profile().WriteString(kSection, "AdvColWidthData2a", damaged);
        table.SetPreset(2, true);
        EXPECT_EQ(table.m_widthTable[0].percentX, 100.0);
        // The table held preset 0 with a first width of 14 before this loop, so 9 shows that the
        // built-in preset 2 was really loaded in place of the damaged one.
        EXPECT_EQ(table.m_widthTable[0].width, 9.0);
    }
    SetCurrentHost(nullptr);
}

} // namespace
} // namespace corvantia
