#include "app/shell/FileAssociations.h"

#include "platform/files/UserFolders.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace corvantia {

namespace {

constexpr std::string_view kFileAssociation = "FileAssociation";

struct DesignType {
    const char* mimeType;
    const char* comment;
    const char* pattern;
};

constexpr DesignType kDesignTypes[] = {
    {"application/x-corvantia-project", "Corvantia design", "*.ziv"},
    {"application/x-corvantia-condensed", "Condensed embroidery design", "*.dav"},
    {"application/x-corvantia-expanded", "Expanded embroidery stitches", "*.exp"},
    {"application/x-embroidery-dst", "Tajima embroidery stitches", "*.dst"},
    {"application/x-embroidery-pes", "Brother embroidery design", "*.pes"},
    {"application/x-embroidery-jef", "Janome embroidery design", "*.jef"},
};

/// The XDG data folder itself, above the program's own sub-folder.
std::filesystem::path XdgDataHome()
{
    return UserDataFolder().parent_path();
}

std::string DesktopEntry(const std::filesystem::path& program)
{
    std::string types;
    for (const DesignType& type : kDesignTypes)
        types += std::string(type.mimeType) + ";";
    // The program's path is quoted as the desktop entry rules ask, so blanks in it keep it whole.
    return "[Desktop Entry]\nType=Application\nName=Corvantia\nGenericName=Embroidery Design\nExec=\""
        + program.string()
        + "\" %f\nIcon=corvantia\nTerminal=false\nCategories=Graphics;VectorGraphics;\nMimeType=" + types + "\n";
}

std::string MimeTypes()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const DesignType& type : kDesignTypes)
        xml += std::string("  <mime-type type=\"") + type.mimeType + "\">\n    <comment>" + type.comment
            + "</comment>\n    <glob pattern=\"" + type.pattern + "\" case-sensitive=\"false\"/>\n  </mime-type>\n";
    return xml + "</mime-info>\n";
}

/// Lets the desktop's caches learn the new files, where its tools are installed; nothing waits for them.
void RefreshDesktopCaches(const std::filesystem::path& dataHome)
{
    const std::pair<const char*, std::filesystem::path> tools[]
        = {{"update-mime-database", dataHome / "mime"}, {"update-desktop-database", dataHome / "applications"}};
    for (const auto& [tool, folder] : tools) {
        const QString executable = QStandardPaths::findExecutable(tool);
        if (!executable.isEmpty())
            QProcess::startDetached(executable, {QString::fromStdString(folder.string())});
    }
}

} // namespace

bool RegisterFileAssociations(SettingsProfile& profile, const std::filesystem::path& program)
{
    const std::filesystem::path dataHome = XdgDataHome();
    const bool written
        = WriteFileAtomically(dataHome / "applications" / "corvantia.desktop", DesktopEntry(program)).empty()
        && WriteFileAtomically(dataHome / "mime" / "packages" / "corvantia.xml", MimeTypes()).empty();
    if (!written)
        return false;
    profile.WriteInt(ProfileSection::kOptions, kFileAssociation, 1);
    RefreshDesktopCaches(dataHome);
    return true;
}

} // namespace corvantia
