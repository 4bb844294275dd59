#pragma once

#include "objects/fills/OutlineGroup.h"

#include <memory>
#include <vector>

namespace corvantia {

/// The drop shadow of objects sewn as one fill: what is left of the shifted copies (the object outline) once the
/// objects that cast the shadow (the top outlines, shrunk by the shadow's overlap) are cut out of them. The fills
/// are made again whenever the geometry changes, put in a short sewing order with connecting runs, and sewn in
/// that order into the shadow fill's stitches.
class CShadowFill2 final : public COutlineGroup {
public:
    static constexpr int CurrentSchema = 1;
    /// The five oldest program versions know no shadow fill; the two newest store schema 1.
    static constexpr std::uint16_t DownLevelSchemas[7] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 1, 1};
    using ObjectList = std::vector<std::unique_ptr<COutlines>>;

    CShadowFill2();
    explicit CShadowFill2(const CPrjDefaults* defaults);
    ~CShadowFill2() override;

    using COutlineGroup::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    static const CRuntimeClass classRecord;
    void Serialize(CArchive& ar) override;
    bool Serialize(CXArchive& ar) override;

    std::string GetKindName() const override { return "ShadowFill"; }
    int GetEditFlags() const override { return 5; }
    int IsShadowFill() const override { return 1; }

    /// Sets the shadow up from the objects that cast it and their shifted copies (neither is taken over): with
    /// `unite` the copies are united into the object outline and the top objects into the top outlines, else they
    /// are taken as they are. Unless `keep` is set, the fills become complex fills that their regions steer.
    /// 0 when uniting the copies left nothing; the shadow fill is set up and sewn all the same.
    int BuildShadow(
        const std::vector<COutlines*>& topObjects, const std::vector<COutlines*>& shadowObjects, bool unite, bool keep);
    /// Sets the shadow up anew, as BuildShadow does, from the objects that cast it now and their shifted copies:
    /// the outlines and fills it had go first, and a skip that loading asked for no longer holds.
    int RecastShadow(
        const std::vector<COutlines*>& topObjects, const std::vector<COutlines*>& shadowObjects, bool unite, bool keep);
    /// Replaces the top outlines by the union of the objects, shrunk by the overlap.
    void SetTopOutlines(const std::vector<COutlines*>& objects);
    /// Makes the fills again: each outline of the object outline with the top outlines cut out of it.
    void RebuildShadow();
    /// Puts the fills in sewing order with connecting runs between them.
    void OrderFills();

    const ObjectList& TopOutlines() const { return m_topOutlines; }
    const ObjectList& Fills() const { return m_fills; }
    const ObjectList& ObjectOutline() const { return m_objectOutline; }
    bool IsSequenced() const { return m_bSequenced != 0; }

    void GenerateStitches(int mode) override;
    void CalcWireframeAt(const CPoint2D& offset, int mode) override;
    int GetBoundingRect(CRect2D& rect, int flags) override;
    int HitTestPoint(const CPoint2D& position) override;
    void DrawEntryExitMarks(COutlineDrawParams& params, int value, int all) override;
    int AddPointAt(DigitizePoint* point, double dx, double dy) override;
    void Transform(const CGeneralTransformation& transformation, int pointsOnly) override;

private:
    void InitShadow();
    double Overlap() const;
    /// Whether the record that the shadow was loaded with still asks to skip one rebuild, clearing the request.
    bool SkipOnce();
    void ShrinkTopOutlines();
    /// Takes the shadow fill's settings, as each fill does before it is sewn.
    void PrepareFill(COutlines& fill);
    void DropConnectingRuns();

    ObjectList m_topOutlines;
    ObjectList m_fills;
    ObjectList m_objectOutline;
    int m_bSequenced = 1;
};

} // namespace corvantia
