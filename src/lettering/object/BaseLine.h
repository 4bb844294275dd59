#pragma once

#include "geometry/points/Point2D.h"

#include <vector>

namespace corvantia {

class CArchive;

/// Kinds of a lettering's baseline, as the lettering parameters keep them.
namespace BaselineKind {
inline constexpr int Straight = 0;
inline constexpr int Vertical = 1;
inline constexpr int Arc = 2;
inline constexpr int Custom = 3;
inline constexpr int Perspective = 4;
/// Letters laid straight and bent by an envelope.
inline constexpr int Distortion = 5;
} // namespace BaselineKind

/// Justification of the lines on their baseline.
namespace Justification {
inline constexpr int Left = 0;
inline constexpr int Centre = 1;
inline constexpr int Right = 2;
} // namespace Justification

/// Where one letter goes: the left end of its baseline and the turn of the letter there (radians).
struct LetterPlace {
    CPoint2D anchor;
    double rotation = 0.0;
};

/// A letter to be placed: how far along its line its box starts, its size in the design and its line.
struct LetterSlot {
    double distance = 0.0;
    double width = 0.0;
    double height = 0.0;
    int line = 0;
};

/// The drawn path of a custom baseline: a polyline in design units, measured along its length.
class CLetteringCustomBaseLine {
public:
    const std::vector<CPoint2D>& Points() const { return m_points; }
    void SetPoints(std::vector<CPoint2D> points) { m_points = std::move(points); }
    void AddPoint(const CPoint2D& point) { m_points.push_back(point); }
    double Length() const;
    /// The point at a distance along the path and the path's direction there (radians); beyond either end the
    /// end's segment goes on straight.
    CPoint2D PointAt(double distance, double* direction) const;
    /// The normal angle of the path at the distance: its direction turned a right angle to the left.
    double NormalAngleAt(double distance) const;
    void Serialize(CArchive& ar);

private:
    std::vector<CPoint2D> m_points;
};

/// The line a lettering's letters stand on: its kind, where it is, and for an arc the circle. Lines after the
/// first lie a line pitch further from the first: below it, or for an arc nearer the centre.
class CLetteringBaseLine {
public:
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    /// Where the first line's middle (straight, perspective, distortion), top (vertical) or top of the arc lies.
    const CPoint2D& GetOrigin() const { return m_origin; }
    void SetOrigin(const CPoint2D& origin) { m_origin = origin; }
    void SetArc(double radius, double angle, bool counterClockwise);
    double GetRadius() const { return m_radius; }
    double GetAngle() const { return m_angle; }
    bool IsCounterClockwise() const { return m_counterClockwise; }
    /// The centre of the arc of the first line.
    CPoint2D GetArcCentre() const;
    CLetteringCustomBaseLine& Custom() { return m_custom; }
    const CLetteringCustomBaseLine& Custom() const { return m_custom; }

    /// How far along its line a line of the given length starts for the justification.
    double StartDistance(double lineLength, int justification) const;
    /// Where the letter of the slot goes, its lines `pitch` apart.
    LetterPlace Place(const LetterSlot& slot, double pitch) const;
    /// Moves the baseline with its letters.
    void Move(const CPoint2D& offset);

    void Serialize(CArchive& ar);

private:
    LetterPlace PlaceStraight(const LetterSlot& slot, double pitch) const;
    LetterPlace PlaceVertical(const LetterSlot& slot, double pitch) const;
    LetterPlace PlaceOnArc(const LetterSlot& slot, double pitch) const;
    LetterPlace PlaceOnPath(const LetterSlot& slot, double pitch) const;

    int m_kind = BaselineKind::Straight;
    CPoint2D m_origin;
    double m_radius = 762.0;
    double m_angle = 0.0;
    bool m_counterClockwise = false;
    CLetteringCustomBaseLine m_custom;
};

} // namespace corvantia
