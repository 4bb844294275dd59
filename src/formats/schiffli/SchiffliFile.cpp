/*
 * Turns stitch designs into the records of a machine file and saves them together with the
 * needle-pattern and comment files. The designs' objects are walked in sewing order: objects with
 * stitches are gathered in a pending list, which is encoded as one run as soon as a machine
 * function, a pattern change or the end of a design comes. All of this works on one WriteState
 * that lasts for a single save. Nothing reaches the disk until the walk is over and its checks
 * have passed. Pattern numbers in the records and record places in the needle file both come from
 * the palette's order and must stay in step.
 */
#include "formats/schiffli/SchiffliFile.h"

#include "formats/save/ExpandedFileSave.h"
#include "formats/schiffli/SchiffliCompanions.h"
#include "formats/schiffli/SchiffliStitchData.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/functions/Borer.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/functions/MarkerFunctions.h"
#include "objects/functions/Markers.h"
#include "platform/files/ReplacementSet.h"
#include "platform/host/Prompts.h"

#include <cmath>
#include <string>

namespace corvantia {

// What one call of WriteDesign builds up, shared by all designs of that save.
struct CBelrodSHCFile::WriteState {
    schiffli::StitchDataEncoder encoder;
    std::vector<std::string> comments = schiffli::DefaultCommentLines();
    // Objects of the run not yet encoded, in sewing order. They are borrowed from the designs, and
    // EncodeRun empties the list.
    std::vector<COutlines*> pending;
    // The pattern of the last change record, borrowed from the object that caused it and compared
    // by content, so an equal pattern on another object starts no new run.
    const CNeedlePattern* currentPattern = nullptr;
    // Stays false until some object's pattern is found in the palette; it is also what EncodeRun
    // is given as notFirst.
    bool patternWritten = false;
    // Once set it stays set: the walk goes on, and WriteDesign refuses the save at the end.
    bool commentOutsideFile = false;
};

namespace {

void TellOpenError(const std::filesystem::path& path)
{
    CurrentPrompts().Tell("Error opening file " + path.string(), PromptIcon::Error);
}

/// Tells the user that the file was not written because a step of the design does not fit a record.
void TellStepBeyondReach(const std::filesystem::path& path, double step)
{
    // Steps are counted in tenths of a millimetre, so a step of 5004 is told as 500 mm.
    constexpr double kUnitsPerMillimetre = 10.0;
    // Rounding to an integer has no meaningful result for infinity or NaN, so those get a wording
    // of their own.
    const std::string longest = std::isfinite(step)
        ? "moves " + std::to_string(std::lround(step / kUnitsPerMillimetre)) + " mm in one step"
        : "holds a position that is not a number";
    CurrentPrompts().Tell("Failed to write " + path.string() + "\nThe design " + longest
            + "; a schiffli machine file holds no step longer than "
            + std::to_string(schiffli::kLongestStep / static_cast<int>(kUnitsPerMillimetre))
            + " mm. Move the design's objects closer together.",
        PromptIcon::Error);
}

bool SamePattern(const CNeedlePattern* a, const CNeedlePattern* b)
{
    // A missing pattern equals nothing, not even another missing one, so a colour without a
    // pattern is never picked as a match.
    return a && b && *a == *b;
}

/// Objects that the machine file has no record for.
bool IsPassedOver(int type)
{
    using namespace ObjectTypeCode;
    switch (type) {
    case kColorChange:
    case kSequin:
    case kVectorUnit:
    case kReturnOrigin:
    case kVectorFill:
    case kVectorLine:
    case kVectorLettering:
        return true;
    default:
        return false;
    }
}

} // namespace

int CBelrodSHCFile::FindPatternIndex(const CNeedlePattern& pattern) const
{
    for (std::size_t n = 0; n < m_palette.size(); ++n) {
        // Of several colours with equal patterns the first wins. The result counts from 1, which
        // leaves 0 free for "none": number 3 names the third palette colour, whose record is the
        // third in the needle file.
        if (SamePattern(m_palette[n].GetNeedlePattern(), &pattern))
            return static_cast<int>(n) + 1;
    }
    return 0;
}

void CBelrodSHCFile::EncodeRun(WriteState& state, bool notFirst)
{
    std::vector<CExpandedPoint> points;
    if (!state.pending.empty()) {
        CExpandedFileSave saver;
        saver.CollectObjects(state.pending, points, 1, StitchFilter::Off);
        // The objects are now in the points; left in the list, they would be sewn again with the
        // next run.
        state.pending.clear();
    }
    // The encoder is called for an empty run too, as when two functions follow each other with no
    // stitches between them.
    state.encoder.EncodeRun(points, notFirst);
}

void CBelrodSHCFile::WriteCommentText(const CComment& comment, WriteState& state)
{
    const int line = schiffli::CommentLine(comment.GetCode());
    // The machine's own comments keep the texts the file gives their lines.
    if (line >= 1 && line <= schiffli::kCommentLineOffset)
        return;
    // SetCommentText adds the offset again, so it is taken off here. When two comments share a
    // code, the text of the later one stays.
    if (line == 0 || !schiffli::SetCommentText(state.comments, line - schiffli::kCommentLineOffset, comment.GetText()))
        state.commentOutsideFile = true;
}

void CBelrodSHCFile::WriteObject(COutlines& object, WriteState& state)
{
    // Objects the user grouped are sewn in their place, each with its own needle pattern.
    if (auto* group = dynamic_cast<CDesign*>(&object); group && object.ObjectType() == ObjectTypeCode::kDesign) {
        // The group itself gives no record. Its children share the state, so a pattern current
        // before the group stays current into it and out of it.
        for (int i = 0; i < group->GetChildCount(); ++i)
            WriteObject(*group->GetChild(i), state);
        return;
    }
    const CNeedlePattern* pattern = object.GetNeedlePattern(0);
    // Until a first pattern is written each object comes in here, even one without a pattern.
    // After that an object without a pattern joins the current run, and only a different pattern
    // ends it.
    if (!state.patternWritten || (pattern && !SamePattern(pattern, state.currentPattern))) {
        // The pending objects belong to the pattern before, so they must be encoded ahead of the
        // change record.
        EncodeRun(state, state.patternWritten);
        if (pattern) {
            // A pattern that no palette colour has gets no change record, and the current pattern
            // stays as it was.
            if (const int index = FindPatternIndex(*pattern)) {
                // Positions count from 0 in the pattern but from 1 in the record: a pattern first
                // used at position 4 starts at needle 5. ChangePattern in the reader reckons the
                // same way.
                state.encoder.PatternChange(index, pattern->GetFirstUsedPosition() + 1);
                state.currentPattern = pattern;
                state.patternWritten = true;
            }
        }
    }

    using namespace ObjectTypeCode;
    const int type = object.ObjectType();
    if (const auto* borer = dynamic_cast<const CBorer*>(&object)) {
        // Here and in the branches below, the stitches gathered so far are encoded first;
        // otherwise the function would come before stitches that the design sews ahead of it.
        EncodeRun(state, state.patternWritten);
        state.encoder.Borer(borer->GetCenter().x, borer->GetCenter().y, borer->GetWidth());
    } else if (const auto* stop = dynamic_cast<const CStop*>(&object)) {
        EncodeRun(state, state.patternWritten);
        state.encoder.Stop(stop->GetValue());
    } else if (const auto* pragma = dynamic_cast<const CPragma*>(&object)) {
        EncodeRun(state, state.patternWritten);
        state.encoder.Pragma(pragma->GetValue());
    } else if (const auto* feed = dynamic_cast<const CThreadFeed*>(&object)) {
        EncodeRun(state, state.patternWritten);
        state.encoder.ThreadFeed(feed->GetValue());
    } else if (const auto* speed = dynamic_cast<const CSpeed*>(&object)) {
        EncodeRun(state, state.patternWritten);
        state.encoder.Speed(speed->GetSpeed());
    } else if (type == kTrim) {
        EncodeRun(state, state.patternWritten);
        state.encoder.MarkTrim();
    } else if (const auto* comment = dynamic_cast<const CComment*>(&object)) {
        EncodeRun(state, state.patternWritten);
        // The record carries the code and argument only; the text goes to the comment file's lines
        // through the next call.
        state.encoder.Comment(comment->GetCode(), comment->GetArgument());
        WriteCommentText(*comment, state);
    } else if (type == kLettering) {
        OutlineList letters;
        // Lettering is taken apart into its letter objects, which join the run. Trims among them
        // are left out, so they do not break it up.
        object.CollectObjects(letters);
        for (COutlines* letterObject : letters) {
            if (letterObject->ObjectType() != kTrim)
                state.pending.push_back(letterObject);
        }
    } else if (!IsPassedOver(type) && object.HasEditFlags()) {
        // Nothing is encoded yet: the object waits for the next function, pattern change or end of
        // design.
        state.pending.push_back(&object);
    }
}

bool CBelrodSHCFile::WriteDesign(const std::vector<CDesign*>& designs, const std::filesystem::path& path)
{
    std::vector<const CNeedlePattern*> patterns;
    // Colours without a pattern go in as null rather than being skipped, as a skipped one would
    // shift every later record away from the number FindPatternIndex gives.
    for (const CColorInfo& colour : m_palette)
        patterns.push_back(colour.GetNeedlePattern());
    const std::vector<std::uint8_t> needleData = schiffli::EncodeNeedlePatterns(patterns);

    // One state serves all the designs: the current pattern carries over from one to the next, and
    // their comments share one set of lines.
    WriteState state;
    for (CDesign* design : designs) {
        if (!design->IsStitchDesign())
            continue;
        for (int i = 0; i < design->GetChildCount(); ++i)
            WriteObject(*design->GetChild(i), state);
        // Objects still pending at the end of a design are encoded here, so a run does not reach
        // into the next design.
        EncodeRun(state, state.patternWritten);
    }
    state.encoder.Trailer();
    // A step that does not fit its record would wrap around and send the needle elsewhere.
    if (state.encoder.LongestStep() > schiffli::kLongestStep) {
        TellStepBeyondReach(path, state.encoder.LongestStep());
        return false;
    }
    // Like the check above, this comes before any file is touched, so a refused save leaves the
    // files on disk as they were.
    if (state.commentOutsideFile) {
        CurrentPrompts().Tell("A comment number lies beyond the comment file: " + path.string(), PromptIcon::Error);
        return false;
    }

    // The machine file goes last: it takes its name only once the companions it is sewn with have theirs, and a
    // save stopped among the renames is completed when the design is next opened.
    const std::vector<FileToWrite> files = {
        {schiffli::CompanionPath(path, ".npf"), needleData},
        {schiffli::CompanionPath(path, ".cmn"), schiffli::CommentFileBytes(state.comments)},
        {path, schiffli::MachineFileBytes(state.encoder.Data())},
    };
    // The value returned is the path that failed, so the message names that file, which may be a
    // companion rather than the machine file.
    if (const std::optional<std::filesystem::path> failed = ReplaceFilesTogether(files)) {
        TellOpenError(*failed);
        return false;
    }
    return true;
}

} // namespace corvantia
