#pragma once

#include <QObject>

#include <memory>

class QPrinter;

namespace corvantia {

class CDesignDocuments;
class CommandActions;
struct PrintOptions;

/// File/Print and File/Print Setup: the active design printed as a design sheet, and the printer and the sheet's
/// options chosen ahead. Both edit the application's print options and share one printer.
class CPrintCommands final : public QObject {
    Q_OBJECT
public:
    CPrintCommands(CDesignDocuments& documents, PrintOptions& options, CommandActions& actions);
    ~CPrintCommands() override;

    /// Prints the active design through the print dialog; false when cancelled or nothing was printed.
    bool Print();
    /// The pages of the active design's sheet, as the application's options lay them out, in the desktop's
    /// preview window, from which they can be printed; false without a design.
    bool PrintPreview();
    /// The printer and the options without printing; OK keeps both.
    bool PrintSetup();
    void Refresh();

    QPrinter& Printer() { return *m_printer; }

private:
    CDesignDocuments& m_documents;
    PrintOptions& m_options;
    CommandActions& m_actions;
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace corvantia
