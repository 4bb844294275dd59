#pragma once

#include "app/panels/classic/ClassicPage.h"

#include <cstdint>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;

namespace corvantia {

struct CRect2D;

/// The classic "Snap To Grid" page: moves the page set's objects so that their centre or an edge lies on a chosen
/// horizontal and/or vertical grid line.
class CGridSnapProp final : public COru4PropertyPage {
public:
    static constexpr std::uint64_t kPageId = 0x800000;
    static constexpr const char* kCaption = "Snap To Grid";
    static constexpr const char* kHelpTopic = "Aligning.htm";
    /// "Wireframe change", under the command that names the step.
    static constexpr int kSnapHint = 45303;
    static constexpr int kSnapCommand = 33529;

    /// Where an object meets a horizontal line (centre, sitting on it, hanging below it) or a vertical one
    /// (centre, left of it, right of it).
    enum Anchor { kCentre = 0, kBefore = 1, kAfter = 2 };

    CGridSnapProp();
    ~CGridSnapProp() override;

    bool IsPageSkipped() const override { return false; }
    bool OnSetActive() override;
    bool OnApply() override;
    bool UpdateData(bool save) override;

    /// The move that brings the rectangle (internal points, y upward) onto the chosen lines.
    void ComputeOffset(double& dx, double& dy, const CRect2D& rect) const;
    /// The line positions offered for a half extent and a whole-point spacing, from the top or right down.
    static std::vector<int> LinePositions(int halfExtent, int spacing, bool gridShown);

    QCheckBox& HorizontalBox() const { return *m_horizontal; }
    QCheckBox& VerticalBox() const { return *m_vertical; }
    QComboBox& HorizontalList() const { return *m_horizontalList; }
    QComboBox& VerticalList() const { return *m_verticalList; }
    QButtonGroup& HorizontalAnchor() const { return *m_horizontalAnchor; }
    QButtonGroup& VerticalAnchor() const { return *m_verticalAnchor; }
    QCheckBox& EachElementBox() const { return *m_eachElement; }

private:
    void FillList(QComboBox& list, int halfExtent, int spacing, bool gridShown);
    void DirectionChanged();
    /// The line of a list's text in whole internal points, within plus and minus half the extent.
    int LineOf(const QComboBox& list, int halfExtent) const;
    void SnapEachElement();
    void SnapAsBlock();

    QCheckBox* m_horizontal = nullptr;
    QCheckBox* m_vertical = nullptr;
    QComboBox* m_horizontalList = nullptr;
    QComboBox* m_verticalList = nullptr;
    QButtonGroup* m_horizontalAnchor = nullptr;
    QButtonGroup* m_verticalAnchor = nullptr;
    QCheckBox* m_eachElement = nullptr;
};

} // namespace corvantia
