#pragma once

#include "document/costs/CostFactors.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corvantia {

class COru4Doc;

/// "Cost Factors": prices what the design mode covers at a cost per 1000 stitches and an additional charge,
/// estimates the stitch count and cost that the percentage factors would give, solves the factors back from a
/// target cost or stitch count, and applies them to the objects as one undo step. The rates start at 1.00 and
/// 0.00 each time; nothing is stored.
class CScaleFactorsDlg : public QDialog {
    Q_OBJECT
public:
    /// The six factor fields, in the order of the group.
    enum Factor { kColumnDensity, kWalkLength, kFillDensity, kFillLength, kColumnFillDensity, kColumnFillLength };
    static constexpr int kFactorCount = 6;

    CScaleFactorsDlg(COru4Doc& document, QWidget* parent);

    QLineEdit& FactorEdit(Factor factor) const { return *m_factors[factor]; }
    QLineEdit& CostPer1000Edit() const { return *m_costPer1000; }
    QLineEdit& AdditionalChargeEdit() const { return *m_charge; }
    QLineEdit& NewCostEdit() const { return *m_newCost; }
    QLineEdit& NewStitchesEdit() const { return *m_newStitches; }
    QLabel& CurrentCostText() const { return *m_currentCost; }
    QLabel& CurrentStitchesText() const { return *m_currentStitches; }
    QPushButton& ApplyButton() const { return *m_apply; }
    const CCostEstimate& Estimate() const { return m_estimate; }

    /// Takes the fields and applies the factors; false when a field holds no number.
    bool OnApply();
    void accept() override;

private:
    void BuildLayout();
    void Connect();
    void GatherStatistics();
    void ShowCosts(bool withRates);
    void ShowFactors();
    void ShowNewStitches();

    void OnRateEdited();
    void OnNewCostEdited();
    void OnNewStitchesEdited();
    void OnFactorEdited(Factor factor);

    /// The fields as the number check reads them: false, with its message, on a field that holds no number.
    bool TakeFields();

    COru4Doc& m_document;
    CCostEstimate m_estimate;
    std::array<QLineEdit*, kFactorCount> m_factors{};
    QLineEdit* m_costPer1000 = nullptr;
    QLineEdit* m_charge = nullptr;
    QLineEdit* m_newCost = nullptr;
    QLineEdit* m_newStitches = nullptr;
    QLabel* m_currentCost = nullptr;
    QLabel* m_currentStitches = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace corvantia
