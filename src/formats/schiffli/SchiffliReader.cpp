#include "formats/schiffli/SchiffliCompanions.h"
#include "formats/schiffli/SchiffliFile.h"
#include "formats/schiffli/SchiffliRecords.h"
#include "formats/schiffli/SchiffliStitchData.h"
#include "objects/core/ExpandedFilter.h"
#include "objects/core/design/Design.h"
#include "objects/functions/Borer.h"
#include "objects/functions/MachineFunctions.h"
#include "objects/functions/MarkerFunctions.h"
#include "objects/functions/Markers.h"
#include "platform/files/ReplacementSet.h"
#include "platform/host/Prompts.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace corvantia {

namespace {

/// The name of every design that a machine file's design block becomes.
constexpr const char* kDesignBlockTitle = "Design Block";
/// Moving the pattern's needle start by one position moves the design by the pitch of the needle bar, in 0.1 mm.
constexpr int kNeedlePitch = 270;

namespace rec = schiffli::record;

/// The pragma values that switch sequin mode on and off around a sequin stitch.
constexpr std::uint8_t kSequinOn = 0x36;
constexpr std::uint8_t kSequinOff = 0x37;

// Functions of the expanded points that a run is read into.
constexpr int kStitchFunction = 0;
constexpr int kJumpFunction = 4;
constexpr int kSequinFunction = 16;

/// One 5-byte record of a machine file.
struct MachineRecord {
    std::uint8_t code = 0;
    std::uint8_t b[5] = {};

    std::int16_t X() const { return static_cast<std::int16_t>((b[1] << 8) | b[2]); }
    std::int16_t Y() const { return static_cast<std::int16_t>((b[3] << 8) | b[4]); }
    std::uint16_t Word() const { return static_cast<std::uint16_t>((b[1] << 8) | b[2]); }
    std::uint32_t Number() const
    {
        return (static_cast<std::uint32_t>(b[1]) << 24) | (b[2] << 16) | (b[3] << 8) | b[4];
    }
};

std::vector<MachineRecord> SplitRecords(const std::vector<std::uint8_t>& data)
{
    std::vector<MachineRecord> records;
    records.reserve(data.size() / schiffli::kMachineRecordSize);
    for (std::size_t at = 0; at + schiffli::kMachineRecordSize <= data.size(); at += schiffli::kMachineRecordSize) {
        MachineRecord record;
        record.code = data[at];
        std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), schiffli::kMachineRecordSize, record.b);
        records.push_back(record);
    }
    return records;
}

bool HasHeader(const std::vector<MachineRecord>& records)
{
    return records.size() >= 2
        && std::equal(std::begin(rec::kIdentification), std::end(rec::kIdentification), records[0].b)
        && records[1].code == rec::kUnit;
}

bool StartsRepeat(std::uint8_t code)
{
    return code == rec::kArrangement || (code >= rec::kMirror && code <= rec::kScale);
}

void TellOpenError(const std::filesystem::path& path)
{
    CurrentPrompts().Tell("Error opening file " + path.string(), PromptIcon::Error);
}

std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return std::nullopt;
    return bytes;
}

} // namespace

/// Turns the records of one machine file into design blocks and places them by the file's repeat structure.
class CBelrodSHCFile::Reader {
public:
    Reader(SchiffliDocument& document, const std::filesystem::path& path) : m_document(document), m_path(path) { }

    void ReadNeedlePatterns();
    /// Hands the document the colours the needle-pattern file gave and the colour current at the end: only a file
    /// that reads whole changes the document.
    void GiveColours();
    /// The design blocks of the records and the index of the last block end, -1 without one.
    void ReadBlocks(const std::vector<MachineRecord>& records);
    /// The designs that the repeat structure from record `start` places.
    std::vector<std::unique_ptr<CDesign>> BuildRepeat(const std::vector<MachineRecord>& records, std::size_t start);
    /// With no repeat structure the blocks are placed once each, in file order.
    std::vector<std::unique_ptr<CDesign>> AllBlocks();
    std::ptrdiff_t LastBlockEnd() const { return m_lastBlockEnd; }

private:
    struct Block {
        std::uint32_t number = 0;
        std::unique_ptr<CDesign> design;
    };

    void ReadBlockRecord(const MachineRecord& record);
    void StartBlock(std::uint32_t number);
    void EndBlock();
    void AddPoint(int function, const MachineRecord& record)
    {
        m_run.emplace_back(function, CPoint2D(record.X(), record.Y()));
    }
    void FlushRun();
    void AddObject(std::unique_ptr<COutlines> object);
    void AddBorer(const MachineRecord& record);
    void AddComment(const MachineRecord& record);
    void ChangePattern(const MachineRecord& record);
    std::optional<CColorInfo> PaletteColor(int index) const;
    std::unique_ptr<CDesign> TakeBlock(std::uint32_t number);

    SchiffliDocument& m_document;
    std::filesystem::path m_path;
    /// The lines of the comment file, read once at the first comment; none when it cannot be read.
    std::vector<std::string> m_commentLines;
    bool m_commentsRead = false;
    /// Palette colours that the needle-pattern file gave a pattern.
    std::map<int, CColorInfo> m_patternColours;
    std::vector<Block> m_blocks;
    CDesign* m_design = nullptr;
    std::vector<CExpandedPoint> m_run;
    std::ptrdiff_t m_lastBlockEnd = -1;
    std::ptrdiff_t m_index = 0;

    bool m_readNeedleFile = false;
    std::optional<CColorInfo> m_colour;
    int m_needleStart = 0;
    int m_patternStart = 0;
    int m_shift = 0;
    double m_x = 0;
    double m_y = 0;
    int m_borerSize = CBorer().GetWidth();
    bool m_sequinMode = false;
};

std::optional<CColorInfo> CBelrodSHCFile::Reader::PaletteColor(int index) const
{
    const auto found = m_patternColours.find(index);
    if (found != m_patternColours.end())
        return found->second;
    return m_document.PaletteColor(index);
}

void CBelrodSHCFile::Reader::ReadNeedlePatterns()
{
    const std::filesystem::path needleFile = schiffli::FindCompanion(m_path, ".npf");
    const auto bytes = ReadBytes(needleFile);
    if (!bytes) {
        TellOpenError(needleFile);
        return;
    }
    for (const schiffli::DecodedNeedlePattern& decoded : schiffli::DecodeNeedlePatterns(*bytes)) {
        CColorInfo colour = m_document.PaletteColor(decoded.paletteIndex).value_or(CColorInfo());
        colour.SetNeedlePattern(&decoded.pattern);
        m_patternColours[decoded.paletteIndex] = std::move(colour);
    }
    m_readNeedleFile = true;
}

void CBelrodSHCFile::Reader::GiveColours()
{
    for (const auto& entry : m_patternColours)
        m_document.FindColor(entry.second);
    if (m_readNeedleFile)
        m_document.ColorsChanged();
    if (m_colour)
        m_document.SetCurrentColor(*m_colour);
}

void CBelrodSHCFile::Reader::StartBlock(std::uint32_t number)
{
    auto design = std::make_unique<CDesign>();
    design->SetName(kDesignBlockTitle);
    auto marker = std::make_unique<CDesignBlock>();
    marker->SetValue(static_cast<std::int32_t>(number));
    design->AddChild(std::move(marker));
    m_design = design.get();
    m_blocks.push_back({number, std::move(design)});
    m_run.assign(1, CExpandedPoint(kJumpFunction, CPoint2D(0, 0)));
}

void CBelrodSHCFile::Reader::EndBlock()
{
    FlushRun();
    m_design = nullptr;
}

void CBelrodSHCFile::Reader::AddObject(std::unique_ptr<COutlines> object)
{
    m_design->AddChild(std::move(object));
}

void CBelrodSHCFile::Reader::FlushRun()
{
    const int shift = m_patternStart - m_needleStart;
    if (shift != m_shift) {
        m_x += static_cast<double>(kNeedlePitch) * (shift - m_shift);
        m_shift = shift;
    }
    if (m_run.empty())
        return;
    for (CExpandedPoint& point : m_run) {
        m_x += point.GetPoint2D().x;
        m_y += point.GetPoint2D().y;
        point.SetPoint2D(CPoint2D(m_x, m_y));
    }
    const bool onlyJumps = std::all_of(m_run.begin(), m_run.end(),
        [](const CExpandedPoint& point) { return point.GetFunctionCode() == kJumpFunction; });
    if (onlyJumps) {
        // Moves alone make no object: the next run starts where they ended.
        m_run.assign(1, CExpandedPoint(kJumpFunction, CPoint2D(0, 0)));
        return;
    }
    const int before = m_design->GetChildCount();
    CExpToWf().Convert(m_run, *m_design, true);
    m_run.clear();
    if (!m_colour)
        return;
    // Every object of the run sews with the needle pattern that was current for it.
    for (int i = before; i < m_design->GetChildCount(); ++i)
        m_design->GetChild(i)->SetColorInfo(&*m_colour, 0);
}

void CBelrodSHCFile::Reader::AddBorer(const MachineRecord& record)
{
    FlushRun();
    m_x += record.X();
    m_y += record.Y();
    auto borer = std::make_unique<CBorer>();
    borer->SetCenter(m_x, m_y);
    borer->SetWidth(m_borerSize);
    borer->GenerateStitches(0);
    AddObject(std::move(borer));
}

void CBelrodSHCFile::Reader::AddComment(const MachineRecord& record)
{
    FlushRun();
    const int line = record.b[2];
    if (!m_commentsRead) {
        m_commentLines
            = schiffli::ReadCommentLines(schiffli::FindCompanion(m_path, ".cmn")).value_or(std::vector<std::string>());
        m_commentsRead = true;
    }
    if (line < 1 || line > static_cast<int>(m_commentLines.size()))
        return;
    const std::string& text = m_commentLines[static_cast<std::size_t>(line - 1)];
    auto comment = std::make_unique<CComment>();
    comment->SetText(text);
    comment->SetCode(static_cast<std::uint8_t>(line - schiffli::kCommentLineOffset));
    comment->SetArgument(record.Y());
    AddObject(std::move(comment));
}

void CBelrodSHCFile::Reader::ChangePattern(const MachineRecord& record)
{
    FlushRun();
    const int number = record.Word();
    // A pattern number past the palette names no colour: the current one stays.
    std::optional<CColorInfo> colour = number == 0 ? std::nullopt : PaletteColor(number - 1);
    if (colour) {
        const CNeedlePattern* pattern = colour->GetNeedlePattern();
        m_patternStart = pattern ? pattern->GetFirstUsedPosition() + 1 : 1;
        m_colour = std::move(colour);
    }
    // The record holds only the low byte of the needle start: of the starts that end in it, the one nearest the
    // pattern's own is meant, so that patterns beginning past position 255 stay in place.
    const auto offset = static_cast<std::int8_t>(static_cast<std::uint8_t>(m_patternStart - record.b[4]));
    m_needleStart = m_patternStart - offset;
}

void CBelrodSHCFile::Reader::ReadBlockRecord(const MachineRecord& record)
{
    switch (record.code) {
    case rec::kMove:
    case rec::kSuspension:
        AddPoint(kJumpFunction, record);
        break;
    case rec::kStitch:
    case rec::kBoreStitch:
    case rec::kQuickStitch:
        AddPoint(m_sequinMode ? kSequinFunction : kStitchFunction, record);
        break;
    case rec::kSequinStitch:
    case rec::kMarkerStitch:
        AddPoint(kStitchFunction, record);
        break;
    case rec::kBore:
    case rec::kStitchBore:
        AddBorer(record);
        break;
    case rec::kComment:
        AddComment(record);
        break;
    case rec::kEnd:
        m_lastBlockEnd = m_index;
        EndBlock();
        break;
    case rec::kStop: {
        FlushRun();
        auto stop = std::make_unique<CStop>();
        stop->SetValue(static_cast<std::int16_t>(record.Word()));
        AddObject(std::move(stop));
        break;
    }
    case rec::kPragma:
        if (record.b[2] == kSequinOn || record.b[2] == kSequinOff) {
            m_sequinMode = record.b[2] == kSequinOn;
        } else {
            FlushRun();
            auto pragma = std::make_unique<CPragma>();
            pragma->SetValue(record.b[2]);
            AddObject(std::move(pragma));
        }
        break;
    case rec::kSpeed: {
        FlushRun();
        auto speed = std::make_unique<CSpeed>();
        speed->SetSpeed(record.Word());
        AddObject(std::move(speed));
        break;
    }
    case rec::kBoreSize:
        m_borerSize = record.b[2];
        break;
    case rec::kNeedlePattern:
        ChangePattern(record);
        break;
    default:
        break;
    }
}

void CBelrodSHCFile::Reader::ReadBlocks(const std::vector<MachineRecord>& records)
{
    for (m_index = 0; m_index < static_cast<std::ptrdiff_t>(records.size()); ++m_index) {
        const MachineRecord& record = records[static_cast<std::size_t>(m_index)];
        if (m_design)
            ReadBlockRecord(record);
        else if (record.code == rec::kDesign)
            StartBlock(record.Number());
    }
    // A block that the file ends inside keeps what it read.
    if (m_design)
        EndBlock();
}

std::unique_ptr<CDesign> CBelrodSHCFile::Reader::TakeBlock(std::uint32_t number)
{
    const auto found = std::find_if(
        m_blocks.begin(), m_blocks.end(), [&](const Block& block) { return block.design && block.number == number; });
    return found == m_blocks.end() ? nullptr : std::move(found->design);
}

std::vector<std::unique_ptr<CDesign>> CBelrodSHCFile::Reader::BuildRepeat(
    const std::vector<MachineRecord>& records, std::size_t start)
{
    // The open repeats, innermost last; the first is the output.
    std::vector<std::vector<std::unique_ptr<CDesign>>> open(1);
    for (std::size_t i = start + 1; i < records.size(); ++i) {
        const MachineRecord& record = records[i];
        if (record.code == rec::kCall) {
            if (auto design = TakeBlock(record.Number()))
                open.back().push_back(std::move(design));
        } else if (record.code == rec::kRepeat) {
            open.emplace_back();
        } else if (record.code == rec::kEnd) {
            if (open.size() == 1)
                break;
            auto closed = std::move(open.back());
            open.pop_back();
            std::move(closed.begin(), closed.end(), std::back_inserter(open.back()));
        }
    }
    // Repeats that the file leaves open hand their designs out as if closed.
    while (open.size() > 1) {
        auto closed = std::move(open.back());
        open.pop_back();
        std::move(closed.begin(), closed.end(), std::back_inserter(open.back()));
    }
    return std::move(open.front());
}

std::vector<std::unique_ptr<CDesign>> CBelrodSHCFile::Reader::AllBlocks()
{
    std::vector<std::unique_ptr<CDesign>> designs;
    for (Block& block : m_blocks)
        designs.push_back(std::move(block.design));
    return designs;
}

bool CBelrodSHCFile::ReadFile(const std::filesystem::path& path, bool warn)
{
    if (!warn)
        m_hasNeedleFile = false;
    m_path = path;
    // A save stopped while its three files took their names is completed first, so they are read as one set.
    if (!FinishReplacingTogether(path))
        CurrentPrompts().Tell("The last save of this design did not finish: " + path.string(), PromptIcon::Warning);
    auto bytes = ReadBytes(path);
    if (!bytes) {
        TellOpenError(path);
        m_data.clear();
        return false;
    }
    m_data = std::move(*bytes);
    std::error_code error;
    if (warn)
        m_hasNeedleFile = std::filesystem::exists(schiffli::FindCompanion(path, ".npf"), error);
    return true;
}

bool CBelrodSHCFile::ReadDesign(
    std::vector<std::uint8_t> data, const std::filesystem::path& path, std::vector<std::unique_ptr<CDesign>>& designs)
{
    m_data = std::move(data);
    m_path = path;
    std::error_code error;
    m_hasNeedleFile = std::filesystem::exists(schiffli::FindCompanion(path, ".npf"), error);
    return ReadDesign(designs);
}

bool CBelrodSHCFile::ReadDesign(std::vector<std::unique_ptr<CDesign>>& designs)
{
    if (m_data.empty() || !m_document)
        return false;
    Reader reader(*m_document, m_path);
    if (m_hasNeedleFile)
        reader.ReadNeedlePatterns();
    const std::vector<MachineRecord> records = SplitRecords(m_data);
    if (!HasHeader(records))
        return false;
    reader.ReadBlocks(records);

    const auto repeat
        = std::find_if(records.begin(), records.end(), [](const MachineRecord& r) { return StartsRepeat(r.code); });
    std::vector<std::unique_ptr<CDesign>> placed;
    if (repeat == records.end()) {
        placed = reader.AllBlocks();
    } else {
        const auto at = repeat - records.begin();
        if (at < reader.LastBlockEnd())
            return false;
        placed = reader.BuildRepeat(records, static_cast<std::size_t>(at));
    }
    reader.GiveColours();
    for (auto& design : placed) {
        // The block marker only tied the design to its number in the file.
        for (int i = design->GetChildCount() - 1; i >= 0; --i) {
            if (dynamic_cast<const CDesignBlock*>(design->GetChild(i)))
                design->TakeChild(design->GetChild(i));
        }
        designs.push_back(std::move(design));
    }
    return true;
}

} // namespace corvantia
