#pragma once

#include <QListWidget>

#include <string>
#include <vector>

namespace corvantia::sewing {

/// A list of designs that sorts its items: folders and drives first in picture order, then designs by their text.
class CSortListCtrl : public QListWidget {
public:
    using QListWidget::QListWidget;

    /// Mode 0 sorts as above; other modes leave the order.
    void SortItems(int subItem, int mode);

    int ImageOf(int row) const;
    void SetImage(int row, int image);

protected:
    /// Shows the picture of an image index on an item.
    virtual void ShowImage(QListWidgetItem* item) = 0;
};

/// The design lists of the transfer dialogs: 48-pixel thumbnails or a detail list, the fixed pictures of folders,
/// drives and file types, and ticked designs. With check boxes every design owns two pictures, an odd one without
/// its tick and the even one after it with it.
class CEmbListCtrl : public CSortListCtrl {
public:
    explicit CEmbListCtrl(QWidget* parent = nullptr);

    void InitImages();
    void ToggleView();
    bool IsThumbnailView() const { return viewMode() == QListView::IconMode; }
    /// Ticks (mode 1) or unticks (mode 0) every design after asking; the new number ticked, or -1 when nothing
    /// was done.
    int CheckAll(int mode);
    int CountTicked() const;
    bool IsTicked(int row) const;
    void SetTicked(int row, bool ticked);

    int ImageCount() const { return static_cast<int>(m_large.size()); }
    /// Appends pictures; answers the index of the first.
    int AddImages(const QPixmap& large, const QPixmap& small);
    void CopyImage(int from, int to);
    void CutImagesTo(int count);

    int folderDepthLimit = -1;
    bool checkBoxes = true;
    bool listJefPlus = true;
    bool listExp = true;

protected:
    void ShowImage(QListWidgetItem* item) override;
    void mousePressEvent(QMouseEvent* event) override;

    std::vector<QPixmap> m_large;
    std::vector<QPixmap> m_small;
};

/// The designs in a memory of the sewing machine, listed as "nnn:name" with placeholder pictures until a click
/// reads the real one.
class CSwListCtrl final : public CEmbListCtrl {
public:
    explicit CSwListCtrl(QWidget* parent = nullptr);

    void Init();
    bool ReadMachineFolder(int memoryKind);
    bool EnterMachineFolder(int row);
    bool MachineFolderUp();
    /// The picture of a design, from the machine (source 2) or the placeholder; the first image index, or -1.
    int MakeThumbnail(const std::string& path, int source);
    void LoadThumbnail(const std::string& itemText, int image);
    bool AddSentDesign(const std::string& name, int number);
    bool SelectFile(const std::string& name, int number);
    /// Takes a ticked design out of the list with its two pictures and its record; the pictures above move down.
    void RemoveDesign(int row);

    static int NumberOf(const std::string& itemText);
    static std::string NameOf(const std::string& itemText);

    int MemoryKind() const { return m_memoryKind; }
    int FolderDepth() const { return m_folderDepth; }
    const std::string& MachineFolder() const { return m_machineFolder; }
    /// The number of designs read from the machine since the last fill; tests watch it.
    int ThumbnailReads() const { return m_reads; }
    std::string TextOf(int row) const;

private:
    struct DesignRecord {
        bool thumbnailLoaded = false;
        std::string key;
    };

    bool AddRecord(const std::string& key);
    DesignRecord* FindRecord(const std::string& key);
    bool RemoveRecord(const std::string& key);
    void ClearRecords() { m_records.clear(); }
    bool ReadListing(const std::string& folder, std::vector<std::uint8_t>& listing);
    void Fill(const std::vector<std::uint8_t>& listing);

    int m_memoryKind = 1;
    int m_folderDepth = 0;
    std::string m_machineFolder;
    std::vector<DesignRecord> m_records;
    int m_reads = 0;
};

/// The folder above a machine or PC path: empty without a backslash; for a path whose backslash is its fourth
/// character and that holds a colon, the drive's name.
std::string ParentPathOf(const std::string& path);

} // namespace corvantia::sewing
