#pragma once

#include "app/panels/options/OptionPage.h"

class QPrinter;
class QPushButton;

namespace corvantia {

/// "Barcode Options": prints the sheets whose barcodes pick a design or a hoop when scanned. It keeps no values
/// of its own.
class CVrBarcodeReaderProp : public COptionPage {
public:
    static constexpr const char* kCaption = "Barcode Options";

    CVrBarcodeReaderProp();

    bool UpdateData(bool save) override;

    QPushButton& DesignsButton() const { return *m_designs; }
    QPushButton& HoopsButton() const { return *m_hoops; }

protected:
    void OnInitDialog() override { }

private:
    enum class Sheet { Designs, Hoops };
    /// Asks for the printer and prints the sheet on it.
    void PrintSheet(Sheet sheet);

    QPushButton* m_designs = nullptr;
    QPushButton* m_hoops = nullptr;
};

} // namespace corvantia
