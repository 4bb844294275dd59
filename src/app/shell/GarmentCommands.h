#pragma once

#include <QObject>

namespace corvantia {

class CDesignDocuments;
class COru4Doc;
class CommandActions;

/// The garment preview's document commands: Insert Garment View, Delete Garment View and Save Garment Jpegs.
class CGarmentCommands final : public QObject {
    Q_OBJECT
public:
    /// The graphics a garment view can be made from (the texture and view-picture dialogs' filter).
    static constexpr const char* kPictureFilter
        = "All Graphics|*.bmp;*.png;*.pcx;*.jpg;*.jpeg;*.tif;*.tiff|Bitmap file (*.bmp)|*.bmp|PNG file "
          "(*.png)|*.png|PCX File (*.pcx)|*.pcx|JPEG File (*.jpg)|*.jpg|TIFF File (*.tif)|*.tif|";
    /// The save dialog's choices, in the order of GarmentOutput.
    static constexpr const char* kOutputFilter
        = "View JPG Files (*.jpg)|*.jpeg;*.jpg|All Combinations (*.jpg)|*.jpg2;*.jpeg;*.jpg|Single JPG "
          "File|*.jpg|Drop Zone/Product Data File (*.xml)|*.xml|";

    CGarmentCommands(CDesignDocuments& documents, CommandActions& actions);
    /// Enables the commands for the active document.
    void Refresh();

    /// Insert Garment View on the active design, or on a new one without it: the chosen picture becomes a view of
    /// the design's garment and the one shown. False when nothing was added.
    bool InsertView();
    bool DeleteView();
    /// Save Garment Jpegs: the kind of output follows the file type chosen.
    bool SaveJpegs();

private:
    COru4Doc* ActiveDocument();

    CDesignDocuments& m_documents;
    CommandActions& m_actions;
};

} // namespace corvantia
