#pragma once

#include "geometry/points/Point2D.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {

class CHoopDatabase;
class HoopCanvas;
struct HoopStroke;
class PixelRegion;
class CHoopTable;
class CMeasurements;

/// A rectangle of whole points; with y up, top holds the larger y until a point test sorts the corners.
struct HoopRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend bool operator==(const HoopRect&, const HoopRect&) = default;
};

/// One hoop in memory: a row of the hoop table and what follows from it, the frame of the hoop ring, the sew
/// field that the machine may stitch in, and the writes of the hoop back to its database.
class CHoop {
public:
    static constexpr float kDefaultDimension = 1500.0f;
    static constexpr float kDefaultHoopWidth = 65.0f;
    static constexpr int kDefaultMargin = 146;
    /// Kept between a custom hoop's ring and the sew field in the point test.
    static constexpr float kCustomSewFieldClearance = 85.0f;
    static constexpr int kFirstUserHoopId = 1000;
    /// "Circular".
    static constexpr std::int32_t kDefaultHoopType = 4;

    /// A default hoop: 150 mm circular, no sew field of its own.
    explicit CHoop(CHoopDatabase* database);
    /// The hoop of the table's current row.
    CHoop(const CHoopTable& row, CHoopDatabase* database);

    std::string GetDisplayName(const CMeasurements& units) const;
    /// Copies the members into a row in edit or append mode; never the row number or [Selectable].
    void WriteToRow(CHoopTable& row) const;

    void CalcHoopRects();
    void CalcSewField();
    void GetSewFieldRect(HoopRect& sewField, HoopRect& limits, float scale) const;
    void ScaleHoopRects(float scale, HoopRect& inner, HoopRect& outer) const;
    HoopRect GetSewOrInnerRect() const;

    /// Whether a design point lies in the sew field; sewFieldType is the [Ring Type] of the sew-field ring and
    /// ringOutline its custom outline. The plain test treats rounded and custom hoops as their rectangles.
    bool IsPointInSewField(int x, int y, int sewFieldType, const std::vector<IntPoint>& ringOutline, bool plainTest);
    /// Drops the outline that the point test keeps once built, so that the next test takes the sew field and the
    /// hoop's outline as their rows now hold them.
    void ForgetPointTest() { m_testOutline.reset(); }

    /// What a shape check compares: the hoop itself with its sew field, the outer hoop, or a sew field with
    /// the hoop.
    enum ShapeCheck { CheckHoop = 0, CheckOuterHoop = 1, CheckSewField = 2 };

    /// Checks an edited shape (sizes and offsets in the user's hoop unit, outline for a custom shape) against
    /// the hoop or its sew field. When it does not fit, the user may take a default sew field instead (true)
    /// or keep the changes unrecorded (false).
    bool ValidateShape(int mode, int kind, float width, float height, float xOffset, float yOffset,
        const std::vector<IntPoint>& outline, const CMeasurements& units);
    /// The region of a shape kind of the given size around a centre: an ellipse, a rectangle or nothing.
    static PixelRegion CreateKindRegion(int kind, int width, int height, int cx, int cy);

    /// Rewrites the sew-field ring as the default for the hoop's kind, its margin inside the hoop ring.
    void CreateDefaultSewField();

    /// The outline of a point row, at most 32 points; nothing when there is no such row or it holds no point.
    std::optional<std::vector<IntPoint>> ReadPoints(std::int32_t pointId) const;
    std::int32_t GetRingShape(std::int32_t ringId) const;

    std::vector<IntPoint> InsetByHoopWidth(const std::vector<IntPoint>& outline) const;
    std::vector<IntPoint> InsetByHoopWidthAndMargin(const std::vector<IntPoint>& outline) const;
    /// Cuts the custom outline in m_points to the machine's reach; false when it already lay inside.
    bool ClipPointsToLimits(int kind);

    /// What DrawSewField and DrawPolygonHoop draw: a custom outline (or the sew field), the sew field, or the
    /// margin line inside a custom-shaped hoop.
    static constexpr int kOutline = 0;
    static constexpr int kSewField = 1;
    static constexpr int kMarginLine = 2;

    /// Draws the hoop behind a design: its sew field, for a custom-shaped hoop the margin line, and the frame of
    /// the ring, inner outline first. machineCoords places the hoop where the machine holds it; ring chooses the
    /// ring of a multi-ring hoop. With keepPen the lines are black rather than grey, as the design views draw
    /// them. Parts whose database rows are missing stay undrawn.
    void Draw(HoopCanvas& canvas, bool highlight, int machineCoords, int ring, bool keepPen);
    void DrawSewField(HoopCanvas& canvas, bool highlight, bool keepPen, int purpose);
    /// Draws the outline of the point row (kOutline) and its inset line, or the margin line alone (kMarginLine);
    /// ringOffset moves the outline by the sew-field ring's offset.
    void DrawPolygonHoop(
        HoopCanvas& canvas, bool highlight, std::int32_t pointId, HoopStroke stroke, bool ringOffset, int purpose);

    /// Appends the hoop with a sew-field ring of its own as a new row; false when the database refused either, and
    /// then neither is kept.
    bool AddToDatabase();
    /// Writes the hoop's row; false when it could not be written.
    bool SaveToDatabase();
    /// Deletes the hoop's row with its machine links; false when the database refused, and then both stay.
    bool DeleteFromDatabase();
    /// False when a link could not be deleted.
    bool DeleteMachineLinks();
    /// Links the hoop to the machine unless it already is; false when the link could not be written.
    bool LinkMachine(std::int32_t machineId);

    std::int32_t m_nUniqueId = 0;
    std::int32_t m_nHoopId = 0;
    std::string m_strHoopName;
    std::string m_strMetricName;
    float m_fXDimension = kDefaultDimension;
    float m_fYDimension = kDefaultDimension;
    float m_fXOffset = 0.0f;
    float m_fYOffset = 0.0f;
    std::int32_t m_nSpeedTable = 0;
    float m_fHoopWidth = 0.0f;
    std::int32_t m_nHoopType = kDefaultHoopType;
    std::int32_t m_nOuterHoopDef = 0;
    std::int32_t m_nHoopShape = 0;
    std::int32_t m_nSewFieldDef = 0;
    std::string m_strBitmap;
    std::int32_t m_nMultiRingIndex = 0;
    bool m_bEditable = false;
    bool m_bNoSewField = true;
    /// 1 places the hoop where the machine holds it, 0 centres it on the design origin.
    int m_nMachineCoords = 0;
    CHoopDatabase* m_pDatabase = nullptr;
    /// The custom outline while an operation needs it.
    std::vector<IntPoint> m_points;
    float m_fRingXOffset = 0.0f;
    float m_fRingYOffset = 0.0f;
    std::int32_t m_nDefaultMargin = kDefaultMargin;
    HoopRect m_rcInner;
    HoopRect m_rcOuter;
    HoopRect m_rcSewField;
    HoopRect m_rcLimits;
    /// The selected ring of a multi-ring hoop, from 1.
    int m_nRing = 1;

private:
    /// The line of the sew field or the margin line.
    HoopStroke SewFieldStroke(bool highlight, bool keepPen, int purpose) const;
    float MachineFactor() const { return static_cast<float>(m_nMachineCoords); }
    void UpdateRingOffset();
    bool ShapeFits(
        int mode, int kind, float width, float height, int xOffset, int yOffset, const std::vector<IntPoint>& outline);

    /// The outline that a custom point test uses, built on first need and kept for the object's life.
    std::optional<std::vector<IntPoint>> m_testOutline;
};

} // namespace corvantia
