#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvantia {

class CHoopDatabase;
class COru4Doc;

/// "Business Assistant": how long the design takes to sew on a chosen machine and what the job costs.
class CSewTimeEstimator : public QDialog {
    Q_OBJECT
public:
    using HelpOpener = std::function<void(const std::string& topic)>;

    CSewTimeEstimator(COru4Doc& document, CHoopDatabase* database, HelpOpener help = {}, QWidget* parent = nullptr);

    /// Ends at once without a hoop database.
    int exec() override;

    /// Estimates the design with the values of the fields and shows the time and cost.
    void Calculate();

    QComboBox& Machines() const { return *m_machines; }
    QComboBox& HoopKinds() const { return *m_hoopKinds; }
    QLineEdit& MaximumSpeed() const { return *m_maximumSpeed; }
    QLineEdit& AdditionalCharge() const { return *m_additionalCharge; }
    QLineEdit& ChargePer1000() const { return *m_chargePer1000; }
    QLineEdit& TotalCost() const { return *m_totalCost; }
    QLineEdit& SewTime() const { return *m_sewTime; }
    QPushButton& CalculateButton() const { return *m_calculate; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildLayout();
    void FillLists();
    QLineEdit* ChargeField(double& value);
    void ChargeEdited(QLineEdit& field, double& value);
    void ShowMoney(QLineEdit& field, double value) const;

    COru4Doc& m_document;
    CHoopDatabase* m_database;
    HelpOpener m_help;
    double m_additional = 0.0;
    double m_per1000 = 1.0;
    QComboBox* m_machines = nullptr;
    QComboBox* m_hoopKinds = nullptr;
    QLineEdit* m_maximumSpeed = nullptr;
    QLineEdit* m_additionalCharge = nullptr;
    QLineEdit* m_chargePer1000 = nullptr;
    QLineEdit* m_totalCost = nullptr;
    QLineEdit* m_sewTime = nullptr;
    QPushButton* m_calculate = nullptr;
};

} // namespace corvantia
