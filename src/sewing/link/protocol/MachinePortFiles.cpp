/*
 * Connects the machine port with design files on the PC, in both directions. For sending, a PC
 * file is loaded or converted, checked against the hoop and left as a JEF image in m_received,
 * where SendDesignFile picks it up. For receiving, the machine's bytes are read into the same
 * buffer, taken out and stored, with JEF+ data going through the design classes first. Failures of
 * files and formats become status codes like those of the protocol.
 */
#include "sewing/link/protocol/MachineCodes.h"
#include "sewing/link/protocol/MachinePort.h"

#include "formats/io/StitchFileIO.h"
#include "formats/jef/JefConvert.h"
#include "formats/jef/JefDesign.h"
#include "formats/jef/JefHoops.h"
#include "platform/files/ReplacementFile.h"
#include "platform/serial/Archive.h"

#include <algorithm>
#include <cctype>

namespace corvantia::sewing {

namespace {

// Returned without the dot, and empty if there is none: "Rose.JEF+" gives "jef+".
std::string ExtensionLower(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string extension = path.substr(dot + 1);
    // The unsigned char parameter matters, since tolower is undefined for negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// A JEF file is loaded directly; DST and EXP are first converted in memory. Other extensions leave
// the image empty and so fail.
bool LoadMachineDesign(const std::string& path, CJefDocument& design)
{
    const std::string extension = ExtensionLower(path);
    if (extension == "jef")
        return design.LoadFromFile(path);
    std::vector<std::uint8_t> image;
    if (extension == "dst")
        image = ConvertDstFileToJef(path);
    else if (extension == "exp")
        image = ConvertExpFileToJef(path);
    return !image.empty() && design.LoadWithEnhancement(image.data(), static_cast<int>(image.size()));
}

/// Writes the bytes under a temporary name and puts them in the target's place once complete.
int StoreFile(const std::string& path, std::span<const std::uint8_t> bytes)
{
    CReplacementFile file{std::filesystem::path(path)};
    if (!file.Open())
        return kStatusOpenFile;
    try {
        // The exception stops here because callers work with status codes; Commit is then not
        // reached.
        file.Write(bytes.data(), bytes.size());
    } catch (const CArchiveException&) {
        return kStatusWriteFile;
    }
    return file.Commit() ? kStatusOk : kStatusWriteFile;
}

} // namespace

int MachinePort::LoadDesignForMachine(const std::string& pcPath)
{
    CJefDocument design;
    if (!LoadMachineDesign(pcPath, design))
        return kStatusBrokenFile;
    if (!CJefMachine(CJefMachine::kSewingMachine).DesignFitsHoop(design, Jef::kHoop240x200))
        return kStatusBrokenFile;
    std::vector<std::uint8_t> image = design.WriteImage();
    if (image.empty())
        return kStatusBrokenFile;
    // Assigned after the last check, so a failed load leaves the buffer as it was.
    m_received = std::move(image);
    return kStatusOk;
}

int MachinePort::ReceiveDesignToFile(
    int memory, const std::string& machinePath, std::string& pcPath, int* detail, const TransferProgress& progress)
{
    if (const int status = SendNamedCommand(kReceiveName, memory, machinePath, detail); status != kStatusOk)
        return status;
    MachinePause(kCommandPause);
    if (const int status = ReadData(kReceiveData, 0, progress); status != kStatusOk) {
        if (detail)
            *detail = kDetailNotReceived;
        return status;
    }
    // A machine file without bytes arrives as nothing and is treated as an empty vector.
    const std::vector<std::uint8_t> bytes = TakeReceivedData().value_or(std::vector<std::uint8_t>{});
    if (ExtensionLower(pcPath) != "jef+")
        return StoreFile(pcPath, bytes);
    // The path changes only after the image has loaded, so a failed read leaves pcPath as given.
    // The extension matched "jef+", so the last four characters are the ones to replace: "a.JEF+"
    // becomes "a.jef".
    CJefDocument design;
    if (!design.LoadJefPlus(bytes.data(), static_cast<int>(bytes.size())))
        return kStatusReadFile;
    // The JEF+ image is stored as the plain JEF design it holds.
    pcPath.replace(pcPath.size() - 4, 4, "jef");
    return design.SaveFile(pcPath) ? kStatusOk : kStatusWriteFile;
}

} // namespace corvantia::sewing
