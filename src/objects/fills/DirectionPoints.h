#pragma once

#include "objects/runs/Walk.h"

namespace corvantia {

/// A short run whose points steer the stitch direction of a fill or an effect: the curved guide lines of a
/// complex fill and the lines between them, or, radial, a centre and a point on a circle round it. Its first
/// and last points carry the direction kinds (33 and 34, or 43 and 44 when radial).
class CDirectionPoints : public CWalk {
public:
    static constexpr int CurrentSchema = 1;
    /// Points of the circle drawn round a radial direction, one every tenth of a radian.
    static constexpr double kCircleStep = 0.1;

    CDirectionPoints() = default;
    explicit CDirectionPoints(int radial) : m_bRadial(radial) { }
    ~CDirectionPoints() override;

    using CWalk::Serialize;
    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    /// The run part under its own schema, then the radial flag.
    void Serialize(CArchive& ar) override;

    int ObjectType() const override;
    std::string GetKindName() const override { return "EffectsDirection"; }
    virtual int IsRadial() const { return m_bRadial; }
    void SetRadial(int radial) { m_bRadial = radial; }
    /// Kinds 2 and 3 append a point first; the ends then take the direction kinds, and a radial direction adds
    /// its circle to the wireframe.
    void CalcWireframeAt(const CPoint2D& position, int kind) override;

    /// Set when a second guide line stands only for a direction vector.
    int m_bReduced = 0;

private:
    void AppendCircle();

    int m_bRadial = 0;
};

} // namespace corvantia
