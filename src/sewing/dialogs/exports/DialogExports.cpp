#include "sewing/dialogs/KavoDlgA.h"
#include "sewing/dialogs/receive/ReceiveFilesDialog.h"
#include "sewing/dialogs/send/DirectSendDialog.h"
#include "sewing/dialogs/sendfiles/SendFilesDialog.h"

#include <QWidget>

using namespace corvantia::sewing;

namespace {

std::uint8_t DigitMark(const std::uint8_t* mark)
{
    return mark && *mark >= '1' && *mark <= '9' ? *mark : '1';
}

std::uint8_t LetterMark(const std::uint8_t* mark)
{
    return mark && *mark >= 'a' && *mark <= 'z' ? *mark : 'a';
}

int RunSendDialog(SendList list, void* window)
{
    CDirectSendDlg dialog(std::move(list), static_cast<QWidget*>(window));
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
}

} // namespace

extern "C" int DirectDownload(
    const uint8_t* image, int32_t size, const char* designName, uint8_t* groupMark, void* window)
{
    SendList list(DigitMark(groupMark));
    if (image && size > 0)
        list.AddSplitDesign(image, size, JefDesignName(designName));
    const bool split = list.WasSplit();
    const std::uint8_t next = list.NextGroupMark();
    const int result = RunSendDialog(std::move(list), window);
    if (result == 1 && groupMark && split)
        *groupMark = next;
    return result;
}

extern "C" int DirectFilesDownload(
    const uint8_t* images, const int32_t* sizes, const char* designName, uint8_t* groupMark, void* window)
{
    const std::uint8_t mark = LetterMark(groupMark);
    SendList list(mark);
    const std::string name = JefDesignName(designName);
    const std::uint8_t* at = images;
    for (int i = 0; images && sizes && sizes[i] >= 1; ++i) {
        list.AddDesign(at, sizes[i], name, mark, i + 1);
        at += sizes[i];
    }
    const int result = RunSendDialog(std::move(list), window);
    if (result == 1 && groupMark)
        *groupMark = mark == 'z' ? 'a' : static_cast<std::uint8_t>(mark + 1);
    return result;
}

extern "C" int SendFilesDialog(const char* designsFolder, void* window)
{
    CSendFilesDlg dialog(designsFolder ? designsFolder : "", static_cast<QWidget*>(window));
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
}

extern "C" int ReceiveFilesDialog(const char* designsFolder, void* window)
{
    CReceiveFilesDlg dialog(designsFolder ? designsFolder : "", static_cast<QWidget*>(window));
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
}
