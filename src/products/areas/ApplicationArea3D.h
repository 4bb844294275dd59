#pragma once

#include "geometry/transform/AffineTransformation.h"
#include "geometry/transform/DistortionTransformation.h"
#include "objects/special/BridgeTransform.h"
#include "products/areas/ApplicationArea.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {

class CDesign;
class COru4Palette;
struct RailSurface;

/// What a preview design file gives a zone: its designs, the extent of all their objects in whole design units
/// and the colours they are sewn in.
struct PreviewDesignFile {
    PreviewDesignFile();
    PreviewDesignFile(PreviewDesignFile&&) noexcept;
    PreviewDesignFile& operator=(PreviewDesignFile&&) noexcept;
    ~PreviewDesignFile();

    std::vector<std::unique_ptr<CDesign>> designs;
    CRect2D extent;
    std::unique_ptr<COru4Palette> palette;
};

/// Reads a design file for a zone's preview; nothing when the file cannot be read.
using PreviewDesignReader = std::function<std::optional<PreviewDesignFile>(const std::filesystem::path&)>;
/// The reader that zones use; without one no preview is shown.
void SetPreviewDesignReader(PreviewDesignReader reader);

/// A drop zone on a curved part of a garment picture, such as a sleeve or the front of a cap. The user draws its
/// upper and lower edge on the picture as two rails; the zone reconstructs a ribbon in space whose perspective
/// view runs along them, and maps a window of a flat rectangle onto it, so that a design placed in the zone shows
/// bent as it would on the garment. Name, outputs and size limits are those of a flat area inside it.
class CApplicationArea3D : public CBridgeTransform {
public:
    static constexpr int kSchema = 1;
    /// Schemas written for each older program version, oldest first: those that do not know the bridge it stands
    /// on do not know the zone either.
    static constexpr std::uint16_t DownLevelSchemas[7] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 1, 1};
    /// How many lines across and along the surface grid has: rows, and columns for every rail point gap.
    static constexpr int kGridRows = 10;
    static constexpr int kGridColumnsPerGap = 20;

    CApplicationArea3D();
    explicit CApplicationArea3D(const CPrjDefaults* defaults);
    ~CApplicationArea3D() override;

    using CBridgeTransform::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;

    int ObjectType() const override;
    std::string GetKindName() const override { return "ApplicationArea3D"; }
    std::uint64_t GetCapabilities() const override;
    /// The rails, the window of the flat rectangle and the surface; the first time also the window's and the flat
    /// rectangle's extent from the rails' bounds.
    void CalcWireframeAt(const CPoint2D& position, int kind) override;
    /// The surface grid in the three-dimensional view, and the preview design on the surface when it is shown.
    int Draw(COutlineDrawParams& params) override;
    /// The bridge's marks, then rungs between the paired points of the rails.
    void DrawEntryExitMarks(
        COutlineDrawParams& params, int force, const CGeneralTransformation* transformation) override;
    /// Deletes the selected points in pairs, one from each rail; refuses with a beep when fewer than two pairs
    /// would remain.
    int DeleteSelectedPoints(COru4DocInterface* document, std::vector<DigitizePoint*>& selection) override;

    CApplicationArea& FlatArea() { return m_flat; }
    const CApplicationArea& FlatArea() const { return m_flat; }
    /// The window of the flat rectangle that the surface shows, centred on the origin.
    const CRect2D& GetRect() const { return m_rect; }
    const CDistortionTransformation& GetSurface() const { return m_surface; }
    const std::vector<CTransformation::DPoint>& UpperSurfaceEdge() const { return m_upperEdge; }
    const std::vector<CTransformation::DPoint>& LowerSurfaceEdge() const { return m_lowerEdge; }
    /// The reconstruction's focal distance, the height of the surface in space, the mean length of its edges
    /// against the window's width on that scale, and the least and greatest depth of its edges.
    double GetFocus() const { return Focus; }
    double GetSurfaceHeight() const { return m_dHeight; }
    double GetAspectScale() const { return m_dAspectScale; }
    double GetNearDepth() const { return m_dNearZ; }
    double GetFarDepth() const { return m_dFarZ; }

    /// A new preview file is read at the next drawing.
    void SetPreviewFile(const std::string& path);
    bool IsPreviewLoaded() const { return m_bPreviewLoaded; }
    /// Makes the next drawing read the preview file again.
    void ResetPreview() { m_bPreviewLoaded = false; }
    const std::vector<std::unique_ptr<CDesign>>& PreviewDesigns() const { return m_previewDesigns; }

    CAffineTransformation FromPixels;
    CAffineTransformation ToPixels;
    double Focus = 0.0;
    /// Whether the baselines run left and right rather than top and bottom.
    std::int32_t Left = 0;
    std::int32_t XFromPct = 0;
    std::int32_t XToPct = 100;
    std::int32_t YFromPct = 0;
    std::int32_t YToPct = 100;
    std::int32_t Preview = 0;
    std::string PreviewFile;

private:
    void Initialize();
    /// The window from the percents and the flat rectangle's size.
    void UpdateWindow();
    void UpdateSurface();
    void TakeSurface(RailSurface& surface);
    void AfterLoad(bool cornersStored);
    void LoadPreview();
    void DrawSurfaceGrid(COutlineDrawParams& params);
    void DrawPreview(COutlineDrawParams& params);
    /// Whether the tool and the switches let the rungs show.
    bool ShowsRungs(const COutlineDrawParams& params, int force, const CGeneralTransformation* transformation) const;
    int DeleteSelectedPairs(std::vector<DigitizePoint*>& selection);

    bool m_bInitialized = false;
    /// Set while the archive reads the bridge part, whose outline computation must not take the bounds yet.
    bool m_bLoading = false;
    CRect2D m_rect;
    CDistortionTransformation m_surface;
    std::vector<CTransformation::DPoint> m_upperEdge;
    std::vector<CTransformation::DPoint> m_lowerEdge;
    double m_dHeight = 0.0;
    double m_dAspectScale = 1.0;
    double m_dNearZ = 0.0;
    double m_dFarZ = 0.0;
    std::vector<std::unique_ptr<CDesign>> m_previewDesigns;
    std::unique_ptr<COru4Palette> m_previewPalette;
    bool m_bPreviewLoaded = false;
    CApplicationArea m_flat;
};

/// Exchanges the properties of one zone, or of the defaults' record when `area` is null: those of its flat area,
/// then the window percents and the preview.
void ExchangeApplicationArea3DProperties(
    CPropManagerBase& manager, CApplicationArea3D* area, CPrjDefaults* defaults, CPrjDefaults* reference);

} // namespace corvantia
