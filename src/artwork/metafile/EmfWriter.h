#pragma once

#include "geometry/points/Point2D.h"
#include "platform/graphics/ColorRef.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace corvantia {

class Picture;

/// Writes an enhanced metafile record by record, for pictures that the program draws itself. Points are logical
/// units of the mapping mode given at the start: device pixels of the reference screen, or 0.1 mm with y up. The
/// header's frame is the box of everything drawn.
class EmfWriter {
public:
    explicit EmfWriter(std::uint32_t mapMode = 1);

    /// A record of 32-bit values.
    void Record(std::uint32_t type, std::initializer_list<std::int32_t> values);
    /// A polygon, line or Bezier record of 32-bit points.
    void Poly(std::uint32_t type, std::span<const CPoint2D> points);
    /// A poly-polygon or poly-polyline record.
    void PolyPoly(std::uint32_t type, std::span<const std::vector<CPoint2D>> parts);
    /// A rectangle or ellipse record, and an arc, chord or pie record with its start and end points.
    void Box(std::uint32_t type, double left, double top, double right, double bottom);
    void ArcRecord(
        std::uint32_t type, double left, double top, double right, double bottom, CPoint2D start, CPoint2D end);
    void MoveTo(CPoint2D point);
    void LineTo(CPoint2D point);
    void CreatePen(std::uint32_t handle, std::uint32_t style, int width, ColorRef color);
    void CreateBrush(std::uint32_t handle, std::uint32_t style, ColorRef color, std::uint32_t hatch = 0);
    void Select(std::uint32_t handle);
    void Delete(std::uint32_t handle);
    void SetWorldTransform(double m11, double m12, double m21, double m22, double dx, double dy);
    /// A device-independent bitmap of the picture's pixels, stretched into the logical rectangle.
    void StretchPicture(const Picture& picture, double left, double top, double width, double height);

    /// Gives the header this frame (0.01 mm, y down) instead of the box of what was drawn.
    void SetFrame(int left, int top, int right, int bottom);
    /// Appends a record whose values were read elsewhere: its type and the bytes after its size.
    void RawRecord(std::uint32_t type, std::span<const std::uint8_t> body);
    void NoteHandle(std::uint32_t handle) { m_handles = std::max(m_handles, handle + 1); }

    /// The whole metafile, its end record and header included.
    std::vector<std::uint8_t> Finish() const;

private:
    void Include(CPoint2D point);
    void Begin(std::uint32_t type, std::size_t valueCount);
    void Put(std::int32_t value);

    std::uint32_t m_mapMode;
    std::vector<std::uint8_t> m_records;
    std::uint32_t m_recordCount = 0;
    std::uint32_t m_handles = 1;
    bool m_empty = true;
    std::optional<std::array<int, 4>> m_frame;
    double m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0;
};

} // namespace corvantia
