#ifndef CORVANTIA_TOOLS_BLOCKCONVERTER_FILES_OBJECTRECORDFILE_H
#define CORVANTIA_TOOLS_BLOCKCONVERTER_FILES_OBJECTRECORDFILE_H

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace corvantia::kestrol {

/// The 102-byte head of an object design file.
#pragma pack(push, 1)
struct ObjectFileHeader {
    std::uint8_t kind = 0; ///< 11
    std::uint8_t version = 0; ///< 30 or 40
    std::int16_t originX1 = 0;
    std::int16_t originY1 = 0;
    std::int16_t originX2 = 0;
    std::int16_t originY2 = 0;
    std::array<std::uint8_t, 2> unused{};
    std::array<char, 78> name{};
    double scale = 0.0;
    std::int32_t stitchFileSize = 0;

    std::int32_t OriginX() const { return originX1 + originX2; }
    std::int32_t OriginY() const { return originY1 + originY2; }
};
#pragma pack(pop)
static_assert(sizeof(ObjectFileHeader) == 102);

/// An object design file held whole in memory: a 102-byte head, then records each framed by its body length
/// before and after it. Loading brings version-30 files to the current layout. A 200000-byte work area holds the
/// point lists that the object reader fills.
class CObjectRecordFile {
public:
    static constexpr std::int32_t kHeaderSize = 102;
    static constexpr std::int32_t kGrowth = 100000;
    static constexpr std::int32_t kWorkAreaSize = 200000;
    static constexpr std::uint8_t kFileKind = 11;
    static constexpr std::uint8_t kOldVersion = 30;
    static constexpr std::uint8_t kCurrentVersion = 40;
    static constexpr std::int32_t kObjectBodyMinimum = 68;
    static constexpr std::int32_t kSingleStitchBody = 16;
    static constexpr std::int32_t kOldSingleStitchBody = 40;

    /// Loads the file when a path is given.
    explicit CObjectRecordFile(const char* path = nullptr);
    CObjectRecordFile(const CObjectRecordFile&) = delete;
    CObjectRecordFile& operator=(const CObjectRecordFile&) = delete;

    /// Reads the whole file and converts it to the current version; a file whose records run past its end is
    /// refused, leaving nothing held.
    void Load(const char* path);
    void Create() { CreateSized(kGrowth); }
    void CreateSized(std::int32_t bytes);
    void Free();

    int IsLoaded() const { return m_capacity > 0 ? 1 : 0; }
    std::int32_t GetSize() const { return m_size; }
    std::int32_t GetPosition() const { return m_position; }
    std::int32_t GetCapacity() const { return m_capacity; }
    int Seek(std::int32_t position);
    void SeekToEnd() { m_position = m_size; }
    int Truncate(std::int32_t size);

    /// A read of a fixed size: 1 when it starts within the data (it may take zero bytes from behind the data, but
    /// never passes the block), else 0 with nothing changed.
    int Read(void* bytes, std::int32_t count);
    int ReadByte(std::uint8_t& v) { return Read(&v, 1); }
    int ReadShort(std::int16_t& v) { return Read(&v, 2); }
    int ReadInt(std::int32_t& v) { return Read(&v, 4); }
    /// Reads 102 bytes as a header, moving an old name at 56 to its field at 12.
    int ReadHeaderBytes(ObjectFileHeader& header);
    /// 1 when the data grew to take the bytes; 0 when the position is negative or growing failed.
    int Write(const void* bytes, std::int32_t count);
    int WriteByte(std::int32_t v) { return Write(&v, 1); }
    int WriteShort(std::int32_t v) { return Write(&v, 2); }
    int WriteInt(std::int32_t v) { return Write(&v, 4); }
    static void CopyBytes(CObjectRecordFile& source, CObjectRecordFile& target, std::int32_t count);

    int NextRecord();
    int PreviousRecord();
    /// From the first record (origin 0), the end (2) or the position (1); 1 when the position moved.
    int SeekRecord(std::int32_t count, std::int16_t origin);
    /// Reads the header at offset 0, the position kept; 1 for an object design file of version 30 or 40.
    int ReadHeader(ObjectFileHeader& header);
    std::uint8_t GetVersion();
    void ConvertToCurrent();

    // The object reader: one record at a time into the state below and the work area's lists.

    static constexpr std::int32_t kObjectHeadSize = 68;
    static constexpr std::int32_t kParamsSize = 158;
    static constexpr std::int32_t kObjectMarker = 123456789;
    /// Ends a group of points in a list; the outline list knows a second one.
    static constexpr std::int16_t kGroupEnd = -30000;
    static constexpr std::int16_t kOutlineGroupEnd = -31000;

    /// Reads a 68-byte object head and maps its stored type; 0 for a short read or a wrong marker.
    int ReadObjectHead(std::array<std::uint8_t, 68>& head);
    int ReadSingleStitch();
    /// Reads the parameter record and the lists of `objectType`, then tidies the parameters; 0 for a short read,
    /// a list that would not fit its place in the work area, or a type without a layout.
    int ReadObject();
    /// Reads the record at the position and leaves the position after it.
    int ReadNextRecord();
    /// The stitch range of the record at the position, which stays.
    int PeekStitchRange(std::int32_t& first, std::int32_t& last);
    int ReadPairs(std::span<std::int16_t> list, std::int32_t n);
    int ReadBytes(std::span<std::uint8_t> list, std::int32_t n);
    int ReadShorts(std::span<std::int16_t> list, std::int32_t n);
    void ClampParams();
    void CloseFlagGroups(std::int32_t n, std::int16_t type);

    /// A 16-bit value of the parameter record.
    std::int16_t Param(std::size_t offset) const;
    void SetParam(std::size_t offset, std::int16_t value);
    float ParamFloat(std::size_t offset) const;
    void SetParamFloat(std::size_t offset, float value);

    std::int16_t objectType = 0;
    std::int16_t kindNumber = 0;
    std::int16_t stitchX = 0;
    std::int16_t stitchY = 0;
    std::int16_t stitchCode = 0;
    std::int16_t stitchFlag = 0;
    std::array<std::uint8_t, 158> params{};
    std::int16_t storedType = 0;
    std::int32_t hasObject = 0;

    /// The work area's lists, at their fixed places.
    std::span<std::int16_t> FurtherList() { return Shorts(0, 30030); }
    std::span<std::int16_t> ExtraList() { return Shorts(60060, 20020); }
    std::span<std::int16_t> OutlineList() { return Shorts(100100, 5010); }
    std::span<std::int16_t> SecondRailList() { return Shorts(110120, 5010); }
    std::span<std::int16_t> KeyPointList() { return Shorts(120140, 5010); }
    std::span<std::uint8_t> OutlineFlags() { return Bytes(130160, 5010); }
    std::span<std::uint8_t> SecondRailFlags() { return Bytes(135170, 5010); }
    std::span<std::int16_t> WidthList() { return Shorts(140180, 5010); }
    std::span<std::uint8_t> FurtherFlags() { return Bytes(150200, 49800); }

private:
    bool Grow();
    int ReadColumnLists(std::int32_t n);
    int ReadRunLists(std::int32_t n);
    int ReadFillLists(std::int32_t n);
    int ReadCurveLists(std::int32_t n);
    int ReadOutlineLists(std::int32_t n);
    int ReadOptionalExtra();
    void TakeEndsAsKeyPoints(std::int32_t n);
    /// True when every record from the first runs whole to the end of the data.
    bool RecordsWhole();
    std::span<std::int16_t> Shorts(std::size_t offset, std::size_t count)
    {
        return {reinterpret_cast<std::int16_t*>(m_workArea.data() + offset), count};
    }
    std::span<std::uint8_t> Bytes(std::size_t offset, std::size_t count) { return {m_workArea.data() + offset, count}; }

    /// Two-byte aligned, so that its lists of 16-bit values may be used in place.
    std::vector<std::uint8_t> m_workArea;
    std::int32_t m_capacity = 0;
    std::int32_t m_size = 0;
    std::int32_t m_position = 0;
    std::vector<std::uint8_t> m_block;
};

} // namespace corvantia::kestrol

#endif
