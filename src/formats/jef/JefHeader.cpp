/*
 * Converts the design header between its fields and its fixed little-endian layout, and fills in
 * the fields derived from other data. Read takes the fields in file order and Write puts them at
 * fixed offsets, so a change to one needs the same change in the other. SetExtents keeps the
 * stored hoop margins in step with the extents, and StampDate sets the date text from the current
 * clock.
 */
#include "formats/jef/JefLayout.h"

#include "platform/io/ByteReader.h"
#include "platform/time/Clock.h"

#include <cstdio>
#include <ctime>

namespace corvantia {

namespace {

// Half widths and half heights, measured from the centre as the extents are.
constexpr int kField110 = 550;
constexpr int kField50 = 250;
constexpr int kField140Wide = 700;
constexpr int kField140High = 1000;

// Gives the room left on each side, or -1 four times if the design sticks out on any side; a
// margin of 0 still fits. Extents of 300, 200, 300, 200 leave 250, 350, 250, 350 in a field of
// half size 550, but with 250 the left side gives -50 and so all four are -1.
std::array<std::int32_t, 4> Margins(const JefExtents& e, int halfWidth, int halfHeight)
{
    std::array<std::int32_t, 4> m{halfWidth - e.left, halfHeight - e.top, halfWidth - e.right, halfHeight - e.bottom};
    for (std::int32_t v : m)
        if (v < 0)
            return {-1, -1, -1, -1};
    return m;
}

std::array<std::int32_t, 4> ReadFour(ByteReader& reader)
{
    std::array<std::int32_t, 4> v{};
    for (auto& value : v)
        value = reader.ReadI32LE();
    return v;
}

void PutFour(std::uint8_t* at, const std::array<std::int32_t, 4>& v)
{
    for (int i = 0; i < 4; ++i)
        PutU32(at + 4 * i, static_cast<std::uint32_t>(v[i]));
}

} // namespace

// Extents should be changed through here, since assigning the field alone leaves the four margin
// sets stale.
void JefHeader::SetExtents(const JefExtents& e)
{
    extents = e;
    margins110 = Margins(e, kField110, kField110);
    margins50 = Margins(e, kField50, kField50);
    margins140x200 = Margins(e, kField140Wide, kField140High);
    marginsCopy = margins140x200;
}

void JefHeader::StampDate()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(CurrentClock().Now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // Four year digits and five zero-padded pairs make 14 characters in local time. tm_year counts
    // from 1900 and tm_mon from 0, hence the additions.
    std::snprintf(text, sizeof text, "%4d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
        local.tm_hour, local.tm_min, local.tm_sec);
    // The terminating zero isn't copied: the stored date has a fixed length.
    for (int i = 0; i < Jef::kDateLength; ++i)
        date[i] = text[i];
}

JefHeader JefHeader::Read(ByteReader& reader)
{
    JefHeader h;
    h.stitchOffset = reader.ReadU32LE();
    h.version = reader.ReadU32LE();
    const auto dateBytes = reader.ReadSpan(Jef::kDateLength);
    for (int i = 0; i < Jef::kDateLength; ++i)
        h.date[i] = static_cast<char>(dateBytes[i]);
    h.groupMark = reader.ReadU8();
    h.sequenceNumber = reader.ReadU8();
    h.colors = reader.ReadU32LE();
    h.stitchUnits = reader.ReadU32LE();
    h.hoopCode = reader.ReadI32LE();
    const auto e = ReadFour(reader);
    h.extents = {e[0], e[1], e[2], e[3]};
    // Margins are taken as stored, not recomputed from the extents.
    h.margins110 = ReadFour(reader);
    h.margins50 = ReadFour(reader);
    h.margins140x200 = ReadFour(reader);
    h.marginsCopy = ReadFour(reader);
    return h;
}

// The caller must supply at least 116 bytes, as the last group of four starts at 100; the length
// of out isn't checked here.
void JefHeader::Write(std::span<std::uint8_t> out) const
{
    std::uint8_t* p = out.data();
    PutU32(p, stitchOffset);
    PutU32(p + 4, version);
    for (int i = 0; i < Jef::kDateLength; ++i)
        p[8 + i] = static_cast<std::uint8_t>(date[i]);
    p[22] = groupMark;
    p[23] = sequenceNumber;
    PutU32(p + 24, colors);
    PutU32(p + 28, stitchUnits);
    PutU32(p + 32, static_cast<std::uint32_t>(hoopCode));
    PutFour(p + 36, {extents.left, extents.top, extents.right, extents.bottom});
    PutFour(p + 52, margins110);
    PutFour(p + 68, margins50);
    PutFour(p + 84, margins140x200);
    PutFour(p + 100, marginsCopy);
}

} // namespace corvantia
