#pragma once

#include "document/TemplateOutlineCommand.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace corvantia {

class SettingsProfile;

/// "Generate Template Outline": the offset of a template outline from the design's stitches, the stitch length
/// and type of its walk, shown in the user's stitch-length unit, or "Remove Templates", offered while the design
/// holds templates. The values last confirmed come back the next time.
class CGenerateTemplateDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kSection = "Options";
    static constexpr const char* kStitchLengthKey = "GT_StitchLength";
    static constexpr const char* kStitchTypeKey = "GT_StitchType";
    static constexpr const char* kOffsetKey = "GT_Offset";
    /// The largest stitch length, in the user's unit.
    static constexpr double kMaxStitchLength = 9999.0;

    CGenerateTemplateDlg(SettingsProfile& profile, bool canRemove, QWidget* parent = nullptr);

    /// The values confirmed with OK, lengths in points of 0.1 mm.
    const TemplateOutlineRequest& Request() const { return m_request; }

    QLineEdit& OffsetEdit() const { return *m_offset; }
    QLineEdit& StitchLengthEdit() const { return *m_stitchLength; }
    QComboBox& StitchTypeList() const { return *m_stitchType; }
    QCheckBox& RemoveBox() const { return *m_remove; }

    /// Checks the values, takes them and stores them for next time; the dialog stays open when one is refused.
    void accept() override;

private:
    void ShowRemoveChoice();

    SettingsProfile& m_profile;
    TemplateOutlineRequest m_request;
    QLineEdit* m_offset = nullptr;
    QLineEdit* m_stitchLength = nullptr;
    QComboBox* m_stitchType = nullptr;
    QCheckBox* m_remove = nullptr;
};

} // namespace corvantia
