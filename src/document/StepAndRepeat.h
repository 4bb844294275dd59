#pragma once

#include "geometry/points/Point2D.h"

#include <cstddef>
#include <functional>
#include <optional>

namespace corvantia {

class CDesign;
class CHoopDatabase;
class COru4Doc;

/// A grid of copies of a design: its size, the distance from copy to copy and where the grid lies.
struct StepRepeatLayout {
    int columns = 0;
    int rows = 0;
    /// Internal points.
    double columnPitch = 0.0;
    double rowPitch = 0.0;
    /// Copies on the last row; 0 for a full row.
    int lastRowCount = 0;
    int offsetX = 0;
    int offsetY = 0;
    bool preview = false;
    bool disableColorWrap = false;
    /// The design repeated; null for every design of the document.
    CDesign* design = nullptr;

    /// How far the copy in that row and column (both from 1) lies from the source; nothing for an empty cell.
    /// Rows run left to right and right to left in turn, and the last row lies where the source does.
    std::optional<CPoint2D> CopyOffset(int row, int column) const;
};

/// Where the copies must fit: the sew field's rectangle of whole points and the test of one point.
struct StepRepeatField {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    std::function<bool(int x, int y)> contains;
};

/// Step and repeat: proposes the largest grid of copies of the current design (or of every design) that fits the
/// project's hoop, and lays the copies out as one undo step. When the design holds the lettering of the chosen
/// names, each copy sews the next name.
class CStepAndRepeat {
public:
    /// The spaces are gaps between copies, or distances from centre to centre.
    static constexpr int kGapSpacing = 0;
    static constexpr int kCentreSpacing = 1;
    /// The spaces proposed when the user saved none: 3 mm.
    static constexpr int kDefaultSpace = 30;

    /// Takes the spacing mode the user chose last.
    explicit CStepAndRepeat(COru4Doc& document);

    /// The box of the designs, the user's last spaces and, with a field, the largest grid that fits it; the
    /// spaces are then in display units.
    void Prepare(const std::optional<StepRepeatField>& field);
    /// Centres the grid on the field and proposes the most copies whose corners stay in it.
    void FitToHoop(const StepRepeatField& field);
    /// The sew field of the project's hoop; nothing without a database or a hoop.
    static std::optional<StepRepeatField> HoopField(const COru4Doc& document, CHoopDatabase* database);

    StepRepeatLayout BuildLayout() const;
    /// Adds the copies of the layout to the document as one undo step and keeps the spacing for next time.
    void Apply(const StepRepeatLayout& layout);
    /// Lays out a stored grid of every design without asking.
    void ApplyLayout(int columns, int rows, int lastRowCount, float columnPitch, float rowPitch);

    bool HasBox() const { return m_maxX > m_minX || m_maxY > m_minY; }

    int columns = 0;
    int rows = 0;
    int lastRowCount = 0;
    /// In the display unit of design sizes.
    double columnSpace = 0.0;
    double rowSpace = 0.0;
    int spacingMode = kGapSpacing;
    bool disableColorWrap = false;
    std::optional<IntPoint> hoopCentre;

private:
    int Width() const { return m_maxX - m_minX; }
    int Height() const { return m_maxY - m_minY; }
    /// Places the copies of one design; a design holding the active lettering gives each copy the next of its
    /// chosen names, counted on from `nameCount`.
    void PlaceCopies(CDesign& source, const StepRepeatLayout& layout, std::size_t& nameCount);

    COru4Doc& m_document;
    int m_minX = 0;
    int m_minY = 0;
    int m_maxX = 0;
    int m_maxY = 0;
    /// Whether Apply keeps the spacing in the profile: not for a stored layout.
    bool m_rememberSpacing = true;
};

} // namespace corvantia
