#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace corvantia {

class CDRecordCursor;

/// Brings the catalogue back into step with the design files: a run judges every row against its file and
/// changes nothing; a design is then rewritten from its file one at a time.
class CDDesignSync {
public:
    enum Status : int { Failed, Current, Changed, FileNotFound };
    /// The rows that differ from their files or whose files are missing, by design identifier.
    using StatusMap = std::unordered_map<long, Status>;

    CDDesignSync();
    virtual ~CDDesignSync();
    CDDesignSync(const CDDesignSync&) = delete;
    CDDesignSync& operator=(const CDDesignSync&) = delete;

    bool HasCursor() const { return m_cursor != nullptr; }

    /// Judges the rows from where the last run stopped, counting them in count, until the end or until cancel is
    /// set (the row it is set before is still judged). True at the end or when cancelled; false when a row could
    /// not be judged, which stops the run.
    bool Run(long& count, StatusMap& statuses, const bool* cancel);

    /// Rewrites the design's row from its file.
    static Status UpdateDesign(long id);
    /// 1 for the extension of a picture file, else 0.
    static int IsGraphic(std::string extension);

private:
    static Status GetUpdateStatus(CDRecordCursor* cursor);
    static Status UpdateDesign(CDRecordCursor* cursor);

    std::unique_ptr<CDRecordCursor> m_cursor;
};

} // namespace corvantia
