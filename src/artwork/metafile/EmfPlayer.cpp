/*
 * Steps through an enhanced metafile record by record, handing each to a visitor together with the
 * device state, and only then applying the record to that state. Logical coordinates pass through
 * the world transform and the page mapping to device pixels, then through hundredths of a
 * millimetre, in which the header's frame is given, to the target rectangle. Clips and path bounds
 * are kept as plain boxes in target coordinates. Unreadable data raises ReadError, which the two
 * entry points that take the whole file turn into an empty result or false.
 */
#include "artwork/metafile/EmfPlayer.h"

#include "artwork/metafile/EmfFormat.h"
#include "platform/io/ByteReader.h"

#include <algorithm>
#include <cmath>

namespace corvantia {

namespace {

// The type and size that open every record; the size counts these eight bytes too.
constexpr std::size_t kRecordHeaderBytes = 8;
// Four 32-bit numbers, the bounding rectangle that the header, poly and polypoly records carry
// first.
constexpr std::size_t kBoundsBytes = 16;
constexpr double kHundredthsPerMillimetre = 100.0;

/// Millimetres per logical unit of the fixed mapping modes.
double MillimetresPerUnit(std::uint32_t mode)
{
    switch (mode) {
    case EmfMapMode::LoMetric:
        return 0.1;
    case EmfMapMode::HiMetric:
        return 0.01;
    case EmfMapMode::LoEnglish:
        return 0.254;
    case EmfMapMode::HiEnglish:
        return 0.0254;
    case EmfMapMode::Twips:
        return 25.4 / 1440.0;
    default:
        // Zero tells PageToDevice that the mode has no fixed unit.
        return 0.0;
    }
}

/// The matrix that applies `first` and then `second`.
SurfaceMatrix Then(const SurfaceMatrix& first, const SurfaceMatrix& second)
{
    // Points are row vectors, so `first` is the left factor. Order matters: doubling and then
    // moving by 10 takes 3 to 16, while moving first takes it to 26.
    SurfaceMatrix m;
    m.m11 = first.m11 * second.m11 + first.m12 * second.m21;
    m.m12 = first.m11 * second.m12 + first.m12 * second.m22;
    m.m21 = first.m21 * second.m11 + first.m22 * second.m21;
    m.m22 = first.m21 * second.m12 + first.m22 * second.m22;
    m.dx = first.dx * second.m11 + first.dy * second.m21 + second.dx;
    m.dy = first.dx * second.m12 + first.dy * second.m22 + second.dy;
    return m;
}

CPoint2D Apply(const SurfaceMatrix& m, const CPoint2D& p)
{
    return {m.m11 * p.x + m.m21 * p.y + m.dx, m.m12 * p.x + m.m22 * p.y + m.dy};
}

CPoint2D ReadPoint32(ByteReader& reader)
{
    const double x = reader.ReadI32LE();
    return {x, static_cast<double>(reader.ReadI32LE())};
}

CPoint2D ReadPoint16(ByteReader& reader)
{
    const double x = reader.ReadI16LE();
    return {x, static_cast<double>(reader.ReadI16LE())};
}

CRect2D ReadBox(ByteReader& reader)
{
    // The file gives left, top, right, bottom, but CRect2D takes left, right, top, bottom. The
    // edges aren't sorted here.
    const double left = reader.ReadI32LE();
    const double top = reader.ReadI32LE();
    const double right = reader.ReadI32LE();
    const double bottom = reader.ReadI32LE();
    return {left, right, top, bottom};
}

CRect2D Normalised(const CRect2D& r)
{
    return {std::min(r.left, r.right), std::max(r.left, r.right), std::min(r.top, r.bottom), std::max(r.top, r.bottom)};
}

CRect2D Intersection(const CRect2D& a, const CRect2D& b)
{
    const CRect2D r{
        std::max(a.left, b.left), std::min(a.right, b.right), std::max(a.top, b.top), std::min(a.bottom, b.bottom)};
    // Boxes that merely touch give a box without area; separate ones give a default CRect2D. A
    // clip made from that still exists, which is different from having no clip.
    if (r.left > r.right || r.top > r.bottom)
        return {};
    return r;
}

CRect2D Union(const CRect2D& a, const CRect2D& b)
{
    // The smallest box around both, including any gap between them. Both must have sorted edges.
    return {std::min(a.left, b.left), std::max(a.right, b.right), std::min(a.top, b.top), std::max(a.bottom, b.bottom)};
}

bool IsPolyRecord(std::uint32_t type)
{
    // The polypoly records follow each range directly and stay out of it, because their point
    // counts come as a list.
    return (type >= EmfRecordType::PolyBezier && type <= EmfRecordType::PolylineTo)
        || (type >= EmfRecordType::PolyBezier16 && type <= EmfRecordType::PolylineTo16);
}

bool IsPolyPolyRecord(std::uint32_t type)
{
    return type == EmfRecordType::PolyPolyline || type == EmfRecordType::PolyPolygon
        || type == EmfRecordType::PolyPolyline16 || type == EmfRecordType::PolyPolygon16;
}

bool IsSixteenBit(std::uint32_t type)
{
    return type >= EmfRecordType::PolyBezier16 && type <= EmfRecordType::PolyPolygon16;
}

bool IsBoxRecord(std::uint32_t type)
{
    switch (type) {
    case EmfRecordType::Ellipse:
    case EmfRecordType::Rectangle:
    case EmfRecordType::Arc:
    case EmfRecordType::Chord:
    case EmfRecordType::Pie:
    case EmfRecordType::ArcTo:
        return true;
    default:
        return false;
    }
}

std::vector<CPoint2D> ReadPoints(ByteReader& reader, std::uint64_t count, bool sixteenBit)
{
    const std::size_t size = sixteenBit ? 4 : 8;
    // The count comes from the file, so it is checked before it sizes the allocation.
    reader.CheckCount(count, size, "points");
    std::vector<CPoint2D> points;
    points.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i)
        points.push_back(sixteenBit ? ReadPoint16(reader) : ReadPoint32(reader));
    return points;
}

EmfPen StockPen(std::uint32_t number)
{
    // BlackPen has no branch and takes the defaults of EmfPen, just as WhiteBrush takes those of
    // EmfBrush below.
    EmfPen pen;
    if (number == EmfStock::WhitePen)
        pen.color = kWhite;
    else if (number == EmfStock::NullPen)
        pen.style = EmfStyle::PenNull;
    return pen;
}

EmfBrush StockBrush(std::uint32_t number)
{
    EmfBrush brush;
    switch (number) {
    case EmfStock::LightGreyBrush:
        brush.color = MakeColorRef(0xc0, 0xc0, 0xc0);
        break;
    case EmfStock::GreyBrush:
        brush.color = MakeColorRef(0x80, 0x80, 0x80);
        break;
    case EmfStock::DarkGreyBrush:
        brush.color = MakeColorRef(0x40, 0x40, 0x40);
        break;
    case EmfStock::BlackBrush:
        brush.color = kBlack;
        break;
    case EmfStock::NullBrush:
        brush.style = EmfStyle::BrushHollow;
        break;
    default:
        break;
    }
    return brush;
}

bool IsStockPen(std::uint32_t number)
{
    return number >= EmfStock::WhitePen && number <= EmfStock::NullPen;
}

} // namespace

std::optional<EmfHeader> ReadEmfHeader(std::span<const std::uint8_t> bytes)
{
    try {
        ByteReader reader(bytes);
        if (reader.ReadU32LE() != EmfRecordType::Header)
            return std::nullopt;
        const std::uint32_t size = reader.ReadU32LE();
        // The header must hold all the fields read below and must itself fit into the data.
        if (size < kEmfHeaderBytes || size > bytes.size())
            return std::nullopt;
        reader.Skip(kBoundsBytes);
        EmfHeader header;
        header.frameLeft = reader.ReadI32LE();
        header.frameTop = reader.ReadI32LE();
        header.frameRight = reader.ReadI32LE();
        header.frameBottom = reader.ReadI32LE();
        // The type, size, bounds and frame take 8 + 16 + 16 bytes, so the reader is now at byte
        // 40.
        if (reader.ReadU32LE() != kEmfSignature)
            return std::nullopt;
        // Skips the version, counts and description fields to the device's size in pixels and
        // millimetres.
        reader.Seek(72);
        // These sizes are divisors in PageToDevice and DeviceToTarget, so zero and negative values
        // become 1.
        const auto positive = [](int v) { return v > 0 ? v : 1; };
        header.devicePixelsX = positive(reader.ReadI32LE());
        header.devicePixelsY = positive(reader.ReadI32LE());
        header.deviceMillimetresX = positive(reader.ReadI32LE());
        header.deviceMillimetresY = positive(reader.ReadI32LE());
        return header;
    } catch (const ReadError&) {
        return std::nullopt;
    }
}

EmfDeviceState::EmfDeviceState(const EmfHeader& header, const CRect2D& target) : m_header(header), m_target(target)
{
}

SurfaceMatrix EmfDeviceState::PageToDevice() const
{
    double sx = 1.0, sy = 1.0;
    const std::uint32_t mode = m_dc.mapMode;
    if (const double unit = MillimetresPerUnit(mode); unit > 0.0) {
        // On a device of 1920 pixels and 508 millimetres, 2540 HiMetric units are 25.4 millimetres
        // and so 96 pixels. The y scale is negative because these modes count upwards and device
        // rows downwards.
        sx = unit * m_header.devicePixelsX / m_header.deviceMillimetresX;
        sy = -unit * m_header.devicePixelsY / m_header.deviceMillimetresY;
    } else if (mode == EmfMapMode::Isotropic || mode == EmfMapMode::Anisotropic) {
        // A window extent of zero gives the scale 1 instead of a division by zero.
        const auto ratio = [](double viewport, double window) { return window != 0.0 ? viewport / window : 1.0; };
        sx = ratio(m_dc.viewportExtent.x, m_dc.windowExtent.x);
        sy = ratio(m_dc.viewportExtent.y, m_dc.windowExtent.y);
        if (mode == EmfMapMode::Isotropic) {
            // The smaller size wins and each axis keeps its direction: scales of 2 and -0.5 become
            // 0.5 and -0.5.
            const double least = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(least, sx);
            sy = std::copysign(least, sy);
        }
    }
    SurfaceMatrix m;
    m.m11 = sx;
    m.m22 = sy;
    // Places the window origin on the viewport origin. With window origin 100, scale 2 and
    // viewport origin 10 the offset is -190, and 100 maps to 10.
    m.dx = m_dc.viewportOrigin.x - m_dc.windowOrigin.x * sx;
    m.dy = m_dc.viewportOrigin.y - m_dc.windowOrigin.y * sy;
    return m;
}

CPoint2D EmfDeviceState::DeviceToTarget(const CPoint2D& device) const
{
    // On that same device, pixel 960 lies at 25400 hundredths of a millimetre. In a frame from 0
    // to 50800 that is the middle, so it lands halfway across the target.
    const double hx = device.x * m_header.deviceMillimetresX * kHundredthsPerMillimetre / m_header.devicePixelsX;
    const double hy = device.y * m_header.deviceMillimetresY * kHundredthsPerMillimetre / m_header.devicePixelsY;
    // A frame without width or height counts as one unit, which avoids dividing by zero.
    const auto span = [](int from, int to) { return to != from ? static_cast<double>(to) - from : 1.0; };
    return {
        m_target.left + (hx - m_header.frameLeft) * m_target.Width() / span(m_header.frameLeft, m_header.frameRight),
        m_target.top + (hy - m_header.frameTop) * m_target.Height() / span(m_header.frameTop, m_header.frameBottom)};
}

SurfaceMatrix EmfDeviceState::Transform() const
{
    // DeviceToTarget only scales and shifts, so the images of the origin and of one unit along
    // each axis determine its whole matrix.
    const CPoint2D origin = DeviceToTarget({0, 0});
    const CPoint2D unitX = DeviceToTarget({1, 0});
    const CPoint2D unitY = DeviceToTarget({0, 1});
    SurfaceMatrix deviceToTarget;
    deviceToTarget.m11 = unitX.x - origin.x;
    deviceToTarget.m12 = unitX.y - origin.y;
    deviceToTarget.m21 = unitY.x - origin.x;
    deviceToTarget.m22 = unitY.y - origin.y;
    deviceToTarget.dx = origin.x;
    deviceToTarget.dy = origin.y;
    // World first, then page, then target. The matrix is built anew on every call, so it follows
    // each change of the device context at once.
    return Then(Then(m_dc.world, PageToDevice()), deviceToTarget);
}

CPoint2D EmfDeviceState::Map(const CPoint2D& logical) const
{
    // The qualified name is needed because the member Apply hides the free function.
    return corvantia::Apply(Transform(), logical);
}

CRect2D EmfDeviceState::MapBox(const CRect2D& logical) const
{
    const SurfaceMatrix m = Transform();
    CRect2D box;
    bool first = true;
    // All four corners are mapped, since under a rotation or shear any of them can be the
    // outermost. The first one starts the box, so the default value of `box` never enters the
    // union. The result has sorted edges even if the mapping flips an axis.
    for (const CPoint2D& corner : {CPoint2D{logical.left, logical.top}, CPoint2D{logical.right, logical.top},
             CPoint2D{logical.right, logical.bottom}, CPoint2D{logical.left, logical.bottom}}) {
        const CPoint2D p = corvantia::Apply(m, corner);
        box = first ? CRect2D{p.x, p.x, p.y, p.y} : Union(box, CRect2D{p.x, p.x, p.y, p.y});
        first = false;
    }
    return box;
}

void EmfDeviceState::Select(std::uint32_t handle)
{
    if (handle & kEmfStockObject) {
        // Without the stock bit, 0x80000008 is 8, the null pen. Numbers that are neither pen nor
        // brush change nothing.
        const std::uint32_t number = handle & ~kEmfStockObject;
        if (IsStockPen(number))
            m_dc.pen = StockPen(number);
        else if (number <= EmfStock::NullBrush)
            m_dc.brush = StockBrush(number);
        return;
    }
    const auto found = m_objects.find(handle);
    // An unknown handle leaves the current pen and brush as they are.
    if (found == m_objects.end())
        return;
    // The object is copied into the device context, so deleting its handle later doesn't affect
    // what is selected.
    if (const auto* pen = std::get_if<EmfPen>(&found->second))
        m_dc.pen = *pen;
    else
        m_dc.brush = std::get<EmfBrush>(found->second);
}

void EmfDeviceState::ApplyTransformRecord(ByteReader& reader, bool modify)
{
    SurfaceMatrix x;
    x.m11 = reader.ReadF32LE();
    x.m12 = reader.ReadF32LE();
    x.m21 = reader.ReadF32LE();
    x.m22 = reader.ReadF32LE();
    x.dx = reader.ReadF32LE();
    x.dy = reader.ReadF32LE();
    const bool finite = std::isfinite(x.m11) && std::isfinite(x.m12) && std::isfinite(x.m21) && std::isfinite(x.m22)
        && std::isfinite(x.dx) && std::isfinite(x.dy);
    // The mode follows the six matrix numbers and exists only in the modify record; the other
    // record always replaces the matrix.
    const std::uint32_t mode = modify ? reader.ReadU32LE() : EmfTransformMode::Set;
    // Identity is handled before the finite check because it ignores the record's numbers. For the
    // other modes a matrix with an infinity or NaN is dropped, as it would spoil every later
    // coordinate.
    if (mode == EmfTransformMode::Identity)
        m_dc.world = SurfaceMatrix();
    else if (!finite)
        return;
    else if (mode == EmfTransformMode::LeftMultiply)
        m_dc.world = Then(x, m_dc.world);
    else if (mode == EmfTransformMode::RightMultiply)
        m_dc.world = Then(m_dc.world, x);
    else if (mode == EmfTransformMode::Set)
        m_dc.world = x;
}

void EmfDeviceState::ClipTo(const CRect2D& box, std::uint32_t mode)
{
    switch (mode) {
    case EmfRegionMode::And:
        // No clip means that nothing is cut off, so the intersection is the new box itself.
        m_dc.clip = m_dc.clip ? Intersection(*m_dc.clip, box) : box;
        break;
    case EmfRegionMode::Copy:
        m_dc.clip = box;
        break;
    case EmfRegionMode::Or:
        // Without a clip everything is already visible, and adding a box can't extend that.
        // Otherwise the result is the box around both, which may cover more than the true union.
        if (m_dc.clip)
            m_dc.clip = Union(*m_dc.clip, box);
        break;
    default:
        // What a difference or exclusive or leaves is still held by the box it had.
        break;
    }
}

void EmfDeviceState::ApplyClipRecord(const EmfRecord& record, ByteReader& reader)
{
    switch (record.type) {
    case EmfRecordType::IntersectClipRect:
        // This rectangle is in logical units and takes the full transform, unlike the region
        // bounds below, which are already in device units.
        ClipTo(MapBox(ReadBox(reader)), EmfRegionMode::And);
        break;
    case EmfRecordType::ExtSelectClipRgn: {
        const std::uint32_t size = reader.ReadU32LE();
        const std::uint32_t mode = reader.ReadU32LE();
        // No region data follows. With Copy this removes the clip; with the other modes the clip
        // stays.
        if (size == 0) {
            if (mode == EmfRegionMode::Copy)
                m_dc.clip.reset();
            break;
        }
        // The region's header: its size, type, rectangle count and byte count, then its bounds in device units.
        reader.Skip(16);
        const CRect2D device = ReadBox(reader);
        const CPoint2D a = DeviceToTarget({device.left, device.top});
        const CPoint2D b = DeviceToTarget({device.right, device.bottom});
        // Two corners are enough because device and target axes are parallel, but a target with
        // reversed edges can swap them, so they are sorted again.
        ClipTo(Normalised({a.x, b.x, a.y, b.y}), mode);
        break;
    }
    case EmfRecordType::SelectClipPath: {
        const std::uint32_t mode = reader.ReadU32LE();
        // With no path bounds noted, the clip is combined with a default box.
        ClipTo(m_pathBox.value_or(CRect2D{}), mode);
        break;
    }
    default:
        break;
    }
}

void EmfDeviceState::NotePathBounds(const EmfRecord& record)
{
    if (!IsPolyRecord(record.type) && !IsPolyPolyRecord(record.type) && !IsBoxRecord(record.type)
        && record.type != EmfRecordType::LineTo)
        return;
    // Points are mapped as the record arrives, because a later transform must not move what the
    // path already holds. Bezier control points count like any others, and arcs count with their
    // whole box, so the result can be larger than the drawn outline.
    const EmfShape shape = ReadEmfShape(record);
    CRect2D box;
    if (IsBoxRecord(record.type)) {
        box = MapBox(shape.box);
    } else if (!shape.points.empty()) {
        const CPoint2D p = Map(shape.points.front());
        box = {p.x, p.x, p.y, p.y};
        for (const CPoint2D& point : shape.points) {
            const CPoint2D q = Map(point);
            box = Union(box, {q.x, q.x, q.y, q.y});
        }
    } else {
        // A record without points must not add a default box to the path.
        return;
    }
    m_pathBox = m_pathBox ? Union(*m_pathBox, box) : box;
}

void EmfDeviceState::Apply(const EmfRecord& record)
{
    // The data begins after the type and size, so the reads and skips below count from the
    // record's ninth byte.
    ByteReader reader(record.data);
    switch (record.type) {
    case EmfRecordType::SetMapMode:
        m_dc.mapMode = reader.ReadU32LE();
        break;
    case EmfRecordType::SetWindowExtEx:
        m_dc.windowExtent = ReadPoint32(reader);
        break;
    case EmfRecordType::SetWindowOrgEx:
        m_dc.windowOrigin = ReadPoint32(reader);
        break;
    case EmfRecordType::SetViewportExtEx:
        m_dc.viewportExtent = ReadPoint32(reader);
        break;
    case EmfRecordType::SetViewportOrgEx:
        m_dc.viewportOrigin = ReadPoint32(reader);
        break;
    case EmfRecordType::SetWorldTransform:
        ApplyTransformRecord(reader, false);
        break;
    case EmfRecordType::ModifyWorldTransform:
        ApplyTransformRecord(reader, true);
        break;
    case EmfRecordType::SaveDc:
        // Everything in m_dc is saved, including the position and clip. The object table and path
        // state lie outside it and aren't affected by a restore.
        m_saved.push_back(m_dc);
        break;
    case EmfRecordType::RestoreDc: {
        const std::int32_t which = reader.ReadI32LE();
        // Negative numbers count back from the newest saved state, positive ones from the oldest,
        // starting at 1. With three saved, -1 gives index 2 and 1 gives index 0; 0 gives -1 and is
        // ignored.
        const std::int64_t keep = which < 0 ? static_cast<std::int64_t>(m_saved.size()) + which : which - 1;
        if (keep >= 0 && keep < static_cast<std::int64_t>(m_saved.size())) {
            m_dc = m_saved[static_cast<std::size_t>(keep)];
            // The restored state and those saved after it are dropped.
            m_saved.resize(static_cast<std::size_t>(keep));
        }
        break;
    }
    case EmfRecordType::CreatePen: {
        const std::uint32_t handle = reader.ReadU32LE();
        EmfPen pen;
        pen.style = reader.ReadU32LE() & EmfStyle::PenStyleMask;
        pen.width = reader.ReadI32LE();
        // The pen's width is stored as a point, whose y isn't used.
        reader.Skip(4);
        pen.color = reader.ReadU32LE() & 0xffffffu;
        m_objects[handle] = pen;
        break;
    }
    case EmfRecordType::ExtCreatePen: {
        const std::uint32_t handle = reader.ReadU32LE();
        // Skips the offsets and sizes of the pen's bitmap header and bits.
        reader.Skip(16);
        EmfPen pen;
        pen.style = reader.ReadU32LE() & EmfStyle::PenStyleMask;
        pen.width = reader.ReadU32LE();
        // Skips the brush style of the pen.
        reader.Skip(4);
        pen.color = reader.ReadU32LE() & 0xffffffu;
        m_objects[handle] = pen;
        break;
    }
    case EmfRecordType::CreateBrushIndirect: {
        const std::uint32_t handle = reader.ReadU32LE();
        EmfBrush brush;
        brush.style = reader.ReadU32LE();
        brush.color = reader.ReadU32LE() & 0xffffffu;
        brush.hatch = reader.ReadU32LE();
        m_objects[handle] = brush;
        break;
    }
    case EmfRecordType::CreateMonoBrush:
    case EmfRecordType::CreateDibPatternBrushPt: {
        const std::uint32_t handle = reader.ReadU32LE();
        EmfBrush brush;
        // The pattern's bits aren't read; the brush records its kind and stands in black.
        brush.style
            = record.type == EmfRecordType::CreateMonoBrush ? EmfStyle::BrushPattern : EmfStyle::BrushDibPattern;
        brush.color = kBlack;
        m_objects[handle] = brush;
        break;
    }
    case EmfRecordType::SelectObject:
        Select(reader.ReadU32LE());
        break;
    case EmfRecordType::DeleteObject:
        m_objects.erase(reader.ReadU32LE());
        break;
    case EmfRecordType::MoveToEx:
    case EmfRecordType::LineTo:
        if (m_inPath && record.type == EmfRecordType::LineTo)
            NotePathBounds(record);
        // The position is kept in logical units, so it goes through whichever transform is in
        // force when it is used.
        m_dc.position = ReadPoint32(reader);
        break;
    case EmfRecordType::BeginPath:
        m_inPath = true;
        m_pathBox.reset();
        break;
    case EmfRecordType::EndPath:
        // The box is kept, because SelectClipPath comes after the path has ended.
        m_inPath = false;
        break;
    case EmfRecordType::AbortPath:
        m_inPath = false;
        m_pathBox.reset();
        break;
    case EmfRecordType::IntersectClipRect:
    case EmfRecordType::ExtSelectClipRgn:
    case EmfRecordType::SelectClipPath:
        ApplyClipRecord(record, reader);
        break;
    default:
        if (m_inPath)
            NotePathBounds(record);
        // These records leave the pen at their last point, from which the next line starts.
        if (record.type == EmfRecordType::PolylineTo || record.type == EmfRecordType::PolyBezierTo
            || record.type == EmfRecordType::PolylineTo16 || record.type == EmfRecordType::PolyBezierTo16) {
            const EmfShape shape = ReadEmfShape(record);
            if (!shape.points.empty())
                m_dc.position = shape.points.back();
        }
        break;
    }
}

EmfShape ReadEmfShape(const EmfRecord& record)
{
    // Records that carry no geometry known here return an empty shape without reading anything.
    ByteReader reader(record.data);
    EmfShape shape;
    const bool sixteenBit = IsSixteenBit(record.type);
    if (IsPolyRecord(record.type)) {
        reader.Skip(kBoundsBytes);
        shape.points = ReadPoints(reader, reader.ReadU32LE(), sixteenBit);
    } else if (IsPolyPolyRecord(record.type)) {
        reader.Skip(kBoundsBytes);
        const std::uint32_t polygons = reader.ReadU32LE();
        const std::uint32_t total = reader.ReadU32LE();
        // Each polygon has a 4-byte count, and these are checked before the loop collects them.
        reader.CheckCount(polygons, 4, "polygon counts");
        // Summed in 64 bits, because two large 32-bit counts could wrap around and pass the
        // comparison with `total`.
        std::uint64_t sum = 0;
        for (std::uint32_t i = 0; i < polygons; ++i) {
            shape.counts.push_back(reader.ReadU32LE());
            sum += shape.counts.back();
        }
        if (sum > total)
            reader.Fail("the polygons hold more points than the record");
        shape.points = ReadPoints(reader, total, sixteenBit);
    } else if (IsBoxRecord(record.type)) {
        shape.box = ReadBox(reader);
        // The arc records add the two points that set where the arc starts and ends; ellipses and
        // rectangles end with the box.
        if (record.type != EmfRecordType::Ellipse && record.type != EmfRecordType::Rectangle) {
            shape.arcStart = ReadPoint32(reader);
            shape.arcEnd = ReadPoint32(reader);
        }
    } else if (record.type == EmfRecordType::LineTo || record.type == EmfRecordType::MoveToEx) {
        shape.points.push_back(ReadPoint32(reader));
    }
    return shape;
}

bool PlayEnhancedMetafile(std::span<const std::uint8_t> bytes, const CRect2D& target, const EmfVisitor& visitor)
{
    const std::optional<EmfHeader> header = ReadEmfHeader(bytes);
    if (!header)
        return false;
    EmfDeviceState state(*header, target);
    try {
        ByteReader reader(bytes);
        reader.Skip(4);
        // The header's own size field, at byte 4, tells where the next record starts, as headers
        // can be longer than the 88 bytes required.
        reader.Seek(reader.ReadU32LE());
        while (reader.Remaining() >= kRecordHeaderBytes) {
            const std::size_t start = reader.Position();
            EmfRecord record;
            record.type = reader.ReadU32LE();
            const std::uint32_t size = reader.ReadU32LE();
            // A size below eight would wrap around in the subtraction, and a size of zero would
            // never move on to the next record.
            if (size < kRecordHeaderBytes || size - kRecordHeaderBytes > reader.Remaining())
                return false;
            record.data = reader.ReadSpan(size - kRecordHeaderBytes);
            if (record.type == EmfRecordType::Eof)
                return true;
            // The visitor comes before Apply, so for a LineTo the state still holds the point
            // where the line begins.
            visitor(record, state);
            state.Apply(record);
            reader.Seek(start + size);
        }
    } catch (const ReadError&) {
        // A ReadError thrown in the visitor, for instance by ReadEmfShape, ends playback here as
        // well. Records already visited are not undone.
        return false;
    }
    // Data that runs out between records without an Eof record still counts as played.
    return true;
}

} // namespace corvantia
