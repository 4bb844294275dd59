#pragma once

#include "app/panels/classic/ClassicPage.h"
#include "document/pages/ProjectValues.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvantia {

/// The classic "Project" page: the design file's path, the workspace size, the largest stitch of the design's
/// objects, the connector stitch length and the return to the origin, of the project or of the defaults.
class CPrjGeneralProp final : public COru4PropertyPage {
public:
    static constexpr std::uint64_t kPageId = 0x200;
    static constexpr const char* kCaption = "Project";
    static constexpr const char* kHelpTopic = "prop_general.htm";

    CPrjGeneralProp();

    /// Shown on the defaults and on the whole project only.
    bool IsPageSkipped() const override;
    bool OnSetActive() override;
    bool OnApply() override;
    bool UpdateData(bool save) override;
    void OnSaveAsDefault();

    const CProjectValues& Values() const { return m_values; }
    QLabel& PathLabel() const { return *m_path; }
    QLineEdit& WidthEdit() const { return *m_width; }
    QLineEdit& HeightEdit() const { return *m_height; }
    QLineEdit& MaxStitchEdit() const { return *m_maxStitch; }
    QLineEdit& ConnectorEdit() const { return *m_connector; }
    QCheckBox& ReturnToOriginBox() const { return *m_returnToOrigin; }
    QPushButton& SaveAsDefaultButton() const { return *m_saveAsDefault; }

private:
    CProjectValues m_values;
    QLabel* m_path = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QLineEdit* m_maxStitch = nullptr;
    QLineEdit* m_connector = nullptr;
    QCheckBox* m_returnToOrigin = nullptr;
    QPushButton* m_saveAsDefault = nullptr;
};

} // namespace corvantia
