/*
 * Measures designs in one walk over their stitches and packs the totals into a fixed-size,
 * zero-filled byte record, low byte first. Two layouts share the leading offsets and differ in
 * total size and in where the colour data sits. The shadow file's content is a short header, the
 * record in its larger layout and then a thumbnail, and its name is derived from the design file's
 * name.
 */
#include "document/DesignCounters.h"

#include "document/ColorChanges.h"
#include "document/DesignImage.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "platform/numbers/Rounding.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>

namespace corvantia {

namespace {

/// Offsets shared by both layouts.
constexpr std::size_t kStitchesAt = 0;
constexpr std::size_t kColorChangesAt = 4;
constexpr std::size_t kObjectsAt = 8;
constexpr std::size_t kShortestAt = 12;
constexpr std::size_t kLongestAt = 14;
constexpr std::size_t kMinimumAt = 16;
constexpr std::size_t kMaximumAt = 24;
constexpr std::size_t kEndAt = 32;
constexpr int kCountedColors = 20;

// The colour counts fill each record exactly to its end: 46 + 20 * 4 = 126 and 148 + 20 * 4 = 228.
// Raising kCountedColors without enlarging the sizes would write past the buffer, as the Put
// functions check no bounds.
struct Layout {
    std::size_t size;
    std::size_t colorCountAt;
    std::size_t colorStitchesAt;
};
constexpr Layout kNativeLayout{126, 40, 46};
constexpr Layout kShadowLayout{228, 48, 148};

constexpr std::array<std::uint8_t, 4> kShadowHeader = {1, 1, 0, 0};

void Put32(std::vector<std::uint8_t>& record, std::size_t at, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        record[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// Values outside the signed 16-bit range are clamped, not wrapped: 40000 is stored as 32767, bytes
// FF 7F.
void Put16(std::vector<std::uint8_t>& record, std::size_t at, std::int32_t value)
{
    const auto bits = static_cast<std::uint16_t>(std::clamp<std::int32_t>(value, INT16_MIN, INT16_MAX));
    record[at] = static_cast<std::uint8_t>(bits);
    record[at + 1] = static_cast<std::uint8_t>(bits >> 8);
}

void PutPoint(std::vector<std::uint8_t>& record, std::size_t at, int x, int y)
{
    Put32(record, at, x);
    Put32(record, at + 4, y);
}

/// Walks the objects as they are sewn: every stitch point counted, the extents and the end of all of them, the
/// lengths of the stitches, and the points of each colour step, which advances wherever the machine files change
/// colour.
class CounterWalk {
public:
    void Design(const CDesign& design)
    {
        for (const auto& child : design.Children())
            Object(*child);
    }

    int stitches = 0;
    double left = std::numeric_limits<double>::max();
    double bottom = left;
    double right = std::numeric_limits<double>::lowest();
    double top = right;
    CPoint2D end;
    double shortest = std::numeric_limits<double>::max();
    double longest = 0.0;
    // Starts with one step, so that back() is valid before any colour change.
    std::vector<int> perColor{0};

private:
    void Object(COutlines& object)
    {
        // A group of the user's sews its members; every other object, an outline group among them, sews the
        // stitches it holds itself.
        if (const auto* group = dynamic_cast<const CDesign*>(&object);
            group && group->ObjectType() == ObjectTypeCode::kDesign) {
            Design(*group);
            return;
        }
        const int count = object.GetStitchCount();
        int inside = 0;
        for (int i = 0; i < count; ++i)
            if (const CExpandedPoint* p = object.GetStitch(i);
                p && p->GetFunctionCode() == ExpandedFunction::ColorChange)
                ++inside;
        // Changes that lie among the object's own stitches are taken off here, because Point
        // advances for each of them. With 3 changes counted and 2 inside, one step is added before
        // the first stitch. A result of zero or less adds none.
        Advance(object.CountColorChanges(m_running) - inside);
        for (int i = 0; i < count; ++i)
            if (const CExpandedPoint* p = object.GetStitch(i))
                Point(*p);
    }

    void Advance(int steps)
    {
        for (int i = 0; i < steps; ++i)
            perColor.push_back(0);
    }

    // A colour change point counts as a stitch and widens the extents, but belongs to no colour
    // step. Two stitches, a colour change and one more stitch give stitches = 4 and perColor = {2,
    // 1}.
    void Point(const CExpandedPoint& stitch)
    {
        ++stitches;
        const CPoint2D p = stitch.GetPoint2D();
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
        end = p;
        if (stitch.GetFunctionCode() == ExpandedFunction::ColorChange) {
            Advance(1);
            m_hasPrevious = false;
            return;
        }
        ++perColor.back();
        const bool plain = stitch.GetFunctionCode() == ExpandedFunction::Stitch;
        if (plain && m_hasPrevious) {
            const double length = std::hypot(p.x - m_previous.x, p.y - m_previous.y);
            shortest = std::min(shortest, length);
            longest = std::max(longest, length);
        }
        // A length is measured only between two neighbouring plain stitches; a point with any
        // other function code breaks the chain, so the gaps on both sides of it are left out.
        m_hasPrevious = plain;
        m_previous = p;
    }

    // Kept for the whole walk, so each object's changes are counted against the same running
    // colour across groups and designs.
    CColorInfo m_running = NoColourYet();
    bool m_hasPrevious = false;
    CPoint2D m_previous;

    static CColorInfo NoColourYet()
    {
        CColorInfo running;
        running.m_nColor = CColorInfo::NoColor;
        return running;
    }
};

} // namespace

std::vector<std::uint8_t> DesignCounterRecord(
    const std::vector<std::unique_ptr<CDesign>>& designs, CounterLayout counterLayout)
{
    const Layout& layout = counterLayout == CounterLayout::Native ? kNativeLayout : kShadowLayout;
    std::vector<std::uint8_t> record(layout.size, 0);
    CounterWalk walk;
    int objects = 0;
    for (const auto& design : designs) {
        if (design->IsStitchDesign())
            walk.Design(*design);
        // Direct children are counted even in designs the walk skips, and a group counts as one
        // object.
        objects += design->GetChildCount();
    }
    Put32(record, kStitchesAt, walk.stitches);
    Put32(record, kColorChangesAt, CountSewnColorChanges(designs));
    Put32(record, kObjectsAt, objects);
    // Without stitches the extents still hold their extreme starting values, which must not be
    // rounded into the record; those fields and the colour data stay zero.
    if (walk.stitches == 0)
        return record;
    // While longest is zero, shortest may still be its huge starting value, so both fields are
    // left at zero.
    if (walk.longest > 0.0) {
        Put16(record, kShortestAt, RoundToInt(walk.shortest));
        Put16(record, kLongestAt, RoundToInt(walk.longest));
    }
    // The smallest x and y, then the largest.
    PutPoint(record, kMinimumAt, RoundToInt(walk.left), RoundToInt(walk.bottom));
    PutPoint(record, kMaximumAt, RoundToInt(walk.right), RoundToInt(walk.top));
    PutPoint(record, kEndAt, RoundToInt(walk.end.x), RoundToInt(walk.end.y));
    // The full number of steps is stored even when it exceeds the table: with 23 steps the count
    // reads 23, but only the first 20 have their stitches listed.
    const int colours = static_cast<int>(walk.perColor.size());
    Put16(record, layout.colorCountAt, colours);
    for (int i = 0; i < std::min(colours, kCountedColors); ++i)
        Put32(record, layout.colorStitchesAt + 4 * static_cast<std::size_t>(i), walk.perColor[i]);
    return record;
}

std::filesystem::path ShadowFilePath(const std::filesystem::path& designFile)
{
    std::string name = designFile.string();
    const std::string extension = designFile.extension().string();
    std::string lower = extension;
    // Taking the character as unsigned char matters, since tolower is undefined for negative
    // values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == ".exp" || lower == ".dav" || lower == ".ziv") {
        name.replace(name.size() - 2, 2, "pf");
        return name;
    }
    return name + "s";
}

// The header takes 4 bytes and the record 228, so the picture starts at byte 232.
std::vector<std::uint8_t> ShadowFileBytes(
    const std::vector<std::unique_ptr<CDesign>>& designs, const COru4Palette& palette)
{
    std::vector<std::uint8_t> bytes(kShadowHeader.begin(), kShadowHeader.end());
    const std::vector<std::uint8_t> record = DesignCounterRecord(designs, CounterLayout::Shadow);
    bytes.insert(bytes.end(), record.begin(), record.end());
    const std::vector<std::uint8_t> picture = RenderDesignThumbnail(designs, palette);
    bytes.insert(bytes.end(), picture.begin(), picture.end());
    return bytes;
}

} // namespace corvantia
