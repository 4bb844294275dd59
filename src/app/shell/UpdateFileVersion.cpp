/*
 * Looks the kind up in a small table, reads two bytes at the offset given there and prints them as
 * a version. Each failure on the way ends in the same "0".
 */
#include "app/shell/UpdateFileVersion.h"

#include <array>
#include <cstdio>
#include <fstream>

namespace corvantia {

namespace {

/// Where each kind of update data file keeps its version, and in which order the two bytes stand.
struct UpdateFile {
    int kind;
    const char* name;
    std::streamoff offset;
    bool majorFirst;
};

constexpr std::array kUpdateFiles = {
    UpdateFile{1, "OruApp01.csa", 2, true},
    UpdateFile{192, "OruAppC0.rsa", 24, false},
    UpdateFile{193, "OruAppC1.rsa", 24, false},
    UpdateFile{194, "OruAppC2.rsa", 24, false},
};

constexpr char kUpdateFolder[] = "Rsa";
constexpr char kNoVersion[] = "0";

} // namespace

std::string GetUpdateFileVersion(int kind, const std::filesystem::path& programFolder)
{
    for (const UpdateFile& file : kUpdateFiles) {
        if (file.kind != kind)
            continue;
        std::ifstream in(programFolder / kUpdateFolder / file.name, std::ios::binary);
        unsigned char bytes[2] = {};
        // Opening, seeking and reading are tested in turn, so a file too short to hold both bytes
        // counts as unreadable.
        if (!in || !in.seekg(file.offset) || !in.read(reinterpret_cast<char*>(bytes), 2))
            return kNoVersion;
        // Bytes 3 and 5 give "3.05" when the major byte comes first; the other files store the
        // same version as 5 and 3.
        const int major = file.majorFirst ? bytes[0] : bytes[1];
        const int minor = file.majorFirst ? bytes[1] : bytes[0];
        char text[16];
        std::snprintf(text, sizeof text, "%d.%02d", major, minor);
        return text;
    }
    return kNoVersion;
}

} // namespace corvantia
