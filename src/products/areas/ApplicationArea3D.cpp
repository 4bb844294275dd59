#include "products/areas/ApplicationArea3D.h"

#include "colors/Oru4Palette.h"
#include "geometry/transform/RailSurface.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "platform/text/StringTable.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace corvantia {

namespace {

/// The capability that marks an application area, in the upper word of the capabilities.
constexpr std::uint64_t kAreaCapability = 0x40ULL << 32;
/// Percent of a side that stands for half of it.
constexpr double kHalfSidePercent = 50.0;
/// A preview design larger than the window is made this much smaller than the window, so that it fits inside.
constexpr double kPreviewMargin = 0.98;
constexpr int kRegenerate = 1;

std::mutex g_readerLock;
PreviewDesignReader g_previewReader;

std::vector<TypedPoint> RailOf(const DigitizePtArray& wireframe)
{
    std::vector<TypedPoint> rail;
    rail.reserve(wireframe.size());
    for (const DigitizePt& p : wireframe) {
        int kind = p.GetType();
        // A selected part of the rail keeps its kinds under the selection offset.
        if (kind >= PointKind::SelectedOffset)
            kind -= PointKind::SelectedOffset;
        rail.push_back({p.GetPoint(), kind});
    }
    return rail;
}

/// The factor that fits an extent into the window: the smaller of the two sides' factors, or the larger when the
/// smaller is 0; a side without size does not limit the factor.
double FitFactor(const CRect2D& extent, const CRect2D& window)
{
    const auto fit = [](double room, double size) { return size > 0 ? room / size : HUGE_VAL; };
    const double fitX = fit(std::abs(window.right - window.left), std::abs(extent.right - extent.left));
    const double fitY = fit(std::abs(window.bottom - window.top), std::abs(extent.top - extent.bottom));
    const double smaller = std::min(fitX, fitY);
    return smaller == 0 ? std::max(fitX, fitY) : smaller;
}

} // namespace

PreviewDesignFile::PreviewDesignFile() = default;
PreviewDesignFile::PreviewDesignFile(PreviewDesignFile&&) noexcept = default;
PreviewDesignFile& PreviewDesignFile::operator=(PreviewDesignFile&&) noexcept = default;
PreviewDesignFile::~PreviewDesignFile() = default;

void SetPreviewDesignReader(PreviewDesignReader reader)
{
    const std::lock_guard lock(g_readerLock);
    g_previewReader = std::move(reader);
}

namespace {

std::optional<PreviewDesignFile> ReadPreviewDesign(const std::filesystem::path& path)
{
    PreviewDesignReader reader;
    {
        const std::lock_guard lock(g_readerLock);
        reader = g_previewReader;
    }
    if (!reader)
        return std::nullopt;
    return reader(path);
}

} // namespace

CApplicationArea3D::CApplicationArea3D()
{
    Initialize();
}

CApplicationArea3D::CApplicationArea3D(const CPrjDefaults* /*defaults*/)
{
    // A zone looks the same whatever the project's defaults are.
    Initialize();
}

CApplicationArea3D::~CApplicationArea3D() = default;

void CApplicationArea3D::Initialize()
{
    SetName(LookupText(CApplicationArea::kNameText));
}

int CApplicationArea3D::ObjectType() const
{
    return ObjectTypeCode::kApplicationArea3D;
}

std::uint64_t CApplicationArea3D::GetCapabilities() const
{
    return kAreaCapability;
}

void CApplicationArea3D::SetPreviewFile(const std::string& path)
{
    if (path != PreviewFile)
        m_bPreviewLoaded = false;
    PreviewFile = path;
}

void CApplicationArea3D::CalcWireframeAt(const CPoint2D& position, int kind)
{
    CBridgeTransform::CalcWireframeAt(position, kind);
    if (m_bLoading)
        return;
    CRect2D bounds;
    if (!m_bInitialized && CBridgeTransform::GetBoundingRect(bounds, 0)) {
        m_rect = CRect2D(std::min(bounds.left, bounds.right), std::max(bounds.left, bounds.right),
            std::min(bounds.top, bounds.bottom), std::max(bounds.top, bounds.bottom));
        m_flat.Point1 = CPoint2D(m_rect.left, m_rect.top);
        m_flat.Point2 = CPoint2D(m_rect.right, m_rect.bottom);
        m_flat.CalcWireframeAt({}, 0);
        m_bInitialized = true;
    }
    UpdateWindow();
    UpdateSurface();
}

void CApplicationArea3D::UpdateWindow()
{
    const double halfWidth = m_flat.GetWidth() / 2;
    const double halfHeight = m_flat.GetHeight() / 2;
    m_rect.left = (1 - XFromPct / kHalfSidePercent) * -halfWidth;
    m_rect.right = ((XToPct - 100) / kHalfSidePercent + 1) * halfWidth;
    m_rect.top = (1 - YFromPct / kHalfSidePercent) * -halfHeight;
    m_rect.bottom = ((YToPct - 100) / kHalfSidePercent + 1) * halfHeight;
}

void CApplicationArea3D::UpdateSurface()
{
    RailSurface surface;
    surface.upper = m_upperEdge;
    surface.lower = m_lowerEdge;
    surface.focus = Focus;
    if (!BuildRailSurface(RailOf(m_outlinePts1), RailOf(m_outlinePts2), m_rect, ToPixels, true, surface))
        return;
    TakeSurface(surface);
}

void CApplicationArea3D::TakeSurface(RailSurface& surface)
{
    Focus = surface.focus;
    m_dHeight = surface.height;
    m_dAspectScale = surface.lengthRatio;
    m_upperEdge = std::move(surface.upper);
    m_lowerEdge = std::move(surface.lower);
    m_dNearZ = 0.0;
    m_dFarZ = 0.0;
    bool first = true;
    for (const std::vector<CTransformation::DPoint>* edge : {&m_upperEdge, &m_lowerEdge})
        for (const CTransformation::DPoint& p : *edge) {
            m_dNearZ = first ? p.z : std::min(m_dNearZ, p.z);
            m_dFarZ = first ? p.z : std::max(m_dFarZ, p.z);
            first = false;
        }
    // Corners of an earlier surface must not pair points of this one.
    m_surface.Grid().m_first.keys.clear();
    m_surface.Grid().m_second.keys.clear();
    CDistortionTransformation::GridSetup setup;
    setup.rect = &m_rect;
    setup.perspective = true;
    setup.secondPoints3D = &m_upperEdge;
    setup.firstPoints3D = &m_lowerEdge;
    setup.depth = &Focus;
    setup.secondCorners = &surface.corners;
    setup.firstCorners = &surface.corners;
    setup.extraA = &m_dHeight;
    setup.extraB = &m_dAspectScale;
    m_surface.SetupGrid(setup);
}

void CApplicationArea3D::LoadPreview()
{
    // The file is read once for every name it is given, whether it can be read or not.
    m_previewDesigns.clear();
    m_bPreviewLoaded = true;
    std::optional<PreviewDesignFile> file = ReadPreviewDesign(PreviewFile);
    if (!file)
        return;
    const CRect2D& extent = file->extent;
    const double fit = FitFactor(extent, m_rect);
    m_previewDesigns = std::move(file->designs);
    CPoint2D centre(std::trunc((extent.left + extent.right) / 2), std::trunc((extent.top + extent.bottom) / 2));
    if (fit < 1) {
        const double factor = kPreviewMargin * fit;
        CAffineTransformation smaller;
        smaller.Scale(factor, factor);
        for (const std::unique_ptr<CDesign>& design : m_previewDesigns)
            for (const std::unique_ptr<COutlines>& child : design->Children()) {
                child->Transform(smaller, 0);
                child->GenerateStitches(kRegenerate);
            }
        // The centre moves as the objects do, so that the design lands in the middle of the window.
        centre = centre * factor;
    }
    CAffineTransformation placement;
    placement.Translate((m_rect.left + m_rect.right) / 2 - centre.x, (m_rect.top + m_rect.bottom) / 2 - centre.y);
    m_surface.SetMatrix(placement);
    m_previewPalette = std::move(file->palette);
}

} // namespace corvantia
