#pragma once

#include <QPrintDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace corvantia {

class COru4Doc;
struct PrintOptions;

/// The print dialog: the desktop's print dialog with a page of design-sheet options (what to print, the scaling
/// and a company logo). It edits a copy of the application's print options.
class COru4PrintDialog final : public QPrintDialog {
    Q_OBJECT
public:
    /// With setupOnly the dialog chooses the printer and the options without printing.
    COru4PrintDialog(bool setupOnly, QPrinter* printer, QWidget* parent);

    void SetOptions(const PrintOptions& options);
    PrintOptions Options() const;

    /// Sets the program's controls from the members and the document's palette and grid; false without a
    /// document, which leaves the controls as they are.
    bool OnInitDialog(const COru4Doc* document);
    void OnPrintDesign();
    void OnPrintLogo();
    void OnBrowseLogo();
    /// Reads the controls back into the members; asks for a logo when one is to be printed but none is chosen.
    void OnOK();

    void done(int result) override;

    int m_nPrintMode = 0;
    bool m_bPrintDesign = true;
    bool m_bPrintStatus = true;
    bool m_bPrintBackground = false;
    bool m_bPrintOrigin = false;
    bool m_bPrintGrid = false;
    bool m_bPrintLogo = false;
    std::string m_strLogoPath;

    QComboBox* ScalingList() const { return m_pScaling; }
    QCheckBox* DesignBox() const { return m_pDesign; }
    QCheckBox* StatusBox() const { return m_pStatus; }
    QCheckBox* BackgroundBox() const { return m_pBackground; }
    QCheckBox* OriginBox() const { return m_pOrigin; }
    QCheckBox* GridBox() const { return m_pGrid; }
    QCheckBox* LogoBox() const { return m_pLogo; }
    QPushButton* BrowseButton() const { return m_pBrowse; }

private:
    QWidget* BuildOptionsPage();
    void SetSheetParts(bool enabled);

    QComboBox* m_pScaling = nullptr;
    QCheckBox* m_pDesign = nullptr;
    QCheckBox* m_pStatus = nullptr;
    QCheckBox* m_pBackground = nullptr;
    QCheckBox* m_pOrigin = nullptr;
    QCheckBox* m_pGrid = nullptr;
    QCheckBox* m_pLogo = nullptr;
    QPushButton* m_pBrowse = nullptr;
};

} // namespace corvantia
