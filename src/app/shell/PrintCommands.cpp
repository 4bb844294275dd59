/*
 * Prints the active design, previews it and lets the user set up the printer. The three commands
 * share one QPrinter and one set of options owned by the application, so what the setup dialog
 * accepts holds for the next print or preview. Print and PrintPreview build a short-lived sheet
 * printer around the active document and return false without a design, whereas setup works
 * without one.
 */
#include "app/shell/PrintCommands.h"

#include "app/dialogs/PrintDialog.h"
#include "app/frame/CommandActions.h"
#include "app/shell/AppDefaults.h"
#include "app/shell/OpenDesigns.h"
#include "app/view/print/DesignSheetPrint.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace corvantia {

namespace {

/// Stitches are drawn with one-pixel pens: at the screen's resolution they print as lines of about a quarter
/// millimetre, which stay visible on paper; the output itself is drawn, not rastered.
constexpr QPrinter::PrinterMode kPrinterResolution = QPrinter::ScreenResolution;
constexpr const char* kPreviewName = "printPreview";

} // namespace

// The shared printer is created before any action is connected, so a handler always finds it.
CPrintCommands::CPrintCommands(CDesignDocuments& documents, PrintOptions& options, CommandActions& actions)
    : QObject(&actions), m_documents(documents), m_options(options), m_actions(actions),
      m_printer(std::make_unique<QPrinter>(kPrinterResolution))
{
    QAction* print = actions.Action(CommandId::FilePrint);
    QAction* setup = actions.Action(CommandId::FilePrintSetup);
    QAction* preview = actions.Action(CommandId::FilePrintPreview);
    connect(print, &QAction::triggered, this, &CPrintCommands::Print);
    connect(preview, &QAction::triggered, this, &CPrintCommands::PrintPreview);
    preview->setVisible(true);
    connect(setup, &QAction::triggered, this, &CPrintCommands::PrintSetup);
    print->setVisible(true);
    setup->setVisible(true);
    Refresh();
}

// Defined here, where QPrinter is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
CPrintCommands::~CPrintCommands() = default;

// Setup is left out, since it stays usable with no design open. Has to be called again whenever
// the active design changes.
void CPrintCommands::Refresh()
{
    const bool active = m_documents.ActiveDesign() != nullptr;
    m_actions.Action(CommandId::FilePrint)->setEnabled(active);
    m_actions.Action(CommandId::FilePrintPreview)->setEnabled(active);
}

bool CPrintCommands::Print()
{
    CDesignDocument* active = m_documents.ActiveDesign();
    if (!active)
        return false;
    CDesignSheetPrinter printer(active->Document(), m_options);
    // window() gives the top-level window around the design's subwindow as the dialog's parent.
    return printer.Print(*m_printer, active->Window() ? active->Window()->window() : nullptr);
}

bool CPrintCommands::PrintPreview()
{
    CDesignDocument* active = m_documents.ActiveDesign();
    if (!active)
        return false;
    CDesignSheetPrinter sheet(active->Document(), m_options);
    QPrintPreviewDialog preview(m_printer.get(), active->Window() ? active->Window()->window() : nullptr);
    preview.setObjectName(kPreviewName);
    // Qt emits this signal each time the preview needs its pages, for instance after a change of
    // orientation, so the sheet may be drawn several times. The lambda holds the sheet by
    // reference: the sheet must be declared before the dialog, and exec must block until the
    // dialog closes.
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
        [&sheet](QPrinter* printer) { sheet.PrintPages(*printer); });
    preview.exec();
    return true;
}

bool CPrintCommands::PrintSetup()
{
    CDesignDocument* active = m_documents.ActiveDesign();
    // The dialog works on a copy of the printer, so that Cancel leaves the chosen one as it was.
    QPrinter chosen(kPrinterResolution);
    chosen.setPrinterName(m_printer->printerName());
    chosen.setPageLayout(m_printer->pageLayout());
    COru4PrintDialog dialog(true, &chosen, active && active->Window() ? active->Window()->window() : nullptr);
    dialog.SetOptions(m_options);
    // The options are set before the dialog is initialised; without a design it gets null.
    dialog.OnInitDialog(active ? &active->Document() : nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Only now do the shared options and printer change. Just the printer name and the page layout
    // travel back, the same two that were copied in.
    m_options = dialog.Options();
    m_printer->setPrinterName(chosen.printerName());
    m_printer->setPageLayout(chosen.pageLayout());
    return true;
}

} // namespace corvantia
