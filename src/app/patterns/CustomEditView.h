#pragma once

#include "app/view/Oru4View.h"

#include <functional>
#include <string>

class QMenu;

namespace corvantia {

/// The design view of the pattern editor. It keeps its zoom per kind of custom, marks the line that a
/// decorative stitch is sewn along, and offers the editor's Insert menu where the design view offers its own.
class CCustomEditView final : public COru4View {
    Q_OBJECT
public:
    static constexpr const char* kZoomKey = "Zoom";
    static constexpr int kDefaultZoom = 100;

    /// `zoomSection` is the settings section of the kind's zoom.
    CCustomEditView(COru4Doc& document, bool specialStitch, std::string zoomSection, QWidget* parent = nullptr);
    ~CCustomEditView() override;

    /// The menu shown for a right click beside the objects.
    void SetInsertMenu(std::function<QMenu*()> menu) { m_insertMenu = std::move(menu); }
    bool ShowContextMenu(int kind, QPoint device) override;
    void OnUpdate(COru4Doc& document, const CDocumentObserver* sender, int hint, COutlines* object) override;
    bool IsSpecialStitch() const { return m_bSpecialStitch; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The stitch line: a horizontal line through the origin across the project, named under it.
    void DrawStitchLine(QPainter& painter) const;

    bool m_bSpecialStitch;
    std::string m_zoomSection;
    std::function<QMenu*()> m_insertMenu;
};

} // namespace corvantia
