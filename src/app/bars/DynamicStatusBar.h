#pragma once

#include "app/bars/DynamicPropertyBar.h"

namespace corvantia {

class CMeasurements;

/// The bar that shows the cursor position, the length and angle of the line being drawn and the zoom of the
/// active design view, whose zoom box also sets the zoom.
class CDynamicStatusBar final : public CDynamicPropertyBar {
    Q_OBJECT
public:
    static constexpr const char* kCursorKey = "Cursor";
    static constexpr const char* kSegmentKey = "Cursor2";
    static constexpr const char* kZoomKey = "Zoom";
    /// Values of the zoom list's fit items.
    static constexpr int kFitDesign = -3;
    static constexpr int kFitSelection = -4;
    /// Typed percentages outside this range are ignored.
    static constexpr int kMinTypedZoom = 8;
    static constexpr int kMaxTypedZoom = 5000;
    /// Point size and face of the position fields' font.
    static constexpr int kSmallFontPoints = 8;
    static constexpr const char* kSmallFontFace = "Arial";

    /// Positions and lengths are shown in the cursor unit of `units`.
    explicit CDynamicStatusBar(const CMeasurements& units, QWidget* parent = nullptr);

    /// Shows a position, and the length and angle of a segment ending there; a length of DBL_MAX (or below 0) or
    /// an angle of INT_MAX shows no segment. Positions and lengths are internal points, the angle whole degrees.
    void ShowPosition(int x, int y, double length, int angle);
    /// Shows a zoom percentage in the zoom box.
    void SetZoomText(int percent);

    void SetPropertyManager(CPropManagerBase* manager, COru4Doc* document) override;

    /// The text a position field shows, with its line break as "\r\n"; empty for an unknown key.
    std::string FieldText(const std::string& key) const;

    // CDynamicControls
    QFont GetControlFont() const override;
    void BuildControls() override;
    int GetComboItems(const std::string& key, std::vector<std::string>& names, std::vector<int>& values) override;
    void OnValueChanged(const std::string& key) override;

private:
    void SetFieldText(Record* field, const std::string& text);
    /// The value of the zoom list item whose name the box shows, or INT_MAX when the text names none.
    int ChosenItemValue() const;

    const CMeasurements& m_units;
    QFont m_smallFont;
    bool m_bSmallFont = false;
    Record* m_pCursor = nullptr;
    Record* m_pSegment = nullptr;
    Record* m_pZoom = nullptr;
};

} // namespace corvantia
