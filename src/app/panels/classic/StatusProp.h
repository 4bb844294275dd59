#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "document/pages/StatusFigures.h"

class QLabel;
class QListWidget;

namespace corvantia {

/// The read-only classic "Status" page: the size and extent of the page set's objects, their end point, the
/// stitch totals and the stitches of each colour, with a warning when the selection holds locked objects.
class CStatusProp final : public COru4PropertyPage {
public:
    static constexpr std::uint64_t kPageId = 256;
    static constexpr const char* kCaption = "Status";
    static constexpr const char* kLockedText = "SELECTION CONTAINS LOCKED ELMENTS.";

    CStatusProp();

    bool IsPageSkipped() const override;
    bool OnSetActive() override;
    bool OnApply() override;

    const StatusFigures& Figures() const { return m_figures; }
    QListWidget& ColorList() const { return *m_colors; }
    QLabel& LockedLabel() const { return *m_locked; }
    /// The text shown for a figure, by its label ("Total:", "Shortest:", ...).
    QString FigureText(const char* label) const;

private:
    void Refresh();

    StatusFigures m_figures;
    QLabel* m_width = nullptr;
    QLabel* m_height = nullptr;
    QLabel* m_widthPoints = nullptr;
    QLabel* m_heightPoints = nullptr;
    QLabel* m_minimumX = nullptr;
    QLabel* m_maximumX = nullptr;
    QLabel* m_minimumY = nullptr;
    QLabel* m_maximumY = nullptr;
    QLabel* m_endX = nullptr;
    QLabel* m_endY = nullptr;
    QLabel* m_total = nullptr;
    QLabel* m_shortest = nullptr;
    QLabel* m_longest = nullptr;
    QListWidget* m_colors = nullptr;
    QLabel* m_locked = nullptr;
};

} // namespace corvantia
