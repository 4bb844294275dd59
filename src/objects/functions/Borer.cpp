/*
 * Keeps a bore as a centre and a width and derives its stitches, extent, hit area and drawing from
 * them. The flag m_bBoreFunction chooses between a single bore point and stitches from the base
 * generator, and many methods branch on it. GenerateStitches is the path from centre and width to
 * stitches, so a change to either shows in the stitches only after it has run. Rotation,
 * distortion and reflection go the other way: they change the stitches and then take the centre
 * back from them.
 */
#include "objects/functions/Borer.h"

#include "archive/XArchive.h"
#include "colors/Oru4Palette.h"
#include "geometry/transform/AffineTransformation.h"
#include "geometry/transform/DistortionTransformation.h"
#include "objects/core/ObjectTexts.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/Oru4Interfaces.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/OutlineRects.h"
#include "objects/core/SewingSequence.h"
#include "objects/core/drawing/NeedleRepeat.h"
#include "objects/core/drawing/Renderer3d.h"
#include "platform/host/Surface.h"
#include "platform/numbers/Rounding.h"
#include "platform/serial/Archive.h"
#include "styles/PrjDefaults.h"
#include "styles/StyleSubRecords.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvantia {

namespace {

// The numbers 2 and 3 are the two layouts that CBorer::Serialize handles; another layout needs a
// branch there as well as an entry here.
constexpr std::uint16_t kBorerDownLevel[] = {0xFFFF, 0xFFFF, 0xFFFF, 2, 3, 3, 3};
/// Stitches of this function do not count for a borer's extent.
constexpr int kSkippedFunction = 8;
/// Margin around the stitches of a borer outside bore-function mode.
constexpr double kStitchMargin = 7.0;
constexpr int kInflationStep = 10;
/// The colour of the needle repeats of a bore beside the first.
constexpr ColorRef kRepeatGrey = 0x7F7F7F;
/// The colour in which the renderer marks a selected bore.
constexpr std::int32_t kMarkBlue = 0xFF0000;
/// The colour entry under which statistics and savers count borers.
constexpr int kBorerColourIndex = -3;
/// Stitches of this function are not marked: needle-position markers.
constexpr int kMarkerFunction = 64;
/// A stitch that is not current is marked only above this zoom percentage.
constexpr int kHollowMarkZoom = 450;
constexpr int kCurrentMarkRadius = 3;
/// A background whose components all lie in this range is a mid grey.
constexpr int kMidGreyLow = 101;
constexpr int kMidGreyHigh = 155;

// One function for both directions keeps the order of fields in the writing and reading code the
// same by construction.
template <class T> void Exchange(CArchive& ar, T& value)
{
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

/// A 16-bit value with its high byte first, as the older borer layout keeps its stitches.
void ExchangeBigEndian(CArchive& ar, std::int16_t& value)
{
    // For example, 300 is 0x012C and is stored as 0x01, 0x2C; -2 is stored as 0xFF, 0xFE. On
    // loading, these first contents are overwritten, and the cast back to 16 bits restores the
    // sign.
    std::uint8_t bytes[2] = {static_cast<std::uint8_t>((value >> 8) & 0xFF), static_cast<std::uint8_t>(value & 0xFF)};
    if (ar.IsStoring()) {
        ar.Write(bytes, 2);
        return;
    }
    ar.ReadExact(bytes, 2);
    value = static_cast<std::int16_t>((bytes[0] << 8) | bytes[1]);
}

} // namespace

const CRuntimeClass CBorer::classRecord{"CBorer", VersionableSchema | CBorer::CurrentSchema, &CreateInstance<CBorer>,
    &COutlines::classRecord, kBorerDownLevel};

// Without defaults the width stays as the base object set it up.
CBorer::CBorer(const CPrjDefaults* defaults) : CMachineFunctionObject(ObjectTypeCode::kBorerObject)
{
    SetNameFromResource(TextId::Bore);
    if (defaults)
        BoreWidth() = defaults->FunctionWidth;
}

// The centre has to be set first, since GenerateStitches takes the bore's position from it.
int CBorer::BeginCreateAt(CEditView&, COru4ViewInterface*, const CPoint2D& position, int)
{
    constexpr int kWireframeFinished = 4;
    constexpr int kGenerateAll = 1;
    SetCenter(position.x, position.y);
    CalcWireframeAt(CPoint2D(), kWireframeFinished);
    GenerateStitches(kGenerateAll);
    return 1;
}

// Hands out a writable reference even from a const borer: SetWidth, FitToRect, Transform and the
// binary layouts all change the width through it.
double& CBorer::BoreWidth() const
{
    return TextValues().Width;
}

void CBorer::Serialize(CArchive& ar)
{
    const std::uint32_t schema = SerializeBase(ar, classRecord);
    if (schema == UnsavableSchema)
        return;
    if (schema != 2 && schema != 3)
        ThrowSchemaFault(ar);
    // When storing, this is the number of stitches to write; when loading, the exchange overwrites
    // it with the number in the archive.
    std::int32_t count = static_cast<std::int32_t>(m_stitches.size());
    Exchange(ar, count);
    if (ar.IsLoading()) {
        // A negative count must go before the cast below, which would turn -1 into a huge unsigned
        // number.
        if (count < 0)
            ThrowSchemaFault(ar);
        // Five bytes is what schema 2 spends on a stitch: one for the function code and two for
        // each coordinate. A count of 1000 thus asks for 5000 bytes before the first stitch is
        // read.
        ar.EnsureAvailable(static_cast<std::uint64_t>(count) * 5);
        m_stitches.clear();
    }
    if (schema == 3)
        SerializeSchema3(ar, count);
    else
        SerializeSchema2(ar, count);
    ar.SetObjectSchema(schema);
}

void CBorer::SerializeSchema3(CArchive& ar, int count)
{
    Exchange(ar, m_centre.x);
    Exchange(ar, m_centre.y);
    Exchange(ar, BoreWidth());
    for (int i = 0; i < count; ++i) {
        CExpandedPoint point = ar.IsStoring() ? m_stitches[static_cast<std::size_t>(i)] : CExpandedPoint();
        CExpandedPoint::SerializeSchema(ar.IsStoring() ? CExpandedPoint::StoreSchema(ar) : 0, ar);
        point.Serialize(ar);
        if (ar.IsLoading())
            m_stitches.push_back(point);
        // Each stitch brings a schema of its own into the archive, so the borer's number is put
        // back before the next one.
        ar.SetObjectSchema(CurrentSchema);
    }
}

void CBorer::SerializeSchema2(CArchive& ar, int count)
{
    // This layout has whole coordinates only, so a centre of 10.4 is written as 10 and its
    // fraction is gone after loading.
    std::int32_t centre[2] = {RoundToInt(m_centre.x), RoundToInt(m_centre.y)};
    if (ar.IsStoring()) {
        ar.Write(centre, sizeof centre);
    } else {
        ar.ReadExact(centre, sizeof centre);
        m_centre = CPoint2D(centre[0], centre[1]);
    }
    Exchange(ar, BoreWidth());
    for (int i = 0; i < count; ++i) {
        // A stitch is reduced to its function code and position here. The attribute of a bore
        // point is not written, but the bore width survives in its own field above.
        CExpandedPoint point = ar.IsStoring() ? m_stitches[static_cast<std::size_t>(i)] : CExpandedPoint();
        std::uint8_t function = static_cast<std::uint8_t>(point.GetFunctionCode());
        std::int16_t x = point.GetX();
        std::int16_t y = point.GetY();
        Exchange(ar, function);
        ExchangeBigEndian(ar, x);
        ExchangeBigEndian(ar, y);
        if (ar.IsLoading())
            m_stitches.emplace_back(function, CPoint2D(x, y));
    }
}

// Neither the stitches nor the mode flag is part of the keyed form. On loading, the stitches are
// made anew, which has to wait until style and centre have been read.
bool CBorer::Serialize(CXArchive& ar)
{
    SerializeStyleElement(ar, GetKindName());
    if (ar.ObjectBegin("CenterPoint")) {
        ar.Value("X", m_centre.x);
        ar.Value("Y", m_centre.y);
        ar.ObjectEnd();
    }
    if (ar.IsLoading()) {
        CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
        GenerateStitches(1);
    }
    return true;
}

// The cast is unchecked, so the caller must pass another borer. Centre and width are compared
// exactly, without a tolerance.
bool CBorer::SameValues(const CMachineFunctionObject& other) const
{
    const auto& borer = static_cast<const CBorer&>(other);
    return borer.m_centre == m_centre && borer.BoreWidth() == BoreWidth() && borer.m_bBoreFunction == m_bBoreFunction;
}

void CBorer::GenerateStitches(int mode)
{
    m_outlinePts0.assign(1, DigitizePt(m_centre, PointKind::Corner));
    if (m_bBoreFunction) {
        // The attribute takes the width as a whole number, so a width of 12.7 is stored in the
        // point as 12 while the style record keeps the fraction.
        m_stitches.assign(1, CExpandedPoint(BoreFunction, m_centre, GetWidth()));
        return;
    }
    // The generator gets the centre by pointer to this object's own outline points, and so they
    // are filled above before the mode is tested.
    m_stitchParam.m_pOutlinePts1 = &m_outlinePts0;
    m_stitchParam.m_dLegacyEdgeWidth = GetWidth();
    // The flag is set again before the base generator runs, so clearing it holds for one call: the
    // next GenerateStitches makes the single bore point unless the flag is cleared once more.
    m_bBoreFunction = 1;
    m_stitches.clear();
    COutlines::GenerateStitches(mode);
}

void CBorer::WriteExpanded(CExpandedSave& saver, int withTies)
{
    // A machine file receives the real bore stitches; the design keeps its single bore point.
    m_bBoreFunction = 0;
    // The stitches are replaced here and again at the end, so pointers to this borer's stitches,
    // such as the ones DrawDesign compares, do not stay valid across a save.
    GenerateStitches(1);
    COutlines::WriteExpanded(saver, withTies);
    m_bBoreFunction = 1;
    GenerateStitches(1);
}

int CBorer::GetBoundingRect(CRect2D& rect, int flags)
{
    if (m_bBoreFunction) {
        // Halving is done in whole numbers and the sides are cut towards zero: width 15 gives a
        // half of 7, and with a centre x of 10.5 the sides fall at 3 and 17. The y axis points up,
        // so the top is the larger value.
        const int half = GetWidth() / 2;
        rect = CRect2D(std::trunc(m_centre.x - half), std::trunc(m_centre.x + half), std::trunc(m_centre.y + half),
            std::trunc(m_centre.y - half));
        // A width of 0 or 1 has a half of 0 and gives a rectangle without area; callers that need
        // some extent pass a flag.
        if (flags)
            InflateEmptyRect(rect, kInflationStep);
        return 1;
    }
    if (m_stitches.empty())
        return 0;
    // The extent starts inside out, so the first stitch that counts sets all four sides.
    CRect2D extent(32000, -32000, -32000, 32000);
    for (const CExpandedPoint& stitch : m_stitches) {
        if (stitch.GetFunctionCode() == kSkippedFunction)
            continue;
        const CPoint2D p = stitch.GetPoint2D();
        extent.left = std::min(extent.left, p.x);
        extent.right = std::max(extent.right, p.x);
        extent.top = std::max(extent.top, p.y);
        extent.bottom = std::min(extent.bottom, p.y);
    }
    rect = CRect2D(extent.left - kStitchMargin, extent.right + kStitchMargin, extent.top + kStitchMargin,
        extent.bottom - kStitchMargin);
    return 1;
}

int CBorer::GetTransformedStitchRect(CRect2D& rect, const CGeneralTransformation* transformation)
{
    if (!m_bBoreFunction)
        return COutlines::GetTransformedStitchRect(rect, transformation);
    // The transformation moves the centre only. The size still comes from the stored width, so a
    // scaling does not enlarge this rectangle.
    const CPoint2D centre = PlacedPoint(transformation, m_centre);
    const int half = GetWidth() / 2;
    rect = CRect2D(std::trunc(centre.x - half), std::trunc(centre.x + half), std::trunc(centre.y + half),
        std::trunc(centre.y - half));
    return 1;
}

int CBorer::HitTestPoint(const CPoint2D& position)
{
    // A diamond whose corners lie on the bore circle, with one unit of slack; right and bottom edges excluded.
    const double c = std::cos(std::numbers::pi / 4);
    const double s = std::sin(std::numbers::pi / 4);
    const double d = c * BoreWidth() / 2;
    // Turning the offset by 45 degrees makes the diamond an upright square, so two range checks
    // are enough. With width 20, d is about 7.07 and the range runs from -9 up to but not
    // including 9. The offset (10, 0) turns into (7, 7) and hits; (7, 7) turns into (0, 10) and
    // misses, although it lies within the circle of radius 10.
    const double dx = position.x - m_centre.x;
    const double dy = position.y - m_centre.y;
    const double x = std::floor(c * dx - s * dy + 0.5);
    const double y = std::floor(s * dx + c * dy + 0.5);
    const double low = std::floor(-d) - 1;
    const double high = std::ceil(d) + 1;
    return x >= low && x < high && y >= low && y < high ? 1 : 0;
}

void CBorer::Move(double dx, double dy)
{
    // Stitches move by whole units and the centre by the full distance: a move of 2.7 shifts the
    // stitches by 2 and the centre by 2.7. The next GenerateStitches places the stitches by the
    // centre again.
    const double wholeX = std::trunc(dx);
    const double wholeY = std::trunc(dy);
    for (CExpandedPoint& stitch : m_stitches)
        stitch.SetPoint2D(stitch.GetPoint2D() + CPoint2D(wholeX, wholeY));
    m_centre = m_centre + CPoint2D(dx, dy);
}

void CBorer::FitToRect(const CRect2D& target, const CRect2D& source, int /*mode*/)
{
    m_centre = CPoint2D(
        static_cast<int>((target.left + target.right) / 2), static_cast<int>((target.top + target.bottom) / 2));
    // Only the widths of the rectangles set the scale; their heights have no influence, and a
    // source without width leaves the size alone. From 40 to 50 the ratio is 1.25, so a bore of 15
    // becomes 18.75 and is rounded to 19.
    const float ratio = source.Width() == 0 ? 1.0f : static_cast<float>(target.Width() / source.Width());
    BoreWidth() = std::floor(static_cast<float>(BoreWidth()) * ratio + 0.5f);
    GenerateStitches(1);
}

void CBorer::Transform(const CGeneralTransformation& transformation, int /*pointsOnly*/)
{
    // A bore has one width, so unequal scales are averaged: 2 and 1 give a factor of 1.5. Absolute
    // values keep a mirroring from making the width negative. Any other kind of transformation
    // moves the centre and leaves the width.
    if (const auto* affine = dynamic_cast<const CAffineTransformation*>(&transformation))
        BoreWidth() *= (std::abs(affine->GetScaleX()) + std::abs(affine->GetScaleY())) / 2;
    m_centre = transformation.TransformCopy(m_centre);
}

void CBorer::CentreFromStitches()
{
    // The single point of bore-function mode is too few for this, which is why the callers return
    // early in that mode.
    if (m_stitches.size() < 2)
        throw std::invalid_argument("a borer needs two stitches to take its centre from");
    m_centre = m_stitches[1].GetPoint2D();
}

void CBorer::Rotate(double angle, const CPoint2D* centre)
{
    // In bore-function mode a rotation changes nothing, neither the point nor the centre.
    if (m_bBoreFunction)
        return;
    CAffineTransformation rotation;
    rotation.RotateAbout(angle, RotationCentre(centre));
    for (CExpandedPoint& stitch : m_stitches) {
        const CPoint2D p = rotation.TransformCopy(stitch.GetPoint2D());
        // Stitches are kept on whole units, so the centre taken from them afterwards is whole too,
        // and repeated turns add up their rounding.
        stitch.SetPoint2D(CPoint2D(RoundToInt(p.x), RoundToInt(p.y)));
    }
    CentreFromStitches();
}

void CBorer::ApplyDistortion(const DistortionEnvelope& envelope)
{
    if (m_bBoreFunction)
        return;
    CDistortionTransformation distortion;
    // The grid has to be set up from the envelope before the first point is transformed.
    distortion.SetupGrid(envelope);
    for (CExpandedPoint& stitch : m_stitches) {
        CPoint2D p = stitch.GetPoint2D();
        distortion.TransformPoint(p);
        stitch.SetPoint2D(CPoint2D(RoundToInt(p.x), RoundToInt(p.y)));
    }
    CentreFromStitches();
}

void CBorer::ReflectStitches(const MirrorDescription& mirror)
{
    if (m_bBoreFunction)
        return;
    for (CExpandedPoint& stitch : m_stitches) {
        CPoint2D p = stitch.GetPoint2D();
        ReflectPoint(mirror, p);
        stitch.SetPoint2D(CPoint2D(RoundToInt(p.x), RoundToInt(p.y)));
    }
    // The centre is not mirrored itself; it follows from the stitches, which must all be done by
    // now.
    CentreFromStitches();
}

int CBorer::Draw(COutlineDrawParams& params)
{
    if (!m_bBoreFunction)
        return COutlines::Draw(params);
    DrawBore(params);
    return 1;
}

int CBorer::DrawDesign(COutlineDrawParams& params)
{
    DrawBore(params);
    COru4DocInterface* document = DocumentOf(params);
    // Stitch marks appear only outside bore-function mode and only while exactly one object is
    // selected.
    if (m_bBoreFunction || !params.m_nHighlight || !document || document->GetSelectedObjects().size() != 1)
        return 1;
    const std::vector<CExpandedPoint*>& current = document->CurrentStitches();
    for (CExpandedPoint& stitch : m_stitches) {
        const int function = stitch.GetFunctionCode();
        if (function == kSkippedFunction || function == kMarkerFunction)
            continue;
        // Current stitches are recognised by address, not by value, so the loop has to run over
        // references into m_stitches; a copy would never match.
        const bool isCurrent = std::find(current.begin(), current.end(), &stitch) != current.end();
        // A lone current stitch gets no mark; current stitches are marked from two upwards, at any
        // zoom. The others need a zoom above the limit: at 450 they stay unmarked, at 451 they
        // show.
        if (isCurrent ? current.size() > 1 : params.m_nZoom > kHollowMarkZoom)
            DrawBoreMark(params, stitch.GetPoint2D(), isCurrent);
    }
    return 1;
}

void CBorer::DrawBoreMark(COutlineDrawParams& params, const CPoint2D& position, bool current)
{
    Surface* surface = params.m_pSurface;
    if (!surface)
        return;
    const int zoom = params.m_nZoom;
    const int x = RoundToInt(position.x * zoom / 100.0);
    const int y = RoundToInt(position.y * zoom / 100.0);
    // The mark of a current stitch has a fixed size on the surface, while a hollow one grows with
    // the zoom in whole steps: radius 3 at 600 percent, 4 at 900.
    const int r = current ? kCurrentMarkRadius : zoom / 100 / 2;
    const Pen previousPen = surface->CurrentPen();
    const Brush previousBrush = surface->CurrentBrush();
    // In this mode black inverts what is beneath it, so the mark shows on any colour and drawing
    // it a second time removes it.
    const RasterMode previousMode = surface->SetRasterMode(RasterMode::NotXor);
    surface->SetPen(Pen{kBlack, 1, PenStyle::Solid});
    surface->SetBrush(current ? Brush{kBlack, BrushStyle::Solid} : Brush{kBlack, BrushStyle::Hollow});
    surface->Ellipse(SurfaceRect{x - r, y - r, x + r, y + r});
    surface->SetRasterMode(previousMode);
    surface->SetBrush(previousBrush);
    surface->SetPen(previousPen);
}

COru4DocInterface* CBorer::DocumentOf(const COutlineDrawParams& params)
{
    // The document in the parameters counts only when there is no view. The result can be null,
    // and callers test for it.
    return params.m_pView ? params.m_pView->GetDocument() : params.m_pDocument;
}

ColorRef CBorer::CircleColour(const COutlineDrawParams& params)
{
    COru4DocInterface* document = DocumentOf(params);
    // Without a document or a palette the background counts as white, which makes the circle
    // black.
    const COru4Palette* palette = document ? document->GetProjectPalette() : nullptr;
    const ColorRef background
        = palette ? static_cast<ColorRef>(palette->GetColor(COru4Palette::BackgroundIndex)) : kWhite;
    // All three components must lie in the range. (128, 128, 128) gives white, since its
    // complement would be (127, 127, 127); (128, 128, 200) fails on blue and gives (127, 127, 55).
    const auto midGrey = [](int c) { return c >= kMidGreyLow && c <= kMidGreyHigh; };
    // On a mid grey the complement would hardly show.
    if (midGrey(RedOf(background)) && midGrey(GreenOf(background)) && midGrey(BlueOf(background)))
        return kWhite;
    return MakeColorRef(static_cast<std::uint8_t>(255 - RedOf(background)),
        static_cast<std::uint8_t>(255 - GreenOf(background)), static_cast<std::uint8_t>(255 - BlueOf(background)));
}

void CBorer::DrawBoreCircle(COutlineDrawParams& params)
{
    const int zoom = params.m_nZoom;
    // Besides having nothing to show, a zoom of 0 would lead to a division by zero in the bounds
    // for the renderer.
    if (zoom <= 0)
        return;
    // The position is rounded and the radius cut to whole design units before scaling: width 15
    // gives a radius of 7, which is 10 at 150 percent.
    const int x = RoundToInt(m_centre.x) * zoom / 100;
    const int y = RoundToInt(m_centre.y) * zoom / 100;
    const int r = static_cast<int>(BoreWidth() / 2) * zoom / 100;
    const ColorRef colour = CircleColour(params);
    if (CRenderer3d* renderer = params.GetViewFlags()) {
        // The renderer gets design units, so the whole surface units are scaled back and both ways
        // of drawing share the same rounding.
        const CRect2D bounds(
            (x - r) * 100.0 / zoom, (x + r) * 100.0 / zoom, (y + r) * 100.0 / zoom, (y - r) * 100.0 / zoom);
        renderer->DrawEllipse(bounds, params, static_cast<std::int32_t>(colour), 0, true);
        return;
    }
    Surface* surface = params.m_pSurface;
    if (!surface)
        return;
    const Pen previousPen = surface->CurrentPen();
    const Brush previousBrush = surface->CurrentBrush();
    const RasterMode previousMode = surface->SetRasterMode(RasterMode::Copy);
    surface->SetPen(Pen{colour, 1, PenStyle::Solid});
    surface->SetBrush(Brush{colour, BrushStyle::Solid});
    surface->Ellipse(SurfaceRect{x - r, y - r, x + r, y + r});
    surface->SetRasterMode(previousMode);
    surface->SetBrush(previousBrush);
    surface->SetPen(previousPen);
}

CPoint2D CBorer::DrawnCentre(const COutlineDrawParams& params) const
{
    CPoint2D centre = m_centre;
    // The object's own placement comes first and the pass's transformations act on its result;
    // swapped, a rotation or scaling would put the centre elsewhere.
    if (const CAffineTransformation* placement = GetTransformation())
        placement->TransformPoint(centre);
    if (params.m_transformation.GetCount() > 0)
        params.m_transformation.TransformPoint(centre);
    return centre;
}

void CBorer::DrawBoreHighlight(COutlineDrawParams& params)
{
    COru4DocInterface* document = DocumentOf(params);
    if (!params.m_nSecond || !params.m_nHighlight || !document || document->GetSelectedObjects().size() != 1)
        return;
    DrawMarkDiamond(params, DrawnCentre(params));
}

void CBorer::DrawMarkDiamond(COutlineDrawParams& params, const CPoint2D& centre) const
{
    // The fraction of the width counts here: width 15 puts the corners 7.5 from the centre.
    // Scaling cuts towards zero, so a corner at 107.5 lands on 161 at 150 percent.
    const double r = BoreWidth() / 2;
    const CPoint2D corners[]
        = {{centre.x, centre.y - r}, {centre.x - r, centre.y}, {centre.x, centre.y + r}, {centre.x + r, centre.y}};
    if (CRenderer3d* renderer = params.GetViewFlags()) {
        renderer->DrawPolygon(corners, 4, params, kMarkBlue, 0, true);
        return;
    }
    Surface* surface = params.m_pSurface;
    if (!surface)
        return;
    const int zoom = params.m_nZoom;
    SurfacePoint device[4];
    for (int i = 0; i < 4; ++i)
        device[i]
            = SurfacePoint{static_cast<int>(corners[i].x * zoom / 100), static_cast<int>(corners[i].y * zoom / 100)};
    surface->Polygon(device);
}

void CBorer::DrawBore(COutlineDrawParams& params)
{
    if (!m_bBoreFunction) {
        DrawBoreCircle(params);
        return;
    }
    // The repeats go first so that the highlight lies on top. They also put back the caller's pen
    // and brush, with which the highlight is then drawn on a surface.
    DrawBoreRepeats(params);
    DrawBoreHighlight(params);
}

void CBorer::DrawBoreRepeats(COutlineDrawParams& params)
{
    Surface* surface = params.m_pSurface;
    if (!surface)
        return;
    const CPoint2D centre = DrawnCentre(params);
    const double r = BoreWidth() / 2;
    const int zoom = params.m_nZoom;
    const auto device = [zoom](double x, double y) {
        return SurfacePoint{static_cast<int>(x * zoom / 100), static_cast<int>(y * zoom / 100)};
    };

    // The bore repeats under every needle the pattern uses, where the view can show it.
    CNeedleRepeat repeat;
    repeat.Build(GetNeedlePattern(0));
    int first = 0;
    int last = 0;
    CRect2D own;
    // The flag asks for a widened rectangle, so that even a bore of width 0 has an extent to
    // compare with the view.
    GetBoundingRect(own, 1);
    const CRect2D& view = params.m_visibleRect;
    const bool repeats = params.GetDecorationFlag() && !IsAllZero(view)
        && repeat.VisibleRange(params.m_bNeedleRepeat != 0, std::min(view.left, view.right),
            std::max(view.left, view.right), own.left, own.right, first, last);
    // Without repeats the range shrinks to index 0, the bore itself, whatever the search left in
    // the two variables.
    if (!repeats)
        first = last = 0;

    const Pen previousPen = surface->CurrentPen();
    const Brush previousBrush = surface->CurrentBrush();
    surface->SetPen(Pen{kBlack, 1, PenStyle::Solid});
    // The loop has no step of its own: it goes on at next, which Draws is given too, and which
    // must end up above i for the loop to finish.
    for (int i = first; i <= last;) {
        int next = i + 1;
        const bool drawn = !repeats || repeat.Draws(i, next);
        if (drawn && !(params.m_bPaletteMode && i < 0)) {
            const double x = centre.x + CNeedleRepeat::Offset(i);
            const SurfacePoint corners[]
                = {device(x, centre.y - r), device(x - r, centre.y), device(x, centre.y + r), device(x + r, centre.y)};
            // Index 0 stays black in every mode; the other repeats turn grey only on request and
            // outside palette mode, which also leaves out the negative indexes.
            const bool grey = i != 0 && params.m_bGreyRepeat && !params.m_bPaletteMode;
            const ColorRef colour = grey ? kRepeatGrey : kBlack;
            surface->SetBrush(Brush{colour, BrushStyle::Solid});
            surface->Polygon(corners);
        }
        i = next;
    }
    surface->SetBrush(previousBrush);
    surface->SetPen(previousPen);
}

void CBorer::DrawEntryExitMarks(COutlineDrawParams& params, int /*force*/, const CGeneralTransformation* transformation)
{
    // Any one of the four reasons is enough, so a caller that passes a transformation gets the
    // mark even for a bore that is not highlighted.
    if (!m_bShowExitPoints && !params.m_nHighlight && !params.m_pEntryExit && !transformation)
        return;
    CPoint2D centre = m_centre;
    if (const CAffineTransformation* placement = GetTransformation())
        placement->TransformPoint(centre);
    // The transformation passed in takes the place of the pass's own ones, which DrawnCentre would
    // apply.
    if (transformation)
        transformation->TransformPoint(centre);
    DrawMarkDiamond(params, centre);
}

CColorInfo CBorer::BorerColour()
{
    CColorInfo colour;
    colour.m_nColorIndex = kBorerColourIndex;
    return colour;
}

int CBorer::CountColorChanges(CColorInfo& running) const
{
    const CColorInfo own = BorerColour();
    // The first colour of a run is taken over without counting as a change. A borer at the start
    // returns 0, and one that follows a thread colour returns 1 and leaves its own colour in the
    // running value for the next object.
    if (running.m_nColor == CColorInfo::NoColor) {
        running = own;
        return 0;
    }
    if (running.m_nColorIndex != own.m_nColorIndex || CColorInfo::IsDifferent(running, own)) {
        running = own;
        return 1;
    }
    return 0;
}

void RegisterBorerPropertyExchange()
{
    // The group name has to match the one GetKindName returns, under which the keyed archive
    // stores a borer's style.
    RegisterKindDefaultsExchange(
        ObjectTypeCode::kBorerObject, [](CPropManagerBase& manager, CPrjDefaults& defaults, CPrjDefaults*) {
            defaults.DefaultStyle.ExchangeProperties(
                manager, CStyleDefaults::kKeepDirection, "function.Borer", 0, &defaults.DefaultStyle);
        });
}

} // namespace corvantia
