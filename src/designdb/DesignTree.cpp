/*
 * Keeps the folder tree in the DTREE table, where each row points to its parent and a null
 * PARENT_ID marks the top level, which callers write as 0. The constructor borrows the shared
 * database and makes one long-lived cursor, m_cursor, which serves just the listing by
 * GetFirstData and then GetNextData. The other operations open cursors of their own, so they can
 * run between two steps of a listing without moving it. Database work runs inside Guarded, which
 * reports a failure and returns the method's failure value.
 */
#include "designdb/DesignTree.h"

#include "designdb/BrakkaMessages.h"
#include "designdb/DDatabase.h"
#include "designdb/DesignInfo.h"
#include "designdb/DesignTables.h"
#include "designdb/WideText.h"

#include <optional>

namespace corvantia {
namespace {

/// The folder picture made from a design file; an empty one without a path, nothing when it cannot be made.
std::optional<SqlBlob> FolderPicture(const std::string& designPath)
{
    // No path is a valid request for a folder without a picture, so it gives an empty blob;
    // nullopt is kept for a file that can't be opened or drawn.
    if (designPath.empty())
        return SqlBlob();
    CDDesignInfo info;
    if (!info.Open(std::filesystem::path(designPath)))
        return std::nullopt;
    // The size must be asked for first, as the buffer is allocated from it and GetBitmap is told
    // the same size.
    const long size = info.GetBitmapSize(CDDesignTree::kPictureSize, CDDesignTree::kPictureSize);
    if (size <= 0)
        return std::nullopt;
    SqlBlob picture(static_cast<size_t>(size), 0);
    info.GetBitmap(CDDesignTree::kPictureSize, CDDesignTree::kPictureSize, picture.data(), size);
    return picture;
}

SqlValue ParentValue(long parent)
{
    return std::int64_t{parent};
}

void OpenFolder(CDRecordCursor& cursor, long id)
{
    OpenOn(cursor, "ITEM_ID=?", {std::int64_t{id}});
}

} // namespace

CDDesignTree::CDDesignTree()
{
    // Without an open database both members stay null, and the methods give their failure values
    // from then on.
    CDDatabase* shared = CDDatabase::Shared();
    if (!shared || !shared->EnsureOpen())
        return;
    m_database = &shared->Sql();
    m_cursor = NewFolderCursor(*m_database);
}

CDDesignTree::~CDDesignTree() = default;

bool CDDesignTree::GetFirstData(long parent)
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageListFolders, false, [&] {
        m_cursor->Close();
        // In SQL a comparison with null is never true, so the top level needs IS NULL; PARENT_ID=0
        // would miss its folders.
        if (parent == 0)
            OpenOn(*m_cursor, "PARENT_ID IS NULL");
        else
            OpenOn(*m_cursor, "PARENT_ID=?", {ParentValue(parent)});
        return true;
    });
}

bool CDDesignTree::GetNextData(long& id, char16_t* name, int nameLength, std::vector<std::uint8_t>& picture)
{
    // Covers a call before GetFirstData or after it failed, as well as the end of the list.
    if (!m_cursor || !m_cursor->IsOpen() || m_cursor->IsBOF() || m_cursor->IsEOF())
        return false;
    return Guarded(kMessageReadFolder, false, [&] {
        id = static_cast<long>(m_cursor->Id());
        CopyWide(m_cursor->Text(kFolderName), name, nameLength);
        picture = m_cursor->TakeBlob(kFolderPicture);
        // Moving on comes last, since the identifier, name and picture are read from the current
        // row.
        m_cursor->MoveNext();
        return true;
    });
}

long CDDesignTree::AddFolder(long parent, const char16_t* name, const char16_t* designPath)
{
    if (!m_cursor)
        return 0;
    const std::string imagePath = FromWide(designPath);
    // The picture is made before any database work, so an unreadable design file leaves the table
    // untouched.
    std::optional<SqlBlob> picture = FolderPicture(imagePath);
    if (!picture) {
        ReportDaoError(kMessageFolderPicture);
        return 0;
    }
    return Guarded(kMessageAddFolder, 0L, [&] {
        std::vector<std::pair<int, SqlValue>> values
            = {{kFolderName, FromWide(name)}, {kFolderImagePath, imagePath}, {kFolderPicture, std::move(*picture)}};
        // A top-level folder gets no parent value at all, which leaves the column out of the
        // insert; GetFirstData(0) looks for a null there.
        if (parent != 0)
            values.emplace_back(kFolderParent, ParentValue(parent));
        auto cursor = NewFolderCursor(*m_database);
        return static_cast<long>(AddMarkedRow(*cursor, kFolderFlag, std::move(values)));
    });
}

bool CDDesignTree::DeleteFolder(long id)
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageDeleteFolder, false, [&] {
        // Begun before the first delete, so the whole subtree goes under one transaction. A folder
        // that isn't found returns before Commit.
        CDTransaction transaction(*m_database);
        CheckDatabase(transaction.Begun(), *m_database);
        // Shared by the whole recursion, so that each folder is handled once even when parents are
        // wrongly linked.
        std::set<long> visited;
        if (!DeleteSubtree(id, visited))
            return false;
        CheckDatabase(transaction.Commit(), *m_database);
        return true;
    });
}

bool CDDesignTree::DeleteSubtree(long id, std::set<long>& visited)
{
    // A folder met twice means the parents form a cycle; its subtree is being deleted already.
    if (!visited.insert(id).second)
        return true;
    // Every level has its own cursor, because the recursion runs while this level's list is still
    // being walked. Children go before their folder.
    auto children = NewFolderCursor(*m_database);
    OpenOn(*children, "PARENT_ID=?", {ParentValue(id)});
    for (; !children->IsEOF(); children->MoveNext())
        if (!DeleteSubtree(static_cast<long>(children->Id()), visited))
            return false;
    auto folder = NewFolderCursor(*m_database);
    OpenFolder(*folder, id);
    // An unknown identifier gives false, which makes DeleteFolder give up without committing.
    if (folder->IsEOF())
        return false;
    Check(folder->Delete(), *folder);
    return true;
}

bool CDDesignTree::GetFolderProperties(long id, char16_t* name, int nameLength, std::vector<std::uint8_t>& picture,
    char16_t* imagePath, int imagePathLength)
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageFolderProperties, false, [&] {
        auto folder = NewFolderCursor(*m_database);
        OpenFolder(*folder, id);
        if (folder->IsEOF())
            return false;
        const std::string folderName = folder->Text(kFolderName);
        const std::string folderImage = folder->Text(kFolderImagePath);
        // Both texts are measured before anything is written, so a buffer that is too short leaves
        // all the outputs as they were.
        if (!FitsWide(folderName, nameLength) || !FitsWide(folderImage, imagePathLength))
            return false;
        CopyWide(folderName, name, nameLength);
        CopyWide(folderImage, imagePath, imagePathLength);
        picture = folder->Blob(kFolderPicture);
        return true;
    });
}

bool CDDesignTree::EditFolderProperties(long id, const char16_t* name, const char16_t* designPath)
{
    if (!m_cursor)
        return false;
    const std::string imagePath = FromWide(designPath);
    std::optional<SqlBlob> picture = FolderPicture(imagePath);
    if (!picture) {
        ReportDaoError(kMessageFolderPicture);
        return false;
    }
    return Guarded(kMessageEditFolder, false, [&] {
        auto folder = NewFolderCursor(*m_database);
        OpenFolder(*folder, id);
        if (folder->IsEOF())
            return false;
        Check(folder->Update({{kFolderImagePath, imagePath}, {kFolderName, FromWide(name)},
                  {kFolderPicture, std::move(*picture)}}),
            *folder);
        return true;
    });
}

bool CDDesignTree::IfDesignExists(long folder, bool& failed)
{
    failed = false;
    if (!m_database)
        return true;
    // An unanswered question counts as "designs exist", so a caller that ignores failed still
    // won't take the folder for empty.
    bool exists = true;
    const bool answered = Guarded(kMessageFolderDesigns, false, [&] {
        auto designs = NewDesignCursor(*m_database);
        OpenOn(*designs, "ITEM_ID=?", {std::int64_t{folder}});
        exists = !designs->IsEOF();
        return true;
    });
    failed = !answered;
    return answered ? exists : true;
}

bool CDDesignTree::IsAncestorOrSelf(long id, long folder)
{
    std::set<long> visited;
    // Climbs from folder to the top level. With 5 under 3 under 1, asking whether 1 is above 5
    // visits 5, 3 and 1 and gives true. The visited set ends the climb when stored parents form a
    // cycle.
    for (long current = folder; current != 0 && visited.insert(current).second;) {
        if (current == id)
            return true;
        auto cursor = NewFolderCursor(*m_database);
        OpenFolder(*cursor, current);
        if (cursor->IsEOF())
            return false;
        current = static_cast<long>(cursor->Integer(kFolderParent));
    }
    return false;
}

bool CDDesignTree::SetParentID(long id, long parent)
{
    if (!m_cursor)
        return false;
    return Guarded(kMessageEditFolder, false, [&] {
        // Hanging a folder below itself would cut the branch off from the top level and close a
        // cycle. Moving to the top level can't do that, so it skips the check.
        if (parent != 0 && IsAncestorOrSelf(id, parent))
            return false;
        auto folder = NewFolderCursor(*m_database);
        OpenFolder(*folder, id);
        if (folder->IsEOF())
            return false;
        // The top level is stored as null, written by a direct statement; any other parent goes
        // through the cursor.
        if (parent == 0)
            CheckDatabase(m_database->Execute("UPDATE DTREE SET PARENT_ID=NULL WHERE ITEM_ID=?", {std::int64_t{id}}),
                *m_database);
        else
            Check(folder->Update({{kFolderParent, ParentValue(parent)}}), *folder);
        return true;
    });
}

long CDDesignTree::GetParentID(long id)
{
    if (!m_cursor)
        return -1;
    return Guarded(kMessageEditFolder, -1L, [&] {
        auto folder = NewFolderCursor(*m_database);
        OpenFolder(*folder, id);
        // -1 is kept apart from 0, which is a valid answer meaning the top level.
        return folder->IsEOF() ? -1L : static_cast<long>(folder->Integer(kFolderParent));
    });
}

} // namespace corvantia
