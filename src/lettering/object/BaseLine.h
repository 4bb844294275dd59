#pragma once

#include "geometry/points/Point2D.h"
#include "geometry/points/PointKinds.h"
#include "geometry/points/Rect2D.h"
#include "geometry/transform/DistortionTransformation.h"
#include "platform/serial/Object.h"

#include <optional>
#include <vector>

namespace corvantia {

class CArchive;
class CAffineTransformation;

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

/// The drawn path of a custom baseline: a polyline in design units, measured along its length. Each point keeps
/// the kind it was digitised as while the program runs; the stored form keeps positions only, and points read
/// or given without kinds are corners.
class CLetteringCustomBaseLine {
public:
    const std::vector<CPoint2D>& Points() const { return m_points; }
    const std::vector<int>& Kinds() const { return m_kinds; }
    void SetPoints(std::vector<CPoint2D> points);
    /// Takes the points with their kinds; missing kinds are corners.
    void SetPoints(std::vector<CPoint2D> points, std::vector<int> kinds);
    void AddPoint(const CPoint2D& point, int kind = PointKind::Corner);
    double Length() const;
    /// The point at a distance along the path and the path's direction there (radians); beyond either end the
    /// end's segment goes on straight.
    CPoint2D PointAt(double distance, double* direction) const;
    /// The normal angle of the path at the distance: its direction turned a right angle to the left.
    double NormalAngleAt(double distance) const;
    void Serialize(CArchive& ar);

private:
    std::vector<CPoint2D> m_points;
    std::vector<int> m_kinds;
};

/// The envelope of a distortion baseline: the letters, laid out straight, fill its rectangle, and the rectangle is
/// bent into the band between its top and bottom rails. Rails and rectangle lie in the lettering's own space, so
/// that they follow the lettering when it is moved, turned or scaled.
class CLetteringDistortionBaseLine : public CObject {
public:
    static constexpr std::uint32_t CurrentSchema = 3;
    /// The type code the baseline answers as an object.
    static constexpr int kObjectType = 4;

    CLetteringDistortionBaseLine() = default;
    CLetteringDistortionBaseLine(const CLetteringDistortionBaseLine& other);
    CLetteringDistortionBaseLine& operator=(const CLetteringDistortionBaseLine& other);
    ~CLetteringDistortionBaseLine() override;

    const CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classRecord;
    int ObjectType() const { return kObjectType; }

    /// Whether there is a band: a rectangle with width and height and two rails of two points or more.
    bool IsSet() const;
    /// Forgets the envelope: the next layout starts a new one around the letters.
    void Clear();
    /// Straight rails along the top and bottom of the rectangle (given in any orientation): the band is the
    /// rectangle itself.
    void Reset(const CRect2D& rect);
    /// Rails of the caller's over the rectangle (given in any orientation) that the band replaces.
    void SetBand(std::vector<CPoint2D> top, std::vector<CPoint2D> bottom, const CRect2D& rect);
    const std::vector<CPoint2D>& TopRail() const { return m_topRail; }
    const std::vector<CPoint2D>& BottomRail() const { return m_bottomRail; }
    /// The rectangle the band replaces: left less than right, top the larger y.
    const CRect2D& GetRect() const { return m_distortion.GetRect(); }
    /// Maps the rectangle onto the band.
    const CDistortionTransformation& Bend() const { return m_distortion; }

    /// Bends the band through an envelope of the design, the lettering placed in the design by `placement`: the
    /// rails are mapped through it, divided finely first so that they take its bend. An envelope handed backward
    /// that takes back the one applied last gives back the rails that one found.
    void ApplyEnvelope(const DistortionEnvelope& envelope, const CAffineTransformation& placement);
    /// Moves rails and rectangle so that the rectangle becomes the given one, keeping the band's shape.
    void FitTo(const CRect2D& rect);

    /// The rails as counts of points, then the distortion's own stream form with its rectangle as doubles.
    void Serialize(CArchive& ar) override;

private:
    struct Rails {
        std::vector<CPoint2D> top;
        std::vector<CPoint2D> bottom;
    };
    /// The envelope applied last and the rails it found, so that taking it back restores them exactly.
    struct LastEnvelope {
        DistortionEnvelope envelope;
        Rails before;
    };

    void SetRails(std::vector<CPoint2D> top, std::vector<CPoint2D> bottom, const CRect2D& rect);

    std::vector<CPoint2D> m_topRail;
    std::vector<CPoint2D> m_bottomRail;
    CDistortionTransformation m_distortion;
    std::optional<LastEnvelope> m_last;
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
    /// The envelope of the distortion kind; kept while another kind is chosen, so that choosing the distortion
    /// again brings the bend back.
    CLetteringDistortionBaseLine& Distortion() { return m_distortion; }
    const CLetteringDistortionBaseLine& Distortion() const { return m_distortion; }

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
    CLetteringDistortionBaseLine m_distortion;
};

} // namespace corvantia
