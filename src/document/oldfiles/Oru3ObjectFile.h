#pragma once

#include "platform/serial/Object.h"
#include "stitches/condensed/EmbData.h"
#include "stitches/expanded/ExpandedPoint.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvantia {

/// The streams of an open compound file, shared by whoever reads it.
using SharedStorage = std::shared_ptr<const std::map<std::string, std::vector<std::uint8_t>>>;

/// The run settings of an object record, converted.
struct ObjectRunParams {
    /// 0, 1 or 2; -1 when the record switches the run off or names no known style.
    int style = 0;
    int secondStyle = 0;
    double length = 0; ///< whole
    double stitchLength = 0; ///< to 0.1
    int count = 0;
};

/// The fill settings of an object record, converted; values are named by their place in the record.
struct ObjectFillParams {
    double float34 = 0; ///< whole
    int value38 = 0;
    bool switch17 = false; ///< bit 17 of the flag bytes
    bool switch8 = false; ///< bit 8 of the flag bytes
    double float49 = 0; ///< to 0.1
    double float53 = 0; ///< times 100, to 0.01
    double float61 = 0; ///< whole
    std::int32_t value65 = 0;
    std::int32_t value69 = 0;
};

/// The text layout of an object record, converted.
struct ObjectTextLayout {
    int kind = 0;
    bool kindSet = false; ///< the kind byte had its top bit set
    bool clockwise = false;
    double angle = 0; ///< radians, mathematical sense
    double float5 = 0; ///< times 100
    double float9 = 0; ///< times 100
    std::array<double, 3> heights{}; ///< times 100
    std::array<double, 3> densities{}; ///< to 0.1
};

/// The text parameters of an object record, converted.
struct ObjectTextParams {
    int style = -1;
    int secondStyle = -1;
    int value1 = 0;
    double float3 = 0; ///< to 0.1
    double value7 = 0;
    /// The display text of the alphabet found, or the name the record holds when no alphabet file was read.
    std::string alphabet;
    double float33 = 0; ///< times 100
    double value37 = 0;
    double float39 = 0; ///< to 0.1
    double value43 = 0;
    double float45 = 0; ///< times 100, taken down
    double float49 = 0; ///< times 100, taken down
    int value53 = 0; ///< plus 100
    int value55 = 0; ///< plus 100
    double value57 = 0;
    double value61 = 0;
    double value63 = 0;
    double value65 = 0;
};

/// The defaults that the records of an object file feed: the caller maps them onto its own design defaults.
struct ObjectDefaults {
    static constexpr std::uint32_t kTieFlags = 0x21;
    static constexpr std::uint32_t kFillFlag = 0x02;
    static constexpr std::size_t kTableEntries = 8;
    static constexpr int kUnusedEntry = 9;

    ObjectRunParams run;
    ObjectFillParams fill;
    ObjectTextParams text;
    std::uint32_t flags = 0;
    /// The order table: entries 0 to 7, those from the used count on marked unused (9) once text is read.
    std::array<int, kTableEntries> table{0, 1, 2, 3, 4, 5, 6, 7};
    int usedEntries = static_cast<int>(kTableEntries);
};

/// The placement values of the record read last.
struct ObjectPlacement {
    std::array<std::int16_t, 5> values{};
    std::uint8_t byte18 = 0;
    std::int16_t value19 = 0;
    std::int16_t value21 = 0;
    std::int16_t further1 = 0;
    std::int16_t further2 = 0;
};

/// The stitches of a stitch record: condensed records or expanded points, by the record's kind.
struct ObjectStitches {
    std::vector<std::unique_ptr<CEmbData>> condensed;
    std::vector<CExpandedPoint> expanded;
};

/// What the text parameters found of their alphabet.
namespace AlphabetStatus {
inline constexpr int kNone = 0;
inline constexpr int kFound = 1;
inline constexpr int kMissing = 2;
} // namespace AlphabetStatus

/// A design object file of the third program generation: a compound file whose stream "VARNO OBJECT" holds a
/// 7-byte file header and then objects, each a 7-byte header (byte 0 its kind) followed by records, each a 32-bit
/// little-endian length and that many bytes. The reader reads one record per call and converts it; which records
/// follow an object header is the caller's to decide. Without an open stream every reader does nothing.
class COru3ObjectFile : public CObject {
public:
    static constexpr const char* kStreamName = "VARNO OBJECT";
    static constexpr std::size_t kHeaderBytes = 7;
    /// The stitch record kinds.
    static constexpr int kCondensedKind = 1;
    static constexpr int kCondensedKind2 = 4;
    static constexpr int kExpandedKind = 2;
    static constexpr int kExpandedKind2 = 5;
    /// The run record kind whose styles are kept as they stand.
    static constexpr int kPlainRunKind = 3;

    /// Alphabets are looked for in the folder given, or without one in the shipped alphabets folder.
    explicit COru3ObjectFile(std::filesystem::path alphabetFolder = {});
    ~COru3ObjectFile() override;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

    bool HasStream() const { return m_stream != nullptr; }
    std::uint16_t Version() const { return m_version; }
    const std::string& Text() const { return m_text; }
    int AlphabetStatus() const { return m_alphabetStatus; }
    const ObjectPlacement& Placement() const { return m_placement; }

    /// Reads up to size bytes of the stream; the number read, 0 without a stream.
    std::size_t ReadBlock(std::uint8_t* buffer, std::size_t size);
    /// Reads a 7-byte header; false when no whole header is left.
    bool ReadObjectHeader(std::uint8_t* header);

    /// Above version 4 the run settings of the record for an object of the kind; older records leave them.
    void ReadRunParams(ObjectDefaults& defaults, int kind);
    /// Above version 4 the fill settings; above version 7 the used count of the order table as well.
    void ReadFillParams(ObjectDefaults& defaults);
    /// The layout of a text and its text, which becomes the reader's text.
    void ReadTextLayout(ObjectTextLayout& layout);
    /// The text parameters and their alphabet; the layout read last decides the spacing rule.
    void ReadTextParams(ObjectDefaults& defaults);
    void ReadPlacement();
    void ReadStitches(ObjectStitches& stitches, int kind);

protected:
    /// Opens the object stream of the storage and reads the file header, whose version sits at the offset given.
    bool OpenStorage(SharedStorage storage, std::size_t versionOffset);

private:
    /// The payload of the next record; nothing without a stream or when no length is left to read.
    std::optional<std::vector<std::uint8_t>> ReadRecord();
    std::string AlphabetText(const std::string& name);

    std::filesystem::path m_alphabetFolder;
    SharedStorage m_storage;
    const std::vector<std::uint8_t>* m_stream = nullptr;
    std::size_t m_position = 0;
    std::uint16_t m_version = 0;
    std::string m_text;
    int m_alphabetStatus = AlphabetStatus::kNone;
    int m_layoutKind = 0;
    ObjectPlacement m_placement;
};

/// An object file ".ziv" of the third generation: the version at offset 1 of the file header.
class CZivFile : public COru3ObjectFile {
public:
    using COru3ObjectFile::COru3ObjectFile;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

    static constexpr std::size_t kVersionOffset = 1;
    /// Opens the file when it is a compound file with an object stream; false otherwise.
    bool Open(const std::filesystem::path& path);
    bool OpenFromStorage(SharedStorage storage);
};

/// An object file ".oef": the version at offset 4 of the file header.
class COefFile : public COru3ObjectFile {
public:
    using COru3ObjectFile::COru3ObjectFile;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;

    static constexpr std::size_t kVersionOffset = 4;
    bool Open(const std::filesystem::path& path);
    bool OpenFromStorage(SharedStorage storage);
};

/// The compound file at the path; nothing when it is none.
SharedStorage OpenObjectStorage(const std::filesystem::path& path);

/// Whether the file is an object file of the third generation: a compound file with an object stream.
bool IsOlderObjectFile(const std::filesystem::path& path);

/// What opening such a file tells the user (the path fills "%s"): its records are read, but no designs are made
/// of them.
inline constexpr const char* kOlderObjectFileText
    = "The file %s holds design objects of an earlier program generation, which this version reads but cannot "
      "turn into designs.";

} // namespace corvantia
