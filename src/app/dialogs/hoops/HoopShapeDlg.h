#pragma once

#include "hoops/edit/HoopShapeEdit.h"

#include <QDialog>

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvantia {

class CHoop;
class CMeasurements;

/// "Hoop Shape Definition": the shape of a hoop, its outer hoop or its sew field, as a shape kind with a size and
/// an offset or as a custom outline of up to 32 points. Apply and OK write it to the hoop database.
class CHoopShape : public QDialog {
    Q_OBJECT
public:
    CHoopShape(CHoop& hoop, HoopShapeMode mode, const CMeasurements& units, QWidget* parent = nullptr);
    ~CHoopShape() override;

    void accept() override;

    /// Runs Apply when a change waits for it.
    void ApplyPending();
    bool ApplyEnabled() const;

    QComboBox& TypeList() const { return *m_type; }
    QLineEdit& Dimension(int axis) const { return *m_dimension[axis]; }
    QLineEdit& Offset(int axis) const { return *m_offset[axis]; }
    QLineEdit& PointCount() const { return *m_count; }
    QLineEdit& PointField(int index, int axis) const { return *m_points[index][axis]; }
    QPushButton& ApplyButton() const { return *m_apply; }
    QPushButton& ResetButton() const { return *m_reset; }

private:
    void BuildLayout(const CMeasurements& units);
    void Initialise();
    void ExchangeIn();
    void ExchangeOut();
    void Enable(bool dimensions, bool points);
    void Changed();
    void CountChanged();
    void TypeChanged();
    void RunApply();
    void Reset();

    std::unique_ptr<CHoopShapeEdit> m_edit;
    /// Cleared by refused points, so that OK leaves the dialog open.
    bool m_accept = true;
    /// Set while the controls are being filled, when their changes are not the user's.
    bool m_filling = false;
    QComboBox* m_type = nullptr;
    std::array<QLineEdit*, 2> m_dimension{};
    std::array<QLineEdit*, 2> m_offset{};
    std::array<QLabel*, 2> m_offsetLabel{};
    QLineEdit* m_count = nullptr;
    std::array<std::array<QLineEdit*, 2>, HoopShapeValues::kMaxPoints> m_points{};
    QPushButton* m_apply = nullptr;
    QPushButton* m_reset = nullptr;
};

} // namespace corvantia
