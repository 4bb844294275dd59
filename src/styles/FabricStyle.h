#pragma once

#include "platform/serial/Object.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CPrjDefaults;

/// A named lettering style: a few values of its own and a complete set of project defaults, which it owns.
class CLetteringStyles : public CObject {
public:
    static constexpr int CurrentSchema = 1;
    static constexpr int kValueCount = 4;

    /// An empty style as the archive creates it to read one; it has no defaults until they are read.
    CLetteringStyles();
    /// A style with factory defaults, into which `defaults` are copied when given.
    explicit CLetteringStyles(const CPrjDefaults* defaults);
    CLetteringStyles(const CLetteringStyles&) = delete;
    CLetteringStyles& operator=(const CLetteringStyles&) = delete;
    ~CLetteringStyles() override;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    /// Its own part, then the defaults as an object.
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    void CopyFrom(const CLetteringStyles& other);

    std::string Text;
    std::vector<std::string> Texts;
    std::array<std::int32_t, kValueCount> Values{};
    std::unique_ptr<CPrjDefaults> Defaults;

protected:
    /// Runs the base part under its own schema, then puts the schema of the derived record back.
    void SerializeSchema(CArchive& ar, std::uint32_t ownSchema);
};

/// The kinds under which a style judges its alphabets (`CFabricStyleAlphabet::Number`), in the order the fabric
/// styles page lists them: stitched alphabets, mapped TrueType alphabets, the oldest alphabets, TrueType fonts.
namespace FabricAlphabetKind {
inline constexpr int kStitched = 0;
inline constexpr int kMapped = 1;
inline constexpr int kOldest = 2;
inline constexpr int kTrueType = 3;
} // namespace FabricAlphabetKind

/// One alphabet judged for a fabric.
class CFabricStyleAlphabet {
public:
    std::int32_t Enabled = 1;
    std::string Name;
    std::int32_t Number = 0;

    void SetEnabled(std::int32_t enabled) { Enabled = enabled; }
    const std::string& GetName() const { return Name; }
    void SetName(const std::string& name) { Name = name; }
    void Serialize(CArchive& ar);
};

/// The settings for sewing on one kind of fabric: project defaults, the values a multi-head machine takes
/// for it, and which alphabets suit it. One ".FAB" file per style in the fabric style folder.
class CFabricStyle : public CLetteringStyles {
public:
    static constexpr int CurrentSchema = 2;

    /// A style as the archive creates it to read one.
    CFabricStyle();
    /// A new style with the construction values, holding a copy of `defaults` when given.
    explicit CFabricStyle(const CPrjDefaults* defaults);
    ~CFabricStyle() override;

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    void Serialize(CArchive& ar) override;
    static const CRuntimeClass classRecord;

    const std::string& GetName() const { return Name; }
    /// The `Enabled` of the first alphabet of that name and number; 0 when none matches.
    std::int32_t FindAlphabet(const std::string& name, std::int32_t number) const;
    /// Writes the style under that name; asks before replacing an existing file. False when the file was
    /// not written, also when the user keeps the old one.
    bool SaveStyleFile(const std::string& name);
    /// Reads the style of that name, its alphabets in place of the ones held; false when the file is missing,
    /// damaged or of another kind, and then nothing changes. The autofeed values are not in the file.
    bool LoadFabricFile(const std::string& name);
    void CopyFrom(const CFabricStyle& other);

    std::int32_t GetColumnFeed() const { return ColumnFeed; }
    void SetColumnFeed(std::int32_t value) { ColumnFeed = value; }
    std::int32_t GetMaterialThickness() const { return MaterialThickness; }
    void SetMaterialThickness(std::int32_t value) { MaterialThickness = value; }
    std::int32_t GetThreadFeed() const { return ThreadFeed; }
    void SetThreadFeed(std::int32_t value) { ThreadFeed = value; }
    std::int32_t GetTrimType() const { return TrimType; }
    void SetTrimType(std::int32_t value) { TrimType = value; }
    std::int32_t GetTailLength() const { return TailLength; }
    void SetTailLength(std::int32_t value) { TailLength = value; }
    std::int32_t GetThreadBreakDetection() const { return ThreadBreakDetection; }
    void SetThreadBreakDetection(std::int32_t value) { ThreadBreakDetection = value; }
    std::int32_t GetBobbinBreakDetection() const { return BobbinBreakDetection; }
    void SetBobbinBreakDetection(std::int32_t value) { BobbinBreakDetection = value; }
    std::int32_t GetApplyAll() const { return ApplyAll; }
    std::int32_t GetAutofeedLowerLimit() const { return AutofeedLowerLimit; }
    void SetAutofeedLowerLimit(std::int32_t value) { AutofeedLowerLimit = value; }
    std::int32_t GetAutofeedUpperLimit() const { return AutofeedUpperLimit; }
    void SetAutofeedUpperLimit(std::int32_t value) { AutofeedUpperLimit = value; }
    std::int32_t GetSewSpeed() const { return SewSpeed; }
    void SetSewSpeed(std::int32_t value) { SewSpeed = value; }
    std::int32_t GetFeedMode() const { return FeedMode; }
    void SetFeedMode(std::int32_t value) { FeedMode = value; }
    std::int32_t GetAutofeedUpperLimitAdjust() const { return AutofeedUpperLimitAdjust; }
    void SetAutofeedUpperLimitAdjust(std::int32_t value) { AutofeedUpperLimitAdjust = value; }

    std::vector<CFabricStyleAlphabet> Alphabets;
    std::int32_t AutofeedLowerLimit = 1;
    std::int32_t AutofeedUpperLimit = 40;
    std::int32_t AutofeedUpperLimitAdjust = 0;
    std::int32_t FeedMode = 0;
    std::int32_t ApplyAll = 1;
    std::int32_t BobbinBreakDetection = 1;
    std::int32_t ThreadBreakDetection = 1;
    std::int32_t TailLength = 0;
    std::int32_t TrimType = 1;
    std::int32_t MaterialThickness = 3;
    std::int32_t SewSpeed = 1200;
    std::int32_t ThreadFeed = 100;
    std::int32_t ColumnFeed = 40;
    std::string Name;
    std::filesystem::path Folder;

private:
    /// The name, the machine values and the alphabets, as the style file and the object form keep them.
    void SerializeOwnValues(CArchive& ar);
};

/// The folder of the user's fabric styles.
std::filesystem::path FabricStyleFolder();

/// One style file of the fabric style folder, read: the file's name without its extension, and the style.
struct FabricStyleEntry {
    std::string fileName;
    std::unique_ptr<CFabricStyle> style;
};

/// Every ".FAB" file of the fabric style folder, in the order of their names, each read into a style of its own.
/// A file that cannot be read still has its entry: a new style with an empty name.
std::vector<FabricStyleEntry> LoadFabricStyles();
/// Removes the file of the style of that name; false when there is none or it stays.
bool DeleteFabricStyleFile(const std::string& name);

} // namespace corvantia
