/*
 * Opens a modal options dialog over the active window, and hands a picture file to the desktop's
 * own program.
 */
#include "app/ui/QtPictureDesktop.h"

#include "app/dialogs/ImageOptionsDlg.h"
#include "interpreter/picture/ImageOptions.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

namespace corvantia {

bool CQtPictureDesktop::ShowImageOptions(interpreter::CImageOptions& options)
{
    CImageOptionsDlg dialog(options, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

bool CQtPictureDesktop::OpenInEditor(const std::filesystem::path& file)
{
    // With fromLocalFile a '#' or '%' in the path stays part of the file name.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

} // namespace corvantia
