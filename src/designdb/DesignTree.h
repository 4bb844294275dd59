#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace corvantia {

class CDRecordCursor;
class SqlDatabase;

/// The folders that designs are filed in, as a tree: each folder has a name, a parent (0 for the top level) and
/// an optional 16 by 16 picture taken from a design file.
class CDDesignTree {
public:
    static constexpr int kPictureSize = 16;

    CDDesignTree();
    virtual ~CDDesignTree();
    CDDesignTree(const CDDesignTree&) = delete;
    CDDesignTree& operator=(const CDDesignTree&) = delete;

    bool HasCursor() const { return m_cursor != nullptr; }

    /// Lists the folders under the parent (0: the top level), in the order they were added.
    bool GetFirstData(long parent);
    /// The current folder, then the next; false past the last.
    bool GetNextData(long& id, char16_t* name, int nameLength, std::vector<std::uint8_t>& picture);

    /// Adds a folder, with the picture of the design file when a path is given; its identifier, or 0.
    long AddFolder(long parent, const char16_t* name, const char16_t* designPath);
    /// Deletes the folder and every folder below it, all or nothing. Designs filed in them stay.
    bool DeleteFolder(long id);
    bool GetFolderProperties(long id, char16_t* name, int nameLength, std::vector<std::uint8_t>& picture,
        char16_t* imagePath, int imagePathLength);
    /// Sets the folder's name and its picture from the design file (none without a path).
    bool EditFolderProperties(long id, const char16_t* name, const char16_t* designPath);
    /// Whether designs are filed in the folder itself; true with failed set when that cannot be told.
    bool IfDesignExists(long folder, bool& failed);
    /// Moves the folder under the parent (0: the top level); refuses the folder itself and any folder below it.
    bool SetParentID(long id, long parent);
    /// The folder's parent (0 at the top level); -1 for an unknown folder or a failure.
    long GetParentID(long id);

private:
    bool DeleteSubtree(long id, std::set<long>& visited);
    bool IsAncestorOrSelf(long id, long folder);

    SqlDatabase* m_database = nullptr;
    std::unique_ptr<CDRecordCursor> m_cursor;
};

} // namespace corvantia
