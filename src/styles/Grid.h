#pragma once

#include "platform/graphics/ColorRef.h"
#include "platform/host/Surface.h"
#include "platform/serial/Object.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace corvantia {

class CXArchive;

/// What a grid drawing needs besides the settings: the project size in internal points, the zoom, the design
/// origin, and optionally the drawing zoom of a pass, a background colour and a clip rectangle (logical units).
struct GridDrawContext {
    int width = 0;
    int height = 0;
    int zoom = 100;
    double originX = 0;
    double originY = 0;
    /// The zoom of the pass's drawing parameters; 0 without them.
    int drawZoom = 0;
    ColorRef background = kWhite;
    std::optional<SurfaceRect> clip;
};

/// Where a grid draws, in logical units: a surface, or the 3-D renderer.
class GridCanvas {
public:
    virtual ~GridCanvas() = default;
    /// The colour of what follows, and whether it belongs to the main lines and dots or to the subdivisions.
    virtual void UsePen(ColorRef color, bool main) = 0;
    virtual void Line(SurfacePoint from, SurfacePoint to) = 0;
    /// A dot of the radius (logical units) around its centre.
    virtual void Dot(SurfacePoint centre, int radius) = 0;
};

/// The snap steps that the document reports: a main spacing over the subdivisions on each axis, an axis that the
/// grid does not draw negated.
struct GridSnapSteps {
    double stepX = 0;
    double stepY = 0;
    bool snap = false;
};

/// The grid and origin settings of a design: lines or dots with main lines and subdivisions, and the two
/// origin axes. The project defaults hold one; the view draws from it.
class COru4Grid : public CObject {
public:
    static constexpr int CurrentSchema = 4;
    enum LineType { kLine = 0, kDot = 1 };
    enum DrawDirection { kHorizontalOnly = 0, kVerticalOnly = 1, kBoth = 2 };
    enum OriginPlace { kCenter = 0, kFirstStitch = 1 };
    /// Half a grid unit, but never less than 5 mm.
    static constexpr double kMinimumSpacing = 50.0;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    /// The class archive form inside the project defaults: a schema word, then the layout of that schema
    /// (2 with whole-point spacings, 3 with double spacings, 4 adding subdivisions, snap and origin).
    void Serialize(CArchive& ar) override;
    /// The keyed form, in one direction for all keys; absent or empty values keep the members.
    bool Serialize(CXArchive& ar);
    static const CRuntimeClass classRecord;

    /// The user's grid defaults file; an empty path means the one in the user's settings folder.
    static std::filesystem::path DefaultsPath(const std::filesystem::path& path = {});
    /// Writes the grid and the project size as the user's defaults; false when the file cannot be written.
    static bool SaveDefaults(const COru4Grid& grid, const std::filesystem::path& path, const std::int32_t size[2]);
    /// Reads the user's defaults into the grid and the project size; false, with both untouched, when the file is
    /// missing, unreadable or not a grid file.
    static bool LoadDefaults(COru4Grid& grid, const std::filesystem::path& path, std::int32_t size[2]);

    /// Draws the grid lines or dots below or above the design, in logical units (design units x zoom / 100,
    /// y upward); nothing while the grid is not shown.
    void DrawGrid(Surface& surface, const GridDrawContext& context) const;
    void DrawGrid(GridCanvas& canvas, const GridDrawContext& context) const;
    /// Draws the two origin axes as lines or dots; nothing while the origin is not shown.
    void DrawOrigin(Surface& surface, const GridDrawContext& context) const;
    void DrawOrigin(GridCanvas& canvas, const GridDrawContext& context) const;

    GridSnapSteps SnapSteps() const;

    std::int32_t m_bShowGrid = 0;
    std::int32_t m_nOriginLineType = kLine;
    std::uint32_t m_crOriginColor = 0x0000FF; // red, as 0x00BBGGRR
    std::int32_t m_bShowOrigin = 0;
    std::int32_t m_nGridLineType = kLine;
    std::uint32_t m_crGridColor = 0x808080;
    std::int32_t m_nDrawDirection = kBoth;
    double m_dSpaceX = kMinimumSpacing;
    double m_dSpaceY = kMinimumSpacing;
    std::int32_t m_bSnapToGrid = 0;
    std::int32_t m_bGridAboveObjects = 0;
    std::int32_t m_nSubdivisions = 10;
    std::int32_t m_nPlaceOriginAt = kCenter;
    /// (0, 0) means none: the design origin is used.
    std::int32_t m_ptGridOriginX = 0;
    std::int32_t m_ptGridOriginY = 0;
};

} // namespace corvantia
