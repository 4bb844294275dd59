#include "app/ui/QtImageDesktop.h"

#include "app/dialogs/FileDialogs.h"
#include "app/dialogs/ScannerDlgs.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QUrl>
#include <QWidget>

namespace corvantia {

namespace {

constexpr const char* kOpenFilter = "All Graphics|*.bmp;*.png;*.pcx;*.jpg;*.jpeg;*.tif;*.tiff;*.gif|All Files|*.*||";
/// Pictures larger than this on a side are not taken from the clipboard.
constexpr int kLargestSide = 16384;

/// The window that owns a picture dialog: the active one, but never the start-up splash, which closes by itself
/// at the first idle moment after start and would take a dialog still running inside it along.
QWidget* DialogParent()
{
    QWidget* active = QApplication::activeWindow();
    return active && active->windowType() == Qt::SplashScreen ? nullptr : active;
}

/// The index (from 1) of the filter entry whose pattern is the extension's.
int FilterIndexOf(const std::string& filter, const std::string& extension)
{
    int index = 0;
    for (std::size_t at = 0, entry = 0; at < filter.size(); ++entry) {
        const std::size_t bar = filter.find('|', at);
        if (bar == std::string::npos)
            break;
        if (entry % 2 == 1) {
            ++index;
            if (filter.substr(at, bar - at) == "*." + extension)
                return index;
        }
        at = bar + 1;
    }
    return 1;
}

/// The ordinary cursor over a dialog that asks the user something in the middle of a task under the wait cursor.
class ArrowCursorScope {
public:
    ArrowCursorScope() { QGuiApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowCursorScope() { QGuiApplication::restoreOverrideCursor(); }
    ArrowCursorScope(const ArrowCursorScope&) = delete;
    ArrowCursorScope& operator=(const ArrowCursorScope&) = delete;
};

} // namespace

std::optional<std::filesystem::path> CQtImageDesktop::ChoosePictureToOpen(const std::filesystem::path& initial)
{
    CFileOpenDlg dialog(kOpenFilter, false, DialogParent(), OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    if (!initial.parent_path().empty())
        dialog.SetInitialFolder(initial.parent_path().string() + "/");
    dialog.selectFile(QString::fromStdString(initial.filename().string()));
    if (!dialog.Run() || dialog.SelectedPaths().empty())
        return std::nullopt;
    return std::filesystem::path(dialog.SelectedPaths().front());
}

std::optional<std::filesystem::path> CQtImageDesktop::ChoosePictureToSave(
    const std::string& filter, const std::string& proposedName, const std::string& proposedType)
{
    const ArrowCursorScope arrow;
    CFileSaveAsDlg dialog(filter + "|", proposedName, "", DialogParent(),
        OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN);
    dialog.SelectFilter(FilterIndexOf(filter, proposedType), proposedType);
    if (!dialog.Run() || dialog.SelectedPaths().empty())
        return std::nullopt;
    return std::filesystem::path(dialog.SelectedPaths().front());
}

bool CQtImageDesktop::OpenInEditor(const std::filesystem::path& file)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

std::optional<Picture> CQtImageDesktop::ClipboardBitmap()
{
    const QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard)
        return std::nullopt;
    QImage image = clipboard->image();
    if (image.isNull() || image.width() > kLargestSide || image.height() > kLargestSide)
        return std::nullopt;
    image = image.convertToFormat(QImage::Format_ARGB32);
    Picture picture(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            picture.SetPixel(x, y, row[x]);
    }
    return picture;
}

std::optional<int> CQtImageDesktop::ChooseScanner(const std::vector<ScannerSource>& sources, int current)
{
    const ArrowCursorScope arrow;
    CSelectScannerDlg dialog(sources, current, DialogParent());
    if (dialog.exec() != QDialog::Accepted || dialog.Chosen() < 0)
        return std::nullopt;
    return dialog.Chosen();
}

bool CQtImageDesktop::ConfirmScan(const ScannerSource& source, ScannerDevice& device)
{
    const ArrowCursorScope arrow;
    CScanDlg dialog(source, device, DialogParent());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace corvantia
