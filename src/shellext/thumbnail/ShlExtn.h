#pragma once

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QString;
class QWidget;

namespace corvantia::shellext {

class CNamSelBase;
class IDesignStatus;

/// How a call of the shell extension object ended.
enum class ShellResult {
    Ok, ///< done; for a stream, a stored picture of the chunked native layout became the thumbnail
    False, ///< done, without the thing asked for
    InvalidArgument,
    Failed,
};

/// Whether a thumbnail carries alpha.
enum class ThumbnailAlpha { Rgb = 1, Argb = 2 };

/// Where a design file's icon comes from: the icon built from its side file, or one of the program's own.
struct IconLocation {
    bool builtIcon = false; ///< the location is the file, whose icon is `CShlExtn::Icon()`
    std::string location; ///< the file name, or the program's path
    int index = 0; ///< the program's icon index when no icon was built
    unsigned flags = 0;
};

/// Hands a property page and its title to the sheet; false when the sheet refuses it, which then destroys it.
using AddPageFunction = std::function<bool(std::unique_ptr<QWidget> page, const QString& title)>;

/// The file manager's object of one design file: its thumbnail and its icon, or the pages of its property sheet.
/// It is initialised with the file's bytes and name, or with the files chosen for the sheet, then asked once.
class CShlExtn {
public:
    /// Icon flags: one icon per file, never cached; the location names no icon file.
    static constexpr unsigned PerInstance = 0x02;
    static constexpr unsigned DontCache = 0x10;
    static constexpr unsigned NotFileName = 0x08;
    /// Side files: the two marks, the statistics record, then the picture.
    static constexpr std::size_t SideFileHeaderBytes = 4;
    static constexpr std::size_t SideFileRecordBytes = 228;
    static constexpr int IconSize = 32;
    static constexpr int IconColors = 16;

    explicit CShlExtn(std::filesystem::path programPath = {});
    ~CShlExtn();
    CShlExtn(const CShlExtn&) = delete;
    CShlExtn& operator=(const CShlExtn&) = delete;

    /// Takes the file: a native file's stored picture is prepared, any other file's bytes are kept for rendering.
    ShellResult InitializeWithStream(std::vector<std::uint8_t> bytes, const std::string& name);
    /// A cx × cx rendering of a machine file on white, or the stored picture of a native file at its own size;
    /// handed out once.
    ShellResult GetThumbnail(int cx, QImage& thumbnail, ThumbnailAlpha& alpha);
    ShellResult GetIconLocation(IconLocation& where);
    /// The icon built from the side file; null until built.
    const QImage& Icon() const { return m_icon; }
    /// Keeps the files chosen for the property sheet.
    ShellResult Initialize(std::vector<std::filesystem::path> files);
    /// For exactly one chosen file with stored statistics: the "Design Status" page, and the "Group Names" page
    /// when the file carries group names. Ok in every case.
    ShellResult AddPages(const AddPageFunction& addPage);
    /// The statistics the sheet found, or null.
    const IDesignStatus* StatusRecord() const { return m_status.get(); }
    /// The handler of the group names page, once that page was added.
    CNamSelBase* GroupNamesHandler() const { return m_groupNames.get(); }

    /// The file's name, empty before initialisation.
    const std::string& GetPath() const { return m_fileName; }
    int TypeCode() const { return m_typeCode; }

    /// The 32 × 32 icon of at most 16 colours of a side file's picture; null when the side file is missing or
    /// malformed.
    static QImage SideFileIcon(const std::filesystem::path& sideFile);

private:
    bool PrepareStoredPicture(const std::vector<std::uint8_t>& bytes);
    bool PrepareFormPicture(const std::vector<std::uint8_t>& bytes);
    bool PrepareCompoundPicture(const std::vector<std::uint8_t>& bytes);
    void TakePicture(QImage picture, QRgb background);

    std::filesystem::path m_programPath;
    std::vector<std::uint8_t> m_data;
    int m_typeCode = -1;
    std::string m_fileName;
    std::string m_extension;
    QImage m_thumbnail;
    bool m_alpha = false;
    QImage m_icon;
    std::vector<std::filesystem::path> m_selection;
    std::unique_ptr<IDesignStatus> m_status;
    std::unique_ptr<CNamSelBase> m_groupNames;
};

} // namespace corvantia::shellext
