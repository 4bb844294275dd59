#pragma once

#include "colors/ColorInfo.h"
#include "objects/special/CrossStitchWalk.h"

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QToolButton;

namespace corvantia {

class CPropManagerBase;

/// The bar of cross-stitch editing: the tool (point, line, fill, segment, or none), the colour number to paint
/// with and the kind of cross to place. The bar only holds the choices; a selected cross-stitch object reads them
/// when the view hands it a press.
class CCrossStitchDlgBar final : public QWidget, public ICrossStitchTool {
    Q_OBJECT
public:
    /// The tools by button, in the order of the bar.
    static constexpr int kPointTool = 0;
    static constexpr int kLineTool = 1;
    static constexpr int kFillTool = 2;
    static constexpr int kSegmentTool = 3;
    static constexpr int kNoTool = 4;
    /// The colour value of a bar that holds no colour of its own.
    static constexpr int kNoColour = -2;

    explicit CCrossStitchDlgBar(QWidget* parent = nullptr);

    /// The window that gets the focus back after a choice, and that is drawn again when the grid's look changes.
    void SetView(std::function<QWidget*()> view) { m_view = std::move(view); }
    void SetColorIndex(int index);
    /// A colour given to the bar directly, which a colour number beyond an object's colours paints with.
    void SetColor(const CColorInfo& colour) override { m_color = colour; }

    /// The colour of the selected cross stitch as the colour box shows it: "*UNKNOWN*" for erasing, else the
    /// object's colour of the bar's number (its last colour beyond them), or the bar's own colour.
    void ExchangeColor(CPropManagerBase& manager, COutlines& object) override;

    int Tool() const { return m_nTool; }
    int ColorIndex() const { return m_nColorIndex; }
    int CrossKind() const { return m_nCrossKind; }

    // What the objects read: the bar's point, fill and segment tools are the object's paint, outline and
    // single-leg modes.
    int Mode() const override;
    int Shape() const override { return m_nCrossKind; }
    int ColourNumber() const override { return m_nColorIndex; }
    const CColorInfo* Colour() const override { return m_color.m_nColor == kNoColour ? nullptr : &m_color; }
    bool AltHeld() const override;

    /// Answers a click on a tool button: the tool, or none when it was the tool already.
    void OnToolButton(int tool);
    void OnCrossKindChange(int kind);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowToolState();
    void GiveFocusToView();

    int m_nTool = kPointTool;
    int m_nColorIndex = 1;
    int m_nCrossKind = 0;
    CColorInfo m_color;
    std::function<QWidget*()> m_view;
    QComboBox* m_colours = nullptr;
    QComboBox* m_kinds = nullptr;
    std::array<QToolButton*, 4> m_buttons{};
};

} // namespace corvantia
