#pragma once

#include "app/dialogs/RememberedNameDlg.h"

namespace corvantia {

/// "Add Product View": the name of a garment view, chosen from "Front", "Back", "Left", "Right" and the names
/// the user added before, or typed and added to them.
class CProductViewDlg final : public CRememberedNameDlg {
    Q_OBJECT
public:
    explicit CProductViewDlg(SettingsProfile& profile, QWidget* parent = nullptr);

    const std::string& ViewName() const { return ChosenName(); }
};

/// "Mask Name": the name of a new garment colour layer, chosen from the names the user added before or typed and
/// added to them.
class CMaskNameDlg final : public CRememberedNameDlg {
    Q_OBJECT
public:
    explicit CMaskNameDlg(SettingsProfile& profile, QWidget* parent = nullptr);

    std::string GetName() const { return ChosenName(); }
};

} // namespace corvantia
