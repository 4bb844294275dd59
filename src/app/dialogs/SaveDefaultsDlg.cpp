/*
 * Offers the two ways of saving defaults as radio buttons and takes the picked one into m_saveFor
 * only in accept, so a cancelled dialog leaves the preset value.
 */
#include "app/dialogs/SaveDefaultsDlg.h"

#include <QPushButton>

namespace corvantia {

CSaveDefaultsDlg::CSaveDefaultsDlg(QWidget* parent) : CDynModalDlg(parent)
{
    setWindowTitle("Save Defaults");
    SaveAsDefaultsButton().hide();
}

void CSaveDefaultsDlg::BuildControls()
{
    BeginGroup("", "", 0);
    BeginGroup(kChoiceKey, "", kRadioGroup);
    AddRadioButton(std::string(kChoiceKey) + ".0", "Save Defaults For Current Document Only");
    AddRadioButton(std::string(kChoiceKey) + ".1", "Save Defaults Permanently");
    EndGroup();
    EndGroup();
}

void CSaveDefaultsDlg::LoadValues()
{
    SetIntValue(kChoiceKey, m_saveFor, true, 0);
}

void CSaveDefaultsDlg::accept()
{
    const int chosen = GetIntValue(kChoiceKey);
    // Any value other than 0 or 1 leaves the preset as it was; the base accept runs either way.
    if (chosen == kCurrentDocument || chosen == kPermanently)
        m_saveFor = chosen;
    CDynModalDlg::accept();
}

} // namespace corvantia
