#ifndef CORVANTIA_TOOLS_BLOCKCONVERTER_RECORDS_ANALYSEDBLOCK_H
#define CORVANTIA_TOOLS_BLOCKCONVERTER_RECORDS_ANALYSEDBLOCK_H

/* The converter's own description of one block: a machine function, a run, a fill area or a satin column, with
   its stitch parameters and geometry. The analysis makes these, the merging passes join them and the design
   container keeps them in order. */

#include "tools/blockconverter/records/StitchParams.h"
#include "tools/geometry/PlaneGeometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {
class ByteReader;
}

namespace corvantia::kestrol {

class ByteSink;

using tools::FloatPoint;
using tools::Rung;

/// Bit value of a point's flag (and of a rung end's mark) that marks a sharp corner.
inline constexpr std::uint8_t kCornerMark = 1;

/// One point of a block: position, a flag byte and a spare byte, which point lists also read as one 16-bit
/// value with the flag in the low byte. Ten bytes in files.
struct StitchPoint {
    float x = 0.0f;
    float y = 0.0f;
    std::uint8_t flag = 0;
    std::uint8_t spare = 0;

    std::uint16_t Word() const { return std::uint16_t(flag | (spare << 8)); }
    bool operator==(const StitchPoint&) const = default;
};

/// A point list cut into groups by a list of sizes.
using PointList = std::vector<StitchPoint>;
using SizeList = std::vector<std::int32_t>;

struct BlockGeometry {
    FloatPoint entryPoint;
    FloatPoint exitPoint;
    /// A fill's contours (outline, then holes) or a run's points, cut by `contourSizes`.
    PointList points;
    SizeList contourSizes;
    /// A column's rungs, or a fill's stitch direction line as one rung.
    std::vector<Rung> rungs;
    SizeList rungCount;
    /// Further grouped lists that design files carry.
    PointList inner;
    SizeList innerSizes;
    PointList listA;
    SizeList listASizes;
    std::vector<std::string> namesA;
    PointList listB;
    SizeList listBSizes;
    std::vector<std::string> namesB;
    std::vector<FloatPoint> pairs;
    std::string text;
};

class AnalysedBlock {
public:
    enum Kind : std::uint16_t { kSingle = 0, kFillArea = 4, kRun = 6, kColumn = 10 };
    /// Stored design files may also hold blocks of these kinds; the analysis never makes them.
    static constexpr std::uint16_t kStoredArea = 2;
    static constexpr std::uint16_t kStoredRun = 5;
    /// The longest text of the stored form.
    static constexpr std::size_t kMaxTextLength = 259;

    AnalysedBlock() = default;
    ~AnalysedBlock() = default;
    AnalysedBlock(const AnalysedBlock&) = delete;
    AnalysedBlock& operator=(const AnalysedBlock&) = delete;

    /// Gives a fresh or cleared block its kind; every kind but 0 gets new parameters and an empty geometry.
    void SetKind(std::uint16_t kind);
    void Clear();
    void ClearKeepStitches();
    /// Tidies the geometry (drops groups too small to sew) and says whether the block is worth keeping.
    int Validate();
    void CopyFrom(const AnalysedBlock& other);
    void CopyFromKeepStitches(const AnalysedBlock& other);
    void Translate(float dx, float dy);
    void Transform(
        double angle, double scaleX, double scaleY, bool mirrorX, bool mirrorY, float centreX, float centreY);
    bool IsMarked() const { return (state & 1) != 0; }
    void SetMarked(bool on) { state = std::uint8_t(on ? (state | 1) : (state & ~1)); }
    /// The largest x and y of the block's points, never below 0 (a single stitch gives its position).
    FloatPoint MaxCoordinates() const;

    void Write(ByteSink& sink, bool withStitches) const;
    /// Reads the stored form of a block whose kind the caller has set; a damaged record throws ReadError.
    void Read(ByteReader& reader);

    std::uint16_t kind = kSingle;
    std::int16_t tag = -1;
    std::uint8_t state = 0;
    FloatPoint position;
    std::uint8_t functionCode = 0;
    PointList stitches;
    std::unique_ptr<StitchParams> params;
    std::unique_ptr<BlockGeometry> geometry;

private:
    void CopyRecord(const AnalysedBlock& other);
};

/// Keeps only the groups of more than `minimum` elements of a grouped list, in order.
/// Sizes that reach past the elements end the list there.
template <typename Element> void KeepLargeGroups(std::vector<Element>& elements, SizeList& sizes, std::int32_t minimum)
{
    std::vector<Element> keptElements;
    SizeList keptSizes;
    std::size_t start = 0;
    for (std::int32_t size : sizes) {
        if (size < 0 || std::size_t(size) > elements.size() - start)
            break;
        if (size > minimum) {
            keptElements.insert(keptElements.end(), elements.begin() + std::ptrdiff_t(start),
                elements.begin() + std::ptrdiff_t(start + std::size_t(size)));
            keptSizes.push_back(size);
        }
        start += std::size_t(size);
    }
    elements = std::move(keptElements);
    sizes = std::move(keptSizes);
}

} // namespace corvantia::kestrol

#endif
