/*
 * Models a rectangle by two opposite corners, in any order, and shows its output flags as the
 * colour of its outline. The flags in Params are the source: ShowOutputs derives the pen from
 * them, and GetOutputs reads the answer back from the pen. CalcWireframeAt rebuilds the outline
 * from the corners and marks the bounds stale, so that GetBoundingRect computes them again. Once a
 * graphics object is attached, drawing, bounds and transformation go to it and the corners stay as
 * they are.
 */
#include "products/areas/ApplicationArea.h"

#include "artwork/picture/Image.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/OutlineRects.h"
#include "objects/core/drawing/Renderer3d.h"
#include "platform/graphics/Picture.h"
#include "platform/text/StringTable.h"

#include <cmath>

namespace corvantia {

namespace {

/// The capability that marks an application area, in the upper word of the capabilities.
constexpr std::uint64_t kAreaCapability = 0x40ULL << 32;
constexpr int kRectanglePointKind = 2;
constexpr int kBoundsMargin = 10;

int PenFor(bool embroidery, bool printing)
{
    if (embroidery)
        return printing ? CApplicationArea::kBothOutputsPen : CApplicationArea::kEmbroideryPen;
    return printing ? CApplicationArea::kPrintingPen : CApplicationArea::kNoOutputPen;
}

/// Scales both coordinates of one axis so that their distance becomes `size`.
void ScaleAxis(double& a, double& b, double size)
{
    const double current = std::abs(a - b);
    // A distance of 0 has no factor that could stretch it, and dividing by it must be avoided.
    if (size == 0 || current == 0)
        return;
    const double factor = size / current;
    // Both ends are multiplied, so the rectangle also moves unless it touches the origin: 10 and
    // 30 scaled to size 40 have factor 2 and become 20 and 60.
    a *= factor;
    b *= factor;
}

} // namespace

// The picture.

CApplicationArea::CGraphicsObject::CGraphicsObject() = default;
CApplicationArea::CGraphicsObject::~CGraphicsObject() = default;

void CApplicationArea::CGraphicsObject::SetPicture(std::unique_ptr<CImage> picture)
{
    m_picture = std::move(picture);
}

// Only the transformation is wanted; the rectangle that the call also fills is discarded. Without
// a picture the last ImageTransformation is kept.
void CApplicationArea::CGraphicsObject::RefreshTransformation()
{
    if (!m_picture)
        return;
    CRect2D rect;
    m_picture->GetImageRect(rect, ImageTransformation, false);
}

void CApplicationArea::CGraphicsObject::Transform(const CAffineTransformation& transformation)
{
    if (m_picture)
        m_picture->Transform(transformation);
}

void CApplicationArea::CGraphicsObject::Draw(COutlineDrawParams& params) const
{
    // GetViewFlags gives the renderer of the three-dimensional view, so a null result means a flat
    // view.
    if (m_picture && !params.GetViewFlags() && params.m_pSurface)
        m_picture->Draw(*params.m_pSurface, params.m_nZoom);
}

bool CApplicationArea::CGraphicsObject::GetBoundingRect(CRect2D& rect) const
{
    return m_picture && m_picture->GetBoundRect(rect);
}

void CApplicationArea::CGraphicsObject::ComputeAverageColor()
{
    const Picture* bits = m_picture ? m_picture->GetBitmap() : nullptr;
    if (!bits || bits->Pixels().empty())
        return;
    // The sums are 64 bits wide so that large pictures do not overflow them. Alpha is ignored:
    // transparent pixels count like any other.
    std::uint64_t red = 0;
    std::uint64_t green = 0;
    std::uint64_t blue = 0;
    for (const std::uint32_t argb : bits->Pixels()) {
        blue += argb & 0xFFU;
        green += (argb >> 8) & 0xFFU;
        red += (argb >> 16) & 0xFFU;
    }
    const std::uint64_t count = bits->Pixels().size();
    // Pixels hold blue in the lowest byte, while a ColorRef holds red there, so the channels
    // change places: a picture of 0xFF102030 alone gives 0x302010. The division drops fractions.
    SrcColor = static_cast<ColorRef>((red / count) | ((green / count) << 8) | ((blue / count) << 16));
}

// The area.

CApplicationArea::CApplicationArea()
{
    Initialize();
}

CApplicationArea::CApplicationArea(const CPrjDefaults* /*defaults*/)
{
    // An area looks the same whatever the project's defaults are.
    Initialize();
}

CApplicationArea::~CApplicationArea() = default;

void CApplicationArea::Initialize()
{
    SetFillColor(kNoOutputPen);
    ShowOutputs();
    SetName(LookupText(kNameText));
}

int CApplicationArea::ObjectType() const
{
    // The type follows the graphics object, so the same area answers differently once one is
    // attached or removed.
    return m_graphics ? ObjectTypeCode::kApplicationAreaFlagged : ObjectTypeCode::kApplicationArea;
}

std::uint64_t CApplicationArea::GetCapabilities() const
{
    return CVectorFill::GetCapabilities() | kAreaCapability;
}

void CApplicationArea::GenerateStitches(int /*mode*/)
{
}

double CApplicationArea::GetWidth() const
{
    return std::abs(Point1.x - Point2.x);
}

double CApplicationArea::GetHeight() const
{
    return std::abs(Point1.y - Point2.y);
}

// Changes the corners only. The wireframe and the cached bounds keep the old rectangle until
// CalcWireframeAt runs; the same holds for SetHeight.
void CApplicationArea::SetWidth(double width)
{
    ScaleAxis(Point1.x, Point2.x, width);
}

void CApplicationArea::SetHeight(double height)
{
    ScaleAxis(Point1.y, Point2.y, height);
}

void CApplicationArea::SetOutputs(int embroidery, int printing)
{
    Params.IsEmbroidery = embroidery;
    Params.IsPrint = printing;
    ShowOutputs();
}

// Not a plain getter: it sets the pen again from the stored flags and then decodes it, so any
// non-zero flag comes back as 1. The pen for no output gives 0 for both.
void CApplicationArea::GetOutputs(int& embroidery, int& printing)
{
    SetOutputs(Params.IsEmbroidery, Params.IsPrint);
    const int pen = GetLineColor();
    embroidery = pen == kBothOutputsPen || pen == kEmbroideryPen ? 1 : 0;
    printing = pen == kBothOutputsPen || pen == kPrintingPen ? 1 : 0;
}

void CApplicationArea::ShowOutputs()
{
    const int pen = PenFor(Params.IsEmbroidery != 0, Params.IsPrint != 0);
    SetLineColor(pen);
    // The pen colour setter makes the pen solid; an area's outline stays dotted.
    if (pen != kNoOutputPen)
        m_pen.style = VectorPen::kDotted;
}

void CApplicationArea::CalcWireframeAt(const CPoint2D& /*position*/, int /*kind*/)
{
    ShowOutputs();
    m_mainPoints.clear();
    // Walks round the rectangle and repeats the first corner to close the outline.
    for (const CPoint2D& corner : {Point1, CPoint2D(Point1.x, Point2.y), Point2, CPoint2D(Point2.x, Point1.y), Point1})
        m_mainPoints.Append(corner, kRectanglePointKind);
    RebuildCurves();
    SetBoundsValid(0);
}

int CApplicationArea::GetBoundingRect(CRect2D& rect, int flags)
{
    if (m_graphics) {
        m_graphics->GetBoundingRect(rect);
        return 1;
    }
    if (!IsBoundsValid())
        CalcVectorBounds();
    rect = m_rcBounds;
    // The margin is applied to the caller's copy, so the cached bounds stay exact.
    if (flags)
        InflateEmptyRect(rect, kBoundsMargin);
    return 1;
}

void CApplicationArea::Transform(const CGeneralTransformation& transformation, int /*pointsOnly*/)
{
    // The cast below holds only while every transformation that reports itself affine derives from
    // CAffineTransformation.
    if (m_graphics) {
        // A picture can only be placed by an affine transformation; it does not bend.
        if (transformation.IsAffine())
            m_graphics->Transform(static_cast<const CAffineTransformation&>(transformation));
        return;
    }
    // Only the two stored corners move and the other two are derived again, so the sides stay
    // parallel to the axes. A quarter turn about the origin takes (0,0) and (20,10) to (0,0) and
    // (-10,20).
    transformation.TransformPoint(Point1);
    transformation.TransformPoint(Point2);
    CalcWireframeAt({}, 0);
}

int CApplicationArea::Draw(COutlineDrawParams& params)
{
    if (m_graphics) {
        m_graphics->Draw(params);
        return 1;
    }
    CRenderer3d* renderer = params.GetViewFlags();
    const int pen = GetLineColor();
    // The pen for no output is -1, a marker and not a colour, so it must not reach the renderer.
    // In a flat view an area without a graphics object draws nothing here, yet the result is still
    // 1.
    if (renderer && pen != kNoOutputPen)
        renderer->DrawRect(Point1.x, Point2.x, Point1.y, Point2.y, params, pen, CRenderer3d::StippleDot, false);
    return 1;
}

} // namespace corvantia
