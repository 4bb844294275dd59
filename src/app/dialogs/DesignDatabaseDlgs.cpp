/*
 * Lets the user walk the folders of a design database, either to pick a design's file or to file
 * the current document. The browser base keeps the current folder's id and a matching location
 * text, and rebuilds the whole list from the database whenever the folder changes. List items
 * carry their record in item roles, and an empty path role is what marks a folder. The derived
 * dialogs decide which extensions are listed and what a double-clicked design does, and each fills
 * the list at the end of its own constructor. The open dialog hands back a path, while the save
 * dialog saves, closes, files and reopens the document.
 */
#include "app/dialogs/DesignDatabaseDlgs.h"

#include "app/dialogs/VectorOptionsDlgs.h"
#include "app/dialogs/preview/FilePreviewPanel.h"
#include "app/shell/OpenDesigns.h"
#include "app/ui/NDib.h"
#include "designdb/DesignList.h"
#include "designdb/DesignTree.h"
#include "document/Oru4Doc.h"
#include "platform/host/Host.h"
#include "platform/host/Prompts.h"
#include "platform/startup/FileSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <span>
#include <vector>

namespace corvantia {

namespace {

namespace fs = std::filesystem;

// Counted in UTF-16 units: it is both the size of the name buffers and the limit passed with them.
constexpr int kFolderNameLength = 512;
/// Room for the longest path the system takes, terminator included, and so for every text of a design.
constexpr int kDesignTextLength = 4096;
// It holds no "/", so going up from the top level finds nothing to cut from the location text.
constexpr const char* kTopLevel = "$";

/// One entry of the open dialog's type filter: its text, its number and the extensions it lists (none: all).
struct TypeFilter {
    const char* text;
    int data;
    std::vector<const char*> extensions;
};

// The open dialog fills its type box in this order and later uses the box's row as an index into
// this table, so the two must stay in step. The first entry is the one selected at the start.
const std::vector<TypeFilter>& TypeFilters()
{
    static const std::vector<TypeFilter> filters = {
        {"All File Types (*.*)", 31, {}},
        {"All Embroidery Files", 29,
            {"ziv", "dav", "exp", "dst", "fdr", "fmc", "zsk", "pes", "pec", "sew", "jef", "jef+", "pcs", "pcm", "csd",
                "xxx", "hus", "oef", "gnc", "emd", "pat"}},
        {"All Graphics Files", 30, {"bmp", "pcx", "jpg", "tif", "wmf", "emf", "dxf", "eps"}},
        {"Varno Ziv (*.ziv)", 17, {"ziv"}},
        {"Varno Condensed (*.dav)", 0, {"dav"}},
        {"Varno Expanded (*.exp)", 1, {"exp"}},
        {"Tajima (*.dst)", 2, {"dst"}},
        {"Barudan FDR (*.fdr)", 3, {"fdr"}},
        {"Barudan FMC (*.fmc)", 4, {"fmc"}},
        {"ZSK (*.zsk)", 5, {"zsk"}},
        {"Baby Lock/Dresmal/Brother (*.pes)", 6, {"pes"}},
        {"Baby Lock/Dresmal/Brother (*.pec)", 7, {"pec"}},
        {"Elna/Terlin (*.sew)", 8, {"sew"}},
        {"Terlin (*.jef)", 9, {"jef"}},
        {"Pfaff (*.pcs)", 10, {"pcs"}},
        {"Pfaff Macintosh (*.pcm)", 11, {"pcm"}},
        {"Poem/Singer Embroidery Unlimited (*.csd)", 12, {"csd"}},
        {"Singer (*.xxx)", 13, {"xxx"}},
        {"Viking (*.hus)", 14, {"hus"}},
        {"OESD (*.oef)", 15, {"oef"}},
        {"Elna (*.emd)", 27, {"emd"}},
        {"Viking (*.shv)", 28, {"shv"}},
        {"Great Notions Condensed (*.gnc)", 26, {"gnc"}},
        {"Belrod SHC (*.pat)", 32, {"pat"}},
        {"Husqvarna / Viking (*.vip)", 33, {"vip"}},
    };
    return filters;
}

constexpr std::array kPictureExtensions = {"bmp", "pcx", "jpg", "tif", "wmf", "emf", "dxf", "eps"};

// Returns the text after the last full stop in lower case, the form in which the filters and the
// picture list are written: "Rose.PES" gives "pes". Without an extension the result is empty.
std::string LowerExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.find_last_of("/\\");
    // A full stop before the last separator belongs to a folder name: "a.b/rose" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

bool IsPicture(const std::string& extension)
{
    return std::find(kPictureExtensions.begin(), kPictureExtensions.end(), extension) != kPictureExtensions.end();
}

/// The file name part of a design's path, after its last separator.
QString FileNamePart(const QString& path)
{
    // Without a separator both searches give -1, so the name starts at 0 and the whole text is
    // returned.
    const qsizetype separator = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    return path.mid(separator + 1);
}

// ListFolders leaves the path role unset and ListDesigns fills it. Sorting, double-clicks and the
// chosen file name all rest on this difference.
bool IsFolderItem(const QListWidgetItem* item)
{
    return item->data(CDesignDatabaseBrowser::kPathRole).toString().isEmpty();
}

/// The list icon of a design: its picture file itself, or else the catalogue's preview; null when neither reads.
QIcon DesignIcon(const QString& path, const std::string& extension, const std::vector<std::uint8_t>& preview)
{
    QImage picture;
    if (IsPicture(extension)) {
        // The extension alone picks the source: a picture file that fails to load gives a null
        // icon without a try at the preview.
        picture = QImage(path);
    } else if (!preview.empty()) {
        const CNDib dib(preview.data(), preview.size());
        if (dib.HasBitmap())
            picture = dib.CreateBitmap();
    }
    if (picture.isNull())
        return {};
    // The picture is stretched to a square, so its proportions are not kept. A picture of 200 by
    // 100 becomes 72 by 72.
    const QImage large = picture.scaled(CDesignDatabaseBrowser::kLargeIconSize, CDesignDatabaseBrowser::kLargeIconSize,
        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return QIcon(QPixmap::fromImage(large));
}

QToolButton* BitmapButton(QStyle::StandardPixmap picture, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setToolTip(tip);
    button->setStatusTip(tip);
    return button;
}

} // namespace

// Builds the shared controls but does not fill the list: filling calls ListsExtension, which is
// pure virtual and cannot be reached until the derived constructor runs.
CDesignDatabaseBrowser::CDesignDatabaseBrowser(const QString& caption, const QString& locationLabel, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    m_location = new QLineEdit(this);
    m_location->setReadOnly(true);
    m_location->setObjectName("Location");
    m_up = BitmapButton(QStyle::SP_FileDialogToParent, tr("Up One Level"), this);
    m_newFolder = BitmapButton(QStyle::SP_FileDialogNewFolder, tr("Create New"), this);
    m_list = new QListWidget(this);
    m_list->setViewMode(QListView::ListMode);
    m_list->setFlow(QListView::TopToBottom);
    m_list->setWrapping(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setIconSize(QSize(kSmallIconSize, kSmallIconSize));
    m_list->setMinimumSize(420, 240);
    m_fileName = new QLineEdit(this);
    m_fileName->setReadOnly(true);
    m_fileName->setObjectName("FileName");

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(locationLabel, this));
    top->addWidget(m_location, 1);
    top->addWidget(m_up);
    top->addWidget(m_newFolder);
    auto* column = new QVBoxLayout;
    column->addLayout(top);
    column->addWidget(m_list, 1);
    auto* name = new QHBoxLayout;
    name->addWidget(new QLabel(tr("File Name:"), this));
    name->addWidget(m_fileName, 1);
    column->addLayout(name);
    // Only cell (0, 0) is taken here. The derived dialogs cast layout() back to this grid and put
    // their own controls in the cells around it, so it has to stay a QGridLayout.
    auto* grid = new QGridLayout(this);
    grid->addLayout(column, 0, 0);

    connect(m_up, &QToolButton::clicked, this, &CDesignDatabaseBrowser::UpOneLevel);
    connect(m_newFolder, &QToolButton::clicked, this, &CDesignDatabaseBrowser::CreateFolder);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnDoubleClick(); });
    // Folder 0 is the root of the tree, the folder that "$" stands for and where the search for a
    // parent starts.
    m_nFolder = 0;
    m_strLocation = kTopLevel;
}

QString CDesignDatabaseBrowser::LocationText() const
{
    return QString::fromStdString(m_strLocation);
}

void CDesignDatabaseBrowser::ShowLocation()
{
    m_location->setText(LocationText());
}

void CDesignDatabaseBrowser::FillList()
{
    WaitCursor wait;
    // Clearing deletes the items, so pointers to them are invalid from here on. A folder whose
    // data cannot be read leaves the list empty.
    m_list->clear();
    CDDesignTree tree;
    if (!tree.GetFirstData(m_nFolder))
        return;
    ListFolders(tree);
    ListDesigns();
}

void CDesignDatabaseBrowser::ListFolders(CDDesignTree& tree)
{
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    long id = 0;
    char16_t name[kFolderNameLength] = {};
    std::vector<std::uint8_t> picture;
    // A text that does not fit leaves its buffer as it was, so each row starts from empty buffers and a row
    // never shows the text of the one before.
    for (name[0] = u'\0'; tree.GetNextData(id, name, kFolderNameLength, picture); name[0] = u'\0') {
        const QString text = QString::fromUtf16(name);
        auto* item = new QListWidgetItem(folderIcon, text);
        // The name is stored beside the visible text because OnDoubleClick builds the location
        // text from this role.
        item->setData(kNameRole, text);
        item->setData(kIdRole, static_cast<qlonglong>(id));
        InsertFolder(item);
    }
}

void CDesignDatabaseBrowser::ListDesigns()
{
    CDDesignList designs;
    if (!designs.GetFirstData(CDDesignList::DesignIdNameAsc, m_nFolder))
        return;
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    long id = 0;
    long stitchCount = 0;
    long colorCount = 0;
    long width = 0;
    long height = 0;
    double lastUpdate = 0;
    std::vector<char16_t> name(kDesignTextLength);
    std::vector<char16_t> path(kDesignTextLength);
    std::vector<char16_t> notes(kDesignTextLength);
    std::vector<char16_t> idName(kDesignTextLength);
    std::vector<std::uint8_t> preview;
    // Each row starts from empty texts, as a text that does not fit leaves its buffer as it was.
    const auto clear = [&] {
        for (std::vector<char16_t>* text : {&name, &path, &notes, &idName})
            text->front() = u'\0';
    };
    for (clear(); designs.GetNextData(id, name.data(), kDesignTextLength, path.data(), kDesignTextLength, notes.data(),
             kDesignTextLength, stitchCount, colorCount, lastUpdate, preview, width, height, idName.data(),
             kDesignTextLength);
         clear()) {
        const QString file = QString::fromUtf16(path.data());
        std::error_code error;
        // The error_code form reports a bad path by returning false instead of throwing, so one
        // unreachable file just drops its own row and the listing goes on.
        if (!fs::is_regular_file(fs::path(file.toStdString()), error))
            continue;
        const std::string extension = LowerExtension(file.toStdString());
        if (!ListsExtension(extension))
            continue;
        // A design without a usable picture is shown with the folder icon, yet it still counts as
        // a design because its path role is set.
        const QIcon icon = DesignIcon(file, extension, preview);
        auto* item = new QListWidgetItem(icon.isNull() ? folderIcon : icon, FileNamePart(file));
        item->setData(kPathRole, file);
        item->setData(kIdRole, static_cast<qlonglong>(id));
        InsertDesign(item);
    }
}

// Keeps the folders in one block at the top, sorted without regard to case. Equal names keep the
// order in which they were read, since the walk passes equal texts too.
void CDesignDatabaseBrowser::InsertFolder(QListWidgetItem* item)
{
    int row = 0;
    while (row < m_list->count() && IsFolderItem(m_list->item(row))
        && m_list->item(row)->text().compare(item->text(), Qt::CaseInsensitive) <= 0)
        ++row;
    m_list->insertItem(row, item);
}

// Skips the folder block, then finds the place among the designs by file name. With the folders
// "Birds" and "Trees" and the design "apple.dst", a new "Bee.pes" goes to row 3. The order in
// which the database returns the designs therefore matters only between equal names.
void CDesignDatabaseBrowser::InsertDesign(QListWidgetItem* item)
{
    int row = 0;
    while (row < m_list->count() && IsFolderItem(m_list->item(row)))
        ++row;
    while (row < m_list->count() && m_list->item(row)->text().compare(item->text(), Qt::CaseInsensitive) <= 0)
        ++row;
    m_list->insertItem(row, item);
}

// Walks the rows from the top and acts on the selection, not on the clicked item. As folders stand
// above designs, a selected folder is entered before a selected design is reached.
void CDesignDatabaseBrowser::OnDoubleClick()
{
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        if (!item->isSelected())
            continue;
        if (!IsFolderItem(item)) {
            // False lets the walk go on to the next selected row, as in the save dialog, where a
            // double-clicked design does nothing.
            if (OnDesignActivated(item))
                return;
            continue;
        }
        const QString name = item->data(kNameRole).toString();
        if (!name.isEmpty())
            m_strLocation += "/" + name.toStdString();
        // The id has to be read before FillList, which deletes this item. The return after it is
        // needed for the same reason: the rows being walked are gone.
        m_nFolder = static_cast<long>(item->data(kIdRole).toLongLong());
        ShowLocation();
        FillList();
        return;
    }
}

void CDesignDatabaseBrowser::UpOneLevel()
{
    // Cuts the last folder name: "$/Flowers/Roses" becomes "$/Flowers".
    if (const size_t slash = m_strLocation.rfind('/'); slash != std::string::npos)
        m_strLocation.erase(slash);
    ShowLocation();
    std::set<long> searched;
    // No parent id is kept while folders are entered, so the parent is looked up by searching the
    // tree from the root.
    FindParentFolder(0, searched);
}

// Searches depth first for the folder that has the current folder as a child, then makes it
// current and lists it. If 0 holds 3 and 5, and 5 holds 8, going up from 8 searches 0, then 3,
// then 5, and ends with 5 as the current folder. The result tells the callers up the recursion to
// stop.
bool CDesignDatabaseBrowser::FindParentFolder(long folder, std::set<long>& searched)
{
    // A folder met twice is a cycle in the tree: it is not searched again.
    if (!searched.insert(folder).second)
        return false;
    OnFolderSearched();
    // The child ids are collected first and searched after the block has ended, so this level's
    // tree object is destroyed before the next level makes its own.
    std::vector<long> children;
    {
        CDDesignTree tree;
        // A folder that gives no data ends only its own branch, and the caller goes on with the
        // next child.
        if (!tree.GetFirstData(folder))
            return false;
        long id = 0;
        char16_t name[kFolderNameLength] = {};
        std::vector<std::uint8_t> picture;
        while (tree.GetNextData(id, name, kFolderNameLength, picture)) {
            // Each child is compared as it is read, so a direct parent is found before any child
            // is searched. The name is not used here, so its buffer needs no clearing between
            // rows.
            if (id == m_nFolder) {
                m_nFolder = folder;
                FillList();
                return true;
            }
            children.push_back(id);
        }
    }
    for (long child : children)
        if (FindParentFolder(child, searched))
            return true;
    return false;
}

// The list is read again only when AddFolder returns something other than 0. Otherwise the rows
// stay as they are.
void CDesignDatabaseBrowser::CreateFolder()
{
    CNewDDFolderDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CDDesignTree tree;
    const std::u16string name = dialog.GetName().toStdU16String();
    if (tree.AddFolder(m_nFolder, name.c_str(), nullptr) != 0)
        FillList();
}

CDesignDatabaseOpenDlg::CDesignDatabaseOpenDlg(QWidget* parent)
    : CDesignDatabaseBrowser(tr("Open"), tr("Look In:"), parent)
{
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_types = new QComboBox(this);
    for (const TypeFilter& filter : TypeFilters())
        m_types->addItem(tr(filter.text), filter.data);
    // Set before currentIndexChanged is connected, so building the type box does not list the
    // folder early.
    m_types->setCurrentIndex(0);
    m_resolution = new QCheckBox(tr("Open graphics at &resolution settings stored in file"), this);
    m_resolution->setChecked(ReadFileSetting(CurrentHost().Profile(), FileSettings::kUseStoredResolution) != 0);
    auto* vectorOptions = new QPushButton(tr("Vector Options..."), this);
    m_preview = new CFilePreviewPanel(false, this);
    // The panel gets a function rather than a path, so it reads the choice as it stands at the
    // time of the call.
    m_preview->SetChosenFile([this] { return ChosenFile(); });
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Open"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);

    auto* grid = static_cast<QGridLayout*>(layout());
    auto* types = new QHBoxLayout;
    types->addWidget(new QLabel(tr("Files of Type:"), this));
    types->addWidget(m_types, 1);
    grid->addLayout(types, 1, 0);
    grid->addWidget(m_resolution, 2, 0);
    // The preview and the button column each span all three rows, beside the list, the type box
    // and the resolution check box.
    grid->addWidget(m_preview, 0, 1, 3, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(buttons);
    side->addWidget(vectorOptions);
    side->addStretch(1);
    grid->addLayout(side, 0, 2, 3, 1);
    buttons->setOrientation(Qt::Vertical);

    connect(buttons, &QDialogButtonBox::accepted, this, &CDesignDatabaseOpenDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDesignDatabaseOpenDlg::reject);
    connect(m_types, &QComboBox::currentIndexChanged, this, [this] { FillList(); });
    connect(m_list, &QListWidget::itemClicked, this, [this] { OnClicked(); });
    connect(vectorOptions, &QPushButton::clicked, this, [this] {
        CVectorOptionsDlg dialog(CurrentHost().Profile(), this);
        dialog.exec();
    });
    m_location->setText(LocationText());
    // Has to come after the type box is made, since ListsExtension reads its current row while the
    // list is filled.
    FillList();
}

CDesignDatabaseOpenDlg::~CDesignDatabaseOpenDlg()
{
    // Covers a dialog destroyed without having gone through done. After a normal close this is a
    // second call to Stop.
    m_preview->Stop();
}

bool CDesignDatabaseOpenDlg::ListsExtension(const std::string& extension) const
{
    // A box without a current row gives -1, which is raised to 0 and so selects the first filter,
    // the one without extensions that lists every file.
    const std::vector<const char*>& listed
        = TypeFilters()[static_cast<size_t>(std::max(0, m_types->currentIndex()))].extensions;
    return listed.empty() || std::find(listed.begin(), listed.end(), extension) != listed.end();
}

QString CDesignDatabaseOpenDlg::ChosenFile() const
{
    return QString::fromStdString(m_strFileName);
}

// Takes the path over only when exactly one item is selected; with several, the earlier choice
// stays. A selected folder has no path and so empties the choice.
void CDesignDatabaseOpenDlg::SetFileName()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.size() != 1)
        return;
    m_strFileName = selected.front()->data(kPathRole).toString().toStdString();
    m_fileName->setText(QString::fromStdString(m_strFileName));
}

void CDesignDatabaseOpenDlg::OnClicked()
{
    // The choice is updated first, because the preview shows whatever ChosenFile returns.
    SetFileName();
    if (m_preview->IsPreviewOn())
        m_preview->ShowPreview(ChosenFile());
}

bool CDesignDatabaseOpenDlg::OnDesignActivated(QListWidgetItem*)
{
    // The path must be stored before accept ends the dialog, as the caller reads it from
    // GetFileName afterwards.
    SetFileName();
    accept();
    return true;
}

void CDesignDatabaseOpenDlg::OnFolderSearched()
{
    // Runs once for every folder that the search for a parent visits, so the preview is already
    // cleared when the parent's list appears.
    m_preview->ClearPreview();
}

void CDesignDatabaseOpenDlg::accept()
{
    // Written on accept only, so Cancel leaves the stored setting as it was.
    WriteFileSetting(CurrentHost().Profile(), FileSettings::kUseStoredResolution, m_resolution->isChecked() ? 1 : 0);
    QDialog::accept();
}

// QDialog's accept and reject both end here, so the preview is stopped whichever way the dialog is
// answered.
void CDesignDatabaseOpenDlg::done(int result)
{
    m_preview->Stop();
    QDialog::done(result);
}

// The document is held by reference and has to live until accept closes it. The reopen function
// may be empty, in which case the design is filed and stays closed.
CDesignDatabaseSaveDlg::CDesignDatabaseSaveDlg(
    CDesignDocument& document, std::function<void(const std::string&)> reopen, QWidget* parent)
    : CDesignDatabaseBrowser(tr("Add"), tr("Save In:"), parent), m_document(document), m_reopen(std::move(reopen))
{
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_fileName->setText(QString::fromStdString(document.Document().GetPathName().string()));
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    buttons->addButton(tr("Save"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addWidget(buttons, 0, 1, Qt::AlignTop);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDesignDatabaseSaveDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDesignDatabaseSaveDlg::reject);
    FillList();
    m_location->setText(LocationText());
}

// Saves if needed, then closes the document, files its path in the current folder and reopens it,
// in that order.
void CDesignDatabaseSaveDlg::accept()
{
    // The database reads the design from its file, so what is filed is what was last saved: a modified or
    // untitled design is saved first, and the user's cancelling that changes nothing.
    if (m_document.IsModified() || m_document.Document().GetPathName().empty()) {
        // A save that does not succeed returns with the dialog still open, the document not closed
        // and nothing filed.
        if (!m_document.Save())
            return;
    }
    // The path is copied out before Close, as the document must not be used after it and both
    // filing and reopening need the path.
    const std::string path = m_document.Document().GetPathName().string();
    if (CurrentFolder() >= 0) {
        m_document.Close();
        CDDesignList designs;
        const std::u16string widePath = QString::fromStdString(path).toStdU16String();
        designs.AddDesign(CurrentFolder(), widePath.c_str());
        // Calling an empty std::function would throw, hence the test.
        if (m_reopen)
            m_reopen(path);
    }
    QDialog::accept();
}

CNewDDFolderDlg::CNewDDFolderDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("New Folder"));
    m_name = new QLineEdit(this);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Add"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(tr("Folder Name"), this));
    column->addWidget(m_name);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CNewDDFolderDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNewDDFolderDlg::reject);
    m_name->setFocus();
}

void CNewDDFolderDlg::accept()
{
    // Copied only on accept, so GetName stays empty after Cancel. It comes before QDialog::accept,
    // which ends the exec call in CreateFolder.
    m_strName = m_name->text();
    QDialog::accept();
}

} // namespace corvantia
