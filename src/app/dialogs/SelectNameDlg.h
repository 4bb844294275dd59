#pragma once

#include <QDialog>

#include <string>

class QLineEdit;

namespace corvantia {

/// The small modal dialog "Name" that asks for one name; the caller sets the text before it runs and reads it
/// after OK.
class CSelectNameDlg : public QDialog {
public:
    static constexpr const char* kCaption = "Name";
    static constexpr const char* kLabel = "Name:";

    explicit CSelectNameDlg(QWidget* parent = nullptr);

    std::string m_name;

    QLineEdit& NameEdit() const { return *m_edit; }
    void accept() override;
    int exec() override;

private:
    QLineEdit* m_edit = nullptr;
};

} // namespace corvantia
