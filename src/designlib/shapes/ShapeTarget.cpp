#include "designlib/shapes/ShapeTarget.h"

#include "generator/params/ObjectTypeCodes.h"
#include "objects/columns/Singleline.h"
#include "objects/core/OutlineDrawParams.h"
#include "objects/core/Outlines.h"
#include "objects/core/SewingSequence.h"
#include "objects/fills/CmplxFill.h"
#include "stitches/points/DigitizePoint.h"

#include <vector>

namespace corvantia {

namespace {

/// An object whose outline is its main point list.
class CMainPointsTarget : public IShapeTarget {
public:
    explicit CMainPointsTarget(COutlines& object) : m_object(object) { }

    int ObjectType() const override { return m_object.ObjectType(); }
    int PointCount() const override { return static_cast<int>(m_object.MainPoints().size()); }
    void DigitizeAddPoint(const CPoint2D& position, int kind) override
    {
        // The ending kinds mark where the input ends; the object keeps no point for them.
        if (kind != ShapePointKind::kInputEnd && kind != ShapePointKind::kFillOutlineEnd)
            m_object.MainPoints().Append(position, static_cast<short>(kind));
    }
    void RemoveLastPoint() override { m_object.MainPoints().RemoveBack(); }
    void RemoveFirstPoint() override
    {
        if (DigitizePoint* first = m_object.MainPoints().front())
            m_object.MainPoints().Remove(first);
    }
    std::optional<CPoint2D> PointAt(int index) const override
    {
        if (index < 0 || index >= PointCount())
            return std::nullopt;
        return m_object.MainPoints()[static_cast<std::size_t>(index)]->GetPoint();
    }
    void SetPointKind(int index, int kind) override
    {
        if (index >= 0 && index < PointCount())
            m_object.MainPoints()[static_cast<std::size_t>(index)]->SetType(static_cast<short>(kind));
    }
    void OnCloseOutline() override
    {
        if (!m_object.IsClosed())
            m_object.CloseOutline(m_object.MainPoints(), false);
    }
    double LineLength() const override
    {
        const auto* line = dynamic_cast<const CSingleline*>(&m_object);
        return line ? line->GetWidth() : 0.0;
    }
    void SetLineEndPoint(int code, const CPoint2D& position) override
    {
        if (auto* line = dynamic_cast<CSingleline*>(&m_object))
            line->SetWidthPoint(&position, code);
    }
    void SetSpecialPoint(const CPoint2D&, int) override { }
    void InvalidateComplexSatin() override { }
    void SetFillOutlineMode(int mode) override { m_object.SetFillOutlineMode(mode); }
    void GenerateStitches(int mode) override { m_object.GenerateStitches(mode); }
    void Draw(COutlineDrawParams& params) override { m_object.Draw(params); }

protected:
    COutlines& m_object;
};

/// A complex fill, whose outlines are outline objects of their own. Its points are those of its outlines, then
/// those of the outline being digitised, which wait until it is closed and then become the fill's next outline.
class CComplexFillTarget final : public CMainPointsTarget {
public:
    explicit CComplexFillTarget(CCmplxFill& fill) : CMainPointsTarget(fill), m_fill(fill)
    {
        fill.GetOutlinePoints(m_existing);
    }

    int PointCount() const override { return static_cast<int>(m_existing.size() + m_pending.size()); }
    void DigitizeAddPoint(const CPoint2D& position, int kind) override
    {
        if (kind != ShapePointKind::kInputEnd && kind != ShapePointKind::kFillOutlineEnd)
            m_pending.emplace_back(position, static_cast<short>(kind));
    }
    void RemoveLastPoint() override
    {
        if (!m_pending.empty())
            m_pending.pop_back();
    }
    void RemoveFirstPoint() override
    {
        if (m_existing.empty() && !m_pending.empty())
            m_pending.erase(m_pending.begin());
    }
    std::optional<CPoint2D> PointAt(int index) const override
    {
        const DigitizePoint* point = Point(index);
        return point ? std::optional<CPoint2D>(point->GetPoint()) : std::nullopt;
    }
    void SetPointKind(int index, int kind) override
    {
        if (DigitizePoint* point = Point(index))
            point->SetType(static_cast<short>(kind));
    }
    void OnCloseOutline() override
    {
        if (m_pending.empty())
            return;
        for (const DigitizePoint& point : m_pending)
            m_fill.AddManualPoint(point);
        m_pending.clear();
        m_fill.DrawFillOutline(0, nullptr, 0);
        m_existing.clear();
        m_fill.GetOutlinePoints(m_existing);
    }
    void SetSpecialPoint(const CPoint2D& position, int kind) override { m_fill.SetSpecialPoint(position, kind); }
    void InvalidateComplexSatin() override { m_fill.InvalidateComplexSatin(); }
    /// The fill's wireframe and regions follow its new outline before it is sewn.
    void GenerateStitches(int mode) override
    {
        m_fill.CalcWireframeAt(CPoint2D(0, 0), WireframeMode::Recalculate);
        if (m_fill.PrepareRegion())
            m_fill.GenerateStitches(mode);
    }

private:
    DigitizePoint* Point(int index) const
    {
        if (index < 0)
            return nullptr;
        const auto at = static_cast<std::size_t>(index);
        if (at < m_existing.size())
            return m_existing[at];
        if (at - m_existing.size() < m_pending.size())
            return const_cast<DigitizePoint*>(&m_pending[at - m_existing.size()]);
        return nullptr;
    }

    CCmplxFill& m_fill;
    std::vector<DigitizePoint*> m_existing;
    std::vector<DigitizePoint> m_pending;
};

} // namespace

std::unique_ptr<IShapeTarget> ShapeTargetFor(COutlines& object)
{
    if (auto* fill = dynamic_cast<CCmplxFill*>(&object))
        return std::make_unique<CComplexFillTarget>(*fill);
    return std::make_unique<CMainPointsTarget>(object);
}

} // namespace corvantia
