/*
 * Shows the PC side of a transfer dialog in two widgets that work from one folder location. The
 * combo rebuilds its rows from that location, and OnFolderComboSelect turns a chosen row back into
 * a path and writes it into the location. The list takes its own copy of the location in
 * ShowLocation or NewFolder; drawing and renaming find their files through that copy, so it must
 * match the rows on show. Design pictures are numbered after the fixed ones, and the list relies
 * on that numbering to tell designs from folders and drives.
 */
#include "sewing/dialogs/pc/PcLists.h"

#include "formats/jef/JefConvert.h"
#include "formats/jef/JefDesign.h"
#include "formats/jef/JefHoops.h"
#include "platform/files/RenameWithoutReplacing.h"
#include "sewing/dialogs/lists/DesignPictures.h"
#include "sewing/link/files/MachineFileNames.h"
#include "sewing/link/ui/MachineUi.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>

namespace corvantia::sewing {

namespace fs = std::filesystem;

namespace {

// Shared by both widgets: the combo keeps a row's value here and the list a mount's root. The
// combo also uses this role plus 100 for a row's text without its indent.
constexpr int kValueRole = Qt::UserRole + 10;
constexpr int kEntryRole = Qt::UserRole + 11;
constexpr int kIndentRole = Qt::UserRole + 12;
constexpr int kPictureRole = Qt::UserRole + 13;
constexpr int kImageRole = Qt::UserRole + 1; // the design lists' picture index
constexpr int kIndentPixels = 10;
constexpr char kFallbackTime[] = "2005/04/01 00:00";

// The kind of a combo row, stored under kEntryRole. It decides how OnFolderComboSelect works out
// the path, because the folder rows hold no path of their own.
enum ComboEntry : int {
    kEntryDesktop,
    kEntryDocuments,
    kEntryDocumentsFolder,
    kEntryComputer,
    kEntryDrive,
    kEntryDriveFolder,
    kEntryDesktopFolder
};

// Ties the wait cursor to a scope, so each override is taken back on every way out, early returns
// included.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Splits what lies below root into folder names: for root /mnt/usb and path /mnt/usb/a/b it gives
// "a" and "b". The root itself gives an empty list, since its relative path is "." and that part
// is dropped.
std::vector<std::string> ComponentsBelow(const fs::path& root, const fs::path& path)
{
    std::vector<std::string> parts;
    if (root.empty() || path.string().rfind(root.string(), 0) != 0)
        return parts;
    for (const fs::path& part : path.lexically_relative(root))
        if (!part.empty() && part != ".")
            parts.push_back(part.string());
    return parts;
}

// Names of the visible folders directly on the desktop, in sorted order. A desktop that cannot be
// opened gives an empty list, because the error code keeps the iterator from throwing on
// construction.
std::vector<std::string> DesktopFolders(const fs::path& desktop)
{
    std::vector<std::string> folders;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(desktop, error))
        if (entry.is_directory(error) && entry.path().filename().string().front() != '.')
            folders.push_back(entry.path().filename().string());
    std::sort(folders.begin(), folders.end());
    return folders;
}

std::string ModifiedTime(const fs::path& path)
{
    const QDateTime time = QFileInfo(QString::fromStdString(path.string())).lastModified();
    // A file that is gone has no valid time, and a time at or before the epoch is treated as unset
    // too; both get the fallback text.
    if (!time.isValid() || time.toSecsSinceEpoch() <= 0)
        return kFallbackTime;
    return time.toString("yyyy/MM/dd HH:mm").toStdString();
}

// Anything that is not jef+, jef or dst gets the exp picture, so callers filter the extensions
// first, as ListFolder does.
int TypePicture(const std::string& extension)
{
    if (extension == "jef+")
        return kPictureJefPlus;
    if (extension == "jef")
        return kPictureJef;
    if (extension == "dst")
        return kPictureDst;
    return kPictureExp;
}

// Loads any listed design type into one document class, so drawing needs no case for each format.
// Dst and exp files are converted to a jef image in memory and then get a hoop chosen for them;
// the others are read straight from the file. An empty conversion result counts as a failed load.
bool LoadPcDesign(const fs::path& path, CJefDocument& design)
{
    const std::string extension = GetExtensionLower(path.filename().string().c_str());
    if (extension == "dst" || extension == "exp") {
        const std::vector<std::uint8_t> image
            = extension == "dst" ? ConvertDstFileToJef(path) : ConvertExpFileToJef(path);
        if (image.empty() || !design.LoadWithEnhancement(image.data(), static_cast<int>(image.size())))
            return false;
        CJefMachine(CJefMachine::kSewingMachine).ChooseHoop(design);
        return true;
    }
    return design.LoadFromFile(path);
}

} // namespace

CPcComboBox::CPcComboBox(QWidget* parent) : QComboBox(parent)
{
    setObjectName("combo8119");
    setIconSize(QSize(kSmallSide, kSmallSide));
}

// The indent is part of the visible text, two spaces a level, so indent 2 puts four spaces before
// the name. The bare text is therefore stored separately: comparing names or building paths from
// the visible text would carry the spaces along.
void CPcComboBox::AddEntry(const std::string& text, int picture, int indent, const std::string& value)
{
    const QString shown = QString(indent * 2, ' ') + QString::fromStdString(text);
    addItem(QIcon(FixedPicturePixmap(picture, kSmallSide)), shown);
    const int index = count() - 1;
    setItemData(index, QString::fromStdString(text), kValueRole + 100);
    setItemData(index, QString::fromStdString(value), kValueRole);
    setItemData(index, indent, kIndentRole);
    setItemData(index, picture, kPictureRole);
}

int CPcComboBox::IndentOf(int index) const
{
    return itemData(index, kIndentRole).toInt();
}

int CPcComboBox::PictureOf(int index) const
{
    return itemData(index, kPictureRole).toInt();
}

// What the value means depends on the row's kind: the root path for a mount, the depth below the
// Desktop as digits for a Desktop folder, and an empty string for the rest.
std::string CPcComboBox::ValueOf(int index) const
{
    return itemData(index, kValueRole).toString().toStdString();
}

// Rebuilds all rows from the location. Row order matters: OnFolderComboSelect recovers a folder's
// parents by walking upwards, so each chain must stand directly below its starting row, with
// parents before children.
void CPcComboBox::FillFolderCombo(const CPcFolderLocation& location)
{
    // Clearing and adding rows changes the current index; without the blocker each change would
    // reach listeners as if the user had chosen a folder.
    const QSignalBlocker quiet(this);
    clear();
    const auto add = [this](const std::string& text, int picture, int indent, int entry, const std::string& value) {
        AddEntry(text, picture, indent, value);
        setItemData(count() - 1, entry, kEntryRole);
    };
    add(CPcFolderLocation::kDesktopName, kPictureDesktop, 0, kEntryDesktop, {});
    add(CPcFolderLocation::kDocumentsName, kPictureDocuments, 1, kEntryDocuments, {});
    if (location.GetKind() == CPcFolderLocation::kDocuments)
        for (const std::string& part : ComponentsBelow(location.DocumentsPath(), location.Path()))
            add(part, kPictureFolder, count() + 1, kEntryDocumentsFolder, {});
    add(CPcFolderLocation::kComputerName, kPictureComputer, 1, kEntryComputer, {});
    for (const PcDrive& drive : location.Drives()) {
        add(drive.displayName, drive.picture, 2, kEntryDrive, drive.root.string());
        // Only the mount that holds the current folder is opened up. At depth 2 the location is
        // the mount's root, which has no components below it and so adds no rows.
        if (location.GetKind() == CPcFolderLocation::kDrive && location.Depth() >= 2
            && location.DriveRoot() == drive.root) {
            int indent = 3;
            for (const std::string& part : ComponentsBelow(drive.root, location.Path()))
                add(part, kPictureFolder, indent++, kEntryDriveFolder, {});
        }
    }
    const std::vector<std::string> below = ComponentsBelow(location.DesktopPath(), location.Path());
    // Every visible Desktop folder gets a row with depth "1", but only the one on the current path
    // gets its chain. For Desktop/a/b/c, the row "a" is followed by "b" with value "2" and "c"
    // with value "3".
    for (const std::string& folder : DesktopFolders(location.DesktopPath())) {
        add(folder, kPictureFolder, 1, kEntryDesktopFolder, "1");
        if (location.GetKind() == CPcFolderLocation::kDesktop && location.Depth() > 0 && !below.empty()
            && below.front() == folder)
            for (std::size_t i = 1; i < below.size(); ++i)
                add(below[i], kPictureFolder, static_cast<int>(i) + 1, kEntryDesktopFolder, std::to_string(i + 1));
    }
}

void CPcComboBox::ShowLocationInCombo(const CPcFolderLocation& location)
{
    FillFolderCombo(location);
    // FillFolderCombo's own blocker ended when it returned, so setting the index needs another one
    // to stay silent.
    const QSignalBlocker quiet(this);
    for (int i = 0; i < count(); ++i)
        if (itemData(i, kValueRole + 100).toString().toStdString() == location.DisplayName()) {
            setCurrentIndex(i);
            return;
        }
}

// Turns the chosen row back into a path, a depth and a kind. The fixed places are set directly;
// folder rows collect their parents from the rows above them. The combo is not refilled here after
// a move, so the caller does that if it wants the new chain shown.
bool CPcComboBox::OnFolderComboSelect(CPcFolderLocation& location)
{
    const int selected = currentIndex();
    if (selected < 0) {
        ShowLocationInCombo(location);
        return false;
    }
    const auto textOf = [this](int i) { return itemData(i, kValueRole + 100).toString().toStdString(); };
    const auto entryOf = [this](int i) { return itemData(i, kEntryRole).toInt(); };
    const std::string text = textOf(selected);
    switch (entryOf(selected)) {
    case kEntryDesktop:
        location.MoveToDesktop();
        return true;
    case kEntryDocuments:
        location.MoveToDocuments();
        return true;
    case kEntryComputer:
        location.Set(CPcFolderLocation::kComputerName, text, 1, CPcFolderLocation::kComputer);
        return true;
    case kEntryDrive:
        location.Set(ValueOf(selected), text, 2, CPcFolderLocation::kDrive, ValueOf(selected));
        return true;
    // Walks upwards and takes, at each step, the nearest row that is one level higher. From "c"
    // with depth 3 it looks for a row of depth 2, then one of depth 1, and stops once three parts
    // are found, giving Desktop/a/b/c.
    case kEntryDesktopFolder: {
        const int depth = std::atoi(ValueOf(selected).c_str());
        std::vector<std::string> parts{text};
        for (int i = selected - 1; i >= 0 && static_cast<int>(parts.size()) < depth; --i)
            if (entryOf(i) == kEntryDesktopFolder
                && std::atoi(ValueOf(i).c_str()) == depth - static_cast<int>(parts.size()))
                parts.insert(parts.begin(), textOf(i));
        fs::path path = location.DesktopPath();
        for (const std::string& part : parts)
            path /= part;
        location.Set(path, text, depth, CPcFolderLocation::kDesktop);
        return true;
    }
    // The rows below My Documents form one unbroken chain, so all of them from the chosen row up
    // to the first row of another kind are the path. My Documents counts as depth 1, so its second
    // nested folder gets depth 3.
    case kEntryDocumentsFolder: {
        std::vector<std::string> parts;
        for (int i = selected; i >= 0 && entryOf(i) == kEntryDocumentsFolder; --i)
            parts.insert(parts.begin(), textOf(i));
        fs::path path = location.DocumentsPath();
        for (const std::string& part : parts)
            path /= part;
        location.Set(path, text, 1 + static_cast<int>(parts.size()), CPcFolderLocation::kDocuments);
        return true;
    }
    // The chain of folder rows ends at the mount they belong to, so after the loop i is that
    // mount's row and its value is the root. The mount has depth 2, so two folders below it give
    // depth 4.
    case kEntryDriveFolder: {
        std::vector<std::string> parts;
        int i = selected;
        for (; i >= 0 && entryOf(i) == kEntryDriveFolder; --i)
            parts.insert(parts.begin(), textOf(i));
        if (i < 0)
            return false;
        fs::path path = ValueOf(i);
        for (const std::string& part : parts)
            path /= part;
        location.Set(path, text, 2 + static_cast<int>(parts.size()), CPcFolderLocation::kDrive, ValueOf(i));
        return true;
    }
    default:
        return false;
    }
}

CPcListCtrl::CPcListCtrl(QWidget* parent) : CEmbListCtrl(parent)
{
    setObjectName("list8120");
    // Clicks and keys never open the editor by themselves; it opens only through editItem, after
    // BeginRename has noted the old name that EndRename needs.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // itemChanged also fires when code alters an item. Only a change made while a rename is
    // pending, and not while the list writes items itself, is taken as the user's new name.
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_filling && !m_renaming.empty())
            EndRename(item);
    });
}

void CPcListCtrl::InsertListColumns()
{
    InitImages();
}

// The editable flag must be set here, since list items are not editable by default and editItem
// would then do nothing useful. Whether a row may really be renamed is decided by Renamable.
QListWidgetItem* CPcListCtrl::AddItem(const std::string& text, int picture, const std::string& data)
{
    auto* item = new QListWidgetItem(QString::fromStdString(text));
    item->setData(kImageRole, picture);
    item->setData(kValueRole, QString::fromStdString(data));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    addItem(item);
    ShowImage(item);
    return item;
}

std::string CPcListCtrl::TextOf(int row) const
{
    const QListWidgetItem* it = item(row);
    return it ? it->text().toStdString() : std::string();
}

int CPcListCtrl::RowOf(const std::string& name) const
{
    for (int row = 0; row < count(); ++row)
        if (TextOf(row) == name)
            return row;
    return -1;
}

// Only rows made by ListDrives carry a root; other rows, and a row out of range, give an empty
// path.
fs::path CPcListCtrl::DriveRootOf(int row) const
{
    const QListWidgetItem* it = item(row);
    return it ? fs::path(it->data(kValueRole).toString().toStdString()) : fs::path();
}

// Refills the list for a location and keeps a copy of it. The copy is made before any row is added
// because ListFolder, ListDrives and AddDesignImage read it.
void CPcListCtrl::ShowLocation(CPcFolderLocation& location)
{
    WaitCursor wait;
    m_location = std::make_unique<CPcFolderLocation>(location);
    m_filling = true;
    setUpdatesEnabled(false);
    clear();
    if (location.GetKind() == CPcFolderLocation::kDesktop && location.Depth() == 0) {
        // Resets the caller's location to the Desktop proper, which is why the parameter is not
        // const; the kept copy is then refreshed to match.
        location.MoveToDesktop();
        *m_location = location;
        ListDesktop(location.Path());
    } else if (location.GetKind() == CPcFolderLocation::kComputer) {
        ListDrives();
    } else {
        ListFolder(location.Path(), 0);
    }
    SortItems(0, 0);
    if (count() > 0)
        scrollToItem(item(0));
    setUpdatesEnabled(true);
    m_filling = false;
}

// Needs the copy of the location; without one the list just stays empty. No designs are shown
// here, so the pictures of the previous folder are dropped.
void CPcListCtrl::ListDrives()
{
    clear();
    CutImagesTo(kFixedPictures);
    if (!m_location)
        return;
    for (const PcDrive& drive : m_location->Drives())
        AddItem(drive.displayName, drive.picture, drive.root.string());
}

void CPcListCtrl::ListDesktop(const fs::path& path)
{
    AddItem(CPcFolderLocation::kComputerName, kPictureComputer);
    AddItem(CPcFolderLocation::kDocumentsName, kPictureDocuments);
    // The two fixed places already take rows 0 and 1, so counting goes on from 2.
    ListFolder(path, 2);
}

// Appends the folder's subfolders and readable designs, and returns firstItem plus the number of
// rows added, or -1 when the path is not a directory. It does not clear the list, which lets
// ListDesktop put its own rows first.
int CPcListCtrl::ListFolder(const fs::path& path, int firstItem)
{
    std::error_code error;
    if (!fs::is_directory(path, error))
        return -1;
    // Design pictures are added after the fixed ones, so cutting back to that count drops those of
    // the last folder and starts the numbering afresh.
    CutImagesTo(kFixedPictures);
    int next = firstItem;
    std::vector<fs::directory_entry> entries;
    for (const auto& entry : fs::directory_iterator(path, error))
        entries.push_back(entry);
    // A directory iterator promises no order; sorting first makes the rows and the picture numbers
    // come out the same each time.
    std::sort(entries.begin(), entries.end());
    // At depth 0, a folder named "EMB" shows its subfolders but none of its design files.
    const bool designsHere = !(m_location && m_location->Depth() == 0 && path.filename() == "EMB");
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.front() == '.')
            continue;
        if (entry.is_directory(error)) {
            // A limit of -1 means none. With a limit of 3, a location at depth 3 or deeper lists
            // designs but no further folders.
            if (folderDepthLimit != -1 && m_location && m_location->Depth() >= folderDepthLimit)
                continue;
            AddItem(name, kPictureFolder);
            ++next;
            continue;
        }
        const std::string extension = GetExtensionLower(name.c_str());
        const bool design = extension == "jef" || extension == "dst" || (extension == "jef+" && listJefPlus)
            || (extension == "exp" && listExp);
        if (!design || !designsHere)
            continue;
        // The design is loaded in the detail view as well, so a file that cannot be read as a
        // design is left out of the list in either view.
        const int picture = AddDesignImage(name, false);
        if (picture < 0)
            continue;
        QListWidgetItem* item = AddItem(name, picture);
        item->setToolTip(
            QString::fromStdString(name + "  " + FormatFileSize(entry.path()) + "  " + ModifiedTime(entry.path())));
        ++next;
    }
    return next;
}

// Counts in thousands of bytes, rounded down: 999 bytes give "1 KB" and 1,234,567 bytes give
// "1,234KB". An unreadable size, or one of a million million bytes or more, gives an empty string.
std::string CPcListCtrl::FormatFileSize(const fs::path& path)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error)
        return {};
    if (size == 0)
        return "0 KB";
    if (size < 1000)
        return "1 KB";
    const std::string digits = std::to_string(size / 1000);
    if (digits.size() >= 10)
        return {};
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: for "1234"
        // that is before the "2", with three left.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped + "KB";
}

// Loads a file of the current folder and adds its pictures, returning the number of the first or
// -1 on failure. With check boxes each design takes two neighbouring numbers, unticked then
// ticked; RebuildThumbnails counts on that pairing.
int CPcListCtrl::AddDesignImage(const std::string& fileName, bool alwaysThumbnail)
{
    if (!parentWidget() || !m_location)
        return -1;
    CJefDocument design;
    if (!LoadPcDesign(m_location->Path() / fileName, design))
        return -1;
    const int typePicture = TypePicture(GetExtensionLower(fileName.c_str()));
    // The detail view skips drawing the stitches and stores an empty large picture;
    // RebuildThumbnails fills it in when the view changes.
    if (!IsThumbnailView() && !alwaysThumbnail) {
        if (checkBoxes) {
            const int first = AddImages(QPixmap(), SmallCheckBox(false));
            AddImages(QPixmap(), SmallCheckBox(true));
            return first;
        }
        return AddImages(QPixmap(), FixedPicturePixmap(typePicture, kSmallSide));
    }
    const QPixmap square = DrawDesignSquare(design);
    if (square.isNull())
        return -1;
    const QPixmap thumbnail = FramedThumbnail(square);
    if (checkBoxes) {
        const int first = AddImages(WithCheckBox(thumbnail, false), SmallCheckBox(false));
        AddImages(WithCheckBox(thumbnail, true), SmallCheckBox(true));
        return first;
    }
    return AddImages(thumbnail, FixedPicturePixmap(typePicture, kSmallSide));
}

bool CPcListCtrl::Renamable(int row) const
{
    if (!m_location || row < 0)
        return false;
    if (m_location->GetKind() == CPcFolderLocation::kComputer)
        return false;
    if (m_location->GetKind() == CPcFolderLocation::kDesktop && m_location->Depth() == 0
        && (TextOf(row) == CPcFolderLocation::kComputerName || TextOf(row) == CPcFolderLocation::kDocumentsName))
        return false;
    return true;
}

void CPcListCtrl::BeginRename(int row)
{
    if (!Renamable(row))
        return;
    m_renaming = TextOf(row);
    editItem(item(row));
}

// Checks the typed name, then renames on disk. Any refusal puts the old name back and opens the
// editor again, so the row does not keep a name the disk lacks.
void CPcListCtrl::EndRename(QListWidgetItem* item)
{
    const std::string oldName = m_renaming;
    // Cleared first so that later item changes are not taken for another rename; restart sets it
    // again before it reopens the editor.
    m_renaming.clear();
    std::string name = item->text().toStdString();
    const auto restart = [this, item, &oldName](const MachineMessage* message) {
        if (message)
            CurrentMachineUi().Message(this, *message);
        // Writing the old text back fires itemChanged too; the flag keeps that from entering
        // EndRename a second time.
        m_filling = true;
        item->setText(QString::fromStdString(oldName));
        m_filling = false;
        m_renaming = oldName;
        editItem(item);
    };
    if (name == oldName)
        return;
    const std::size_t first = name.find_first_not_of(' ');
    // Spaces at both ends go, so "  rose " becomes "rose", and a name of spaces alone becomes
    // empty and is refused below.
    name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
    if (name.empty()) {
        const MachineMessage message{"Enter the file name to save.", "Name", MachineIcon::Warning};
        return restart(&message);
    }
    if (!IsValidFileName(name.c_str())) {
        const MachineMessage message{
            "A file name cannot contain any of the following characters:\n \\ / : * ? \" < > |", "Rename",
            MachineIcon::Stop};
        return restart(&message);
    }
    if (!IsPrintableName(name.c_str())) {
        const MachineMessage message{"Name the file with alphabets and numerals.", "File Error", MachineIcon::Stop};
        return restart(&message);
    }
    const fs::path from = m_location->Path() / oldName;
    std::error_code error;
    // Only files must keep their type. For "flower.jef", typing "rose" gives "rose.jef", while
    // "rose.dst" restarts the editor without a message. Folders skip this and may contain dots
    // freely.
    if (!fs::is_directory(from, error)) {
        const std::string oldExtension = GetExtensionLower(oldName.c_str());
        const std::string newExtension = GetExtensionLower(name.c_str());
        if (name.find('.') == std::string::npos)
            name += "." + fs::path(oldName).extension().string().substr(1);
        else if (newExtension != oldExtension)
            return restart(nullptr);
    }
    // A rename never replaces another file, even one made while the name was being typed.
    error = RenameWithoutReplacing(from, m_location->Path() / name);
    if (error) {
        const MachineMessage message{GetSystemErrorText(error.value()), "Error", MachineIcon::Information};
        return restart(&message);
    }
    m_filling = true;
    item->setText(QString::fromStdString(name));
    m_filling = false;
    if (onRenamed)
        onRenamed(row(item), oldName);
}

// Creates the folder on disk under a free default name first and then starts an ordinary rename,
// so leaving the name as it is still keeps the folder.
bool CPcListCtrl::NewFolder(const CPcFolderLocation& location)
{
    const std::string name = CPcFolderLocation::NextNewFolderName(location.Path());
    if (name.empty())
        return false;
    std::error_code error;
    // create_directory returns false without an error when the folder already exists, so EEXIST
    // stands in to give the user a reason.
    if (!fs::create_directory(location.Path() / name, error)) {
        CurrentMachineUi().Message(
            this, {GetSystemErrorText(error ? error.value() : EEXIST), "Error", MachineIcon::Information});
        return false;
    }
    // EndRename builds its paths from the kept location, so it must point at this folder before
    // the rename begins.
    m_location = std::make_unique<CPcFolderLocation>(location);
    QListWidgetItem* item = AddItem(name, kPictureFolder);
    setCurrentItem(item);
    BeginRename(row(item));
    return true;
}

int CPcListCtrl::ToggleCheck()
{
    if (!checkBoxes)
        return 0;
    const QList<QListWidgetItem*> selected = selectedItems();
    if (selected.isEmpty())
        return 0;
    const int r = row(selected.front());
    const int image = ImageOf(r);
    // Numbers below kFixedPictures belong to folders, drives and places, which cannot be ticked.
    if (image < kFixedPictures)
        return 0;
    const bool nowTicked = !IsTicked(r);
    SetTicked(r, nowTicked);
    return nowTicked ? 1 : 2;
}

int CPcListCtrl::CheckAllDesigns(int mode, std::string* names)
{
    if (count() == 0)
        return -1;
    int designs = 0;
    for (int r = 0; r < count(); ++r)
        designs += ImageOf(r) >= kFixedPictures;
    if (designs == 0)
        return -1;
    const int ticked = CountTicked();
    // Returns before asking when every design is already in the wanted state.
    if ((mode == 1 && ticked == designs) || (mode != 1 && ticked == 0))
        return -1;
    const MachineMessage question{mode == 1 ? "Selects the all designs." : "Cancels selection of the all designs.",
        mode == 1 ? "Check all" : "Uncheck all", MachineIcon::Question, MachineButtons::OkCancel};
    if (CurrentMachineUi().Message(this, question) != kAnswerOk)
        return -1;
    constexpr int kMostDesigns = 100;
    int counted = 0;
    for (int r = 0; r < count(); ++r) {
        if (ImageOf(r) < kFixedPictures)
            continue;
        if (mode != 1) {
            SetTicked(r, false);
            continue;
        }
        // Ticking stops after 100 designs, and those already ticked count towards it without being
        // added to names. With 120 designs, 5 of the first 100 ticked before, names gets 95
        // entries and the result is 100.
        if (counted >= kMostDesigns)
            break;
        if (!IsTicked(r)) {
            SetTicked(r, true);
            if (names)
                *names += TextOf(r) + "/";
        }
        ++counted;
    }
    return mode == 1 ? counted : 0;
}

// Redraws the designs in the order of their picture numbers rather than of their rows, so that
// after the cut each one gets its old number back. The row is searched for by number, since
// sorting may have moved it.
void CPcListCtrl::RebuildThumbnails()
{
    CutImagesTo(kFixedPictures);
    for (int expected = kFixedPictures;;) {
        int found = -1;
        // A ticked design shows the second picture of its pair, so with check boxes either number
        // identifies it.
        for (int r = 0; r < count() && found < 0; ++r)
            if (ImageOf(r) == expected || (checkBoxes && ImageOf(r) == expected + 1))
                found = r;
        if (found < 0)
            break;
        const int wasTicked = IsTicked(found);
        const int picture = AddDesignImage(TextOf(found), true);
        if (picture < 0)
            break;
        SetImage(found, wasTicked ? picture + 1 : picture);
        // With check boxes a design uses two numbers, so the next one starts two further on.
        expected += checkBoxes ? 2 : 1;
    }
}

void CPcListCtrl::ToggleViewStyle()
{
    if (!IsThumbnailView()) {
        // Pictures made in the detail view have no thumbnails yet.
        WaitCursor wait;
        ToggleView();
        RebuildThumbnails();
        // The numbers may be unchanged while the pictures behind them are new, so each row has to
        // be shown again.
        for (int r = 0; r < count(); ++r)
            ShowImage(item(r));
        return;
    }
    // Going back to the detail view needs no rebuild, because the small pictures were stored along
    // with the thumbnails.
    ToggleView();
}

} // namespace corvantia::sewing
