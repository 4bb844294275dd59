#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CDRecordCursor;
class SqlDatabase;

/// The design catalogue: one row per design file, filed in a folder of the folder tree. A list lists the designs
/// of one folder in one of sixteen orders, adds a design from its file, reads one by its identifier, moves and
/// deletes it. Texts go out into caller buffers whose lengths count the terminator; a text that does not fit
/// leaves its buffer unchanged. Pictures are packed device-independent bitmaps.
class CDDesignList {
public:
    enum CDCSortType : std::int32_t {
        DesignIdNameAsc,
        DesignIdNameDesc,
        NameAsc,
        NameDesc,
        FilePathAsc,
        FilePathAsc2,
        NotesAsc,
        NotesDesc,
        SizeAsc,
        SizeDesc,
        LastUpdateAsc,
        LastUpdateDesc,
        StitchCountAsc,
        StitchCountDesc,
        ColorCountAsc,
        ColorCountDesc,
    };

    /// The picture size of a catalogued design, in pixels.
    static constexpr int kPictureWidth = 148;
    static constexpr int kPictureHeight = 130;
    /// The characters of a design's note that the catalogue keeps.
    static constexpr size_t kNoteLength = 200;

    CDDesignList();
    virtual ~CDDesignList();
    CDDesignList(const CDDesignList&) = delete;
    CDDesignList& operator=(const CDDesignList&) = delete;

    /// Whether the list has its cursor (the database opened when it was made).
    bool HasCursor() const { return m_cursor != nullptr; }

    /// Lists the designs of the folder in the order; an order outside the enumeration keeps the previous one.
    bool GetFirstData(CDCSortType sort, long folder);
    /// The current design, then the next; false past the last.
    bool GetNextData(long& id, char16_t* name, long nameLength, char16_t* path, long pathLength, char16_t* notes,
        long notesLength, long& stitchCount, long& colorCount, double& lastUpdate, std::vector<std::uint8_t>& picture,
        long& width, long& height, char16_t* idName, int idNameLength);
    bool GetNextData(long& id, char16_t* name, long nameLength, char16_t* path, long pathLength, char16_t* notes,
        long notesLength, long& stitchCount, long& colorCount, double& lastUpdate, long& width, long& height,
        char16_t* idName, int idNameLength);

    /// The design with the identifier; false, with nothing written, when there is none or a text does not fit.
    bool GetDesignProperties(long id, char16_t* name, long nameLength, char16_t* path, long pathLength, char16_t* notes,
        long notesLength, long& stitchCount, long& colorCount, double& lastUpdate, std::vector<std::uint8_t>& picture,
        long& width, long& height, char16_t* idName, int idNameLength);
    bool GetDesignProperties(long id, char16_t* name, long nameLength, char16_t* path, long pathLength, char16_t* notes,
        long notesLength, long& stitchCount, long& colorCount, double& lastUpdate, long& width, long& height,
        char16_t* idName, int idNameLength);

    /// Files the design at the path in the folder, with the facts read from the file. True also when the path is
    /// already filed there (which the user is told).
    bool AddDesign(long folder, const char16_t* path);
    /// Deletes the design and every order item naming it, all or nothing.
    bool DeleteDesign(long id);
    /// True when no order item names the design; false when one does or the question failed.
    bool IfChildrenOrderItemExists(long id);
    bool ChangeFolder(long id, long folder);
    /// Brings the design's entry up to date from its file, then gives it the identifying text; false, with the
    /// text unchanged, when the file is missing or cannot be read.
    bool EditDesignProperties(long id, const char16_t* idName);
    bool EditDesignPath(long id, const char16_t* path);

    /// 1 when the extension (without its full stop, in any case) is that of a picture file, else 0.
    static int IsGraphic(std::string extension);

private:
    struct Row;
    static Row ReadRow(CDRecordCursor& cursor);
    bool ReadDesign(long id, Row& row);

    SqlDatabase* m_database = nullptr;
    std::unique_ptr<CDRecordCursor> m_cursor;
};

} // namespace corvantia
