#pragma once

#include "formats/disks/DiskImport.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvantia {

class SettingsProfile;

/// "Import" (or "Export"): lists, reads, writes, deletes and formats the designs of a machine diskette of one of
/// the machine-disk kinds, found by trying each when the chosen one does not fit. The diskette of each drive is
/// a disk image file chosen with "Disk &Image...". After an import the design's bytes are read from Expanded()
/// and Condensed().
class CFileImport : public QDialog {
    Q_OBJECT
public:
    using HelpOpener = std::function<void(const std::string& topic)>;

    /// The radio buttons of the kinds that can be chosen, in the order of DiskKind; Solvane has none.
    static constexpr int kKindButtons = 6;

    CFileImport(SettingsProfile& profile, bool exportMode, CDiskImport::TargetBinder binder = {}, HelpOpener help = {},
        QWidget* parent = nullptr);
    ~CFileImport() override;

    /// The design read by an import, as expanded stitch bytes or condensed records.
    const std::vector<std::uint8_t>& Expanded() const { return m_expanded; }
    const std::vector<std::uint8_t>& Condensed() const { return m_condensed; }
    /// The rules behind the dialog, with the disk object of the kind chosen.
    CDiskImport& Session() { return m_session; }

    QComboBox& DriveBox() const { return *m_drives; }
    QLineEdit& FileName() const { return *m_name; }
    QListWidget& Directory() const { return *m_list; }
    QPushButton& DirectoryButton() const { return *m_directory; }
    QPushButton& ImportButton() const { return *m_import; }
    QPushButton& DeleteButton() const { return *m_delete; }
    QPushButton& FormatButton() const { return *m_format; }
    QPushButton& OptionsButton() const { return *m_options; }
    QAbstractButton& KindButton(int kind) const;
    /// The kind whose radio button is checked; DiskKind::Solvane while none is.
    int CheckedKind() const;

    /// Puts a disk image into the drive shown, as "Disk &Image..." does once a file is chosen.
    void InsertImage(const std::filesystem::path& image);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildLayout(bool exportMode);
    void ShowKind();
    void ShowDrive();
    void ShowEntries();
    bool EnsureDiskKind();
    void ShowDiskError(int status);
    void OnDirectory();
    void OnImportOrExport();
    void OnDelete();
    void OnFormat();
    void OnOptions();
    void OnKindChosen(int kind);
    void OnChooseImage();
    void OnDoubleClick();
    int SelectedRow() const;

    CDiskImport m_session;
    bool m_exportMode;
    HelpOpener m_help;
    std::vector<std::uint8_t> m_expanded;
    std::vector<std::uint8_t> m_condensed;

    QComboBox* m_drives = nullptr;
    QLabel* m_image = nullptr;
    QLineEdit* m_name = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_directory = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_format = nullptr;
    QPushButton* m_options = nullptr;
    QButtonGroup* m_kinds = nullptr;
};

} // namespace corvantia
