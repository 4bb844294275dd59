/*
 * Turns design groups into the 5-byte records of a schiffli pattern program and writes them to
 * disk. Write first sorts the groups into design blocks and arrangement markers, then one
 * RecordWriter walks the groups and their nested groups, appending records to a byte buffer. Moves
 * are relative, so the writer's position has to run on unbroken across groups and sections. The
 * buffer goes to disk in one piece at the end, which lets a single move that is too long still
 * refuse the whole file.
 */
#include "designlib/shc/ShcPatternFile.h"

#include "formats/schiffli/SchiffliCompanions.h"
#include "formats/schiffli/SchiffliRecords.h"
#include "objects/core/ObjectTypes.h"
#include "objects/core/design/Design.h"
#include "objects/functions/Borer.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/functions/MarkerFunctions.h"
#include "objects/functions/Markers.h"
#include "platform/serial/TextCodec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace corvantia::designlib {

namespace {

namespace rec = schiffli::record;

/// The needle pattern file written beside every pattern file: record 0, never selected, of zero bytes, and
/// pattern 1 of 257 needles with every eighth one active.
constexpr std::size_t kNeedleRecordSize = 128;
constexpr std::uint8_t kDefaultPatternFill = 0x01;
constexpr std::size_t kLongestStem = 8;

/// The type codes of the objects whose expanded stitches the file holds. Fills are digitised as outline groups, which
/// keep the stitches of all their outlines.
constexpr std::array kStitchObjectTypes = {0x10000001, 0x10000002, 0x10000004, 0x10000008, 0x10000010, 0x10000020,
    0x10000040, ObjectTypeCode::kExpandedStitches, ObjectTypeCode::kLettering, ObjectTypeCode::kOutlineGroup};

// Functions of expanded points and the records they become.
constexpr int kStitchFunction = 0;
constexpr int kJumpFunctions[] = {2, 4};
constexpr int kSequinFunction = 16;
constexpr int kMarkerFunction = 128;

/// Which markers a section of the file writes.
enum class Section { DesignBlock, DefaultBlock, Arrangement };

// Functions without a record, such as a colour change, give nothing and their point is passed
// over. No distance is lost, because the next move is measured from the last position written:
// after a point at 0, passing over 10 and writing 25 gives one step of 25.
std::optional<std::uint8_t> RecordCodeOf(int function)
{
    if (function == kStitchFunction)
        return rec::kStitch;
    if (std::find(std::begin(kJumpFunctions), std::end(kJumpFunctions), function) != std::end(kJumpFunctions))
        return rec::kMove;
    if (function == kSequinFunction)
        return rec::kSequinStitch;
    if (function == kMarkerFunction)
        return rec::kMarkerStitch;
    return std::nullopt;
}

// A half goes towards larger values on both sides of zero, 2.5 to 3 and -2.5 to -2, so shifting a
// design by whole units leaves its steps unchanged.
int RoundHalfUp(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

// A block end counts as well, since the ends of repeats and of the arrangement itself stand in
// groups of their own once a program is read.
bool IsArrangementObject(const COutlines& object)
{
    return dynamic_cast<const CArrangeBlock*>(&object) || dynamic_cast<const CRepeatBegin*>(&object)
        || dynamic_cast<const CDesignCall*>(&object) || dynamic_cast<const CScale*>(&object)
        || dynamic_cast<const CMirror*>(&object) || dynamic_cast<const CRotation*>(&object)
        || dynamic_cast<const CBlockEnd*>(&object);
}

/// The records of one pattern file, with the position that every move is measured from.
class RecordWriter {
public:
    RecordWriter()
    {
        m_bytes.insert(m_bytes.end(), std::begin(rec::kIdentification), std::end(rec::kIdentification));
        m_bytes.insert(m_bytes.end(), std::begin(rec::kUnitRecord), std::end(rec::kUnitRecord));
    }

    // Stores the low 16 bits of each value, high byte first, with negatives in two's complement:
    // -2 becomes FF FE. Higher bits fall away without notice, so range checks belong to the
    // caller.
    void Words(std::uint8_t code, int first, int second)
    {
        m_bytes.insert(m_bytes.end(),
            {code, static_cast<std::uint8_t>((first >> 8) & 0xFF), static_cast<std::uint8_t>(first & 0xFF),
                static_cast<std::uint8_t>((second >> 8) & 0xFF), static_cast<std::uint8_t>(second & 0xFF)});
    }
    void Long(std::uint8_t code, std::int32_t value)
    {
        // Unsigned bits keep the sign of a negative number out of the shift. 70000 is split into
        // the words 1 and 4464, since 65536 + 4464 = 70000.
        const auto bits = static_cast<std::uint32_t>(value);
        Words(code, static_cast<int>(bits >> 16), static_cast<int>(bits & 0xFFFF));
    }
    /// One byte value at byte 2.
    void Byte(std::uint8_t code, std::uint8_t value) { Words(code, value, 0); }
    /// A move record to (x, y); false when the move does not fit a 16-bit step.
    void MoveTo(std::uint8_t code, int x, int y)
    {
        // Steps run between rounded positions, not between the original coordinates, so rounding
        // errors do not add up along a run: 0.4, 0.8 and 1.2 lie at 0, 1 and 1.
        const long dx = static_cast<long>(x) - m_x;
        const long dy = static_cast<long>(y) - m_y;
        constexpr long kReach = std::numeric_limits<std::int16_t>::max();
        if (std::abs(dx) > kReach || std::abs(dy) > kReach)
            m_outOfReach = true;
        // The record is written even when the step is too long; the flag is what makes Write
        // discard the buffer.
        Words(code, static_cast<int>(dx), static_cast<int>(dy));
        m_x = x;
        m_y = y;
    }

    void WriteGroup(const CDesign& group, Section section)
    {
        for (const auto& child : group.Children())
            WriteObject(*child, section);
    }

    bool OutOfReach() const { return m_outOfReach; }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    void WriteStitches(const COutlines& object)
    {
        for (const CExpandedPoint& point : object.Stitches()) {
            if (const auto code = RecordCodeOf(point.GetFunctionCode()))
                MoveTo(*code, RoundHalfUp(point.GetPoint2D().x), RoundHalfUp(point.GetPoint2D().y));
        }
    }
    void WriteObject(const COutlines& object, Section section);
    /// The markers that only the default block and the arrangement write.
    bool WriteArrangementMarker(const COutlines& object);

    std::vector<std::uint8_t> m_bytes;
    int m_x = 0;
    int m_y = 0;
    bool m_outOfReach = false;
};

bool RecordWriter::WriteArrangementMarker(const COutlines& object)
{
    if (const auto* scale = dynamic_cast<const CScale*>(&object))
        Words(rec::kScale, scale->m_nX, scale->m_nY);
    else if (const auto* mirror = dynamic_cast<const CMirror*>(&object))
        Words(rec::kMirror, mirror->m_nValue, 0);
    else if (const auto* rotation = dynamic_cast<const CRotation*>(&object))
        Words(rec::kRotation, rotation->m_nValue, 0);
    else if (const auto* repeat = dynamic_cast<const CRepeatBegin*>(&object))
        Words(rec::kRepeat, repeat->m_nValue, 0);
    else if (const auto* call = dynamic_cast<const CDesignCall*>(&object))
        Long(rec::kCall, call->GetValue());
    else if (const auto* arrangement = dynamic_cast<const CArrangeBlock*>(&object))
        Long(rec::kArrangement, arrangement->GetValue());
    else
        return false;
    return true;
}

void RecordWriter::WriteObject(const COutlines& object, Section section)
{
    // The type code is asked first, so an object of a stitch kind is written from its expanded
    // points whatever the class tests below would say.
    const int type = object.ObjectType();
    if (std::find(kStitchObjectTypes.begin(), kStitchObjectTypes.end(), type) != kStitchObjectTypes.end()) {
        WriteStitches(object);
    } else if (const auto* grouped = dynamic_cast<const CDesign*>(&object);
               grouped && type == ObjectTypeCode::kDesign) {
        // Objects the user grouped are sewn in their place in the design.
        WriteGroup(*grouped, section);
    } else if (const auto* borer = dynamic_cast<const CBorer*>(&object)) {
        MoveTo(rec::kBore, RoundHalfUp(borer->GetCenter().x), RoundHalfUp(borer->GetCenter().y));
    } else if (const auto* comment = dynamic_cast<const CComment*>(&object)) {
        Words(rec::kComment, comment->GetCode(), comment->GetArgument());
    } else if (const auto* end = dynamic_cast<const CBlockEnd*>(&object)) {
        Words(rec::kEnd, end->m_nFirst, end->m_nSecond);
    } else if (const auto* stop = dynamic_cast<const CStop*>(&object)) {
        Words(rec::kStop, stop->GetValue(), 0);
    } else if (const auto* speed = dynamic_cast<const CSpeed*>(&object)) {
        Words(rec::kSpeed, speed->GetSpeed(), 0);
    } else if (const auto* width = dynamic_cast<const CBoreWidth*>(&object)) {
        Words(rec::kBoreSize, width->m_nValue, 0);
    } else if (const auto* needle = dynamic_cast<const CNeedlePosition*>(&object)) {
        Words(rec::kNeedlePattern, needle->m_nWord, needle->m_nByte);
    } else if (const auto* pragma = dynamic_cast<const CPragma*>(&object)) {
        Byte(rec::kPragma, pragma->GetValue());
    } else if (const auto* feed = dynamic_cast<const CThreadFeed*>(&object)) {
        Byte(rec::kThreadFeed, feed->GetValue());
    } else if (const auto* block = dynamic_cast<const CDesignBlock*>(&object)) {
        // In the default block Write has already put down a design record, and one more would open
        // a second block inside it.
        if (section == Section::DesignBlock)
            Long(rec::kDesign, block->GetValue());
    } else if (section != Section::DesignBlock) {
        // Inside a design block of its own these markers are left out, so scales, mirrors and
        // repeats placed there do not reach the file.
        WriteArrangementMarker(object);
    }
}

bool StartsDesignBlock(const CDesign& group)
{
    return group.GetChildCount() > 0 && dynamic_cast<const CDesignBlock*>(group.GetChild(0));
}

// The reader puts each marker of an arrangement in a group of its own, which is why a single child
// is required; a group with more objects counts as content.
bool IsArrangementGroup(const CDesign& group)
{
    return group.GetChildCount() == 1 && IsArrangementObject(*group.GetChild(0));
}

std::vector<std::uint8_t> DefaultNeedleFile()
{
    std::vector<std::uint8_t> bytes(kNeedleRecordSize, 0);
    bytes.resize(2 * kNeedleRecordSize, kDefaultPatternFill);
    return bytes;
}

} // namespace

std::filesystem::path NeedleFilePath(const std::filesystem::path& patternFile)
{
    std::filesystem::path side = patternFile;
    return side.replace_extension(".npf");
}

bool IsValidPatternName(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    // The machine counts the letters of its own code page, one byte each.
    return dot == std::string::npos || Utf8ToCp1252(std::string_view(name).substr(0, dot)).size() <= kLongestStem;
}

bool CBelrodSHCFile::Write(const std::vector<CDesign*>& groups, const std::filesystem::path& path)
{
    m_path = path;
    // A needle pattern file that cannot be written leaves the pattern file to be written all the same.
    schiffli::WriteWholeFile(NeedleFilePath(path), DefaultNeedleFile());
    if (!IsValidPatternName(path))
        return false;

    std::vector<const CDesign*> blocks;
    std::vector<const CDesign*> arrangement;
    for (const CDesign* group : groups) {
        // Groups of neither kind are left out when design blocks exist; without any block they are
        // written into the default one.
        if (StartsDesignBlock(*group))
            blocks.push_back(group);
        else if (IsArrangementGroup(*group))
            arrangement.push_back(group);
    }

    RecordWriter writer;
    if (blocks.empty()) {
        writer.Long(rec::kDesign, 1);
        // Pattern 1 is the one that the default needle file fills. Its value byte equals its
        // number, which the reader takes as a needle offset of zero.
        writer.Words(rec::kNeedlePattern, 1, 1);
        for (const CDesign* group : groups)
            writer.WriteGroup(*group, Section::DefaultBlock);
        writer.Words(rec::kEnd, 0, 0);
    } else {
        // The end record comes from the block end marker among the group's own children, so none
        // is added here.
        for (const CDesign* group : blocks)
            writer.WriteGroup(*group, Section::DesignBlock);
    }
    if (arrangement.empty()) {
        writer.Long(rec::kArrangement, 1);
        // One repeat of count 1 around one call places block 1 once; the reader lays down a called
        // block only inside a repeat. The two ends close the repeat and then the arrangement.
        writer.Words(rec::kRepeat, 1, 0);
        writer.Long(rec::kCall, 1);
        writer.Words(rec::kEnd, 0, 0);
        writer.Words(rec::kEnd, 0, 0);
    } else {
        for (const CDesign* group : arrangement)
            writer.WriteGroup(*group, Section::Arrangement);
    }
    // A move beyond a record's reach would wrap around and send the machine elsewhere.
    if (writer.OutOfReach())
        return false;
    return schiffli::WriteWholeFile(path, writer.Bytes());
}

} // namespace corvantia::designlib
