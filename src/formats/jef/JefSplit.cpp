#include "formats/jef/JefDesign.h"
#include "formats/jef/JefHoops.h"

#include <algorithm>
#include <cstring>

namespace corvantia {

using namespace Jef;

namespace {

/// Two-area hoop parts hold at most this many stitch units.
constexpr int kMaxPartUnits = 100000;
/// The centres of the two 200 mm areas of the two-area hoop lie 40 mm above and below its centre.
constexpr int kAreaOffset = 400;

enum class RecordKind { Stitch, ColorChange, Move, End, Other, Truncated };

/// One record of JEF stitch data: a stitch of two bytes, or an escape with its code and, for colour changes and
/// moves, two bytes of movement.
struct Record {
    RecordKind kind = RecordKind::Truncated;
    int dx = 0;
    int dyUp = 0;
    std::size_t size = 0;
};

Record ReadRecord(std::span<const std::uint8_t> data, std::size_t at)
{
    if (at + 2 > data.size())
        return {};
    const std::uint8_t first = data[at];
    const std::uint8_t code = data[at + 1];
    if (first != kEscape)
        return {RecordKind::Stitch, static_cast<std::int8_t>(first), static_cast<std::int8_t>(code), 2};
    if (code == kEnd)
        return {RecordKind::End, 0, 0, 2};
    if (code == kColorChange || code == kMove || code == kMoveAlt) {
        if (at + 4 > data.size())
            return {};
        return {code == kColorChange ? RecordKind::ColorChange : RecordKind::Move,
            static_cast<std::int8_t>(data[at + 2]), static_cast<std::int8_t>(data[at + 3]), 4};
    }
    return {RecordKind::Other, 0, 0, 2};
}

/// The needle's place (y downward) and the colour changes passed while walking stitch data.
struct Walk {
    std::size_t at = 0;
    int x = 0;
    int y = 0;
    int colorChanges = 0;

    void Take(const Record& r)
    {
        x += r.dx;
        y -= r.dyUp;
        at += r.size;
    }
};

/// Walks from the start up to the byte offset of unit, summing every movement; false at an end record or where
/// the data stops first.
bool WalkTo(std::span<const std::uint8_t> data, std::size_t unit, Walk& walk)
{
    while (walk.at < 2 * unit) {
        const Record r = ReadRecord(data, walk.at);
        if (r.kind == RecordKind::End || r.kind == RecordKind::Truncated)
            return false;
        if (r.kind == RecordKind::ColorChange)
            ++walk.colorChanges;
        walk.Take(r);
    }
    return true;
}

/// Turns the record at cut into the end record and drops what follows it.
void EndAt(std::vector<std::uint8_t>& out, std::size_t cut)
{
    out[cut + 1] = kEnd;
    out.resize(cut + 2);
}

} // namespace

bool CJefDesignEx::LoadCut(
    std::vector<std::uint8_t> data, int firstColor, int colors, int hoopCode, bool withValues, CJefDesignEx& part) const
{
    if (firstColor < 0 || colors <= 0 || firstColor + colors > Colors())
        return false;
    CJefDesignEx cut;
    cut.m_header = m_header;
    cut.m_header.colors = static_cast<std::uint32_t>(colors);
    cut.m_header.stitchUnits = static_cast<std::uint32_t>(data.size() / 2);
    cut.m_header.hoopCode = hoopCode;
    JefExtentTracker tracker;
    for (std::size_t at = 0; at < data.size();) {
        const Record r = ReadRecord(data, at);
        if (r.kind == RecordKind::Truncated)
            break;
        tracker.Move(r.dx, r.dyUp);
        at += r.size;
    }
    cut.m_header.SetExtents(tracker.Extents());
    cut.m_colorCodes.assign(m_colorCodes.begin() + firstColor, m_colorCodes.begin() + firstColor + colors);
    cut.m_colorTypes.assign(m_colorTypes.begin() + firstColor, m_colorTypes.begin() + firstColor + colors);
    cut.m_records.assign(static_cast<std::size_t>(colors), JefThreadRecord{});
    cut.m_colorValues.assign(static_cast<std::size_t>(colors), -1);
    for (int i = 0; i < colors; ++i) {
        const std::size_t from = static_cast<std::size_t>(firstColor + i);
        if (from < m_records.size() && m_records[from].used) {
            cut.m_records[i] = m_records[from];
            ++cut.m_usedRecords;
        }
        if (withValues)
            cut.m_colorValues[i] = from < m_colorValues.size() && m_colorValues[from] != -1 ? m_colorValues[from] : 0;
    }
    cut.m_colorValuesOn = withValues;
    cut.m_stitches = std::move(data);
    cut.m_loaded = true;
    std::vector<std::uint8_t> image(static_cast<std::size_t>(cut.GetPartSize()));
    const int written = cut.WritePart(image.data(), static_cast<int>(image.size()));
    if (written <= 0 || !part.LoadPart(image.data(), written))
        return false;
    part.m_colorValuesOn = withValues;
    return true;
}

bool CJefDesignEx::ExtractPart(int fromUnit, int toUnit, int startX, int startY, CJefDesignEx& part) const
{
    if (!m_loaded)
        return false;
    const int cap = std::min(StitchUnits(), kMaxPartUnits);
    if (fromUnit < 0 || toUnit - fromUnit <= 0 || toUnit - fromUnit > cap)
        return false;
    const std::span<const std::uint8_t> data = m_stitches;
    Walk walk;
    if (!WalkTo(data, static_cast<std::size_t>(fromUnit), walk))
        return false;
    // The colour in effect at the cut is the one the last colour change before it chose.
    const int firstColor = walk.colorChanges;
    for (;;) {
        const Record r = ReadRecord(data, walk.at);
        if (r.kind == RecordKind::Move || r.kind == RecordKind::ColorChange) {
            walk.Take(r);
            continue;
        }
        if (r.kind == RecordKind::Stitch)
            walk.Take(r);
        break;
    }
    std::vector<std::uint8_t> out;
    out.reserve(2 * static_cast<std::size_t>(cap));
    WriteJefMove(startX, startY, walk.x, walk.y, out);

    int changes = 0;
    std::size_t cut = 0;
    bool hasCut = false, cutAtColorChange = false, ended = false, afterColorChange = false;
    while (walk.at < 2 * static_cast<std::size_t>(toUnit)) {
        const Record r = ReadRecord(data, walk.at);
        if (r.kind == RecordKind::Truncated)
            break;
        if (r.kind == RecordKind::ColorChange) {
            ++changes;
            cut = out.size();
            hasCut = cutAtColorChange = true;
        } else if (r.kind == RecordKind::Move && !afterColorChange) {
            cut = out.size();
            hasCut = true;
            cutAtColorChange = false;
        }
        out.insert(out.end(), data.begin() + walk.at, data.begin() + walk.at + r.size);
        walk.at += r.size;
        if (r.kind == RecordKind::End) {
            hasCut = false;
            ended = true;
            break;
        }
        afterColorChange = r.kind == RecordKind::ColorChange;
    }
    if (hasCut) {
        if (cutAtColorChange)
            --changes;
        EndAt(out, cut);
    } else if (!ended) {
        out.insert(out.end(), {kEscape, kEnd});
    }
    return LoadCut(std::move(out), firstColor, changes + 1, kHoop200x200, false, part);
}

bool CJefDesignEx::ExtractPiece(
    int maxUnits, int maxColours, int* position, int startX, int startY, CJefDesignEx& piece) const
{
    if (!m_loaded || !position || maxUnits <= 0 || maxColours <= 0)
        return false;
    if (*position < 0)
        *position = 0;
    if (*position > StitchUnits())
        return false;
    const std::span<const std::uint8_t> data = m_stitches;
    Walk walk;
    if (!WalkTo(data, static_cast<std::size_t>(*position), walk))
        return false;
    // A piece that starts at a colour change sews in the colour that change selects.
    int firstColor = walk.colorChanges;
    for (;;) {
        const Record r = ReadRecord(data, walk.at);
        if (r.kind == RecordKind::ColorChange)
            ++firstColor;
        if (r.kind == RecordKind::Move || r.kind == RecordKind::ColorChange) {
            walk.Take(r);
            continue;
        }
        if (r.kind == RecordKind::Stitch)
            walk.Take(r);
        break;
    }
    std::vector<std::uint8_t> out;
    WriteJefMove(startX, startY, walk.x, walk.y, out);
    // Room for the records of the piece, always keeping two bytes for its end record and, however long the move
    // to its start, room for one more record, so that every piece advances.
    const std::size_t limit
        = std::max(2 * static_cast<std::size_t>(std::min(StitchUnits(), maxUnits)), out.size() + 6) - 2;

    int changes = 0;
    std::size_t cut = 0;
    bool hasCut = false, cutAtColorChange = false, ended = false, afterColorChange = false;
    for (;;) {
        const Record r = ReadRecord(data, walk.at);
        if (r.kind == RecordKind::Truncated || (r.kind != RecordKind::End && out.size() + r.size > limit))
            break;
        const int unit = static_cast<int>(walk.at / 2);
        if (r.kind == RecordKind::ColorChange) {
            ++changes;
            cut = out.size();
            hasCut = cutAtColorChange = true;
            *position = unit;
            if (changes + 1 > maxColours)
                break;
        } else if (r.kind == RecordKind::Move && !afterColorChange) {
            cut = out.size();
            hasCut = true;
            cutAtColorChange = false;
            *position = unit;
        }
        out.insert(out.end(), data.begin() + walk.at, data.begin() + walk.at + r.size);
        walk.at += r.size;
        if (r.kind == RecordKind::End) {
            hasCut = false;
            ended = true;
            *position = static_cast<int>(walk.at / 2);
            break;
        }
        afterColorChange = r.kind == RecordKind::ColorChange;
    }
    if (hasCut) {
        if (cutAtColorChange)
            --changes;
        if (cut == out.size())
            out.insert(out.end(), {kEscape, kEnd});
        else
            EndAt(out, cut);
    } else if (!ended) {
        // Only stitches since the start: the piece ends where its room did, and the next goes on from there.
        out.insert(out.end(), {kEscape, kEnd});
        *position = static_cast<int>(walk.at / 2);
    }
    return LoadCut(std::move(out), firstColor, changes + 1, m_header.hoopCode, true, piece);
}

bool CJefDocument::SplitForTwoAreaHoop(int splitUnit)
{
    m_upper.Reset();
    m_lower.Reset();
    if (!m_loaded || splitUnit < 0)
        return false;
    const CJefMachine anyMachine(CJefMachine::kAnyMachine);
    const auto cutArea = [&](int from, int to, int startY, CJefDesignEx& area) {
        if (!ExtractPart(from, to, 0, startY, area) || !anyMachine.DesignFitsHoop(area, kHoop200x200))
            return false;
        area.SetHoopCode(kHoop200x200);
        return true;
    };
    const bool ok = (splitUnit == 0 || cutArea(0, splitUnit, -kAreaOffset, m_upper))
        && (splitUnit >= StitchUnits() || cutArea(splitUnit, StitchUnits(), kAreaOffset, m_lower));
    if (!ok) {
        m_upper.Reset();
        m_lower.Reset();
    }
    return ok;
}

} // namespace corvantia
