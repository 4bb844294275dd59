#pragma once

#include "geometry/points/Point2D.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace corvantia {

class CHoop;
class CMeasurements;
class CPointTable;
class CRingTable;

/// Which shape of a hoop the shape editor defines.
enum class HoopShapeMode { Hoop = 0, OuterHoop = 1, SewField = 2 };

/// What the shape editor shows: the shape kind, its size and offset in the user's hoop unit, and the points of a
/// custom outline in points.
struct HoopShapeValues {
    static constexpr int kMaxPoints = 32;

    int type = 0;
    float xDimension = 0.0f;
    float yDimension = 0.0f;
    float xOffset = 0.0f;
    float yOffset = 0.0f;
    int pointCount = 0;
    std::array<int, kMaxPoints> x{};
    std::array<int, kMaxPoints> y{};

    /// The first pointCount points.
    std::vector<IntPoint> Outline() const;
};

/// How an Apply of the shape editor ended.
enum class HoopShapeApply {
    Applied,
    /// A custom shape without points: nothing changes and the edit stays pending.
    NoPoints,
    /// The points were refused (the user kept them out of order, or they are not convex); the editor stays open.
    PointsRefused,
    /// The hoop refused the shape; nothing is saved.
    ShapeRefused,
    /// The database refused a write; it is as it was before the Apply, and the values stay as typed.
    Failed,
};

/// The rules of the hoop shape editor: the shape of a hoop, of its outer hoop or of its sew field, read from the
/// hoop and its rows and written back by Apply, each Apply one change of the database.
class CHoopShapeEdit {
public:
    CHoopShapeEdit(CHoop& hoop, HoopShapeMode mode, const CMeasurements& units);
    ~CHoopShapeEdit();
    CHoopShapeEdit(const CHoopShapeEdit&) = delete;
    CHoopShapeEdit& operator=(const CHoopShapeEdit&) = delete;

    /// Takes the kind, size and offset from the hoop or its ring, and the custom outline from its point row.
    void Load();

    /// Checks the values and saves them. Out-of-order points are reordered when the user agrees, and the values
    /// then hold the new order; a saved custom outline sets the size to the outline's extents.
    HoopShapeApply Apply();

    /// Makes the sew field the hoop's default one and loads it again.
    void ResetToDefaultSewField();

    HoopShapeMode Mode() const { return m_mode; }
    CHoop& Hoop() const { return m_hoop; }
    bool Editable() const;
    /// How many shape kinds the type list offers: the fixed kinds only for hoops that are not editable.
    int OfferedTypeCount() const;

    HoopShapeValues values;

private:
    void LoadRing();
    void LoadPoints(std::int32_t pointId);
    bool CheckPoints(std::vector<IntPoint>& outline);
    bool SaveRing(const std::vector<IntPoint>& outline);
    bool SaveHoop(const std::vector<IntPoint>& outline);
    /// Writes the outline to the point row (a new one when pointId is 0) and answers the row's number and the
    /// outline's extents in points.
    std::optional<std::int32_t> SavePoints(std::int32_t pointId, const std::vector<IntPoint>& outline);
    float ToPoints(float value) const;
    float FromPoints(float value) const;
    std::int32_t& RingReference() const;

    CHoop& m_hoop;
    HoopShapeMode m_mode;
    const CMeasurements& m_units;
    /// The ring being edited, when it has a row.
    std::unique_ptr<CRingTable> m_ring;
    /// The extents of the outline that the last save of points wrote.
    float m_savedWidth = 0.0f;
    float m_savedHeight = 0.0f;
};

} // namespace corvantia
