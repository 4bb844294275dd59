#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "document/pages/WireframePointEdit.h"

class QButtonGroup;
class QLineEdit;
class QRadioButton;

namespace corvantia {

/// The classic "Wireframe Point" page: where the one selected digitised point lies from the design origin, typed
/// by number, and whether it is a straight or a curve point. Each apply is one undo step.
class CDigitizePtProp final : public COru4PropertyPage {
public:
    static constexpr std::uint64_t kPageId = 0x80;
    static constexpr const char* kCaption = "Wireframe Point";
    static constexpr const char* kHelpTopic = "Working_with_Points_in_Corvantia.htm";

    CDigitizePtProp();

    bool IsPageSkipped() const override;
    bool OnSetActive() override;
    bool OnApply() override;
    bool UpdateData(bool save) override;

    const WireframePointEdit& Edit() const { return m_edit; }
    QLineEdit& XEdit() const { return *m_x; }
    QLineEdit& YEdit() const { return *m_y; }
    QRadioButton& KindButton(int kind) const;

private:
    WireframePointEdit m_edit;
    QLineEdit* m_x = nullptr;
    QLineEdit* m_y = nullptr;
    QButtonGroup* m_kinds = nullptr;
};

} // namespace corvantia
