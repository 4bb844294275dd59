/*
 * Exports the file operations that run through the transfer and rename dialogs. The C entries are
 * turned into TransferFile values by FilesOf, and RunTransfer does the work according to the
 * transfer kind; a null folder is passed on as empty text. GetMachineFileList also collects the
 * received bytes and status, and RenameFile writes the new name back into the caller's entry.
 */
#include "sewing/link/KavoUsbA.h"
#include "sewing/link/exports/ExportSupport.h"
#include "sewing/link/ui/MachineUi.h"
#include "sewing/link/ui/TransferDialog.h"

#include <QWidget>

using namespace corvantia::sewing;

namespace {

// The name field is read up to 260 bytes when images are sent and up to 268 bytes for the other
// operations.
constexpr std::size_t kSendNameSize = 260;
constexpr std::size_t kNameSize = 268;

std::vector<TransferFile> FilesOf(const MachineFileEntry* entries, int count, bool withImages)
{
    std::vector<TransferFile> files;
    // A null array or a count of 0 or less gives an empty list.
    for (int i = 0; entries && i < count; ++i) {
        const MachineFileEntry& e = entries[i];
        TransferFile file{NameOf(e.name, withImages ? kSendNameSize : kNameSize), e.slot, {}};
        if (withImages && e.image)
            file.image = {e.image, e.imageLength};
        files.push_back(std::move(file));
    }
    return files;
}

QWidget* Window(void* window)
{
    // The cast is unchecked, so the void pointer must have been made from a QWidget pointer, or be
    // null.
    return static_cast<QWidget*>(window);
}

} // namespace

extern "C" int SendData(const MachineFileEntry* files, int count, int memory, const char* machineFolder, void* window)
{
    return RunTransfer(TransferKind::SendImages, FilesOf(files, count, true), memory,
        machineFolder ? machineFolder : "", Window(window));
}

extern "C" int SendMachineFiles(
    const MachineFileEntry* files, int count, int memory, const char* machineFolder, void* window)
{
    return RunTransfer(TransferKind::SendFiles, FilesOf(files, count, false), memory,
        machineFolder ? machineFolder : "", Window(window));
}

extern "C" int ReceiveMachineFiles(
    const MachineFileEntry* files, int count, int memory, const char* pcFolder, void* window)
{
    return RunTransfer(
        TransferKind::Receive, FilesOf(files, count, false), memory, pcFolder ? pcFolder : "", Window(window));
}

extern "C" int DeleteMachineFiles(const MachineFileEntry* files, int count, int memory, void* window)
{
    return RunTransfer(TransferKind::Delete, FilesOf(files, count, false), memory, "", Window(window));
}

extern "C" int GetMachineFileList(int memory, const char* machineFolder, uint8_t** listing, void* window)
{
    if (!listing)
        return 0;
    std::vector<std::uint8_t> bytes;
    int status = 0;
    RunTransfer(
        TransferKind::FolderList, {}, memory, machineFolder ? machineFolder : "", Window(window), &bytes, &status);
    // The outcome is judged by the status that RunTransfer writes, not by its return value. A
    // failure gives -1, while a listing without whole records gives 0.
    if (status != 0)
        return -1;
    return HandOutListing(bytes, listing);
}

extern "C" int RenameFile(int memory, MachineFileEntry* file, void* window)
{
    if (!file)
        return 0;
    const std::string renamed = RunRenameDialog(memory, NameOf(file->name, kNameSize), file->slot, Window(window));
    if (renamed.empty())
        return 0;
    // Zeroing the field first and copying at most 267 bytes leaves the last byte as the
    // terminator; a new name of 300 bytes is cut to 267.
    std::memset(file->name, 0, kNameSize);
    std::memcpy(file->name, renamed.data(), std::min(renamed.size(), kNameSize - 1));
    return 1;
}

extern "C" void SearchUSBDriver(void* window)
{
    CurrentMachineUi().SearchDriver(window);
}
