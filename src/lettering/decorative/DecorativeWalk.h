#pragma once

#include "lettering/object/Lettering.h"
#include "stitches/points/DigitizePoint.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvantia {

class CDecorativeParams;
class CLetter;
class CManual;
class CPropManagerBase;
class CSequinObject;
class CWalk;

/// The form in which older designs keep a decorative or sequin run: a lettering whose letters are copies of one
/// motif, laid along a drawn path (the lettering's custom baseline), with a short run of manual stitches that
/// leads from the entry to the first motif. Today such runs are plain runs whose decorations belong to them, so
/// this object lives only where designs are read and written: after reading it is turned into a run, and a save
/// for the older version that knows it makes one from each decorative or sequin run and writes that instead.
///
/// The motif pattern is the decorative record's pattern list; a sequin record's shapes make every motif one
/// sequin object. Two size handles among the object's own points hold the motif pitch once the motifs were laid
/// out.
class CDecorativeWalk : public CLettering {
public:
    static constexpr std::uint32_t CurrentSchema = 3;
    /// Only the newest older version knows the object; it carries decorative records from that version on.
    static constexpr std::uint16_t DownLevelSchemas[7] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 3};
    /// The character code of every motif.
    static constexpr char16_t kMotifCode = 35;
    static constexpr short kFirstHandleType = 33;
    static constexpr short kSecondHandleType = 34;
    /// The longest stitch of the lead-in run.
    static constexpr double kLeadInStep = 40.0;
    /// Sequin patterns are drawn for a sequin of this height.
    static constexpr double kSequinHeight = 50.0;
    /// A corner of the path sharper than this starts a new stretch of motifs.
    static constexpr double kCornerAngleDegrees = 155.0;
    /// The wireframe mode that recalculates an object where it stands.
    static constexpr int kRecalculateWireframe = 4;
    /// "AutoAdjust" values of the decorative record.
    enum AutoAdjust { kSpace = 0, kSize = 1, kNone = 2 };

    CDecorativeWalk();
    ~CDecorativeWalk() override;

    using COutlines::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    /// A keyed archive keeps the object as its class-archive record, as it keeps letterings.
    bool Serialize(CXArchive& ar) override;

    // The object in the design
    int ObjectType() const override;
    std::string GetKindName() const override { return "Walk"; }
    int GetEditFlags() const override { return kStitchObjectEditFlags; }
    std::uint64_t GetCapabilities2() const override;
    DigitizePoint* GetEntryPointPtr() override { return &m_entryPoint; }
    DigitizePoint* GetExitPointPtr() override { return &m_exitPoint; }
    const DigitizePoint& EntryPoint() const { return m_entryPoint; }
    const DigitizePoint& ExitPoint() const { return m_exitPoint; }
    void SetEntryExit(const CPoint2D& entry, const CPoint2D& exit);
    /// The points the lettering hands out, then the size handles.
    void GetAllPointLists(std::vector<DigitizePoint*>& list) const override;
    /// The entry moves onto the first point of the path and the exit onto the last.
    void UpdateVectorBounds();
    void UpdateSequinList(std::vector<CSequinObject*>& list) override;
    /// The style record holds the object's stitch values as a run's, not a lettering's.
    void GetParamsRecord(CStyleDefaults& style, int objectType, int toStyle, int skipColors) override;
    /// The path points (a closed path without its closing point), then the entry and exit when both are set.
    std::vector<DigitizePoint> ConvertToOutline() const;
    int GetBoundingRect(CRect2D& rect, int flags) override;
    int GetFullBoundingRect(CRect2D& rect) override;
    int HitTestPoint(const CPoint2D& position) override;
    void DrawDecorations(COutlineDrawParams& params) override;
    void DrawEntryExitMarks(
        COutlineDrawParams& params, int force, const CGeneralTransformation* transformation) override;
    void CalcWireframeAt(const CPoint2D& offset, int mode) override;
    void Transform(const CGeneralTransformation& transformation, int pointsOnly) override;
    void MirrorAt(double x) override;
    /// Adds the point to the path.
    void AddManualPoint(const DigitizePoint& point) override;
    /// A drag of either end of the path scales the motifs with the path; other edits go to the lettering.
    int HitTestHandles(EditContext& context, const CPoint2D& position, int mode, int a, int b) override;
    /// The motifs grow with the path when its ends were moved from `before` to `after` apart, and are laid out.
    void ScaleWithPath(double before, double after);
    void GenerateStitches(int mode) override;

    // Motifs
    /// Lays copies of the pattern along the path, as the decorative record's spacing and adjustment ask.
    void LayoutMotifs();
    /// The motif objects in sewing order, between the lead-in and the lead-out run.
    void CollectStitchObjects(OutlineList& list) const;
    /// Appends the objects of the current motif (the one selected, else the first); true.
    bool GetCurrentMotifObjects(OutlineList& list) const;
    /// Gives every other motif, and the pattern, copies of the objects of the motif after it was edited.
    void ApplyMotifToAll(const CLetter& edited);
    /// The motif spacing as a factor: 1 where motifs touch.
    double GetSpacingFactor() const;
    void SetSpacingFactor(double factor);
    /// The signed distance of the motif's centre from the path, on the side of the path's normal.
    double BaselineOffsetOf(const CLetter& motif) const;
    /// Whether the motifs were sewn from the end of the path back to its start.
    bool StitchedInReverse() const { return m_stitchedReverse != 0; }
    const CManual* LeadIn() const { return m_leadIn.get(); }
    /// The path, with the kind of each point.
    const CLetteringCustomBaseLine& Path() const { return BaseLine().Custom(); }
    CLetteringCustomBaseLine& Path() { return BaseLine().Custom(); }

    // Conversions
    /// A run that sews as this object does: the path, its entry and exit, and the motifs as the run's copies.
    std::unique_ptr<COutlines> ConvertLegacy(const CPrjDefaults* defaults, int mode) override;
    /// The ordinary run of a plain decorative run object; none for a decorative or sequin one.
    std::unique_ptr<COutlines> CreateRunEquivalent() override;
    std::unique_ptr<COutlines> CreateRunEquivalent(CPropManagerBase* manager, const CPrjDefaults* defaults);
    /// Fills this new object from a decorative or sequin run, for a save for the older version; false when the
    /// run has no record or its pattern cannot be found, and the run is then written as it is.
    bool InitFromRun(COutlines& run);
    /// The path from the run's points and the motifs from the run's copies, then the stitches.
    void BuildFromRunDecorations(COutlines& run);

private:
    void SerializeOwnPart(CArchive& ar, std::uint32_t schema);
    void ExchangePoint(CArchive& ar, DigitizePoint& point, std::uint32_t schema);
    void ExchangeRuns(CArchive& ar);
    void ReadRecordReference(CArchive& ar);
    void FinishReading();

    /// The motif for one copy of the pattern: its objects scaled as the record asks, not yet placed.
    std::unique_ptr<CLetter> MakeMotif();
    void PlaceAlongChord(CLetter& motif, const CPoint2D& from, const CPoint2D& to, double pitch, bool scale);
    void PlaceAtPathPoint(CLetter& motif, double distance);
    /// Takes the pattern from the record, or from the first motif into the record; false without one.
    bool TakePattern();
    void EnsureSizeHandles(double pitch);
    double HandleDistance() const;
    bool HasSizeHandles() const { return m_mainPoints.size() >= 2; }
    double PatternWidth() const;

    /// The sequin record, sequin object and placed copies of a sequin run made of this object.
    void TakeSequinsInto(CWalk& run);
    void TakeCopiesInto(CWalk& run, CDecorativeParams& style);
    /// The decorative record and pattern of a decorative run made of this object.
    void TakePatternInto(CWalk& run);

    void BuildLeadIn(double entryAt, bool reverse);
    void StitchMotifs(bool reverse);
    void JoinSequins(const std::vector<CLetter*>& motifs);
    void DeleteRuns();

    int m_laidOut = 1;
    int m_editGuard = 0;
    DigitizePoint m_entryPoint;
    DigitizePoint m_exitPoint;
    std::unique_ptr<CManual> m_leadIn;
    /// Read from older files only; stitch generation deletes it and makes none.
    std::unique_ptr<COutlines> m_leadOut;
    int m_stitchedReverse = 0;
    /// Set while the lettering part is read: the object is not stitched until its own part is in.
    bool m_reading = false;
};

/// Makes the decorative run class known to the class archive and installs the older form of decorative runs
/// that saves for the older version write. Called once at start-up with the lettering classes.
void RegisterDecorativeWalkClass();

/// The run properties of the run (or, without one, of the defaults) exchanged with the property manager through
/// the style record's "Walk" properties; a run whose properties were written stitches again.
void ExchangeRunProperties(CPropManagerBase& manager, CWalk* run, CPrjDefaults* defaults);

} // namespace corvantia
