#pragma once

#include "app/panels/DynModalDlg.h"

namespace corvantia {

/// Asks whether changed defaults are kept for the current document only or permanently.
class CSaveDefaultsDlg : public CDynModalDlg {
public:
    enum SaveFor : int { kCurrentDocument = 0, kPermanently = 1 };
    static constexpr const char* kChoiceKey = "SaveDefaults.SaveFor";

    explicit CSaveDefaultsDlg(QWidget* parent = nullptr);

    /// The choice, preset before the dialog runs and read after OK.
    int m_saveFor = kCurrentDocument;

    void BuildControls() override;
    void LoadValues() override;
    void accept() override;
};

} // namespace corvantia
