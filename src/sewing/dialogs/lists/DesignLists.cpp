#include "sewing/dialogs/lists/DesignLists.h"

#include "formats/jef/JefDesign.h"
#include "sewing/dialogs/lists/DesignPictures.h"
#include "sewing/link/KavoUsbA.h"
#include "sewing/link/exports/ExportSupport.h"
#include "sewing/link/protocol/MachineCodes.h"
#include "sewing/link/ui/MachineUi.h"

#include <QMouseEvent>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace corvantia::sewing {

namespace {

constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kIconSpacingX = 75;
constexpr int kIconSpacingY = 85;
constexpr int kKeyLength = 3;
constexpr char kShortOfMemory[] = "Short of memory space. Close all other applications.";

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string ExtensionLower(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    std::transform(
        extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension;
}

} // namespace

std::string ParentPathOf(const std::string& path)
{
    const std::size_t slash = path.rfind('\\');
    if (slash == std::string::npos)
        return {};
    if (slash == 3 && path.find(':') != std::string::npos)
        return path.substr(0, 1) + ":";
    return path.substr(0, slash);
}

int CSortListCtrl::ImageOf(int row) const
{
    const QListWidgetItem* it = item(row);
    return it ? it->data(kImageRole).toInt() : -1;
}

void CSortListCtrl::SetImage(int row, int image)
{
    if (QListWidgetItem* it = item(row)) {
        it->setData(kImageRole, image);
        ShowImage(it);
    }
}

void CSortListCtrl::SortItems(int subItem, int mode)
{
    if (mode != 0)
        return;
    struct Snapshot {
        std::string text;
        int image;
        QListWidgetItem* item;
    };
    std::vector<Snapshot> items;
    while (count() > 0) {
        QListWidgetItem* it = takeItem(0);
        items.push_back({it->text().toLatin1().toStdString().substr(0, 259), it->data(kImageRole).toInt(), it});
    }
    std::stable_sort(items.begin(), items.end(), [](const Snapshot& a, const Snapshot& b) {
        if (a.image != b.image && (a.image <= kPictureJef || b.image <= kPictureJef))
            return a.image < b.image;
        return Upper(a.text) < Upper(b.text);
    });
    for (const Snapshot& s : items)
        addItem(s.item);
}

CEmbListCtrl::CEmbListCtrl(QWidget* parent) : CSortListCtrl(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void CEmbListCtrl::InitImages()
{
    m_large.clear();
    m_small.clear();
    for (int i = 0; i < kFixedPictures; ++i)
        AddImages(FixedPicturePixmap(i, kThumbnailSide), FixedPicturePixmap(i, kSmallSide));
    setViewMode(QListView::IconMode);
    setIconSize(QSize(kThumbnailSide, kThumbnailSide));
    setGridSize(QSize(kIconSpacingX, kIconSpacingY));
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setWordWrap(true);
}

void CEmbListCtrl::ToggleView()
{
    const bool toDetails = IsThumbnailView();
    setViewMode(toDetails ? QListView::ListMode : QListView::IconMode);
    setIconSize(toDetails ? QSize(kSmallSide, kSmallSide) : QSize(kThumbnailSide, kThumbnailSide));
    setGridSize(toDetails ? QSize() : QSize(kIconSpacingX, kIconSpacingY));
    for (int row = 0; row < count(); ++row)
        ShowImage(item(row));
}

int CEmbListCtrl::AddImages(const QPixmap& large, const QPixmap& small)
{
    m_large.push_back(large);
    m_small.push_back(small);
    return static_cast<int>(m_large.size()) - 1;
}

void CEmbListCtrl::CopyImage(int from, int to)
{
    if (from < 0 || to < 0 || from >= ImageCount() || to >= ImageCount())
        return;
    m_large[static_cast<std::size_t>(to)] = m_large[static_cast<std::size_t>(from)];
    m_small[static_cast<std::size_t>(to)] = m_small[static_cast<std::size_t>(from)];
    for (int row = 0; row < count(); ++row)
        if (ImageOf(row) == to)
            ShowImage(item(row));
}

void CEmbListCtrl::CutImagesTo(int count)
{
    if (count >= 0 && count < ImageCount()) {
        m_large.resize(static_cast<std::size_t>(count));
        m_small.resize(static_cast<std::size_t>(count));
    }
}

void CEmbListCtrl::ShowImage(QListWidgetItem* item)
{
    const int image = item->data(kImageRole).toInt();
    const auto& pictures = IsThumbnailView() ? m_large : m_small;
    if (image >= 0 && static_cast<std::size_t>(image) < pictures.size())
        item->setIcon(QIcon(pictures[static_cast<std::size_t>(image)]));
}

bool CEmbListCtrl::IsTicked(int row) const
{
    const int image = ImageOf(row);
    return checkBoxes && image >= kFixedPictures && image % 2 == 0;
}

void CEmbListCtrl::SetTicked(int row, bool ticked)
{
    const int image = ImageOf(row);
    if (!checkBoxes || image < kFixedPictures || IsTicked(row) == ticked)
        return;
    SetImage(row, ticked ? image + 1 : image - 1);
}

int CEmbListCtrl::CountTicked() const
{
    if (!checkBoxes)
        return 0;
    int ticked = 0;
    for (int row = 0; row < count(); ++row)
        ticked += IsTicked(row);
    return ticked;
}

int CEmbListCtrl::CheckAll(int mode)
{
    if (count() == 0)
        return -1;
    int designs = 0;
    for (int row = 0; row < count(); ++row)
        designs += ImageOf(row) >= kFixedPictures;
    if (designs == 0)
        return -1;
    const int ticked = CountTicked();
    MachineMessage question{mode == 1 ? "Selects the all designs." : "Cancels selection of the all designs.",
        mode == 1 ? "Check all" : "Uncheck all", MachineIcon::Question, MachineButtons::OkCancel};
    if ((mode == 1 && ticked == designs) || (mode != 1 && ticked == 0))
        return -1;
    if (CurrentMachineUi().Message(this, question) != kAnswerOk)
        return -1;
    for (int row = 0; row < count(); ++row)
        SetTicked(row, mode == 1);
    return mode == 1 ? designs : 0;
}

void CEmbListCtrl::mousePressEvent(QMouseEvent* event)
{
    // A click on the check box of a design ticks or unticks it.
    QListWidgetItem* it = itemAt(event->pos());
    if (it && checkBoxes && IsThumbnailView()) {
        const QRect icon = visualItemRect(it);
        const QPoint inIcon = event->pos() - icon.topLeft() - QPoint((icon.width() - kThumbnailSide) / 2, 0);
        if (inIcon.x() >= 32 && inIcon.x() < kThumbnailSide && inIcon.y() >= 32 && inIcon.y() < kThumbnailSide) {
            const int r = row(it);
            SetTicked(r, !IsTicked(r));
        }
    }
    CSortListCtrl::mousePressEvent(event);
}

CSwListCtrl::CSwListCtrl(QWidget* parent) : CEmbListCtrl(parent)
{
    setObjectName("list8108");
}

void CSwListCtrl::Init()
{
    InitImages();
}

std::string CSwListCtrl::TextOf(int row) const
{
    const QListWidgetItem* it = item(row);
    return it ? it->text().toLatin1().toStdString() : std::string();
}

int CSwListCtrl::NumberOf(const std::string& itemText)
{
    const std::size_t colon = itemText.find(':');
    if (itemText.empty() || colon == std::string::npos)
        return 0;
    return std::atoi(itemText.substr(0, colon).c_str());
}

std::string CSwListCtrl::NameOf(const std::string& itemText)
{
    const std::size_t colon = itemText.find(':');
    return colon == std::string::npos ? itemText : itemText.substr(colon + 1);
}

bool CSwListCtrl::AddRecord(const std::string& key)
{
    m_records.push_back({false, key.substr(0, kKeyLength)});
    return true;
}

CSwListCtrl::DesignRecord* CSwListCtrl::FindRecord(const std::string& key)
{
    for (DesignRecord& record : m_records)
        if (record.key == key)
            return &record;
    return nullptr;
}

bool CSwListCtrl::RemoveRecord(const std::string& key)
{
    const auto found = std::find_if(m_records.begin(), m_records.end(), [&](const auto& r) { return r.key == key; });
    if (found == m_records.end())
        return false;
    m_records.erase(found);
    return true;
}

bool CSwListCtrl::ReadListing(const std::string& folder, std::vector<std::uint8_t>& listing)
{
    std::uint8_t* block = nullptr;
    const int records = GetMachineFileList(m_memoryKind, folder.c_str(), &block, this);
    if (records < 0)
        return false;
    // The block holds the records without their count; the walk wants the count in front.
    listing.assign(4, 0);
    std::memcpy(listing.data(), &records, 4);
    if (block) {
        std::size_t size = 0;
        const std::uint8_t* at = block;
        for (int i = 0; i < records; ++i) {
            std::uint32_t length = 0;
            std::memcpy(&length, at + size, 4);
            size += length;
        }
        listing.insert(listing.end(), block, block + size);
        FreeData(&block);
    }
    return true;
}

bool CSwListCtrl::ReadMachineFolder(int memoryKind)
{
    const int previous = m_memoryKind;
    m_memoryKind = memoryKind;
    std::vector<std::uint8_t> listing;
    if (!ReadListing(kDesignFolder, listing)) {
        m_memoryKind = previous;
        clear();
        ClearRecords();
        return false;
    }
    m_machineFolder = "\\EMB";
    m_folderDepth = 0;
    Fill(listing);
    return true;
}

bool CSwListCtrl::EnterMachineFolder(int row)
{
    if (ImageOf(row) < 0 || ImageOf(row) >= kFirstFilePicture)
        return false;
    const std::string folder = m_machineFolder + "\\" + TextOf(row);
    std::vector<std::uint8_t> listing;
    if (!ReadListing(folder, listing))
        return false;
    m_machineFolder = folder;
    ++m_folderDepth;
    Fill(listing);
    return true;
}

bool CSwListCtrl::MachineFolderUp()
{
    const std::string parent = ParentPathOf(m_machineFolder);
    std::vector<std::uint8_t> listing;
    if (!ReadListing(parent, listing))
        return false;
    m_machineFolder = parent;
    --m_folderDepth;
    Fill(listing);
    return true;
}

void CSwListCtrl::Fill(const std::vector<std::uint8_t>& listing)
{
    if (m_folderDepth < 0 || m_machineFolder.empty())
        return;
    CutImagesTo(kFixedPictures);
    setUpdatesEnabled(false);
    clear();
    ClearRecords();
    m_reads = 0;
    for (const ListingRecord& record : ReadListingRecords(listing)) {
        if (record.number <= 0)
            continue;
        const int picture = MakeThumbnail(m_machineFolder + "\\" + record.name, 0);
        char text[300];
        std::snprintf(text, sizeof text, "%03d:%s", record.number, record.name.c_str());
        auto* it = new QListWidgetItem(QString::fromLatin1(text));
        it->setData(kImageRole, picture);
        addItem(it);
        ShowImage(it);
        if (!AddRecord(text)) {
            CurrentMachineUi().Message(this, {kShortOfMemory, "KavoDlgA", MachineIcon::Information});
            break;
        }
    }
    SortItems(0, 0);
    setUpdatesEnabled(true);
}

int CSwListCtrl::MakeThumbnail(const std::string& path, int source)
{
    const bool jefPlus = ExtensionLower(path) == "jef+";
    QPixmap square;
    if (source == 2) {
        std::uint8_t* data = nullptr;
        const int size = GetMachineEmbData(m_memoryKind, path.c_str(), &data, this);
        if (size <= 0)
            return -1;
        ++m_reads;
        CJefDocument design;
        const bool loaded = jefPlus ? design.LoadJefPlus(data, size) : design.LoadWithEnhancement(data, size);
        FreeData(&data);
        if (!loaded)
            return -1;
        square = DrawDesignSquare(design);
        if (square.isNull())
            return -1;
    } else {
        square = PlaceholderPicture(jefPlus);
    }
    const QPixmap thumbnail = FramedThumbnail(square);
    if (checkBoxes) {
        const int first = AddImages(WithCheckBox(thumbnail, false), SmallCheckBox(false));
        AddImages(WithCheckBox(thumbnail, true), SmallCheckBox(true));
        return first;
    }
    return AddImages(thumbnail, FixedPicturePixmap(jefPlus ? kPictureJefPlus : kPictureJef, kSmallSide));
}

void CSwListCtrl::LoadThumbnail(const std::string& itemText, int image)
{
    if (!IsThumbnailView())
        return;
    DesignRecord* record = FindRecord(itemText.substr(0, kKeyLength));
    if (!record || record->thumbnailLoaded)
        return;
    if (MakeThumbnail(m_machineFolder + "\\" + NameOf(itemText), 2) < 0)
        return;
    const int n = ImageCount();
    if (checkBoxes) {
        const int first = image % 2 == 1 ? image : image - 1;
        CopyImage(n - 2, first);
        CopyImage(n - 1, first + 1);
        CutImagesTo(n - 2);
    } else {
        CopyImage(n - 1, image);
        CutImagesTo(n - 1);
    }
    record->thumbnailLoaded = true;
}

bool CSwListCtrl::AddSentDesign(const std::string& name, int number)
{
    char text[300];
    std::snprintf(text, sizeof text, "%03d:%s", number, name.c_str());
    const std::string path = m_machineFolder + "\\" + name;
    for (int row = 0; row < count(); ++row) {
        if (NumberOf(TextOf(row)) != number)
            continue;
        DesignRecord* record = FindRecord(std::string(text).substr(0, kKeyLength));
        if (!record)
            return true;
        const int picture = MakeThumbnail(path, 0);
        CopyImage(picture, ImageOf(row));
        CutImagesTo(ImageCount() - 1);
        item(row)->setText(QString::fromLatin1(text));
        record->thumbnailLoaded = false;
        return true;
    }
    const int picture = MakeThumbnail(path, 0);
    auto* it = new QListWidgetItem(QString::fromLatin1(text));
    it->setData(kImageRole, picture);
    addItem(it);
    ShowImage(it);
    if (!AddRecord(text)) {
        CurrentMachineUi().Message(this, {kShortOfMemory, "KavoDlgA", MachineIcon::Information});
        return false;
    }
    return true;
}

void CSwListCtrl::RemoveDesign(int row)
{
    const int image = ImageOf(row);
    const std::string key = TextOf(row).substr(0, kKeyLength);
    delete takeItem(row);
    RemoveRecord(key);
    if (image < kFixedPictures)
        return;
    const int first = checkBoxes && image % 2 == 0 ? image - 1 : image;
    const int pictures = checkBoxes ? 2 : 1;
    m_large.erase(m_large.begin() + first, m_large.begin() + first + pictures);
    m_small.erase(m_small.begin() + first, m_small.begin() + first + pictures);
    for (int r = 0; r < count(); ++r)
        if (ImageOf(r) > first)
            SetImage(r, ImageOf(r) - pictures);
}

bool CSwListCtrl::SelectFile(const std::string& name, int number)
{
    char path[600];
    if (number > 0)
        std::snprintf(path, sizeof path, "%s\\%s:%03d", m_machineFolder.c_str(), name.c_str(), number);
    else
        std::snprintf(path, sizeof path, "%s\\%s", m_machineFolder.c_str(), name.c_str());
    return SelectMachineFile(path, m_memoryKind, this);
}

} // namespace corvantia::sewing
