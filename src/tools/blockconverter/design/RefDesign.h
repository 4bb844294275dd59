#ifndef CORVANTIA_TOOLS_BLOCKCONVERTER_DESIGN_REFDESIGN_H
#define CORVANTIA_TOOLS_BLOCKCONVERTER_DESIGN_REFDESIGN_H

/* The converter's design: an ordered list of analysed blocks with their stitches, the raw stitch list the
   conversion starts from, and the settings, summary, colour table and frames that its design files carry. */

#include "tools/blockconverter/records/AnalysedBlock.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace corvantia::kestrol {

class CObjectRecordFile;

struct ColourEntry {
    std::array<char, 10> code{};
    std::array<char, 20> text{};
    std::array<std::uint8_t, 6> extra6{};
    std::array<std::uint8_t, 4> extra4{};
    double threadLength = 0.0;
    std::int32_t stitchCount = 0;
    std::array<std::uint8_t, 30> extra30{};
};

inline constexpr int kColourTableSize = 20;

/// One frame of a design file. The container does not interpret frames: it keeps, copies, reads and writes them.
/// `n` counts the used entries of `pointsA`, `pointsB` and `texts`, `m` those of the 1000-entry arrays and `k`
/// those of `entries10`; the tenth `extension` value is the length of `data`.
struct FrameRecord {
    static constexpr int kPoints = 100;
    static constexpr int kCells = 1000;
    static constexpr int kEntries = 100;
    static constexpr int kTexts = 100;
    static constexpr int kTextBytes = 100;
    static constexpr int kEntryBytes = 10;
    static constexpr int kExtensions = 10;
    static constexpr int kDataBytes = 4096;

    std::int16_t n = 0;
    std::int16_t m = 0;
    std::int16_t value4 = 0;
    std::array<std::int16_t, kPoints> pointsA{};
    std::array<std::int16_t, kPoints> pointsB{};
    std::array<std::int16_t, 5> values5{};
    std::array<std::array<std::uint8_t, kEntryBytes>, kEntries> entries10{};
    std::int16_t k = 0;
    std::array<std::uint8_t, 18> block18{};
    std::array<std::uint8_t, kCells> bytesA{};
    std::array<std::uint8_t, kCells> bytesB{};
    std::array<std::int16_t, kCells> shorts{};
    std::array<std::int32_t, kCells> longsA{};
    std::array<std::int32_t, kCells> longsB{};
    std::array<std::int32_t, kCells> longsC{};
    std::array<std::int32_t, kCells> longsD{};
    std::uint8_t byte1 = 0;
    std::array<std::uint8_t, 10> block10{};
    std::array<std::uint8_t, 1740> block1740{};
    std::array<std::array<std::uint8_t, kTextBytes>, kTexts> texts{};
    std::array<std::uint8_t, 256> block256A{};
    std::array<std::uint8_t, 100> block100{};
    std::array<std::uint8_t, 256> block256B{};
    std::array<std::int32_t, kExtensions> extension{};
    std::array<std::uint8_t, kDataBytes> data{};

    bool operator==(const FrameRecord&) const = default;
};

class CRefDesign {
public:
    static constexpr const char* kSignature = "Strovane Design";
    static constexpr std::uint16_t kVersion = 11;
    static constexpr std::size_t kSettingsSize = 1288;
    static constexpr std::size_t kSummarySize = 256;

    CRefDesign();
    ~CRefDesign();
    CRefDesign(const CRefDesign&) = delete;
    CRefDesign& operator=(const CRefDesign&) = delete;

    /// Deletes every block and empties the raw stitches and the frames.
    void Clear();
    void SetProgressCallback(std::function<void(double)> callback) { m_progress = std::move(callback); }
    void ReportProgress(double value) const;

    int GetBlockCount() const { return int(m_blocks.size()); }
    /// Block i; the index must be valid.
    AnalysedBlock* GetBlock(int i) const { return m_blocks[std::size_t(i)].get(); }
    int GetStitchCount(int i) const;
    int GetTotalStitchCount() const;
    StitchPoint GetStitch(int i, int j) const;
    StitchPoint GetFirstStitch() const { return GetStitch(0, 0); }
    StitchPoint GetLastStitch() const;
    StitchPoint GetLastStitchOfBlock(int i) const;
    void GetLastPoint(float& x, float& y) const;
    int GetGlobalIndex(int i, int j) const;
    void StepForward(int& i, int& j) const;
    void StepBack(int& i, int& j) const;
    void LastPosition(int& i, int& j) const;
    std::uint8_t GetStitchSpare(int i, int j) const { return GetStitch(i, j).spare; }
    std::uint8_t GetLastStitchSpare() const { return GetLastStitch().spare; }
    std::uint8_t GetBlockCode(int i) const;
    int IsFunctionBlock(int i) const;
    void SetStitch(int i, int j, float x, float y, std::uint8_t code);
    void SetLastStitch(float x, float y, std::uint8_t code);
    void InsertStitch(int i, int j, float x, float y, std::uint8_t code);
    void DeleteStitch(int i, int j);
    void AddFunctionBlock(float x, float y, std::uint8_t code);
    void InsertFunctionBlock(int i, float x, float y, std::uint8_t code);
    /// Moves the blocks of another design in at i, in their order; the other design is left without blocks.
    void InsertBlocksFrom(int i, CRefDesign& source);
    void CopyBlocks(const CRefDesign& source, int from, int to);
    void CopyBlock(const CRefDesign& source, int i);
    void DuplicateBlock(int i);
    void TransformBlock(
        double angle, double scaleX, double scaleY, bool mirrorX, bool mirrorY, float centreX, float centreY, int i);
    void MoveBlock(float dx, float dy, int i);
    void MoveToOrigin();
    void ReverseBlock(int i);
    int IsBlockMarked(int i) const;
    void SetBlockMarked(int i, bool on);
    void DeleteBlocks(int start, int end);
    void DeleteBlock(int i) { DeleteBlocks(i, i); }
    void DeleteAllBlocks() { DeleteBlocks(0, GetBlockCount() - 1); }
    void DeleteLastBlock() { DeleteBlocks(GetBlockCount() - 1, GetBlockCount() - 1); }
    void NormaliseStitchCodes();
    void NormaliseLastBlock();
    int AdvanceColour(int code, int index) const;

    /// Writes the design as a REF file; 1 when the file was written. The reserved value is kept and not used.
    int SaveRef(const std::string& path, int writeStitchFile, int reserved, int writeFrames, int writeSummaryAndColours,
        int blockOption);
    /// Replaces the design by the REF file's; 1 on success, 0 with the design partly filled when a section is
    /// missing or damaged.
    int LoadRef(const std::string& path);
    /// Builds the design from an object design file and the stitches of its stitch file; 1 on success. A missing
    /// or mismatching stitch file leaves the blocks without stitches and sets `StitchesInvalid`.
    int LoadForeign(const std::string& path);
    /// One block per record of the file, from its first record on; 0 only when there is no first record.
    int BuildBlocksFromObjects(CObjectRecordFile& file);
    /// Appends the raw stitches first .. last to the block when both lie within them.
    void CopyStitchRange(AnalysedBlock& block, std::int32_t first, std::int32_t last) const;
    /// LoadRef of a REF file image held in memory.
    int LoadRefImage(std::span<const std::uint8_t> bytes);
    /// Loads the numbered design that the file name of `path` gives in decimal: entry of the font pack
    /// "hfont.pak" in the path's folder, or without a pack the path itself, or for numbers above 255 the file
    /// named by the number in hexadecimal with the extension "ref", which `path` then names. 1 when loaded.
    int LoadRefFromPack(std::string& path);

    /// Turns the raw stitches into blocks through the stitch analysis; the analysis's result.
    int RunConversion();

    std::vector<std::unique_ptr<AnalysedBlock>>& Blocks() { return m_blocks; }
    PointList& RawStitches() { return m_rawStitches; }
    /// The frames of section 1004; frames are large, so each is held on its own.
    std::vector<std::unique_ptr<FrameRecord>>& Frames() { return m_frames; }
    const std::vector<std::unique_ptr<FrameRecord>>& Frames() const { return m_frames; }

    std::int32_t StitchesInvalid = 0;
    std::string signature = kSignature;
    std::uint16_t version = kVersion;
    std::array<std::uint8_t, kSettingsSize> settings{};
    std::array<std::uint8_t, kSummarySize> summary{};
    std::array<std::int32_t, 20> EntryValues{};
    std::array<std::int32_t, 10> ExtraValues{};
    std::int32_t ColourTableValue = 0;
    std::array<ColourEntry, kColourTableSize> colours{};
    std::string sourcePath;
    std::string DesignName;
    std::int32_t Code8IsColourChange = 1;
    double Scale = 1.0;
    std::int32_t OriginX = 0;
    std::int32_t OriginY = 0;
    std::array<std::int32_t, 5> writerOptions{};
    std::int16_t ObjectKind = 0;

private:
    bool ValidBlock(int i) const { return i >= 0 && i < GetBlockCount(); }
    bool ValidStitch(int i, int j) const;
    void NormaliseFrom(int firstBlock, StitchPoint previous);

    std::vector<std::unique_ptr<AnalysedBlock>> m_blocks;
    PointList m_rawStitches;
    std::vector<std::unique_ptr<FrameRecord>> m_frames;
    std::function<void(double)> m_progress;
};

} // namespace corvantia::kestrol

#endif
