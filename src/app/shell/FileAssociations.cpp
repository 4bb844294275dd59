/*
 * Registers the program with a freedesktop system as a handler of embroidery files, and reads and
 * edits the user's default applications. Registration builds a desktop entry and a MIME package
 * from one list of types, writes both, notes the success in the settings and starts the cache
 * tools. The defaults are separate: CDesktopDefaults loads mimeapps.list into lines when
 * constructed, answers and edits on those lines, and touches the disk again only in Save. Lines it
 * does not edit keep their text and order.
 */
#include "app/shell/FileAssociations.h"

#include "platform/files/UserFolders.h"
#include "platform/settings/ProfileSections.h"
#include "platform/settings/SettingsProfile.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

namespace corvantia {

namespace {

constexpr std::string_view kFileAssociation = "FileAssociation";

struct DesignType {
    const char* mimeType;
    const char* comment;
    const char* pattern;
};

// Kept apart from the table below, so the program's own format is registered with the others but
// does not appear in what AssociableTypes returns.
constexpr DesignType kProjectType = {"application/x-corvantia-project", "Corvantia design", "*.ziv"};

constexpr AssociableType kAssociableTypes[] = {
    {".dav", "application/x-corvantia-condensed", "(*.dav) Varno Condensed File"},
    {".csd", "application/x-embroidery-csd", "(*.csd) Poem / Singer Emb Unlimited File"},
    {".dst", "application/x-embroidery-dst", "(*.dst) Tajima File"},
    {".exp", "application/x-corvantia-expanded", "(*.exp) Varno Expanded File"},
    {".fdr", "application/x-embroidery-fdr", "(*.fdr) Barudan FDR File"},
    {".fmc", "application/x-embroidery-fmc", "(*.fmc) Barudan FMC File"},
    {".hus", "application/x-embroidery-hus", "(*.hus) Viking File"},
    {".jef", "application/x-embroidery-jef", "(*.jef) Terlin File"},
    {".oef", "application/x-embroidery-oef", "(*.oef) OESD File"},
    {".pcm", "application/x-embroidery-pcm", "(*.pcm) Pfaff Macintosh File"},
    {".pcs", "application/x-embroidery-pcs", "(*.pcs) Pfaff File"},
    {".pec", "application/x-embroidery-pec", "(*.pec) Brother / Babylock / Bernina File"},
    {".pes", "application/x-embroidery-pes", "(*.pes) Brother / Babylock / Bernina File"},
    {".sew", "application/x-embroidery-sew", "(*.sew) Elna / Terlin"},
    {".xxx", "application/x-embroidery-xxx", "(*.xxx) Singer File"},
    {".zsk", "application/x-embroidery-zsk", "(*.zsk) ZSK File"},
    {".shc", "application/x-embroidery-shc", nullptr},
    {".emd", "application/x-embroidery-emd", "(*.emd) Elna File"},
    {".gnc", "application/x-embroidery-gnc", "(*.gnc) Great Notions Condensed File"},
    {".shv", "application/x-embroidery-shv", "(*.shv) Viking File"},
    {".vip", "application/x-embroidery-vip", "(*.vip) Husqvarna / Viking File"},
};

constexpr std::string_view kDesktopEntryName = "corvantia.desktop";
constexpr std::string_view kDefaultsSection = "[Default Applications]";

// Calls the visitor for the project type and then for each table entry. An entry without a label
// is described by its extension: ".shc" gets the comment ".shc" and the pattern "*.shc". The
// pattern's text lives only during the call, so a visitor must copy what it wants to keep.
template <typename Visit> void ForEachDesignType(Visit visit)
{
    visit(kProjectType);
    for (const AssociableType& type : kAssociableTypes) {
        const std::string pattern = std::string("*") + type.extension;
        visit(DesignType{type.mimeType, type.label ? type.label : type.extension, pattern.c_str()});
    }
}

/// The XDG data folder itself, above the program's own sub-folder.
std::filesystem::path XdgDataHome()
{
    return UserDataFolder().parent_path();
}

std::string DesktopEntry(const std::filesystem::path& program)
{
    std::string types;
    // Each type is followed by a semicolon, the last one too, as lists in desktop entries are
    // written.
    ForEachDesignType([&](const DesignType& type) { types += std::string(type.mimeType) + ";"; });
    // The program's path is quoted as the desktop entry rules ask, so blanks in it keep it whole.
    return "[Desktop Entry]\nType=Application\nName=Corvantia\nGenericName=Embroidery Design\nExec=\""
        + program.string()
        + "\" %f\nIcon=corvantia\nTerminal=false\nCategories=Graphics;VectorGraphics;\nMimeType=" + types + "\n";
}

std::string MimeTypes()
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    ForEachDesignType([&](const DesignType& type) {
        // The texts go into the XML unescaped, so a label in the table must not contain an
        // ampersand or an angle bracket. With case ignored, "*.dst" also matches "ROSE.DST".
        xml += std::string("  <mime-type type=\"") + type.mimeType + "\">\n    <comment>" + type.comment
            + "</comment>\n    <glob pattern=\"" + type.pattern + "\" case-sensitive=\"false\"/>\n  </mime-type>\n";
    });
    return xml + "</mime-info>\n";
}

/// Lets the desktop's caches learn the new files, where its tools are installed; nothing waits for them.
void RefreshDesktopCaches(const std::filesystem::path& dataHome)
{
    // The MIME tool takes the mime folder itself, not the packages folder below it where the new
    // file lies.
    const std::pair<const char*, std::filesystem::path> tools[]
        = {{"update-mime-database", dataHome / "mime"}, {"update-desktop-database", dataHome / "applications"}};
    for (const auto& [tool, folder] : tools) {
        const QString executable = QStandardPaths::findExecutable(tool);
        // A tool that is not installed is skipped. A detached process does not hold up the program
        // and can outlive it.
        if (!executable.isEmpty())
            QProcess::startDetached(executable, {QString::fromStdString(folder.string())});
    }
}

} // namespace

bool RegisterFileAssociations(SettingsProfile& profile, const std::filesystem::path& program)
{
    const std::filesystem::path dataHome = XdgDataHome();
    // An empty result means that the file was written. If the desktop entry fails, the MIME
    // package is not tried; if only the package fails, the desktop entry stays on disk, but the
    // setting is not written and the result is false.
    const bool written
        = WriteFileAtomically(dataHome / "applications" / "corvantia.desktop", DesktopEntry(program)).empty()
        && WriteFileAtomically(dataHome / "mime" / "packages" / "corvantia.xml", MimeTypes()).empty();
    if (!written)
        return false;
    profile.WriteInt(ProfileSection::kOptions, kFileAssociation, 1);
    RefreshDesktopCaches(dataHome);
    return true;
}

std::span<const AssociableType> AssociableTypes()
{
    return kAssociableTypes;
}

namespace {

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    // A text of blanks alone ends here, so the search from the back below is sure to find a
    // character at or after the first one. The carriage return counts as blank, which lets files
    // with Windows line ends compare equal.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool IsSectionLine(const std::string& line)
{
    const std::string text = Trimmed(line);
    return !text.empty() && text.front() == '[';
}

/// The applications of a "type=a.desktop;b.desktop;" line, or nothing when the line is of another key.
std::optional<std::vector<std::string>> Applications(const std::string& line, const std::string& mimeType)
{
    // Only an exact key matches, blanks around it aside. "type=a.desktop;;b.desktop;" gives
    // a.desktop and b.desktop, as empty names are left out. A matching key without names gives an
    // empty list, which is not the same as nothing: the line exists and can be edited.
    const auto equals = line.find('=');
    if (equals == std::string::npos || Trimmed(line.substr(0, equals)) != mimeType)
        return std::nullopt;
    std::vector<std::string> names;
    std::istringstream list(line.substr(equals + 1));
    for (std::string name; std::getline(list, name, ';');)
        if (!Trimmed(name).empty())
            names.push_back(Trimmed(name));
    return names;
}

std::string DefaultsLine(const std::string& mimeType, const std::vector<std::string>& names)
{
    std::string line = mimeType + "=";
    for (const std::string& name : names)
        line += name + ";";
    return line;
}

} // namespace

CDesktopDefaults::CDesktopDefaults()
{
    // A file that is missing or cannot be opened gives no lines, which then reads as a system
    // without defaults.
    std::ifstream file(File());
    for (std::string line; std::getline(file, line);)
        m_lines.push_back(line);
}

std::filesystem::path CDesktopDefaults::File()
{
    return UserConfigFolder().parent_path() / "mimeapps.list";
}

// The first line for the type within the defaults section decides, and in it only the first name,
// which is the preferred application. "other.desktop;corvantia.desktop;" therefore gives false.
// Lines of other sections are passed over even when they name the same type.
bool CDesktopDefaults::IsProgramDefault(const std::string& mimeType) const
{
    bool inDefaults = false;
    for (const std::string& line : m_lines) {
        if (IsSectionLine(line)) {
            inDefaults = Trimmed(line) == kDefaultsSection;
        } else if (inDefaults) {
            if (const auto names = Applications(line, mimeType))
                return !names->empty() && names->front() == kDesktopEntryName;
        }
    }
    return false;
}

void CDesktopDefaults::SetProgramDefault(const std::string& mimeType, bool set)
{
    // Without the section there is nothing to take away, so it is added only for setting, with a
    // blank line before it if the file's last line has text.
    auto section = std::find_if(m_lines.begin(), m_lines.end(),
        [](const std::string& line) { return IsSectionLine(line) && Trimmed(line) == kDefaultsSection; });
    if (section == m_lines.end()) {
        if (!set)
            return;
        if (!m_lines.empty() && !Trimmed(m_lines.back()).empty())
            m_lines.emplace_back();
        m_lines.emplace_back(kDefaultsSection);
        // Taken only now, because adding lines can move the vector's storage and leave older
        // iterators invalid.
        section = m_lines.end() - 1;
    }
    // The section reaches to the next section line or to the end of the file, so entries of the
    // following sections stay as they are.
    auto end = std::find_if(section + 1, m_lines.end(), IsSectionLine);
    for (auto line = section + 1; line != end; ++line) {
        auto names = Applications(*line, mimeType);
        if (!names)
            continue;
        // Removing the name before putting it in front keeps it from standing twice. From
        // "other.desktop;corvantia.desktop;", setting gives "corvantia.desktop;other.desktop;" and
        // clearing gives "other.desktop;". A line left without names is removed whole.
        std::erase(*names, std::string(kDesktopEntryName));
        if (set)
            names->insert(names->begin(), std::string(kDesktopEntryName));
        if (names->empty())
            m_lines.erase(line);
        else
            *line = DefaultsLine(mimeType, *names);
        m_changed = true;
        // Leaving at once matters after an erase, which invalidates both the loop's iterator and
        // the section's end.
        return;
    }
    // Reached when the section has no line for the type; clearing then has nothing to do. The walk
    // back stops right after the heading, so a new entry in an empty section still lands below it.
    if (set) {
        // After the section's last entry, before the blank lines that part it from the next.
        while (end != section + 1 && Trimmed(*(end - 1)).empty())
            --end;
        m_lines.insert(end, DefaultsLine(mimeType, {std::string(kDesktopEntryName)}));
        m_changed = true;
    }
}

bool CDesktopDefaults::Save() const
{
    // Without an edit the file is neither rewritten nor created, and that counts as success.
    if (!m_changed)
        return true;
    std::string text;
    for (const std::string& line : m_lines)
        text += line + "\n";
    return WriteFileAtomically(File(), text).empty();
}

} // namespace corvantia
