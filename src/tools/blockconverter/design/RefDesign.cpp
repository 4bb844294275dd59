/*
 * Edits and queries an ordered list of stitch blocks, addressing a stitch by its block number and
 * its position in that block. Lookups such as GetStitch answer a bad position with a default
 * stitch, and edits such as SetStitch ignore it. Whether a move counts as long depends on the
 * stitch before it, even across blocks, so adding a function block re-chooses the codes, while the
 * other edits leave that to a call of NormaliseStitchCodes. RunConversion hands the raw stitches
 * to the analyser, which works on the same block list.
 */
#include "tools/blockconverter/design/RefDesign.h"

#include "tools/blockconverter/analysis/StitchAnalyser.h"
#include "tools/blockconverter/records/Rounding.h"
#include "tools/blockconverter/records/StitchCodes.h"

#include <bit>

namespace corvantia::kestrol {

namespace {

/// The scale in the settings area follows three integers and the 260-character name.
constexpr std::size_t kSettingsScaleOffset = 272;
/// The widest move of one stitch that the one-byte form of a stitch file holds.
constexpr int kLongestShortMove = 120;
// The two limits are not mirror images: a move of -125 is still short, while one of +125 is long.
constexpr int kLongestShortMoveBack = -127;

} // namespace

CRefDesign::CRefDesign()
{
    // The bytes go in lowest first whatever the host's byte order. The default 1.0 has the bit
    // pattern 3FF0000000000000, so offsets 272 to 277 get zero, 278 gets F0 and 279 gets 3F.
    const std::uint64_t scale = std::bit_cast<std::uint64_t>(Scale);
    for (std::size_t i = 0; i < 8; ++i)
        settings[kSettingsScaleOffset + i] = std::uint8_t(scale >> (8 * i));
}

CRefDesign::~CRefDesign()
{
    Clear();
}

// The settings, summary, colour table and names survive this call.
void CRefDesign::Clear()
{
    for (auto& block : m_blocks)
        if (block)
            block->Clear();
    m_blocks.clear();
    m_rawStitches.clear();
    m_frames.clear();
}

void CRefDesign::ReportProgress(double value) const
{
    if (m_progress)
        m_progress(value);
}

bool CRefDesign::ValidStitch(int i, int j) const
{
    // The sign of j is tested before the cast, because a negative value would turn into a huge
    // unsigned one.
    return ValidBlock(i) && j >= 0 && std::size_t(j) < m_blocks[std::size_t(i)]->stitches.size();
}

int CRefDesign::GetStitchCount(int i) const
{
    return ValidBlock(i) ? int(m_blocks[std::size_t(i)]->stitches.size()) : 0;
}

int CRefDesign::GetTotalStitchCount() const
{
    int total = 0;
    for (const auto& block : m_blocks)
        total += int(block->stitches.size());
    return total;
}

StitchPoint CRefDesign::GetStitch(int i, int j) const
{
    return ValidStitch(i, j) ? m_blocks[std::size_t(i)]->stitches[std::size_t(j)] : StitchPoint{};
}

// An empty design asks for block -1 and gets a default stitch. So does a design whose last block
// has no stitches, as earlier blocks are not searched.
StitchPoint CRefDesign::GetLastStitch() const
{
    return GetLastStitchOfBlock(GetBlockCount() - 1);
}

StitchPoint CRefDesign::GetLastStitchOfBlock(int i) const
{
    return GetStitch(i, GetStitchCount(i) - 1);
}

void CRefDesign::GetLastPoint(float& x, float& y) const
{
    const StitchPoint last = GetLastStitch();
    x = last.x;
    y = last.y;
}

// Counts from 1 over the whole design: with blocks of 5 and 3 stitches, position (1, 2) gives 1 +
// 2 + 5 = 8. j itself is not checked.
int CRefDesign::GetGlobalIndex(int i, int j) const
{
    int index = 1 + j;
    for (int k = 0; k < i && k < GetBlockCount(); ++k)
        index += GetStitchCount(k);
    return index;
}

// Passes over blocks without stitches. At the last stitch i and j stay unchanged, so a caller's
// loop must detect the end by comparing positions.
void CRefDesign::StepForward(int& i, int& j) const
{
    if (!ValidBlock(i))
        return;
    if (j + 1 < GetStitchCount(i)) {
        ++j;
        return;
    }
    for (int next = i + 1; next < GetBlockCount(); ++next)
        if (GetStitchCount(next) > 0) {
            i = next;
            j = 0;
            return;
        }
}

void CRefDesign::StepBack(int& i, int& j) const
{
    if (!ValidBlock(i))
        return;
    if (j > 0) {
        --j;
        return;
    }
    for (int previous = i - 1; previous >= 0; --previous)
        if (GetStitchCount(previous) > 0) {
            i = previous;
            j = GetStitchCount(previous) - 1;
            return;
        }
}

// An empty design gives (-1, -1), which ValidStitch rejects, so SetLastStitch then does nothing.
void CRefDesign::LastPosition(int& i, int& j) const
{
    i = GetBlockCount() - 1;
    j = GetStitchCount(i) - 1;
}

std::uint8_t CRefDesign::GetBlockCode(int i) const
{
    return ValidBlock(i) ? m_blocks[std::size_t(i)]->functionCode : 0;
}

int CRefDesign::IsFunctionBlock(int i) const
{
    return ValidBlock(i) && m_blocks[std::size_t(i)]->kind == AnalysedBlock::kSingle ? 1 : 0;
}

void CRefDesign::SetStitch(int i, int j, float x, float y, std::uint8_t code)
{
    if (!ValidStitch(i, j))
        return;
    AnalysedBlock& block = *m_blocks[std::size_t(i)];
    StitchPoint& stitch = block.stitches[std::size_t(j)];
    stitch.x = x;
    stitch.y = y;
    stitch.flag = code;
    // A single block holds its position and code a second time; GetBlockCode reads that copy, so
    // both must change together.
    if (block.kind == AnalysedBlock::kSingle) {
        block.position = {x, y};
        block.functionCode = code;
    }
}

void CRefDesign::SetLastStitch(float x, float y, std::uint8_t code)
{
    int i = 0, j = 0;
    LastPosition(i, j);
    SetStitch(i, j, x, y, code);
}

void CRefDesign::InsertStitch(int i, int j, float x, float y, std::uint8_t code)
{
    if (!ValidBlock(i) || j < 0)
        return;
    PointList& stitches = m_blocks[std::size_t(i)]->stitches;
    // A position past the end is padded with default stitches so that the new one lands exactly at
    // j: with 3 stitches and j = 5, positions 3 and 4 are filled in and the block ends with 6.
    if (std::size_t(j) > stitches.size())
        stitches.resize(std::size_t(j));
    stitches.insert(stitches.begin() + j, StitchPoint{x, y, code, 0});
}

// The block stays in the list even when its last stitch goes; StepForward and StepBack skip such
// empty blocks.
void CRefDesign::DeleteStitch(int i, int j)
{
    if (!ValidStitch(i, j))
        return;
    PointList& stitches = m_blocks[std::size_t(i)]->stitches;
    stitches.erase(stitches.begin() + j);
}

void CRefDesign::AddFunctionBlock(float x, float y, std::uint8_t code)
{
    auto block = std::make_unique<AnalysedBlock>();
    block->position = {x, y};
    block->functionCode = code;
    block->stitches.push_back({x, y, code, 0});
    m_blocks.push_back(std::move(block));
    NormaliseLastBlock();
}

void CRefDesign::InsertFunctionBlock(int i, float x, float y, std::uint8_t code)
{
    if (i < 0 || i > GetBlockCount())
        return;
    auto block = std::make_unique<AnalysedBlock>();
    block->position = {x, y};
    block->functionCode = code;
    block->stitches.push_back({x, y, code, 0});
    m_blocks.insert(m_blocks.begin() + i, std::move(block));
    // The stitch after the new block now starts its move from the new position, so its code may
    // change too.
    NormaliseStitchCodes();
}

void CRefDesign::InsertBlocksFrom(int i, CRefDesign& source)
{
    if (i < 0 || i > GetBlockCount() || &source == this)
        return;
    auto& moved = source.m_blocks;
    m_blocks.insert(m_blocks.begin() + i, std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
    // Moving leaves null pointers behind in the source list, which must not remain there as
    // blocks.
    moved.clear();
}

void CRefDesign::CopyBlocks(const CRefDesign& source, int from, int to)
{
    if (!source.ValidBlock(from) || !source.ValidBlock(to))
        return;
    // A range given backwards is copied backwards: from 4 to 2 appends blocks 4, 3 and 2.
    const int step = from <= to ? 1 : -1;
    for (int k = from;; k += step) {
        CopyBlock(source, k);
        if (k == to)
            break;
    }
}

void CRefDesign::CopyBlock(const CRefDesign& source, int i)
{
    if (!source.ValidBlock(i))
        return;
    // The copy is complete before the list grows, so a design can copy from itself. DuplicateBlock
    // relies on this, and its copy goes to the end of the list.
    auto copy = std::make_unique<AnalysedBlock>();
    copy->CopyFrom(*source.m_blocks[std::size_t(i)]);
    m_blocks.push_back(std::move(copy));
}

void CRefDesign::DuplicateBlock(int i)
{
    CopyBlock(*this, i);
}

void CRefDesign::TransformBlock(
    double angle, double scaleX, double scaleY, bool mirrorX, bool mirrorY, float centreX, float centreY, int i)
{
    if (ValidBlock(i))
        m_blocks[std::size_t(i)]->Transform(angle, scaleX, scaleY, mirrorX, mirrorY, centreX, centreY);
}

void CRefDesign::MoveBlock(float dx, float dy, int i)
{
    if (ValidBlock(i))
        m_blocks[std::size_t(i)]->Translate(dx, dy);
}

void CRefDesign::MoveToOrigin()
{
    if (m_blocks.empty())
        return;
    // The first stitch is held by value, since translating the first block would otherwise change
    // the offset used for the rest.
    const StitchPoint first = GetFirstStitch();
    for (auto& block : m_blocks)
        block->Translate(-first.x, -first.y);
}

// Only the entry and exit points change places; the order of the stitches stays.
void CRefDesign::ReverseBlock(int i)
{
    if (!ValidBlock(i) || IsFunctionBlock(i) || !m_blocks[std::size_t(i)]->geometry)
        return;
    BlockGeometry& g = *m_blocks[std::size_t(i)]->geometry;
    std::swap(g.entryPoint, g.exitPoint);
}

int CRefDesign::IsBlockMarked(int i) const
{
    return ValidBlock(i) && m_blocks[std::size_t(i)]->IsMarked() ? 1 : 0;
}

void CRefDesign::SetBlockMarked(int i, bool on)
{
    if (ValidBlock(i))
        m_blocks[std::size_t(i)]->SetMarked(on);
}

// Both ends are included. On an empty design DeleteAllBlocks passes (0, -1) and DeleteLastBlock
// (-1, -1), and the range test turns both away.
void CRefDesign::DeleteBlocks(int start, int end)
{
    if (start < 0 || start > end || end >= GetBlockCount())
        return;
    m_blocks.erase(m_blocks.begin() + start, m_blocks.begin() + end + 1);
}

// Re-chooses the short or long form of stitches and jumps from their rounded moves. Other codes
// keep their flag but still become the start of the next move.
void CRefDesign::NormaliseFrom(int firstBlock, StitchPoint previous)
{
    int px = RoundToShort(previous.x), py = RoundToShort(previous.y);
    for (int i = firstBlock; i < GetBlockCount(); ++i)
        for (StitchPoint& stitch : m_blocks[std::size_t(i)]->stitches) {
            const int x = RoundToShort(stitch.x), y = RoundToShort(stitch.y);
            // dy is taken the other way round, so a rise of 125 in y gives -125 and stays short,
            // while a fall of 125 becomes long.
            const int dx = x - px, dy = py - y;
            if (IsStitchCode(stitch.flag) || IsJumpCode(stitch.flag)) {
                const bool tooFar = dx > kLongestShortMove || dx < kLongestShortMoveBack || dy > kLongestShortMove
                    || dy < kLongestShortMoveBack;
                const bool plain = IsStitchCode(stitch.flag);
                stitch.flag = tooFar ? (plain ? kLongStitchCode : kLongJumpCode) : (plain ? kStitchCode : kJumpCode);
            }
            px = x;
            py = y;
        }
}

void CRefDesign::NormaliseStitchCodes()
{
    NormaliseFrom(0, StitchPoint{});
}

void CRefDesign::NormaliseLastBlock()
{
    // A lone block has no predecessor to measure from and keeps its codes.
    if (GetBlockCount() < 2)
        return;
    NormaliseFrom(GetBlockCount() - 1, GetLastStitchOfBlock(GetBlockCount() - 2));
}

// A colour change steps on and wraps from 19 to 0. A needle code instead selects its entry
// directly, needle 1 being index 0.
int CRefDesign::AdvanceColour(int code, int index) const
{
    if (code == kColourChangeCode && Code8IsColourChange) {
        ++index;
        return index >= kColourTableSize ? 0 : index;
    }
    if (IsNeedleCode(code))
        return NeedleOfCode(code) - 1;
    return index;
}

int CRefDesign::RunConversion()
{
    StitchAnalyser analyser;
    analyser.stitches = m_rawStitches;
    return analyser.Analyse(m_blocks);
}

} // namespace corvantia::kestrol
