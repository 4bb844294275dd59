#include "app/dialogs/ProductViewDlg.h"

namespace corvantia {

namespace {

const CRememberedNameDlg::Kind kProductView{
    "Add Product View", "View Name", "numViewsAdded", "view", {"Front", "Back", "Left", "Right"}, false};
const CRememberedNameDlg::Kind kMaskName{"Mask Name", "Mask Name", "numMasksAdded", "mask", {}, true};

} // namespace

CProductViewDlg::CProductViewDlg(SettingsProfile& profile, QWidget* parent)
    : CRememberedNameDlg(kProductView, profile, parent)
{
}

CMaskNameDlg::CMaskNameDlg(SettingsProfile& profile, QWidget* parent) : CRememberedNameDlg(kMaskName, profile, parent)
{
}

} // namespace corvantia
