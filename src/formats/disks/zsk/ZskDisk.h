#pragma once

#include "formats/disks/FDisk.h"
#include "formats/zsk/ZskStitchData.h"

#include <array>

namespace corvantia {

/// The directory block, the block chain table and the block-use flags of a ZSK floppy, held in memory.
struct CZSKDir {
    static constexpr int kBlocks = 640;
    static constexpr int kSystemBlocks = 9;
    static constexpr int kBlockSize = 1024;
    static constexpr int kTableSize = 2 * kBlocks;
    static constexpr int kRecordSize = 20;

    std::array<bool, kBlocks> used{};
    std::array<std::uint8_t, kBlockSize> directory{};
    std::array<std::uint8_t, kTableSize> table{};

    int Next(int block) const;
    void SetNext(int block, int next);
    int Files() const;
    /// Byte offset of file record k in the directory block.
    int RecordOffset(int k) const;
    /// Marks the system blocks and every block of every file's chain.
    void MarkUsed();
};

/// A ZSK machine floppy: 1 KB blocks chained through a table and designs named by number, and ZSK stitch files
/// at any path. Colour changes take their needles from the needle table.
class CZSK final : public CFDisk {
public:
    int Format(int drive) override;
    int ReadDirectory(int drive, std::vector<CIXDirEntry*>& entries) override;
    int ReadDesign(int drive, std::vector<std::uint8_t>& expanded, std::vector<std::uint8_t>& condensed,
        const CIXDirEntry& entry, bool fromFile) override;
    int DeleteDesign(int drive, const CIXDirEntry& entry) override;
    /// "ZSK Options": the needle dialog on this disk's needle table.
    int ShowOptions(int drive, bool hideCancel) override;
    bool HasOptions() const override { return true; }
    int DetectFormat(int drive) override;

    ZskNeedleTable& Needles() { return m_needles; }
    /// The needles of the colour changes met by the last read, starting with the first colour's.
    const std::vector<std::uint8_t>& GetNeedleSequence() const { return m_needleSequence; }
    /// A design number from 1 to 999, with at most three characters.
    static bool IsValidName(const std::string& name, int* number = nullptr);
    int FreeBlocks() const;

protected:
    int WriteTargetDesign(int drive, int reserved, const std::string& name, bool toFile) override;

private:
    /// Opens "ZSK Options" on the needle table; false when the user cancelled it, the table left as it was.
    bool EditNeedles();
    int ReadBlock(int drive, int block, std::uint8_t* out);
    int WriteBlock(int drive, int block, const std::uint8_t* bytes);
    /// Reads the chain table and the directory block; the listed entries stay as they are.
    int LoadTables(int drive);
    /// Reads them and lists the entries anew.
    int LoadDirectory(int drive);
    int WriteBack(int drive);
    int FindRecord(int number) const;
    int RemoveRecord(int drive, int k);
    int CreateFile(int number, int length, std::vector<int>& blocks);
    std::vector<std::uint8_t> EncodeTarget();

    CZSKDir m_dir;
    std::vector<std::unique_ptr<CIXDirEntry>> m_entries;
    ZskNeedleTable m_needles;
    std::vector<std::uint8_t> m_needleSequence{1};
};

} // namespace corvantia
