#pragma once

#include <QDialog>

#include <string>

class QLineEdit;

namespace corvantia::sewing {

/// Dialog 8004 "Jef Name": asks for a design file name, checks it and gives it the extension ".jef".
class CJefNameDlg final : public QDialog {
public:
    CJefNameDlg(const std::string& initialName, QWidget* parent);

    /// The checked name, valid after the dialog was accepted.
    const std::string& Name() const { return m_name; }

    void accept() override;

private:
    void Refuse(const char* text, const char* caption, bool stop);

    QLineEdit* m_edit;
    std::string m_name;
};

} // namespace corvantia::sewing
