#pragma once

#include "formats/jef/JefLayout.h"

#include <cstdint>
#include <vector>

namespace corvantia {

class CJefDesign;

namespace Jef {
/// Hoop codes of the JEF header that carry a meaning of their own.
inline constexpr int kHoop50x50 = 1;
inline constexpr int kHoop126x110 = 3;
inline constexpr int kHoop200x200 = 4;
inline constexpr int kHoop240x200 = 6;
/// The header value that names no particular hoop; the sewing machine treats it as its largest one.
inline constexpr int kAnyHoop = 0xFFFF;
inline constexpr int kHoopCodes = 26;
} // namespace Jef

/// Width and height in 0.1 mm.
struct JefSize {
    int width = 0;
    int height = 0;

    bool operator==(const JefSize&) const = default;
};

/// Half extents of a hoop measured from its centre; all 0 for an unknown code, in which nothing fits.
JefExtents GetHoopHalfExtents(int code);
JefSize GetHoopDimensions(int code);
/// The half extents of the design's hoop, or the design's own extents when its hoop code is unknown.
JefExtents GetHoopExtents(const CJefDesign& design);
/// The size of the design's hoop, or twice its larger extent on each axis when the code is unknown.
JefSize GetHoopSize(const CJefDesign& design);

/// Appends to out the records that carry the needle from (x0, y0) to (x1, y1), y growing downward: moves of at
/// most 127 units, then a stitch onto the end point.
void WriteJefMove(int x0, int y0, int x1, int y1, std::vector<std::uint8_t>& out);

/// The hoop rules of one kind of machine.
class CJefMachine {
public:
    /// The home sewing machine on USB and on media; every transfer uses its rules.
    static constexpr int kSewingMachine = 5;
    /// No restriction: every hoop code is allowed.
    static constexpr int kAnyMachine = 0;

    explicit CJefMachine(int kind) : m_kind(kind) { }

    int Kind() const { return m_kind; }
    bool IsHoopAllowed(int code) const;
    /// True when every extent of the loaded design lies within the hoop's half extent on that side.
    bool DesignFitsHoop(const CJefDesign& design, int code) const;
    /// The first code of the list that is large enough and that the design fits, else the last code when the
    /// design fits it, else -1.
    int ChooseHoopFromList(const CJefDesign& design, const int* codes, int count) const;
    /// Picks the smallest of the sewing machine's standard hoops for the design and stores it in its header.
    bool ChooseHoop(CJefDesign& design) const;

private:
    int m_kind;
};

} // namespace corvantia
