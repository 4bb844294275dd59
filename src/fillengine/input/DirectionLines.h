#pragma once

#include "fillengine/transform/SGTransformation.h"
#include "geometry/points/Point2D.h"

#include <memory>
#include <vector>

namespace corvantia {

class CCurvedDirectionTrans;
class CPolygonIterator;

/// The stitch direction lines of a fill, in design units (they do not enter the builder frame), and the
/// mapping they make: rows run along the single line's angle, bent along it when it is curved.
/// A handle: copies share the lines.
class CDirectionLines : public CSGTransformation {
public:
    /// autoStitchDirection: 0 as given, 2 asks the engine to derive lines, 10 once it has derived them.
    enum AutoDirection { kGivenDirection = 0, kDeriveDirection = 2, kDerivedDirection = 10 };

    struct State {
        State();
        ~State();
        std::vector<std::vector<CPoint2D>> lines; ///< kind 0
        std::vector<std::vector<CPoint2D>> lines1; ///< any other kind
        CSGTransformation* currentSegment = nullptr; ///< replaces this mapping while set; not owned
        double baseAngle = 0.0;
        std::unique_ptr<CCurvedDirectionTrans> curve;
        int multiDirection = 0;
        double levelX = 0.0;
        double levelY = 0.0;
        double levelAngle = 0.0;
        int currentKind = 0;
    };

    CDirectionLines();
    CDirectionLines(const CDirectionLines&) = default;
    CDirectionLines& operator=(const CDirectionLines&) = default;
    ~CDirectionLines() override;

    void CalcWireframe(double& x, double& y) override;
    void CalcStitch(double& x, double& y) override;
    bool IsMultiDirectionType() const override;
    bool IsDirectionType() const override { return true; }
    bool IsCurved() const override;
    /// The lines map without change, unless a segment mapping that they hand over to changes as it maps.
    bool MapsWithoutChange() const override;

    virtual void SetMultiDirectionType();
    virtual void SetCurrSeg(CSGTransformation* segment);
    virtual int NumberDirectionLines() const;
    /// A new iterator over these lines; the caller deletes it before the lines go.
    virtual CPolygonIterator* GetIterator();

    void BeginDirectionLine(int kind);
    /// Throws std::invalid_argument when no line of the current kind was begun.
    void AddPoint(double x, double y);
    void AddBezier(double, double, double, double, double, double) { }
    void EndDirectionLine();

    void SetAutoStitchDirection(int mode) { autoStitchDirection = mode; }
    int GetAutoStitchDirection() const { return autoStitchDirection; }
    void SetLevel(double x, double y, double angle);
    void GetLevel(double& x, double& y, double& angle) const;

    State& GetState() const { return *m_state; }

    int autoStitchDirection = kGivenDirection;

private:
    std::shared_ptr<State> m_state;
};

} // namespace corvantia
