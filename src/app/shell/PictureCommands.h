#pragma once

#include <QObject>

namespace corvantia {

class CDesignDocuments;
class CImage;
class COru4Doc;
class CommandActions;

/// The commands of background pictures: of a selected one Save As, Edit Graphic, tracing it into stitch objects and
/// Photo Fill; scanning a new one, and choosing the scanner.
class CPictureCommands final : public QObject {
    Q_OBJECT
public:
    CPictureCommands(CDesignDocuments& documents, CommandActions& actions);
    /// Enables the commands for the active document's selection.
    void Refresh();

private:
    COru4Doc* ActiveDocument();
    CImage* SelectedPicture();
    void SaveAs();
    void EditPicture();
    void TracePicture();
    void FillWithPatterns();
    void ShowProperties();
    void ChooseScanner();
    void ScanPicture();

    CDesignDocuments& m_documents;
    CommandActions& m_actions;
};

} // namespace corvantia
