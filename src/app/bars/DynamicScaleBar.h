#pragma once

#include "app/bars/DynamicPropertyBar.h"

#include <string>

namespace corvantia {

/// The scale bar: the width, height and stitch count of the selection. A click into the width or the height
/// opens the scale popup, in which the selection is scaled by percentages and turned. When no size can be edited
/// the bar shows the view's size status line instead.
class CDynamicScaleBar final : public CDynamicPropertyBar {
    Q_OBJECT
public:
    static constexpr const char* kMessageKey = "status.Message";
    static constexpr const char* kSpacerKey = "spacer";
    /// Edit modes in which the selection's size is not edited: none, direction lines and splice lines.
    static constexpr int kNoEditMode = 0;
    static constexpr int kDirectionLineMode = 7;
    static constexpr int kSpliceLineMode = 12;
    /// The view's tool state while its outline tools are in use.
    static constexpr int kOutlineToolState = 1;
    static constexpr int kSmallFontPoints = 8;
    static constexpr const char* kSmallFontFace = "Arial";

    explicit CDynamicScaleBar(QWidget* parent = nullptr);

    void SetPropertyManager(CPropManagerBase* manager, COru4Doc* document) override;
    /// Sets the message line's text when it differs; nothing before the bar is built.
    void SetMessageText(const std::string& text);
    /// Whether the bar shows the size fields (else the message line).
    bool ShowsSize() const { return m_showsSize; }

    // CDynamicControls
    QFont GetControlFont() const override;
    void BuildControls() override;
    void OnValueChanged(const std::string& key) override;
    void OnControlClicked(const std::string& key, QWidget* control) override;

protected:
    void PlaceControls() override;

private:
    QFont m_smallFont;
    int m_messageId = 0;
    bool m_bSmallFont = false;
    bool m_showsSize = false;
};

} // namespace corvantia
