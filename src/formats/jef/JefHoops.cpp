/*
 * Looks hoops up by their JEF code, encodes needle travel as stitch records, and decides which
 * hoops a machine may use for a design. The free functions turn a code, or the code in a design's
 * header, into half extents and full sizes, and the machine methods build on them. Choosing a hoop
 * runs from ChooseHoop through ChooseHoopFromList to DesignFitsHoop, and ChooseHoop alone changes
 * the design. WriteJefMove stands apart and appends bytes to the caller's buffer.
 */
#include "formats/jef/JefHoops.h"

#include "formats/jef/JefDesign.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace corvantia {

using namespace Jef;

namespace {

// The index is the hoop code and each row reads left, top, right, bottom, so rows must not be
// reordered. Codes 13 and 25 reach further below the centre than above it.
constexpr std::array<JefExtents, kHoopCodes> kHoops = {{
    {550, 550, 550, 550},
    {250, 250, 250, 250},
    {700, 1000, 700, 1000},
    {630, 550, 630, 550},
    {1000, 1000, 1000, 1000},
    {1000, 1400, 1000, 1400},
    {1200, 1000, 1200, 1000},
    {500, 300, 500, 300},
    {170, 170, 170, 170},
    {270, 270, 270, 270},
    {420, 420, 420, 420},
    {560, 560, 560, 560},
    {710, 710, 710, 710},
    {390, 800, 390, 880},
    {500, 450, 500, 450},
    {700, 700, 700, 700},
    {185, 295, 185, 295},
    {140, 250, 140, 250},
    {150, 150, 150, 150},
    {120, 270, 120, 270},
    {320, 140, 320, 140},
    {210, 335, 210, 335},
    {230, 230, 230, 230},
    {330, 330, 330, 330},
    {550, 475, 550, 475},
    {600, 500, 600, 710},
}};

/// The hoops the sewing machine accepts; the two-area hoop and the plain 110, 140 x 200 and 200 mm hoops are not
/// among them.
constexpr std::array<int, 21> kSewingMachineHoops
    = {1, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};

/// The hoops ChooseHoop tries, smallest first.
constexpr int kStandardHoops[] = {kHoop50x50, kHoop126x110, kHoop240x200};

// A signed byte also holds -128, but keeping to 127 both ways lets a value be negated and still
// fit.
constexpr int kLargestStep = 127;

// Both distances must lie within -127 to 127. The vertical one is negated because records count y
// upward: dx 5 and dyDown 3 become the bytes 80 02 05 FD.
void PutMove(std::vector<std::uint8_t>& out, int dx, int dyDown)
{
    out.insert(out.end(),
        {kEscape, kMove, static_cast<std::uint8_t>(static_cast<std::int8_t>(dx)),
            static_cast<std::uint8_t>(static_cast<std::int8_t>(-dyDown))});
}

// A stitch has no escape in front, so a dx of -128 would be stored as 0x80 and read back as the
// start of an escape.
void PutStitch(std::vector<std::uint8_t>& out, int dx, int dyDown)
{
    out.insert(out.end(),
        {static_cast<std::uint8_t>(static_cast<std::int8_t>(dx)),
            static_cast<std::uint8_t>(static_cast<std::int8_t>(-dyDown))});
}

} // namespace

JefExtents GetHoopHalfExtents(int code)
{
    // The range test comes before the cast, so negative codes and kAnyHoop give zeros instead of
    // indexing past the table.
    return code >= 0 && code < kHoopCodes ? kHoops[static_cast<std::size_t>(code)] : JefExtents{};
}

JefSize GetHoopDimensions(int code)
{
    const JefExtents e = GetHoopHalfExtents(code);
    // Opposite sides are added, not doubled, since they can differ: code 13 is 390 + 390 wide and
    // 800 + 880 high, so 780 by 1680.
    return {e.left + e.right, e.top + e.bottom};
}

JefExtents GetHoopExtents(const CJefDesign& design)
{
    const JefExtents hoop = GetHoopHalfExtents(design.Header().hoopCode);
    return hoop == JefExtents{} ? design.Header().extents : hoop;
}

JefSize GetHoopSize(const CJefDesign& design)
{
    const JefSize size = GetHoopDimensions(design.Header().hoopCode);
    if (size.width != 0 || size.height != 0)
        return size;
    const JefExtents& e = design.Header().extents;
    // The hoop is centred on the origin, so the farther side decides: left 100 and right 300 need
    // a width of 600, not 400.
    return {2 * std::max(e.left, e.right), 2 * std::max(e.top, e.bottom)};
}

void WriteJefMove(int x0, int y0, int x1, int y1, std::vector<std::uint8_t>& out)
{
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    // Even a travel of zero writes a move and a stitch, so the output never stays empty.
    if (dx == 0 && dy == 0) {
        PutMove(out, 0, 0);
        PutStitch(out, 0, 0);
        return;
    }
    if (std::abs(dx) <= kLargestStep && std::abs(dy) <= kLargestStep) {
        // The stitch takes what the halving leaves, so odd distances stay exact: -7 splits into a
        // move of -3 and a stitch of -4.
        const int hx = dx / 2;
        const int hy = dy / 2;
        PutMove(out, hx, hy);
        PutStitch(out, dx - hx, dy - hy);
        return;
    }
    // Full-length moves along the longer axis, the shorter one following in proportion, then a stitch for the rest.
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int major = alongX ? dx : dy;
    const int minor = alongX ? dy : dx;
    const int unit = major > 0 ? kLargestStep : -kLargestStep;
    const int steps = major / unit;
    int doneMajor = 0, doneMinor = 0;
    for (int i = 1; i <= steps; ++i) {
        const int toMajor = unit * i;
        // Each target is worked out from the start, so truncation does not add up over the steps.
        // For dx 300 and dy 100 the moves are (127, 42) and (127, 42), and the closing stitch is
        // (46, 16).
        const int toMinor = static_cast<int>(std::trunc(minor * (static_cast<double>(unit) / major) * i));
        const int stepMajor = toMajor - doneMajor;
        const int stepMinor = toMinor - doneMinor;
        if (alongX)
            PutMove(out, stepMajor, stepMinor);
        else
            PutMove(out, stepMinor, stepMajor);
        doneMajor = toMajor;
        doneMinor = toMinor;
    }
    // The stitch is written even when nothing is left, as after a dx of 254 with dy 0, where it is
    // (0, 0).
    if (alongX)
        PutStitch(out, dx - doneMajor, dy - doneMinor);
    else
        PutStitch(out, dx - doneMinor, dy - doneMajor);
}

bool CJefMachine::IsHoopAllowed(int code) const
{
    if (m_kind != kSewingMachine)
        return true;
    // Among the table's codes this refuses 0, 2, 4, 5 and 15.
    return std::find(kSewingMachineHoops.begin(), kSewingMachineHoops.end(), code) != kSewingMachineHoops.end();
}

bool CJefMachine::DesignFitsHoop(const CJefDesign& design, int code) const
{
    if (!design.IsLoaded())
        return false;
    // The machine sews designs of its small special hoops, and those that name no hoop, in its largest hoop.
    if (m_kind == kSewingMachine && (code == kAnyHoop || (code >= 16 && code <= 25)))
        code = kHoop240x200;
    // This has to follow the substitution above, because kAnyHoop itself is not in the list and
    // would be refused.
    if (!IsHoopAllowed(code))
        return false;
    const JefExtents hoop = GetHoopHalfExtents(code);
    const JefExtents& e = design.Header().extents;
    // Sides are compared one by one and may touch the limit. An unknown code has zero extents, so
    // only a design without any extent passes.
    return e.left <= hoop.left && e.top <= hoop.top && e.right <= hoop.right && e.bottom <= hoop.bottom;
}

int CJefMachine::ChooseHoopFromList(const CJefDesign& design, const int* codes, int count) const
{
    if (!codes || count <= 0)
        return -1;
    // This is the size of the hoop the design names, not of its stitches: a design marked for code
    // 3 skips the 50 x 50 hoop even if it would fit there.
    const JefSize size = GetHoopSize(design);
    for (int i = 0; i < count; ++i) {
        const JefSize hoop = GetHoopDimensions(codes[i]);
        if (hoop.width >= size.width && hoop.height >= size.height && DesignFitsHoop(design, codes[i]))
            return codes[i];
    }
    // The last code gets a second chance without the size test. A design marked for code 5 (2000
    // by 2800) is too high for every standard hoop, yet gets code 6 if its own extents fit.
    return DesignFitsHoop(design, codes[count - 1]) ? codes[count - 1] : -1;
}

bool CJefMachine::ChooseHoop(CJefDesign& design) const
{
    if (!design.IsLoaded() || m_kind != kSewingMachine)
        return false;
    const int code = ChooseHoopFromList(design, kStandardHoops, static_cast<int>(std::size(kStandardHoops)));
    // No hoop fits, so the header keeps the code it had.
    if (code < 0)
        return false;
    design.SetHoopCode(code);
    return true;
}

} // namespace corvantia
