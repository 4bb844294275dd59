#pragma once

#include "sewing/dialogs/send/SendList.h"

#include <QDialog>

class QLineEdit;

namespace corvantia::sewing {

/// Dialog 8031 "Change a Destination Number". Mode 0 refuses numbers of the send list, mode 1 asks before
/// taking one, any other mode takes it.
class CChangeNumDlg final : public QDialog {
public:
    CChangeNumDlg(int number, int mode, const DestinationNumbers* numbers, QWidget* parent);

    /// The number in the edit field.
    int Number() const;
    void accept() override;

private:
    void Search();
    void Show(int number);

    int m_initial;
    int m_mode;
    const DestinationNumbers* m_numbers;
    QLineEdit* m_edit;
};

} // namespace corvantia::sewing
