#pragma once

#include <QObject>

class QWidget;

namespace corvantia {

class CDesignDocuments;
class CGarmentPropertiesDlg;
class CGarmentToolbar;
class CGPColorsProp;
class CGPViewProp;
class CMainFrame;
class COru4Doc;
class CommandActions;

/// The garment preview's commands and its bar: Insert and Delete Garment View, Delete Garment Layer, Save Garment
/// Jpegs, and the bar's lists of views and masks. The frame is in garment mode while the active design is a
/// garment document.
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

    CGarmentCommands(CDesignDocuments& documents, CommandActions& actions, CMainFrame& frame);
    /// Enables the commands, switches the frame's garment mode and fills the bar's lists for the active document.
    void Refresh();
    /// The garment bar; null until garment mode was first entered.
    CGarmentToolbar* Bar() const;

    /// Insert Garment View on the active design, or on a new one without it: the chosen picture becomes a view of
    /// the design's garment and the one shown. False when nothing was added.
    bool InsertView();
    bool DeleteView();
    /// Delete Garment Layer: the current mask's layer groups and garment layer.
    /// Insert Garment Layer: asks for the mask's name and adds an empty layer group of that name.
    bool InsertLayer();
    bool DeleteLayer();
    /// Add new color: the colour dialog on the current mask's layer, starting from its chosen colour set.
    bool AddColor();
    /// Add texture element: the texture dialog, then the chosen picture as a texture of the current mask's layer.
    bool AddTexture();
    /// Garment Properties: the garment sheet, made on first use and kept.
    bool ShowProperties();
    CGarmentPropertiesDlg* Sheet() const { return m_sheet; }
    /// Lets the views and colours pages of a sheet run the view commands and ask for names and pictures over it.
    void ConnectPages(CGPViewProp& views, CGPColorsProp& colors, QWidget* sheet);
    /// Save Garment Jpegs: the kind of output follows the file type chosen.
    bool SaveJpegs();

private:
    COru4Doc* ActiveDocument();
    void ShowView(int index);
    void ChooseMask(int index);

    CDesignDocuments& m_documents;
    CommandActions& m_actions;
    CMainFrame& m_frame;
    CGarmentPropertiesDlg* m_sheet = nullptr;
};

} // namespace corvantia
