#pragma once

#include "geometry/points/Point2D.h"
#include "geometry/points/Rect2D.h"
#include "platform/graphics/ColorRef.h"
#include "platform/host/Surface.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace corvantia {

class ByteReader;

/// The fields of an enhanced metafile's header that place its drawing.
struct EmfHeader {
    /// The frame round the drawing in 0.01 mm: left, top, right, bottom.
    int frameLeft = 0;
    int frameTop = 0;
    int frameRight = 0;
    int frameBottom = 0;
    /// The reference device: its size in pixels and in millimetres.
    int devicePixelsX = 1;
    int devicePixelsY = 1;
    int deviceMillimetresX = 1;
    int deviceMillimetresY = 1;
};

/// One record: its type and the bytes after its type and size.
struct EmfRecord {
    std::uint32_t type = 0;
    std::span<const std::uint8_t> data;
};

struct EmfPen {
    /// The style's low four bits: 0 solid, 5 none.
    std::uint32_t style = 0;
    /// In logical units; 0 and 1 draw one device pixel wide.
    double width = 0.0;
    ColorRef color = kBlack;
};

struct EmfBrush {
    std::uint32_t style = 0;
    ColorRef color = kWhite;
    std::uint32_t hatch = 0;
};

/// What the device context of a metafile being played holds before a record: the state that the records before
/// it established. Points map from the record's logical units onto the target that the frame was played into.
class EmfDeviceState {
public:
    EmfDeviceState(const EmfHeader& header, const CRect2D& target);

    /// The record's logical point on the target.
    CPoint2D Map(const CPoint2D& logical) const;
    CPoint2D Map(double x, double y) const { return Map(CPoint2D{x, y}); }
    /// Logical units to the target, the whole chain from the world transformation on.
    SurfaceMatrix Transform() const;

    const EmfPen& Pen() const { return m_dc.pen; }
    const EmfBrush& Brush() const { return m_dc.brush; }
    /// The box of the clipping region on the target (left ≤ right, top ≤ bottom); none while nothing clips.
    const std::optional<CRect2D>& ClipBox() const { return m_dc.clip; }
    CPoint2D CurrentPosition() const { return m_dc.position; }
    bool InPath() const { return m_inPath; }

    /// Brings the state up to date with a record.
    void Apply(const EmfRecord& record);

private:
    struct Context {
        SurfaceMatrix world;
        std::uint32_t mapMode = 1;
        CPoint2D windowOrigin;
        CPoint2D windowExtent{1, 1};
        CPoint2D viewportOrigin;
        CPoint2D viewportExtent{1, 1};
        CPoint2D position;
        std::optional<CRect2D> clip;
        EmfPen pen;
        EmfBrush brush;
    };
    using GdiObject = std::variant<EmfPen, EmfBrush>;

    SurfaceMatrix PageToDevice() const;
    CPoint2D DeviceToTarget(const CPoint2D& device) const;
    void Select(std::uint32_t handle);
    void ApplyTransformRecord(ByteReader& reader, bool modify);
    void ApplyClipRecord(const EmfRecord& record, ByteReader& reader);
    void ClipTo(const CRect2D& box, std::uint32_t mode);
    void NotePathBounds(const EmfRecord& record);
    CRect2D MapBox(const CRect2D& logical) const;

    EmfHeader m_header;
    CRect2D m_target;
    Context m_dc;
    std::vector<Context> m_saved;
    std::map<std::uint32_t, GdiObject> m_objects;
    bool m_inPath = false;
    /// The box of what the path bracket drew, on the target, for a clip path made of it.
    std::optional<CRect2D> m_pathBox;
};

/// Reads the header record; none when the bytes hold no enhanced metafile.
std::optional<EmfHeader> ReadEmfHeader(std::span<const std::uint8_t> bytes);

/// Plays an enhanced metafile with its frame mapped onto the target: every record after the header goes to the
/// visitor together with the state that the records before it set, then updates that state. Playing stops at the
/// end record, at the end of the bytes, or at a record whose size does not fit; false when the bytes hold no
/// metafile or a record could not be read.
using EmfVisitor = std::function<void(const EmfRecord&, const EmfDeviceState&)>;
bool PlayEnhancedMetafile(std::span<const std::uint8_t> bytes, const CRect2D& target, const EmfVisitor& visitor);

/// The points of a drawing record, in logical units: polygons, lines and Bezier records of 16-bit and 32-bit
/// points (each sub-polygon of a poly-polygon in `counts`), and the box of a rectangle, ellipse or arc record,
/// whose start and end points follow for arcs, chords and pies.
struct EmfShape {
    std::vector<CPoint2D> points;
    std::vector<std::uint32_t> counts;
    CRect2D box;
    CPoint2D arcStart;
    CPoint2D arcEnd;
};
/// Reads a record's shape; throws ReadError when the record is too short for what it says it holds.
EmfShape ReadEmfShape(const EmfRecord& record);

} // namespace corvantia
