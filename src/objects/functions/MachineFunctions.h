#pragma once

#include "objects/functions/FunctionObject.h"

#include <string>
#include <vector>

namespace corvantia {

class CSequinObject;
struct SequinRect;

/// A change of thread colour. It heads the block of objects sewn in its colour and forwards the colour
/// operations to them.
class CColorChange : public CMachineFunctionObject {
public:
    static constexpr int CurrentSchema = 2;

    CColorChange();

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    int ObjectType() const override;
    std::string GetKindName() const override;
    std::string GetTreeTitle(const CXObject* previous) const override;

    /// The objects sewn in this colour; not owned. The document and the object tree keep it.
    std::vector<COutlines*>& Block() { return m_block; }
    virtual int SetBlockNeedlePattern(const CNeedlePattern* pattern);

    void ClearColors() override;
    int SetColorInfo(const CColorInfo* info, int number) override;
    int ApplyColorInfo(CColorInfo* out, int number) override;
    void SetTreeFlag(int flag) override;
    const CNeedlePattern* GetNeedlePattern(int number) const override;
    void SetDefaultEntryExit(int flag) override;
    int GetBoundingRect(CRect2D& rect, int flags) override;
    std::uint64_t GetCapabilities() const override;
    DigitizePoint* GetEntryPointPtr() override { return &m_blockStart; }
    DigitizePoint* GetExitPointPtr() override { return &m_blockEnd; }
    int CountColorChanges(CColorInfo& running) const override;

    void WriteExpanded(CExpandedSave& saver, int withTies) override;
    int EmitCondensedFunction(CondensedList& list) override;
    void AddToColorSequence(CStatusInfo& statistics) override;
    int AssignColorsFromCursor(CColorDrawParams& cursor) override;

    int Draw(COutlineDrawParams& params) override;
    int DrawDesign(COutlineDrawParams& params) override;
    void DrawEntryExitMarks(COutlineDrawParams&, int, int) override { }
    int ConvertToStitchList(COutlineDrawParams& context) override;

private:
    /// Whether the block has members to visit: not empty and not headed by the colour change itself.
    bool HasMembers() const;

    /// The colour step that block-wide colour operations address in the members (-1 reads as 0).
    int MemberColorIndex() const { return m_nMemberColorIndex == -1 ? 0 : m_nMemberColorIndex; }

    std::vector<COutlines*> m_block;
    DigitizePoint m_blockStart;
    DigitizePoint m_blockEnd;
    int m_nMemberColorIndex = -1;
};

/// A thread cut. Automatic trims are placed and removed by the design's trim bookkeeping.
class CTrim : public CMachineFunctionObject {
public:
    static constexpr int CurrentSchema = 2;

    CTrim() : CTrim(false, nullptr) { }
    CTrim(bool automatic, const CPrjDefaults* defaults);

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;
    int ObjectType() const override;
    std::string GetKindName() const override;

    bool IsAutomatic() const { return m_bAutomatic != 0; }
    void SetAutomatic(bool automatic);

    int EmitCondensedFunction(CondensedList& list) override;
    void AddToColorSequence(CStatusInfo& statistics) override;

protected:
    bool SameValues(const CMachineFunctionObject& other) const override;

private:
    int m_bAutomatic = 0;
};

/// Sends the machine back to the design origin.
class CReturnOrigin : public CMachineFunctionObject {
public:
    static constexpr int CurrentSchema = 1;

    CReturnOrigin();
    explicit CReturnOrigin(const CPrjDefaults* defaults);

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    int ObjectType() const override;
    std::string GetKindName() const override;
    int EmitCondensedFunction(CondensedList& list) override;
    int DrawDesign(COutlineDrawParams& params) override;
    /// Connects the way back from the last real stitch of `other` to the return point, in steps of `length`.
    void LinkToObject(int length, COutlines* other) override;
};

/// A change of sewing speed.
class CSpeed : public CMachineFunctionObject {
public:
    static constexpr int CurrentSchema = 2;

    explicit CSpeed(const CPrjDefaults* defaults = nullptr);

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    int ObjectType() const override;
    std::string GetKindName() const override;
    std::uint64_t GetCapabilities() const override { return 1; }
    int EmitCondensedFunction(CondensedList& list) override;

    /// The speed, a 16-bit value kept in the style record's machine-function values.
    int GetSpeed() const;
    void SetSpeed(int speed);

protected:
    bool SameValues(const CMachineFunctionObject& other) const override;
};

/// A sequin drop at a stitch position.
class CSequin : public CMachineFunctionObject {
public:
    static constexpr int CurrentSchema = 2;
    static constexpr int DefaultDiameter = 50;
    static constexpr int DefaultFunctionType = 4;

    CSequin();
    CSequin(int diameter, int functionType);

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;
    int ObjectType() const override;
    std::string GetKindName() const override;
    void GenerateStitches(int mode) override;
    int GetBoundingRect(CRect2D& rect, int flags) override;
    int DrawDesign(COutlineDrawParams& params) override;

    int GetDiameter() const { return m_nDiameter; }
    int GetFunctionType() const { return m_nFunctionType; }
    /// 0 until an overlap test hits: 1 for a stitch, 2 for another object.
    int GetOverlapState() const { return m_nOverlap; }
    void ResetOverlap() { m_nOverlap = 0; }
    /// Marks the drop (state 2) when a stitch of the other object falls inside the sequin shape laid on the drop.
    /// Nothing once a test has hit, without a shape or without a drop point.
    void TestObjectOverlap(COutlines& other, CSequinObject* shape);
    /// The same test for one stitch: a hit marks the drop (state 1) and answers 1.
    int TestStitchOverlap(const CExpandedPoint& stitch, CSequinObject* shape);

protected:
    bool SameValues(const CMachineFunctionObject& other) const override;

private:
    /// The sequin shape's rectangle laid on the drop, when a test may run at all.
    bool PlaceShape(const CSequinObject* shape, CPoint2D& drop, SequinRect& placed) const;

    int m_nDiameter = DefaultDiameter;
    int m_nFunctionType = DefaultFunctionType;
    int m_nOverlap = 0;
};

/// A marker that stands in the stitch data as one marker point.
class CDesignMarker : public CMachineFunctionObject {
public:
    static constexpr int CurrentSchema = 1;

    CDesignMarker();

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    int ObjectType() const override;
    int DrawDesign(COutlineDrawParams& params) override;
};

/// Registers the run-time classes of the machine functions with the class archive.
void RegisterMachineFunctionClasses();

} // namespace corvantia
