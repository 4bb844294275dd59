#pragma once

#include <QDialog>

#include <string>

class QLineEdit;
class QListWidget;

namespace corvantia {

class CStandardFillLibrary;

/// "Save Fill": the number and name under which the fill page keeps its values as a standard fill of the user's
/// own; choosing one of the user's fills saves over it.
class CFillSave final : public QDialog {
public:
    /// `chosen` is the index of the fill the page shows, -1 for none.
    CFillSave(const CStandardFillLibrary& library, int chosen, QWidget* parent);

    int Number() const { return m_number; }
    std::string Name() const { return m_name; }
    QLineEdit& NumberEdit() const { return *m_numberEdit; }
    QLineEdit& NameEdit() const { return *m_nameEdit; }
    QListWidget& List() const { return *m_list; }

    void accept() override;

private:
    void ShowLine(int line);
    void SelectLineOfNumber();

    const CStandardFillLibrary& m_library;
    QListWidget* m_list = nullptr;
    QLineEdit* m_numberEdit = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    int m_number = 0;
    std::string m_name;
};

} // namespace corvantia
