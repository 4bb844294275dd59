#pragma once

#include "colors/ColorSetting.h"
#include "colors/Oru4Palette.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CArchive;
class CCustomFactory;
class CDesign;
class CImage;
class COutlines;
class CFabricStyle;
class CFile;
class CPrjDefaults;
class CRiffListArchive;
class CSelGroups;

/// Holds the selection groups of a project. A project that was moved from keeps an empty set, never none.
class CSelGroupsSlot {
public:
    CSelGroupsSlot();
    ~CSelGroupsSlot();
    CSelGroupsSlot(CSelGroupsSlot&& other) noexcept;
    CSelGroupsSlot& operator=(CSelGroupsSlot&& other) noexcept;
    CSelGroups& operator*() const { return *m_groups; }
    CSelGroups* operator->() const { return m_groups.get(); }

private:
    std::unique_ptr<CSelGroups> m_groups;
};

/// Everything a native design file holds: the project settings, its notes and palette, and the designs.
struct NativeProject {
    static constexpr int DefaultProjectSize = 12700;

    int width = DefaultProjectSize;
    int height = DefaultProjectSize;
    double originX = 0.0;
    double originY = 0.0;
    std::string note;
    COru4Palette palette;
    std::vector<std::unique_ptr<CDesign>> designs;
    /// Background pictures, drawn behind the designs in this order.
    std::vector<std::unique_ptr<CImage>> pictures;
    /// The named selection groups of the designs' objects.
    CSelGroupsSlot selGroups;
    /// The decorative stitches a file that was read carries, until they go into the library.
    std::unique_ptr<CCustomFactory> carriedPatterns;
    /// What the multi-head machine sews the project with.
    CMachineSettings machine;
    /// The fabric style the project was given, or null.
    std::unique_ptr<CFabricStyle> fabricStyle;

    NativeProject();
    ~NativeProject();
    NativeProject(NativeProject&&) noexcept;
    NativeProject& operator=(NativeProject&&) noexcept;
};

/// The stream and chunk names of the native file and the version it carries.
namespace NativeFile {
inline constexpr const char* FormType = "ZIV8";
inline constexpr const char* VersionText = "9.00";
/// The older compound file's streams, which hold the design as plain stitch runs for older programs.
inline constexpr const char* ObjectStream = "OruIV Object";
inline constexpr const char* StatusStream = "Design Status";
/// The picture of the design for file managers and open dialogs: a four-byte mark, then the picture.
inline constexpr const char* IconStream = "Design Icon";
/// Bytes of the design statistics record.
inline constexpr int StatusRecordBytes = 126;
} // namespace NativeFile

/// The bytes of a native design file. downRevIndex (0 the oldest of seven older program versions, or -1)
/// selects the layouts every class stores for that version. The project defaults, when given, go with the project.
std::vector<std::uint8_t> WriteNativeDesignFile(
    const NativeProject& project, int downRevIndex = -1, const CPrjDefaults* defaults = nullptr);

/// Reads a native design file: the RIFF form (found through the trailer, or at offset 0), else the designs of the
/// older compound file. False, with a reason, when the bytes are no readable native file; the project (and the
/// defaults) are then left as they were. When the file keeps project defaults and `defaults` is given, they
/// replace it, its colour table with them; a file without them leaves it as it was, apart from the colour table,
/// which belongs to the designs read and is emptied.
bool ReadNativeDesignFile(const std::vector<std::uint8_t>& bytes, NativeProject& project, std::string* error = nullptr,
    CPrjDefaults* defaults = nullptr);

/// The project chunk "proj" of a form: the project settings, the designs, their selection groups and the project
/// defaults with their default style (its parameter groups in a keyed archive under "DefaultStyle"), then the
/// library of the decorative stitches that the objects use (none when they use none). Loading appends the designs
/// read and replaces the groups; the defaults read go to `defaults` (left empty when the chunk has none), the
/// stitches to the project's `carriedPatterns`.
void ExchangeProjectAndDesigns(CRiffListArchive& form, NativeProject& project, const CPrjDefaults* defaults);
void ExchangeProjectAndDesigns(CRiffListArchive& form, NativeProject& project, std::unique_ptr<CPrjDefaults>& defaults);
/// The project defaults as the project chunk keeps them: the record, its default style and the style's
/// parameter groups. Null stands for none; reading answers null for none.
void WriteProjectDefaults(CArchive& ar, const CPrjDefaults* defaults);
std::unique_ptr<CPrjDefaults> ReadProjectDefaults(CArchive& ar);
/// The stitch chunk "exp " (stored only: the stitches of every design for readers that skip the objects) and the
/// colour chunk "clri" (the background colour and the palette).
void ExchangeStitchAndColorChunks(CRiffListArchive& form, NativeProject& project);
/// The picture list "imgs" of a form, one chunk "img " a picture. Loading appends the pictures read.
void ExchangePictures(CRiffListArchive& form, NativeProject& project);
/// Writes, at the file's position, the compound file of the older layout: the designs flattened to plain stitch
/// runs for the oldest program version, their statistics and, when one is given, their picture.
void WriteOldLayoutDesign(
    CFile& file, const std::vector<std::unique_ptr<CDesign>>& designs, const std::vector<std::uint8_t>& picture = {});
/// A native file of the present layout with its compound part's picture replaced by the given one (a PNG) and
/// everything else as it was; empty when the bytes are no such file or their compound part holds no object
/// stream of the present version.
std::vector<std::uint8_t> ReplaceDesignIcon(
    const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& picture);

/// The conversion pass over designs just read or about to be stored as a pattern: the complex fills of the older
/// object model are replaced by the outline groups that stand for them now, made with the given project defaults,
/// and a fill sewn through its satin companion by the companion's columns and runs, in the fill's colour. Other
/// objects stay as they are. Answers the objects put in; the outline groups have no stitches yet.
std::vector<COutlines*> ConvertOlderObjects(
    const std::vector<std::unique_ptr<CDesign>>& designs, const CPrjDefaults& defaults);

/// Ties every object of the designs to the one sewn before it, as the sewing order runs through the designs one
/// after the other: each decides its tie-in and its predecessor's tie-off from their connection, and the last
/// object of all ties off. Objects whose stitches were edited by hand keep their ties.
void TieInSewingOrder(const std::vector<std::unique_ptr<CDesign>>& designs);

/// The 126-byte statistics record of the designs: the stitch count at offset 0, the colour changes at 4, the
/// object count at 8 and the stitch extent (left, top, right, bottom, 0.1 mm, y up) at 16.
std::vector<std::uint8_t> DesignStatusRecord(const std::vector<std::unique_ptr<CDesign>>& designs);

} // namespace corvantia
