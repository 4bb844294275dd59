#pragma once

#include "platform/scanning/Scanner.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QFormLayout;
class QLabel;
class QListWidget;
class QPushButton;

namespace corvantia {

/// "Select Scanner": the scanners found, the one in use selected; OK takes the selected one.
class CSelectScannerDlg : public QDialog {
    Q_OBJECT
public:
    CSelectScannerDlg(const std::vector<ScannerSource>& sources, int current, QWidget* parent);

    /// The picked scanner's index; -1 without one.
    int Chosen() const;

    QListWidget& List() const { return *m_list; }
    QPushButton& OkButton() const { return *m_ok; }

private:
    QListWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
};

/// The scanner's dialog before a scan: its mode, resolution and source, each set on the scanner as soon as it is
/// picked; Scan starts the scan, Cancel gives up.
class CScanDlg : public QDialog {
    Q_OBJECT
public:
    CScanDlg(const ScannerSource& source, ScannerDevice& device, QWidget* parent);

    /// The list of a setting by its name; null when the scanner does not offer it.
    QComboBox* SettingBox(const std::string& name) const;
    QPushButton& ScanButton() const { return *m_scan; }

private:
    /// Shows the scanner's settings as they are now: one may change what another offers.
    void ShowSettings();
    void Change(const std::string& name, const QString& value);

    ScannerDevice& m_device;
    QFormLayout* m_form = nullptr;
    QLabel* m_refused = nullptr;
    QPushButton* m_scan = nullptr;
    std::vector<std::pair<std::string, QComboBox*>> m_boxes;
};

} // namespace corvantia
