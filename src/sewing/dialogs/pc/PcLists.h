#pragma once

#include "sewing/dialogs/lists/DesignLists.h"
#include "sewing/dialogs/pc/PcFolderLocation.h"

#include <QComboBox>

#include <functional>
#include <string>

namespace corvantia::sewing {

/// The PC folder combo: Desktop, My Documents, My Computer with its mounts, the Desktop's folders and the chain
/// of folders down to the current place, indented like an address bar.
class CPcComboBox final : public QComboBox {
public:
    explicit CPcComboBox(QWidget* parent = nullptr);

    void FillFolderCombo(const CPcFolderLocation& location);
    void ShowLocationInCombo(const CPcFolderLocation& location);
    /// Moves the location to the chosen entry; false when the selection only showed the place again.
    bool OnFolderComboSelect(CPcFolderLocation& location);

    /// The indent, picture and value of an entry.
    int IndentOf(int index) const;
    int PictureOf(int index) const;
    std::string ValueOf(int index) const;

private:
    void AddEntry(const std::string& text, int picture, int indent, const std::string& value);
};

/// The PC design list: the folders and design files of the current place, with thumbnails drawn from their
/// stitches or type pictures in the detail view, ticks for sending, renaming and new folders.
class CPcListCtrl final : public CEmbListCtrl {
public:
    explicit CPcListCtrl(QWidget* parent = nullptr);

    void InsertListColumns();
    void ShowLocation(CPcFolderLocation& location);
    void ListDrives();
    void ListDesktop(const std::filesystem::path& path);
    int ListFolder(const std::filesystem::path& path, int firstItem);
    int AddDesignImage(const std::string& fileName, bool alwaysThumbnail);
    static std::string FormatFileSize(const std::filesystem::path& path);

    /// Starts renaming an item, unless it is a drive or one of the Desktop's two places.
    void BeginRename(int row);
    bool NewFolder(const CPcFolderLocation& location);
    /// 0: nothing toggled; 1: the selected design is now ticked; 2: now unticked.
    int ToggleCheck();
    /// Ticks (1) or unticks (0) every design after asking; the names newly ticked, each followed by "/", go to
    /// names when given. The count ticked, 0 after unticking, or -1 when nothing was done.
    int CheckAllDesigns(int mode, std::string* names);
    void RebuildThumbnails();
    void ToggleViewStyle();

    std::string TextOf(int row) const;
    int RowOf(const std::string& name) const;
    /// The mount an item of My Computer names.
    std::filesystem::path DriveRootOf(int row) const;
    const CPcFolderLocation* Location() const { return m_location.get(); }

    /// Told when a file or folder was renamed: its row and its old name.
    std::function<void(int row, const std::string& oldName)> onRenamed;

private:
    void EndRename(QListWidgetItem* item);
    bool Renamable(int row) const;
    QListWidgetItem* AddItem(const std::string& text, int picture, const std::string& data = {});

    std::unique_ptr<CPcFolderLocation> m_location;
    std::string m_renaming;
    bool m_filling = false;
};

} // namespace corvantia::sewing
