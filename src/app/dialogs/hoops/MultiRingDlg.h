#pragma once

#include "hoops/edit/MultiRingEdit.h"

#include <QDialog>

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace corvantia {

class CHoop;
class CMeasurements;

/// "Multi-Ring Setup": the outer hoop of a multi-ring hoop, its kind and size or its custom outline, and the
/// positions of up to ten rings. Apply and OK write them to the hoop database.
class CMultiRingDialog : public QDialog {
    Q_OBJECT
public:
    CMultiRingDialog(CHoop& hoop, const CMeasurements& units, QWidget* parent = nullptr);
    ~CMultiRingDialog() override;

    void accept() override;

    QComboBox& OuterType() const { return *m_type; }
    QLineEdit& OuterSize(int axis) const { return *m_size[axis]; }
    QSpinBox& RingCount() const { return *m_rings; }
    QLineEdit& RingOffset(int ring, int axis) const { return *m_offsets[ring][axis]; }
    QPushButton& ApplyButton() const { return *m_apply; }
    QPushButton& EditCustomHoop() const { return *m_editCustom; }

private:
    void BuildLayout();
    void ExchangeIn();
    void ExchangeOut();
    void Enable();
    void Changed();
    void RunApply();
    void EditCustomOuterHoop();

    const CMeasurements& m_units;
    std::unique_ptr<CMultiRingEdit> m_edit;
    bool m_filling = false;
    QComboBox* m_type = nullptr;
    std::array<QLineEdit*, 2> m_size{};
    std::array<QLabel*, 4> m_sizeLabels{};
    QPushButton* m_editCustom = nullptr;
    QSpinBox* m_rings = nullptr;
    std::array<std::array<QLineEdit*, 2>, MultiRingValues::kMaxRings> m_offsets{};
    QPushButton* m_apply = nullptr;
};

} // namespace corvantia
