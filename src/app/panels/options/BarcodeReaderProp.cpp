#include "app/panels/options/BarcodeReaderProp.h"

#include "app/frame/MainFrame.h"
#include "app/shell/Application.h"

#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvantia {

namespace {

constexpr const char* kExplanation = "Print the sheets that the barcode reader scans: one barcode for every design "
                                     "in the design lookup database, and one for every hoop.";
constexpr const char* kDesignsText = "Print &Design Barcodes...";
constexpr const char* kHoopsText = "Print &Hoop Barcodes...";

} // namespace

CVrBarcodeReaderProp::CVrBarcodeReaderProp() : COptionPage(kCaption)
{
    auto* layout = new QVBoxLayout(this);
    auto* explanation = new QLabel(kExplanation, this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    m_designs = new QPushButton(kDesignsText, this);
    m_hoops = new QPushButton(kHoopsText, this);
    layout->addWidget(m_designs);
    layout->addWidget(m_hoops);
    layout->addStretch();
    connect(m_designs, &QPushButton::clicked, this, [this] { PrintSheet(Sheet::Designs); });
    connect(m_hoops, &QPushButton::clicked, this, [this] { PrintSheet(Sheet::Hoops); });
}

bool CVrBarcodeReaderProp::UpdateData(bool)
{
    return true;
}

void CVrBarcodeReaderProp::PrintSheet(Sheet sheet)
{
    COru4App* app = COru4App::Instance();
    CMainFrame* frame = app ? app->MainFrame() : nullptr;
    if (!frame)
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (sheet == Sheet::Designs)
        frame->WriteDesignBarcodes(printer);
    else
        frame->WriteHoopBarcodes(printer);
}

} // namespace corvantia
