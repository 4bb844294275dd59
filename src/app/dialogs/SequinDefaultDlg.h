#pragma once

#include <QDialog>

class QComboBox;

namespace corvantia {

class CCustomFactory;
class SettingsProfile;

/// "Sequin": chooses the default sequin among the sequin shapes of the pattern library. OK makes the chosen one
/// the library's default and keeps it in the settings.
class CSequinDefaultDlg : public QDialog {
    Q_OBJECT
public:
    CSequinDefaultDlg(CCustomFactory& library, SettingsProfile& settings, QWidget* parent = nullptr);

    QComboBox& SequinList() const { return *m_list; }
    void accept() override;

private:
    void FillList();

    CCustomFactory& m_library;
    SettingsProfile& m_settings;
    QComboBox* m_list = nullptr;
};

} // namespace corvantia
