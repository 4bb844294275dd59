#pragma once

#include "colors/Oru4Palette.h"
#include "generator/params/CrossStitchParams.h"
#include "generator/params/FillOutlineParams.h"
#include "generator/params/LetterParams.h"
#include "generator/params/StitchParam.h"
#include "platform/serial/Object.h"
#include "styles/Grid.h"
#include "styles/LetteringParams.h"
#include "styles/SpecialEffects.h"
#include "styles/StyleDefaults.h"
#include "styles/StyleSubRecords.h"
#include "styles/TieParams.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CArchive;
class CCustomID;
class CDecorativeParams;
class CPropManagerBase;
class CXArchive;

/// The folder of the user's fabric styles, and the file of one style in it.
std::filesystem::path FabricStylesFolder();
std::filesystem::path StyleFilePath(const std::string& name);

/// The exchange of one object kind's defaults without an object: the kind's own keys of `defaults`, with
/// the application's defaults at hand. The design objects register theirs.
using KindDefaultsExchange = void (*)(CPropManagerBase& manager, CPrjDefaults& defaults, CPrjDefaults* appDefaults);
void RegisterKindDefaultsExchange(int objectKind, KindDefaultsExchange exchange);
/// Some kinds make their new objects partly from members of the project rather than from the style. While the
/// defaults of such a kind meet a manager, its view holds those values in the style: `lay` puts them there and
/// returns what the style held in their place; `takeBack` stores edited ones in the project when values were
/// applied and gives the style its own values again. The page then shows what the next object of the kind gets.
struct KindStyleView {
    std::unique_ptr<CStyleDefaults> (*lay)(CPrjDefaults& defaults, int objectKind);
    void (*takeBack)(CPrjDefaults& defaults, int objectKind, bool applied, CStyleDefaults& held);
};
void RegisterKindStyleView(int objectKind, KindStyleView view);
/// The application's own defaults, which new documents start from; null until the application sets them.
void SetAppPrjDefaults(CPrjDefaults* defaults);

/// One entry of the design's colour table: the thread colour, how many colour steps use it, whether it is
/// locked, and its status flags (bit 0: its objects are shown).
class CActiveColors : public CColorInfo {
public:
    std::int32_t UseCount = 0;
    std::int32_t Locked = 0;
    std::int32_t StatusFlags = 0;
};

/// Writes or reads a colour table in the archive's direction; a count beyond the bytes left is refused.
void SerializeColorTable(CArchive& ar, std::vector<CActiveColors>& table);

/// Options of the vector conversion, kept in the "VectorOptions" settings file.
struct CVectorOptions {
    double MinHoleArea = 12.0;
    double MinObjectArea = 50.0;
    double SatinStitchTypeWidth = 60.0;
    double SingleLineWidth = 5.0;
    double TravelWalkThreshold = 20.0;
    std::int32_t GenerateTravelWalks = 1;
    double MinSingleLineWidth = 10.0;
};

/// Exchanges the vector conversion options with a keyed archive, in the archive's direction; a key the
/// archive lacks leaves its option as it was.
void ExchangeVectorOptions(CXArchive& archive, CVectorOptions& options);
/// Writes the options to the settings file of that name, in the user's settings folder or else the common
/// one; false when the file was not written.
bool SaveVectorOptions(const CVectorOptions& options, const std::string& name, bool userFolder);

/// Walk type codes of the defaults.
namespace WalkTypeCode {
inline constexpr int kNormal = 104;
inline constexpr int kBean = 105;
inline constexpr int kDecorative = 106;
inline constexpr int kJump = 107;
inline constexpr int kSequin = 108;
} // namespace WalkTypeCode

/// Fill pattern types of complex fills.
namespace FillPatternCode {
inline constexpr int kStandard = 207;
inline constexpr int kCustom = 208;
inline constexpr int kDecorative = 209;
inline constexpr int kStandardAlt = 210;
inline constexpr int kSequin = 213;
} // namespace FillPatternCode

/// A request to change the fill pattern type of the defaults.
struct FillPatternRequest {
    /// Who asks: a plain call, a complex fill, or a column or single line; the even modes also switch the
    /// decorative effects over, the odd ones open their editor.
    enum Mode { kPlain = 0, kFillEditor = 1, kFillSwitch = 2, kColumnEditor = 3, kColumnSwitch = 4 };

    int type = FillPatternCode::kStandard;
    const CCustomID* firstId = nullptr;
    /// The page that asked; told when the defaults pick a pattern themselves.
    class IFillPatternPage* page = nullptr;
    const CCustomID* secondId = nullptr;
    int mode = kPlain;
};

/// The page that requested a fill pattern change.
class IFillPatternPage {
public:
    /// Sent when the defaults picked the first custom pattern of the library.
    static constexpr int kPatternPicked = 32803;

    virtual ~IFillPatternPage() = default;
    virtual void Notify(int code) = 0;
    /// Opens the effects editor of the decorative fill.
    virtual void EditFillEffects(CDecorativeParams& params) = 0;
};

/// The default parameter set of a design: every new object takes its stitch parameters, colour, lock
/// settings and view switches from it. A document, the application, each fabric and lettering style and
/// every temporary copy hold sets of their own; nothing is shared between them.
class CPrjDefaults : public CObject {
public:
    static constexpr int CurrentSchema = 43;
    static constexpr int kNeverLoaded = 10000;
    static constexpr int kPartitionPlaces = 8;
    static constexpr std::uint8_t kUnusedPartition = 9;
    static constexpr int kFrameValues = 6;
    static constexpr int kLegacyValues = 7;
    /// Stitch types of the project stitch parameters that take a pattern fill.
    static constexpr int kPatternColumnType = 6;
    static constexpr int kPatternColumnTypeAlt = 7;

    CPrjDefaults();
    CPrjDefaults(const CPrjDefaults& other);
    CPrjDefaults& operator=(const CPrjDefaults& other);
    ~CPrjDefaults() override;

    /// Gives every plain member its factory value; the constructors call it.
    void SetFactoryValues();

    // Walk type and walk patterns.
    int GetWalkType() const { return DefaultStyle.GetWalkType(); }
    bool SetWalkType(int type, const CCustomID* pattern, const CCustomID* sequin);
    bool SetWalkPatternIds(const CCustomID* pattern, const CCustomID* sequin);
    bool EnsureDecorativeWalk();
    bool HasWalkPattern() const;
    bool HasFillPattern() const;
    bool HasFillSequinPattern() const;

    // Fill pattern type.
    /// The pattern type in effect; for 208 a copy of the pattern id goes to `id` when given.
    int GetFillPatternType(std::unique_ptr<CCustomID>* id = nullptr) const;
    bool SetFillPatternType(const FillPatternRequest& request);
    bool SetFillPatternId(const CCustomID* id);
    bool SetFillSequinId(const CCustomID* id);

    // Consistency and style.
    /// Repairs the set after loading and after assignment.
    void Validate();
    /// Copies the project values into the style (`toStyle`) or back. New objects take their colour, ties, lock,
    /// view switches and effects from the project's members, which the classic pages edit; the style holds them
    /// while the defaults are shown, and edits of them come back to the members.
    void SyncStyle(bool toStyle);
    /// The part of `SyncStyle` that carries the ties, lock, view switches and effects, leaving the palette's
    /// current colour and the workspace as they are.
    void SyncNewObjectSettings(bool toStyle);
    /// New fills are made from the style, while the classic fill page edits the fill members: the two fill
    /// underlays and the standard fill's density, stitch length and partitions go from those members into the
    /// style (`toStyle`) or back, so that both show what the next fill gets. Pattern and decorative fills keep a
    /// density and stitch length of their own, which are left be.
    void SyncStandardFill(bool toStyle);
    /// The lettering parameters that a new lettering takes: the style's, which the bars edit, once the style has
    /// lettering values, else the project's own.
    const CLetteringParams& NewLetteringParams() const;
    /// The classic lettering page edits `LetteringParams`: it goes into the style's lettering values (`toStyle`) or
    /// back, so that the page and the bars show what the next lettering gets. A style without lettering values has
    /// nothing to keep in step.
    void SyncLettering(bool toStyle);
    virtual int GetColorPatternLength() const;
    virtual void SetColorPatternLength(int length);
    int GetDrawSwitch() const { return DrawSwitch; }
    CColorInfo GetShuttleColor(int index) const;

    /// Loads the style file of that name from the styles folder. A missing file gives the factory values
    /// named "Default"; a damaged or foreign file leaves the set as it was. False unless the file was read.
    bool LoadStyleFile(const std::string& name);

    /// Reads `VectorOptions` from the settings file of that name (see SaveVectorOptions); a missing or damaged
    /// file leaves them as they are. True when the file was read.
    bool LoadVectorOptions(const std::string& name, bool userFolder);

    /// Shows or edits the defaults on the project-level page (`manager` set to a negative object kind) or
    /// on the pages of one object kind, whose own exchange runs without an object.
    void ExchangeProperties(CPropManagerBase& manager, bool productFlag);

    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    /// Archives the record in the layout its class chooses for the archive: the current one, or that of the
    /// older program version being saved for.
    void Serialize(CArchive& ar) override;
    /// Stores the layout of that schema, or loads one stored in it. Storing refuses a schema with no writer
    /// (`badIndex`), loading one it does not know (`badSchema`).
    void SerializeLayout(CArchive& ar, int schema);
    static const CRuntimeClass classRecord;

    CVectorOptions VectorOptions;
    CStyleDefaults DefaultStyle;
    CStyleLetteringParams LetteringDefaults;
    std::int32_t ShowTieInsAndTieOffs = 1;
    std::int32_t ProjectWidth = 12700;
    std::int32_t ProjectHeight = 12700;
    std::int32_t ShowWireframeLines = 0;
    std::int32_t ShowWireframePoints = 0;
    std::int32_t ShowExpandedPoints = 0;
    std::int32_t ShowStitches = 1;
    std::int32_t ShowIn3D = 0;
    std::int32_t ShowConnectors = 0;
    std::int32_t ShowExitPoints = 0;
    std::int32_t ReturnToOrigin = 1;
    std::int32_t LetterFlag = 1;
    std::uint32_t LockFlags = 0;
    std::int32_t WhenToLock = 1;
    std::int32_t AutoTieLength = 64;
    std::int32_t AutoTrimLength = 64;
    std::int32_t NeedleWrap = 4;
    CTieParams TieInParams;
    CTieParams TieOffParams;
    std::unique_ptr<CDecorativeParams> DecorativeParams;
    std::int32_t ConnectorStLength = 45;
    CStitchParam StitchParams;
    CStitchParam LetterStitchParams;
    CLetterParam LetterParam;
    CLetteringParams LetteringParams;
    std::vector<CActiveColors> ActiveColors;
    COru4Grid Grid;
    COru4Palette LogicalPalette;
    COru4Palette NeedlePalette;
    COru4Palette ShuttlePalette;
    double FunctionWidth = 50.0;
    CSpecialEffects Effects;
    CSpecialEffects FillEffects;
    std::int32_t FillEffectsOn = 0;
    std::int32_t HoopID = 0;
    std::int32_t MachineID = -1;
    std::int32_t StyleHasChanged = 0;
    std::string Name;
    double FillDensity = 3.8;
    double FillStitchLength = 40.0;
    std::array<std::uint8_t, kPartitionPlaces> FillPartitionSequence{};
    std::int32_t FillNumPartitions = 4;
    std::int32_t Underlay1Type = -1;
    std::int32_t Underlay2Type = -1;
    double Underlay1BorderMargin = 15.0;
    double Underlay2BorderMargin = 15.0;
    double Underlay1StitchLength = 24.0;
    double Underlay2StitchLength = 24.0;
    double Underlay1Density = 40.0;
    double Underlay2Density = 40.0;
    double Underlay1Angle = 90.0;
    double Underlay2Angle = 45.0;
    double CustomPatternValue2 = 0.0;
    double CustomPatternValue1 = 0.0;
    double FillStitchLengthPercent = 100.0;
    double FillOffset = 0.0;
    std::int32_t FillFlag1 = 0;
    double DecorativeFillValue1 = 100.0;
    double DecorativeFillValue2 = 100.0;
    double DecorativeFillDensity = 80.0;
    double CustomPatternDensity = 4.0;
    double DecorativeFillStitchLength = 100.0;
    std::int32_t FillSelection = -1;
    std::int32_t DecorativeFillFlag = 1;
    std::int32_t AccordionValue = 0;
    double FillAngle = 90.0;
    double AutoSplitLength = 70.0;
    std::int32_t AutoSplit = 0;
    CApplicationAreaParams ApplicationAreaParams;
    std::int32_t ColumnOption1 = 0;
    std::int32_t ColumnOption2 = 0;
    double ColumnOption3 = 20.0;
    double ColumnStitchLength = 38.0;
    std::int32_t SinglelineWidth = 20;
    double ColumnType2Density = 30.0;
    double ColumnType3Density = 30.0;
    double ColumnType5Density = 17.0;
    std::int32_t CapFlags = 0;
    std::int32_t MiterFlags = 0;
    float MiterAngle = 75.0f;
    std::int32_t MiterOverlap = 20;
    float CapAngle = 45.0f;
    std::int32_t CapOverlap = 3;
    std::int32_t MaxCapStitchLength = 127;
    double SinglelineRatio = 0.5;
    std::int32_t SinglelineMode = 0;
    double ColumnMinStitchLength = 4.0;
    std::int32_t LoadedSchema = kNeverLoaded;
    double DecorativeWalkWidth = 100.0;
    double DecorativeWalkHeight = 100.0;
    double DecorativeWalkStitchLength = 60.0;
    std::int32_t BeanThickness = 3;
    StyleColor VectorLineColor = kVectorBlue;
    StyleColor VectorFillColor = kVectorBlue;
    double VectorPenWidth = 1.0;
    std::int32_t FrameValue1 = 0;
    std::int32_t FrameValue2 = 1;
    std::int32_t FrameValue3 = 1;
    double FrameValue4 = 5.0;
    std::int32_t FrameValue5 = 1;
    std::int32_t FrameValue6 = 1;
    CFillOutlineParams FillOutlineParams;
    /// The cross-stitch parameters that new cross-stitch objects start from.
    CCrossStitchParams CrossStitchParams;
    StyleColor ApplBrushColor = kAppliqueGreen;
    StyleColor ApplPenColor = kAppliqueGreen;
    std::int32_t ApplBackgroundType = 2;
    std::string ApplGraphicsPath;
    double ApplWalkStitchOffset = -15.0;
    std::int32_t ApplTackdownType = 1;
    std::int32_t ApplColumnPercentage = 80;
    std::int32_t ApplColumnWidth = 30;
    std::int32_t ApplCoverOffsetPercent = 80;
    std::int32_t ApplCoverColumnWidth = 40;
    std::int32_t ApplColorChangeAfterOutline = 1;
    std::int32_t ApplEnableTackdown = 1;
    std::int32_t ApplColorChangeAfterTackdown = 0;
    std::int32_t ApplEnableCoverStitch = 1;
    CStitchParam ApplParams1;
    CStitchParam ApplParams2;
    CStitchParam ApplParams3;
    std::int32_t FillPatternType = FillPatternCode::kStandard;
    std::string SpareText;
    std::int32_t ExtraSwitch = 1;
    std::int32_t DrawSwitch = 1;
    std::int32_t ManualWalkType = WalkTypeCode::kNormal;
    std::int32_t WalkType = WalkTypeCode::kNormal;
    std::int32_t SkipBlockSize = 0;
    std::array<std::int32_t, kLegacyValues> LegacyValues{};
    std::unique_ptr<CCustomID> WalkPatternId;
    std::unique_ptr<CCustomID> WalkSequinId;
    std::unique_ptr<CCustomID> FillPatternId;
    std::unique_ptr<CCustomID> FillSequinId;

private:
    struct FillUnderlayMembers;
    static void SyncFillUnderlay(bool toStyle, CSGUnderlayParams& styled, const FillUnderlayMembers& own);
    void CopyPlainMembers(const CPrjDefaults& other);
    void SetApplicationStitchFactoryValues();
};

} // namespace corvantia
