#pragma once

#include "document/ShadowCommand.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;

namespace corvantia {

/// "Create Shadow": where the shadow of the selected objects lies, how far the objects above cover it, and
/// whether it is sewn as shifted copies or as one shadow fill. The dialog edits a copy of the choices.
class CShadowDlg : public QDialog {
    Q_OBJECT
public:
    explicit CShadowDlg(const ShadowChoices& choices, QWidget* parent = nullptr);

    /// The choices as the dialog leaves them.
    const ShadowChoices& Choices() const { return m_choices; }

    QCheckBox& AddColorChangeBox() const { return *m_addColorChange; }
    QCheckBox& AlternateBox() const { return *m_alternate; }
    QCheckBox& StitchTopBox() const { return *m_stitchTop; }
    QComboBox& StitchTypeList() const { return *m_stitchType; }
    QDoubleSpinBox& AngleEdit() const { return *m_angle; }
    QDoubleSpinBox& OffsetEdit() const { return *m_offset; }

    void accept() override;

private:
    void ShowStartState();
    void OnAlternateToggled(bool on);
    void OnStitchTopToggled(bool on);
    void OnStitchTypeChosen(int row);
    /// A new angle or offset places the shadow anew: it is built again rather than updated.
    void OnPlacementEdited();

    ShadowChoices m_choices;
    QCheckBox* m_addColorChange = nullptr;
    QCheckBox* m_alternate = nullptr;
    QDoubleSpinBox* m_angle = nullptr;
    QDoubleSpinBox* m_offset = nullptr;
    QDoubleSpinBox* m_overlap = nullptr;
    QComboBox* m_stitchType = nullptr;
    QCheckBox* m_stitchTop = nullptr;
};

} // namespace corvantia
