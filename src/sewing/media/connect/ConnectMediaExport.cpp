/*
 * Runs the media dialog modally, taking a null folder as an empty path, and turns the dialog's
 * result into 1 or 2.
 */
#include "sewing/media/KavoMediaA.h"
#include "sewing/media/connect/MediaDialog.h"

#include <QWidget>

extern "C" int ConnectMediaDialog(const char* folder, void* window)
{
    corvantia::sewing::CMediaDlg dialog(folder ? folder : "", static_cast<QWidget*>(window));
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
}
