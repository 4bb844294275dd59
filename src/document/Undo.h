#pragma once

#include "document/PatternUse.h"
#include "document/ShadowCasterPrints.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class COru4Doc;
class COutlines;
class CDesign;
class CImage;
class CObject;
class CPrjDefaults;
class CStyleDefaults;
struct CRuntimeClass;

/// Where a recorded state lies in the undo file.
struct UndoRecord {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

/// The document's undo file: a temporary file that holds the recorded states of every undo step, so that large
/// designs do not keep their past in memory. The file is removed when the undo store goes.
class COru4Undo {
public:
    COru4Undo();
    ~COru4Undo();
    COru4Undo(const COru4Undo&) = delete;
    COru4Undo& operator=(const COru4Undo&) = delete;

    /// Appends the bytes at the file's write position. Bytes that the file cannot take (a full disk, or no file
    /// could be made) are kept in memory under their record, so that an edit never fails for its undo step.
    UndoRecord Write(const std::vector<std::uint8_t>& bytes);
    std::vector<std::uint8_t> Read(const UndoRecord& record) const;

    /// Stores the object's state (its Serialize) at the write position; the record's offset.
    std::uint64_t AppendState(CObject& object);
    /// Stores the whole object with its class, so that it can be created again.
    std::uint64_t AppendObject(const CObject& object);
    /// Reads a state stored by AppendState into the existing object.
    void ReadStateAt(CObject& object, std::uint64_t offset);
    /// Creates the object stored by AppendObject; the caller owns it. Archive faults are raised.
    std::unique_ptr<CObject> ReadObjectAt(const CRuntimeClass& expected, std::uint64_t offset);
    const std::filesystem::path& GetPath() const { return m_path; }

private:
    std::filesystem::path m_path;
    int m_fd = -1;
    std::uint64_t m_writePosition = 0;
    /// The size of every record, by its offset.
    std::vector<UndoRecord> m_records;
    /// The records that the file could not take, by their offset.
    std::map<std::uint64_t, std::vector<std::uint8_t>> m_heldInMemory;
    bool WriteToFile(const std::vector<std::uint8_t>& bytes, std::uint64_t offset) const;
    UndoRecord RecordAt(std::uint64_t offset) const;
};

/// One undoable step of a document. The document owns its steps; a step reads and writes the document's designs
/// when it is undone or redone.
class CAction {
public:
    virtual ~CAction() = default;
    virtual void Undo(COru4Doc& document) = 0;
    virtual void Redo(COru4Doc& document) = 0;
    /// Adds the library patterns that objects the step would bring back name, so that the library keeps them.
    virtual void AppendRecordedPatterns(std::vector<PatternName>& names) const { (void)names; }
    /// The command that made the step and the number of the text that names it in the undo list.
    int GetCommandId() const { return m_nCommandId; }
    int GetTextId() const { return m_nTextId; }
    const std::string& GetText() const { return m_text; }

protected:
    friend class COru4Doc;
    int m_nCommandId = 0;
    int m_nTextId = 0;
    std::string m_text;
};

/// What an object step records.
namespace ActionMode {
inline constexpr int DesignSet = 1; ///< the list of designs itself changes
inline constexpr int Project = 2; ///< the whole project with its settings
inline constexpr int Group = 3; ///< the objects of one group
inline constexpr int Objects = 4; ///< the given objects
} // namespace ActionMode

/// An undo step over design objects: made before a change, it records the state of what the change touches;
/// Commit records the state after it and hands the step to the document. A step that is not committed is
/// dropped with nothing changed.
///
/// Whole designs are the unit of recording: a group or list of objects records the top-level designs that hold
/// them, the whole project records every design and the project settings.
class CActionOutlines : public CAction {
public:
    CActionOutlines(
        COru4Doc& document, int mode, const CDesign* group = nullptr, const std::vector<COutlines*>* objects = nullptr);
    ~CActionOutlines() override;

    /// Records the after-state under the command; COru4Doc::Commit calls it as it adds the step.
    void Commit(int hint, int commandId, int textId = 0);
    int GetHint() const { return m_nHint; }

    void Undo(COru4Doc& document) override;
    void Redo(COru4Doc& document) override;
    void AppendRecordedPatterns(std::vector<PatternName>& names) const override;

private:
    struct State {
        /// Indices of the recorded designs; empty with the whole project.
        std::vector<int> designs;
        UndoRecord record;
        /// The library patterns that the recorded objects name.
        std::vector<PatternName> patterns;
    };
    State Record() const;
    void Restore(const State& state);

    COru4Doc& m_document;
    int m_mode;
    std::vector<int> m_designIndices;
    /// What cast each shadow fill before the change, so that the step takes in the shadows that follow it.
    ShadowCasterPrints m_shadowCasters;
    State m_before;
    State m_after;
    bool m_committed = false;
    int m_nHint = 0;
};

/// An undo step over the document's project defaults, such as an edit of the defaults' properties: made before
/// the change, it records the defaults with their style and its groups; Commit records them after it. Given the
/// application's defaults as well, it records and brings back those too, as "Save As Default" changes both.
class CActionPrjDefaults : public CAction {
public:
    /// The commands that name the step when the caller gives none: the project's defaults changed, and the
    /// application's with them.
    static constexpr int kDefaultsChanged = 33425;
    static constexpr int kApplicationDefaultsChanged = 33426;

    explicit CActionPrjDefaults(COru4Doc& document, CPrjDefaults* applicationDefaults = nullptr);
    ~CActionPrjDefaults() override;
    /// Records the state after the change; command 0 stands for the step's own command above.
    void Commit(int commandId = 0, int textId = 0);
    void Undo(COru4Doc& document) override;
    void Redo(COru4Doc& document) override;

private:
    /// The parameter groups of the defaults' style, which the record's archive does not hold.
    using ParameterGroups = std::map<std::string, std::unique_ptr<CStyleDefaults>>;
    /// One set of defaults as it stood.
    struct Snapshot {
        UndoRecord record;
        ParameterGroups groups;
    };
    /// The document's defaults, then the application's when the step covers them.
    using State = std::vector<Snapshot>;

    std::vector<CPrjDefaults*> Covered() const;
    State Take() const;
    UndoRecord Record(const CPrjDefaults& defaults) const;
    static ParameterGroups CopyGroups(const CPrjDefaults& defaults);
    void Restore(const State& state);
    void Restore(const Snapshot& snapshot, CPrjDefaults& target);

    COru4Doc& m_document;
    CPrjDefaults* m_pApplication;
    State m_before;
    State m_after;
};

/// An undo step over one design, such as a new or replaced design: the whole project is recorded around it.
class CActionDesign : public CActionOutlines {
public:
    CActionDesign(COru4Doc& document, const CDesign* design);
};

/// One undo step made of several that go back together: undone from the last to the first, redone in order.
class CActionSteps final : public CAction {
public:
    CActionSteps(int commandId, int textId, std::string text = {});
    void Add(std::unique_ptr<CAction> step);
    bool IsEmpty() const { return m_steps.empty(); }
    void Undo(COru4Doc& document) override;
    void Redo(COru4Doc& document) override;
    void AppendRecordedPatterns(std::vector<PatternName>& names) const override;

private:
    std::vector<std::unique_ptr<CAction>> m_steps;
};

/// An undo step over a background picture, such as a move: the project with its pictures is recorded around it.
class CActionImage : public CActionOutlines {
public:
    CActionImage(COru4Doc& document, const CImage* picture);
};

} // namespace corvantia
