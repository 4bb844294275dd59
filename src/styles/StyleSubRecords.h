#pragma once

#include "colors/ColorInfo.h"
#include "fillengine/params/StitchParams.h"
#include "styles/Grid.h"
#include "styles/LetteringParams.h"
#include "styles/SpecialEffects.h"
#include "styles/TieParams.h"

#include <cstdint>
#include <memory>
#include <string>

namespace corvantia {

class CArchive;
class CPropManagerBase;
class CSGCustDensParams;
class CStyleDefaults;

/// Colour values of the style records: red in the low byte.
using StyleColor = std::int32_t;
inline constexpr StyleColor kVectorBlue = 0xFF8000;
inline constexpr StyleColor kAppliqueGreen = 0x00FF00;

/// Lock sub-record: tie-in, tie-off, automatic ties and trims.
class CStyleLockParams {
public:
    enum TieMode { kTieOff = 0, kTieOn = 1, kTieAuto = 2 };
    enum WhenToLockMode { kAlways = 0, kOnlyWhenNecessary = 1 };
    static constexpr std::int32_t kVersion = 2;

    std::int32_t TieIn = kTieOff;
    std::int32_t TieOff = kTieOff;
    CTieParams TieInParams;
    CTieParams TieOffParams;
    std::int32_t WhenToLock = kOnlyWhenNecessary;
    std::int32_t AutoTie = 0;
    double AutoTieLength = 64.0;
    std::int32_t AutoTrim = 0;
    double AutoTrimLength = 64.0;

    void Serialize(CArchive& ar);
};

/// View switches of a style.
class CStyleViewParams {
public:
    static constexpr std::int32_t kVersion = 2;

    std::int32_t ShowWireframePoints = 0;
    std::int32_t ShowWireframeLines = 0;
    std::int32_t ShowExpandedPoints = 0;
    std::int32_t ShowConnectors = 1;
    std::int32_t ShowStitches = 1;

    void Serialize(CArchive& ar);
    void ExchangeProperties(CPropManagerBase& manager, const std::string& section);
};

/// Machine-function values of a style.
class CStyleTextValueParams {
public:
    double Width = 50.0;
    std::int32_t ThreadFeedValue = 0;
    std::int32_t SpeedValue = 0;
    std::string CommentText;
    std::int32_t AutoBlattStitchValue = 0;
    std::int32_t CordValue = 0;
    std::int32_t FestoonValue = 0;
    std::int32_t StupfelValue = 0;
    std::int32_t Function = 0;
    std::int32_t Argument = 0;
    std::int32_t Count = 0;

    static constexpr std::int32_t kVersion = 1;

    void Serialize(CArchive& ar);
    /// The keys of the machine function of `typeCode` under `section`; other codes exchange nothing.
    void ExchangeProperties(CPropManagerBase& manager, const std::string& section, std::uint32_t typeCode);
};

/// Workspace values of a style, kept in step with the project values.
class CStyleWorkspaceParams {
public:
    std::array<std::int32_t, 4> Reserved{0, 0, 0, 0};
    std::int32_t WorkspaceWidth = 2540;
    std::int32_t WorkspaceHeight = 2540;
    std::int32_t MaxStLength = 127;
    std::int32_t ConnectorStLength = 0;
    std::int32_t ReturnToOrigin = 0;
    /// The workspace grid; not exchanged by key.
    COru4Grid Grid;

    void ExchangeProperties(CPropManagerBase& manager, const std::string& section);
};

/// Corners of a style, with the width rule of borders.
class CStyleCapMiterParams {
public:
    enum WidthType { kCenter = 0, kLeft = 1, kRight = 2, kCustom = 3 };

    std::int32_t Type = kCenter;
    double Width = 30.0;
    double CustomWidth = 50.0;
    CCapMiterParams CapMiter;

    /// The single-line width rule on the page `pageRoot` + "::Singleline", then the corners.
    void ExchangeProperties(CPropManagerBase& manager, const std::string& pageRoot, const std::string& widthSection,
        const std::string& cornersSection);
    void Serialize(CArchive& ar);
};

/// Stitch lines of split outlines.
class CStyleStitchLineParams {
public:
    static constexpr int kPartitionLines = 8;
    static constexpr double kLineStitchLength = 40.0;
    static constexpr double kMinLineStitchLength = 20.0;

    CStyleStitchLineParams();

    std::int32_t OutlineType = 0;
    std::int32_t Tiled = 0;
    std::int32_t Filled = 1;
    CSGStitchLineParams StitchLine;

    /// Outline type and split settings of split outlines; switching between fill and satin loads the stitch
    /// lines of the new type's group from `groups` when it has one.
    void ExchangeProperties(CPropManagerBase& manager, const std::string& section, CStyleDefaults* groups);
    void Serialize(CArchive& ar);

private:
    void LoadGroupStitchLines(CStyleDefaults* groups, const std::string& name, const std::string& section);
};

/// Effects of a style: the distortion switch and the custom density of the fill engine.
class CStyleEffectsParams {
public:
    CStyleEffectsParams();
    CStyleEffectsParams(const CStyleEffectsParams& other);
    CStyleEffectsParams& operator=(const CStyleEffectsParams& other);
    ~CStyleEffectsParams();

    std::int32_t DistortionEffect = 0;
    std::unique_ptr<CSGCustDensParams> CustDens;

    /// Effects under `section`; the random edge keys need the fill block they belong to.
    void ExchangeProperties(CPropManagerBase& manager, CSGFillParams* fill, const std::string& section);
    void Serialize(CArchive& ar);
};

/// Applique passes of a style.
class CStyleAppliqueParams {
public:
    CStyleAppliqueParams();
    CStyleAppliqueParams(const CStyleAppliqueParams& other);
    /// Copies every member but the two corner blocks, which keep the target's values.
    CStyleAppliqueParams& operator=(const CStyleAppliqueParams& other);

    double WalkStitchOffset = -15.0;
    std::int32_t BackgroundType = 2;
    std::int32_t TackdownType = 1;
    std::int32_t ColumnPercentage = 80;
    std::int32_t ColumnWidth = 30;
    std::int32_t CoverOffsetPercent = 80;
    std::int32_t CoverColumnWidth = 40;
    /// Carried and archived; nothing here reads it.
    std::int32_t ReservedInt = 0;
    std::int32_t TackDownZeroStitches = 0;
    std::int32_t TackDownZeroStitchesEnd = 0;
    double TackDownOffsetX = 0.0;
    double TackDownOffsetY = 0.0;
    std::int32_t ColorChangeAfterTackdown = 0;
    std::int32_t ColorChangeAfterOutline = 1;
    std::int32_t EnableTackdown = 1;
    std::int32_t EnableCoverStitch = 1;
    StyleColor BrushColor = kAppliqueGreen;
    StyleColor PenColor = kAppliqueGreen;
    CSGStitchLineParams OutlineWalk;
    CSGStitchParams TackdownParams;
    CSGStitchParams CoverParams;
    CCapMiterParams TackdownCorners;
    CCapMiterParams CoverCorners;
    std::string GraphicsPath;

    /// Archives every member but the two corner blocks.
    void Serialize(CArchive& ar);
    /// The applique passes under `section`; `page` is the page group being built, or "All".
    void ExchangeProperties(CPropManagerBase& manager, const std::string& section, const std::string& page);

private:
    void CopyValues(const CStyleAppliqueParams& other);
    void ExchangeOwnKeys(CPropManagerBase& manager);
    void ExchangeTackdown(CPropManagerBase& manager);
    void ExchangeCover(CPropManagerBase& manager);
};

/// Lettering sub-record; also the lettering block of the project defaults.
class CStyleLetteringParams {
public:
    CStyleLetteringParams() = default;
    CStyleLetteringParams(const CStyleLetteringParams& other) { *this = other; }
    CStyleLetteringParams& operator=(const CStyleLetteringParams& other);

    static constexpr std::int32_t kVersion = 1;
    void Serialize(CArchive& ar);
    /// The lettering defaults and the stitching of the automatic borders under `section`; `group` is the
    /// style exchange's group, "LSET.Fill.Autoborders" presenting the border fill under the ordinary keys.
    void ExchangeProperties(CPropManagerBase& manager, const std::string& section, const std::string& group);

    CGroupNamesParams GroupNames;
    CLetteringParams LetteringParams;
    CSGStitchParams BorderParams;
    CStyleEffectsParams BorderEffects;
    CStyleCapMiterParams BorderCapMiter;
    CStyleAppliqueParams BorderApplique;
    std::string TextString;

private:
    void ExchangeBorderStitching(CPropManagerBase& manager, const std::string& group);
};

/// Expanded-stitch scale of a style.
class CStyleExpandedScaleParams {
public:
    static constexpr std::int32_t kVersion = 1;

    std::int32_t ExpandedScale = 1;

    void Serialize(CArchive& ar);
    void ExchangeProperties(CPropManagerBase& manager, const std::string& section);
};

/// Drawing values of vector objects.
class CStyleVectorParams {
public:
    enum Winding { kNonZero = 0, kOddEven = 1 };

    CStyleVectorParams();

    CColorInfo BrushColor;
    CColorInfo PenColor;
    double PenWidth = 0.0;
    std::int32_t CurveSmoothing = 50;
    std::int32_t Winding = kOddEven;

    void ExchangeProperties(CPropManagerBase& manager, const std::string& section);
    void Serialize(CArchive& ar);
};

class CDecorativeParams;
/// Decorative or sequin parameters of a walk or fill under `section`.
void ExchangeDecorativeParams(
    CPropManagerBase& manager, CDecorativeParams& params, const std::string& section, bool sequin, bool fill);

class CCrossStitchParams;
/// Cross-stitch parameters under `section`; a locked grid shows one size for both cell sides.
void ExchangeCrossStitchParams(CPropManagerBase& manager, CCrossStitchParams& params, const std::string& section);

/// Pull compensation of a style's fill-engine parameters, with the combined keys while X and Y are locked.
void ExchangePullCompParams(CPropManagerBase& manager, CSGPullCompParams& block, const std::string& section);

/// Up to eight numbers 0 to 9 as one text of digits; 15 in the first byte marks a mixed sequence.
void ExchangeDigitSequence(CPropManagerBase& manager, const std::string& key, std::uint8_t* bytes, int count);

/// The application's expanded-stitch scale, which the expanded-scale sub-record exchanges.
int GetApplicationExpandedScale();
void SetApplicationExpandedScale(int scale);

} // namespace corvantia
