#pragma once

#include "objects/core/Outlines.h"

#include <cstdint>

namespace corvantia {

class CPrjDefaults;

/// Bits of `CColumn::m_nCornerFlags`: which corner treatments run before a column is generated.
namespace CornerFlag {
inline constexpr int kCap = 0x1;
inline constexpr int kMiterType1 = 0x2;
inline constexpr int kSmooth = 0x4;
inline constexpr int kMiterType2 = 0x8;
inline constexpr int kAnyTreatment = kCap | kMiterType1 | kSmooth | kMiterType2;
} // namespace CornerFlag

/// A satin column: an outline given as two rails of digitised points, stitched across from one rail to the
/// other. It keeps its own entry and exit points and the settings of its corner treatments. The column
/// kinds differ in how the user digitises the rails and how the rails become the arrays the generator reads.
class CColumn : public COutlines {
public:
    static constexpr int CurrentSchema = 7;
    /// A coordinate of this value in both axes marks an entry or exit point as not set.
    static constexpr double kUnsetCoordinate = 32000.0;
    static constexpr short kExitPointType = 32;
    static constexpr short kEntryPointType = 31;

    CColumn();
    /// The constructor of the column kinds: the type code and the project defaults (may be null).
    CColumn(int objectType, const CPrjDefaults* defaults);
    ~CColumn() override;

    using COutlines::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;
    bool Equals(const CXObject& other) const override;

    /// Fills the column's stitch values and corner settings from the project defaults; with applyStyle the
    /// defaults' current style is applied as well. Null defaults change nothing.
    void InitFromPrjDefaults(const CPrjDefaults* defaults, bool applyStyle);
    /// Copies the column values and corner settings of another column.
    void CopySettingsFrom(const CColumn& other);

    int IsColumnObject() const override { return 1; }
    int IsColumnOrFill() const override { return 1; }
    virtual int IsColumn() const { return 1; }
    int IsCutIntoPieces() const { return m_bCutIntoPieces; }

    DigitizePoint* GetEntryPointPtr() override { return &m_EntryPoint; }
    DigitizePoint* GetExitPointPtr() override { return &m_ExitPoint; }
    void SetEntryPoint(const CPoint2D& position) { m_EntryPoint.SetPoint(position); }
    void SetExitPoint(const CPoint2D& position) { m_ExitPoint.SetPoint(position); }
    void OffsetEntryPoint(int dx, int dy);
    void OffsetExitPoint(int dx, int dy);
    static bool IsSet(const DigitizePoint& point);
    /// One of the four rail ends (1 start of rail one, 2 end of rail two, 3 start of rail two, 4 end of rail
    /// one) into `point`; a negative selector answers the number of the end at `point`. 0 when a rail is empty.
    int GetEndPoint(int selector, CPoint2D& point) const;
    DigitizePoint* GetFirstPoint() override;
    void GetAllPointLists(std::vector<DigitizePoint*>& list) const override;
    int GetOutlineCount(int flags) override;
    int GetEditFlags() const override { return 5; }
    std::uint64_t GetCapabilities() const override;

    /// Mean of the distances between the first and between the last points of the two rail arrays.
    double GetMeanEndWidth() const;

    void GenerateStitches(int reason) override;
    /// Recomputes the rail arrays from the rail lists.
    void CalcWireframeAt(const CPoint2D& offset, int mode) override;

    void CalcVectorBounds() override;
    int GetBoundingRect(CRect2D& rect, int flags) override;

    DigitizePoint m_ExitPoint;
    DigitizePoint m_EntryPoint;
    int m_nCornerFlags = 0;
    CRect2D m_rcBounds;
    float m_fCornerAngleA = 75.0f;
    int m_nCornerCutLength = 20;
    float m_fCornerAngleB = 45.0f;
    int m_nCornerOffset = 3;
    int m_nCornerMaxSpan = 127;

protected:
    /// The schema of the archive's object when loading, the class schema when storing.
    std::uint32_t GetArchiveSchema(CArchive& ar) const;
    /// The base part of the binary archive; answers the column's schema (0xFFFF: nothing written).
    std::uint32_t SerializeBase(CArchive& ar);

private:
    void ApplyColumnDefaults();
    void SerializeColumnValues(CArchive& ar, std::uint32_t schema);
    void SerializeDirectionRecords(CArchive& ar);
    void ExchangePoint(CArchive& ar, DigitizePoint& point, std::uint32_t schema);
    void UpdateLegacyPullComp();
    void FillDefaultEnds();

    int m_bCutIntoPieces = 0;
    int m_bBoundsValid = 0;
};

/// A column digitised as point pairs: the clicks alternate between the first and the second rail.
class CColumn1 : public CColumn {
public:
    static constexpr int CurrentSchema = 5;

    /// Made by the archive: the kind is known from the class.
    CColumn1();
    explicit CColumn1(const CPrjDefaults* defaults);
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    std::string GetKindName() const override { return "column.Column1"; }
    using CColumn::Serialize;
    void Serialize(CArchive& ar) override;

private:
    std::uint32_t SerializeDigitizedBase(CArchive& ar);
    void SerializeStitchList(CArchive& ar);
};

/// Makes the column kinds known by name to the class archive. Called once at start-up.
void RegisterColumnClasses();

} // namespace corvantia
