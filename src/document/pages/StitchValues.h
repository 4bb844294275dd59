#pragma once

#include <string>
#include <vector>

namespace corvantia {

class COutlines;
class CPrjDefaults;
class CStitchParam;
class CWalk;

/// The run kinds the stitch page offers, by their stitch type codes.
namespace RunKind {
inline constexpr int kMixed = -1;
inline constexpr int kNormal = 104;
inline constexpr int kBean = 105;
inline constexpr int kDecorative = 106;
inline constexpr int kJump = 107;
inline constexpr int kSequin = 108;
} // namespace RunKind

/// Bits of `CStitchValues::found`: a bit is cleared when the loaded objects have no such pattern, name one
/// that the library lacks, or name different ones. Then applying leaves the objects' own patterns alone.
namespace FoundPattern {
inline constexpr unsigned kDecorative = 0x01;
inline constexpr unsigned kSequinShape = 0x02;
inline constexpr unsigned kSequinPattern = 0x04;
inline constexpr unsigned kAll = 0xFF;
} // namespace FoundPattern

/// The values of the stitch page: how runs are stitched (normal, bean, decorative, jump or sequin), loaded
/// from the defaults or merged over the selected runs, and stored back without touching what stayed mixed.
/// Lengths are held in display units once loading has finished.
class CStitchValues {
public:
    static constexpr double kMixedOffset = -9999.0;
    static constexpr int kMixedCheck = 2;
    static constexpr int kMixedColor = -1;
    static constexpr int kMixedAutoAdjust = -1;
    static constexpr int kMaxSpacing = 1000;
    static constexpr int kSequinCompensationOn = 118;
    static constexpr int kThinnestBean = 3;
    /// Runs of differing bean thickness: each keeps its own.
    static constexpr int kMixedBean = 0;
    /// Sequin runs of differing feed direction: each keeps its own.
    static constexpr int kMixedFeed = -1;
    static constexpr int kThickestBean = 13;

    /// The bean thickness a count shows as: an even count becomes the odd one below it, within 3 to 13, and
    /// 0 the thickest; an odd count stays.
    static int NormalizedBeanCount(int count);

    /// The run that the page edits for an object, or null for an object it leaves alone.
    static CWalk* EditedRun(COutlines& object);
    static bool EditsObject(const COutlines& object);

    void LoadFromDefaults(const CPrjDefaults& defaults);
    /// The first run sets the values, later ones merge; false for an object the page leaves alone.
    bool LoadFromObject(COutlines& object);
    /// Ends loading: lengths turn into display units.
    void FinishLoading();
    /// Loads the same run record of several objects that are no runs themselves, such as the outline of
    /// appliques: the first sets the values, later ones merge, and lengths end in display units. Their bean
    /// counts are normalised one by one.
    void LoadFromRecords(const std::vector<const CStitchParam*>& records);
    /// Writes the values that are not mixed into such a record: the stitch type of a plain or bean run, the
    /// length, retrace, offset, bean count and curve compensation.
    void StoreToRunRecord(CStitchParam& record) const;

    /// Writes the values into a run and stitches it again; false for objects the page leaves alone.
    bool StoreToObject(COutlines& object) const;
    void StoreToDefaults(CPrjDefaults& defaults) const;

    /// Checks the spacing and, for a retraced run, that the offset stays within half a stitch; the user is
    /// told what failed.
    bool Validate() const;
    static bool IsPatternKind(int kind) { return kind == RunKind::kDecorative || kind == RunKind::kSequin; }
    bool IsPatternKind() const { return IsPatternKind(type); }

    int type = RunKind::kNormal;
    /// Display units of stitch lengths; 0 mixed.
    double stitchLength = 0.0;
    int retrace = 0;
    /// Display units of spacings; `kMixedOffset` mixed.
    double retraceOffset = 0.0;
    int curveCompensation = 0;
    /// Passes of a bean stitch: 3 to 13, odd; `kMixedBean` when the runs differ.
    int beanThickness = kThinnestBean;
    /// Percent of the pattern's own size; 0 mixed.
    double widthPercent = 0.0;
    double heightPercent = 0.0;
    /// Percent of the pattern's own repeat; 0 mixed.
    int spacing = 100;
    int autoAdjust = 1;
    /// 0 the machine's default, 1 North, 2 South; `kMixedFeed` when the runs differ.
    int feedDirection = 0;
    int sequinColor = kMixedColor;
    int sequinCompensation = 1;
    /// Library names; empty when none is chosen or they differ.
    std::string decorativePattern;
    std::string sequinShape;
    std::string sequinPattern;
    unsigned found = FoundPattern::kAll;
    bool loaded = false;

private:
    void TakeRun(CWalk& run);
    void MergeRun(CWalk& run);
    void TakeRecord(const CStitchParam& record);
    void Merge(const CStitchValues& other);
    void StorePatternRecord(CWalk& run, int kind, bool& recompute) const;
    void StorePatterns(CWalk& run, int kind, bool recompute) const;
    bool m_inPoints = false;
};

} // namespace corvantia
