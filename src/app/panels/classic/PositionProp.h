#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "document/pages/PositionChange.h"

class QLineEdit;
class QPushButton;

namespace corvantia {

/// The classic "Position" page: moves, turns and re-orients the objects of the page set by relative amounts,
/// about the centre of their common rectangle; each apply is one undo step and sets the page back to zero.
class CPositionProp : public COru4PropertyPage {
public:
    static constexpr std::uint64_t kPageId = 4;
    static constexpr const char* kCaption = "Position";
    /// The size of the orientation picture.
    static constexpr int kPictureWidth = 25;
    static constexpr int kPictureHeight = 24;

    CPositionProp();

    bool IsPageSkipped() const override;
    bool OnSetActive() override;
    bool OnApply() override;
    bool UpdateData(bool save) override;

    const PositionChange& Change() const { return m_change; }
    QPushButton& OrientationButton() const { return *m_orientation; }
    /// The letter F as the orientation turns and mirrors it.
    static QPixmap OrientationPicture(int orientation);

protected:
    /// Sets the page back to no move, turn or re-orientation.
    void ResetChange();

private:
    void NextOrientation();

    PositionChange m_change;
    QLineEdit* m_x = nullptr;
    QLineEdit* m_y = nullptr;
    QLineEdit* m_rotation = nullptr;
    QPushButton* m_orientation = nullptr;
};

} // namespace corvantia
